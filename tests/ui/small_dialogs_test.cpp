// The list-columns, options, directory locator, about, suggestion and list
// copy dialogs, and the line breaks of message texts.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QUrlQuery>

#include "model/analysis/list_columns.h"
#include "model/settings.h"
#include "platform/qt/shell_open.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/about_box.h"
#include "ui/dialogs/directory_locator.h"
#include "ui/dialogs/file_chooser.h"
#include "ui/dialogs/list_clip_dialog.h"
#include "ui/dialogs/list_columns_dialog.h"
#include "ui/dialogs/maker_links.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/suggest_dialog.h"

namespace {

// Gives the texts in row order, so comparing two results checks the order of the columns as well
// as their names.
QStringList Items(const QListWidget* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
  return items;
}

// --- list columns

struct ColumnsDialog {
  // The order of these members matters: the set is built with the address of the collection, and
  // the dialog is made over the set. Destruction runs the other way, so the dialog goes first.
  qmtest::FakeCollection c;
  WListColumns set{&c, "List"};
  std::unique_ptr<TdlgListColumns> dialog;
  explicit ColumnsDialog(const std::string& spec) {
    c.Kind() = 1; // GEDCOM: kind 2 reads "REF"
    // The spec is set before the dialog is made, because the tests expect its lists to be filled
    // as soon as it is constructed.
    set.SetColumnSpec(spec);
    dialog = std::make_unique<TdlgListColumns>(nullptr, set);
  }
};

TEST(ListColumnsDialog, OpensOverTheDefaultListColumns) {
  WTestEnvironment env;
  ColumnsDialog d("1,2,7,65,67,19,18");
  TdlgListColumns& dlg = *d.dialog;
  EXPECT_EQ(dlg.windowTitle(), "List Columns");
  // The right-hand list follows the order of the spec, not of the numbers: 19 (Age) comes before
  // 18 (Father/Mother(M)/Spouse(S)).
  EXPECT_EQ(Items(dlg.lbDest), (QStringList{"Index", "REF", "Surname, Given", "Birth/[Christening] Date",
                                            "Death/[Burial] Date", "Age", "Father/Mother(M)/Spouse(S)"}));
  // The two lists share 68 kinds between them: 7 are shown, so 61 are left to choose from, and a
  // kind in one list is absent from the other.
  EXPECT_EQ(dlg.lbSource->count(), 61);
  EXPECT_FALSE(Items(dlg.lbSource).contains("Age"));
  EXPECT_EQ(dlg.labSourceCount->text(), "61 Items");
  EXPECT_EQ(dlg.labDestCount->text(), "7 Items");
  EXPECT_EQ(dlg.GetColumnList(), "1,2,7,65,67,19,18");
  // Item 0 of each list is selected: Up is off on the first column.
  EXPECT_EQ(dlg.lbDest->currentRow(), 0);
  EXPECT_FALSE(dlg.sbUp->isEnabled());
  EXPECT_TRUE(dlg.sbDown->isEnabled());
  // Row 6 is the last of seven, so the two arrow buttons swap their states.
  dlg.lbDest->setCurrentRow(6);
  EXPECT_TRUE(dlg.sbUp->isEnabled());
  EXPECT_FALSE(dlg.sbDown->isEnabled());
  // Up moves the last column before "Age" and keeps it selected.
  dlg.sbUpClick();
  EXPECT_EQ(dlg.GetColumnList(), "1,2,7,65,67,18,19");
  EXPECT_EQ(dlg.lbDest->currentRow(), 5);
  // Down undoes the move and takes the selection back to row 6, so the removal below hits kind 18
  // and not 19.
  dlg.sbDownClick();
  EXPECT_EQ(dlg.GetColumnList(), "1,2,7,65,67,19,18");
  // Remove the selected last column: the selection stays on the new last.
  dlg.sbLeftClick();
  EXPECT_EQ(dlg.GetColumnList(), "1,2,7,65,67,19");
  EXPECT_EQ(dlg.lbDest->currentRow(), 5);
  // The removed kind goes back to the available ones: 61 + 1 = 62.
  EXPECT_EQ(dlg.labSourceCount->text(), "62 Items");
}

TEST(ListColumnsDialog, RemoveAllAddAllAndTheLastKind) {
  WTestEnvironment env;
  ColumnsDialog d("1,2,7,65,67,19,18");
  TdlgListColumns& dlg = *d.dialog;
  dlg.sbAllLeftClick();
  EXPECT_EQ(dlg.GetColumnList(), "");
  // With no column shown, every kind is available again: the 61 from before and the 7 removed. An
  // empty column list reads as an empty string.
  EXPECT_EQ(dlg.lbSource->count(), 68);
  EXPECT_FALSE(dlg.sbAllLeft->isEnabled());
  EXPECT_FALSE(dlg.sbLeft->isEnabled());
  // Add the first available kind: it is appended, the source keeps its row.
  dlg.lbSource->setCurrentRow(0);
  const QString first = dlg.lbSource->item(0)->text();
  dlg.sbRightClick();
  EXPECT_EQ(Items(dlg.lbDest), QStringList{first});
  EXPECT_EQ(dlg.lbSource->currentRow(), 0);
  // One kind was already moved over, so this adds the other 67 and the shown list reaches 68.
  dlg.sbAllRightClick();
  EXPECT_EQ(dlg.lbDest->count(), 68);
  EXPECT_EQ(dlg.lbSource->count(), 0);
  EXPECT_FALSE(dlg.sbRight->isEnabled());
  EXPECT_FALSE(dlg.sbAllRight->isEnabled());
  EXPECT_EQ(dlg.labSourceCount->text(), "0 Items");
  dlg.sbRightClick(); // nothing left to add
  EXPECT_EQ(dlg.lbDest->count(), 68);

  // Adding the one kind left empties the source list.
  ColumnsDialog one("1");
  // Getting down to a single available kind takes two steps: add them all, then send the last one,
  // row 67 of 68, back.
  one.dialog->sbAllRightClick();
  one.dialog->lbDest->setCurrentRow(67);
  one.dialog->sbLeftClick();
  // An assertion that stops the test, since the steps after it select and move that one row.
  ASSERT_EQ(one.dialog->lbSource->count(), 1);
  one.dialog->lbSource->setCurrentRow(0);
  one.dialog->sbRightClick();
  EXPECT_EQ(one.dialog->lbSource->count(), 0);
  EXPECT_FALSE(one.dialog->sbRight->isEnabled());
  EXPECT_FALSE(one.dialog->sbAllRight->isEnabled());
}

TEST(ListColumnsDialog, SkipsUnknownAndRepeatedKinds) {
  WTestEnvironment env;
  // 99 and 0 are no kinds; "abc" is no number; 1 comes twice.
  ColumnsDialog d("1,99,0,abc,7,1");
  EXPECT_EQ(d.dialog->GetColumnList(), "1,7");
  EXPECT_EQ(d.dialog->lbDest->count(), 2);
  // Two of the 68 kinds are in use, which leaves 66: the second 1 neither adds a column nor takes
  // another kind from the available list.
  EXPECT_EQ(d.dialog->lbSource->count(), 66);
}

// --- options

struct OptionsCase {
  // The size is kept as raw ini text, so that a case can also hold something that is no number.
  const char* IniFontSize;
  int Item;
  const char* SavedSize;
  // The row height is saved together with the font size. In these cases it is the size plus 6, as
  // in 12 and 18.
  const char* SavedHeight;
};

TEST(OptionsDialog, FontSizeItemsAndTheirPairs) {
  // A size with no item of its own falls back to item 0: both "9" and "abc" check the first button
  // and are saved as 8 with height 14.
  const OptionsCase cases[] = {{"8", 0, "8", "14"},   {"9", 0, "8", "14"},   {"10", 1, "10", "16"},
                               {"12", 2, "12", "18"}, {"abc", 0, "8", "14"}};
  for (const OptionsCase& c : cases) {
    WTestEnvironment env;
    // GridHeight=99 belongs to none of the pairs, so a correct height in the saved ini must come
    // from the checked font size and not from the value read.
    env.WriteIni(QStringLiteral("[General]\r\nFontSize=%1\r\nGridHeight=99\r\n").arg(QLatin1String(c.IniFontSize)));
    TOptionsDlg dialog;
    EXPECT_EQ(dialog.fontSizeButtons->checkedId(), c.Item) << c.IniFontSize;
    // Saving takes two steps: the dialog hands its values to WOptions, and WOptions then writes
    // the ini. The file is read back after both.
    dialog.SaveOptions();
    WOptions::WriteOptionsToIni();
    const QString ini = env.ReadIni();
    EXPECT_TRUE(ini.contains(QStringLiteral("FontSize=%1").arg(QLatin1String(c.SavedSize)))) << c.IniFontSize;
    EXPECT_TRUE(ini.contains(QStringLiteral("GridHeight=%1").arg(QLatin1String(c.SavedHeight)))) << c.IniFontSize;
  }
}

TEST(OptionsDialog, PagesBoxesAndOK) {
  WTestEnvironment env;
  env.WriteIni("[General]\r\nNameUpper=F\r\nFNValueFlag=T\r\nFNValue=3\r\nTMGTagSent=T\r\n");
  TOptionsDlg dialog;
  EXPECT_EQ(dialog.windowTitle(), "Options");
  QStringList visible;
  for (int i = 0; i < dialog.PageControl->count(); ++i)
    visible << dialog.PageControl->tabText(i) + (dialog.PageControl->isTabVisible(i) ? "" : " (hidden)");
  // Hidden pages stay in the tab control and keep their index. The loop marks them, so the
  // comparison covers their place as well as their visibility.
  EXPECT_EQ(visible, (QStringList{"General", "Display", "Colors", "FHC (hidden)", "Legacy (hidden)", "TMG"}));
  EXPECT_EQ(dialog.cbHLManual->text(), "Use \"Apply\" button for highlighting");
  // The stored value counts from 1 and the button ids from 0: FNValue=3 checks button 2, and
  // button 1 chosen below is saved as 2.
  EXPECT_EQ(dialog.nameValueButtons->checkedId(), 2);
  EXPECT_TRUE(dialog.RGNameValue->isEnabled());
  EXPECT_TRUE(dialog.cbDisplayTagSentence->isChecked());
  // Unchecking the box disables the three values; their choice is kept.
  dialog.cbDisplayRIN->setChecked(false);
  EXPECT_FALSE(dialog.RGNameValue->isEnabled());
  // The group is disabled at this point, yet a button can still be checked from code. The choice
  // must be saved even though FNValueFlag is saved as false.
  dialog.nameValueButtons->button(1)->setChecked(true);
  dialog.CBSurnameUpper->setChecked(true);
  // click() also emits the clicked signal, which setChecked() does not. Item 2 stands for size 12
  // with height 18.
  dialog.fontSizeButtons->button(2)->click();
  dialog.SaveOptions();
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::NameUpper));
  EXPECT_FALSE(WOptions::GetOptionBool(WOptions::FNValueFlag));
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::FNValue), 2);
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::FontSize), 12);
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::GridHeight), 18);
}

