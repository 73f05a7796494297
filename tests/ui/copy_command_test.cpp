// The window's Copy to Clipboard, Options, About, Suggestion and Columns
// commands over the bundled sample file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QStackedWidget>
#include <functional>

#include <unistd.h>

#include "model/analysis/list_columns.h"
#include "model/collection.h"
#include "model/settings.h"
#include "model/host.h"
#include "tests/support/cut_at_pump.h"
#include "tests/ui/qt_app.h"
#include "ui/services/qt_host.h"
#include "ui/services/ansi_text.h"
#include "ui/controls/flash_message.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/list_clip_dialog.h"
#include "ui/dialogs/list_columns_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/suggest_dialog.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/window/viewer_profile.h"
#include "ui/views/individual_view.h"

namespace {

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

// Answers every modal dialog through the test's hook.
class DialogPrompts : public WRecordingPrompts {
public:
  std::function<int(QDialog*)> OnModal;
  QStringList Shown; // class names of the dialogs run
  QString SaveAnswer;
  int RunModal(QDialog* dialog) override {
    Shown << QString::fromLatin1(dialog->metaObject()->className());
    return OnModal ? OnModal(dialog) : QDialog::Rejected;
  }
  QString ChooseSaveFile(QWidget*, const QString&, const QString&, const QString&, const QString&,
                         int&) override {
    return SaveAnswer;
  }
};

class CopyCommandTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  DialogPrompts prompts;
  std::unique_ptr<TDiziAppForm> w;

  void SetUp() override {
    SetPrompts(&prompts);
    w = std::make_unique<TDiziAppForm>(WViewerProfile::Quillomar(), QStringList{});
    w->FormShow();
    ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
    QApplication::clipboard()->setText("before");
  }
  void TearDown() override {
    w.reset();
    SetPrompts(&env.prompts);
  }
  void Copy(int page) {
    w->NBMain()->setCurrentIndex(page);
    w->Action("ActToolClipBoard")->trigger();
  }
  QString Clipboard() const { return QApplication::clipboard()->text(); }
  // The flash message showing now; empty when none.
  QString Flash() const { return CurrentFlashMessage() ? CurrentFlashMessage()->Text() : QString(); }
};

TEST_F(CopyCommandTest, FixedPagesGoToTheClipboard) {
  WOptions::SetOptionBool(WOptions::TMGTagSent, true);
  Copy(PageGeneral);
  EXPECT_TRUE(Clipboard().startsWith("GENERAL INFORMATION\r\n\r\nFILE INFORMATION\r\nFile Name:   tarnwick.ged\r\n"));
  EXPECT_EQ(Flash(), "Copy to Clipboard Complete");
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::TMGTagSent));
  for (int page : {PageIndividual, PageFamily, PagePedigree, PageDescendants}) {
    w->NBMain()->setCurrentIndex(page);
    w->RefreshActiveView(); // the page shown takes its subject
    Copy(page);
    const QString first = Clipboard().section("\r\n", 0, 0);
    const char* expected[] = {"", "REF / AFN / Custom: ", "FAMILY GROUP", "PEDIGREE CHART", "DESCENDANT LIST"};
    EXPECT_TRUE(first.startsWith(QLatin1String(expected[page]))) << page << " " << first.toStdString();
  }
  EXPECT_TRUE(prompts.Messages.isEmpty());
}

