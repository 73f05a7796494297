// The condition kind table and the condition string's parsed form.
#include "model/analysis/highlight_consts.h"
#include "model/analysis/highlight_string.h"
#include "model/analysis/highlighter.h"

#include <gtest/gtest.h>

namespace {

TEST(HighlightSplit, CutsAtEverySeparatorAndDropsOnlyAnEmptyLastPiece) {
  struct Case {
    const char* Text;
    std::vector<std::string> Pieces;
  } cases[] = {
      {"", {}},
      {";", {""}},
      {";;", {"", ""}},
      {"17:", {"17"}},
      {"17::x", {"17", "", "x"}},
      {"a;b;", {"a", "b"}},
      {"a", {"a"}},
  };
  for (const Case& c : cases) {
    const char separator = std::string(c.Text).find(':') != std::string::npos ? ':' : ';';
    EXPECT_EQ(SplitHLText(c.Text, separator), c.Pieces) << c.Text;
  }
}

TEST(HighlightKindTable, CaptionsOptionsAndTypes) {
  EXPECT_EQ(GetHLCaption(1, false), "Select a Condition");
  EXPECT_EQ(GetHLCaption(23, true), "No Relation to");
  EXPECT_EQ(GetHLCaption(22, false), "Descendents of");
  EXPECT_EQ(GetHLCaption(51, true), "Not # Decendants");
  EXPECT_EQ(GetHLCaption(100, false), "Has Marriage Note");
  EXPECT_EQ(GetHLOptionCount(64), 0);
  EXPECT_EQ(GetHLOptionType(87, 1), 9);
  EXPECT_EQ(GetHLConstField(17, 0), "1");
  EXPECT_EQ(GetHLConstField(17, 1), "1");
  EXPECT_EQ(GetHLConstField(17, 2), "");

  // The option type of each kind must be the form its rule reads.
  struct Option {
    std::int32_t Kind, Type;
  } options[] = {{17, 1}, {21, 2}, {22, 2}, {19, 3}, {29, 3}, {98, 3}, {39, 4}, {42, 4}, {44, 5},
                 {78, 5}, {57, 6}, {58, 6}, {23, 7}, {60, 7}, {95, 7}, {96, 7}, {52, 8}, {65, 8},
                 {87, 9}, {88, 10}, {89, 11}, {90, 12}};
  for (const Option& o : options) {
    EXPECT_EQ(GetHLOptionCount(o.Kind), 1) << o.Kind;
    EXPECT_EQ(GetHLOptionType(o.Kind, 1), o.Type) << o.Kind;
  }
  for (std::int32_t kind = 1; kind <= HLKindCount; ++kind) {
    EXPECT_FALSE(GetHLCaption(kind, false).empty()) << kind;
    EXPECT_FALSE(GetHLCaption(kind, true).empty()) << kind;
    const std::int32_t count = GetHLOptionCount(kind);
    EXPECT_TRUE(count == 0 || count == 1) << kind;
    if (count == 1) {
      EXPECT_GE(GetHLOptionType(kind, 1), 1) << kind;
      EXPECT_LE(GetHLOptionType(kind, 1), 12) << kind;
    }
  }
}

TEST(HighlightKindTable, KindsOutsideTheTableAreQuiet) {
  for (std::int32_t kind : {0, -3, 101, 5000}) {
    EXPECT_EQ(GetHLCaption(kind, false), "");
    EXPECT_EQ(GetHLOptionCount(kind), 0);
    EXPECT_EQ(GetHLOptionType(kind, 1), 0);
    EXPECT_EQ(GetHLConstField(kind, -1), "");
  }
}

struct ParsedCondition {
  std::string Text;
  std::int32_t Kind;
  bool Negated;
  std::string Param;
  bool AndAfter;
};

TEST(HighlightString, ParsesConditionsAndOperators) {
  struct Case {
    const char* Text;
    std::vector<ParsedCondition> Conditions;
  } cases[] = {
      {"", {}},
      {"+17:M;A;-2", {{"+17:M", 17, false, "M", true}, {"-2", 2, true, "", false}}},
      {"+17:M;O;+2;A;+3", {{"+17:M", 17, false, "M", false}, {"+2", 2, false, "", true}, {"+3", 3, false, "", false}}},
      {"+17;", {{"+17", 17, false, "", false}}},
      // An empty operator, and any operator but "A" exactly, is OR.
      {"+17;;+2", {{"+17", 17, false, "", false}, {"+2", 2, false, "", false}}},
      {"+17;a;+2", {{"+17", 17, false, "", false}, {"+2", 2, false, "", false}}},
      {"17;A;-21:12^3", {{"17", 17, false, "", true}, {"-21:12^3", 21, true, "12^3", false}}},
      // A text parameter keeps its own ":".
      {"+29:1A:B", {{"+29:1A:B", 29, false, "1A:B", false}}},
      {"+19:1", {{"+19:1", 19, false, "1", false}}},
      // Not a condition: kind 0, never an exception; its operator stays its own.
      {"SMITH;A;+2", {{"SMITH", 0, false, "", true}, {"+2", 2, false, "", false}}},
      {"-x:3;O;+ 2", {{"-x:3", 0, true, "3", false}, {"+ 2", 0, false, "", false}}},
      {"+99999999999", {{"+99999999999", 0, false, "", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    WHLString s;
    s.ParseConditions(c.Text);
    ASSERT_EQ(s.GetParsedCount(), static_cast<std::int32_t>(c.Conditions.size()));
    for (std::int32_t i = 0; i < s.GetParsedCount(); ++i) {
      const ParsedCondition& want = c.Conditions[static_cast<std::size_t>(i)];
      EXPECT_EQ(s.GetCondText(i), want.Text);
      EXPECT_EQ(s.GetCondKind(i), want.Kind);
      EXPECT_EQ(s.IsCondNegated(i), want.Negated);
      EXPECT_EQ(s.GetCondParam(i), want.Param);
      EXPECT_EQ(s.IsAndAfter(i), want.AndAfter);
    }
  }
}

TEST(HighlightString, EveryParseStartsAfreshAndLongStringsStayInBounds) {
  WHLString s;
  std::string many;
  for (int i = 0; i < 40; ++i)
    many += (i ? ";A;+" : "+") + std::to_string(2 + i);
  s.ParseConditions(many);
  EXPECT_EQ(s.GetParsedCount(), 40);
  EXPECT_TRUE(s.IsAndAfter(30));
  EXPECT_FALSE(s.IsAndAfter(39));
  EXPECT_EQ(s.GetCondKind(39), 41);

  s.ParseConditions("+2;O;+3");
  EXPECT_EQ(s.GetParsedCount(), 2);
  EXPECT_FALSE(s.IsAndAfter(0));
  EXPECT_FALSE(s.IsAndAfter(30));
  for (std::int32_t i : {-1, 2, 1000}) {
    EXPECT_EQ(s.GetCondKind(i), 0);
    EXPECT_EQ(s.GetCondText(i), "");
    EXPECT_EQ(s.GetCondParam(i), "");
    EXPECT_FALSE(s.IsCondNegated(i));
  }
  s.ClearConditions();
  EXPECT_EQ(s.GetParsedCount(), 0);
}

TEST(HighlightString, BuiltAsTheEditorWritesAndReadBackTheSame) {
  // Every option form the panels write, including a text that holds ":".
  const std::vector<WHLConditionRow> rows = {
      {false, 17, "F", true},        {true, 29, "1SMITH", false}, {false, 2, "ignored", true},
      {false, 21, "12^3", false},    {true, 39, "ABT 24 Aug 1965", true}, {false, 44, "312", false},
      {false, 58, "2S530", true},    {false, 60, "7", false},     {false, 52, "110", true},
      {false, 88, "4", false},       {false, 30, "1A:B", false},
  };
  const std::string text = BuildConditionString(rows);
  EXPECT_EQ(text, "+17:F;A;-29:1SMITH;O;+2;A;+21:12^3;O;-39:ABT 24 Aug 1965;A;+44:312;O;+58:2S530;A;+60:7;O;"
                  "+52:110;A;+88:4;O;+30:1A:B");
  WHLString s;
  s.ParseConditions(text);
  ASSERT_EQ(s.GetParsedCount(), static_cast<std::int32_t>(rows.size()));
  for (std::int32_t i = 0; i < s.GetParsedCount(); ++i) {
    const WHLConditionRow& row = rows[static_cast<std::size_t>(i)];
    SCOPED_TRACE(s.GetCondText(i));
    EXPECT_EQ(s.IsCondNegated(i), row.Negated);
    EXPECT_EQ(s.GetCondKind(i), row.Kind);
    EXPECT_EQ(s.GetCondParam(i), row.Kind == 2 ? "" : row.Param);
    EXPECT_EQ(s.IsAndAfter(i), i + 1 < s.GetParsedCount() && row.AndAfter);
  }

  // A row with no condition chosen yet empties the whole text.
  EXPECT_EQ(BuildConditionString({{false, 17, "M", true}, {false, 1, "", false}}), "");
  EXPECT_EQ(BuildConditionString({}), "");
}

TEST(HighlightString, IndividualAndGenerationsParameter) {
  struct Case {
    const char* Text;
    std::int32_t Individual, Generations;
  } cases[] = {{"12^3", 12, 3}, {"12^0", 12, 0}, {"12", 12, 0}, {"12^", 12, 0},
               {"x^2", 1, 2},   {"12^y", 12, 0}, {"7^2^9", 7, 2}};
  for (const Case& c : cases) {
    std::int32_t individual = -5, generations = -5;
    WABSHLInd::ParseIndGensParam(c.Text, individual, generations);
    EXPECT_EQ(individual, c.Individual) << c.Text;
    EXPECT_EQ(generations, c.Generations) << c.Text;
  }
}

} // namespace
