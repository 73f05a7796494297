// The pedigree chart: the integer queue, chart numbering in place order,
// cross references to where someone printed, looped data.
#include "output/reports/report_pedigree.h"
#include "tests/reports/report_test_app.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

using qmtest::FakeCollection;

namespace {
class ReportPedigreeTest : public ::testing::Test {
protected:
  // First, so that the options below start from a fresh settings file.
  const bool app = (ReportTestApp(), true);

  // Makes `child` the child of a new couple and answers {father, mother}.
  std::pair<std::int32_t, std::int32_t> Parents(std::int32_t child, const std::string& tag) {
    // The tag goes into both names, so tag "g" gives "Fg /P/" and "Mg /P/". Only the father has a
    // birth date, and the marriage date 1790 differs from it, so a value in the wrong row shows.
    const auto father = c.Person("F" + tag + " /P/", 'M').Born("1800").Number;
    const auto mother = c.Person("M" + tag + " /P/", 'F').Number;
    c.Family(father, mother).Married("1790", "Kirk").Child(child);
    return {father, mother};
  }

  // Each call uses a new form, so nothing printed by one call counts as already printed in the
  // next. Family 0 means no marriage is chosen for the root.
  std::vector<WPedigreeChart> Charts(std::int32_t root, bool cascading, std::int32_t family = 0) {
    TReportPed4Form form;
    form.SetReportCollection(&c);
    form.SetReportIndividual(root);
    form.SetCascading(cascading);
    form.SetPedigreeFamily(family);
    return form.BuildCharts();
  }

