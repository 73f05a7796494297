#pragma once
// The one main window of the viewer, TDiziAppForm: menus, toolbar, the
// navigator, the tab strip over the notebook of views, the side panel and
// the status bar, with the window's whole state. The same window serves
// the self-viewing viewer through its profile.
//
// Its source is split by concern: main_window.cpp (life cycle),
// main_window_open.cpp (opening files), main_window_pages.cpp (pages and
// panels) and main_window_commands.cpp (actions, menus, toolbar). The
// views themselves live in ui/views/ and hold their own logic.
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/controls/wait_dialog.h"
#include "ui/panels/highlighting_panel.h"
#include "ui/window/viewer_profile.h"
#include "ui/views/view_page.h"

class QAction;
class QLabel;
class QLineEdit;
class QSocketNotifier;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QVBoxLayout;
class QToolButton;
class WABSCollection;
class WIndScroll;
class WSelectionButton;
class TDirectoryPanel;
class TFileSearchPanel;
class TIndividualPage;
class THighlightTextPanel;
class TDescendantsPage;
class TIslandsPage;
class TIslandsPanel;
class WListColumns;
class WColSortIterator;
struct WFindLists;
class TInternetPage;
class TNetDirect;
class WHighlightGroup;
struct WCommandSpec;

// Main notebook pages (13 = page 5 in highlighted mode).
enum : int {
  PageGeneral = 0,
  PageIndividual = 1,
  PageFamily = 2,
  PagePedigree = 3,
  PageDescendants = 4,
  PageList = 5,
  PageIslands = 6,
  PageInternet = 7,
  PageNotes = 8,
  PageSources = 9,
  PageObjects = 10,
  PageSubmitters = 11,
  PageSender = 12,
  PageHighlighted = 13,
};

// The name of a page number (0-13), as the tab strip shows it.
QString PageName(int page);

// The first argument that does not begin with "-"; empty when none.
QString FirstFileArgument(const QStringList& arguments);

class TDiziAppForm : public QMainWindow, private WHighlightingHost {
  Q_OBJECT
public:
  // Arguments are the command line without the program and without Qt's
  // own options, paths already made absolute.
  TDiziAppForm(const WViewerProfile& profile, const QStringList& arguments,
               QWidget* parent = nullptr);
  ~TDiziAppForm() override;

  // --- life cycle
  void FormShow();
  // Runs the first showing's work (FormShow) from the event loop while the
  // window is still hidden, then shows it: a window that opens what it
  // carries appears with it, at its place.
  void ShowWhenReady();
  void FormClose();
  // Runs the update handlers of the commands and flushes the options, as
  // the idle action does when the application becomes idle after something
  // happened (ui/services/idle_moments.h).
  void IdleUpdate();

  // --- opening files
  bool OpenGenealogyFile(const QString& path, int kind);
  void RebuildRecentMenu();
  void ActFileOpenExecute();
  void LastFileClick(int n);
  void FileListBoxChange(const QString& path);
  // The first local file of a drop.
  void DropFiles(const QList<QUrl>& urls);
  void ActReLoadExecute();
  // Closes the open file: the window shows no file (the selections of the
  // lists kept or forgotten, as the collection is torn down).
  void CloseOpenFile(bool forgetSelections = false);

  // --- tabs and pages
  void BuildTabStrip();
  void TabControlChange();
  void MenuTabClick(int tag);
  void RefreshActiveView();
  void RefreshActiveViewLight();
  void InvalidateViews();
  void TabControlResize();
  void ActToolRawExecute();
  // Print: the print dialog over the open file (main_window_print.cpp).
  void ActToolPrintExecute();
  void ShowLeftPanelPage(int tag, bool toggle);
  // Computes the islands when allowed (force: "Calculate") and shows their
  // counts on the Islands tab and the Islands side panel.
  void UpdateIslandCounts(bool force);
  void ActCalculateIslandsExecute();

