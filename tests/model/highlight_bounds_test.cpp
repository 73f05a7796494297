// The comparing rules on both sides of their bounds: every number operator
// at a value one below, equal to and one above the number; date rules
// against event dates a day, a month and five years either side and with
// their own qualifiers; every status word of the LDS date rules.
#include "model/analysis/highlight_group.h"
#include "tests/support/highlight_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using qmtest::Highlighted;
using qmtest::HighlightCollection;
using Set = std::vector<std::int32_t>;

} // namespace

TEST(HighlightBounds, EveryNumberOperatorBelowAtAndAboveTheNumber) {
  HighlightCollection c;
  // 1 has one child, 2 two and 3 three; the children 4-9 have none.
  const std::int32_t one = c->Person("One /Kid/", 'M').Number;
  const std::int32_t two = c->Person("Two /Kids/", 'F').Number;
  const std::int32_t three = c->Person("Three /Kids/", 'M').Number;
  auto& f1 = c->Family(one, 0);
  auto& f2 = c->Family(0, two);
  auto& f3 = c->Family(three, 0);
  f1.Child(c->Person("A /Kid/", 'M').Number);
  for (int k = 0; k < 2; ++k) f2.Child(c->Person("B /Kids/", 'F').Number);
  for (int k = 0; k < 3; ++k) f3.Child(c->Person("C /Kids/", 'M').Number);
  struct Case {
    const char* Condition;
    Set Plain;
    const char* Description;
    const char* Negated;
  };
  const Case cases[] = {
      {"47:12", {2}, "with # children = 2", "with # children <> 2"},
      {"47:22", {1, 4, 5, 6, 7, 8, 9}, "with # children < 2", "with # children >= 2"},
      {"47:32", {1, 2, 4, 5, 6, 7, 8, 9}, "with # children <= 2", "with # children > 2"},
      {"47:42", {3}, "with # children > 2", "with # children <= 2"},
      {"47:52", {2, 3}, "with # children >= 2", "with # children < 2"},
      // Zero is a value like any other.
      {"47:30", {4, 5, 6, 7, 8, 9}, "with # children <= 0", "with # children > 0"},
      {"47:20", {}, "with # children < 0", "with # children >= 0"},
  };
  const Set everyone = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.Condition);
    EXPECT_EQ(Highlighted(*c, std::string("+") + k.Condition), k.Plain);
    Set rest;
    for (const std::int32_t i : everyone)
      if (std::find(k.Plain.begin(), k.Plain.end(), i) == k.Plain.end()) rest.push_back(i);
    EXPECT_EQ(Highlighted(*c, std::string("-") + k.Condition), rest);
    EXPECT_EQ(qmtest::PreparedGroup(*c, std::string("+") + k.Condition)->GetDescription(), k.Description);
    EXPECT_EQ(qmtest::PreparedGroup(*c, std::string("-") + k.Condition)->GetDescription(), k.Negated);
  }
}

