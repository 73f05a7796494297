// Names that are not UTF-8 (Latin-1, from an old disk) through the real
// file dialog and folder list: Qt shows each such byte as U+FFFD and cannot
// reach such a file by the name it shows; what is written or taken is the
// file of the name's own bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "model/settings.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/directory_locator.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"

namespace {

namespace fs = std::filesystem;

// The real choosers and modal dialogs; every message still recorded.
class WRealChoosers : public WRecordingPrompts {
public:
  QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter,
                         const QString& suffix) override {
    return WPromptService::ChooseOpenFile(parent, caption, startDir, filter, suffix);
  }
  QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter,
                         const QString& suffix, int& filterIndex) override {
    return WPromptService::ChooseSaveFile(parent, caption, startPath, filter, suffix, filterIndex);
  }
  int RunModal(QDialog* dialog) override { return WPromptService::RunModal(dialog); }
};

class DialogFileNamesTest : public ::testing::Test {
protected:
  DialogFileNamesTest() : top(QStringToPath(env.Path())) { SetPrompts(&prompts); }
  ~DialogFileNamesTest() override { SetPrompts(&env.prompts); }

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
  static QPushButton* Button(QWidget* dialog, QDialogButtonBox::StandardButton which) {
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    return box ? box->button(which) : nullptr;
  }
  std::set<std::string> NamesIn(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }

  WTestEnvironment env;
  WRealChoosers prompts;
  const std::string top;
};

// What a dialog's answer stands for: a part shown with U+FFFD is the one
// entry of its folder shown so, a new name is kept as typed, and two entries
// of the same look are refused, not guessed between.
TEST_F(DialogFileNamesTest, AnAnswerIsTheEntryItWasShownFor) {
  ASSERT_TRUE(fs::create_directory(top + "/d\xe9p\xf4t"));
  for (const char* name : {"/caf\xe9.ged", "/plain.ged", "/twin\xe8.txt", "/twin\xe9.txt", "/d\xe9p\xf4t/caf\xe9.ged"})
    std::ofstream(top + name) << "x";
  const QString shownTop = PathForQtDialog(env.Path());
  const struct {
    const char* answered; // below the scratch folder, as Qt answers it
    const char* bytes;    // what it stands for; null when refused
  } cases[] = {
      {"/caf\xef\xbf\xbd.ged", "/caf\xe9.ged"},
      {"/d\xef\xbf\xbdp\xef\xbf\xbdt/caf\xef\xbf\xbd.ged", "/d\xe9p\xf4t/caf\xe9.ged"},
      {"/d\xef\xbf\xbdp\xef\xbf\xbdt/new report.pdf", "/d\xe9p\xf4t/new report.pdf"},
      {"/plain.ged", "/plain.ged"},
      {"/n\xef\xbf\xbdw.ged", "/n\xef\xbf\xbdw.ged"}, // typed: no entry looks so
      {"/twin\xef\xbf\xbd.txt", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answered);
    const WDialogFileName chosen = PathFromQtDialog(shownTop + QString::fromUtf8(c.answered));
    if (c.bytes) {
      EXPECT_EQ(QStringToPath(chosen.Path), top + c.bytes);
      EXPECT_TRUE(chosen.Refusal.isEmpty());
    } else {
      EXPECT_TRUE(chosen.Path.isEmpty());
      EXPECT_EQ(chosen.Refusal, "More than one file in " + shownTop + " is shown as \"twin\uFFFD.txt\": their names "
                                "differ only in letters that cannot be shown. Rename one of them, or choose another.");
    }
  }
  for (const auto& entry : fs::directory_iterator(top)) fs::remove_all(entry.path()); // Qt cannot name them
}