  // --- extension points
  // A tab view: put in the notebook at its page number (0-12) in place of
  // the empty placeholder; its signals move the navigator and refresh the
  // page. Pages are registered in BuildCentral (main_window_pages.cpp).
  void RegisterPage(int page, TViewPage* view);
  // The view registered at a page number; null for an empty page.
  TViewPage* Page(int page) const;
  // A side-panel tool: shown below the title bar of side-panel page tag
  // (0 Directory, 1 File Search, 2 Islands, 3 Highlighting).
  void SetLeftPanelContent(int tag, QWidget* content);
  QWidget* LeftPanelContent(int tag) const;
  // A command: an action named `name` whose handler runs guarded (an
  // error is shown, never thrown into the event loop). Its enabling rule
  // goes into UpdateActions (main_window_commands.cpp).
  QAction* AddCommand(const QString& name, const QString& text, std::function<void()> handler);
  // What every view is filled from.
  WViewContext ViewContext();
  // The find dialogs over the open file, started at an individual; the
  // chosen individual, or 0 when cancelled or without a file.
  int RunQuickFind(int start);
  int RunAdvancedFind(int start);
  // The four sorted lists the find dialogs search, made on first use.
  WFindLists FindLists();
  // A "Columns" button: the list-columns dialog over the set.
  void EditColumns(WListColumns* set);

  // --- state (names every Part of the window uses)
  std::unique_ptr<WABSCollection> OpenCollection;
  QString OpenFileName;
  bool Loading = false;
  std::array<bool, 15> PageStale{};
  int ViewMode = 1;
  bool HighlightedMode = false;
  bool RawDataMode = false;
  bool FirstTabOnBuild = true;
  int LeftPanelPage = 0;
  // The highlighting of the open file, seen through the one interface the
  // views, the highlighted list and the condition editor share.
  std::unique_ptr<WHighlightGroup> HighlightGroup;
  int ChosenIslandRow = -1;
  int QuickFindMode = 1;
  bool QuickFindBusy = false;
  // The column sets "List", "DesList" and "IslandList" and the views'
  // individual lists.
  WViewLists Lists;
  // The subject of the Family and Pedigree views.
  WFamilySubject Subject;
  // File statistics for the General view: file name and load time.
  QString StatsFileName, StatsImporting;

  // --- parts, for the other views and the tests
  const WViewerProfile& Profile() const { return profile_; }
  // The profile's hooks, or Quillomar's defaults when it has none.
  WViewerHooks& Hooks() const;
  WIndScroll* IndScroll() const { return navigator_; }
  QTabBar* TabControl() const { return tabs_; }
  QStackedWidget* NBMain() const { return notebook_; }
  QStackedWidget* NBLeftPanel() const { return left_notebook_; }
  QWidget* PanLeftPanel() const { return left_panel_; }
  QWidget* PanMainArea() const { return main_area_; }
  TIndividualPage* IndividualPage() const { return individual_page_; }
  TDirectoryPanel* DirectoryPanel() const { return directory_panel_; }
  TFileSearchPanel* FileSearchPage() const { return file_search_page_; }
  // The Highlighting side-panel page and the strip under the tab views.
  THighlightingPanel* HighlightingPage() const { return highlighting_page_; }
  THighlightTextPanel* HighlightTextPanel() const { return hl_text_; }
  WSelectionButton* QuickFindTypeButton() const { return quick_find_type_; }
  QLabel* StatusPanel(int n) const;
  QTimer* ImportTimer() const { return import_timer_; }
  QTimer* ClearStatusTimer() const { return clear_status_timer_; }
  QTimer* BusyTimer() const { return busy_timer_; }
  QAction* RecentFileAction(int n) const;
  QAction* Action(const QString& name) const;
  const std::vector<int>& TabPages() const { return profile_.TabPages; }
  TInternetPage* InternetPage() const { return internet_page_; }
  TIslandsPage* IslandsPage() const { return islands_page_; }
  TIslandsPanel* IslandsPanel() const { return islands_panel_; }
  TNetDirect* NetDirect() const { return net_direct_; }

