// The condition group: left-to-right AND/OR, the ten-rule limit, the
// description, colours and the answer bytes.
#include "model/analysis/highlight_group.h"
#include "model/analysis/highlight_presence.h"
#include "model/analysis/sorted_lists.h"
#include "model/settings.h"
#include "tests/support/highlight_fixture.h"

#include <gtest/gtest.h>

namespace {

using qmtest::Highlighted;
using qmtest::HighlightCollection;
using qmtest::PreparedGroup;
using Set = std::vector<std::int32_t>;

class HighlightGroup : public ::testing::Test {
protected:
  HighlightGroup() { qmtest::BuildHighlightFamily(*c); }
  HighlightCollection c;
};

// Female: 2 4 5 6 11 12 14 15 16. Surname SMITH: 1 3 4 5 6 7. An age
// below 110: 1 2 7 10. Unlinked: 8. AFN: 1.
TEST_F(HighlightGroup, ConditionsAreTakenLeftToRightAndAFailedAndEndsFalse) {
  struct Case {
    const char* Conditions;
    Set Expected;
  } cases[] = {
      {"+17:F;O;+29:2SMITH;A;+52:110", {1, 2, 7}},             // (A or B) and C
      {"+17:F;A;+29:2SMITH;O;+52:110", {4, 5, 6}},             // C never rescues a failed AND
      {"+52:110;O;+17:F;A;+29:2SMITH", {1, 4, 5, 6, 7}},       // (C or A) and B
      {"+2;A;+4", {8, 9, 11, 12, 13, 14, 15, 16}},             // no birth and no christening date
      {"+2;O;+4", {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"+2;A;+4;O;+6", {8, 9, 11, 12, 13, 14, 15, 16}},        // 3 has no death date, still false
      {"-17:F;A;-29:2SMITH", {8, 9, 10, 13}},
  };
  for (const auto& k : cases)
    EXPECT_EQ(Highlighted(*c, k.Conditions), k.Expected) << k.Conditions;
}

TEST_F(HighlightGroup, ASkippedConditionKeepsTheOperatorsInPlace) {
  // The placeholder's "O" belongs to it, so female AND unlinked remains.
  EXPECT_EQ(Highlighted(*c, "+17:F;A;+1;O;+64"), Set{});
  // The placeholder's "A" goes with it: female OR unlinked.
  EXPECT_EQ(Highlighted(*c, "+1;A;+17:F;O;+64"), (Set{2, 4, 5, 6, 8, 11, 12, 14, 15, 16}));
  EXPECT_EQ(Highlighted(*c, "SMITH;A;+20;O;+64"), (Set{1, 8}));
}

TEST_F(HighlightGroup, ElevenConditionsWarnOnceAndKeepTen) {
  std::string text = "+20";
  for (int i = 0; i < 9; ++i)
    text += ";O;+20";
  std::unique_ptr<WHLGroup> group = PreparedGroup(*c, text + ";O;+64");
  EXPECT_EQ(group->GetRuleCount(), 10);
  EXPECT_EQ(c.Host.Warnings, std::vector<std::string>{"Error: Too many high lighting options"});
  EXPECT_EQ(qmtest::HighlightedIndividuals(*group), Set{1});

  c.Host.Warnings.clear();
  group->SetConditionString(text + ";O;+64;O;+13");
  EXPECT_EQ(c.Host.Warnings.size(), 2u);
  EXPECT_EQ(group->GetRuleCount(), 10);
}

TEST_F(HighlightGroup, EmptyStringHighlightsNobody) {
  std::unique_ptr<WHLGroup> group = PreparedGroup(*c, "");
  EXPECT_EQ(group->GetRuleCount(), 0);
  EXPECT_EQ(qmtest::HighlightedIndividuals(*group), Set{});
  EXPECT_EQ(group->GetDescription(), "");
  // A group that had rules loses them.
  group->SetConditionString("+20");
  group->SetConditionString("");
  group->CalculateHighlights();
  EXPECT_FALSE(group->IsHighlighted(1));
}

TEST_F(HighlightGroup, DescriptionJoinsTheRulesWithTheirOperators) {
  std::unique_ptr<WHLGroup> group = PreparedGroup(*c, "+17:F;A;-13;O;+64");
  EXPECT_EQ(group->GetDescription(), "female AND with a surname OR who are unlinked");
}

TEST_F(HighlightGroup, ColoursComeFromTheOptions) {
  qmtest::ScopedOption back(WOptions::HLCol, "255");
  qmtest::ScopedOption text(WOptions::HLTCol, "16711680");
  std::unique_ptr<WHLGroup> group = PreparedGroup(*c, "+20");
  EXPECT_EQ(group->GetRowColor(1), 255u);
  EXPECT_EQ(group->GetTextColor(1), 16711680u);
  EXPECT_EQ(group->GetRowColor(2), 16777215u);
  EXPECT_EQ(group->GetTextColor(2), 0u);
  EXPECT_EQ(WABSHighLighter::GetHLBackColor(), 255u);
}

TEST_F(HighlightGroup, DefaultColoursAreYellowOnBlack) {
  qmtest::ScopedOption back(WOptions::HLCol, "");
  qmtest::ScopedOption text(WOptions::HLTCol, "");
  std::unique_ptr<WHLGroup> group = PreparedGroup(*c, "+20");
  EXPECT_EQ(group->GetRowColor(1), 65535u);
  EXPECT_EQ(group->GetTextColor(1), 0u);
}

TEST_F(HighlightGroup, NumbersOutsideTheFileAreQuietlyFalse) {
  std::unique_ptr<WHLGroup> group = PreparedGroup(*c, "-20");
  for (std::int32_t i : {0, -1, 17, 1000000}) {
    EXPECT_FALSE(group->IsHighlighted(i)) << i;
    EXPECT_FALSE(group->IsSet(i)) << i;
    EXPECT_EQ(group->GetRowColor(i), 16777215u);
    group->SetValue(i, true);
    EXPECT_EQ(group->GetStoredValue(i), 0) << i;
  }
}

TEST_F(HighlightGroup, AnswersAreCachedUntilTheNextPrepare) {
  WHLNoDate rule(c.get(), 2);
  rule.Prepare();
  EXPECT_EQ(rule.GetStoredValue(8), 0);
  EXPECT_TRUE(rule.IsHighlighted(8));
  EXPECT_EQ(rule.GetStoredValue(8), 2);
  EXPECT_EQ(rule.GetStoredValue(1), 0);
  rule.SetNegate(true);
  EXPECT_FALSE(rule.IsHighlighted(8));
  EXPECT_TRUE(rule.IsSet(8)); // the negate flag is not IsSet's business
  rule.Prepare();
  EXPECT_EQ(rule.GetStoredValue(8), 0);
}

TEST_F(HighlightGroup, FeedsTheHighlightedList) {
  std::unique_ptr<WHLGroup> group = PreparedGroup(*c, "+17:F;A;+29:2SMITH");
  WColHLIterator list("", group.get(), c.get(), 0);
  list.EnsureFilled();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndividualAt(1) + list.IndividualAt(2) + list.IndividualAt(3), 4 + 5 + 6);
}

// A file whose record 3 cannot be read.
class UnreadableRecord : public qmtest::FakeCollection {
public:
  std::unique_ptr<WABSIndividual> GetIndividual(std::int32_t n) override {
    return n == 3 ? nullptr : FakeCollection::GetIndividual(n);
  }
};

TEST(HighlightGroupUnreadable, RulesThatStoreNothingAreFalseEitherWay) {
  qmtest::FixedHost host;
  UnreadableRecord c;
  for (int i = 0; i < 4; ++i)
    c.Person("A /B/", 'M');
  // Birth place rules store nothing for a missing record; birth date rules
  // store false, which negation turns to true.
  EXPECT_EQ(Highlighted(c, "+3"), (Set{1, 2, 4}));
  EXPECT_EQ(Highlighted(c, "-3"), Set{});
  EXPECT_EQ(Highlighted(c, "+2"), (Set{1, 2, 4}));
  EXPECT_EQ(Highlighted(c, "-2"), Set{3});
  EXPECT_EQ(Highlighted(c, "+64"), (Set{1, 2, 4}));
  EXPECT_EQ(Highlighted(c, "-64"), Set{});
}

} // namespace