  qmtest::DefaultNameOptions names;
  FakeCollection c;
};

TEST(IntFifoTest, FirstInFirstOutWithSlotsReused) {
  WIntFIFO queue;
  std::int32_t value = 0;
  // An empty queue is reported by the returned false, so callers must test that before they use
  // `value`.
  EXPECT_FALSE(queue.Pop(value));
  queue.Push(10);
  queue.Push(20);
  queue.Push(30);
  EXPECT_EQ(queue.Count(), 3);
  ASSERT_TRUE(queue.Pop(value));
  EXPECT_EQ(value, 10);
  queue.Push(40); // takes the freed first slot, still last in line
  // Reusing a slot must not change the order: 40 went in after 20 and 30 and comes out after them.
  for (int expected : {20, 30, 40}) {
    ASSERT_TRUE(queue.Pop(value));
    EXPECT_EQ(value, expected);
  }
  EXPECT_FALSE(queue.Pop(value));
  EXPECT_EQ(queue.Count(), 0);
  queue.Push(1);
  queue.Push(2);
  // Cleared with 1 and 2 still waiting. The 3 pushed afterwards must come out first, which shows
  // that nothing old is left and that the queue still works.
  queue.Clear();
  EXPECT_FALSE(queue.Pop(value));
  queue.Push(3);
  ASSERT_TRUE(queue.Pop(value));
  EXPECT_EQ(value, 3);
}

// Places are indexed by their number on the chart: the father of place n is 2n and the mother 2n +
// 1. So `f` and `m` are 2 and 3, `ff` and `fm` are 4 and 5, and the parents of `ff` are 8 and 9.
TEST_F(ReportPedigreeTest, FourGenerationsOnOneSheet) {
  const auto root = c.Person("Root /P/", 'M').Born("1900", "Leeds").Number;
  const auto wife = c.Person("Wife /Q/", 'F').Number;
  const auto family = c.Family(root, wife).Married("1925", "York").Number;
  const auto [f, m] = Parents(root, "2");
  const auto [ff, fm] = Parents(f, "4");
  Parents(ff, "8");
  Parents(m, "6");
  const auto charts = Charts(root, false, family);
  ASSERT_EQ(charts.size(), 1u);
  const WPedigreeChart& chart = charts[0];
  EXPECT_EQ(chart.ChartLabel, "");
  EXPECT_EQ(chart.ChartNumber, "");
  EXPECT_EQ(chart.Reference, "");
  EXPECT_EQ(chart.SpouseLine, "Wife /Q/");
  EXPECT_EQ(chart.Places[1].Name, "Root /P/");
  // Birth date and place, then marriage date and place, which come from the family passed to
  // Charts. The last two rows have nothing to show for this person.
  EXPECT_EQ(chart.Places[1].Rows, (std::array<std::string, 6>{"1900", "Leeds", "1925", "York", "", ""}));
  EXPECT_EQ(chart.Places[2].Individual, f);
  EXPECT_EQ(chart.Places[2].Rows[2], "1790"); // the couple's marriage on the father's place
  EXPECT_EQ(chart.Places[3].Individual, m);
  EXPECT_EQ(chart.Places[3].Rows[2], "");     // mothers have no marriage rows
  EXPECT_EQ(chart.Places[4].Individual, ff);
  EXPECT_EQ(chart.Places[5].Individual, fm);
  EXPECT_NE(chart.Places[8].Individual, 0);
  EXPECT_EQ(chart.Places[8].Continuation, ""); // single sheet: nothing continues
  // Place 10 would be the father of place 5, who has no parents here; an empty place holds
  // individual 0.
  EXPECT_EQ(chart.Places[10].Individual, 0);
}

TEST_F(ReportPedigreeTest, ContinuingPlacesNumberTheChartsInPlaceOrder) {
  // A line of fathers root <- a1 <- ... <- a7 and, on the mother's side,
  // a great-grandfather (place 12) with parents.
  std::vector<std::int32_t> line{c.Person("Root /P/", 'M').Number};
  const auto mother = c.Person("Mum /Q/", 'F').Number;
  line.push_back(c.Person("A1 /P/", 'M').Number);
  c.Family(line[1], mother).Child(line[0]);
  // Each father is added as parent of the last one in `line`, so line[g] is g generations above
  // the root. The 0 leaves the couple without a mother.
  for (int g = 2; g <= 7; ++g) {
    const auto father = c.Person("A" + std::to_string(g) + " /P/", 'M').Number;
    c.Family(father, 0).Child(line.back());
    line.push_back(father);
  }
  // The mother is place 3, so her father is 6, and his parents are 12 and 13. Only place 12 is
  // then given parents, so it continues and place 13 does not.
  const auto [mf, mm] = Parents(mother, "6");
  const auto [mff, mfm] = Parents(mf, "12");
  Parents(mff, "x");

  const auto charts = Charts(line[0], true);
  // The root's chart, then one each for line[3], `mff` and line[6]. A chart hands out numbers to
  // its continuing places before the next chart is filled: places 8 and 12 of chart 1 take 2 and
  // 3, so place 8 of chart 2 gets 4.
  ASSERT_EQ(charts.size(), 4u);
  EXPECT_EQ(charts[0].ChartLabel, "Chart No.");
  EXPECT_EQ(charts[0].ChartNumber, "1");
  EXPECT_EQ(charts[0].Places[8].Individual, line[3]);
  EXPECT_EQ(charts[0].Places[8].Continuation, "2");
  EXPECT_EQ(charts[0].Places[12].Individual, mff);
  EXPECT_EQ(charts[0].Places[12].Continuation, "3");
  EXPECT_EQ(charts[0].Places[13].Continuation, ""); // her parents are not in the file
  // Chart 2 continues place 8; its own continuing place takes number 4.
  EXPECT_EQ(charts[1].ChartNumber, "2");
  EXPECT_EQ(charts[1].Places[1].Individual, line[3]);
  EXPECT_EQ(charts[1].Reference, "No. 1 on this chart in the same as no. 8 on chart no. 1");
  // The numbering starts again on each chart: line[3] is place 1 here, so line[6], three fathers
  // further up, is place 8.
  EXPECT_EQ(charts[1].Places[8].Individual, line[6]);
  EXPECT_EQ(charts[1].Places[8].Continuation, "4");
  EXPECT_EQ(charts[2].Places[1].Individual, mff);
  EXPECT_EQ(charts[2].Reference, "No. 1 on this chart in the same as no. 12 on chart no. 1");
  EXPECT_EQ(charts[3].Places[1].Individual, line[6]);
  EXPECT_EQ(charts[3].Reference, "No. 1 on this chart in the same as no. 8 on chart no. 2");
  EXPECT_EQ(charts[3].Places[2].Individual, line[7]);
  EXPECT_EQ(charts[3].Places[4].Individual, 0);
}

TEST_F(ReportPedigreeTest, CousinsWhoMarriedShareGreatGrandparentsPrintedOnce) {
  const auto root = c.Person("Root /P/", 'M').Number;
  const auto [father, mother] = Parents(root, "2");
  const auto fathersFather = c.Person("FF /P/", 'M').Number;
  c.Family(fathersFather, 0).Child(father);
  const auto mothersFather = c.Person("MF /P/", 'M').Number;
  c.Family(mothersFather, 0).Child(mother);
  // The two grandfathers are brothers.
  const auto [gg1, gg2] = Parents(fathersFather, "g");
  // Puts the second grandfather into the family just made for the first, so both have the same
  // parents. That couple then falls on places 8 and 9 through the father and on 12 and 13 through
  // the mother.
  c.FamilyData(c.PersonData(fathersFather)->ParentFamilies[0])->Child(mothersFather);
  // Gives `gg1` parents, without which place 8 would have nothing to continue.
  Parents(gg1, "top");

  const auto charts = Charts(root, true);
  // `gg1` stands on two places but is continued once, from the first.
  ASSERT_EQ(charts.size(), 2u);
  const WPedigreeChart& chart = charts[0];
  EXPECT_EQ(chart.Places[8].Individual, gg1);
  EXPECT_FALSE(chart.Places[8].AlreadyPrinted);
  EXPECT_EQ(chart.Places[8].Continuation, "2");
  EXPECT_EQ(chart.Places[12].Individual, gg1);
  EXPECT_TRUE(chart.Places[12].AlreadyPrinted);
  EXPECT_EQ(chart.Places[12].Name, "Fg /P/");
  // A repeated person keeps the name, but the rows that would hold the events point to the place
  // and page of the first printing.
  EXPECT_EQ(chart.Places[12].Rows[0], "    Already printed.");
  EXPECT_EQ(chart.Places[12].Rows[1], "    See #8on Page 1");
  EXPECT_EQ(chart.Places[12].Continuation, "");
  EXPECT_EQ(chart.Places[13].Rows[1], "    See #9on Page 1");
  EXPECT_EQ(charts[1].Places[1].Individual, gg1);
}

TEST_F(ReportPedigreeTest, SomeoneWhoIsTheirOwnAncestorEndsTheCharts) {
  // A <- B <- C <- D <- A through fathers.
  std::int32_t people[4];
  for (int i = 0; i < 4; ++i)
    people[i] = c.Person(std::string(1, static_cast<char>('A' + i)) + " /Loop/", 'M').Number;
  // The modulo closes the ring: for i = 3 the father is people[0], so the root is also the father
  // of D.
  for (int i = 0; i < 4; ++i)
    c.Family(people[(i + 1) % 4], 0).Child(people[i]);
  const auto charts = Charts(people[0], true);
  // The root is place 1, B is 2, C is 4 and D is 8. D has a father and so continues on chart 2,
  // where that father is the root again. He is marked as printed and not followed further, so
  // place 4 stays empty and no third chart is started.
  ASSERT_EQ(charts.size(), 2u);
  EXPECT_EQ(charts[0].Places[8].Individual, people[3]);
  EXPECT_EQ(charts[0].Places[8].Continuation, "2");
  EXPECT_EQ(charts[1].Places[1].Individual, people[3]);
  EXPECT_TRUE(charts[1].Places[2].AlreadyPrinted);
  EXPECT_EQ(charts[1].Places[2].Rows[1], "    See #1on Page 1");
  EXPECT_EQ(charts[1].Places[4].Individual, 0);
}

// Goes through Prepare because the spouse caption and the page footer are checked on the laid out
// page. With cascading on, even a lone chart carries its "Chart No." and the number 1.
TEST_F(ReportPedigreeTest, WithoutParentsOneChartOfPlaceOneAndTheSpouse) {
  const auto root = c.Person("Root /P/", 'M').Number;
  const auto wife = c.Person("Wife /Q/", 'F').Number;
  const auto family = c.Family(root, wife).Number;
  TReportPed4Form form;
  form.SetReportCollection(&c);
  form.SetReportIndividual(root);
  form.SetCascading(true);
  form.SetPedigreeFamily(family);
  const WReportDocument doc = form.Prepare();
  ASSERT_EQ(doc.PageCount(), 1);
  for (const char* text : {"Pedigree Chart", "Chart No.", "1", "Root /P/", "Wife /Q/", "(Spouse of #1)", "Page 1"})
    EXPECT_NE(FindText(doc, 0, text), nullptr) << text;
  // A second printing of the same form starts from the same state.
  EXPECT_EQ(form.Prepare().PageCount(), 1);
}
} // namespace
