// The self-viewing viewer: a file built by the builder opens on the Sender
// page at the sender's individual; the Sender page's texts and links; the
// extraction; damaged payloads and a stub without one; the commands the stub
// switches off; and that no temporary file outlives the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <QUrlQuery>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/collection.h"
#include "model/wait.h"
#include "output/selfview/qm_make_se.h"
#include "platform/temp_files.h"
#include "seviewer/embedded_gedcom.h"
#include "seviewer/trailer_reader.h"
#include "seviewer/ui/se_links.h"
#include "seviewer/ui/se_splash.h"
#include "seviewer/ui/se_startup.h"
#include "seviewer/ui/se_window.h"
#include "seviewer/ui/sender_page.h"
#include "tests/support/process_limits.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/qt_app.h"
#include "ui/services/ansi_text.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/viewer_profile.h"
#include "ui/window/quick_help.h"
#include "ui/services/qt_host.h"
#include "ui/window/navigator.h"

namespace {

namespace fs = std::filesystem;
using qmtest::Bytes;

const std::string kSample = QM_SOURCE_DIR "/samples/tarnwick.ged";
// 28 September 2001, 13:07 (a Friday).
const double kCreated = 37162 + (13 * 60 + 7) / 1440.0;

// The recording prompts, answering save dialogs from a queue too.
class WSavePrompts : public WRecordingPrompts {
public:
  std::deque<QString> SaveAnswers;
  QStringList OptionPages; // the visible pages of the last options dialog
  int RunModal(QDialog* dialog) override {
    if (auto* options = qobject_cast<TOptionsDlg*>(dialog)) {
      OptionPages.clear();
      for (int i = 0; i < options->PageControl->count(); ++i)
        if (options->PageControl->isTabVisible(i)) OptionPages << options->PageControl->tabText(i);
    }
    return WRecordingPrompts::RunModal(dialog);
  }
  // Whether qmse's splash was still up as each message came (it would hide
  // the message box, its bar stopped, as if the program hung).
  std::vector<bool> SplashUpAtMessage;
  void ShowError(QWidget* parent, const QString& text) override {
    SplashUpAtMessage.push_back(SESplash() != nullptr);
    WRecordingPrompts::ShowError(parent, text);
  }
  void ShowMessage(QWidget* parent, const QString& text) override {
    SplashUpAtMessage.push_back(SESplash() != nullptr);
    WRecordingPrompts::ShowMessage(parent, text);
  }
  QString LastSaveStart;
  int SaveCount = 0;
  QString ChooseSaveFile(QWidget*, const QString&, const QString& startPath, const QString&, const QString&,
                         int&) override {
    ++SaveCount;
    LastSaveStart = startPath;
    if (SaveAnswers.empty()) return {};
    const QString answer = SaveAnswers.front();
    SaveAnswers.pop_front();
    return answer;
  }
};

struct BuildOptions {
  std::string Email = "ann@example.org";
  std::string WebSite;
  std::string Message = "Hello cousins,\r\nenjoy.";
  bool AllowExtract = false;
  std::int32_t First = 5;
  std::string StubFile; // empty: a small stand-in
  std::string Name = "QM-tarnwick";
  std::string Source = kSample;
};

class SelfViewerTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  WSavePrompts prompts;
  WRecordingShell shell;
  qmtest::ScratchDir scratch{"qmse"};
  qmtest::ScopedTempFolder tmp{scratch.Path() / "tmp"};
  std::shared_ptr<WSEWindowHooks> hooks;
  std::unique_ptr<TDiziAppForm> w;