TEST(HighlightBounds, DateRulesADayAMonthAndFiveYearsEitherSide) {
  HighlightCollection c;
  for (const char* date : {"4 MAR 1900", "5 MAR 1900", "6 MAR 1900",        // 1-3
                           "BEF 5 MAR 1900", "AFT 5 MAR 1900", "ABT 5 MAR 1900", // 4-6
                           "FEB 1900", "MAR 1900", "APR 1900",               // 7-9
                           "4 MAR 1895", "5 MAR 1895", "6 MAR 1895",        // 10-12
                           "4 MAR 1905", "5 MAR 1905", "6 MAR 1905",        // 13-15
                           "ABT 5 MAR 1895", "EST 5 MAR 1905"})             // 16, 17
    c->Person("P /Q/", 'M').Born(date);
  // An event date with the rule's own qualifier on the same day ties with
  // it, which neither BEF nor AFT takes; a month without a day sorts before
  // every day of it.
  EXPECT_EQ(Highlighted(*c, "+39:BEF 5 MAR 1900"), (Set{1, 7, 8, 10, 11, 12, 16}));
  EXPECT_EQ(Highlighted(*c, "+39:AFT 5 MAR 1900"), (Set{3, 9, 13, 14, 15, 17}));
  EXPECT_EQ(Highlighted(*c, "+39:5 MAR 1900"), (Set{2}));
  // About: five years either side, both ends open; an event date five years
  // off whose qualifier ties with ABT lies on an end (16, 17).
  EXPECT_EQ(Highlighted(*c, "+39:ABT 5 MAR 1900"), (Set{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}));
  // The same for the other events.
  HighlightCollection d;
  d->Person("P /Q/", 'M').Christened("4 MAR 1900").Died("6 MAR 1900").Buried("5 MAR 1900");
  d->Person("P /Q/", 'M').Christened("6 MAR 1900").Died("4 MAR 1900").Buried("4 MAR 1900");
  EXPECT_EQ(Highlighted(*d, "+40:BEF 5 MAR 1900"), Set{1});
  EXPECT_EQ(Highlighted(*d, "+41:AFT 5 MAR 1900"), Set{1});
  EXPECT_EQ(Highlighted(*d, "+42:5 MAR 1900"), Set{1});
}

TEST(HighlightBounds, EveryStatusWordOfEachOrdinance) {
  const char* const words[4][10] = {
      {"SUBMITTED", "CLEARED", "COMPLETED", "CHILD", "INFANT", "QUALIFIED", "PRE-1970", "STILLBORN", "UNCLEARED",
       "DONTDOIT"},
      {"SUBMITTED", "CLEARED", "COMPLETED", "CHILD", "INFANT", "QUALIFIED", "PRE-1970", "STILLBORN", "UNCLEARED",
       "DONTDOIT"},
      {"SUBMITTED", "CLEARED", "COMPLETED", "BIC", "DNS", "QUALIFIED", "PRE-1970", "STILLBORN", "UNCLEARED",
       "DONTDOIT"},
      {"SUBMITTED", "CLEARED", "COMPLETED", "CANCELED", "DNS", "DNS/CAN", "QUALIFIED", "PRE-1970", "UNCLEARED",
       "DONTDOIT"},
  };
  const char* const ordinanceWords[4] = {"Baptism date", "Endowment date", "Sealed to Parents date",
                                         "Sealed to Spouse date"};
  HighlightCollection c;
  // Individual n holds the n-th word of each table; the baptism of
  // individual n is the endowment's word of individual n+1 shifted by one,
  // so a rule that reads the wrong ordinance picks another individual.
  for (int n = 0; n < 10; ++n) {
    auto& person = c->Person("P /Q/", 'M');
    person.Ordinance(7, words[0][n]).Ordinance(8, words[1][(n + 1) % 10]).Ordinance(9, words[2][(n + 2) % 10]);
    c->Family(person.Number, 0).Sealed(words[3][(n + 3) % 10]);
  }
  for (int kind = 0; kind < 4; ++kind)
    for (int n = 0; n < 10; ++n) {
      const std::string condition = "+" + std::to_string(87 + kind) + ":" + std::to_string(n + 2);
      SCOPED_TRACE(condition);
      const std::int32_t holder = (n - kind + 10) % 10 + 1;
      EXPECT_EQ(Highlighted(*c, condition), Set{holder});
      EXPECT_EQ(qmtest::PreparedGroup(*c, condition)->GetDescription(),
                std::string("where LDS ") + ordinanceWords[kind] + " is " + words[kind][n]);
    }
  // No status word is a date; a mode past the tenth word finds nobody.
  for (const char* condition : {"+87:1", "+88:1", "+89:1", "+90:1", "+87:12", "+90:12"})
    EXPECT_EQ(Highlighted(*c, condition), Set{}) << condition;
}
