// The print dialog: its tabs and options, the family lists, the default
// file names, saving with the chosen format, opening the saved file.
#include "ui/dialogs/print_dialog.h"

#include "model/analysis/list_columns.h"
#include "model/host.h"
#include "model/settings.h"
#include "model/wait.h"
#include "output/reports/report_document.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/file_chooser.h"
#include "platform/qt/file_viewer.h"
#include "ui/services/ansi_text.h"
#include "ui/window/navigator.h"
#include "ui/services/open_file_check.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QtMath>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
class WSavePrompts : public WRecordingPrompts {
public:
  QString SaveAnswer;
  int SaveFilter = 0;
  QString SaveStartPath;
  QString SaveFilterText;
  QString SaveSuffix;
  bool RealChooser = false; // the file dialog itself, driven by the test
  // The title and place of the last modal dialog run (a preview).
  QString ModalTitle;
  QRect ModalGeometry;
  const QScreen* ModalScreen = nullptr;
  int RunModal(QDialog* dialog) override {
    ModalTitle = dialog->windowTitle();
    ModalGeometry = dialog->geometry();
    ModalScreen = dialog->screen();
    return WRecordingPrompts::RunModal(dialog);
  }
  QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter,
                         const QString& suffix, int& filterIndex) override {
    if (RealChooser) return WPromptService::ChooseSaveFile(parent, caption, startPath, filter, suffix, filterIndex);
    SaveStartPath = startPath;
    SaveFilterText = filter;
    SaveSuffix = suffix;
    filterIndex = SaveFilter;
    return SaveAnswer;
  }
};

class PrintDialogTest : public ::testing::Test {
protected:
  PrintDialogTest() {
    SetPrompts(&prompts);
    john = c.Person("John /Smith/", 'M').Born("1 JAN 1900", "Leeds").Prefix("Dr").Number;
    mary = c.Person("Mary /Jones/", 'F').Born("1902").Number;
    ann = c.Person("Ann /Brown/", 'F').Number;
    loner = c.Person("Lone /Wolf/", 'M').Number;
    c.Family(john, mary);
    c.Family(john, ann);
    TPrintDlg::SetFileOpener([this](const QUrl& url, std::function<void()> noViewer) {
      opened << url;
      if (!opener_result) noViewer();
    });
  }
  ~PrintDialogTest() override {
    TPrintDlg::SetFileOpener(nullptr);
    SetPrompts(nullptr);
  }
  std::unique_ptr<TPrintDlg> Dialog(int page, int individual, int family = 0) {
    auto dialog = std::make_unique<TPrintDlg>();
    dialog->SetPrintPage(page);
    dialog->SetPrintSubject(&c, individual, family);
    dialog->SetPrintIterators(nullptr, nullptr);
    dialog->SetPrintFileName(QStringLiteral("/data/family.ged"));
    dialog->SetPrintColumns(nullptr, nullptr);
    dialog->SetPrintHighlighter(nullptr);
    return dialog;
  }
  static QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
      lines << list->item(i)->text();
    return lines;
  }

  WTestEnvironment env;
  WSavePrompts prompts;
  qmtest::DefaultNameOptions names;
  qmtest::FakeCollection c;
  std::int32_t john = 0, mary = 0, ann = 0, loner = 0;
  QList<QUrl> opened;
  bool opener_result = true;
};