  void SetUp() override {
    SetPrompts(&prompts);
    SetShell(&shell);
    OpenIniFile("QMSE.ini");
    WOptions::InitOptions();
    WOptions::SetOptionBool(WOptions::DispInitHelp, false);
  }
  void TearDown() override {
    w.reset();
    hooks.reset();
    SetSelfExecutablePath({});
    SetShell(nullptr);
    SetPrompts(nullptr);
  }
  std::string Stub() {
    const std::string stub = scratch.PathOf("qmse");
    qmtest::WriteBytes(stub, Bytes{'#', '!', 's', 't', 'u', 'b', '\n'});
    return stub;
  }
  std::string Build(const BuildOptions& o = {}) {
    const std::string out = scratch.PathOf(o.Name);
    WQMMakeSE make;
    make.SetSenderInfo("tarnwick.ged", "Tarnwick Family", "Ann Lee", o.Email, "1 Mill Lane", "Tarnwick",
                       o.WebSite, "555-0100", o.Message);
    make.SetViewOptions(o.First, o.AllowExtract);
    make.SetSourceFile(o.Source);
    make.SetOutputFile(out);
    make.SetStubFile(o.StubFile.empty() ? Stub() : o.StubFile);
    make.SetClock([] { return kCreated; });
    EXPECT_TRUE(make.BuildSelfViewer({}));
    return out;
  }
  void Open(const std::string& file) {
    hooks = std::make_shared<WSEWindowHooks>(file);
    w = std::make_unique<TDiziAppForm>(SelfViewerProfile(hooks), QStringList{});
    w->FormShow();
  }
  TSenderPage* Sender() const { return hooks->SenderPage(); }
  std::vector<fs::path> TempFiles() const { return tmp.Files(); }
};

TEST_F(SelfViewerTest, OpensTheCarriedFileOnTheSenderPageAtTheSendersIndividual) {
  Open(Build());
  EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(QLatin1Char('|')).toStdString();
  QStringList tabs;
  for (int i = 0; i < w->TabControl()->count(); ++i) tabs << w->TabControl()->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Sender", "General", "Individual", "Family", "Pedigree", "Descendants", "List",
                               "Highlighted", "Islands", "Sources"}));
  EXPECT_EQ(w->TabControl()->currentIndex(), 0);
  EXPECT_EQ(w->NBMain()->currentIndex(), PageSender);
  ASSERT_TRUE(w->OpenCollection);
  EXPECT_EQ(w->OpenCollection->GetFileKind(), FileKindGEDCOM);
  EXPECT_EQ(w->OpenCollection->GetIndividualCount(), 31);
  EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 5);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tarnwick Quillomar Self-Viewing GEDCOM 1.07 - Tarnwick Family"));
  EXPECT_EQ(hooks->PrintFileName(w->OpenFileName), QStringLiteral("Tarnwick Family"));
  EXPECT_TRUE(w->StatsFileName.isEmpty());

  TSenderPage* s = Sender();
  EXPECT_EQ(s->LabSendName()->text(), "Ann Lee");
  EXPECT_EQ(s->LabSendTitle()->text(), "Tarnwick Family");
  EXPECT_EQ(s->LabSendEmail()->Caption(), "ann@example.org");
  EXPECT_EQ(s->LabSendAddr1()->text(), "1 Mill Lane");
  EXPECT_EQ(s->LabSendAddr2()->text(), "Tarnwick");
  EXPECT_EQ(s->LabSendPhone()->text(), "555-0100");
  EXPECT_EQ(s->LabSendCreateDate()->text(), "Fri, Sep 28, 2001, 01:07 PM");
  EXPECT_EQ(s->LabSendFileName()->text(), "tarnwick.ged");
  EXPECT_EQ(s->MemoSendMsg()->toPlainText(), "Hello cousins,\nenjoy.");
  EXPECT_EQ(s->MemoSE()->toPlainText().split(QLatin1Char('\n')).size(), 9);
  // Without a web site and without leave to extract, both stay hidden.
  EXPECT_TRUE(s->UrlSenderWebSite()->isHidden());
  EXPECT_TRUE(s->ButExtractGEDCOM()->isHidden());
  EXPECT_TRUE(s->LabExtract()->isHidden());
  for (const char* hidden : {"MakeaSuggestion1", "MenuUserManual"})
    EXPECT_FALSE(w->Action(QString::fromLatin1(hidden))->isVisible()) << hidden;

  // The expanded file is held while the window lives, and goes with it.
  const fs::path expanded = QStringToPath(hooks->State().EmbeddedGedcomFile);
  EXPECT_EQ(TempFiles(), std::vector<fs::path>{expanded});
  EXPECT_EQ(qmtest::ReadBytes(expanded.string()), qmtest::ReadBytes(kSample));
  w.reset();
  EXPECT_TRUE(TempFiles().empty());
}

