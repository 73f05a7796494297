#include "seviewer/ui/se_window.h"

#include <QAction>
#include <QCoreApplication>
#include <filesystem>

#include "output/compress/archive_host.h"
#include "readers/reader_chooser.h"
#include "seviewer/embedded_gedcom.h"
#include "seviewer/trailer_reader.h"
#include "seviewer/ui/se_about_box.h"
#include "seviewer/ui/se_links.h"
#include "seviewer/ui/se_splash.h"
#include "seviewer/ui/sender_page.h"
#include "ui/services/ansi_text.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/services/prompt_service.h"
#include "ui/prompt_service_scope.h"

namespace {

// The message loop runs once per archive block while the file expands, so
// the splash steps and the window repaints.
class WPumpingArchiveHost : public WArchiveHost {
public:
  void PumpMessages() override { QCoreApplication::processEvents(); }
};

// Installs the pump for one expansion, on every way out.
struct WScopedArchivePump {
  WPumpingArchiveHost host;
  WScopedArchivePump() { SetArchiveHost(&host); }
  ~WScopedArchivePump() { SetArchiveHost(nullptr); }
};

// While the file unpacks the splash is on top of everything: a message or
// question of the load takes it away first, so that the recipient sees it
// (a splash left above a modal box with its bar stopped looks like a hang).
class WSplashClosingPrompts : public WPromptService {
public:
  void ShowMessage(QWidget* parent, const QString& text) override {
    CloseSESplash();
    next_.ShowMessage(parent, text);
  }
  void ShowError(QWidget* parent, const QString& text) override {
    CloseSESplash();
    next_.ShowError(parent, text);
  }
  void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text) override {
    CloseSESplash();
    next_.ShowCaptionedMessage(parent, caption, text);
  }
  bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override {
    CloseSESplash();
    return next_.AskYesNo(parent, caption, text);
  }
  bool AskReloadOrClose(QWidget* parent, const QString& caption, const QString& text) override {
    CloseSESplash();
    return next_.AskReloadOrClose(parent, caption, text);
  }
  WPromptAnswer AskYesNoCancel(QWidget* parent, const QString& caption, const QString& text) override {
    CloseSESplash();
    return next_.AskYesNoCancel(parent, caption, text);
  }
  QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter,
                         const QString& defaultSuffix) override {
    return next_.ChooseOpenFile(parent, caption, startDir, filter, defaultSuffix);
  }
  QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter,
                         const QString& defaultSuffix, int& filterIndex) override {
    return next_.ChooseSaveFile(parent, caption, startPath, filter, defaultSuffix, filterIndex);
  }
  int RunModal(QDialog* dialog) override { return next_.RunModal(dialog); }

private:
  WPromptServiceScope scope_{*this};
  WPromptService& next_ = scope_.Previous();
};

struct WScopedFlag {
  bool& flag;
  explicit WScopedFlag(bool& f) : flag(f) { flag = true; }
  ~WScopedFlag() { flag = false; }
};

} // namespace

QString SelfViewerCaption() { return QStringLiteral("Quillomar Self-Viewing GEDCOM"); }

QString NoGedcomMessage() {
  // LF CR, as the message boxes show it: one line break.
  return QStringLiteral("Error: This Self-Viewing file does not contain a GEDCOM.\n\r"
                        "Please contact the person that created this file");
}

WSEWindowHooks::WSEWindowHooks(std::filesystem::path selfViewingFile) : file_(std::move(selfViewingFile)) {
  state_.ExeName = PathToQString(file_ == SelfExecutablePath() ? SelfExecutableName() : file_.filename().string());
}

WSEWindowHooks::~WSEWindowHooks() = default;

void WSEWindowHooks::AddPages(TDiziAppForm& window) {
  sender_ = new TSenderPage(state_);
  window.RegisterPage(PageSender, sender_);
}

bool WSEWindowHooks::FirstShow(TDiziAppForm& window) {
  for (const char* name : {"MakeaSuggestion1", "MenuUserManual"})
    if (QAction* a = window.Action(QString::fromLatin1(name))) a->setVisible(false);
  // In front of the window until the file is open, also where the window
  // came forward again when its quick help closed.
  KeepSESplashAbove(window);
  try {
    WSplashClosingPrompts prompts;
    LoadEmbeddedGedcom(window);
  } catch (...) {
    CloseSESplash();
    throw;
  }
  CloseSESplash();
  return true;
}

