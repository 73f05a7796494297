#pragma once
// What differs between the two programs that share the main window
// (Quillomar and the self-viewing viewer): one object handed to the window
// at creation, never conditional compilation.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TDiziAppForm;
class WABSCollection;

// Where the two programs differ in what the window does rather than in a
// switch: the window calls these at fixed points of its life. The defaults
// are Quillomar's; the self-viewing viewer overrides them.
class WViewerHooks {
public:
  virtual ~WViewerHooks() = default;
  // The pages are built: a program puts pages of its own into the notebook.
  virtual void AddPages(TDiziAppForm& window) { (void)window; }
  // At the first showing, after the steps both programs share, in place of
  // opening the command line's or the last file. True when done: the window
  // then restores its placement and does nothing more.
  virtual bool FirstShow(TDiziAppForm& window) {
    (void)window;
    return false;
  }
  // What follows " - " in the caption while a file is open.
  virtual QString FileCaption(const QString& path) { return path; }
  // The file name the reports print.
  virtual QString PrintFileName(const QString& path) { return path; }
  // Whether files dropped on the window are opened.
  virtual bool AcceptsDrops() { return true; }
  // Shows the program's own About box; false for Quillomar's.
  virtual bool ShowAbout(QWidget* parent) {
    (void)parent;
    return false;
  }
  // Work of the program's own that closing the window must wait for.
  virtual bool Busy() { return false; }
  // The window has freed its collection on the way out.
  virtual void CollectionFreed() {}
  // The file the question about a file changed on disk names: the open file.
  virtual QString ChangedFileName(const QString& path) { return path; }
  // Reads the open file again after it changed on disk, in place of the
  // window's Reload; false to leave it to Reload.
  virtual bool ReloadChangedFile(TDiziAppForm& window) {
    (void)window;
    return false;
  }
};

struct WViewerProfile {
  // Window caption without a file; " - " and the file's path follow it.
  QString Caption;
  // The application title ("Quillomar").
  QString Title;
  // The tab row: page numbers in tab order (13 = the Highlighted list).
  std::vector<int> TabPages;
  // The open dialog's filter ("Caption|patterns|Caption|patterns").
  QString OpenFilter;
  // The directory panel's file mask.
  QString FileMask;
  // Features the self-viewing viewer switches off.
  bool RecentFiles = true;
  bool UpdateCheck = true;
  bool AssociationPrompt = true;
  // The tab, side panel and folder of the last run come back (option
  // OpenLastFile); without it the side panel starts hidden on its page 0.
  bool RestoreLayout = true;
  // The General view names the open file in its statistics.
  bool FileNameStatistic = true;
  // The options dialog's "TMG" page and quick help's paragraph for TMG users.
  bool TMGSupport = true;
  // The quick-help dialog's manual links, and the title of its topic 1.
  bool QuickHelpLinks = true;
  QString WelcomeHelpTitle = QStringLiteral("Welcome to Quillomar");
  // Commands that stay disabled whatever the file (names of the commands
  // table); their menu items and buttons remain, greyed.
  std::vector<std::string> DisabledCommands;
  // Behaviour of the program's own; null for Quillomar's.
  std::shared_ptr<WViewerHooks> Hooks;
  // The reader chooser: an unloaded collection for a file, or null and a
  // reason (qmse knows GEDCOM only).
  std::function<std::unique_ptr<WABSCollection>(const std::string& path, std::string& reason,
                                                std::uint8_t kind)>
      Chooser;
  // Name of the settings file in the config folder.
  QString IniFileName;

  static WViewerProfile Quillomar();
};