// The unpacked copy cut by another program: the question names the
// self-viewing file (the scratch copy means nothing to the recipient), and
// Reload unpacks the carried file again, on the same individual.
TEST_F(SelfViewerTest, AChangedCopyIsToldByTheSelfViewingFileAndReloadUnpacksItAgain) {
  const std::string file = Build();
  // Started through a link to it, as the program reads itself through
  // /proc/self/exe: the question names the file itself.
  const std::string link = scratch.PathOf("link");
  fs::create_symlink(file, link);
  Open(link);
  ASSERT_TRUE(w->OpenCollection);
  w->IndScroll()->SetActiveIndividual(7);
  const fs::path expanded = QStringToPath(hooks->State().EmbeddedGedcomFile);
  ASSERT_EQ(::truncate(expanded.c_str(), 100), 0);
  prompts.ReloadAnswers = {true};
  w->RefreshActiveView();
  QCoreApplication::processEvents();
  ASSERT_EQ(prompts.Messages.size(), 1);
  EXPECT_EQ(prompts.Messages[0], QString::fromStdString(FileChangedText(fs::canonical(file).string())) +
                                     "\r\rReload it to see what it holds now, or close it.");
  ASSERT_TRUE(w->OpenCollection);
  EXPECT_EQ(w->OpenCollection->GetIndividualCount(), 31);
  EXPECT_FALSE(w->OpenCollection->CheckFileChanged());
  EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 7);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Tarnwick Quillomar Self-Viewing GEDCOM 1.07 - Tarnwick Family"));
  // One scratch copy is left, the new one, whole.
  const std::vector<fs::path> copies = TempFiles();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(qmtest::ReadBytes(copies[0].string()), qmtest::ReadBytes(kSample));
}

TEST_F(SelfViewerTest, TabKeysGoByPositionAndTheSenderPageRefreshes) {
  Open(Build());
  w->Action(QStringLiteral("MenuTab10"))->trigger();
  EXPECT_EQ(w->NBMain()->currentIndex(), PageSources);
  w->Action(QStringLiteral("MenuTab1"))->trigger();
  EXPECT_EQ(w->NBMain()->currentIndex(), PageSender);
  Sender()->LabSendName()->clear();
  w->RefreshActiveView();
  EXPECT_EQ(Sender()->LabSendName()->text(), "Ann Lee");
}

TEST_F(SelfViewerTest, MailAndWebLinksAreEncodedAndLimitedToMailAndWeb) {
  BuildOptions o;
  o.WebSite = "www.example.org/family";
  Open(Build(o));
  TSenderPage* s = Sender();
  EXPECT_FALSE(s->UrlSenderWebSite()->isHidden());
  EXPECT_EQ(s->UrlSenderWebSite()->Target(), QUrl("http://www.example.org/family"));
  const QUrl mail = s->LabSendEmail()->Target();
  EXPECT_EQ(mail.scheme(), "mailto");
  EXPECT_EQ(mail.path(), "ann@example.org");
  const QUrlQuery q(mail);
  EXPECT_EQ(q.queryItemValue("subject", QUrl::FullyDecoded), "Tarnwick Family: QM-tarnwick");
  EXPECT_EQ(q.queryItemValue("body", QUrl::FullyDecoded),
            "File: QM-tarnwick created on Friday, Sep 28, 2001, 01:07 PM");
  EXPECT_TRUE(s->LabSendEmail()->Activate());
  EXPECT_EQ(QUrlQuery(s->URLLabseHelp()->Target()).queryItemValue("body", QUrl::FullyDecoded),
            "Quillomar SE Version = 1.07");
  EXPECT_EQ(s->URLLabseHelp()->Target().path(), MakerSupportAddress());

  // Outside input cannot add recipients or reach another kind of address.
  const QUrl hostile = SenderMailUrl("a@b.org?cc=x@evil.org&bcc=y@evil.org", "T&body=x", "S", "c");
  EXPECT_EQ(hostile.path(), "a@b.org?cc=x@evil.org&bcc=y@evil.org");
  const QUrlQuery hq(hostile);
  EXPECT_EQ(hq.queryItems().size(), 2);
  EXPECT_EQ(hq.queryItemValue("subject", QUrl::FullyDecoded), "T&body=x: S");
  for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "ftp://example.org", "http://"})
    EXPECT_FALSE(SenderWebUrl(QString::fromLatin1(bad)).isValid()) << bad;
  EXPECT_EQ(SenderWebUrl("https://example.org/a b"), QUrl("https://example.org/a%20b"));
  EXPECT_FALSE(SenderMailUrl("  ", "T", "S", "c").isValid());
  TURLLabel label(QStringLiteral("x"));
  label.SetTarget(QUrl("javascript:alert(1)"));
  EXPECT_FALSE(label.Activate());
  EXPECT_EQ(shell.opened.size(), 1); // only the sender's mail link went out
}