// Save to File where the last report went, a Latin-1 folder: Qt cannot
// open such a folder, so the dialog opens at the folder above with the rest
// of the way before the name offered, and the report is written into the
// Latin-1 folder, found there by its bytes, with nothing written anywhere
// else. Saved again under the same name, Qt cannot see the file there; the
// dialog asks before replacing it all the same, and keeps it on No.
TEST_F(DialogFileNamesTest, SaveToFileWritesIntoALatin1FolderAndAsksBeforeReplacing) {
  const std::string folder = top + "/d\xe9p\xf4t";
  ASSERT_TRUE(fs::create_directory(folder));
  qmtest::FakeCollection c;
  const std::int32_t john = c.Person("John /Smith/", 'M').Number;
  WOptions::SetOption(WOptions::SaveToFileDir, folder + "/");
  WOptions::SetOptionBool(WOptions::ViewSaved, false);
  TPrintDlg dialog;
  dialog.SetPrintPage(1);
  dialog.SetPrintSubject(&c, john, 0);
  dialog.SetPrintIterators(nullptr, nullptr);
  dialog.SetPrintFileName(QStringLiteral("/data/family.ged"));
  dialog.SetPrintColumns(nullptr, nullptr);
  dialog.SetPrintHighlighter(nullptr);
  const std::set<std::string> around = NamesIn(top);
  const std::string written = folder + "/John Smith - Individual.pdf";
  const auto contents = [&written] {
    std::ifstream in(written, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  struct Round {
    const char* what;
    QMessageBox::StandardButton answer; // NoButton: no question expected
  } rounds[] = {{"new", QMessageBox::NoButton}, {"kept", QMessageBox::No}, {"replaced", QMessageBox::Yes}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.what);
    if (round.answer == QMessageBox::Yes) std::ofstream(written, std::ios::trunc) << "old";
    const std::string before = contents();
    QString offered, question;
    WhenShown([&](QWidget* chooser) {
      auto* edit = chooser->findChild<QLineEdit*>("fileNameEdit");
      offered = edit ? edit->text() : QString();
      QTimer::singleShot(0, chooser, [&, chooser] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          question = box->text();
          box->button(round.answer == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No)->click();
        }
        // Left open after No: the user cancels it.
        QTimer::singleShot(0, chooser, [chooser] { chooser->close(); });
      });
      if (QPushButton* save = Button(chooser, QDialogButtonBox::Save)) save->click();
      else chooser->close();
    });
    dialog.butSaveClick();
    EXPECT_EQ(offered, "d\uFFFDp\uFFFDt/John Smith - Individual.pdf");
    EXPECT_EQ(NamesIn(folder), std::set<std::string>{"John Smith - Individual.pdf"});
    EXPECT_EQ(NamesIn(top), around);
    if (round.answer == QMessageBox::NoButton) {
      EXPECT_EQ(question, "");
      EXPECT_EQ(contents().rfind("%PDF-", 0), 0u);
      EXPECT_EQ(QStringToPath(dialog.LastWrittenFile()), written);
    } else {
      EXPECT_EQ(question, "John Smith - Individual.pdf already exists.\nDo you want to replace it?");
      if (round.answer == QMessageBox::No) EXPECT_EQ(contents(), before);
      else EXPECT_EQ(contents().rfind("%PDF-", 0), 0u);
    }
  }
  fs::remove_all(folder); // Qt cannot remove what it cannot name
}

// The Directory Locator (the folders of island export, the self-viewing
// file and File Search) started over a Latin-1 folder: OK gives that
// folder, by its bytes.
TEST_F(DialogFileNamesTest, TheDirectoryLocatorKeepsALatin1Folder) {
  const std::string folder = top + "/d\xe9p\xf4t";
  ASSERT_TRUE(fs::create_directory(folder));
  QString chosen = PathToQString(folder);
  WhenShown([&](QWidget* dialog) {
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "OK") button->click();
  });
  ASSERT_TRUE(RunDirectoryLocator(nullptr, chosen));
  EXPECT_EQ(QStringToPath(chosen), folder);
  fs::remove_all(folder);
}

} // namespace