TEST_F(PrintDialogTest, TabsInReportOrderWithTheirOptions) {
  auto dialog = Dialog(4, john);
  EXPECT_EQ(dialog->windowTitle(), "Print Dialog");
  QStringList captions;
  for (int i = 0; i < dialog->Tabs()->count(); ++i)
    captions << dialog->Tabs()->tabText(i);
  EXPECT_EQ(captions, (QStringList{"General", "Individual", "Family", "Pedigree", "Descendants", "List",
                                   "Highlighted", "Islands"}));
  EXPECT_EQ(dialog->Tabs()->currentIndex(), 4);
  // Defaults: single sheet, print columns at 36, repeat off, indent 8, 32 generations.
  EXPECT_TRUE(dialog->SingleSheet()->isChecked());
  EXPECT_EQ(dialog->ColumnArea()->value(), 36);
  EXPECT_EQ(dialog->ColumnAreaWidth()->text(), "3.75\"");
  EXPECT_EQ(dialog->IndentSpin()->value(), 8);
  EXPECT_EQ(dialog->GenerationsSpin()->value(), 32);
  EXPECT_TRUE(dialog->Check("DesPC")->isChecked());
  EXPECT_TRUE(dialog->Check("ViewSaved")->isChecked());
  EXPECT_TRUE(dialog->Check("IndNotes")->isChecked());
  EXPECT_EQ(dialog->Check("List_HL")->text(), "Indicate highlighted individuals with \"*\"");
  EXPECT_EQ(dialog->Check("Island_Divider")->text(), "Draw divider lines between rows");
  // Shown, every tab is in sight without scrolling the tab strip.
  dialog->show();
  QTabBar* bar = dialog->Tabs()->tabBar();
  for (int i = 0; i < bar->count(); ++i)
    EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << bar->tabText(i).toStdString();
}

TEST_F(PrintDialogTest, ColumnAreaWidthIsTheWidthPrinted) {
  EXPECT_EQ(TPrintDlg::ColumnAreaWidthText(36), "3.75\"");
  EXPECT_EQ(TPrintDlg::ColumnAreaWidthText(20), "5.42\"");
  EXPECT_EQ(TPrintDlg::ColumnAreaWidthText(40), "3.33\"");
  auto dialog = Dialog(4, john);
  dialog->ColumnArea()->setValue(40);
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::DesColW), 40);
  EXPECT_EQ(dialog->ColumnAreaWidth()->text(), "3.33\"");
  dialog->Check("DesPC")->click();
  EXPECT_EQ(WOptions::GetOption(WOptions::DesPC), "F");
  EXPECT_TRUE(dialog->ColumnArea()->isHidden());
}

TEST_F(PrintDialogTest, PrintingOptionsAreReadAtStartAndWrittenAtTheEnd) {
  WOptions::SetOptionBool(WOptions::Ped_Single, false);
  WOptions::SetOptionBool(WOptions::List_Grey, true);
  WOptions::SetOptionBool(WOptions::Island_Divider, true);
  {
    auto dialog = Dialog(0, john);
    EXPECT_TRUE(dialog->CascadingSheets()->isChecked());
    EXPECT_TRUE(dialog->Check("List_Grey")->isChecked());
    EXPECT_TRUE(dialog->Check("Island_Divider")->isChecked());
    EXPECT_FALSE(dialog->Check("HL_Grey")->isChecked());
    dialog->Check("HL_Grey")->setChecked(true);
    dialog->SingleSheet()->setChecked(true);
    EXPECT_EQ(WOptions::GetOption(WOptions::HL_Grey), "F"); // not before the dialog ends
  }
  EXPECT_EQ(WOptions::GetOption(WOptions::HL_Grey), "T");
  EXPECT_EQ(WOptions::GetOption(WOptions::Ped_Single), "T");
}

TEST_F(PrintDialogTest, FamilyListsOfferTheSpouseFamilies) {
  auto dialog = Dialog(2, john);
  QListWidget* list = dialog->FamilyList(2);
  EXPECT_EQ(Lines(list), (QStringList{"1: " + QString::fromStdString(c.GetDisplayNameAndBirth(mary)),
                                      "2: " + QString::fromStdString(c.GetDisplayNameAndBirth(ann))}));
  EXPECT_EQ(list->currentRow(), 0); // family 0: the first line
  EXPECT_EQ(Dialog(3, john, 2)->FamilyList(3)->currentRow(), 1);
  EXPECT_EQ(Dialog(3, john, 5)->FamilyList(3)->currentRow(), -1);
  auto alone = Dialog(2, loner);
  EXPECT_EQ(alone->FamilyList(2)->count(), 0);
  EXPECT_EQ(alone->FamilyList(2)->currentRow(), -1);
  // The navigator moves the subject; the lists follow.
  dialog->Navigator()->GoToIndividual(loner);
  EXPECT_EQ(dialog->CurrentIndividual(), loner);
  EXPECT_EQ(list->count(), 0);
}