  // --- status bar and its timers (main_window_commands.cpp)
  // The timers' intervals in milliseconds; tests shorten them.
  struct WStatusTimings {
    int ImportFirst = 1000; // the first tick of a load
    int Import = 250;
    int ClearStatus = 3000;
    int Busy = 50;
    int PaintHold = TWaitDlg::ShowDelay; // a load's first changes painted
  };
  void SetStatusTimings(const WStatusTimings& timings);
  // The import status: "(Analyzing - Please Wait...)" while loading and
  // the four counts of the open file; nothing without a collection.
  void ImportTimerTimer();
  // Status panel n (1-4) shows the text, at least as wide as the text needs.
  void SetCountPanel(int n, const QString& text);
  void ClearStatusTimerTimer();
  void BusyTimerTimer();
  // Around a long calculation (the highlighted list, the islands): panel 0
  // shows the shared progress count while it runs.
  void StartBusyTimer();
  void StopBusyTimer();

  // --- finding individuals (main_window_find.cpp)
  // The toolbar's quick-find field (edFind).
  QLineEdit* FindField() const { return ed_find_; }
  // Mode 1 index, 2 RIN/REF, 3 surname, 4 given name; empties the field.
  void SetQuickFindMode(int mode);
  // The field follows the navigator's individual.
  void SyncQuickFindText();
  // Forgets the search and frees the find lists (a new file, an island
  // chosen): they are made again for the view of the next search.
  void ResetFindState();
  // The find list of a mode (1 index, 2 RIN, 3 surname, 4 full name,
  // 5 custom ID) made when missing and made FindList; sorted on request.
  void PrepareFindList(int mode, bool sort);
  // Modes 2-5 without sorting, for the find dialogs.
  void PrepareFindLists();
  void edFindChange();
  void ActToolFindNextExecute();
  void ActToolFindPrevExecute();
  void ActToolQuickFindExecute();
  void ActTooBarFindExecute();
  WColSortIterator* FindList = nullptr;
  int FindAnchorRow = 0;  // first matching row of the last search
  int FindCurrentRow = 0; // the row Find Next/Previous showed last

  // --- the commands' own handlers (the table is ui/commands)
  void ActMenuSelfXExecute();
  void ActExportIslandsExecute();
  void ActToolClipBoardExecute();
  void ActMenuCheckUpdatesExecute();
  void MenuUserManualClick();
  void ResetQuickHelpDialogBoxes1Click();
  void OptionsClick();
  void HelpAbout1Execute();
  void MakeaSuggestion1Click();
  void FileExit1Execute();

protected:
  void closeEvent(QCloseEvent* event) override;
  // Holds back the window's paint while a load has just begun (see
  // OpenGenealogyFile).
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  // FormCreate and its steps, in order.
  void FormCreate();
  void FormDestroy();
  void BuildQuickHelpTopics();
  void CreateNetDirect();
  void CreateBrowser();
  void ApplyOptionsToWindow();
  void RegisterFileAssociation();
  void InitWindowState();
  void LoadColumnSets();
  void ApplyColumnWidths();
  void SetupGridHeaders();
  void ApplyFontSizes();
  void ShowQuickHelp(int topic);
  void SetDescendantsControls();
  void StoreColumnWidths();

  // Opening.
  void TearDownCollection(bool forgetSelections);
  void ForgetViewSelections();
  void ClearPages();
  void UpdateHighlightText();
  void QuickSelectionButtonItemChange();
  void QuickFindBySurname(const std::string& text);
  void QuickFindByGiven(const std::string& text);
  int FindSurnameRow(const std::string& text);
  // 0 when the individual's names match the text (modes 3 and 4).
  int CompareQuickFindName(int individual, const std::string& text, int length);
  // 0 no individual at the row, 1 it matches the field, 2 it does not.
  int FindRowState(int row);
  void GoToFindRow(int row);
  void RunFindCommand(bool advanced);
  bool Busy() const;
  void EndLoad();
  // Before a view's fill or a sort: false when the open file was cut or
  // rewritten on disk since it was opened; the question whether to reload
  // or close it is then asked once, when nothing else is running.
  bool FileOnDiskUnchanged();
  void AskAboutChangedFile();
  // The window without a file, after the file was closed or failed to reload.
  void ShowNoFile();
  void FlushOptionsWhenDue();

