// The views' cells over a family whose every date, place and relation
// differs from every other: a column read from another event, person or
// parent shows the wrong text and fails.
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <tuple>

#include "model/settings.h"
#include "tests/support/distinct_family.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/controls/owner_list.h"
#include "ui/views/family_view.h"
#include "ui/views/general_view.h"
#include "ui/views/pedigree_view.h"
#include "ui/views/view_text.h"
#include "ui/views/individual_events.h"

namespace {

using qmtest::DistinctFamily;
using qmtest::ScopedOption;

// Label, date, information, age and the individual a double-click goes to.
using Row = std::tuple<std::string, std::string, std::string, std::string, std::int32_t>;

// Flattens each record into a tuple, keeping the table's order, so one EXPECT_EQ covers a whole
// table: a missing, extra or swapped row fails just as a wrong cell does. Rows that lead to no
// individual carry 0 in the last place.
std::vector<Row> Rows(const std::vector<IndInfoRec>& table) {
  std::vector<Row> rows;
  for (const IndInfoRec& r : table) rows.emplace_back(r.EventType, r.DateText, r.InfoText, r.AgeText, r.RecNo);
  return rows;
}

// Both spouses of one family are viewed in turn, so the same marriage and children must appear
// with the other partner's name, ages counted from the viewer's own birth, and the viewer's own
// relation to each child.
TEST(ViewValues, IndividualViewRowsOfBothSpouses) {
  TestApp();
  qmtest::DefaultNameOptions names;
  ScopedOption chrono(WOptions::Chrono, "F");
  // Off for the base tables, so that no ordinance rows appear in them; the inner block turns it on
  // for one comparison only.
  ScopedOption lds(WOptions::UseLDS, "F");
  DistinctFamily f;
  // Ages worked by hand from each person's birth: Hal was born 1 Jan 1850,
  // Ann 7 Jul 1855. The child rows name the relation of the person viewed.
  const std::string pa = "Pa /Hill/ [I2], (b. 2 FEB 1820, Hull), (d. 4 APR 1890, Hornsea)";
  const std::string ma = "Ma /Moss/ [I3], (b. 5 MAY 1825, Wakefield), (d. 6 JUN 1895, Batley)";
  const std::string kid = "Kid /Hill/ [I5], (b. 10 OCT 1876, Beverley), (d. 11 NOV 1950, Malton)";
  const std::string lil = "Lil /Hill/ [I6], (b. 12 DEC 1878, Whitby), (d. 13 JAN 1960, Scarborough)";
  // Ages are whole years between Hal's birth and the row's date, cut towards zero. Pa was born 29
  // years and 11 months before him, less a day or two, which gives -29 and not -30; Ma's 24 years
  // and 7 months give -24. Without chronological order the parents stand after the burial,
  // although their dates are the earliest.
  const std::vector<Row> hal = {
      {"REF / AFN / Custom", "", "I1 /  / ", "", 0},
      {"Name", "", "Hal /Hill/", "", DistinctFamily::Hal},
      {"Birth", "1 JAN 1850", "York", "-----", 0},
      {"Christening", "8 JAN 1850", "Ripon", "0", 0},
      {"Death", "3 MAR 1920", "Leeds", "70", 0},
      {"Burial", "9 MAR 1920", "Otley", "70", 0},
      {"Father", "2 FEB 1820", pa, "-29", DistinctFamily::Pa},
      {"Mother", "5 MAY 1825", ma, "-24", DistinctFamily::Ma},
      {"Marriage 1 (2)", "5 JUN 1875", "Ann /Ash/, m. 5 JUN 1875, Thirsk", "25", DistinctFamily::Ann},
      {"     Son-Ado", "10 OCT 1876", kid, "26", DistinctFamily::Kid},
      {"     Daughter", "12 DEC 1878", lil, "28", DistinctFamily::Lil},
  };
  EXPECT_EQ(Rows(BuildIndividualEventTable(f.c, nullptr, false, DistinctFamily::Hal)), hal);
  {
    // With LDS: his three ordinances after the burial, the sealing of the
    // family under its marriage row, each with its own date and temple.
    ScopedOption on(WOptions::UseLDS, "T");
    std::vector<Row> withLDS = hal;
    // The later position goes in first. Index 9 is the first child row of the table without LDS,
    // so the sealing lands straight after the marriage at index 8. Had the three ordinances been
    // inserted at 6 before it, the same place would be index 12.
    withLDS.insert(withLDS.begin() + 9, Row{"     LDS Sealed to Spouse", "5 APR 1903", "MESA", "53", 0});
    withLDS.insert(withLDS.begin() + 6, {{"LDS Baptism", "2 JAN 1900", "LOGAN", "50", 0},
                                         {"LDS Endowment", "3 FEB 1901", "MANTI", "51", 0},
                                         {"LDS Sealed To Parents", "4 MAR 1902", "SLAKE", "52", 0}});
    EXPECT_EQ(Rows(BuildIndividualEventTable(f.c, nullptr, false, DistinctFamily::Hal)), withLDS);
  }
  // Ann has no parents in this family, so her marriage follows the burial directly. She married on
  // 5 JUN 1875, a month short of her birthday on 7 JUL: 1875 - 1855 = 20, less one, gives 19. Kid
  // is adopted only on Hal's side and Lil is a stepchild only on Ann's, so a relation read from
  // the wrong parent shows.
  const std::vector<Row> ann = {
      {"REF / AFN / Custom", "", "I4 /  / ", "", 0},
      {"Name", "", "Ann /Ash/", "", DistinctFamily::Ann},
      {"Birth", "7 JUL 1855", "Selby", "-----", 0},
      {"Christening", "14 JUL 1855", "Tadcaster", "0", 0},
      {"Death", "8 AUG 1930", "Goole", "75", 0},
      {"Burial", "15 AUG 1930", "Howden", "75", 0},
      {"Marriage 1 (2)", "5 JUN 1875", "Hal /Hill/, m. 5 JUN 1875, Thirsk", "19", DistinctFamily::Hal},
      {"     Son", "10 OCT 1876", kid, "21", DistinctFamily::Kid},
      {"     Dau-Ste", "12 DEC 1878", lil, "23", DistinctFamily::Lil},
  };
  EXPECT_EQ(Rows(BuildIndividualEventTable(f.c, nullptr, false, DistinctFamily::Ann)), ann);
  // The child's own parent rows carry the relation of each parent.
  const auto kidRows = Rows(BuildIndividualEventTable(f.c, nullptr, false, DistinctFamily::Kid));
  // Stops the test before rows 6 and 7 are read from a shorter table. Those two follow the same
  // six rows, reference to burial, that open Hal's table.
  ASSERT_GE(kidRows.size(), 8u);
  EXPECT_EQ(std::get<0>(kidRows[6]), "Father-Ado");
  EXPECT_EQ(std::get<4>(kidRows[6]), DistinctFamily::Hal);
  EXPECT_EQ(std::get<0>(kidRows[7]), "Mother");
  EXPECT_EQ(std::get<4>(kidRows[7]), DistinctFamily::Ann);
  // A witness row goes to the witnessed event's first principal, not its
  // second, and ages from the witness's own birth (1 Mar 1880).
  f.c.PersonData(DistinctFamily::Zoe)->Witnessed(DistinctFamily::Ann, DistinctFamily::Hal, "2 JUN 1905");
  // Built only after the witnessed event was added, so that the table includes it.
  const auto zoeRows = Rows(BuildIndividualEventTable(f.c, nullptr, false, DistinctFamily::Zoe));
  // Found by its label, since the test makes no claim about where the row stands. The check for
  // end() must come before the iterator is dereferenced.
  const auto witness = std::find_if(zoeRows.begin(), zoeRows.end(), [](const Row& r) { return std::get<0>(r) == "Witness"; });
  ASSERT_NE(witness, zoeRows.end());
  EXPECT_EQ(std::get<1>(*witness), "2 JUN 1905");
  EXPECT_EQ(std::get<3>(*witness), "25");
  EXPECT_EQ(std::get<4>(*witness), DistinctFamily::Ann);
}

TEST(ViewValues, FamilyViewChildRowsAndPanels) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  // Declared before the page and so destroyed after it: the page is filled from a pointer to this
  // collection.
  DistinctFamily f;
  TFamilyPage page;
  page.resize(800, 600);
  WFamilySubject subject;
  WViewContext context;
  context.Collection = &f.c;
  context.Active = DistinctFamily::Hal;
  context.Subject = &subject;
  page.FillPage(context);
  // Children by birth, each column from its own event: sex, birth date,
  // death date, the first spouse.
  const std::vector<std::vector<std::string>> expected = {
      {"", "Kid /Hill/ [I5]", "M", "10 OCT 1876", "11 NOV 1950", "Zoe /Zed/ [I7]"},
      {"", "Lil /Hill/ [I6]", "F", "12 DEC 1878", "13 JAN 1960", ""},
  };
  // Fatal on a mismatch, because the loop below reads exactly two rows.
  ASSERT_EQ(page.ChildRowCount(), 2);
  std::vector<std::vector<std::string>> cells;
  for (int row = 0; row < 2; ++row) {
    cells.emplace_back();
    for (int column = 0; column < 6; ++column)
      cells.back().push_back(page.FamilyGroupGrid()->Model().index(row, column).data().toString().toStdString());
  }
  EXPECT_EQ(cells, expected);
  EXPECT_EQ(page.MarriageInfoLabel()->text(), "5 JUN 1875, Thirsk");
  // The subject's panel shows three lines: name, birth and death, each from
  // its own event.
  EXPECT_EQ(page.Panel(0)->NameString(), "Hal /Hill/ [I1]");
  EXPECT_EQ(page.Panel(0)->BirthString(), "1 JAN 1850, York");
  EXPECT_EQ(page.Panel(0)->DeathString(), "3 MAR 1920, Leeds");
  // Panel 1 is the spouse; panels 2 and 3 are the father and mother of the subject, not of the
  // spouse.
  EXPECT_EQ(page.Panel(1)->NameString(), "Ann /Ash/ [I4]");
  EXPECT_EQ(page.Panel(1)->BirthString(), "7 JUL 1855, Selby");
  EXPECT_EQ(page.Panel(2)->NameString(), "Pa /Hill/ [I2]");
  EXPECT_EQ(page.Panel(3)->NameString(), "Ma /Moss/ [I3]");
}