TEST_F(PrintDialogTest, DefaultFileNamesByTab) {
  WOptions::SetOption(WOptions::PreSuf, "T");
  WOptions::SetOption(WOptions::NameSlash, "T");
  const char* expected[8] = {"family.ged - General Info", "John Smith - Individual", "John Smith - Family",
                             "John Smith - Pedigree",     "John Smith - Descendants", "family.ged - List",
                             "family.ged - Highlight List", "family.ged - Islands"};
  for (int tab = 0; tab < 8; ++tab)
    EXPECT_EQ(Dialog(tab, john)->DefaultFileName(), expected[tab]) << tab;
  EXPECT_EQ(WOptions::GetOption(WOptions::PreSuf), "T");
  EXPECT_EQ(WOptions::GetOption(WOptions::NameSlash), "T");
}

TEST_F(PrintDialogTest, SaveToFileWritesTheChosenFormatAndOpensIt) {
  auto dialog = Dialog(1, john);
  const QString path = QDir(env.Path()).filePath("john.rtf");
  prompts.SaveAnswer = path;
  prompts.SaveFilter = 2; // Rich Text Format
  dialog->butSaveClick();
  EXPECT_TRUE(prompts.SaveStartPath.startsWith(QDir::homePath() + "/")) << prompts.SaveStartPath.toStdString();
  EXPECT_TRUE(prompts.SaveStartPath.endsWith("John Smith - Individual"));
  EXPECT_EQ(prompts.SaveSuffix, "pdf");
  EXPECT_EQ(prompts.SaveFilterText, "PDF (*.pdf)|*.pdf|HTML (*.htm)|*.htm|Rich Text Format (*.rtf)|*.rtf|JPEG (*.jpg)|*.jpg|"
                                    "Bitmap (*.bmp)|*.bmp|Enhanced Meta File (*.emf)|*.emf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().startsWith("{\\rtf1"));
  EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(path)}));
  EXPECT_EQ(WOptions::GetOption(WOptions::SaveToFileDir), QDir(env.Path()).absolutePath().toStdString() + "/");
  EXPECT_TRUE(prompts.Messages.isEmpty());
  EXPECT_TRUE(dialog->isEnabled());
  EXPECT_EQ(WaitDepth(), 0);
}

// Through the file dialog itself: the filter picked in its list (with the
// arrow keys, as a user does) decides what the file written is, and its
// extension follows the filter.
TEST_F(PrintDialogTest, TheFilterPickedInTheFileDialogDecidesTheFormatWritten) {
  WOptions::SetOption(WOptions::SaveToFileDir, QStringToPath(env.Path() + "/"));
  WOptions::SetOptionBool(WOptions::ViewSaved, false);
  prompts.RealChooser = true;
  const struct {
    const char* extension;
    QByteArray start; // the format's own first bytes
  } formats[] = {{"pdf", "%PDF-"},
                 {"htm", "<!DOCTYPE html>"},
                 {"rtf", "{\\rtf1"},
                 {"jpg", QByteArray("\xFF\xD8\xFF")},
                 {"bmp", "BM"},
                 {"emf", QByteArray("\x01\x00\x00\x00", 4)}}; // the header record
  for (int i = 0; i < 6; ++i) {
    auto dialog = Dialog(1, john);
    QTimer::singleShot(0, [i] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* chooser = qobject_cast<WFileChooser*>(modal);
      auto* types = chooser ? chooser->findChild<QComboBox*>("fileTypeCombo") : nullptr;
      auto* buttons = chooser ? chooser->findChild<QDialogButtonBox*>("buttonBox") : nullptr;
      if (!types || !buttons) {
        ADD_FAILURE() << "no file dialog";
        if (modal) modal->close();
        return;
      }
      for (int step = 0; step < i; ++step) QTest::keyClick(types, Qt::Key_Down);
      buttons->button(QDialogButtonBox::Save)->click();
    });
    dialog->butSaveClick();
    const QString path = QDir(env.Path()).filePath(QStringLiteral("John Smith - Individual.") + formats[i].extension);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith(formats[i].start)) << formats[i].extension << ": " << bytes.left(16).toHex().toStdString();
    if (i == 5) { EXPECT_EQ(bytes.mid(40, 4), " EMF"); }
    EXPECT_EQ(dialog->LastWrittenFile(), path);
  }
  EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join("; ").toStdString();
}

