#pragma once
// The self-viewing viewer's main window: the shared window with the stub's
// profile and the hooks that load the GEDCOM file the program carries.
#include <filesystem>
#include <memory>

#include "platform/temp_files.h"
#include "seviewer/ui/se_state.h"
#include "ui/window/viewer_profile.h"

class TSenderPage;

class WSEWindowHooks : public WViewerHooks {
public:
  // The self-viewing file to load (the program's own unless a test names one).
  explicit WSEWindowHooks(std::filesystem::path selfViewingFile);
  ~WSEWindowHooks() override;

  void AddPages(TDiziAppForm& window) override;
  bool FirstShow(TDiziAppForm& window) override;
  QString FileCaption(const QString& path) override;
  QString PrintFileName(const QString& path) override;
  bool AcceptsDrops() override { return false; }
  bool ShowAbout(QWidget* parent) override;
  bool Busy() override { return expanding_; }
  void CollectionFreed() override;
  // The question names the self-viewing file, and Reload unpacks the copy
  // it carries again (the scratch copy is what another program cut).
  QString ChangedFileName(const QString& path) override;
  bool ReloadChangedFile(TDiziAppForm& window) override;

  // Reads the trailer, expands the carried file into a temporary file,
  // shows the sender and opens the file on the sender's first individual.
  // Every failure is said in a message and leaves no temporary file.
  void LoadEmbeddedGedcom(TDiziAppForm& window);

  const WSelfViewerState& State() const { return state_; }
  TSenderPage* SenderPage() const { return sender_; }

private:
  std::filesystem::path file_;
  WSelfViewerState state_;
  WTempFile embedded_;
  TSenderPage* sender_ = nullptr;
  bool expanding_ = false;
};

// The stub's profile over its hooks.
WViewerProfile SelfViewerProfile(std::shared_ptr<WSEWindowHooks> hooks);

// The message of a file that does not carry a GEDCOM file, and its caption.
QString NoGedcomMessage();
QString SelfViewerCaption();
