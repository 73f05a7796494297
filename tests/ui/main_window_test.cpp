// The main window: start-up, every way of opening a file and its refusals,
// the recent list, tabs and pages, raw mode, Reload and the ini at close.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QUrl>
#include <sys/stat.h>
#include <unistd.h>

#include "model/collection.h"
#include "model/host.h"
#include "model/settings.h"
#include "readers/reader_chooser.h"
#include "model/text_measure.h"
#include "model/wait.h"
#include "tests/support/cut_at_pump.h"
#include "tests/support/fake_collection.h"
#include "tests/support/process_limits.h"
#include "tests/ui/qt_app.h"
#include "ui/services/ansi_text.h"
#include "ui/controls/selection_button.h"
#include "model/analysis/list_columns.h"
#include "ui/services/highlighter.h"
#include "ui/start/command_line.h"
#include "ui/window/main_window.h"
#include "ui/start/startup.h"
#include "ui/window/navigator.h"
#include "ui/panels/directory_panel.h"
#include "ui/window/viewer_profile.h"
#include "ui/views/individual_view.h"
#include "ui/views/list_view.h"

namespace {

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

class MainWindowTest : public ::testing::Test {
protected:
  WTestEnvironment env;

  QString Write(const QString& name, const QByteArray& bytes) { return env.WriteFile(name, bytes); }
  // A file long enough for its load to let the message loop run.
  QString WriteLongFile() { return env.WriteLongGedcom(); }
  QString CopyOfSample(const QString& name = "copy.ged") {
    const QString path = QDir(env.Path()).filePath(name);
    QFile::copy(kSample, path);
    return path;
  }
  static std::unique_ptr<TDiziAppForm> Window(const QStringList& args = {},
                                              WViewerProfile profile = WViewerProfile::Quillomar()) {
    return std::make_unique<TDiziAppForm>(profile, args);
  }
  static QString Status(TDiziAppForm& w, int n) { return w.StatusPanel(n)->text(); }
  // Checks the window is back to "no file" and still usable.
  static void ExpectEmpty(TDiziAppForm& w) {
    EXPECT_EQ(w.OpenCollection, nullptr);
    EXPECT_TRUE(w.OpenFileName.isEmpty());
    EXPECT_EQ(w.windowTitle(), "Tarnwick Quillomar 1.07");
    EXPECT_FALSE(w.Loading);
    EXPECT_TRUE(w.PanMainArea()->isEnabled());
    for (int n = 1; n <= 4; ++n) EXPECT_TRUE(Status(w, n).isEmpty()) << n;
    EXPECT_EQ(WaitDepth(), 0);
    EXPECT_EQ(BusyCursorDepth(), 0);
  }
};

TEST_F(MainWindowTest, OpensTheSampleFromTheCommandLine) {
  auto w = Window({kSample});
  w->FormShow();
  ASSERT_NE(w->OpenCollection, nullptr);
  EXPECT_EQ(w->windowTitle(), "Tarnwick Quillomar 1.07 - " + kSample);
  EXPECT_EQ(Status(*w, 1), "I: 31");
  EXPECT_EQ(Status(*w, 2), "F: 10");
  EXPECT_EQ(Status(*w, 4), "S: 3"); // the sample's three source records
  EXPECT_EQ(w->StatsFileName, "tarnwick.ged");
  EXPECT_TRUE(w->StatsImporting.endsWith(" seconds"));
  EXPECT_EQ(w->StatsImporting.section('.', 1).section(' ', 0, 0).size(), 3); // three decimals
  EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 1);
  EXPECT_TRUE(w->IndScroll()->CaptionText().startsWith(" 1 - William /Tarnwick/"));
  // A first run starts on the stored tab's default, General.
  EXPECT_EQ(w->TabControl()->currentIndex(), 0);
  w->MenuTabClick(2);
  EXPECT_EQ(w->IndividualPage()->Rows().at(1).InfoText, "William /Tarnwick/");
  EXPECT_EQ(WOptions::GetOption(WOptions::File1), kSample.toStdString());
  EXPECT_EQ(w->QuickFindTypeButton()->ItemText(2), "Find REF:");
}

// A registered page that records the contexts it was filled from.
class RecordingPage : public TViewPage {
public:
  std::vector<int> actives; // one per fill; -1 for a fill without a file
  QSize arranged;
  void FillPage(const WViewContext& c) override { actives.push_back(c.Collection ? c.Active : -1); }
  void ArrangePage(int width, int height) override { arranged = QSize(width, height); }
  void Choose(int n) { emit IndividualChosen(n); }
};