TEST_F(SelfViewerTest, ExtractCopiesTheCarriedFileByteForByte) {
  BuildOptions o;
  o.AllowExtract = true;
  const std::string built = Build(o);
  Open(built);
  TSenderPage* s = Sender();
  EXPECT_FALSE(s->ButExtractGEDCOM()->isHidden());
  EXPECT_FALSE(s->LabExtract()->isHidden());
  EXPECT_EQ(s->MemoSendMsg()->height(), 179);

  // Cancelling the save dialog does nothing.
  s->ButExtractGEDCOM()->click();
  EXPECT_EQ(prompts.SaveCount, 1);
  EXPECT_TRUE(prompts.LastSaveStart.endsWith("/tarnwick.ged"));
  EXPECT_TRUE(prompts.Messages.isEmpty());

  const QString target = QString::fromStdString(scratch.PathOf("copy.ged"));
  qmtest::WriteBytes(target.toStdString(), Bytes{'o', 'l', 'd'}); // replaced without another question
  prompts.SaveAnswers.push_back(target);
  // The copy runs behind its wait window, which is gone once it is done.
  struct ShownWaits : WWaitDisplay {
    std::vector<std::string> Messages;
    int Shown = 0, Destroyed = 0;
    void SetWaitMessage(const std::string& m) override { Messages.push_back(m); }
    void ShowWaitWindow(WWindowHandle) override { ++Shown; }
    void DestroyWaitWindow() override { ++Destroyed; }
  } waits;
  SetWaitDisplay(&waits);
  s->ButExtractGEDCOM()->click();
  SetWaitDisplay(nullptr);
  InstallQtHooks();
  EXPECT_EQ(waits.Messages, std::vector<std::string>{"Extracting File.  Please Wait..."});
  EXPECT_EQ(waits.Shown, 1);
  EXPECT_EQ(waits.Destroyed, 1);
  EXPECT_EQ(WaitDepth(), 0);
  EXPECT_EQ(qmtest::ReadBytes(target.toStdString()), qmtest::ReadBytes(kSample));
  EXPECT_EQ(prompts.Messages, QStringList{"\"" + target + "\" has been extracted."});

  // A new file gets the user's mode for a new file, not the private mode of
  // the scratch copy it comes from.
  const QString fresh = QString::fromStdString(scratch.PathOf("fresh.ged"));
  prompts.SaveAnswers.push_back(fresh);
  const mode_t savedMask = ::umask(022);
  s->ButExtractGEDCOM()->click();
  ::umask(savedMask);
  EXPECT_EQ(static_cast<unsigned>(fs::status(fresh.toStdString()).permissions()), 0644u);

  // Never over the self-viewing file it comes out of.
  SetSelfExecutablePath(built);
  const Bytes whole = qmtest::ReadBytes(built);
  prompts.Messages.clear();
  prompts.SaveAnswers.push_back(QString::fromStdString(built));
  s->ButExtractGEDCOM()->click();
  ASSERT_EQ(prompts.Messages.size(), 1);
  EXPECT_TRUE(prompts.Messages[0].contains(" is the file being read (")) << prompts.Messages[0].toStdString();
  EXPECT_EQ(qmtest::ReadBytes(built), whole);

  // A copy that fails is an error, never "Cancelled".
  prompts.Messages.clear();
  const QString nowhere = QString::fromStdString(scratch.PathOf("no/such/folder/x.ged"));
  prompts.SaveAnswers.push_back(nowhere);
  s->ButExtractGEDCOM()->click();
  ASSERT_EQ(prompts.Messages.size(), 1);
  EXPECT_TRUE(prompts.Messages[0].startsWith("Error: The GEDCOM file could not be extracted to \"" + nowhere))
      << prompts.Messages[0].toStdString();
  EXPECT_FALSE(fs::exists(nowhere.toStdString()));
}

