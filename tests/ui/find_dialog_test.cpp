// The find dialog: its five modes, the searches, the marriages list and
// the search button when searching as you type is off.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "model/analysis/sorted_lists.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"
#include "tests/support/script_people.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/dialogs/find_dialog.h"

namespace {

using qmtest::FakeCollection;

// 60 people: 1-55 "P<n> /Filler/", then Smiths and a few custom IDs.
struct People {
  FakeCollection c;
  // People are numbered in the order they are added, and the tests rely on those numbers. Insert
  // anyone before the end and the expected results shift.
  People() {
    for (int i = 1; i <= 55; ++i) c.Person("P" + std::to_string(i) + " /Filler/", 'M');
    c.Person("Adam /Smith/", 'M').Custom("C20");    // 56
    c.Person("John /Smith/", 'M').Custom("C10");    // 57
    c.Person("Joan /Smith/", 'F').Custom("C11");    // 58
    // Has a christening but no birth, for the bracketed date in the birth column.
    c.Person("Mary /Brown/", 'F').Born(std::nullopt).Christened("1800"); // 59
    c.Person("Kid /Smith/", 'M').Born("1830");     // 60
    c.Family(57, 59).Child(60);
    // A second family of John's with no spouse (0), which must still get its own line in the
    // marriages list.
    c.Family(57, 0);
    // Each file ID repeats the person's number, so "57" and "I57" can be expected to find the same
    // person.
    for (int i = 1; i <= 60; ++i) c.PersonData(i)->ID = "I" + std::to_string(i);
  }
};

// The four sorted lists point into `people`, which is declared before them and so is filled first
// and destroyed last. A dialog borrows the lists, so it must not outlive the fixture; the tests
// keep theirs in a local variable.
class FindDialogTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  People people;
  WColSortIterator custom{"", &people.c, 60}, surname{"", &people.c, 60}, full{"", &people.c, 60},
      id{"", &people.c, 60};
  // The start person has to be set before FormShow. Options that shape the dialog are also set
  // before calling this.
  std::unique_ptr<TWFindDlg> Dialog(int start) {
    auto d = std::make_unique<TWFindDlg>(nullptr, WFindLists{&custom, &surname, &full, &id}, nullptr, &people.c);
    d->SetSelectedIndex(start);
    d->FormShow();
    return d;
  }
  // Turns the current row into a person's number, since the row depends on the sort order of the
  // mode in use.
  static int Chosen(TWFindDlg& d) { return d.FindDlgList()->IndividualAt(d.CurrentRow()); }
};

TEST_F(FindDialogTest, FiveModesAndTheirSearches) {
  auto d = Dialog(1);
  EXPECT_EQ(d->CountLabel()->text(), "60 Individuals");
  EXPECT_EQ(d->ModeButton(FindModeRIN)->text(), "REF"); // a GEDCOM file
  struct Case {
    int mode;
    const char* text;
    int individual;
  };
  // The expected person is the first match in the mode's sort order. The Smiths sort as Adam,
  // Joan, John, Kid, so "smi" stops at Adam (56) and "smi, jo" at Joan (58), ahead of John. Custom
  // IDs sort as C10, C11, C20, so "C1" gives C10, which is John (57).
  const Case cases[] = {
      {FindModeIndex, "58", 58},      {FindModeIndex, "999", 60}, // capped at the count
      {FindModeRIN, "57", 57},        {FindModeRIN, "I57", 57},   // the prefix only when missing
      {FindModeCustom, "C1", 57},     {FindModeSurname, "smi, jo", 58},
      {FindModeSurname, "smi", 56},   {FindModeGiven, "jo", 58},
      {FindModeGiven, "john", 57},
  };
  // One dialog serves all the cases. The mode is set first, because changing the text searches at
  // once in the mode then current.
  for (const Case& c : cases) {
    d->SetFindMode(c.mode);
    d->SearchEdit()->setText(QString::fromLatin1(c.text)); // searching as you type
    EXPECT_EQ(Chosen(*d), c.individual) << c.mode << " " << c.text;
    EXPECT_EQ(d->IndividualPanel()->Tag(), c.individual) << c.text;
  }
  // The option remembers the mode: 4 is "Name Surname".
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::FindDlg), 4);
  // Column 1: the custom ID in Custom mode, the file's ID again after it.
  d->SetFindMode(FindModeCustom);
  EXPECT_EQ(d->IndGrid()->Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Custom ID");
  d->SetFindMode(FindModeSurname);
  EXPECT_EQ(d->IndGrid()->Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "REF");
  // The search text follows a selection: "surname, given".
  d->MoveToIndividual(59);
  EXPECT_EQ(d->SearchEdit()->text(), "Brown, Mary");
  // CurrentRow counts from 1 and the model's rows from 0, hence the subtraction.
  const QModelIndex birth = d->IndGrid()->Model().index(d->CurrentRow() - 1, 3);
  EXPECT_EQ(birth.data().toString(), "[1800]"); // no birth: the christening in brackets
}