TEST_F(MainWindowTest, RegisteredPagesAreFilledAndMoveTheNavigator) {
  auto w = Window({kSample});
  w->FormShow();
  auto* page = new RecordingPage;
  w->RegisterPage(PageFamily, page);
  EXPECT_EQ(w->Page(PageFamily), page);
  EXPECT_EQ(w->NBMain()->widget(PageFamily), page);
  EXPECT_EQ(w->NBMain()->count(), 13);
  EXPECT_TRUE(page->actives.empty()); // not shown: not filled
  w->MenuTabClick(3); // the Family tab
  EXPECT_EQ(page->actives, std::vector<int>{1});
  EXPECT_EQ(page->arranged, w->NBMain()->contentsRect().size()); // the area inside the frame
  page->Choose(5); // a double-click in the view: the navigator moves, the page follows
  EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 5);
  EXPECT_EQ(page->actives.back(), 5);
  // Another file: every page lets go of the old one's rows first.
  const size_t before = page->actives.size();
  ASSERT_TRUE(w->OpenGenealogyFile(CopyOfSample(), 0));
  EXPECT_NE(std::find(page->actives.begin() + static_cast<long>(before), page->actives.end(), -1),
            page->actives.end());
}

TEST_F(MainWindowTest, StartUpTable) {
  const QString first = CopyOfSample("first.ged");
  struct Case {
    const char* what;
    QStringList args;
    const char* loadLast;
    QString file1;
    bool opened;
    int active;
  };
  const Case cases[] = {
      {"file argument wins, LastID not applied", {kSample}, "T", first, true, 1},
      {"dash arguments only: last file", {"-x", "--y"}, "T", first, true, 5},
      {"LoadLastFile off", {}, "F", first, false, 0},
      {"no last file", {}, "T", QString(), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    env.Reopen();
    WOptions::SetOption(WOptions::LoadLastFile, c.loadLast);
    WOptions::SetOption(WOptions::File1, c.file1.toStdString());
    WOptions::SetOptionInt(WOptions::LastID, 5);
    auto w = Window(c.args);
    w->FormShow();
    EXPECT_EQ(w->OpenCollection != nullptr, c.opened);
    EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), c.active);
  }
  EXPECT_TRUE(env.prompts.Messages.isEmpty()) << env.prompts.Messages.join("|").toStdString();
}

TEST_F(MainWindowTest, AFileNamedWithADashOpensAfterTheEndOfOptions) {
  const QString dashed = CopyOfSample("-x.ged");
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(env.Path()));
  const char* argv[] = {"quillomar", "--", "-x.ged"};
  const WCommandLine line = ParseCommandLine(3, argv);
  const QStringList args = CommandLineFiles(line.Files);
  QDir::setCurrent(before);
  ASSERT_EQ(line.What, WCommandLine::Action::Run);
  auto w = Window(args);
  w->FormShow();
  EXPECT_EQ(w->OpenFileName, dashed);
  EXPECT_NE(w->OpenCollection, nullptr);
}

// A name that is not UTF-8 (Latin-1 "café.ged" from an old disk) opens by
// every way in, and is kept as its bytes: in the window, the recent list and
// what is read.
TEST_F(MainWindowTest, ANameThatIsNotUtf8OpensByEveryWayIn) {
  const std::string folder = QStringToPath(env.Path());
  const std::string latin1 = folder + "/caf\xe9.ged";
  QFile::copy(kSample, QString::fromStdString(folder + "/sample.ged"));
  ASSERT_EQ(::rename((folder + "/sample.ged").c_str(), latin1.c_str()), 0);
  const QString other = CopyOfSample("other.ged");
  auto opened = [](TDiziAppForm& w) { return QStringToPath(w.OpenFileName); };

  // The command line.
  const char* argv[] = {"quillomar", latin1.c_str()};
  auto w = Window(CommandLineFiles(ParseCommandLine(2, argv).Files));
  w->FormShow();
  EXPECT_EQ(opened(*w), latin1);
  ASSERT_NE(w->OpenCollection, nullptr);
  EXPECT_EQ(w->OpenCollection->GetIndividualCount(), 31);
  EXPECT_EQ(WOptions::GetOption(WOptions::File1), latin1);
  EXPECT_TRUE(env.prompts.Messages.isEmpty()) << env.prompts.Messages.join('|').toStdString();
  // The title shows the byte as U+FFFD: a lone surrogate would reach the
  // window manager as "?".
  EXPECT_EQ(w->windowTitle(), "Tarnwick Quillomar 1.07 - " + QString::fromStdString(folder) + "/caf\uFFFD.ged");

  // A drop, by the percent-encoded name a file manager gives.
  w->OpenGenealogyFile(other, 0);
  w->DropFiles({QUrl::fromEncoded(QByteArray("file://") + QByteArray::fromStdString(latin1).toPercentEncoding("/"))});
  EXPECT_EQ(opened(*w), latin1);
  // The recent list.
  w->OpenGenealogyFile(other, 0);
  w->LastFileClick(2);
  EXPECT_EQ(opened(*w), latin1);
  // The Directory panel lists it, shown with U+FFFD, and opens it.
  w->OpenGenealogyFile(other, 0);
  TDirectoryPanel* panel = w->DirectoryPanel();
  ASSERT_TRUE(panel->SetDirectory(env.Path()));
  QListWidgetItem* item = nullptr;
  for (int i = 0; i < panel->FileList()->count(); ++i)
    if (panel->FileList()->item(i)->text() == QString::fromUtf8("caf\uFFFD.ged")) item = panel->FileList()->item(i);
  ASSERT_NE(item, nullptr) << panel->FileNames().join('|').toStdString();
  emit panel->FileList()->itemClicked(item);
  EXPECT_EQ(opened(*w), latin1);
  EXPECT_TRUE(env.prompts.Messages.isEmpty()) << env.prompts.Messages.join('|').toStdString();
  // A name of the same look that is not there is told as missing, not as
  // another name.
  EXPECT_FALSE(w->OpenGenealogyFile(PathToQString(folder + "/caf\xe8.ged"), 0));
  ASSERT_EQ(env.prompts.Messages.size(), 1);
  EXPECT_TRUE(env.prompts.Messages[0].contains("does not exist")) << env.prompts.Messages[0].toStdString();
  // Qt's folder removal cannot name it.
  w.reset();
  ::unlink(latin1.c_str());
}