// Ctrl+C runs the copy command from the quick-find field, which has the
// focus at start, unless the field has a selection of its own to copy.
TEST_F(CopyCommandTest, CtrlCCopiesTheViewUnlessAFieldHasASelection) {
  w->NBMain()->setCurrentIndex(PageGeneral);
  w->resize(1280, 800); // wide enough for the whole toolbar
  w->show();
  QApplication::setActiveWindow(w.get());
  QLineEdit* field = w->FindField();
  field->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), field);
  struct Case {
    const char* text;
    bool selected;
    const char* clipboard; // how the clipboard starts
  };
  for (const Case& c : {Case{"", false, "GENERAL INFORMATION"}, Case{"Tarn", false, "GENERAL INFORMATION"},
                        Case{"Tarn", true, "Tarn"}}) {
    QApplication::clipboard()->setText("before");
    field->setText(QString::fromLatin1(c.text));
    if (c.selected) field->selectAll();
    else field->deselect();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Clipboard().startsWith(QLatin1String(c.clipboard))) << c.text << " " << Clipboard().left(40).toStdString();
    EXPECT_EQ(field->text(), QString::fromLatin1(c.text));
  }
  EXPECT_TRUE(prompts.Messages.isEmpty());
}

// The Individual view's read-only Notes and Sources boxes copy their own
// selection; without one, Ctrl+C copies the view.
TEST_F(CopyCommandTest, CtrlCInANotesBoxCopiesItsSelection) {
  w->NBMain()->setCurrentIndex(PageIndividual);
  w->RefreshActiveView();
  w->resize(1280, 800);
  w->show();
  QApplication::setActiveWindow(w.get());
  for (QPlainTextEdit* box : {w->IndividualPage()->MemIndNotes(), w->IndividualPage()->MemIndSources()}) {
    box->setPlainText(QStringLiteral("Born at Leeds, Yorkshire"));
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(8);
    cursor.setPosition(13, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    QApplication::clipboard()->setText("before");
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("Leeds"));
    cursor.clearSelection();
    box->setTextCursor(cursor);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(Clipboard().startsWith(QLatin1String("REF / AFN / Custom: "))) << Clipboard().left(40).toStdString();
  }
}

TEST_F(CopyCommandTest, SourcesPageCopiesNothing) {
  Copy(PageSources);
  EXPECT_EQ(Clipboard(), "before");
  EXPECT_TRUE(Flash().isEmpty());
  EXPECT_TRUE(prompts.Messages.isEmpty());
  EXPECT_TRUE(prompts.Shown.isEmpty());
}

TEST_F(CopyCommandTest, ListCancelledSavedAndFailing) {
  w->NBMain()->setCurrentIndex(PageList);
  w->RefreshActiveView();
  // Cancel: nothing copied.
  Copy(PageList);
  EXPECT_EQ(prompts.Shown, QStringList{"TListClipDlg"});
  EXPECT_EQ(Clipboard(), "before");
  // Save as CSV: the file holds the clipboard's text and one more line end.
  const QString path = QDir(env.Path()).filePath("list.csv");
  prompts.SaveAnswer = path;
  prompts.OnModal = [](QDialog* d) {
    static_cast<TListClipDlg*>(d)->butSaveCVSClick();
    return d->result();
  };
  Copy(PageList);
  const QString text = Clipboard();
  EXPECT_TRUE(text.startsWith("\"Index\",\"REF\",\"Surname, Given\",")) << text.left(80).toStdString();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(file.readAll()), text + "\r\n");
  file.close();
  // A file that cannot be written: the error is shown, nothing is copied
  // and the sentence option is back.
  WOptions::SetOptionBool(WOptions::TMGTagSent, true);
  QApplication::clipboard()->setText("before");
  prompts.SaveAnswer = path + "/inside.csv";
  Copy(PageList);
  EXPECT_EQ(prompts.Messages.size(), 1);
  EXPECT_EQ(Clipboard(), "before");
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::TMGTagSent));
}