TEST(ViewValues, PedigreeChildListShowsEachChildsBirthYear) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  DistinctFamily f;
  TPedigreePage page;
  page.resize(900, 600);
  page.show();
  WFamilySubject subject;
  WViewContext context;
  context.Collection = &f.c;
  context.Active = DistinctFamily::Hal;
  context.Subject = &subject;
  page.FillPage(context);
  // The children come in birth order, 1876 before 1878, and the loop below relies on it to match
  // row i with its expected texts.
  ASSERT_EQ(page.PedChildren(), (std::vector<int>{DistinctFamily::Kid, DistinctFamily::Lil}));
  // The cast gives null for a model of another class, so both the model and its source are checked
  // before the loop uses them.
  const auto* model = qobject_cast<const WListModel*>(page.ChildrenList()->model());
  ASSERT_TRUE(model && model->Source());
  // No "+" (neither child has children of its own), no qualifier letter,
  // the birth year (not the death year), the given name.
  const std::vector<QStringList> expected = {{"1876", "Kid"}, {"1878", "Lil"}};
  // The whole list of parts is compared, so a stray marker or qualifier would make it longer than
  // two and fail. The row number is printed with a failure.
  for (int i = 0; i < 2; ++i) {
    std::vector<WListPart> parts;
    model->Source()->ListItemParts(i, 200, parts);
    QStringList texts;
    for (const WListPart& part : parts) texts << part.Text;
    EXPECT_EQ(texts, expected[static_cast<std::size_t>(i)]) << i;
  }
}