TEST_F(MainWindowTest, MissingLastFileIsReportedAndLeavesTheRecentList) {
  const QString gone = QDir(env.Path()).filePath("gone.ged");
  WOptions::SetOption(WOptions::File1, gone.toStdString());
  WOptions::SetOption(WOptions::File2, kSample.toStdString());
  auto w = Window();
  w->FormShow();
  ASSERT_EQ(env.prompts.Messages.size(), 1);
  EXPECT_EQ(env.prompts.Messages[0],
            "The file: " + gone + "\rdoes not exist.  Please select another file.");
  EXPECT_EQ(WOptions::GetOption(WOptions::File1), kSample.toStdString());
  EXPECT_EQ(WOptions::GetOption(WOptions::File2), "");
  EXPECT_EQ(w->RecentFileAction(1)->text(), kSample);
  EXPECT_FALSE(w->RecentFileAction(2)->isVisible());
  ExpectEmpty(*w);
}

TEST_F(MainWindowTest, EveryEntryOpensAFile) {
  auto w = Window();
  w->FormShow();
  // The File menu's open dialog, starting in OpenDir and remembering the folder.
  const QString a = CopyOfSample("a.ged");
  WOptions::SetOption(WOptions::OpenDir, "/nowhere/");
  env.prompts.FileAnswers.push_back(a);
  w->ActFileOpenExecute();
  EXPECT_EQ(env.prompts.LastStartDir, "/nowhere/");
  EXPECT_EQ(w->OpenFileName, a);
  EXPECT_EQ(WOptions::GetOption(WOptions::OpenDir), (env.Path() + "/").toStdString());
  // A cancelled chooser changes nothing.
  w->ActFileOpenExecute();
  EXPECT_EQ(w->OpenFileName, a);
  // A drop opens the first local file, whatever its path length; the rest
  // are ignored.
  QString longName = QString(300, 'n') + ".ged";
  const QString deep = QDir(env.Path()).filePath(QString(120, 'd'));
  QDir().mkpath(deep);
  const QString dropped = QDir(deep).filePath(longName.right(200));
  QFile::copy(kSample, dropped);
  ASSERT_GT(dropped.size(), 260);
  const QString other = CopyOfSample("other.ged");
  w->DropFiles({QUrl("https://example.com/x.ged"), QUrl::fromLocalFile(dropped),
                QUrl::fromLocalFile(other)});
  EXPECT_EQ(w->OpenFileName, dropped);
  // The directory panel.
  w->FileListBoxChange(other);
  EXPECT_EQ(w->OpenFileName, other);
  // The recent list: File1 is now "other", File2 the dropped file.
  w->LastFileClick(2);
  EXPECT_EQ(w->OpenFileName, dropped);
  EXPECT_EQ(WOptions::GetOption(WOptions::File1), dropped.toStdString());
  EXPECT_EQ(WOptions::GetOption(WOptions::File2), other.toStdString());
  EXPECT_EQ(WOptions::GetOption(WOptions::File3), a.toStdString());
  EXPECT_TRUE(env.prompts.Messages.isEmpty());
  // The same path again does nothing, not even a reload.
  WABSCollection* before = w->OpenCollection.get();
  EXPECT_TRUE(w->OpenGenealogyFile(dropped, 0));
  EXPECT_EQ(w->OpenCollection.get(), before);
  // A recent entry whose file has gone: the message, and the entry leaves
  // the menu and the options.
  QFile::remove(a);
  w->LastFileClick(3);
  EXPECT_EQ(env.prompts.Messages,
            QStringList{"The file: " + a + "\rdoes not exist.  Please select another file."});
  EXPECT_EQ(WOptions::GetOption(WOptions::File3), "");
  EXPECT_FALSE(w->RecentFileAction(3)->isVisible());
}

