// The window's commands: the enabling rules over the open file's kind,
// its islands and the navigator's history, every menu and toolbar command
// running its feature, and the menus and toolbar as built.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <functional>
#include <set>
#include <stdexcept>

#include "model/host.h"
#include "model/islands.h"
#include "ui/services/qt_host.h"
#include "platform/user_dirs.h"
#include "tests/support/rewrite_in_tick.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/commands/self_viewing_command.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/views/descendants_view.h"
#include "ui/views/family_view.h"
#include "ui/views/list_view.h"
#include "ui/views/pedigree_view.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/window/viewer_profile.h"

namespace {

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

class WindowCommandsTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  WRecordingShell shell;
  std::unique_ptr<TDiziAppForm> w;

  void SetUp() override {
    SetShell(&shell);
    WOptions::SetProgramDir(QDir(env.Path()).filePath("program").toStdString());
    w = std::make_unique<TDiziAppForm>(WViewerProfile::Quillomar(), QStringList{});
    w->FormShow();
  }
  void TearDown() override {
    if (restorePrompts) SetPrompts(&env.prompts);
    w.reset();
    SetShell(nullptr);
    SetSelfViewingWizardRunner({});
    SetExecutableDir({});
  }
  bool Enabled(const char* name) {
    w->IdleUpdate();
    return w->Action(QString::fromLatin1(name))->isEnabled();
  }
  void Run(const char* name) { w->Action(QString::fromLatin1(name))->trigger(); }
  // Prompts of the test's own until the test ends.
  void UsePrompts(WPromptService& prompts) {
    SetPrompts(&prompts);
    restorePrompts = true;
  }
  bool restorePrompts = false;
  // A collection of another file kind in place of a loaded one.
  void Fake(std::uint8_t kind) {
    auto fake = std::make_unique<qmtest::FakeCollection>();
    fake->Person("Ann /Lee/", 'F');
    fake->Kind() = kind;
    w->OpenCollection = std::move(fake);
  }
};

TEST_F(WindowCommandsTest, EnablingFollowsTheFileIslandsAndHistory) {
  const char* const always[] = {"ActMenuFileOpen", "ActFileOpen", "ActLeftDir", "actLeftSearch", "Options1",
                                "ActMenuCheckUpdates", "MenuUserManual", "HelpAbout1", "FileExit1", "MenuTab1"};
  const char* const open[] = {"ActReLoad", "ActMenuPrint", "ActToolPrint", "ActMenuClipboard", "ActLeftHL",
                              "ActMenuIsland", "ActMenuQuickFind", "ActMenuFind", "ActToolFindNext"};
  const char* const gedcom[] = {"ActToolRaw", "ActMenuSelfX", "ActToolCompress"};
  for (const char* n : always) EXPECT_TRUE(Enabled(n)) << n;
  for (const char* n : open) EXPECT_FALSE(Enabled(n)) << n;
  for (const char* n : gedcom) EXPECT_FALSE(Enabled(n)) << n;
  EXPECT_FALSE(w->QuickFindTypeButton()->isEnabled());
  EXPECT_FALSE(Enabled("GoBack"));

  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  for (const char* n : open) EXPECT_TRUE(Enabled(n)) << n;
  for (const char* n : gedcom) EXPECT_TRUE(Enabled(n)) << n;
  EXPECT_TRUE(w->QuickFindTypeButton()->isEnabled());
  EXPECT_FALSE(Enabled("ActExportIslands"));
  CollectionAnalysis(*w->OpenCollection).CalcIslands();
  EXPECT_TRUE(Enabled("ActExportIslands"));
  EXPECT_FALSE(Enabled("GoBack"));
  w->IndScroll()->SetActiveIndividual(3);
  EXPECT_TRUE(Enabled("GoBack"));
  EXPECT_FALSE(Enabled("GoForward"));

  for (std::uint8_t kind : {std::uint8_t(FileKindPAF), std::uint8_t(FileKindTMG)}) {
    w->IndScroll()->AttachCollection(nullptr);
    Fake(kind);
    for (const char* n : open) EXPECT_TRUE(Enabled(n)) << n << " kind " << int(kind);
    for (const char* n : gedcom) EXPECT_FALSE(Enabled(n)) << n << " kind " << int(kind);
    CollectionAnalysis(*w->OpenCollection).CalcIslands();
    EXPECT_FALSE(Enabled("ActExportIslands"));
  }
  w->OpenCollection.reset();
}

