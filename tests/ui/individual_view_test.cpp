// The Individual view's rows and ages, over small families and the sample.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "model/date.h"
#include "model/settings.h"
#include "readers/reader_chooser.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/views/individual_events.h"
#include "ui/views/individual_view.h"

namespace {

using qmtest::FakeCollection;
using qmtest::ScopedOption;

TEST(FormatEventAge, Table) {
  struct Case {
    const char* reference;
    const char* date;
    bool christening;
    const char* age;
  };
  const Case cases[] = {
      {"1 JAN 1900", "1 JAN 1900", false, "-----"},
      {"1 JAN 1900", "2 JAN 1950", false, "50"},
      {"1 JAN 1900", "1 JUN 1869", false, "-30"}, // a parent born before
      {"1 JAN 1900", "1 JUN 1899", false, "0"},   // under a year: never "-0"
      {"1 JAN 1900", "1 JAN 1912", true, "[12]"},
      {"1 JAN 1900", "1 JUN 1896", true, "[-3]"},
      {"1 JAN 1900", "", false, ""},
      {"1 JAN 1900", "JAN", false, ""}, // no year
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " / " + c.date);
    WDate reference(c.reference), date(c.date);
    EXPECT_EQ(FormatEventAge(&reference, &date, c.christening), c.age);
  }
  WDate date("1950");
  EXPECT_EQ(FormatEventAge(nullptr, &date, false), "");
}

std::vector<std::string> Labels(const std::vector<IndInfoRec>& rows) {
  std::vector<std::string> out;
  for (const IndInfoRec& r : rows) out.push_back(r.EventType);
  return out;
}

// 1 Ann, christened only, her parents 2 and 3, a second parent family 4+5,
// married 6 without a date, one child 7.
struct Ann {
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  Ann() {
    c.Person("Ann /Roe/", 'F').Christened("1 JAN 1900", "York").Died("5 MAY 1960");
    c.Person("Tom /Roe/", 'M').Born("1 JUN 1869");
    c.Person("Eve /Roe/", 'F').Born("1875");
    c.Person("Sam /Poe/", 'M');
    c.Person("Ida /Poe/", 'F');
    c.Person("Max /Kay/", 'M').Born("1898");
    c.Person("Lot /Kay/", 'F').Born("1 JUN 1925");
    c.Family(2, 3).Child(1);
    c.Family(4, 5).Child(1);
    c.Family(6, 1).Child(7);
  }
};

TEST(IndividualEvents, RowsWithoutChronologicalOrder) {
  TestApp();
  Ann a;
  ScopedOption chrono(WOptions::Chrono, "F");
  a.c.Kind() = 2;
  const auto rows = BuildIndividualEventTable(a.c, nullptr, false, 1);
  const std::vector<std::string> expected = {
      "REF / AFN / Custom", "Name", "Birth", "Christening", "Death", "Burial",
      "Father (P)", "Mother (P)", "Father", "Mother", "Marriage 1 (1)", "     Daughter"};
  a.c.Kind() = 1;
  EXPECT_EQ(Labels(BuildIndividualEventTable(a.c, nullptr, false, 1)), expected);
  EXPECT_EQ(rows[0].EventType, "RIN / AFN / Custom"); // not a GEDCOM file
  EXPECT_EQ(rows[1].RecNo, 1);
  EXPECT_EQ(rows[1].InfoText, "Ann /Roe/");
  // Christened only: ages in brackets, the christening itself "-----".
  EXPECT_EQ(rows[3].AgeText, "-----");
  EXPECT_EQ(rows[3].InfoText, "York");
  EXPECT_EQ(rows[4].AgeText, "[60]");
  EXPECT_EQ(rows[6].RecNo, 2);
  EXPECT_EQ(rows[6].AgeText, "[-30]");
  EXPECT_EQ(rows[10].RecNo, 6);
  EXPECT_EQ(rows[10].InfoText.rfind("Max /Kay/, m. ", 0), 0u);
  EXPECT_EQ(rows[11].RecNo, 7);
  EXPECT_EQ(rows[11].AgeText, "[25]");
}

TEST(IndividualEvents, ChronologicalOrder) {
  TestApp();
  Ann a;
  ScopedOption chrono(WOptions::Chrono, "T");
  a.c.Kind() = 2;
  const auto rows = BuildIndividualEventTable(a.c, nullptr, false, 1);
  // Missing Birth and Burial rows go; ID and Name stay on top; rows without
  // a usable date come first (by label, their texts being equal), then the
  // rest by date; marriages lose their number and children their indent.
  const std::vector<std::string> expected = {
      "RIN / AFN / Custom", "Name",        "Father",   "Marriage", "Mother",
      "Father (P)",         "Mother (P)", "Christening", "Daughter", "Death"};
  EXPECT_EQ(Labels(rows), expected);
}