TEST_F(MainWindowTest, RefusalsLeaveTheWindowEmptyAndUsable) {
  const QString ftw = Write("family.ftw", "0 HEAD\n");
  const QString unicode = Write("wide.ged", QByteArray("\xFF\xFE" "0\0 \0H\0", 8));
  // A program named ".ged" (an ELF header, then code) is no GEDCOM file.
  const QString program = Write("program.ged", QByteArray("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0", 16) +
                                                   QByteArray(300, '\x90') + "\n0 HEAD\n0 TRLR\n");
  struct Case {
    QString path;
    QString message;
  };
  const Case cases[] = {
      {ftw, "Unknown file format"},
      {unicode, "Error: Cannot read unicode GEDCOM file\r" + unicode},
      {program, "Unknown file format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    env.prompts.Messages.clear();
    auto w = Window({kSample});
    w->FormShow();
    ASSERT_NE(w->OpenCollection, nullptr);
    EXPECT_FALSE(w->OpenGenealogyFile(c.path, 0));
    EXPECT_EQ(env.prompts.Messages, QStringList{c.message});
    ExpectEmpty(*w); // the previous file is not restored
    EXPECT_EQ(w->IndScroll()->Collection(), nullptr);
    EXPECT_EQ(w->IndividualPage()->Rows().size(), 0u);
    // A refused file never joins the recent files.
    EXPECT_EQ(PathToQString(WOptions::GetOption(WOptions::File1)), kSample);
    EXPECT_EQ(WOptions::GetOption(WOptions::File2), "");
    // Refused once, the same path can be tried again.
    env.prompts.Messages.clear();
    EXPECT_FALSE(w->OpenGenealogyFile(c.path, 0));
    EXPECT_EQ(env.prompts.Messages.size(), 1);
    EXPECT_TRUE(w->OpenGenealogyFile(kSample, 0));
    EXPECT_NE(w->OpenCollection, nullptr);
  }
}

// What is at a path but is no file to read is named for what it is, and a
// file nobody may read gets the reader's open error, not a verdict on its
// format; a pipe is refused before it is opened, so the window never waits.
TEST_F(MainWindowTest, WhatCannotBeReadIsNamedByItsCause) {
  const QString folder = QDir(env.Path()).filePath("folder.ged");
  QDir().mkpath(folder);
  const QString pipe = QDir(env.Path()).filePath("pipe.ged");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString device = QDir(env.Path()).filePath("null.paf");
  ASSERT_TRUE(QFile::link("/dev/null", device));
  const QString loop = QDir(env.Path()).filePath("loop.ged");
  ASSERT_TRUE(QFile::link(loop, loop));
  const QString locked = CopyOfSample("locked.paf");
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
  const QString tail = "  Please select another file.";
  struct Case {
    QString path;
    QString message;
  } cases[] = {
      {folder, "The file: " + folder + "\rThis is a folder, not a file." + tail},
      {pipe, "The file: " + pipe + "\rThis is a named pipe, not a file." + tail},
      {device, "The file: " + device + "\rThis is a device, not a file." + tail},
      {loop, "The file: " + loop + "\rToo many levels of symbolic links." + tail},
      {locked, "Error using the file " + locked +
                   "\r\nPlease check that this file is not being used by another application.\r\n"
                   "You have no permission to read this file."},
  };
  const qmtest::ScopedFileModesHold modes;
  auto w = Window();
  w->FormShow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    env.prompts.Messages.clear();
    EXPECT_FALSE(w->OpenGenealogyFile(c.path, 0));
    EXPECT_EQ(env.prompts.Messages, QStringList{c.message});
    ExpectEmpty(*w);
  }
}

// A collection whose load fails the way a reader's does.
class ThrowingCollection : public qmtest::FakeCollection {
public:
  bool Open() override { throw EQMError("Error reading the file: damaged record"); }
};