// The open file cut on disk, before a copy or while a list's text is made:
// nothing goes to the clipboard or into the CSV file, and the window asks
// its one question about the file. Every page that copies, the two with a
// list dialog (List and Islands) cut while it is open.
TEST_F(CopyCommandTest, NothingIsCopiedOrSavedFromAChangedFile) {
  const QString changed = QString::fromStdString(FileChangedText(QStringToPath(QDir(env.Path()).filePath("copy.ged"))));
  for (int page : {PageGeneral, PageIndividual, PageFamily, PagePedigree, PageDescendants, PageList, PageIslands}) {
    SCOPED_TRACE(page);
    const QString path = QDir(env.Path()).filePath("copy.ged");
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(kSample, path));
    ASSERT_TRUE(w->OpenGenealogyFile(path, 0));
    w->NBMain()->setCurrentIndex(page);
    w->RefreshActiveView();
    QApplication::clipboard()->setText("before");
    prompts.Messages.clear();
    const QString csv = QDir(env.Path()).filePath("list.csv");
    QFile::remove(csv);
    const auto cut = [&path] { ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 200), 0); };
    if (page == PageList || page == PageIslands) {
      // Cut while the list dialog is open: the text is made, then found
      // to come from a changed file.
      prompts.SaveAnswer = csv;
      prompts.OnModal = [&cut](QDialog* d) {
        cut();
        static_cast<TListClipDlg*>(d)->butSaveCVSClick();
        return d->result();
      };
    } else {
      cut();
    }
    w->Action("ActToolClipBoard")->trigger();
    prompts.OnModal = nullptr;
    EXPECT_EQ(Clipboard(), "before");
    EXPECT_FALSE(QFile::exists(csv));
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].startsWith(changed)) << prompts.Messages[0].toStdString();
    EXPECT_EQ(w->OpenCollection, nullptr); // answered Close
  }
}

// The file cut while the Descendants text is being made (at the first
// moment the loop runs): the text made is not copied, and the question comes.
TEST_F(CopyCommandTest, NothingIsCopiedFromAFileCutWhileItsTextIsMade) {
  QByteArray tree = "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Root /Tree/\n1 FAMS @F1@\n";
  QByteArray family = "0 @F1@ FAM\n1 HUSB @I1@\n";
  for (int i = 2; i <= 80; ++i) {
    tree += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Child" + QByteArray::number(i) + " /Tree/\n1 FAMC @F1@\n";
    family += "1 CHIL @I" + QByteArray::number(i) + "@\n";
  }
  const QString path = env.WriteFile("tree.ged", tree + family + "0 TRLR\n");
  ASSERT_TRUE(w->OpenGenealogyFile(path, 0));
  w->IndScroll()->SetActiveIndividual(1);
  w->NBMain()->setCurrentIndex(PageDescendants);
  w->RefreshActiveView();
  prompts.Messages.clear();
  qmtest::CutAtPumpHost host(QStringToPath(path), 1, 200);
  SetHost(&host);
  w->Action("ActToolClipBoard")->trigger();
  SetHost(nullptr);
  InstallQtHooks();
  ASSERT_TRUE(host.Cut);
  EXPECT_EQ(Clipboard(), "before");
  QCoreApplication::processEvents();
  ASSERT_EQ(prompts.Messages.size(), 1);
  EXPECT_TRUE(prompts.Messages[0].startsWith(QString::fromStdString(FileChangedText(QStringToPath(path)))))
      << prompts.Messages[0].toStdString();
}

TEST_F(CopyCommandTest, IslandsFixedAndCSV) {
  prompts.OnModal = [](QDialog* d) {
    static_cast<TListClipDlg*>(d)->btnFixedClick();
    return d->result();
  };
  Copy(PageIslands);
  EXPECT_TRUE(Clipboard().startsWith("ISLANDS\r\n\r\n    #      Ind      Mar     Note   Source 1st Individual\r\n    1 "))
      << Clipboard().left(120).toStdString();
  prompts.OnModal = [](QDialog* d) {
    static_cast<TListClipDlg*>(d)->btnCSVClick();
    return d->result();
  };
  Copy(PageIslands);
  EXPECT_TRUE(Clipboard().startsWith("\"#\",\"Ind\",\"Mar\",\"Note\",\"Source\",\"1st Individual\"\r\n\"1\",\""))
      << Clipboard().left(120).toStdString();
  EXPECT_TRUE(prompts.Messages.isEmpty());
}

