// The Individual report of a GEDCOM 7 file: date phrases and calendar words
// on their event rows, the shared note under Notes.
#include "output/reports/report_info.h"
#include "readers/reader_chooser.h"
#include "tests/reports/report_test_app.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ReportGedcom7, IndividualReportRows) {
  ReportTestApp();
  std::string reason;
  auto c = OpenCollectionForFile(std::string(QM_SOURCE_DIR) + "/tests/fixtures/gedcom/gedcom7.ged", reason);
  ASSERT_TRUE(c) << reason;
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  TReportIndForm form;
  form.SetReportCollection(c.get());
  form.SetReportIndividual(1);
  const std::vector<std::string> rows = PageRows(form.Prepare(), 0);
  // Each event as "date, place" (no place here), the birth's shared note
  // beneath it; each phrase beside its date.
  const auto from = std::find(rows.begin(), rows.end(), "Birth|JULIAN 1401, ");
  ASSERT_NE(from, rows.end());
  const auto to = std::find(from, rows.end(), "Parents");
  EXPECT_EQ(std::vector<std::string>(from, to),
            (std::vector<std::string>{"Birth|JULIAN 1401, ", "Shared note one", "second line", "Chr",
                                      "Death|HEBREW 8 NSN 5200 (This is some text), ",
                                      "Burial|(Sometime after the war), "}));
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Marriage 1|Anna /Nowak/, m. FRENCH_R 1 VEND 10"), rows.end());
  const auto notes = std::find(rows.begin(), rows.end(), "Notes");
  ASSERT_NE(notes, rows.end());
  ASSERT_NE(notes + 1, rows.end());
  EXPECT_EQ(notes[1], "Zażółć gęślą jaźń");
}

} // namespace