// Answers the question about a file changed on disk with Close, and counts it.
class WClosePrompts : public WRecordingPrompts {
public:
  int Asked = 0;
  bool AskReloadOrClose(QWidget*, const QString&, const QString&) override {
    ++Asked;
    return false;
  }
};

// Once the file has gone, nothing in the window looks as if it could still
// act on it: Back and Forward are off with its history forgotten, the
// buttons over its lists are off, the quick-find field is empty. The same
// whichever way it went: the answer Close to a file changed on disk, or an
// open refused.
TEST_F(WindowCommandsTest, AfterTheFileGoesNothingActsOnIt) {
  WClosePrompts prompts;
  UsePrompts(prompts);
  const QString copy = QDir(env.Path()).filePath("family.ged");
  ASSERT_TRUE(QFile::copy(kSample, copy));
  const QString refused = QDir(env.Path()).filePath("family.ftw");
  QFile(refused).open(QIODevice::WriteOnly);
  auto* list = static_cast<TListPage*>(w->Page(PageList));
  auto* descendants = static_cast<TDescendantsPage*>(w->Page(PageDescendants));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(descendants, nullptr);
  const auto showTab = [this](const QString& caption) {
    for (int i = 0; i < w->TabControl()->count(); ++i)
      if (w->TabControl()->tabText(i) == caption) w->TabControl()->setCurrentIndex(i);
  };
  for (const char* way : {"closed after a change on disk", "another open refused"}) {
    SCOPED_TRACE(way);
    ASSERT_TRUE(w->OpenGenealogyFile(copy, 0));
    showTab("Descendants");
    showTab("List");
    w->IndScroll()->SetActiveIndividual(3);
    w->IndScroll()->SetActiveIndividual(5);
    w->IndScroll()->GoBack();
    ASSERT_TRUE(Enabled("GoBack"));
    ASSERT_TRUE(Enabled("GoForward"));
    ASSERT_TRUE(list->QuickFindButton()->isEnabled());
    ASSERT_TRUE(list->ColumnsButton()->isEnabled());
    ASSERT_TRUE(descendants->ColumnsButton()->isEnabled());
    ASSERT_FALSE(w->FindField()->text().isEmpty());
    if (way[0] == 'c') {
      QFile file(copy);
      ASSERT_TRUE(file.open(QIODevice::Append));
      file.write("0 @I99@ INDI\n");
      file.close();
      w->RefreshActiveView(); // the page's fill notices the change
      for (int i = 0; i < 100 && prompts.Asked == 0; ++i) QCoreApplication::processEvents();
      ASSERT_EQ(prompts.Asked, 1);
    } else {
      EXPECT_FALSE(w->OpenGenealogyFile(refused, 0));
    }
    ASSERT_EQ(w->OpenCollection, nullptr);
    EXPECT_FALSE(Enabled("GoBack"));
    EXPECT_FALSE(Enabled("GoForward"));
    EXPECT_FALSE(list->QuickFindButton()->isEnabled());
    EXPECT_FALSE(list->ColumnsButton()->isEnabled());
    EXPECT_FALSE(descendants->ColumnsButton()->isEnabled());
    EXPECT_EQ(w->FindField()->text(), "");
    // Pressing Back then moves nothing.
    w->IndScroll()->GoBack();
    EXPECT_EQ(w->IndScroll()->GetActiveIndividual(), 0);
    // Opened again, the file starts with an empty history.
    ASSERT_TRUE(w->OpenGenealogyFile(copy, 0));
    EXPECT_FALSE(Enabled("GoBack"));
    EXPECT_FALSE(Enabled("GoForward"));
    EXPECT_TRUE(list->QuickFindButton()->isEnabled());
    EXPECT_TRUE(list->ColumnsButton()->isEnabled());
    ASSERT_TRUE(QFile::remove(copy));
    ASSERT_TRUE(QFile::copy(kSample, copy));
  }
}

