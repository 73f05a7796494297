// Each report's values on their own rows, over a family whose every date,
// place, name and count differs from every other: a value printed on
// another row, or read from another event, person or count, fails.
#include "output/reports/report_family.h"
#include "output/reports/report_info.h"
#include "tests/reports/report_test_app.h"
#include "tests/support/distinct_family.h"

#include <gtest/gtest.h>

using qmtest::DistinctFamily;
using qmtest::ScopedOption;

namespace {

// The rows from the first that begins with `first` up to the last before
// the one that begins with `end` (the page footer).
std::vector<std::string> RowsBetween(const std::vector<std::string>& rows, const std::string& first,
                                     const std::string& end) {
  auto from = std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(first, 0) == 0; });
  auto to = std::find_if(from, rows.end(), [&](const std::string& r) { return r.rfind(end, 0) == 0; });
  return std::vector<std::string>(from, to);
}

class ReportRowsTest : public ::testing::Test {
protected:
  // First, so that the options below start from a fresh settings file.
  const bool app = (ReportTestApp(), true);
  qmtest::DefaultNameOptions names;
  DistinctFamily f;
};

TEST_F(ReportRowsTest, FamilyGroupSheetRowByRow) {
  // Worked from the fixture: the husband block, the wife block, then the
  // children sorted by birth, each row's caption beside its own date and
  // place. The wife has no parents and no Married row.
  const std::vector<std::string> expected = {
      "Husband|Hal /Hill/",
      "Born|1 JAN 1850|Place|York",
      "Christened|8 JAN 1850|Place|Ripon",
      "Died|3 MAR 1920|Place|Leeds",
      "Buried|9 MAR 1920|Place|Otley",
      "Married|5 JUN 1875|Place|Thirsk",
      "Father|Pa /Hill/",
      "Mother|Ma /Moss/",
      "Wife|Ann /Ash/",
      "Born|7 JUL 1855|Place|Selby",
      "Christened|14 JUL 1855|Place|Tadcaster",
      "Died|8 AUG 1930|Place|Goole",
      "Buried|15 AUG 1930|Place|Howden",
      "Father",
      "Mother",
      "Children",
      "M|Kid /Hill/",
      "Born|10 OCT 1876|Place|Beverley",
      "Christened|17 OCT 1876|Place|Driffield",
      "Died|11 NOV 1950|Place|Malton",
      "Buried|18 NOV 1950|Place|Pickering",
      "Spouse|Zoe /Zed/",
      "Married|20 SEP 1900|Place|Bridlington",
      "F|Lil /Hill/",
      "Born|12 DEC 1878|Place|Whitby",
      "Christened|Place",
      "Died|13 JAN 1960|Place|Scarborough",
      "Buried|Place",
      "Spouse",
      "Married|Place",
  };
  // With LDS the ordinances stand on the rows beside the events: the
  // couple's B, E and SP on the second to fourth rows, the husband's SS (of
  // the printed family) on the Married row; a child's B, E and SP on its
  // first three rows and SS (of its own first family) on its Married row. A
  // baptism without a temple reads "Live".
  std::vector<std::string> withLDS = expected;
  const std::pair<std::size_t, const char*> ldsColumn[] = {
      {1, "|LDS Ordinance Dates|Temple"}, {2, "|B|2 JAN 1900|LOGAN"},  {3, "|E|3 FEB 1901|MANTI"},
      {4, "|SP|4 MAR 1902|SLAKE"},        {5, "|SS|5 APR 1903|MESA"},  {9, "|LDS Ordinance Dates|Temple"},
      {10, "|B|6 MAY 1904|Live"},         {11, "|E|7 JUN 1905|OGDEN"}, {12, "|SP|8 JUL 1906|PROVO"},
      {17, "|B|9 AUG 1907|IDAHO"},        {18, "|E|10 SEP 1908|BOISE"}, {19, "|SP|11 OCT 1909|RENO"},
      {22, "|SS|12 NOV 1910|DENVR"},      {24, "|B"},                   {25, "|E"},
      {26, "|SP"},                        {29, "|SS"}};
  for (const auto& [row, lds] : ldsColumn)
    withLDS[row] += lds;
  withLDS.insert(withLDS.begin() + 16, "LDS Ordinance Dates|Temple"); // above the children's column
  // The same sheet whichever spouse the report is asked for.
  for (const char* useLDS : {"F", "T"}) {
    ScopedOption lds(WOptions::UseLDS, useLDS);
    for (const std::int32_t individual : {std::int32_t(DistinctFamily::Hal), std::int32_t(DistinctFamily::Ann)}) {
      DistinctFamily fresh;
      TReportFamilyForm form;
      form.SetReportCollection(&fresh.c);
      form.SetReportIndividual(individual);
      form.SetFamilySpouse(individual == DistinctFamily::Hal ? DistinctFamily::Ann : DistinctFamily::Hal);
      form.SetFamilyNumber(DistinctFamily::Family);
      const WReportDocument doc = form.Prepare();
      ASSERT_EQ(doc.PageCount(), 1);
      EXPECT_EQ(RowsBetween(PageRows(doc, 0), "Husband", "Printed by Quillomar"),
                *useLDS == 'T' ? withLDS : expected)
          << individual << " LDS " << useLDS;
    }
  }
}