TEST_F(PrintDialogTest, AFailingViewerAndViewSavedOff) {
  auto dialog = Dialog(0, john);
  prompts.SaveAnswer = QDir(env.Path()).filePath("general.bmp");
  prompts.SaveFilter = 4; // Bitmap
  opener_result = false;
  dialog->butSaveClick();
  EXPECT_TRUE(QFileInfo::exists(prompts.SaveAnswer));
  ASSERT_EQ(prompts.Messages.size(), 1);
  EXPECT_EQ(prompts.Messages[0],
            "Error: There is currently no default viewer set up for the file type \"BMP\" your computer.");
  opened.clear();
  prompts.Messages.clear();
  dialog->Check("ViewSaved")->click();
  EXPECT_EQ(WOptions::GetOption(WOptions::ViewSaved), "F");
  prompts.SaveAnswer = QDir(env.Path()).filePath("general.pdf");
  prompts.SaveFilter = 0;
  dialog->butSaveClick();
  EXPECT_TRUE(QFileInfo::exists(prompts.SaveAnswer));
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(PrintDialogTest, AFailedExportIsShownAndLeavesTheDialogUsable) {
  auto dialog = Dialog(0, john);
  prompts.SaveAnswer = QDir(env.Path()).filePath("missing/folder/r.pdf");
  dialog->butSaveClick();
  ASSERT_EQ(prompts.Messages.size(), 1);
  EXPECT_TRUE(prompts.Messages[0].contains("missing/folder/r.pdf"));
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(dialog->isEnabled());
  EXPECT_EQ(WaitDepth(), 0);
  // Cancelling the chooser does nothing at all.
  prompts.Messages.clear();
  prompts.SaveAnswer.clear();
  dialog->butSaveClick();
  EXPECT_TRUE(prompts.Messages.isEmpty());
}

// What a long report's pages see of the window while they pump: the wait
// level with its message, and the dialog disabled.
class WPageWatch : public WHost {
public:
  QWidget* Dialog = nullptr;
  int Pumps = 0, Waiting = 0, Enabled = 0;
  void PumpMessages() override {
    ++Pumps;
    if (WaitDepth() > 0) ++Waiting;
    if (Dialog->isEnabled()) ++Enabled;
  }
};

// Save to File and Preview of a report of many pages let the message loop
// run page by page behind the wait window, with the dialog disabled; it is
// usable again afterwards.
TEST_F(PrintDialogTest, LongReportsPumpBehindTheWaitWindow) {
  for (int i = 0; i < 600; ++i)
    c.Person("Person" + std::to_string(i) + " /Many/", 'M').Born("1 JAN 1900", "Leeds, Yorkshire, England");
  WListColumns columns(&c, "List");
  columns.SetColumnSpec("1,7");
  for (int mode : {1, 2}) {
    auto dialog = Dialog(5, john); // the List report
    dialog->SetPrintColumns(&columns, nullptr);
    prompts.SaveAnswer = QDir(env.Path()).filePath("list.pdf");
    WPageWatch watch;
    watch.Dialog = dialog.get();
    SetHost(&watch);
    if (mode == 1) dialog->butPreviewClick();
    else dialog->butSaveClick();
    SetHost(nullptr);
    InstallQtHooks();
    EXPECT_GE(watch.Pumps, 8) << mode; // at least a pump for each page
    EXPECT_EQ(watch.Waiting, watch.Pumps) << mode;
    EXPECT_EQ(watch.Enabled, 0) << mode;
    EXPECT_TRUE(dialog->isEnabled()) << mode;
    EXPECT_EQ(WaitDepth(), 0) << mode;
  }
  EXPECT_TRUE(prompts.Messages.isEmpty());
}

// The open file found changed on disk at one of the dialog's checks: before
// the layout, after it, or just before the written file is put in place.
// Nothing is previewed or saved from it (an old file of the name stays as
// it was), no error is shown, and the dialog closes so that the window can
// ask about the file.
TEST_F(PrintDialogTest, NothingIsMadeFromAFileChangedOnDisk) {
  struct Case {
    const char* what;
    bool save;
    int unchangedChecks; // the checks that still find the file as it was
    bool made;
  };
  const Case cases[] = {
      {"preview, changed before", false, 0, false},
      {"preview, changed during the layout", false, 1, false},
      {"preview, unchanged", false, 2, true},
      {"save, changed before", true, 0, false},
      {"save, changed during the layout", true, 2, false},
      {"save, changed while written", true, 3, false},
      {"save, unchanged", true, 4, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    int asked = 0;
    SetOpenFileCheck([&asked, &k] { return asked++ < k.unchangedChecks; });
    const QString path = QDir(env.Path()).filePath("report.pdf");
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
      old.write("old report");
    }
    prompts.SaveAnswer = path;
    prompts.SaveStartPath.clear();
    prompts.ModalCount = 0;
    opened.clear();
    auto dialog = Dialog(1, john);
    dialog->show();
    if (k.save) dialog->butSaveClick();
    else dialog->butPreviewClick();
    SetOpenFileCheck({});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (k.save) {
      EXPECT_EQ(bytes.startsWith("%PDF"), k.made);
    }
    if (!k.made) {
      EXPECT_EQ(bytes, "old report");
    }
    EXPECT_EQ(prompts.ModalCount, !k.save && k.made ? 1 : 0);
    EXPECT_EQ(opened.size(), k.save && k.made ? 1 : 0);
    // The chooser is not offered over a file already known changed.
    EXPECT_EQ(prompts.SaveStartPath.isEmpty(), !k.save || k.unchangedChecks == 0);
    EXPECT_EQ(dialog->isVisible(), k.made);
    EXPECT_TRUE(prompts.Messages.isEmpty());
    EXPECT_EQ(WaitDepth(), 0);
  }
}

// A preview is named after its report and stays within the screen's free
// area (the test screen is smaller than the preview's own size).
TEST_F(PrintDialogTest, APreviewNamesItsReportAndFitsTheScreen) {
  const struct {
    int Page;
    const char* Title;
  } cases[] = {{1, "Individual Information"}, {3, "Pedigree Chart"}};
  for (const auto& k : cases) {
    prompts.ModalTitle.clear();
    auto dialog = Dialog(k.Page, john);
    dialog->butPreviewClick();
    EXPECT_EQ(prompts.ModalTitle, k.Title);
    ASSERT_NE(prompts.ModalScreen, nullptr);
    const QRect area = prompts.ModalScreen->availableGeometry();
    ASSERT_LT(area.height(), 1000);
    const QRect at = prompts.ModalGeometry;
    EXPECT_TRUE(area.contains(at)) << k.Title;
    // Room is left for the window manager's title bar and frame.
    EXPECT_LE(at.height(), area.height() - 40) << k.Title;
    EXPECT_GT(at.height(), area.height() / 2) << k.Title;
  }
}

// The page sketch beside the column-area bar keeps its whole frame at a
// fractional scale: its top row and right column are drawn black.
TEST_F(PrintDialogTest, TheColumnSketchKeepsItsFrameAtScaleOneAndAHalf) {
  auto dialog = Dialog(4, john);
  QWidget* sketch = dialog->findChild<QWidget*>(QStringLiteral("ColumnSketch"));
  ASSERT_NE(sketch, nullptr);
  for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
    QImage image(QSize(qCeil(sketch->width() * scale), qCeil(sketch->height() * scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::red);
    sketch->render(&image);
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 64; };
    const int right = qFloor(sketch->width() * scale) - 1, bottom = qFloor(sketch->height() * scale) - 1;
    for (int x = 0; x <= right; ++x) {
      EXPECT_TRUE(dark(x, 0)) << "top at " << x << ", scale " << scale;
      EXPECT_TRUE(dark(x, bottom)) << "bottom at " << x << ", scale " << scale;
    }
    for (int y = 0; y <= bottom; ++y) {
      EXPECT_TRUE(dark(0, y)) << "left at " << y << ", scale " << scale;
      EXPECT_TRUE(dark(right, y)) << "right at " << y << ", scale " << scale;
    }
  }
}

TEST_F(PrintDialogTest, ReportsFollowTheActiveTabAndItsChoices) {
  WReportDocument doc;
  auto family = Dialog(2, john, 2);
  ASSERT_TRUE(family->PrepareActiveReport(doc));
  bool sawAnn = false;
  for (const auto& item : doc.Pages[0].Items)
    sawAnn = sawAnn || item.Text == "Ann /Brown/";
  EXPECT_TRUE(sawAnn);
  // The highlighted report titles itself "Highlighted List" without a group.
  auto highlighted = Dialog(6, john);
  ASSERT_TRUE(highlighted->PrepareActiveReport(doc));
  EXPECT_EQ(doc.Title, "Highlighted List");
  auto list = Dialog(5, john);
  ASSERT_TRUE(list->PrepareActiveReport(doc));
  EXPECT_EQ(doc.Title, "List");
  // Without a collection no report is made; the preview runs modally.
  TPrintDlg empty;
  EXPECT_FALSE(empty.PrepareActiveReport(doc));
  auto preview = Dialog(7, john);
  preview->butPreviewClick();
  EXPECT_EQ(prompts.ModalCount, 1);
}
} // namespace