// Another program rewrites the open file at once after it was opened, with
// the same length and time (within one tick of the file system's clock):
// the question comes by itself, with no page filled to find it, and once.
TEST_F(WindowCommandsTest, ASameSizeRewriteIsAskedAboutAtOnce) {
  WClosePrompts prompts;
  UsePrompts(prompts);
  const QString copy = QDir(env.Path()).filePath("family.ged");
  ASSERT_TRUE(QFile::copy(kSample, copy));
  ASSERT_TRUE(w->OpenGenealogyFile(copy, 0));
  QCoreApplication::processEvents();
  ASSERT_EQ(prompts.Asked, 0);
  ASSERT_TRUE(qmtest::RewriteWithinTheClockTick(copy.toStdString(), "0 @I1@ INDI\r\n"));
  for (int i = 0; i < 100 && prompts.Asked == 0; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(prompts.Asked, 1);
  EXPECT_EQ(w->OpenCollection, nullptr);
  for (int i = 0; i < 100; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(prompts.Asked, 1);
}

// A host whose message pump, as the idle update would between the loader's
// steps, asks each command's state while the file is still being read.
class LoadProbeHost : public WHost {
public:
  explicit LoadProbeHost(std::function<void()> probe) : probe_(std::move(probe)) {}
  int Pumps = 0;
  void PumpMessages() override {
    ++Pumps;
    probe_();
  }

private:
  std::function<void()> probe_;
};

TEST_F(WindowCommandsTest, CommandsOfAnOpenFileWaitForTheLoadToEnd) {
  // Opened once, so that a file is open when the next load starts.
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  const char* const needFile[] = {"ActReLoad",    "ActMenuPrint",     "ActToolPrint",    "ActMenuClipboard",
                                  "ActLeftHL",    "ActMenuIsland",    "ActMenuQuickFind", "ActMenuFind",
                                  "ActToolFindNext", "ActToolRaw",    "ActMenuSelfX",    "ActExportIslands"};
  std::set<std::string> enabledWhileLoading;
  LoadProbeHost host([&] {
    for (const char* n : needFile)
      if (Enabled(n)) enabledWhileLoading.insert(n);
  });
  SetHost(&host);
  const bool opened = w->OpenGenealogyFile(env.WriteLongGedcom(), 0);
  SetHost(nullptr);
  InstallQtHooks();
  ASSERT_TRUE(opened);
  ASSERT_GT(host.Pumps, 0);
  EXPECT_EQ(enabledWhileLoading, std::set<std::string>{});
  // Once loaded, they follow the file again.
  for (const char* n : {"ActReLoad", "ActMenuPrint", "ActMenuQuickFind", "ActToolRaw"}) EXPECT_TRUE(Enabled(n)) << n;
}

TEST_F(WindowCommandsTest, SelfViewingNeedsTheStub) {
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  int wizards = 0;
  SetSelfViewingWizardRunner([&](QWidget*, const WSelfViewingRequest& r) {
    ++wizards;
    EXPECT_EQ(r.FileName, kSample);
  });
  Run("ActMenuSelfX");
  EXPECT_EQ(wizards, 0);
  EXPECT_EQ(env.prompts.Messages.back(), "ERROR: Not all components found for creating a Self-Viewing GEDCOM "
                                         "file.\n\rPlease re-install Quillomar on your computer.");
  QDir().mkpath(QDir(env.Path()).filePath("program"));
  QFile stub(QDir(env.Path()).filePath("program/qmse"));
  ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
  stub.close();
  Run("ActToolCompress");
  EXPECT_EQ(wizards, 1);
}

TEST_F(WindowCommandsTest, EveryOtherCommandRunsItsFeature) {
  // Open: the chooser (cancelled here).
  Run("ActMenuFileOpen");
  Run("ActFileOpen");
  EXPECT_EQ(env.prompts.LastStartDir, QString());
  // Panels and tabs.
  Run("ActMenuLeftSearch");
  EXPECT_TRUE(w->PanLeftPanel()->isVisibleTo(w.get()));
  EXPECT_EQ(w->NBLeftPanel()->currentIndex(), 1);
  Run("MenuTab3");
  EXPECT_EQ(w->TabControl()->currentIndex(), 2);
  // Check for Updates asks first.
  const qsizetype before = env.prompts.Messages.size();
  Run("ActMenuCheckUpdates");
  ASSERT_EQ(env.prompts.Messages.size(), before + 1);
  EXPECT_EQ(env.prompts.Messages.back(), "Do you want Quillomar to check for updates and news?\r\rAn Internet connection is "
                                         "required for this check.\rYou can disable this feature by going to the "
                                         "Options Dialog Box");
  // The manual: said plainly when none is installed, opened when it is.
  const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
  qputenv("XDG_DATA_DIRS", QDir(env.Path()).filePath("none").toLocal8Bit());
  SetExecutableDir(QDir(env.Path()).filePath("bin").toStdString());
  Run("MenuUserManual");
  EXPECT_EQ(env.prompts.Messages.back(), "The Quillomar user manual is not installed on this computer.");
  QDir().mkpath(QDir(env.Path()).filePath("share/quillomar/manual"));
  QFile index(QDir(env.Path()).filePath("share/quillomar/manual/index.html"));
  ASSERT_TRUE(index.open(QIODevice::WriteOnly));
  index.close();
  Run("MenuUserManual");
  EXPECT_EQ(shell.opened, QStringList{QUrl::fromLocalFile(index.fileName()).toString()});
  SetExecutableDir({});
  if (dataDirs.isNull()) qunsetenv("XDG_DATA_DIRS");
  else qputenv("XDG_DATA_DIRS", dataDirs);
  // Reset quick help switches every topic on again.
  WOptions::SetOptionBool(WOptions::IH3, false);
  WOptions::SetOptionBool(WOptions::DispInitHelp, false);
  Run("ResetQuickHelpDialogBoxes1");
  for (int o = WOptions::IH1; o <= WOptions::IH16; ++o) EXPECT_TRUE(WOptions::GetOptionBool(o)) << o;
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::DispInitHelp));
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  // Reload, then Exit closes the window.
  Run("ActReLoad");
  EXPECT_NE(w->OpenCollection, nullptr);
  w->show();
  Run("FileExit1");
  EXPECT_FALSE(w->isVisible());
}