TEST(OptionsDialog, CancelChangesNothing) {
  WTestEnvironment env;
  env.WriteIni("[General]\r\nNameUpper=F\r\nFontSize=10\r\n");
  const QString before = env.ReadIni();
  {
    // The dialog lives in its own block, so the checks below also cover what its destructor might
    // do to the options.
    TOptionsDlg dialog;
    dialog.CBSurnameUpper->setChecked(true);
    dialog.fontSizeButtons->button(0)->click();
    dialog.SetColorChooser([](QWidget*, const QColor&) { return std::optional<QColor>(Qt::red); });
    dialog.butHLBackClick();
    dialog.reject();
  }
  EXPECT_FALSE(WOptions::GetOptionBool(WOptions::NameUpper));
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::FontSize), 10);
  // The ini above has no HLCol line, so 65535 is the value the option has without one. Red would
  // read as 255.
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::HLCol), 65535);
  EXPECT_EQ(env.ReadIni(), before);
}

TEST(OptionsDialog, HighlightColours) {
  WTestEnvironment env;
  // 65535 is yellow; a system colour (high bit) shows the default black.
  env.WriteIni("[General]\r\nHLCol=65535\r\nHLTCol=-2147483640\r\n");
  TOptionsDlg dialog;
  // The stored number has blue in the high byte and red in the low one: 65535 is 0x00FFFF, so blue
  // 0, green 255 and red 255.
  EXPECT_EQ(dialog.PanHLColor->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_EQ(dialog.PanHLColor->palette().color(QPalette::WindowText), QColor(0, 0, 0));
  dialog.SaveOptions();
  WOptions::WriteOptionsToIni();
  EXPECT_TRUE(env.ReadIni().contains("HLCol=65535"));
  // The black shown for a system colour is for display alone. Saving without a new choice must
  // write the original number back, not 0.
  EXPECT_TRUE(env.ReadIni().contains("HLTCol=-2147483640"));
  // A chosen colour is stored as 0x00BBGGRR; a cancelled choice keeps it.
  QColor offered;
  dialog.SetColorChooser([&](QWidget*, const QColor& initial) {
    offered = initial;
    return std::optional<QColor>(QColor(0x12, 0x34, 0x56));
  });
  dialog.butHLTextClick();
  // The chooser starts from the colour on display, so for the system colour it is offered black.
  EXPECT_EQ(offered, QColor(0, 0, 0));
  // Red 0x12 lands in the low byte, green 0x34 in the middle and blue 0x56 on top, which gives
  // 0x563412.
  EXPECT_EQ(dialog.HLTColValue(), 0x563412u);
  EXPECT_EQ(dialog.PanHLColor->palette().color(QPalette::WindowText), QColor(0x12, 0x34, 0x56));
  // An empty optional is how the chooser reports a cancel.
  dialog.SetColorChooser([](QWidget*, const QColor&) { return std::optional<QColor>(); });
  dialog.butHLBackClick();
  EXPECT_EQ(dialog.HLColValue(), 65535u);
  dialog.SaveOptions();
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::HLTCol), 0x563412);
}