namespace {
// A stand-in for the desktop's opener: a script of the test's.
QString WriteOpener(const QString& folder, const QByteArray& body) {
  const QString path = QDir(folder).filePath("opener");
  QFile script(path);
  script.open(QIODevice::WriteOnly | QIODevice::Truncate);
  script.write("#!/bin/sh\n" + body + "\n");
  script.close();
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

// Waits for the opener's own end (the process goes once it has ended).
bool Ended(QProcess* process) {
  if (!process) return true;
  QSignalSpy gone(process, &QObject::destroyed);
  return gone.wait(60000);
}
} // namespace

// The desktop opener's exit status decides whether the file had a viewer:
// xdg-open ends with 3 or 4 when no program opens the type, and with 4 too
// when it waited for the viewer it started and that viewer, having shown
// the file, ended with a failure: with a default application for the type
// the file was handed over.
TEST(DefaultViewerTest, TheOpenersExitStatusIsNoticed) {
  WTestEnvironment env;
  const QString file = QDir(env.Path()).filePath("report.emf");
  QFile(file).open(QIODevice::WriteOnly);
  const QByteArray system = QDir(env.Path()).filePath("share").toLocal8Bit();
  const QByteArray savedDirs = qgetenv("XDG_DATA_DIRS");
  setenv("XDG_DATA_DIRS", system.constData(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
  QDir().mkpath(QString::fromLocal8Bit(system + "/applications"));
  QFile::link(QStringLiteral("/usr/share/mime"), QString::fromLocal8Bit(system + "/mime"));
  const QString viewerEntry = QString::fromLocal8Bit(system + "/applications/emf-viewer.desktop");
  struct Case {
    const char* script;
    bool viewerInstalled;
    bool opened;
  } cases[] = {
      {"exit 0", false, true},
      {"exit 3", false, false}, // no method available for opening
      {"exit 3", true, false},
      {"exit 4", false, false}, // the action failed: no program opens the type
      {"exit 4", true, true},   // the viewer it waited for ended with a failure
      {"test -f \"$1\" && exit 0; exit 2", false, true}, // the file itself is handed over
      {"kill -9 $$", true, false},
  };
  for (const Case& k : cases) {
    QFile::remove(viewerEntry);
    if (k.viewerInstalled) {
      QFile entry(viewerEntry);
      ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
      entry.write("[Desktop Entry]\nType=Application\nName=EMF\nExec=/bin/true %f\nMimeType=image/emf;\n");
    }
    bool failed = false;
    QProcess* process = OpenInDefaultViewer(file, [&failed] { failed = true; }, WriteOpener(env.Path(), k.script));
    ASSERT_NE(process, nullptr) << k.script;
    ASSERT_TRUE(Ended(process)) << k.script;
    EXPECT_EQ(failed, !k.opened) << k.script << (k.viewerInstalled ? " with a viewer" : "");
  }
  if (savedDirs.isNull()) unsetenv("XDG_DATA_DIRS");
  else setenv("XDG_DATA_DIRS", savedDirs.constData(), 1);
  bool failed = false;
  EXPECT_EQ(OpenInDefaultViewer(file, [&failed] { failed = true; }, QDir(env.Path()).filePath("no-such-opener")),
            nullptr);
  EXPECT_TRUE(failed);
}

// An opener that takes its time to answer (xdg-open gives up only after
// seconds): Save to File returns at once with the dialog usable, and the
// answer is taken when it comes, a failure with the message, a success
// without.
TEST_F(PrintDialogTest, ASlowOpenersAnswerIsTakenWhenItComes) {
  const QString go = QDir(env.Path()).filePath("go");
  ASSERT_EQ(mkfifo(go.toLocal8Bit().constData(), 0600), 0);
  for (const char* status : {"3", "0"}) {
    const QString opener = WriteOpener(env.Path(), "read answer < \"" + go.toLocal8Bit() + "\"; exit " + status);
    QPointer<QProcess> process;
    TPrintDlg::SetFileOpener([&](const QUrl& url, std::function<void()> noViewer) {
      process = OpenInDefaultViewer(url.toLocalFile(), std::move(noViewer), opener);
    });
    auto dialog = Dialog(0, john);
    prompts.SaveAnswer = QDir(env.Path()).filePath("general.pdf");
    prompts.Messages.clear();
    dialog->butSaveClick();
    ASSERT_FALSE(process.isNull()) << status;
    EXPECT_NE(process->state(), QProcess::NotRunning) << status;
    EXPECT_TRUE(dialog->isEnabled()) << status;
    EXPECT_TRUE(prompts.Messages.isEmpty()) << status;
    {
      QFile answer(go); // the opener answers once it reads a line
      ASSERT_TRUE(answer.open(QIODevice::WriteOnly));
      answer.write("\n");
    }
    ASSERT_TRUE(Ended(process)) << status;
    if (status[0] == '3')
      EXPECT_EQ(prompts.Messages, QStringList{"Error: There is currently no default viewer set up for the file type "
                                              "\"PDF\" your computer."});
    else
      EXPECT_TRUE(prompts.Messages.isEmpty());
  }
}