TEST_F(MainWindowTest, ReaderErrorAndCancelledLoad) {
  bool cancel = false;
  WViewerProfile profile = WViewerProfile::Quillomar();
  profile.Chooser = [&cancel](const std::string&, std::string&, std::uint8_t) {
    std::unique_ptr<WABSCollection> c;
    if (cancel) {
      auto fake = std::make_unique<qmtest::FakeCollection>();
      fake->OpenResult = false; // what a load cancelled from the wait window returns
      c = std::move(fake);
    } else {
      c = std::make_unique<ThrowingCollection>();
    }
    return c;
  };
  auto w = Window({}, profile);
  w->FormShow();
  EXPECT_FALSE(w->OpenGenealogyFile(kSample, 0));
  EXPECT_EQ(env.prompts.Messages, QStringList{"Error reading the file: damaged record"});
  ExpectEmpty(*w);
  cancel = true;
  env.prompts.Messages.clear();
  EXPECT_FALSE(w->OpenGenealogyFile(kSample, 0));
  EXPECT_TRUE(env.prompts.Messages.isEmpty()); // no message of its own
  ExpectEmpty(*w);
  EXPECT_EQ(WOptions::GetOption(WOptions::File1), ""); // not added to the recent list
}

// A host whose message pump presses the wait window's Cancel button.
class CancellingHost : public WHost {
public:
  int pumps = 0;
  void PumpMessages() override {
    ++pumps;
    CancelWait();
  }
};

TEST_F(MainWindowTest, CancelDuringARealLoad) {
  const QString path = WriteLongFile();
  auto w = Window();
  w->FormShow();
  CancellingHost host;
  SetHost(&host);
  const bool opened = w->OpenGenealogyFile(path, 0);
  SetHost(nullptr);
  InstallQtHooks();
  ASSERT_GT(host.pumps, 0);
  EXPECT_FALSE(opened);
  ExpectEmpty(*w);
}

// The file cut to nothing as a phase of its load begins: the load ends,
// and the question about the changed file comes at once, with no tab
// changed; Close leaves the window empty.
TEST_F(MainWindowTest, AFileCutWhileItLoadsIsAskedAboutAtOnce) {
  for (const char* phase : {"scan", "individual links", "spouse order"}) {
    SCOPED_TRACE(phase);
    const QString path = WriteLongFile();
    const std::string file = QStringToPath(path);
    WViewerProfile profile = WViewerProfile::Quillomar();
    profile.Chooser = [&](const std::string& name, std::string& reason, std::uint8_t kind) {
      std::unique_ptr<WABSCollection> c = OpenCollectionForFile(name, reason, kind);
      if (c)
        c->SetLoadPhaseHook([&](const std::string& now) {
          if (now == phase) {
            ASSERT_EQ(::truncate(file.c_str(), 0), 0);
          }
        });
      return c;
    };
    auto w = Window({}, profile);
    w->FormShow();
    env.prompts.Messages.clear();
    EXPECT_TRUE(w->OpenGenealogyFile(path, 0));
    QCoreApplication::processEvents();
    ASSERT_EQ(env.prompts.Messages.size(), 1);
    EXPECT_EQ(env.prompts.Messages[0], QString::fromStdString(FileChangedText(file)) +
                                           "\r\rReload it to see what it holds now, or close it.");
    ExpectEmpty(*w);
  }
}

// Each change of the file is asked about once: Reload reads the file as it
// now is, and a later change of that file is asked about again.
TEST_F(MainWindowTest, EveryChangeIsAskedAboutOnceAndReloadReadsTheFileAgain) {
  const QString path = CopyOfSample();
  auto w = Window({path});
  w->FormShow();
  ASSERT_NE(w->OpenCollection, nullptr);
  env.prompts.ReloadAnswers = {true, false};
  const QString question = QString::fromStdString(FileChangedText(QStringToPath(path))) +
                           "\r\rReload it to see what it holds now, or close it.";
  // Rewritten shorter: the sample's first 2,000 bytes.
  QFile sample(kSample);
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray start = sample.read(2000);
  Write("copy.ged", start);
  w->RefreshActiveView();
  w->RefreshActiveView();
  QCoreApplication::processEvents();
  EXPECT_EQ(env.prompts.Messages, QStringList{question});
  ASSERT_NE(w->OpenCollection, nullptr);
  EXPECT_LT(w->OpenCollection->GetIndividualCount(), 31);
  EXPECT_FALSE(w->OpenCollection->CheckFileChanged());
  ASSERT_EQ(::truncate(QStringToPath(path).c_str(), 0), 0);
  w->RefreshActiveView();
  QCoreApplication::processEvents();
  EXPECT_EQ(env.prompts.Messages, (QStringList{question, question}));
  ExpectEmpty(*w);
}