TEST(ViewValues, GeneralViewCountsAndSubmitterEachOnItsRow) {
  WTestEnvironment env;
  DistinctFamily f;
  // Counts that all differ: 7 individuals, 3 families, 4 notes, 2 sources.
  for (int i = 0; i < 4; ++i) f.c.AddNote({"note " + std::to_string(i)});
  f.c.AddSource({"Author", "Title"});
  f.c.AddSource({"Author 2", "Title 2"});
  // The single repository has no row among those read here; a count taken from it by mistake would
  // show 1, which matches none of the expected counts.
  f.c.AddRepo("Archive");
  f.c.Submitter = qmtest::FakeSubmitterData{"Sue Mitter", "1 Mill Lane", "Tarnwick", "Yorkshire",
                                            "England", "555-0100", "sue@example.org"};
  TGeneralPage page;
  page.resize(900, 500);
  WViewContext context;
  context.Collection = &f.c;
  context.StatsFileName = "hill.ged";
  context.StatsImporting = "0.020 seconds";
  page.FillPage(context);
  // Reads caption and value together, so a right value beside the wrong caption fails. Only the
  // first "count" rows are read.
  auto rows = [](WGrid* grid, int count) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int row = 0; row < count; ++row)
      out.emplace_back(grid->Model().index(row, 0).data().toString().toStdString(),
                       grid->Model().index(row, 1).data().toString().toStdString());
    return out;
  };
  using Rows = std::vector<std::pair<std::string, std::string>>;
  // Rows is the local alias here and hides the helper function of that name. The file name and
  // importing time are the context's strings, unchanged.
  EXPECT_EQ(rows(page.InfoGridStats(), 8),
            (Rows{{"Name", "hill.ged"}, {"Size", "1,024"}, {"Date", ""}, {"Importing", "0.020 seconds"},
                  {"# Ind", "7"}, {"# Fam", "3"}, {"# Notes", "4"}, {"# Srcs", "2"}}));
  EXPECT_EQ(rows(page.InfoGridSubmitter(), 7),
            (Rows{{"Name", "Sue Mitter"}, {"Addr 1", "1 Mill Lane"}, {"Addr 2", "Tarnwick"}, {"Addr 3", "Yorkshire"},
                  {"Country", "England"}, {"Phone", "555-0100"}, {"Email", "sue@example.org"}}));
}