// Right-to-left names and places on the clipboard: each field with
// right-to-left letters is an isolate of its own (U+2068 ... U+2069) in a
// line that starts left to right (U+200E), so that a reader keeps the
// line's fields in order, as the tabs show them. A CSV cell that is one
// field keeps its bare value; one built from several fields has the marks
// inside its quotes.
TEST_F(CopyCommandTest, RightToLeftFieldsAreIsolatedOnTheClipboard) {
  const QString path = QDir(env.Path()).filePath("rtl.ged");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
               "0 @I2@ INDI\n1 NAME \u05D3\u05D5\u05D3 /\u05D1\u05DF-\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF/\n1 SEX M\n"
               "1 FAMS @F1@\n"
               "0 @I10@ INDI\n1 NAME \u05E9\u05E8\u05D4 /\u05DB\u05D4\u05DF/\n1 SEX F\n1 FAMS @F1@\n"
               "0 @I3@ INDI\n1 NAME \u0645\u062D\u0645\u062F /\u0639\u0628\u062F\u0647/\n1 SEX M\n"
               "1 BIRT\n2 DATE 1849\n2 PLAC \u0627\u0644\u0642\u0627\u0647\u0631\u0629\n1 FAMC @F1@\n"
               "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I10@\n1 CHIL @I3@\n0 TRLR\n");
  }
  ASSERT_TRUE(w->OpenGenealogyFile(path, 0));
  const QString lrm = QStringLiteral("\u200E"), fsi = QStringLiteral("\u2068"), pdi = QStringLiteral("\u2069");
  const QString david = QStringLiteral("\u05D3\u05D5\u05D3 /\u05D1\u05DF-\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF/");
  const QString muhammad = QStringLiteral("\u0645\u062D\u0645\u062F /\u0639\u0628\u062F\u0647/");
  const QString cairo = QStringLiteral("\u0627\u0644\u0642\u0627\u0647\u0631\u0629");
  const auto lineWith = [this](const QString& text) {
    for (const QString& line : Clipboard().split(QStringLiteral("\r\n")))
      if (line.contains(text)) return line;
    ADD_FAILURE() << "no line holds " << text.toStdString() << " in " << Clipboard().toStdString();
    return QString();
  };
  // The Individual tab of David: his son's line, name, number, year, place.
  Copy(PageIndividual);
  QString son = lineWith(muhammad);
  EXPECT_TRUE(son.startsWith(lrm)) << son.toStdString();
  EXPECT_TRUE(son.contains(fsi + muhammad + pdi + " [3]")) << son.toStdString();
  EXPECT_TRUE(son.contains("1849, " + fsi + cairo + pdi)) << son.toStdString();
  // The Family tab: the husband's name line, the child's birth line.
  w->NBMain()->setCurrentIndex(PageFamily);
  w->RefreshActiveView();
  Copy(PageFamily);
  EXPECT_EQ(lineWith(david), lrm + "Name:    " + fsi + david + pdi + " [2]");
  EXPECT_TRUE(lineWith(cairo).contains(fsi + cairo + pdi)) << lineWith(cairo).toStdString();
  // The Descendants tab: the spouses of a line each their own isolate.
  w->NBMain()->setCurrentIndex(PageDescendants);
  w->RefreshActiveView();
  Copy(PageDescendants);
  const QString first = lineWith(david);
  EXPECT_TRUE(first.startsWith(lrm + "1 - ")) << first.toStdString();
  EXPECT_LT(first.indexOf(fsi + david + pdi), first.indexOf(" + ")) << first.toStdString();
  // The List as CSV, saved too: the "Surname, Given" cell built from two
  // fields, in the clipboard's text and the file.
  w->NBMain()->setCurrentIndex(PageList);
  w->RefreshActiveView();
  const QString csv = QDir(env.Path()).filePath("list.csv");
  prompts.SaveAnswer = csv;
  prompts.OnModal = [](QDialog* d) {
    static_cast<TListClipDlg*>(d)->butSaveCVSClick();
    return d->result();
  };
  Copy(PageList);
  const QString surname = QStringLiteral("\u05D1\u05DF-\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF");
  const QString cell = "\"" + lrm + fsi + surname + pdi + ", " + fsi + QStringLiteral("\u05D3\u05D5\u05D3") + pdi + "\"";
  EXPECT_TRUE(lineWith(surname).contains(cell)) << lineWith(surname).toStdString();
  QFile saved(csv);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(saved.readAll()).contains(cell));
  // The Islands list, fixed columns: the first individual's name last.
  prompts.OnModal = [](QDialog* d) {
    static_cast<TListClipDlg*>(d)->btnFixedClick();
    return d->result();
  };
  w->NBMain()->setCurrentIndex(PageIslands);
  w->RefreshActiveView();
  Copy(PageIslands);
  const QString island = lineWith(david);
  EXPECT_TRUE(island.startsWith("    1 ")) << island.toStdString();
  EXPECT_TRUE(island.endsWith(" " + lrm + fsi + david + pdi + " [2]")) << island.toStdString();
  EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(CopyCommandTest, OptionsOKWritesTheIniAndCancelChangesNothing) {
  prompts.OnModal = [](QDialog* d) {
    static_cast<TOptionsDlg*>(d)->CBSurnameUpper->setChecked(true);
    return int(QDialog::Rejected);
  };
  w->Action("Options1")->trigger();
  EXPECT_FALSE(WOptions::GetOptionBool(WOptions::NameUpper));
  EXPECT_FALSE(env.ReadIni().contains("NameUpper=T"));
  prompts.OnModal = [](QDialog* d) {
    auto* options = static_cast<TOptionsDlg*>(d);
    options->CBSurnameUpper->setChecked(true);
    options->SetColorChooser([](QWidget*, const QColor&) { return std::optional<QColor>(QColor(0, 0, 255)); });
    options->butHLBackClick();
    return int(QDialog::Accepted);
  };
  w->Action("Options1")->trigger();
  EXPECT_EQ(prompts.Shown, (QStringList{"TOptionsDlg", "TOptionsDlg"}));
  const QString ini = env.ReadIni();
  EXPECT_TRUE(ini.contains("NameUpper=T"));
  EXPECT_TRUE(ini.contains("HLCol=16711680"));
}