TEST(IndividualEvents, AFamilyWithoutAMarriageEvent) {
  TestApp();
  Ann a;
  a.c.Kind() = 2;
  a.c.FamilyData(3)->NoMarriageEvent = true; // Ann and Max
  {
    ScopedOption chrono(WOptions::Chrono, "F");
    const auto rows = BuildIndividualEventTable(a.c, nullptr, false, 1);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[10].EventType, "Marriage 1 (1)");
    EXPECT_EQ(rows[10].InfoText.rfind("[Created by Quillomar] Max /Kay/, m. ", 0), 0u) << rows[10].InfoText;
  }
  ScopedOption chrono(WOptions::Chrono, "T");
  const auto rows = BuildIndividualEventTable(a.c, nullptr, false, 1);
  EXPECT_EQ(Labels(rows), (std::vector<std::string>{"RIN / AFN / Custom", "Name", "Father", "Mother",
                                                    "Father (P)", "Mother (P)", "Christening",
                                                    "Daughter", "Death"}));
}

TEST(IndividualEvents, SingleParentFamilyHasNoMark) {
  TestApp();
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  c.Person("Kid /Roe/", 'M').Born("1 JAN 1900");
  c.Person("Dad /Roe/", 'M').Born("1 JUN 1899");
  c.Family(2, 0).Child(1);
  const auto rows = BuildIndividualEventTable(c, nullptr, false, 1);
  ASSERT_EQ(rows.size(), 4u); // ID, Name, Father, Birth (Chrono drops the rest)
  EXPECT_EQ(rows[2].EventType, "Father");
  EXPECT_EQ(rows[2].AgeText, "0"); // under a year before: no minus sign
  EXPECT_EQ(rows[3].AgeText, "-----");
  EXPECT_TRUE(BuildIndividualEventTable(c, nullptr, false, 9).empty());
}

TEST(IndividualEvents, SampleFile) {
  WTestEnvironment env;
  std::string reason;
  auto c = OpenCollectionForFile(QM_SOURCE_DIR "/samples/tarnwick.ged", reason);
  ASSERT_NE(c, nullptr) << reason;
  ASSERT_TRUE(c->Open());
  ScopedOption chrono(WOptions::Chrono, "T");
  // John (4): born 3 JUN 1828, christened, a residence, died 1899, parents
  // William (1802) and Margaret (ABT 1805), married Sarah in 1853.
  const auto rows = BuildIndividualEventTable(*c, nullptr, false, 4);
  std::map<std::string, std::string> ages;
  for (const IndInfoRec& r : rows) ages[r.EventType] = r.AgeText;
  EXPECT_EQ(rows[0].EventType, "REF / AFN / Custom");
  EXPECT_EQ(ages["Birth"], "-----");
  EXPECT_EQ(ages["Christening"], "0");
  EXPECT_EQ(ages["Death"], "71");
  EXPECT_EQ(ages["Father"], "-26");
  EXPECT_EQ(ages["Marriage"], "24");
  // In date order after ID and Name: parents, birth, christening, ...
  EXPECT_EQ(rows[2].EventType, "Father");
  EXPECT_EQ(rows[4].EventType, "Birth");
  EXPECT_EQ(rows.back().EventType, "Death");
  for (const IndInfoRec& r : rows) {
    if (r.EventType == "Birth") {
      EXPECT_EQ(r.SourcesText.rfind("1) ", 0), 0u);
    }
  }
}

// William (1): two spouse families, an occupation with its value as the
// note, an individual note and cited events; every row in the order built.
TEST(IndividualEvents, SampleFileInFileOrder) {
  WTestEnvironment env;
  std::string reason;
  auto c = OpenCollectionForFile(QM_SOURCE_DIR "/samples/tarnwick.ged", reason);
  ASSERT_NE(c, nullptr) << reason;
  ASSERT_TRUE(c->Open());
  ScopedOption chrono(WOptions::Chrono, "F");
  struct Row {
    int recNo;
    const char* type;
    const char* date;
    const char* infoStart;
    const char* age;
    bool notes, sources;
  };
  const Row expected[] = {
      {0, "REF / AFN / Custom", "", "", "", true, false},
      {1, "Name", "", "William /Tarnwick/", "", false, false},
      {0, "Birth", "12 MAR 1802", "Tarnwick, Yorkshire, England", "-----", false, true},
      {0, "Christening", "", "", "", false, false},
      {0, "Death", "4 JAN 1871", "Tarnwick, Yorkshire, England", "68", false, false},
      {0, "Burial", "9 JAN 1871", "St Mary's churchyard, Tarnwick", "68", false, false},
      {0, "Occupation", "", "Occupation", "", true, false},
      {2, "Marriage 1 (3)", "10 MAY 1827", "Margaret /Ellison/, m. 10 MAY 1827, St Mary's, Tarnwick",
       "25", false, true},
      {4, "     Son", "3 JUN 1828", "John /Tarnwick/", "26", false, false},
      {5, "     Daughter", "14 APR 1831", "Mary /Tarnwick/", "29", false, false},
      {6, "     Son", "30 SEP 1835", "Thomas /Tarnwick/", "33", false, false},
      {3, "Marriage 2 (2)", "22 SEP 1842", "Hélène /Dubois/, m. 22 SEP 1842, Rouen", "40",
       false, false},
      {7, "     Daughter", "8 JUL 1845", "Amélie /Tarnwick/", "43", false, false},
      {8, "     Son", "BET 1847 AND 1848", "Édouard /Tarnwick/", "44", false, false},
  };
  const auto rows = BuildIndividualEventTable(*c, nullptr, false, 1);
  ASSERT_EQ(rows.size(), std::size(expected));
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const IndInfoRec& r = rows[i];
    const Row& e = expected[i];
    EXPECT_EQ(r.RecNo, e.recNo);
    EXPECT_EQ(r.EventType, e.type);
    EXPECT_EQ(r.DateText, e.date);
    EXPECT_EQ(r.InfoText.rfind(e.infoStart, 0), 0u) << r.InfoText;
    EXPECT_EQ(r.AgeText, e.age);
    EXPECT_EQ(!r.NotesText.empty(), e.notes);
    EXPECT_EQ(!r.SourcesText.empty(), e.sources);
  }
  EXPECT_EQ(rows[6].NotesText, "Miller");
  EXPECT_EQ(rows[0].NotesText.rfind("William ran the mill", 0), 0u);
  // Relatives carry their own notes: John's father row shows William's.
  const auto john = BuildIndividualEventTable(*c, nullptr, false, 4);
  ASSERT_GT(john.size(), 7u);
  EXPECT_EQ(john[7].EventType, "Father");
  EXPECT_EQ(john[7].NotesText, rows[0].NotesText);
  EXPECT_EQ(john[8].EventType, "Mother");
  EXPECT_EQ(john[8].AgeText, "-23"); // ABT 1805 against 3 JUN 1828
}