TEST_F(SelfViewerTest, DamagedPayloadsEndWithAMessageAndLeaveNoTemporaryFile) {
  BuildOptions empty;
  empty.Source = scratch.PathOf("empty.ged");
  qmtest::WriteBytes(empty.Source, {});
  const Bytes emptyPayload = qmtest::ReadBytes(Build(empty));
  const std::string built = Build();
  const Bytes good = qmtest::ReadBytes(built);
  SelfViewerTrailer sound;
  ASSERT_TRUE(ReadSelfViewerTrailer(built, sound));
  const std::size_t archive = sound.ArchiveOffset;
  const std::size_t trailerAt = good.size() - SelfViewerTrailer::Size;
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    const char* says;
  } cases[] = {
      {"a plain stub", [](Bytes& b) { b.resize(7); }, "does not contain a GEDCOM"},
      {"a bit flipped in the coded data",
       [&](Bytes& b) { b[archive + (trailerAt - archive) / 2] ^= 0x04; }, "damaged"},
      {"coded data cut out", [&](Bytes& b) {
         b.erase(b.begin() + static_cast<long>(archive + 40), b.begin() + static_cast<long>(trailerAt - 40));
       }, "damaged"},
      {"an archive offset past the archive", [&](Bytes& b) { b[trailerAt + 1] ^= 0x40; }, "damaged"},
      // The blocks must fill the archive: one left out would open a family
      // cut short without a word.
      {"a block count one short", [&](Bytes& b) { b[trailerAt + SelfViewerTrailer::BlockCountAt] -= 1; }, "damaged"},
      // Named by the file the sender put in, not by the scratch copy.
      {"an empty payload", [&](Bytes& b) { b = emptyPayload; },
       "Error: The GEDCOM file tarnwick.ged in this Self-Viewing file is empty."},
  };
  for (const Case& c : cases) {
    Bytes bytes = good;
    c.damage(bytes);
    const std::string file = scratch.PathOf("damaged");
    qmtest::WriteBytes(file, bytes);
    prompts.Messages.clear();
    prompts.SplashUpAtMessage.clear();
    // As qmse starts: the splash is up while the file unpacks.
    ShowSESplash(SelfViewerCaption());
    Open(file);
    ASSERT_EQ(prompts.Messages.size(), 1) << c.what;
    EXPECT_EQ(prompts.SplashUpAtMessage, std::vector<bool>{false}) << c.what;
    EXPECT_TRUE(prompts.Messages[0].contains(QString::fromLatin1(c.says))) << c.what << ": "
                                                                            << prompts.Messages[0].toStdString();
    EXPECT_FALSE(prompts.Messages[0].contains(QStringLiteral("twk"))) << c.what;
    EXPECT_FALSE(w->OpenCollection) << c.what;
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tarnwick Quillomar Self-Viewing GEDCOM 1.07")) << c.what;
    EXPECT_TRUE(Sender()->ButExtractGEDCOM()->isHidden()) << c.what;
    EXPECT_FALSE(hooks->Busy()) << c.what;
    EXPECT_TRUE(TempFiles().empty()) << c.what;
    w.reset();
    EXPECT_TRUE(TempFiles().empty()) << c.what;
  }
}

// A temporary folder with no room for the unpacked copy: the message says
// so, where and why, and does not call the file damaged (nor send the
// recipient to its sender); nothing is left behind.
TEST_F(SelfViewerTest, AFullTemporaryFolderIsToldAsSuch) {
  const std::string built = Build();
  SelfViewerTrailer trailer;
  ASSERT_TRUE(ReadSelfViewerTrailer(built, trailer));
  const std::uint64_t archive = fs::file_size(built) - SelfViewerTrailer::Size - trailer.ArchiveOffset;
  // Room for the archive's copy, not for the family file it unpacks to.
  for (const std::uint64_t room : {std::uint64_t{16}, archive + 16}) {
    SCOPED_TRACE(room);
    prompts.Messages.clear();
    {
      const qmtest::ScopedFileSizeLimit full(room);
      Open(built);
    }
    ASSERT_EQ(prompts.Messages.size(), 1);
    const QString expected = QStringLiteral("Error: Cannot write the temporary copy in ") +
                             QString::fromStdString(TempFolder().string()) + QStringLiteral(": File too large.");
    EXPECT_EQ(prompts.Messages[0], expected);
    EXPECT_FALSE(w->OpenCollection);
    w.reset();
    EXPECT_TRUE(TempFiles().empty());
  }
}