// --- directory locator

class LocatorPrompts : public WRecordingPrompts {
public:
  QString NavigateTo;
  int Answer = QDialog::Rejected;
  // Stands in for the user without opening a window: it moves the locator to NavigateTo, then
  // returns the prepared answer. Another kind of dialog makes the cast null and just gets the
  // answer.
  int RunModal(QDialog* dialog) override {
    if (auto* locator = qobject_cast<TdlgDirectoryLocator*>(dialog)) locator->SetLocatorDirectory(NavigateTo);
    return Answer;
  }
};

TEST(DirectoryLocator, CancelKeepsTheCallersFolder) {
  WTestEnvironment env;
  LocatorPrompts prompts;
  SetPrompts(&prompts);
  const QString start = QDir(env.Path()).filePath("start"), other = QDir(env.Path()).filePath("other");
  QDir().mkpath(start);
  QDir().mkpath(other);
  prompts.NavigateTo = other;
  QString folder = start;
  // The locator has already moved to the other folder when the cancel comes, so this shows that
  // the caller's string is written on acceptance and not while browsing.
  EXPECT_FALSE(RunDirectoryLocator(nullptr, folder));
  EXPECT_EQ(folder, start);
  prompts.Answer = QDialog::Accepted;
  EXPECT_TRUE(RunDirectoryLocator(nullptr, folder));
  EXPECT_EQ(folder, other);
  // A folder that does not exist is not taken.
  prompts.NavigateTo = QDir(env.Path()).filePath("missing");
  // True says that the dialog was accepted, not that the folder changed: the caller keeps the
  // folder from the acceptance before.
  EXPECT_TRUE(RunDirectoryLocator(nullptr, folder));
  EXPECT_EQ(folder, other);
  // The local prompts object is about to go out of scope, so the environment's own is put back
  // first.
  SetPrompts(&env.prompts);
}