TEST(ViewValues, FamilyPageTextEachEventOnItsLine) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  DistinctFamily f;
  // An event or parent that is unknown keeps its line, with the label and its padding but no
  // value: Lil's "Chr:" and "Burial:", Ann's "Father:" and "Mother:". The trailing blanks are part
  // of the comparison.
  const std::vector<std::string> lines = {
      "FAMILY GROUP", "", "HUSBAND", "Name:    Hal /Hill/ [I1]", "Birth:   1 JAN 1850, York",
      "Chr:     8 JAN 1850, Ripon", "Death:   3 MAR 1920, Leeds", "Burial:  9 MAR 1920, Otley",
      "Father: Pa /Hill/ [I2]", "Mother: Ma /Moss/ [I3]", "", "WIFE", "Name:    Ann /Ash/ [I4]",
      "Birth:   7 JUL 1855, Selby", "Chr:     14 JUL 1855, Tadcaster", "Death:   8 AUG 1930, Goole",
      "Burial:  15 AUG 1930, Howden", "Father: ", "Mother: ", "", "Child 1", "Name:    Kid /Hill/ [I5]",
      "Sex:     M", "Birth:   10 OCT 1876, Beverley", "Chr:     17 OCT 1876, Driffield", "Death:   11 NOV 1950, Malton",
      "Burial:  18 NOV 1950, Pickering", "", "Child 2", "Name:    Lil /Hill/ [I6]", "Sex:     F",
      "Birth:   12 DEC 1878, Whitby", "Chr:     ", "Death:   13 JAN 1960, Scarborough", "Burial:  "};
  std::string expected;
  // Every line ends in CR LF, the last one included.
  for (const std::string& line : lines) expected += line + "\r\n";
  // The text must be the same whichever spouse is the subject: Hal stays under HUSBAND and Ann
  // under WIFE even when she is the one asked for.
  for (const std::int32_t subject : {std::int32_t(DistinctFamily::Hal), std::int32_t(DistinctFamily::Ann)}) {
    const auto text = FamilyPageText(f.c, subject, DistinctFamily::Family);
    // The result can be empty, so it is tested before being dereferenced; a failure here ends the
    // test without trying the next subject.
    ASSERT_TRUE(text) << subject;
    EXPECT_EQ(*text, expected) << subject;
  }
}

} // namespace