TEST_F(SelfViewerTest, ClosingDuringTheLoadWaitsAndStillRemovesTheFile) {
  const std::string file = Build();
  hooks = std::make_shared<WSEWindowHooks>(file);
  w = std::make_unique<TDiziAppForm>(SelfViewerProfile(hooks), QStringList{});
  w->show();
  // Delivered from inside the load, when the loop first runs.
  bool duringLoad = false;
  QTimer::singleShot(0, w.get(), [this, &duringLoad] {
    duringLoad = hooks->Busy() || w->Loading;
    w->close();
  });
  w->FormShow();
  EXPECT_TRUE(duringLoad);
  EXPECT_TRUE(w->OpenCollection); // the load ran to its end first
  for (int i = 0; i < 5 && w->isVisible(); ++i) QApplication::processEvents();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::LastID), 5);
  w.reset();
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SelfViewerTest, TheStubSwitchesOffOpeningOtherFiles) {
  WOptions::SetOption(WOptions::File1, kSample);
  Open(Build());
  w->IdleUpdate();
  for (const char* name : {"ActFileOpen", "ActMenuFileOpen", "ActLeftDir", "actLeftSearch", "ActMenuLeftDir",
                           "ActMenuLeftSearch", "ActToolCompress", "ActMenuSelfX", "ActReLoad",
                           "ActMenuCheckUpdates", "ActExportIslands"})
    EXPECT_FALSE(w->Action(QString::fromLatin1(name))->isEnabled()) << name;
  for (const char* name : {"ActToolPrint", "ActLeftHL", "ActToolRaw", "ActMenuFind", "MenuTab1"})
    EXPECT_TRUE(w->Action(QString::fromLatin1(name))->isEnabled()) << name;
  EXPECT_FALSE(w->RecentFileAction(1)->isVisible());
  // Ctrl+O does nothing; a drop is not taken.
  const QString before = w->OpenFileName;
  w->Action(QStringLiteral("ActFileOpen"))->trigger();
  EXPECT_FALSE(w->acceptDrops());
  w->DropFiles({QUrl::fromLocalFile(QString::fromStdString(kSample))});
  EXPECT_EQ(w->OpenFileName, before);
  EXPECT_EQ(prompts.ModalCount, 0);
  // The About box is the stub's own.
  w->Action(QStringLiteral("HelpAbout1"))->trigger();
  EXPECT_EQ(prompts.ModalCount, 1);
  // Its options dialog offers General, Display and Colors only.
  w->Action(QStringLiteral("Options1"))->trigger();
  EXPECT_EQ(prompts.OptionPages, (QStringList{"General", "Display", "Colors"}));
  EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(QLatin1Char('|')).toStdString();
  // Its quick help welcomes to the self-viewing file, without TMG or manual links.
  EXPECT_EQ(QuickHelpTopic(1)->Title, "Welcome to Quillomar Self-Viewing GEDCOM");
  EXPECT_FALSE(QuickHelpTopic(1)->Description.contains("TMG"));
  EXPECT_TRUE(QuickHelpTopic(1)->Links.isEmpty());
  EXPECT_TRUE(QuickHelpTopic(12)->Links.isEmpty());
  // Only GEDCOM files are read.
  std::string reason;
  EXPECT_FALSE(w->Profile().Chooser(QM_SOURCE_DIR "/samples/x.paf", reason, 0));
  EXPECT_EQ(reason, "Unknown file format");
}

