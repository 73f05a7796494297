// Names that are not UTF-8 (Latin-1, from an old disk) through the real
// file chooser and the Directory Locator: such an entry is listed, shown
// with U+FFFD, and what is opened, written or taken is the file of the
// name's own bytes.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "model/settings.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/directory_locator.h"
#include "ui/dialogs/file_chooser.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"
#include "ui/window/main_window.h"
#include "ui/window/viewer_profile.h"

namespace {

namespace fs = std::filesystem;

// The real choosers; every message still recorded. Other modal dialogs run
// for real only when asked (a window's first-run dialogs are not).
class WRealChoosers : public WRecordingPrompts {
public:
  bool RealModal = true;
  QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter,
                         const QString& suffix) override {
    return WPromptService::ChooseOpenFile(parent, caption, startDir, filter, suffix);
  }
  QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter,
                         const QString& suffix, int& filterIndex) override {
    return WPromptService::ChooseSaveFile(parent, caption, startPath, filter, suffix, filterIndex);
  }
  int RunModal(QDialog* dialog) override {
    return RealModal ? WPromptService::RunModal(dialog) : WRecordingPrompts::RunModal(dialog);
  }
};

class DialogFileNamesTest : public ::testing::Test {
protected:
  DialogFileNamesTest() : top(QStringToPath(env.Path())) { SetPrompts(&prompts); }
  ~DialogFileNamesTest() override {
    SetPrompts(&env.prompts);
    for (const auto& entry : fs::directory_iterator(top)) fs::remove_all(entry.path()); // Qt cannot name them
  }