// A List sort during which the file is cut: the question comes as the
// sort ends, not at the next tab change.
TEST_F(MainWindowTest, AFileCutDuringASortIsAskedAboutAtOnce) {
  const QString path = WriteLongFile();
  auto w = Window({path});
  w->FormShow();
  ASSERT_NE(w->OpenCollection, nullptr);
  w->MenuTabClick(6); // the List tab
  auto* list = dynamic_cast<TListPage*>(w->Page(PageList));
  ASSERT_NE(list, nullptr);
  env.prompts.Messages.clear();
  // The file cut at the first pump of the sort.
  qmtest::CutAtPumpHost host(QStringToPath(path), 1);
  SetHost(&host);
  emit list->ListIndGrid()->horizontalHeader()->sectionClicked(2); // the names
  SetHost(nullptr);
  InstallQtHooks();
  ASSERT_GT(host.Pumps, 0);
  QCoreApplication::processEvents();
  ASSERT_EQ(env.prompts.Messages.size(), 1);
  EXPECT_TRUE(env.prompts.Messages[0].startsWith(QString::fromStdString(FileChangedText(host.File))));
  ExpectEmpty(*w);
}

TEST_F(MainWindowTest, ClosingWhileLoadingIsDeferred) {
  auto w = Window();
  w->FormShow();
  w->show();
  w->Loading = true; // as while a reader pumps messages
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(w->OpenGenealogyFile(kSample, 0)); // ignored, not run on half-built state
  EXPECT_EQ(w->OpenCollection, nullptr);
  w->Loading = false;
}

// A host whose message pump asks the window to close, as a user would
// while a file loads.
class ClosingHost : public WHost {
public:
  explicit ClosingHost(QWidget& window) : window_(window) {}
  int Requests = 0;
  bool Accepted = false;
  void PumpMessages() override {
    if (Requests++ == 0) Accepted = window_.close();
  }

private:
  QWidget& window_;
};

TEST_F(MainWindowTest, ClosingDuringALoadClosesOnceTheLoadEnds) {
  const QString path = WriteLongFile();
  auto w = Window();
  w->FormShow();
  w->show();
  ClosingHost host(*w);
  SetHost(&host);
  const bool opened = w->OpenGenealogyFile(path, 0);
  SetHost(nullptr);
  InstallQtHooks();
  ASSERT_GT(host.Requests, 0);
  EXPECT_FALSE(host.Accepted); // not on half-built state
  EXPECT_TRUE(opened);         // the load went on to its end
  EXPECT_EQ(w->OpenCollection->GetIndividualCount(), 3000);
  EXPECT_TRUE(w->isVisible());
  QCoreApplication::processEvents();
  EXPECT_FALSE(w->isVisible()) << "closed once the load had ended";
}

TEST_F(MainWindowTest, IdleUpdateWritesChangedOptionsToTheIni) {
  auto w = Window();
  w->FormShow();
  WOptions::SetOptionInt(WOptions::DesGenLimit, 12);
  EXPECT_FALSE(env.ReadIni().contains("DesGenLimit=")); // nothing before the idle moment
  w->IdleUpdate();
  EXPECT_TRUE(env.ReadIni().contains("DesGenLimit=12")) << env.ReadIni().toStdString();
  // Within the second after a write the next change waits (for its timer
  // or the window's end).
  WOptions::SetOptionInt(WOptions::DesGenLimit, 13);
  w->IdleUpdate();
  EXPECT_TRUE(env.ReadIni().contains("DesGenLimit=12"));
  w.reset();
  EXPECT_TRUE(env.ReadIni().contains("DesGenLimit=13"));
}

// A highlighting that notes whether its collection still existed when it
// was freed.
class ProbeHighlighter : public WHighlightGroup {
public:
  ProbeHighlighter(const TDiziAppForm& w, int& freedWithCollection)
      : w_(w), freed_(freedWithCollection) {}
  ~ProbeHighlighter() override { freed_ = w_.OpenCollection != nullptr ? 1 : 0; }
  bool IsHighlighted(std::int32_t) override { return false; }

private:
  const TDiziAppForm& w_;
  int& freed_;
};