// Types names in lower, upper and mixed case, with accents and in several scripts, and expects the
// one person who bears each.
TEST(FindDialogScripts, ANameTypedInAnyCaseIsFoundInEveryScript) {
  WTestEnvironment env;
  FakeCollection c;
  qmtest::AddScriptPeople(c);
  WColSortIterator custom{"", &c, 8}, surname{"", &c, 8}, full{"", &c, 8}, id{"", &c, 8};
  TWFindDlg d(nullptr, WFindLists{&custom, &surname, &full, &id}, nullptr, &c);
  // Begins on person 2, so the first case, which expects person 1, cannot pass unless the search
  // really moves the selection.
  d.SetSelectedIndex(2);
  d.FormShow();
  const struct {
    int mode;
    const char* typed; // UTF-8
    int individual;
  } cases[] = {
      {FindModeGiven, "łuk", 1},           {FindModeGiven, "ŁUK", 1},       {FindModeGiven, "Łuk", 1},
      {FindModeSurname, "wiśniewski", 1},  {FindModeSurname, "DVOŘÁK, antonín", 2},
      {FindModeSurname, "петров", 3},      {FindModeGiven, "ИВАН", 3},      {FindModeSurname, "ΠΑΠΑΔΌΠΟΥΛΟΣ", 4},
      {FindModeSurname, "כהן", 5},         {FindModeGiven, "泽东", 6},      {FindModeSurname, "nguyễn", 7},
      {FindModeSurname, "œhlenschläger", 8}, {FindModeGiven, "šárka", 8},
  };
  for (const auto& k : cases) {
    d.SetFindMode(k.mode);
    d.SearchEdit()->setText(QString::fromUtf8(k.typed));
    EXPECT_EQ(d.FindDlgList()->IndividualAt(d.CurrentRow()), k.individual) << k.typed;
  }
}

TEST_F(FindDialogTest, StartIndividualParentsAndMarriages) {
  // Kid is the child of family 57 and 59, which fills both parent panels.
  auto d = Dialog(60);
  EXPECT_EQ(Chosen(*d), 60);
  EXPECT_EQ(d->FatherPanel()->Tag(), 57);
  EXPECT_EQ(d->MotherPanel()->Tag(), 59);
  d->MoveToIndividual(d->FatherPanel()->Tag()); // a double-click on the father
  EXPECT_EQ(Chosen(*d), 57);
  EXPECT_EQ(d->MarriagesLabel()->text(), "Marriages (2)");
  // The lines are Mary as spouse, Kid as her child, then the spouse not entered. The assertion
  // guards the indexing below.
  ASSERT_EQ(d->MarriageLines().size(), 3u);
  EXPECT_TRUE(d->MarriageLines()[0].IsSpouseLine);
  EXPECT_EQ(d->MarriageLines()[1].Individual, 60);
  EXPECT_EQ(d->MarriagesList()->model()->index(0, 0).data().toString(), "Spouse: Mary /Brown/");
  EXPECT_EQ(d->MarriagesList()->model()->index(2, 0).data().toString(), "Spouse: <Not Entered>");
  d->OKClick();
  EXPECT_EQ(d->GetSelectedIndex(), 57);
  EXPECT_EQ(d->result(), QDialog::Accepted);
}

TEST_F(FindDialogTest, WithoutSearchAsYouTypeTheFirstOKSearches) {
  // Both options are set before the dialog is made, so that it opens in Index mode with its search
  // button showing.
  WOptions::SetOptionBool(WOptions::AutoSearch, false);
  WOptions::SetOptionInt(WOptions::FindDlg, 1); // Index mode
  auto d = Dialog(1);
  EXPECT_FALSE(d->SearchButton()->isHidden());
  d->SearchEdit()->setText("5");
  EXPECT_EQ(Chosen(*d), 1); // typed, not searched
  EXPECT_TRUE(d->SearchButton()->isEnabled());
  // With typed text still waiting, OK runs the search and leaves the dialog open. The next OK has
  // nothing left to search for and accepts the person found.
  d->OKClick();
  EXPECT_EQ(Chosen(*d), 5);
  EXPECT_NE(d->result(), QDialog::Accepted);
  d->OKClick();
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->GetSelectedIndex(), 5);
}

} // namespace