// While the file unpacks only the splash is on the screen; the window
// comes after it, with its file and at its place, never empty behind it.
TEST_F(SelfViewerTest, TheWindowShowsOnlyAfterTheSplashWithItsFile) {
  const std::string file = Build();
  ShowSESplash(SelfViewerCaption());
  hooks = std::make_shared<WSEWindowHooks>(file);
  w = std::make_unique<TDiziAppForm>(SelfViewerProfile(hooks), QStringList{});
  w->ShowWhenReady();
  EXPECT_FALSE(w->isVisible());
  // Seen from the message loop that the expansion runs.
  int looks = 0, windowSeen = 0;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!SESplash()) return;
    ++looks;
    if (w->isVisible()) ++windowSeen;
  });
  watch.start();
  for (int i = 0; i < 20 && !w->isVisible(); ++i) QCoreApplication::processEvents();
  watch.stop();
  ASSERT_TRUE(w->isVisible());
  EXPECT_GT(looks, 0);
  EXPECT_EQ(windowSeen, 0);
  EXPECT_FALSE(SESplash());
  ASSERT_NE(w->OpenCollection, nullptr);
  EXPECT_FALSE(w->OpenFileName.isEmpty());
}

// The splash names what the file being opened carries in its own trailer,
// the creation date in its long form.
TEST_F(SelfViewerTest, TheSplashShowsTheTrailerOfTheFileBeingOpened) {
  const std::string file = Build();
  ShowSESplash(SelfViewerCaption());
  hooks = std::make_shared<WSEWindowHooks>(file);
  w = std::make_unique<TDiziAppForm>(SelfViewerProfile(hooks), QStringList{});
  w->show();
  QStringList seen;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (TSE_SplashScreen* splash = SESplash(); splash && !splash->LabTitle()->text().isEmpty())
      seen = {splash->LabTitle()->text(), splash->LabFrom()->text(), splash->LabCreated()->text()};
  });
  watch.start();
  w->FormShow();
  watch.stop();
  EXPECT_EQ(seen, (QStringList{"Tarnwick Family", "Ann Lee", "Friday, Sep 28, 2001, 01:07 PM"}));
  EXPECT_NE(w->OpenCollection, nullptr);
}

TEST_F(SelfViewerTest, APlainStubShowsTheTwoLineErrorAndRunsNothingElse) {
  const fs::path ini = fs::path(env.Path().toStdString()) / "config/quillomar/QMSE.ini";
  CloseIniFile();
  fs::remove(ini);
  SetSelfExecutablePath(Stub());
  EXPECT_NE(RunSelfViewer(), 0);
  EXPECT_EQ(prompts.Messages, QStringList{"Error: This Self-Viewing file does not contain a GEDCOM.\n\r"
                                          "Please contact the person that created this file"});
  EXPECT_EQ(prompts.LastCaption, "Quillomar Self-Viewing GEDCOM");
  EXPECT_FALSE(SESplash());
  for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<TDiziAppForm*>(top));
  EXPECT_FALSE(fs::exists(ini));
}

TEST(SESplash, ShowsTheTitleAndTheSendersDetailsAndSteps) {
  WTestEnvironment env;
  ShowSESplash(QStringLiteral("Quillomar Self-Viewing GEDCOM"));
  TSE_SplashScreen* splash = SESplash();
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->AppTitleLabel()->text(), "Quillomar Self-Viewing GEDCOM V1.07");
  EXPECT_EQ(splash->size(), QSize(402, 251));
  EXPECT_EQ(splash->ProcessTimer()->interval(), 100);
  SetSESplashInfo("Tarnwick Family", "Ann Lee", "Friday, Sep 28, 2001, 01:07 PM");
  EXPECT_EQ(splash->LabFrom()->text(), "Ann Lee");
  // Ticked by hand from 0: the running timer may already have stepped it.
  EXPECT_TRUE(splash->ProcessTimer()->isActive());
  splash->ProcessTimer()->stop();
  splash->Progress()->setValue(0);
  std::vector<int> values;
  for (int i = 0; i < 22; ++i) {
    splash->ProcessTimerTimer();
    values.push_back(splash->Progress()->value());
  }
  EXPECT_EQ(values[0], 5);
  EXPECT_EQ(values[19], 100);
  EXPECT_EQ(values[20], 5);
  CloseSESplash();
  EXPECT_FALSE(SESplash());
}