// --- about and suggestions

TEST(SmallDialogs, AboutAndSuggestionLinks) {
  WTestEnvironment env;
  WRecordingShell shell;
  // The recording shell collects the links in place of opening them. It is a local object, so it
  // is taken out again at the end of the test.
  SetShell(&shell);
  TAboutBox about;
  EXPECT_EQ(about.windowTitle(), "About");
  EXPECT_EQ(about.Version->text(), "Version: 1.07.1491");
  EXPECT_EQ(about.Build->text(), "Built: Fri Sep 28 2001 - 13:07:15");
  for (int n = 0; n < 5; ++n) about.OpenLink(n);
  // Stops the test on a wrong count, since the entries are then read by index: link 0 is a web
  // page, links 1 to 4 are mail.
  ASSERT_EQ(shell.opened.size(), 5);
  EXPECT_TRUE(shell.opened[0].startsWith("https://"));
  for (int n = 1; n < 5; ++n) EXPECT_TRUE(shell.opened[n].startsWith("mailto:")) << n;

  TSuggestDlg suggest;
  EXPECT_EQ(suggest.windowTitle(), "Have a Suggestion?");
  const struct {
    QUrl Url;
    QString Address, Subject;
  } mails[] = {{TSuggestDlg::SuggestionMail(), WMakerLinks::SuggestionAddress(), "Suggestion"},
               {TSuggestDlg::ServiceMail(), WMakerLinks::ServiceAddress(), "Service"}};
  for (const auto& m : mails) {
    EXPECT_EQ(m.Url.scheme(), "mailto");
    EXPECT_EQ(m.Url.path(), m.Address);
    const QUrlQuery query(m.Url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), m.Subject);
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "Quillomar (1.07.1491)");
  }
  // Drops the five links of the about box, so that the count below is for the suggestion dialog
  // alone.
  shell.opened.clear();
  emit suggest.SuggestionsLink->linkActivated("mail");
  ASSERT_EQ(shell.opened.size(), 1);
  EXPECT_EQ(QUrl(shell.opened[0]), TSuggestDlg::SuggestionMail());
  SetShell(nullptr);
}