TEST_F(MainWindowTest, ReloadKeepsTheIndividualAndSurvivesAVanishedFile) {
  const QString path = CopyOfSample();
  auto w = Window({path});
  w->FormShow();
  // The highlighting goes before the collection it was computed on.
  int freedWithCollection = -1;
  w->HighlightGroup = std::make_unique<ProbeHighlighter>(*w, freedWithCollection);
  w->IndScroll()->AttachHighlighter(w->HighlightGroup.get());
  w->IndScroll()->SetActiveIndividual(7);
  w->ActReLoadExecute();
  ASSERT_NE(w->OpenCollection, nullptr);
  EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 7);
  EXPECT_EQ(w->OpenFileName, path);
  EXPECT_EQ(freedWithCollection, 1);
  EXPECT_EQ(w->HighlightGroup, nullptr);
  EXPECT_FALSE(w->IndScroll()->NextHighlightedButton()->isEnabled());
  // The file goes away: everything built on the old collection is gone,
  // the message is shown and the window is empty.
  QFile::remove(path);
  w->ActReLoadExecute();
  EXPECT_EQ(env.prompts.Messages.size(), 1);
  EXPECT_EQ(w->IndScroll()->Collection(), nullptr);
  EXPECT_EQ(w->IndividualPage()->Rows().size(), 0u);
  ExpectEmpty(*w);
  w->IdleUpdate();
  EXPECT_FALSE(w->Action("ActReLoad")->isEnabled());
  // Nothing is left to point at the freed collection: a refresh and a
  // move to the father find nobody and change nothing.
  w->RefreshActiveView();
  w->IndScroll()->GoToFather();
  EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 0);
  EXPECT_EQ(w->IndividualPage()->Rows().size(), 0u);
  EXPECT_EQ(env.prompts.Messages.size(), 1);
  ExpectEmpty(*w);
}

TEST_F(MainWindowTest, TabsPagesAndSidePanel) {
  WOptions::SetOptionBool(WOptions::LastPanelState, false);
  // The Highlighted tab opens the highlighting panel when this is on.
  WOptions::SetOptionBool(WOptions::ShowHlPanel, false);
  auto w = Window({kSample});
  w->FormShow();
  ASSERT_EQ(w->TabControl()->count(), 10);
  const char* const texts[] = {"General",     "Individual", "Family",  "Pedigree", "Descendants",
                               "List",        "Highlighted", "Islands", "Sources",  "Internet"};
  const int pages[] = {0, 1, 2, 3, 4, 5, 5, 6, 9, 7};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w->TabControl()->tabText(i), texts[i]);
    w->MenuTabClick(i + 1); // F2 .. F11
    EXPECT_EQ(w->TabControl()->currentIndex(), i);
    EXPECT_EQ(w->NBMain()->currentIndex(), pages[i]);
    EXPECT_EQ(w->HighlightedMode, i == 6);
    EXPECT_EQ(WOptions::GetOptionInt(WOptions::LastTab), i);
  }
  EXPECT_EQ(w->Action("MenuTab7")->shortcut(), QKeySequence(Qt::Key_F8));
  EXPECT_EQ(w->Action("MenuTab7")->text(), "Highlighted Tab");
  // Shown, the strip has its height between the navigator and the pages.
  w->show();
  QCoreApplication::processEvents();
  EXPECT_GT(w->TabControl()->height(), 10);
  EXPECT_GE(w->NBMain()->y(), w->TabControl()->y() + w->TabControl()->height());
  // Side panel: the same button twice hides it, another switches its page.
  EXPECT_FALSE(w->PanLeftPanel()->isVisibleTo(w.get()));
  w->ShowLeftPanelPage(0, true);
  EXPECT_TRUE(w->PanLeftPanel()->isVisibleTo(w.get()));
  w->ShowLeftPanelPage(2, true);
  EXPECT_TRUE(w->PanLeftPanel()->isVisibleTo(w.get()));
  EXPECT_EQ(w->NBLeftPanel()->currentIndex(), 2);
  w->ShowLeftPanelPage(2, true);
  EXPECT_FALSE(w->PanLeftPanel()->isVisibleTo(w.get()));
  w->ShowLeftPanelPage(2, false); // forced open
  EXPECT_TRUE(w->PanLeftPanel()->isVisibleTo(w.get()));
}