void WSEWindowHooks::LoadEmbeddedGedcom(TDiziAppForm& window) {
  sender_->URLLabseHelp()->SetTarget(SupportMailUrl());
  SelfViewerTrailer trailer;
  if (!ReadSelfViewerTrailer(file_.string(), trailer)) {
    // Checked before anything relies on it: nothing is copied or opened.
    Prompts().ShowError(&window, EndsWithGedcomMark(file_)
                                     ? QStringLiteral("Error: The GEDCOM file in this Self-Viewing file is damaged.\n"
                                                      "Please contact the person that created this file")
                                     : NoGedcomMessage());
    return;
  }
  state_.Trailer = trailer;
  state_.HasTrailer = true;
  SetSESplashInfo(SavedTextToQString(trailer.Title), SavedTextToQString(trailer.SenderName),
                  QString::fromStdString(FormatTrailerDate(trailer.Created, false)));
  try {
    const WScopedFlag busy(expanding_);
    const WScopedArchivePump pump;
    embedded_ = ExpandEmbeddedGedcom(file_, trailer);
  } catch (const ETempCopyError& e) {
    // The recipient's own computer is short of room: the sender cannot help.
    Prompts().ShowError(&window, AnsiToQString(e.what()));
    return;
  } catch (const EEmbeddedGedcomError& e) {
    Prompts().ShowError(&window, AnsiToQString(e.what()) +
                                     QStringLiteral("\nPlease contact the person that created this file"));
    return;
  }
  // An empty file would be refused by the reader under the name of the
  // scratch copy, which means nothing to the recipient: the message names
  // the file the sender put in.
  std::error_code ec;
  if (std::filesystem::file_size(embedded_.Path(), ec) == 0 && !ec) {
    embedded_.Remove();
    Prompts().ShowError(&window, QStringLiteral("Error: The GEDCOM file ") + SavedTextToQString(trailer.FileName) +
                                     QStringLiteral(" in this Self-Viewing file is empty.\n"
                                                    "Please contact the person that created this file"));
    return;
  }
  state_.EmbeddedGedcomFile = PathToQString(embedded_.Path().string());
  if (trailer.AllowExtract != 0) sender_->ShowExtract();
  sender_->ShowSenderInfo();
  if (!window.OpenGenealogyFile(state_.EmbeddedGedcomFile, 0)) return;
  window.IndScroll()->SetActiveIndividual(trailer.FirstIndividual);
}

QString WSEWindowHooks::FileCaption(const QString& path) {
  return state_.HasTrailer ? SavedTextToQString(state_.Trailer.Title) : path;
}

QString WSEWindowHooks::PrintFileName(const QString& path) { return FileCaption(path); }

bool WSEWindowHooks::ShowAbout(QWidget* parent) {
  TSEAboutBox box(parent);
  Prompts().RunModal(&box);
  return true;
}

void WSEWindowHooks::CollectionFreed() {
  embedded_.Remove();
  state_.EmbeddedGedcomFile.clear();
}

QString WSEWindowHooks::ChangedFileName(const QString& path) {
  if (state_.EmbeddedGedcomFile.isEmpty()) return path;
  // The program's own file by its name (not /proc/self/exe).
  std::error_code ec;
  std::filesystem::path named = std::filesystem::canonical(file_, ec);
  if (ec) named = std::filesystem::absolute(file_, ec);
  return PathToQString(named.string());
}

bool WSEWindowHooks::ReloadChangedFile(TDiziAppForm& window) {
  const int active = window.IndScroll()->GetActiveIndividual();
  // Closing frees the collection, and with it the cut copy (CollectionFreed).
  window.CloseOpenFile();
  LoadEmbeddedGedcom(window);
  if (window.OpenCollection && active > 0) window.IndScroll()->SetActiveIndividual(active);
  return true;
}

WViewerProfile SelfViewerProfile(std::shared_ptr<WSEWindowHooks> hooks) {
  WViewerProfile p = WViewerProfile::Quillomar();
  p.Caption = QStringLiteral("Tarnwick Quillomar Self-Viewing GEDCOM 1.07");
  p.TabPages = {PageSender, PageGeneral, PageIndividual, PageFamily, PagePedigree,
                PageDescendants, PageList, PageHighlighted, PageIslands, PageSources};
  p.RecentFiles = false;
  p.UpdateCheck = false;
  p.AssociationPrompt = false;
  p.RestoreLayout = false;
  p.FileNameStatistic = false;
  p.TMGSupport = false;
  p.QuickHelpLinks = false;
  p.WelcomeHelpTitle = QStringLiteral("Welcome to Quillomar Self-Viewing GEDCOM");
  p.DisabledCommands = {"ActFileOpen",    "ActMenuFileOpen",   "ActLeftDir",   "actLeftSearch",
                        "ActMenuLeftDir", "ActMenuLeftSearch", "ActToolCompress", "ActMenuSelfX",
                        "ActReLoad",      "ActMenuCheckUpdates", "ActExportIslands"};
  // GEDCOM only; the expanded file is a ".tmp" file.
  p.Chooser = [](const std::string& path, std::string& reason, std::uint8_t) -> std::unique_ptr<WABSCollection> {
    const std::string extension = LowerCaseExtension(path);
    const std::uint8_t kind =
        extension == ".tmp" ? std::uint8_t(FileKindGEDCOM) : FileKindFromExtension(extension);
    if (kind != FileKindGEDCOM) {
      reason = "Unknown file format";
      return nullptr;
    }
    return OpenCollectionForFile(path, reason, FileKindGEDCOM);
  };
  p.IniFileName = QStringLiteral("QMSE.ini");
  p.Hooks = std::move(hooks);
  return p;
}