  // Once the modal dialog is up, `act` drives it.
  static void WhenShown(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      act(modal);
    });
  }
  // Once the chooser has answered `press`, the message box it shows (if
  // any) is read and closed with `answer`; a chooser still open is
  // cancelled then.
  static void PressAndRead(QWidget* chooser, std::function<void()> press, QString& message,
                           QMessageBox::StandardButton answer = QMessageBox::Ok) {
    QTimer::singleShot(0, chooser, [&message, answer, chooser] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        message = box->text();
        box->button(answer)->click();
      }
      QTimer::singleShot(0, chooser, [chooser] {
        if (chooser->isVisible()) chooser->close();
      });
    });
    press();
  }
  static QPushButton* Button(QWidget* chooser, QDialogButtonBox::StandardButton which) {
    auto* box = chooser->findChild<QDialogButtonBox*>("buttonBox");
    return box ? box->button(which) : nullptr;
  }
  static QListWidgetItem* Entry(QWidget* chooser, const QString& shown, int nth = 0) {
    auto* list = chooser->findChild<QListWidget*>("listView");
    for (int i = 0; list && i < list->count(); ++i)
      if (list->item(i)->text() == shown && nth-- == 0) return list->item(i);
    ADD_FAILURE() << "not listed: " << shown.toStdString();
    return nullptr;
  }
  static void DoubleClick(QListWidgetItem* item) {
    if (!item) return;
    QListWidget* list = item->listWidget();
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  static QStringList Shown(QWidget* chooser) {
    QStringList shown;
    auto* list = chooser->findChild<QListWidget*>("listView");
    for (int i = 0; list && i < list->count(); ++i) shown << list->item(i)->text();
    return shown;
  }
  std::set<std::string> NamesIn(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // A print dialog over John Smith, saving where the options say.
  std::unique_ptr<TPrintDlg> PrintDialog() {
    john = collection.Person("John /Smith/", 'M').Number;
    auto dialog = std::make_unique<TPrintDlg>();
    dialog->SetPrintPage(1);
    dialog->SetPrintSubject(&collection, john, 0);
    dialog->SetPrintIterators(nullptr, nullptr);
    dialog->SetPrintFileName(QStringLiteral("/data/family.ged"));
    dialog->SetPrintColumns(nullptr, nullptr);
    dialog->SetPrintHighlighter(nullptr);
    WOptions::SetOptionBool(WOptions::ViewSaved, false);
    return dialog;
  }

  WTestEnvironment env;
  WRealChoosers prompts;
  const std::string top;
  qmtest::FakeCollection collection;
  std::int32_t john = 0;
};

// What a name typed stands for: a part shown with U+FFFD is the one entry
// of its folder shown so, a new name is kept as typed, and two entries of
// the same look are refused, not guessed between.
TEST_F(DialogFileNamesTest, ATypedNameIsTheEntryItIsShownFor) {
  ASSERT_TRUE(fs::create_directory(top + "/d\xe9p\xf4t"));
  for (const char* name : {"/caf\xe9.ged", "/plain.ged", "/twin\xe8.txt", "/twin\xe9.txt", "/d\xe9p\xf4t/caf\xe9.ged"})
    std::ofstream(top + name) << "x";
  const QString shownTop = ShownPath(env.Path());
  const struct {
    const char* typed; // below the scratch folder
    const char* bytes; // what it stands for; null when refused
  } cases[] = {
      {"/caf\xef\xbf\xbd.ged", "/caf\xe9.ged"},
      {"/d\xef\xbf\xbdp\xef\xbf\xbdt/caf\xef\xbf\xbd.ged", "/d\xe9p\xf4t/caf\xe9.ged"},
      {"/d\xef\xbf\xbdp\xef\xbf\xbdt/new report.pdf", "/d\xe9p\xf4t/new report.pdf"},
      {"/plain.ged", "/plain.ged"},
      {"/n\xef\xbf\xbdw.ged", "/n\xef\xbf\xbdw.ged"}, // typed: no entry looks so
      {"/twin\xef\xbf\xbd.txt", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const WDialogFileName chosen = PathFromShown(shownTop + QString::fromUtf8(c.typed));
    if (c.bytes) {
      EXPECT_EQ(QStringToPath(chosen.Path), top + c.bytes);
      EXPECT_TRUE(chosen.Refusal.isEmpty());
    } else {
      EXPECT_TRUE(chosen.Path.isEmpty());
      EXPECT_EQ(chosen.Refusal, "More than one file in " + shownTop + " is shown as \"twin\uFFFD.txt\": their names "
                                "differ only in letters that cannot be shown. Rename one of them, or choose another.");
    }
  }
}

// The list: folders first, then the files the chosen type matches whatever
// their case, each sorted by name, hidden ones left out, a Latin-1 name
// shown with U+FFFD; "Look in" shows the folder and those above it.
TEST_F(DialogFileNamesTest, TheChooserListsEveryNameByItsBytes) {
  const std::string here = top + "/list";
  for (const char* folder : {"", "/B\xe9", "/a", "/.hidden"}) ASSERT_TRUE(fs::create_directory(here + folder));
  for (const char* name : {"/zeta.ged", "/caf\xe9.ged", "/FAMILY.GED", "/notes.txt", "/.secret.ged"})
    std::ofstream(here + name) << "x";
  WFileChooser chooser(nullptr, "Open", WFileChooser::WMode::Open, "GEDCOM (*.ged)|*.ged|All Files (*.*)|*.*", "ged");
  chooser.SetFolder(env.Path() + "/list/");
  EXPECT_EQ(Shown(&chooser), (QStringList{"a", "B\uFFFD", "caf\uFFFD.ged", "FAMILY.GED", "zeta.ged"}));
  auto* types = chooser.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(types->itemText(0), "GEDCOM (*.ged)");
  QTest::keyClick(types, Qt::Key_Down);
  EXPECT_EQ(Shown(&chooser), (QStringList{"a", "B\uFFFD", "caf\uFFFD.ged", "FAMILY.GED", "notes.txt", "zeta.ged"}));
  auto* lookIn = chooser.findChild<QComboBox*>("lookInCombo");
  ASSERT_NE(lookIn, nullptr);
  EXPECT_EQ(lookIn->itemText(0), env.Path() + "/list");
  EXPECT_EQ(lookIn->itemText(1), env.Path());
  EXPECT_EQ(lookIn->itemText(lookIn->count() - 1), "/");
  // Entered and left again by the list and the up button.
  chooser.show();
  DoubleClick(Entry(&chooser, "B\uFFFD"));
  EXPECT_EQ(QStringToPath(chooser.Folder()), here + "/B\xe9");
  EXPECT_EQ(lookIn->itemText(0), env.Path() + "/list/B\uFFFD");
  EXPECT_TRUE(Shown(&chooser).isEmpty());
  chooser.findChild<QToolButton*>("toParentButton")->click();
  EXPECT_EQ(chooser.Folder(), env.Path() + "/list");
}

// File > Open: the Latin-1 file double-clicked in the list is the one the
// window opens, and its folder is where the next Open starts.
TEST_F(DialogFileNamesTest, ALatin1FilePickedFromTheListIsOpened) {
  const std::string file = top + "/caf\xe9.ged";
  fs::copy_file(QM_SOURCE_DIR "/samples/tarnwick.ged", file);
  WOptions::SetOption(WOptions::OpenDir, top + "/");
  prompts.RealModal = false;
  TDiziAppForm window(WViewerProfile::Quillomar(), {});
  window.FormShow();
  WhenShown([&](QWidget* chooser) {
    DoubleClick(Entry(chooser, "caf\uFFFD.ged"));
    if (chooser->isVisible()) chooser->close();
  });
  window.Action("ActMenuFileOpen")->trigger();
  EXPECT_EQ(QStringToPath(window.OpenFileName), file);
  EXPECT_NE(window.OpenCollection, nullptr);
  EXPECT_EQ(WOptions::GetOption(WOptions::OpenDir), top + "/");
  EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join("; ").toStdString();
}

// Open refuses what names no file or names two, and takes a name typed
// without its suffix, a path into a Latin-1 folder, or one of two names
// shown alike picked from the list.
TEST_F(DialogFileNamesTest, OpenTakesOnlyANameOfOneFileThatIsThere) {
  ASSERT_TRUE(fs::create_directory(top + "/d\xe9p\xf4t"));
  for (const char* name : {"/caf\xe9.ged", "/twin\xe8.ged", "/twin\xe9.ged", "/d\xe9p\xf4t/old.ged"})
    std::ofstream(top + name) << "x";
  const QString notFound = "%1\nFile not found.\nPlease verify the correct file name was given.";
  const struct {
    const char* typed; // null: the second of the twins picked in the list
    const char* chosen; // below the scratch folder; null when refused
    QString message;
  } cases[] = {
      {"gone.ged", nullptr, notFound.arg("gone.ged")},
      {"d\xef\xbf\xbdp\xef\xbf\xbdt/gone.ged", nullptr, notFound.arg("gone.ged")},
      {"twin\xef\xbf\xbd.ged", nullptr,
       "More than one file in " + ShownPath(env.Path()) + " is shown as \"twin\uFFFD.ged\": their names differ only "
       "in letters that cannot be shown. Rename one of them, or choose another."},
      {"caf\xef\xbf\xbd", "/caf\xe9.ged", ""},
      {"d\xef\xbf\xbdp\xef\xbf\xbdt/old", "/d\xe9p\xf4t/old.ged", ""},
      {nullptr, "/twin\xe9.ged", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "picked");
    QString message;
    WhenShown([&](QWidget* chooser) {
      if (c.typed) chooser->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromUtf8(c.typed));
      else if (QListWidgetItem* twin = Entry(chooser, "twin\uFFFD.ged", 1)) twin->listWidget()->setCurrentItem(twin);
      PressAndRead(chooser, [chooser] { Button(chooser, QDialogButtonBox::Open)->click(); }, message);
    });
    const QString chosen = Prompts().ChooseOpenFile(nullptr, "Open", env.Path(), "GEDCOM (*.ged)|*.ged", "ged");
    EXPECT_EQ(QStringToPath(chosen), c.chosen ? top + c.chosen : std::string());
    EXPECT_EQ(message, c.message);
  }
}

// Save to File from the folder above a Latin-1 one: the folder entered in
// the list keeps the name offered, and the report is written into it, by
// its bytes, with nothing written anywhere else.
TEST_F(DialogFileNamesTest, AReportIsSavedInALatin1FolderEnteredInTheList) {
  const std::string folder = top + "/d\xe9p\xf4t";
  ASSERT_TRUE(fs::create_directory(folder));
  WOptions::SetOption(WOptions::SaveToFileDir, top + "/");
  auto dialog = PrintDialog();
  const std::set<std::string> around = NamesIn(top);
  QString offered;
  WhenShown([&](QWidget* chooser) {
    DoubleClick(Entry(chooser, "d\uFFFDp\uFFFDt"));
    offered = chooser->findChild<QLineEdit*>("fileNameEdit")->text();
    Button(chooser, QDialogButtonBox::Save)->click();
    if (chooser->isVisible()) chooser->close();
  });
  dialog->butSaveClick();
  EXPECT_EQ(offered, "John Smith - Individual.pdf");
  EXPECT_EQ(NamesIn(top), around);
  EXPECT_EQ(NamesIn(folder), std::set<std::string>{"John Smith - Individual.pdf"});
  EXPECT_EQ(Contents(folder + "/John Smith - Individual.pdf").rfind("%PDF-", 0), 0u);
  EXPECT_EQ(WOptions::GetOption(WOptions::SaveToFileDir), folder + "/");
}

// Save to File where the last report went, a Latin-1 folder: the chooser
// opens in it. Saved again under the same name, it asks before replacing
// the file, and keeps it on No.
TEST_F(DialogFileNamesTest, SavingOverAFileInALatin1FolderAsksFirst) {
  const std::string folder = top + "/d\xe9p\xf4t";
  ASSERT_TRUE(fs::create_directory(folder));
  WOptions::SetOption(WOptions::SaveToFileDir, folder + "/");
  auto dialog = PrintDialog();
  const std::string written = folder + "/John Smith - Individual.pdf";
  struct Round {
    const char* what;
    QMessageBox::StandardButton answer; // Ok: no question expected
  } rounds[] = {{"new", QMessageBox::Ok}, {"kept", QMessageBox::No}, {"replaced", QMessageBox::Yes}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.what);
    if (round.answer == QMessageBox::Yes) std::ofstream(written, std::ios::trunc) << "old";
    const std::string before = Contents(written);
    QString offered, lookIn, question;
    WhenShown([&](QWidget* chooser) {
      offered = chooser->findChild<QLineEdit*>("fileNameEdit")->text();
      lookIn = chooser->findChild<QComboBox*>("lookInCombo")->currentText();
      PressAndRead(chooser, [chooser] { Button(chooser, QDialogButtonBox::Save)->click(); }, question, round.answer);
    });
    dialog->butSaveClick();
    EXPECT_EQ(offered, "John Smith - Individual.pdf");
    EXPECT_EQ(lookIn, env.Path() + "/d\uFFFDp\uFFFDt");
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"John Smith - Individual.pdf"});
    if (round.answer == QMessageBox::Ok) {
      EXPECT_EQ(question, "");
      EXPECT_EQ(Contents(written).rfind("%PDF-", 0), 0u);
      EXPECT_EQ(QStringToPath(dialog->LastWrittenFile()), written);
    } else {
      EXPECT_EQ(question, "John Smith - Individual.pdf already exists.\nDo you want to replace it?");
      if (round.answer == QMessageBox::No) EXPECT_EQ(Contents(written), before);
      else EXPECT_EQ(Contents(written).rfind("%PDF-", 0), 0u);
    }
  }
}