// Notes the page the print dialog opens on, the sentence option while it is
// open, and its individual with the family line selected and the lines offered.
class WPrintPrompts : public WRecordingPrompts {
public:
  struct Subject {
    int Individual, Row, Lines;
  };
  std::vector<int> Pages;
  std::vector<std::string> Sentences;
  std::vector<Subject> Subjects;
  int RunModal(QDialog* dialog) override {
    if (auto* print = dynamic_cast<TPrintDlg*>(dialog)) {
      const int tab = print->Tabs()->currentIndex();
      Pages.push_back(tab);
      Sentences.push_back(WOptions::GetOption(WOptions::TMGTagSent));
      QListWidget* list = tab == 2 || tab == 3 ? print->FamilyList(tab) : nullptr;
      Subjects.push_back({print->CurrentIndividual(), list ? list->currentRow() : -2, list ? list->count() : -2});
    }
    return WRecordingPrompts::RunModal(dialog);
  }
};

TEST_F(WindowCommandsTest, PrintOpensTheReportOfTheViewShownWithoutSentences) {
  WPrintPrompts prompts;
  UsePrompts(prompts);
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  WOptions::SetOption(WOptions::TMGTagSent, "T");
  // View tab, then the dialog's page: Highlighted opens the Highlighted List,
  // Sources and Internet the dialog's own first page (Individual).
  const std::pair<const char*, int> cases[] = {{"MenuTab1", 0}, {"MenuTab2", 1}, {"MenuTab3", 2},
                                               {"MenuTab4", 3}, {"MenuTab5", 4}, {"MenuTab6", 5},
                                               {"MenuTab7", 6}, {"MenuTab8", 7}, {"MenuTab9", 1},
                                               {"MenuTab10", 1}};
  for (const auto& [tab, page] : cases) {
    Run(tab);
    const std::size_t before = prompts.Pages.size();
    Run("ActToolPrint");
    ASSERT_EQ(prompts.Pages.size(), before + 1) << tab;
    EXPECT_EQ(prompts.Pages.back(), page) << tab;
    EXPECT_EQ(prompts.Sentences.back(), "F") << tab;
    EXPECT_EQ(WOptions::GetOption(WOptions::TMGTagSent), "T") << tab;
  }
}