TEST_F(ReportRowsTest, GeneralReportCountsEachOnItsRow) {
  // Counts that all differ: 7 individuals, 3 families, 4 notes, 2 sources,
  // and a repository that no row counts.
  for (int i = 0; i < 4; ++i)
    f.c.AddNote({"note " + std::to_string(i)});
  f.c.AddSource({"Author", "Title"});
  f.c.AddSource({"Author 2", "Title 2"});
  f.c.AddRepo("Archive");
  TReportInfoForm form;
  form.SetReportCollection(&f.c);
  form.SetReportFileName("/home/ann/hill.ged");
  f.c.Submitter = qmtest::FakeSubmitterData{"Sue Mitter", "1 Mill Lane", "Tarnwick", "Yorkshire",
                                            "England", "555-0100", "sue@example.org"};
  const WReportDocument doc = form.Prepare();
  const std::vector<std::string> rows = PageRows(doc, 0);
  const std::vector<std::string> expected = {"File Name|/home/ann/hill.ged", "File Size|1,024 bytes", "File Date",
                                             "# Individuals|7", "# Families|3", "# Notes|4", "# Sources|2"};
  EXPECT_EQ(RowsBetween(rows, "File Name", "Printed by Quillomar"), expected);
  EXPECT_EQ(RowsBetween(rows, "Name", "File Information"),
            (std::vector<std::string>{"Name|Sue Mitter", "Address 1|1 Mill Lane", "Address 2|Tarnwick",
                                      "Address 3|Yorkshire", "Country|England", "Phone|555-0100",
                                      "Email|sue@example.org"}));
}

TEST_F(ReportRowsTest, IndividualReportRowByRow) {
  // Hal: his four vital events, his natural parents, his marriage and the
  // children labelled with his relation to each: Kid is his adopted son, Lil
  // his daughter (child labels begin with three blanks). The Notes heading
  // stands, with no note under it.
  TReportIndForm form;
  form.SetReportCollection(&f.c);
  form.SetReportIndividual(DistinctFamily::Hal);
  const std::vector<std::string> hal = {
      "Birth|1 JAN 1850, York",
      "Chr|8 JAN 1850, Ripon",
      "Death|3 MAR 1920, Leeds",
      "Burial|9 MAR 1920, Otley",
      "Parents",
      "Father|Pa /Hill/ [I2], (b. 2 FEB 1820, Hull), (d. 4 APR 1890, Hornsea)",
      "Mother|Ma /Moss/ [I3], (b. 5 MAY 1825, Wakefield), (d. 6 JUN 1895, Batley)",
      "Marriages",
      "Marriage 1|Ann /Ash/, m. 5 JUN 1875, Thirsk",
      "   Son-Ado|Kid /Hill/ [I5], (b. 10 OCT 1876, Beverley), (d. 11 NOV 1950, Malton)",
      "   Daughter|Lil /Hill/ [I6], (b. 12 DEC 1878, Whitby), (d. 13 JAN 1960, Scarborough)",
      "Notes",
  };
  EXPECT_EQ(RowsBetween(PageRows(form.Prepare(), 0), "Birth", "Printed by Quillomar"), hal);

  // Ann, the wife: Kid is her own son, Lil her step-daughter.
  DistinctFamily fresh;
  TReportIndForm wife;
  wife.SetReportCollection(&fresh.c);
  wife.SetReportIndividual(DistinctFamily::Ann);
  const std::vector<std::string> rows = PageRows(wife.Prepare(), 0);
  const std::vector<std::string> ann = {
      "Marriage 1|Hal /Hill/, m. 5 JUN 1875, Thirsk",
      "   Son|Kid /Hill/ [I5], (b. 10 OCT 1876, Beverley), (d. 11 NOV 1950, Malton)",
      "   Dau-Ste|Lil /Hill/ [I6], (b. 12 DEC 1878, Whitby), (d. 13 JAN 1960, Scarborough)",
      "Notes",
  };
  EXPECT_EQ(RowsBetween(rows, "Marriage 1", "Printed by Quillomar"), ann);
  // With LDS, the ordinances each on their row, and a sealing line under
  // each marriage and child row.
  {
    ScopedOption lds(WOptions::UseLDS, "T");
    const std::vector<std::string> withLDS = PageRows(form.Prepare(), 0);
    EXPECT_EQ(RowsBetween(withLDS, "LDS Events", "Parents"),
              (std::vector<std::string>{"LDS Events", "Baptism|2 JAN 1900, LOGAN", "Endowment|3 FEB 1901, MANTI",
                                        "Sealed to Par.|4 MAR 1902, SLAKE"}));
  }
  EXPECT_EQ(RowsBetween(rows, "Birth", "Parents"),
            (std::vector<std::string>{"Birth|7 JUL 1855, Selby", "Chr|14 JUL 1855, Tadcaster",
                                      "Death|8 AUG 1930, Goole", "Burial|15 AUG 1930, Howden"}));
}

} // namespace