TEST_F(CopyCommandTest, AboutSuggestionAndColumns) {
  w->Action("HelpAbout1")->trigger();
  w->Action("MakeaSuggestion1")->trigger();
  EXPECT_EQ(prompts.Shown, (QStringList{"TAboutBox", "TSuggestDlg"}));
  EXPECT_TRUE(prompts.Messages.isEmpty());
  // The Columns dialog over the List set: OK gives the set its new list.
  prompts.OnModal = [](QDialog* d) {
    auto* columns = static_cast<TdlgListColumns*>(d);
    columns->lbDest->setCurrentRow(0);
    columns->sbDownClick();
    return int(QDialog::Accepted);
  };
  w->NBMain()->setCurrentIndex(PageList);
  w->EditColumns(w->Lists.ListColumns.get());
  EXPECT_EQ(w->Lists.ListColumns->GetColumnSpec(), "2,1,7,65,67,19,18");
  prompts.OnModal = [](QDialog* d) {
    static_cast<TdlgListColumns*>(d)->sbAllLeftClick();
    return int(QDialog::Rejected);
  };
  w->EditColumns(w->Lists.ListColumns.get());
  EXPECT_EQ(w->Lists.ListColumns->GetColumnSpec(), "2,1,7,65,67,19,18");
}

} // namespace