// What the print command hands the dialog from the window's state: the
// navigator's individual and the spouse family the Family view shows, which
// the dialog's family lists then select.
TEST_F(WindowCommandsTest, PrintTakesTheChosenIndividualAndTheSpouseFamilyShown) {
  WPrintPrompts prompts;
  UsePrompts(prompts);
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  // William (1) has two spouse families; the Family view starts on the first.
  w->IndScroll()->SetActiveIndividual(1);
  Run("MenuTab3");
  Run("ActToolPrint");
  auto* family = dynamic_cast<TFamilyPage*>(w->Page(PageFamily));
  ASSERT_NE(family, nullptr);
  family->NextSpouseClick();
  Run("ActToolPrint");
  // The Pedigree view starts on the first family again; its own spouse
  // button steps through the same families.
  Run("MenuTab4");
  Run("ActToolPrint");
  auto* pedigree = dynamic_cast<TPedigreePage*>(w->Page(PagePedigree));
  ASSERT_NE(pedigree, nullptr);
  pedigree->SpouseButtonClick();
  Run("ActToolPrint");
  // Another individual: the view's family is his, the first.
  w->IndScroll()->SetActiveIndividual(2);
  Run("MenuTab3");
  Run("ActToolPrint");
  // Individual, the line selected and the lines offered, per print.
  ASSERT_EQ(prompts.Subjects.size(), 5u);
  const int expected[5][3] = {{1, 0, 2}, {1, 1, 2}, {1, 0, 2}, {1, 1, 2}, {2, 0, 1}};
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(std::vector<int>({prompts.Subjects[k].Individual, prompts.Subjects[k].Row, prompts.Subjects[k].Lines}),
              std::vector<int>(std::begin(expected[k]), std::end(expected[k])))
        << k;
}

// The grids the window builds for an open GEDCOM file: the default column
// sets' kinds with their short captions ("REF" for a GEDCOM record number)
// and default widths.
TEST_F(WindowCommandsTest, ListGridsAreBuiltWithTheirColumnsCaptionsAndWidths) {
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  Run("MenuTab6");
  auto* list = dynamic_cast<TListPage*>(w->Page(PageList));
  ASSERT_NE(list, nullptr);
  QStringList captions;
  QList<int> widths;
  for (int c = 0; c < list->Source().GridColumnCount(); ++c) {
    captions << list->Source().GridHeaderText(c);
    widths << list->ListIndGrid()->ColumnWidth(c);
  }
  EXPECT_EQ(captions, (QStringList{"Index", "REF", "Surname, Given", "Birth/[C] Date", "Death/[B] Date", "Age",
                                   "Father/Mother(M)/Spouse(S)"}));
  EXPECT_EQ(widths, (QList<int>{40, 40, 160, 75, 75, 30, 160}));

  Run("MenuTab5");
  auto* descendants = dynamic_cast<TDescendantsPage*>(w->Page(PageDescendants));
  ASSERT_NE(descendants, nullptr);
  const auto& source = static_cast<const WGridSource&>(*descendants->DesGrid()->Model().Source());
  captions.clear();
  widths.clear();
  for (int c = 1; c < source.GridColumnCount(); ++c) {
    captions << source.GridHeaderText(c);
    widths << descendants->DesGrid()->ColumnWidth(c);
  }
  EXPECT_EQ(captions, (QStringList{"Birth/[C] Date", "Death/[B] Date", "Age", "F. Age", "M. Age"}));
  EXPECT_EQ(widths, (QList<int>{75, 75, 30, 40, 40}));

  // The Highlighted view shares the List grid and its widths.
  Run("MenuTab7");
  widths.clear();
  for (int c = 0; c < list->Source().GridColumnCount(); ++c) widths << list->ListIndGrid()->ColumnWidth(c);
  EXPECT_EQ(widths, (QList<int>{40, 40, 160, 75, 75, 30, 160}));
}