TEST(IndividualPage, SelectionIsClippedToRowOne) {
  WTestEnvironment env;
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  c.Person("Big /One/", 'M').Born("1900").Died("1950").Buried("1950").Christened("1900");
  c.Person("Small /One/", 'F');
  TIndividualPage page;
  page.resize(600, 400);
  page.FillIndividualPage(&c, nullptr, 1, false);
  page.GridIndividual()->SelectRow(5);
  EXPECT_EQ(page.SelectedRow(), 5);
  page.FillIndividualPage(&c, nullptr, 2, false); // two rows only
  EXPECT_EQ(page.SelectedRow(), 1);
  EXPECT_EQ(page.GridIndividual()->SelectedRow(), 1);
  // A double-click goes to the row's individual; the ID row names nobody.
  QList<int> chosen;
  QObject::connect(&page, &TIndividualPage::IndividualChosen, [&](int n) { chosen << n; });
  WGrid* grid = page.GridIndividual();
  emit grid->doubleClicked(grid->Model().index(0, 2));
  emit grid->doubleClicked(grid->Model().index(1, 2));
  EXPECT_EQ(chosen, QList<int>{2});
  page.FillIndividualPage(nullptr, nullptr, 0, false); // no file: empty
  EXPECT_EQ(page.GridIndividual()->RowCount(), 0);
  EXPECT_TRUE(page.MemIndNotes()->toPlainText().isEmpty());
}

// The strip above the grid names the individual shown in raw-data mode
// too, and is blank once no file is open.
TEST(IndividualPage, TopStripFollowsTheIndividualInRawModeAndClears) {
  WTestEnvironment env;
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  c.Person("Adam /One/", 'M').Changed("1 JAN 2000");
  c.Person("Eve /One/", 'F').Changed("2 FEB 2002");
  TIndividualPage page;
  page.FillIndividualPage(&c, nullptr, 1, false);
  EXPECT_EQ(page.LabTopInfoSex()->text(), "M");
  page.SetRawDataMode(true);
  page.FillIndividualPage(&c, nullptr, 2, false);
  EXPECT_EQ(page.LabTopInfoSex()->text(), "F");
  EXPECT_EQ(page.LabTopInfoModify()->text(), "2 FEB 2002");
  page.SetRawDataMode(false);
  page.FillIndividualPage(nullptr, nullptr, 0, false);
  EXPECT_TRUE(page.LabTopInfoSex()->text().isEmpty());
  EXPECT_TRUE(page.LabTopInfoModify()->text().isEmpty());
}

// The notes group's caption follows the "TMG Sentence" box as it is
// clicked, not only when the options are applied again.
TEST(IndividualPage, NotesCaptionFollowsTheSentenceBox) {
  WTestEnvironment env;
  TIndividualPage page;
  WOptions::SetOptionBool(WOptions::TMGTagSent, true);
  page.ApplyOptions(5); // a TMG project
  QCheckBox* box = page.CbTopInfoTMGSentence();
  EXPECT_EQ(page.NotesGroup()->title(), "Notes / Construction Sentence");
  const std::pair<bool, const char*> clicks[] = {{false, "Notes"}, {true, "Notes / Construction Sentence"}};
  for (const auto& [on, caption] : clicks) {
    box->click();
    EXPECT_EQ(WOptions::GetOptionBool(WOptions::TMGTagSent), on);
    EXPECT_EQ(page.NotesGroup()->title(), caption);
  }
  page.ApplyOptions(1); // a GEDCOM file: no sentences whatever the option
  EXPECT_EQ(page.NotesGroup()->title(), "Notes");
}

} // namespace
