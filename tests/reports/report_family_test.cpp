// The Family Group report: who goes in the husband and wife blocks, the
// children, the marriage, and the LDS fields.
#include "output/reports/report_family.h"
#include "tests/reports/report_test_app.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

using qmtest::FakeCollection;
using qmtest::ScopedOption;

namespace {
// Members are initialised in the order they are declared, so ReportTestApp has run before the name
// options are set. Moving names above app would turn that round.
class ReportFamilyTest : public ::testing::Test {
protected:
  // First, so that the options below start from a fresh settings file.
  const bool app = (ReportTestApp(), true);
  qmtest::DefaultNameOptions names;
};

// A man goes in the husband block and a woman in the wife block, with or without a spouse. Someone
// of sex U yields to the spouse: beside a man they are the wife, beside a woman or another U the
// husband. Alone, they go in the wife block.
TEST_F(ReportFamilyTest, PlacementOfTheIndividualAndTheSpouse) {
  struct Case {
    char Sex;
    char SpouseSex; // 0: no spouse given
    bool IndividualIsHusband;
  } cases[] = {
      {'M', 0, true},   {'M', 'F', true}, {'F', 'M', false}, {'U', 'M', false},
      {'U', 'F', true}, {'U', 'U', true}, {'U', 0, false},   {'F', 0, false},
  };
  for (const auto& k : cases) {
    FakeCollection c;
    const auto me = c.Person("Me /X/", k.Sex).Number;
    // Both stay 0 when the case has no spouse, and the form is given those zeros. The block
    // opposite the individual must then have number 0.
    std::int32_t spouse = 0, family = 0;
    if (k.SpouseSex) {
      spouse = c.Person("Other /Y/", k.SpouseSex).Number;
      family = c.Family(me, spouse).Number;
    }
    TReportFamilyForm form;
    form.SetReportCollection(&c);
    form.SetReportIndividual(me);
    form.SetFamilySpouse(spouse);
    form.SetFamilyNumber(family);
    const WFamilyGroupSheet sheet = form.BuildSheet();
    // A spouse sex of 0 would put a null character into the message, so it is written as "none".
    const std::string trace = std::string(1, k.Sex) + "+" + (k.SpouseSex ? std::string(1, k.SpouseSex) : "none");
    // Both blocks are compared, so a person who is placed twice or left out fails as well as a
    // swapped pair.
    EXPECT_EQ(sheet.Husband.Number, k.IndividualIsHusband ? me : spouse) << trace;
    EXPECT_EQ(sheet.Wife.Number, k.IndividualIsHusband ? spouse : me) << trace;
  }
}

// The report is asked for from Mary's side, yet John must fill the husband block: the blocks
// follow sex, not who was chosen as the individual.
TEST_F(ReportFamilyTest, CoupleChildrenAndMarriage) {
  FakeCollection c;
  const auto gf = c.Person("Old /Smith/", 'M').Number;
  const auto john = c.Person("John /Smith/", 'M').Born("1 JAN 1900", "Leeds").Christened("5 JAN 1900").Number;
  const auto mary = c.Person("Mary /Jones/", 'F').Died("1980", "York").Number;
  // Late, born 1930, is made and added to the family before Early, born 1926, so the expected
  // order can come from sorting by birth and not from the order of entry.
  const auto late = c.Person("Late /Smith/", 'F').Born("1930").Number;
  const auto early = c.Person("Early /Smith/", 'M').Born("1926").Number;
  const auto wife = c.Person("Wendy /Brown/", 'F').Number;
  // John's parents are a family with a father and no mother, which is why Father has a name and
  // Mother is empty below.
  c.Family(gf, 0).Child(john);
  const auto family = c.Family(john, mary).Married("1925", "York").Child(late).Child(early).Number;
  // The child's own marriage supplies the Spouse and Married fields of the child's row. Late has
  // no such family, so her spouse stays empty.
  c.Family(early, wife).Married("1950", "Hull");

  TReportFamilyForm form;
  form.SetReportCollection(&c);
  form.SetReportIndividual(mary);
  form.SetFamilySpouse(john);
  form.SetFamilyNumber(family);
  const WFamilyGroupSheet sheet = form.BuildSheet();
  EXPECT_EQ(sheet.Husband.Name, "John /Smith/");
  EXPECT_EQ(sheet.Husband.Born.Date, "1 JAN 1900");
  EXPECT_EQ(sheet.Husband.Born.Place, "Leeds");
  EXPECT_EQ(sheet.Husband.Christened.Date, "5 JAN 1900");
  EXPECT_EQ(sheet.Husband.Married.Date, "1925");
  EXPECT_EQ(sheet.Husband.Married.Place, "York");
  EXPECT_EQ(sheet.Husband.Father, "Old /Smith/");
  EXPECT_EQ(sheet.Husband.Mother, "");
  EXPECT_EQ(sheet.Wife.Died.Place, "York");
  EXPECT_EQ(sheet.Wife.Married.Date, ""); // the wife block has no Married row
  // Asserted, not expected, because the lines below index both children.
  ASSERT_EQ(sheet.Children.size(), 2u);
  EXPECT_EQ(sheet.Children[0].Name, "Early /Smith/"); // sorted by birth
  EXPECT_EQ(sheet.Children[0].Sex, 'M');
  EXPECT_EQ(sheet.Children[0].Spouse, "Wendy /Brown/");
  EXPECT_EQ(sheet.Children[0].Married.Place, "Hull");
  EXPECT_EQ(sheet.Children[1].Spouse, "");

  // The same form now lays out its pages, and the headings, names and the child's marriage place
  // must all stand on the first page.
  const WReportDocument doc = form.Prepare();
  for (const char* text : {"Husband", "Wife", "Children", "John /Smith/", "Early /Smith/", "Hull"})
    EXPECT_NE(FindText(doc, 0, text), nullptr) << text;
}

// John does have a family with a wife, a marriage date and a child, but the form is given neither
// spouse nor family number. The sheet must not look the family up by itself: the wife's number is
// 0, and the marriage and children are empty.
TEST_F(ReportFamilyTest, WithoutAFamilyTheIndividualStandsAlone) {
  FakeCollection c;
  const auto john = c.Person("John /Smith/", 'M').Number;
  const auto mary = c.Person("Mary /Jones/", 'F').Number;
  c.Family(john, mary).Married("1925").Child(c.Person("Kid /Smith/").Number);
  TReportFamilyForm form;
  form.SetReportCollection(&c);
  form.SetReportIndividual(john);
  const WFamilyGroupSheet sheet = form.BuildSheet();
  EXPECT_EQ(sheet.Husband.Number, john);
  EXPECT_EQ(sheet.Wife.Number, 0);
  EXPECT_EQ(sheet.Husband.Married.Date, "");
  EXPECT_TRUE(sheet.Children.empty());
  const WReportDocument doc = form.Prepare();
  // With no children the printed page leaves out the heading too.
  EXPECT_EQ(FindText(doc, 0, "Children"), nullptr);
}

// John is sealed in two families, and the one whose number is given to the form decides. Taking
// the first family found would give 1930 and SLAKE instead of 1950 and MANTI.
TEST_F(ReportFamilyTest, SealingToSpouseComesFromThePrintedFamily) {
  ScopedOption lds(WOptions::UseLDS, "T");
  FakeCollection c;
  const auto john = c.Person("John /Smith/", 'M')
                        .Ordinance(LDSBaptism, "1 JAN 1910")
                        .Ordinance(LDSEndowment, "2 FEB 1920", "LOGAN")
                        .Number;
  const auto first = c.Person("First /Wife/", 'F').Number;
  const auto second = c.Person("Second /Wife/", 'F').Number;
  c.Family(john, first).Sealed("1 JAN 1930", "SLAKE");
  const auto printed = c.Family(john, second).Sealed("3 MAR 1950", "MANTI").Number;
  TReportFamilyForm form;
  form.SetReportCollection(&c);
  form.SetReportIndividual(john);
  form.SetFamilySpouse(second);
  form.SetFamilyNumber(printed);
  const WFamilyGroupSheet sheet = form.BuildSheet();
  EXPECT_EQ(sheet.Husband.SS.Date, "3 MAR 1950");
  EXPECT_EQ(sheet.Husband.SS.Place, "MANTI");
  // Baptism and endowment come from the person's own ordinances, so they do not depend on the
  // family chosen.
  EXPECT_EQ(sheet.Husband.B.Date, "1 JAN 1910");
  EXPECT_EQ(sheet.Husband.B.Place, "Live"); // no temple named
  EXPECT_EQ(sheet.Husband.E.Place, "LOGAN");
  // The sealing to spouse is filled in for the husband block and left empty for the wife.
  EXPECT_EQ(sheet.Wife.SS.Date, "");

  ScopedOption off(WOptions::UseLDS, "F");
  // The same form is built again without being set up anew, so the option has to be read on each
  // build. With it off, the LDS fields are empty although the ordinances are still in the
  // collection.
  const WFamilyGroupSheet plain = form.BuildSheet();
  EXPECT_EQ(plain.Husband.SS.Date, "");
  EXPECT_EQ(plain.Husband.B.Date, "");
}
} // namespace