TEST_F(WindowCommandsTest, MenusAndToolbarAsBuilt) {
  QStringList menus;
  for (QAction* m : w->menuBar()->actions()) menus << m->text();
  EXPECT_EQ(menus, (QStringList{"&File", "Edit", "View", "Tools", "&Help"}));
  auto items = [this](int menu) {
    QStringList out;
    for (QAction* a : w->menuBar()->actions()[menu]->menu()->actions())
      if (a->isSeparator()) out << "-";
      else if (!a->objectName().startsWith("LastFile")) out << a->text();
    return out;
  };
  EXPECT_EQ(items(0), (QStringList{"&Open", "Print", "-", "-", "E&xit"}));
  EXPECT_EQ(items(1), (QStringList{"Copy To Clipboard", "-", "Find Next", "Find Previous", "-",
                                   "Next Highlighted Individual", "Previous Highlighted Individual", "-",
                                   "Quick Find...", "Advanced Find ..."}));
  EXPECT_EQ(items(3), (QStringList{"Options...", "-", "Make Self-Viewing GEDCOM", "-", "Check for Updates"}));
  EXPECT_EQ(items(4), (QStringList{"User Manual", "Reset Quick Help Dialog Boxes", "-", "Make a Suggestion", "-",
                                   "&About..."}));
  QStringList view = items(2);
  ASSERT_EQ(view.size(), 15);
  EXPECT_EQ(view.mid(0, 5), (QStringList{"Directory Panel", "File Search Panel", "Highlighting Panel",
                                         "Islands Panel", "-"}));
  EXPECT_EQ(view[5], "General Tab");
  EXPECT_EQ(view[14], "Internet Tab");
  EXPECT_EQ(w->Action("ActMenuPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(w->Action("ActMenuFindPrev")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));

  auto* bar = w->findChild<QToolBar*>("MainToolBar");
  ASSERT_NE(bar, nullptr);
  QStringList tools;
  for (QAction* a : bar->actions())
    tools << (a->isSeparator() ? QStringLiteral("-") : a->objectName().isEmpty() ? QStringLiteral("widget")
                                                                                 : a->objectName());
  EXPECT_EQ(tools.join(' '), "ActFileOpen - GoBack GoForward - ActToolPrint - ActToolClipBoard - ActLeftDir "
                             "actLeftSearch ActLeftHL ActLeftIsland - ActToolRaw - ActToolQuickFind ActToolFind "
                             "widget widget ActToolFindPrev ActToolFindNext - ActToolCompress - ActReLoad");
  EXPECT_EQ(w->Action("ActLeftDir")->toolTip(), "File Directory");
  EXPECT_EQ(w->Action("GoForward")->toolTip(), "Go forward to previous individual");
  EXPECT_EQ(w->Action("ActToolCompress")->toolTip(), "Create a Self-Viewing GEDCOM file (For GEDCOM files only)");
}

// The Print button's glyph is drawn dark when it can print and only in
// pale grey when it cannot (no file open), so the two are told apart.
TEST_F(WindowCommandsTest, PrintButtonLooksDisabledWithoutAFile) {
  const QIcon icon = w->Action("ActToolPrint")->icon();
  ASSERT_FALSE(icon.isNull());
  const auto darkest = [](const QPixmap& pm) {
    const QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb px = image.pixel(x, y);
        if (qAlpha(px) > 128) least = std::min(least, qGray(px));
      }
    return least;
  };
  EXPECT_LT(darkest(icon.pixmap(24, QIcon::Normal)), 80);
  EXPECT_GT(darkest(icon.pixmap(24, QIcon::Disabled)), 160);
  EXPECT_FALSE(Enabled("ActToolPrint")); // no file open: the pale one shows
}

} // namespace
