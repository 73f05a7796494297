// The descendants report numbers the marriages of a person who has more
// than one, from two on: "[1 of 2]"; a person of one marriage has none.
#include "output/reports/report_tables.h"
#include "tests/reports/report_test_app.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportDescendantsSpouses, MarriagesAreNumberedFromTwoOn) {
  ReportTestApp();
  qmtest::DefaultNameOptions names;
  qmtest::ScopedOption plainNames{WOptions::FNValueFlag, "F"};
  qmtest::FakeCollection c;
  const auto root = c.Person("Root /R/", 'M').Number;
  const auto first = c.Person("First /W/", 'F').Number;
  const auto second = c.Person("Second /W/", 'F').Number;
  const auto son = c.Person("Son /R/", 'M').Number;
  const auto wife = c.Person("Only /W/", 'F').Number;
  c.Family(root, first).Child(son);
  c.Family(root, second);
  c.Family(son, wife);

  TReportDesForm form;
  form.SetDesOptions(8, 32, false, 36, false, false);
  form.SetReportCollection(&c);
  form.SetReportIndividual(root);
  std::vector<std::string> texts;
  for (const WReportLine& line : form.BuildLines()) texts.push_back(line.Text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "1 - Root /R/ + First /W/ [1 of 2]",
                       "  2 - Son /R/ + Only /W/",
                       "1 - Root /R/ + Second /W/ [2 of 2]",
                   }));
}

} // namespace