TEST(SmallDialogs, MailLinksEncodeTheirTexts) {
  // The characters here have a meaning in a URL: & and = divide the query, # starts a fragment and
  // % an escape. The text "%20" must come back as three characters and not as a blank.
  const QString body = "a&b=c d+e#f%20?";
  const QUrl url = MailLink("x@tarnwick.example", "Re: 100%", body);
  EXPECT_EQ(url.scheme(), "mailto");
  EXPECT_EQ(url.path(), "x@tarnwick.example");
  EXPECT_TRUE(url.fragment().isEmpty());
  const QUrlQuery query(url);
  // Two items, subject and body: an unencoded & in the body would have split off a third.
  EXPECT_EQ(query.queryItems().size(), 2);
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Re: 100%");
  EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body);
  EXPECT_EQ(MailLink("x@tarnwick.example").toString(), "mailto:x@tarnwick.example");
}

// --- list copy dialog

class SavePrompts : public WRecordingPrompts {
public:
  // What the chooser returns; left empty, it acts as a cancelled one. The override also records
  // the filter and start path it was given.
  QString Answer;
  QString Filter;
  QString Start;
  QString ChooseSaveFile(QWidget*, const QString&, const QString& start, const QString& filter, const QString&,
                         int&) override {
    Filter = filter;
    Start = start;
    return Answer;
  }
};