  // Building the window.
  void BuildActions();
  void BuildMenus();
  void BuildToolbar();
  void BuildCentral();
  void BuildLeftPanel();
  void BuildStatusBar();
  void UpdateActions();
  // Whether the profile keeps a command (or "LastFiles") in the window.
  bool CommandInProfile(const std::string& name) const;
  void IndScrollChange();
  void RefreshIslandPanel();
  void UpdateIslandActions();
  void SwitchNotePages();
  void RestoreLayout();
  void ApplyPanelWidth();

  // The highlighting page's host.
  bool HighlightFileOpen() override;
  bool HasHighlightGroup() override;
  void CalculateHighlightGroup(const std::string& conditions) override;
  std::string HighlightDescription() override;
  void HighlightsChanged() override;
  void CloseWhenIdle();
  // Opens a search result, errors shown; true when the file is open.
  bool RunGuardedOpen(const QString& path);

  WViewerProfile profile_;
  QStringList arguments_;
  bool shown_ = false;
  bool close_pending_ = false;
  bool ini_flush_armed_ = false; // a settings write waits for its second
  // The collection whose change on disk has been reported (asked once).
  const WABSCollection* change_reported_for_ = nullptr;
  // Wakes on the system's notice of a write to a watched file, so that a
  // change of the open file is asked about at once, with nothing run at rest.
  QSocketNotifier* change_notifier_ = nullptr;
  bool destroyed_ = false;
  bool clearing_pages_ = false; // the views are emptied, not shown
  int restored_panel_width_ = 0; // LastPanelWidth as restored; 0 when not restored

  WIndScroll* navigator_ = nullptr;
  QTabBar* tabs_ = nullptr;
  QStackedWidget* notebook_ = nullptr;
  QSplitter* splitter_ = nullptr;
  QWidget* left_panel_ = nullptr;
  QStackedWidget* left_notebook_ = nullptr;
  QWidget* main_area_ = nullptr;
  TIndividualPage* individual_page_ = nullptr;
  TDescendantsPage* descendants_page_ = nullptr;
  TIslandsPage* islands_page_ = nullptr;
  TIslandsPanel* islands_panel_ = nullptr;
  TDirectoryPanel* directory_panel_ = nullptr;
  TFileSearchPanel* file_search_page_ = nullptr;
  THighlightingPanel* highlighting_page_ = nullptr;
  THighlightTextPanel* hl_text_ = nullptr;
  WSelectionButton* quick_find_type_ = nullptr;
  QLineEdit* ed_find_ = nullptr;
  std::unique_ptr<WColSortIterator> index_find_list_;
  std::array<QLabel*, 5> status_{};
  QTimer* import_timer_ = nullptr;
  QTimer* clear_status_timer_ = nullptr;
  QTimer* busy_timer_ = nullptr;
  // Ends the hold on painting at the start of a load (see OpenGenealogyFile).
  QTimer* paint_hold_timer_ = nullptr;
  bool paint_held_ = false; // a paint was held back
  void EndPaintHold();
  WStatusTimings timings_;
  bool busy_wrote_status_ = false;
  int busy_depth_ = 0;
  std::array<QAction*, 10> recent_{};
  // The table's commands as built, with the profile's disabled ones.
  struct WCommandAction {
    QAction* Action;
    const WCommandSpec* Spec;
    bool ProfileDisabled;
  };
  std::vector<WCommandAction> commands_;
  std::vector<QAction*> tab_actions_;
  std::array<TViewPage*, 13> pages_{};
  std::array<QWidget*, 4> left_contents_{};
  std::array<QVBoxLayout*, 4> left_layouts_{};
  QMenu* file_menu_ = nullptr;
  TInternetPage* internet_page_ = nullptr;
  TNetDirect* net_direct_ = nullptr;
};