TEST_F(MainWindowTest, RawDataModeOnlyForGedcom) {
  auto w = Window({kSample});
  w->FormShow();
  w->MenuTabClick(2);
  w->IdleUpdate();
  EXPECT_TRUE(w->Action("ActToolRaw")->isEnabled());
  w->ActToolRawExecute();
  EXPECT_TRUE(w->RawDataMode);
  EXPECT_EQ(w->IndividualPage()->NBIndividual()->currentIndex(), 1);
  EXPECT_TRUE(w->IndividualPage()->MemIndividual()->toPlainText().startsWith("0 @I1@ INDI"));
  w->ActToolRawExecute();
  EXPECT_EQ(w->IndividualPage()->NBIndividual()->currentIndex(), 0);

  // Another kind of file: the command is disabled and does nothing.
  WViewerProfile profile = WViewerProfile::Quillomar();
  profile.Chooser = [](const std::string&, std::string&, std::uint8_t) {
    auto fake = std::make_unique<qmtest::FakeCollection>();
    fake->Person("Ann /Roe/", 'F');
    fake->Kind() = 2;
    return std::unique_ptr<WABSCollection>(std::move(fake));
  };
  auto paf = Window({kSample}, profile);
  paf->FormShow();
  ASSERT_NE(paf->OpenCollection, nullptr);
  paf->IdleUpdate();
  EXPECT_FALSE(paf->Action("ActToolRaw")->isEnabled());
  paf->ActToolRawExecute();
  EXPECT_FALSE(paf->RawDataMode);
  EXPECT_EQ(paf->QuickFindTypeButton()->ItemText(2), "Find RIN:");
}

TEST_F(MainWindowTest, IniRoundTripAtClose) {
  {
    WOptions::SetOption(WOptions::LoadLastFile, "T");
    auto w = Window({kSample});
    w->FormShow();
    w->MenuTabClick(2);
    w->IndScroll()->SetActiveIndividual(4);
    w->ShowLeftPanelPage(2, true); // another page: switches, stays shown
    w->show();
    w->close();
  }
  const QString ini = env.ReadIni();
  EXPECT_TRUE(ini.contains("LastID=4")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("LastTab=1"));
  EXPECT_TRUE(ini.contains("LastPanelState=T"));
  EXPECT_TRUE(ini.contains("LastPanel=2"));
  EXPECT_TRUE(ini.contains("File1=" + kSample));
  EXPECT_TRUE(ini.contains("[List]"));
  EXPECT_TRUE(ini.contains("String=1,2,7,65,67,19,18"));
  EXPECT_TRUE(ini.contains("DesColumns=65,67,19,59,60"));
  EXPECT_TRUE(ini.contains("ShowCmd="));
  // The next start comes back to the same file, tab and individual.
  env.Reopen();
  auto again = Window();
  again->FormShow();
  ASSERT_NE(again->OpenCollection, nullptr);
  EXPECT_EQ(again->TabControl()->currentIndex(), 1);
  EXPECT_EQ(again->IndScroll()->GetActiveIndividual(), 4);
  EXPECT_TRUE(again->PanLeftPanel()->isVisibleTo(again.get()));
  EXPECT_EQ(again->NBLeftPanel()->currentIndex(), 2);
}

// A screen at 120 logical dpi ("large fonts").
class LargeFontsHost : public WHost {
public:
  int ScreenPixelsPerInch() const override { return 120; }
};

TEST_F(MainWindowTest, GridRowHeightFollowsTheOptionAndLargeFonts) {
  WOptions::SetOptionInt(WOptions::GridHeight, 14);
  auto normal = Window();
  EXPECT_EQ(normal->IndividualPage()->GridIndividual()->RowHeight(), 14);
  LargeFontsHost host;
  SetHost(&host);
  ResetLargeFontsCache();
  auto large = Window();
  SetHost(nullptr);
  InstallQtHooks();
  ResetLargeFontsCache();
  EXPECT_EQ(large->IndividualPage()->GridIndividual()->RowHeight(), 18); // 14 x 1.25, rounded
}

TEST_F(MainWindowTest, HandEditedIniNeverStopsStartUp) {
  env.WriteIni("[General]\nLastTab=77\nLastPanel=-3\nLastPanelWidth=999999\nShowCmd=2\n"
               "Left=-5000\nTop=-5000\nRight=-4000\nBottom=-4000\nDesColumns=1,x,3\n"
               "[List]\nString=;;garbage\n");
  {
    auto w = Window();
    w->FormShow();
    EXPECT_EQ(w->TabControl()->currentIndex(), 9); // clamped to the last tab
    EXPECT_EQ(w->LeftPanelPage, 0);
    EXPECT_EQ(w->Lists.ListColumns->GetColumnSpec(), "1,2,7,65,67,19,18");
    EXPECT_EQ(w->Lists.DesListColumns->GetColumnSpec(), "65,67,19,59,60");
    EXPECT_FALSE(w->isMinimized());
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(w->geometry()));
    // The side panel never takes more than half the window.
    w->show();
    QApplication::processEvents();
    EXPECT_TRUE(w->PanLeftPanel()->isVisible());
    EXPECT_GE(w->PanMainArea()->width(), w->width() / 2 - 10);
  }
  EXPECT_TRUE(env.ReadIni().contains("String=1,2,7,65,67,19,18"));
}

} // namespace