TEST(SmallDialogs, ListClipChoices) {
  WTestEnvironment env;
  SavePrompts prompts;
  SetPrompts(&prompts);
  {
    TListClipDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Copy to Clipboard");
    // 99 means that no choice has been made. A cancelled save must leave it so and must not accept
    // the dialog.
    EXPECT_EQ(dialog.GetListClipChoice(), 99);
    dialog.butSaveCVSClick(); // the file chooser cancelled
    EXPECT_EQ(dialog.GetListClipChoice(), 99);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(prompts.Filter, "Comma Sperated Values (*.csv)|*.csv");
    // The first save starts in the home folder, with no name of its own.
    EXPECT_EQ(prompts.Start, QDir::homePath() + "/");
    prompts.Answer = env.Path() + "/lists/list.csv";
    dialog.butSaveCVSClick();
    EXPECT_EQ(dialog.GetListClipChoice(), 3);
    EXPECT_EQ(dialog.FileName(), env.Path() + "/lists/list.csv");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  {
    // The next one starts where the last list went; a cancelled one moves nothing.
    TListClipDlg next;
    prompts.Answer.clear();
    // This is a new dialog object, so the folder of the last list outlives the dialog that saved
    // it.
    next.butSaveCVSClick();
    EXPECT_EQ(prompts.Start, env.Path() + "/lists/");
    // The call before was cancelled, and this one shows that the cancel left the start folder
    // alone.
    next.butSaveCVSClick();
    EXPECT_EQ(prompts.Start, env.Path() + "/lists/");
  }
  TListClipDlg fixed, csv;
  fixed.btnFixedClick();
  csv.btnCSVClick();
  EXPECT_EQ(fixed.GetListClipChoice(), 1);
  EXPECT_EQ(csv.GetListClipChoice(), 2);
  EXPECT_EQ(csv.result(), QDialog::Accepted);
  SetPrompts(&env.prompts);
}

TEST(SmallDialogs, MessageLineBreaks) {
  // CR and LF side by side, in either order, count as one break. "\n\r\n\r" is read as two pairs
  // and gives two line feeds, not four.
  const std::pair<QString, QString> cases[] = {
      {"a\r\nb", "a\nb"}, {"a\n\rb", "a\nb"}, {"a\rb", "a\nb"}, {"a\nb", "a\nb"},
      {"a\r\n\r\nb", "a\n\nb"}, {"a\n\r\n\rb", "a\n\nb"}, {"plain", "plain"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(MessageLineBreaks(in), out) << in.toStdString();
}

// The save chooser offers the whole name with the filter's extension, and a
// change of filter swaps only that extension.
TEST(SmallDialogs, SaveChooserKeepsTheWholeNameAcrossFilters) {
  WTestEnvironment env;
  // A filter is a run of label|pattern pairs, and an index counts pairs from 0, so index 2 is the
  // RTF one.
  const QString reports = "PDF (*.pdf)|*.pdf|HTML (*.htm)|*.htm|Rich Text Format (*.rtf)|*.rtf";
  struct Case {
    QString start;
    QString filter;
    int index;
    QString offered;  // the name in the name field
    int other;        // the filter chosen next
    QString changed;  // the name after that choice
  };
  // An ending is replaced only where it is a filter's extension: "kept.PDF" becomes "kept.pdf",
  // but ".ged - List" and ". Smith - Individual" stay part of the name. An empty name gets no
  // extension.
  const Case cases[] = {
      {"/tmp/tarnwick.ged - List", reports, 0, "tarnwick.ged - List.pdf", 1, "tarnwick.ged - List.htm"},
      {"/tmp/J. Smith - Individual", reports, 0, "J. Smith - Individual.pdf", 2, "J. Smith - Individual.rtf"},
      {"/tmp/kept.PDF", reports, 0, "kept.pdf", 1, "kept.htm"},
      {"/tmp/family.ged", "GEDCOM (*.ged)|*.ged", 0, "family.ged", 0, "family.ged"},
      {"/tmp/", "Comma Sperated Values (*.csv)|*.csv", 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    WFileChooser dialog(nullptr, "Save", WFileChooser::WMode::Save, c.filter, "pdf");
    dialog.StartSave(c.start, c.index);
    // The fields are found by object name. A renamed one gives null, which the assertions below
    // catch before it is used.
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(edit->text(), c.offered) << c.start.toStdString();
    EXPECT_EQ(dialog.Folder(), "/tmp");
    types->setCurrentIndex(c.other);
    EXPECT_EQ(edit->text(), c.changed) << c.start.toStdString();
    EXPECT_EQ(dialog.FilterIndex(), c.other);
  }
  // The list shows each filter's name as written.
  WFileChooser dialog(nullptr, "Save", WFileChooser::WMode::Save, reports, "pdf");
  auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
  ASSERT_NE(types, nullptr);
  QStringList shown;
  for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
  EXPECT_EQ(shown, (QStringList{"PDF (*.pdf)", "HTML (*.htm)", "Rich Text Format (*.rtf)"}));
  EXPECT_EQ(FilterExtension(reports, 2), "rtf");
  // The pattern *.* names no extension, so the result is empty, as it is for index 3, one past the
  // last of the three filters.
  EXPECT_EQ(FilterExtension("All (*.*)|*.*", 0), "");
  EXPECT_EQ(FilterExtension(reports, 3), "");
}

// Boxes asked while their owner is not on the screen yet (the first-run
// questions, the news window) are centred on the screen, not at its corner.
TEST(SmallDialogs, BoxesOfAWindowNotShownYetAreCentredOnTheScreen) {
  WTestEnvironment env;
  WPromptService qt; // the service that shows real boxes
  QWidget owner;     // made, never shown
  const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
  QPoint shownAt;
  // Must be called before the box is opened, because opening blocks in its own event loop. The
  // zero timer fires inside that loop, notes the centre of the box and closes it. The close
  // function is copied, since the parameter is gone by then.
  const auto closeWhenShown = [&](auto close) {
    QTimer::singleShot(0, [&, close] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      shownAt = box->frameGeometry().center();
      close(box);
    });
  };
  closeWhenShown([](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
  EXPECT_FALSE(qt.AskYesNo(&owner, "Tarnwick Quillomar - Updates and News", "Check?"));
  // The distance is the sum of both offsets: 2 pixels off each way still passes, 3 and 2 do not.
  // This leaves room for rounding and the window frame.
  EXPECT_LE((shownAt - middle).manhattanLength(), 4) << shownAt.x() << "," << shownAt.y();
  closeWhenShown([](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click(); });
  EXPECT_EQ(qt.AskYesNoCancel(&owner, "Tarnwick Quillomar", "Default viewer?"), WPromptAnswer::Cancel);
  EXPECT_LE((shownAt - middle).manhattanLength(), 4) << shownAt.x() << "," << shownAt.y();
  QDialog news(&owner);
  news.resize(470, 310);
  closeWhenShown([](QWidget* box) { static_cast<QDialog*>(box)->reject(); });
  // The same rule for a plain dialog of fixed starting size, run through the service and not built
  // by it.
  qt.RunModal(&news);
  EXPECT_LE((shownAt - middle).manhattanLength(), 4) << shownAt.x() << "," << shownAt.y();
}

} // namespace