// A name typed without an extension takes the chosen type's, or the
// default suffix when the type has none; one with a dot keeps its own.
TEST_F(DialogFileNamesTest, ASavedNameTakesTheChosenTypesExtension) {
  const QString filter = "PDF (*.pdf)|*.pdf|HTML (*.htm)|*.htm|All Files (*.*)|*.*";
  const struct {
    const char* typed;
    int type;
    const char* chosen;
  } cases[] = {{"report", 1, "/report.htm"}, {"report", 2, "/report.pdf"}, {"J. Smith", 0, "/J. Smith"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    WhenShown([&](QWidget* chooser) {
      chooser->findChild<QLineEdit*>("fileNameEdit")->setText(c.typed);
      Button(chooser, QDialogButtonBox::Save)->click();
      if (chooser->isVisible()) chooser->close();
    });
    int type = c.type;
    const QString chosen = Prompts().ChooseSaveFile(nullptr, "Save", env.Path() + "/", filter, "pdf", type);
    EXPECT_EQ(chosen, env.Path() + c.chosen);
    EXPECT_EQ(type, c.type);
  }
}

// The keys a user types as the chooser comes up go to the file name, its
// offered text selected, and Return takes what was typed: a new name in
// place of the one offered on a save, a path on an open.
TEST_F(DialogFileNamesTest, KeysTypedAsTheChooserOpensGoToTheFileName) {
  const QString existing = env.Path() + "/existing.ged";
  std::ofstream(QStringToPath(existing)) << "0 HEAD\n0 TRLR\n";
  for (const bool save : {true, false}) {
    SCOPED_TRACE(save ? "save" : "open");
    QString focused;
    WhenShown([&](QWidget* chooser) {
      QWidget* at = chooser->focusWidget();
      focused = at ? at->objectName() : QString();
      if (!at) {
        chooser->close();
        return;
      }
      QTest::keyClick(at, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(at, save ? env.Path() + "/typed.ged" : existing);
      QTest::keyClick(at, Qt::Key_Return);
      if (chooser->isVisible()) chooser->close();
    });
    int type = 0;
    const QString filter = "GEDCOM (*.ged)|*.ged";
    const QString chosen = save ? Prompts().ChooseSaveFile(nullptr, "Save", env.Path() + "/offered.ged", filter, "ged", type)
                                : Prompts().ChooseOpenFile(nullptr, "Open", env.Path(), filter, "ged");
    EXPECT_EQ(focused, "fileNameEdit");
    EXPECT_EQ(chosen, save ? env.Path() + "/typed.ged" : existing);
  }
}

// The Directory Locator (the folders of island export, the self-viewing
// file and File Search) lists a Latin-1 folder and gives it by its bytes,
// whether it was started over it or it was picked in the tree.
TEST_F(DialogFileNamesTest, TheDirectoryLocatorGivesALatin1Folder) {
  const std::string folder = top + "/d\xe9p\xf4t";
  ASSERT_TRUE(fs::create_directory(folder));
  const auto ok = [](QWidget* dialog) {
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "OK") button->click();
  };
  QString chosen = PathToQString(folder);
  WhenShown(ok);
  ASSERT_TRUE(RunDirectoryLocator(nullptr, chosen));
  EXPECT_EQ(QStringToPath(chosen), folder);

  chosen = env.Path();
  WhenShown([&](QWidget* dialog) {
    auto* tree = dialog->findChild<QTreeWidget*>("DirectoryListBox");
    QTreeWidgetItem* here = tree ? tree->currentItem() : nullptr;
    QTreeWidgetItem* latin1 = nullptr;
    if (here) tree->expandItem(here);
    for (int i = 0; here && i < here->childCount(); ++i)
      if (here->child(i)->text(0) == "d\uFFFDp\uFFFDt") latin1 = here->child(i);
    if (!latin1) {
      ADD_FAILURE() << "the Latin-1 folder is not listed";
      dialog->close();
      return;
    }
    tree->scrollToItem(latin1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(latin1).center());
    ok(dialog);
  });
  ASSERT_TRUE(RunDirectoryLocator(nullptr, chosen));
  EXPECT_EQ(QStringToPath(chosen), folder);
}

} // namespace