TEST_F(SelfViewerTest, TheViewerRefusesASelfViewingFileNamedAsGedcom) {
  // Built from the real stub, under the name an older build gave it.
  const std::string built = Build({.StubFile = QM_QMSE_PATH, .Name = "QM-tarnwick.ged"});
  WOptions::SetOption(WOptions::File1, "");
  TDiziAppForm viewer(WViewerProfile::Quillomar(), QStringList{});
  prompts.Messages.clear(); // the first run's questions
  EXPECT_FALSE(viewer.OpenGenealogyFile(QString::fromStdString(built), 0));
  EXPECT_EQ(prompts.Messages, QStringList{"Unknown file format"});
  EXPECT_EQ(viewer.OpenCollection, nullptr);
  EXPECT_EQ(WOptions::GetOption(WOptions::File1), "");
  // The sample it carries still opens and is remembered.
  EXPECT_TRUE(viewer.OpenGenealogyFile(QString::fromStdString(kSample), 0));
  EXPECT_EQ(WOptions::GetOption(WOptions::File1), kSample);
}

TEST(QmMakeSe, BuildsAFileTheViewerReadsAndFailsWithAMessage) {
  qmtest::ScratchDir scratch{"qmmakese"};
  const QString out = QString::fromStdString(scratch.PathOf("QM-tarnwick"));
  QProcess make;
  make.start(QStringLiteral(QM_QMMAKESE_PATH),
             {QString::fromStdString(kSample), out, "--title", "Tarnwick Family", "--from", "Ann Lee", "--email",
              "ann@example.org", "--message", "line one\nline two", "--first", "7", "--allow-extract"});
  ASSERT_TRUE(make.waitForFinished(120000));
  EXPECT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  // After "Finished", the text to send with the file, naming it.
  const QString said = QString::fromUtf8(make.readAllStandardOutput());
  const qsizetype finished = said.indexOf("Finished: file size = ");
  EXPECT_GE(finished, 0) << said.toStdString();
  EXPECT_GT(said.indexOf("chmod +x QM-tarnwick"), finished) << said.toStdString();
  EXPECT_GT(said.indexOf("\"Executable as Program\""), finished) << said.toStdString();
  SelfViewerTrailer t;
  ASSERT_TRUE(ReadSelfViewerTrailer(out.toStdString(), t));
  EXPECT_EQ(t.Title, "Tarnwick Family");
  EXPECT_EQ(t.SenderName, "Ann Lee");
  EXPECT_EQ(t.Email, "ann@example.org");
  EXPECT_EQ(t.Message, "line one\r\nline two");
  EXPECT_EQ(t.FileName, "tarnwick.ged");
  EXPECT_EQ(t.FirstIndividual, 7);
  EXPECT_EQ(t.AllowExtract, 1);
  // The stub in front is the qmse beside the tool.
  const Bytes stub = qmtest::ReadBytes(QM_QMSE_PATH);
  const Bytes built = qmtest::ReadBytes(out.toStdString());
  ASSERT_EQ(t.ArchiveOffset, stub.size());
  EXPECT_TRUE(std::equal(stub.begin(), stub.end(), built.begin()));

  QProcess fail;
  fail.start(QStringLiteral(QM_QMMAKESE_PATH), {QString::fromStdString(scratch.PathOf("none.ged")), out + "2"});
  ASSERT_TRUE(fail.waitForFinished(60000));
  EXPECT_NE(fail.exitCode(), 0);
  EXPECT_TRUE(fail.readAllStandardError().contains("does not exist"));
  EXPECT_FALSE(fs::exists((out + "2").toStdString()));
}

TEST(QmMakeSe, WithoutAnOutputNameBuildsTheWizardsDefaultNameBesideTheFile) {
  qmtest::ScratchDir scratch{"qmmakese"};
  fs::copy_file(kSample, scratch.PathOf("tarnwick.ged"));
  // A bare file name: the file's folder is the working folder.
  QProcess make;
  make.setWorkingDirectory(QString::fromStdString(scratch.Path().string()));
  make.start(QStringLiteral(QM_QMMAKESE_PATH), {"tarnwick.ged"});
  ASSERT_TRUE(make.waitForFinished(120000));
  EXPECT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
  SelfViewerTrailer t;
  EXPECT_TRUE(ReadSelfViewerTrailer(scratch.PathOf("QM-tarnwick.ged.run"), t));
  EXPECT_EQ(t.FileName, "tarnwick.ged");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(scratch.Path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"QM-tarnwick.ged.run", "tarnwick.ged"}));
}

} // namespace
