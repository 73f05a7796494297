// The condition kind table and the condition string's parsed form.
#include "model/analysis/highlight_consts.h"
#include "model/analysis/highlight_string.h"
#include "model/analysis/highlighter.h"

#include <gtest/gtest.h>

namespace {

// Each separator closes a piece, even an empty one, while the text behind the last separator
// counts only when it holds something. So "17::x" keeps its empty middle, ";;" gives two empty
// pieces, and "17:" gives the same single piece as "17" would.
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
    // A text that holds a colon is cut at colons, as a condition is, and the rest at semicolons,
    // as a whole string is. A case that mixed both signs would be cut at the colons alone.
    const char separator = std::string(c.Text).find(':') != std::string::npos ? ':' : ';';
    EXPECT_EQ(SplitHLText(c.Text, separator), c.Pieces) << c.Text;
  }
}

// Spot checks of single entries. For kind 17, fields 0 and 1 both read "1", which equals its
// option count and its option type, and field 2 past them reads as empty text.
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
    // These pairs name each option type from 1 to 12 at least once. Types 9 to 12 have one kind
    // apiece, 87 to 90, so a shift by one among them shows up here.
    std::int32_t Kind, Type;
  } options[] = {{17, 1}, {21, 2}, {22, 2}, {19, 3}, {29, 3}, {98, 3}, {39, 4}, {42, 4}, {44, 5},
                 {78, 5}, {57, 6}, {58, 6}, {23, 7}, {60, 7}, {95, 7}, {96, 7}, {52, 8}, {65, 8},
                 {87, 9}, {88, 10}, {89, 11}, {90, 12}};
  for (const Option& o : options) {
    EXPECT_EQ(GetHLOptionCount(o.Kind), 1) << o.Kind;
    EXPECT_EQ(GetHLOptionType(o.Kind, 1), o.Type) << o.Kind;
  }
  // Kinds count from 1, so the loop includes HLKindCount itself. Neither caption may be empty, and
  // kind 1 meets that by having the same caption both ways.
  for (std::int32_t kind = 1; kind <= HLKindCount; ++kind) {
    EXPECT_FALSE(GetHLCaption(kind, false).empty()) << kind;
    EXPECT_FALSE(GetHLCaption(kind, true).empty()) << kind;
    const std::int32_t count = GetHLOptionCount(kind);
    EXPECT_TRUE(count == 0 || count == 1) << kind;
    // The range is tested only for a kind with an option, because a kind without one has no type
    // between 1 and 12 to give.
    if (count == 1) {
      EXPECT_GE(GetHLOptionType(kind, 1), 1) << kind;
      EXPECT_LE(GetHLOptionType(kind, 1), 12) << kind;
    }
  }
}

// Pins the whole table, with rows in kind order and without gaps. A new kind needs a row at the
// end carrying the next number, and HLKindCount raised with it, or the assertions below the table
// stop the test.
TEST(HighlightKindTable, EveryKindAsTabled) {
  struct Row {
    std::int32_t Kind;
    const char* Caption;
    const char* NegatedCaption;
    std::int32_t OptionCount;
    std::int32_t OptionType; // 0 for a kind without an option
  } rows[] = {
      {1, "Select a Condition", "Select a Condition", 0, 0},
      {2, "Has No Birth Date", "Has a Birth Date", 0, 0},
      {3, "Has No Birth Place", "Has a Birth Place", 0, 0},
      {4, "Has No Christening Date", "Has a Christening Date", 0, 0},
      {5, "Has No Christening Place", "Has a Christening Place", 0, 0},
      {6, "Has No Death Date", "Has a Death Date", 0, 0},
      {7, "Has No Death Place", "Has a Death Place", 0, 0},
      {8, "Has No Burial Date", "Has a Burial Date", 0, 0},
      {9, "Has No Burial Place", "Has a Burial Place", 0, 0},
      {10, "Has No Marriage Date", "Has a Marriage Date", 0, 0},
      {11, "Has No Marriage Place", "Has a Marriage Place", 0, 0},
      {12, "Has No Places (All)", "Has any Place", 0, 0},
      {13, "Has No Surname", "Has a Surname", 0, 0},
      {14, "Has No Given Name", "Has a Given Name", 0, 0},
      {15, "Has No Father", "Has a Father", 0, 0},
      {16, "Has No Mother", "Has a Mother", 0, 0},
      {17, "Sex Type", "Is Not of Sex Type", 1, 1},
      {18, "Has Ind Note", "Has No Ind Note", 0, 0},
      {19, "Text in Notes", "Text Not in Notes", 1, 3},
      {20, "Has AFN", "Has No AFN", 0, 0},
      {21, "Ancestors of", "Not an Ancestor of", 1, 2},
      {22, "Descendents of", "Not a Descendent of", 1, 2},
      {23, "Is a Relation to", "No Relation to", 1, 7},
      {24, "Birth Place", "Not Birth Place", 1, 3},
      {25, "Christening Place", "Not Christening Place", 1, 3},
      {26, "Death Place", "Not Death Place", 1, 3},
      {27, "Burial Place", "Not Burial Place", 1, 3},
      {28, "Any Place", "Not this Place", 1, 3},
      {29, "Surname", "Not this Surname", 1, 3},
      {30, "Given Names", "Not this Given Name", 1, 3},
      {31, "Has LDS Baptism", "Has No LDS Baptism", 0, 0},
      {32, "Has LDS Endowment", "Has No LDS Endowment", 0, 0},
      {33, "Has LDS Sealed to Parents", "Has No LDS Sealed to Parents", 0, 0},
      {34, "Has LDS Sealed to Spouse", "Has No LDS Sealed to Spouse", 0, 0},
      {35, "Has LDS Events", "Has no LDS Events", 0, 0},
      {36, "Married - No Spouse", "Not Married - No Spouse", 0, 0},
      {37, "Married - Same Name", "Not Married - Same Name", 0, 0},
      {38, "Children with Same Name", "Not Children with Same Name", 0, 0},
      {39, "Birth Date", "Not Birth Date", 1, 4},
      {40, "Christening Date", "Not Christening Date", 1, 4},
      {41, "Death Date", "Not Death Date", 1, 4},
      {42, "Burial Date", "Not Burial Date", 1, 4},
      {43, "Marriage Place", "Not Marriage Place", 1, 3},
      {44, "Age", "Not Age", 1, 5},
      {45, "# Marriages", "Not # Marriages", 1, 5},
      {46, "# Parents", "Not # Parents", 1, 5},
      {47, "# Children", "Not # Children", 1, 5},
      {48, "# Sons", "Not # Sons", 1, 5},
      {49, "# Daughters", "Not # Daughters", 1, 5},
      {50, "# Ancestors", "Not # Ancestors", 1, 5},
      {51, "# Decendants", "Not # Decendants", 1, 5},
      {52, "Has Age", "No Age", 1, 8},
      {53, "Surname not Father's", "Surname is Father's", 0, 0},
      {54, "Surname not Parent's", "Surname is Parent's", 0, 0},
      {55, "Surname is Mother's", "Surname not Mother's", 0, 0},
      {56, "Couple Same Surname", "Couple Not Same Surname", 0, 0},
      {57, "Soundex Surname", "Not Soundex Surname", 1, 6},
      {58, "Soundex Given", "Not Soundex Given", 1, 6},
      {59, "Custom ID", "Not Custom ID", 1, 3},
      {60, "Parent is", "Parent is not", 1, 7},
      {61, "Spouse is", "Spouse is not", 1, 7},
      {62, "Sibling is", "Sibling is not", 1, 7},
      {63, "Child is", "Child is not", 1, 7},
      {64, "Unlinked", "Not Unlinked", 0, 0},
      {65, "Is Alive", "Is Not Alive", 1, 8},
      {66, "Has Any Source", "Has no Sources", 0, 0},
      {67, "Has Name Source", "Has no Name Source", 0, 0},
      {68, "Has Birth Source", "Has no Birth Source", 0, 0},
      {69, "Has Christening Source", "Has no Christening Source", 0, 0},
      {70, "Has Death Source", "Has no Death Source", 0, 0},
      {71, "Has Burial Source", "Has no Burial Source", 0, 0},
      {72, "Has Name Note", "Has no Name Note", 0, 0},
      {73, "Has Birth Note", "Has no Birth Note", 0, 0},
      {74, "Has Christening Note", "Has no Christening Note", 0, 0},
      {75, "Has Death Note", "Has no Death Note", 0, 0},
      {76, "Has Burial Note", "Has no Burial Note", 0, 0},
      {77, "Has Any Note", "Has no Notes", 0, 0},
      {78, "# Families", "Not # Families", 1, 5},
      {79, "Has LDS B Date", "Has No LDS B Date", 0, 0},
      {80, "Has LDS E Date", "Has No LDS E Date", 0, 0},
      {81, "Has LDS SP Date", "Has No LDS SP Date", 0, 0},
      {82, "Has LDS SS Date", "Has No LDS SS Date", 0, 0},
      {83, "Has LDS B Place", "Has No LDS B Place", 0, 0},
      {84, "Has LDS E Place", "Has No LDS E Place", 0, 0},
      {85, "Has LDS SP Place", "Has No LDS SP Place", 0, 0},
      {86, "Has LDS SS Place", "Has No LDS SS Place", 0, 0},
      {87, "LDS B Date", "Not LDS B Date", 1, 9},
      {88, "LDS E Date", "Not LDS E Date", 1, 10},
      {89, "LDS SP Date", "Not LDS SP Date", 1, 11},
      {90, "LDS SS Date", "Not LDS SS Date", 1, 12},
      {91, "LDS B Place", "Not LDS B Place", 1, 3},
      {92, "LDS E Place", "Not LDS E Place", 1, 3},
      {93, "LDS SP Place", "Not LDS SP Place", 1, 3},
      {94, "LDS SS Place", "Not LDS SS Place", 1, 3},
      {95, "Anc Max Path", "Not Anc Max Path", 1, 7},
      {96, "Des Max Path", "Not Des Max Path", 1, 7},
      {97, "AFN", "Not AFN", 1, 3},
      {98, "Reference ID", "Not Reference ID", 1, 3},
      {99, "Has Marriage Source", "Has No Marriage Source", 0, 0},
      {100, "Has Marriage Note", "Has No Marriage Note", 0, 0},
  };
  // A differing count ends the test here, so that a kind added to the table but not to these rows
  // can't go unnoticed.
  ASSERT_EQ(std::size(rows), static_cast<std::size_t>(HLKindCount));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    // Row i must describe kind i + 1, so index 16 holds kind 17. A missing, doubled or swapped row
    // stops the test before its texts are compared with the wrong kind.
    ASSERT_EQ(r.Kind, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(GetHLCaption(r.Kind, false), r.Caption) << r.Kind;
    EXPECT_EQ(GetHLCaption(r.Kind, true), r.NegatedCaption) << r.Kind;
    EXPECT_EQ(GetHLOptionCount(r.Kind), r.OptionCount) << r.Kind;
    // The 0 in a row without an option is a filler and is never compared with the table.
    if (r.OptionCount == 1) {
      EXPECT_EQ(GetHLOptionType(r.Kind, 1), r.OptionType) << r.Kind;
    }
  }
}

// Tries both sides of the range: 0 and a negative number below it, 101 just past the last kind,
// and 5000 far beyond. The answers are empty text or 0, so a caller can pass the kind 0 of an
// unreadable condition without checking it first.
TEST(HighlightKindTable, KindsOutsideTheTableAreQuiet) {
  for (std::int32_t kind : {0, -3, 101, 5000}) {
    EXPECT_EQ(GetHLCaption(kind, false), "");
    EXPECT_EQ(GetHLOptionCount(kind), 0);
    EXPECT_EQ(GetHLOptionType(kind, 1), 0);
    // Here the field number is out of range as well as the kind.
    EXPECT_EQ(GetHLConstField(kind, -1), "");
  }
}

// What one condition should parse to, in the order the cases list it. Text keeps the sign and the
// parameter, Param is what follows the first colon, and AndAfter belongs to the operator behind
// the condition, so it is false for the last one.
struct ParsedCondition {
  std::string Text;
  std::int32_t Kind;
  bool Negated;
  std::string Param;
  bool AndAfter;
};

// Pieces between semicolons alternate between condition and operator. In "+17:M;O;+2;A;+3" pieces
// 0, 2 and 4 are conditions, and pieces 1 and 3 say how each joins the next. An empty operator
// still takes up its place, which is why "+17;;+2" has two conditions and not three.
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
    // The expectations below compare only single fields, so the trace is what tells which input
    // failed.
    SCOPED_TRACE(c.Text);
    // A new object for each case keeps one parse from affecting the next. Reuse of one object is
    // tested separately.
    WHLString s;
    s.ParseConditions(c.Text);
    // This has to be an assertion, since the loop uses the parsed count to index the expected
    // conditions and would run past their end if too many were parsed.
    ASSERT_EQ(s.GetParsedCount(), static_cast<std::int32_t>(c.Conditions.size()));
    for (std::int32_t i = 0; i < s.GetParsedCount(); ++i) {
      const ParsedCondition& want = c.Conditions[static_cast<std::size_t>(i)];
      EXPECT_EQ(s.GetCondText(i), want.Text);
      // The kind must be a whole number that fits. "x", " 2" with its leading blank, and
      // 99999999999, which is too large for 32 bits, all give 0.
      EXPECT_EQ(s.GetCondKind(i), want.Kind);
      // Only a leading minus negates, so "17" without a sign reads like "+17". The sign is read
      // even when the kind is not: "-x:3" is negated with kind 0.
      EXPECT_EQ(s.IsCondNegated(i), want.Negated);
      // The parameter is also independent of the kind, so "-x:3" still yields "3". For "+29:1A:B"
      // only the first colon cuts, leaving "1A:B".
      EXPECT_EQ(s.GetCondParam(i), want.Param);
      EXPECT_EQ(s.IsAndAfter(i), want.AndAfter);
    }
  }
}

// One object is parsed twice, first with a long string and then with a short one, so that anything
// left from the first parse would show in the second.
TEST(HighlightString, EveryParseStartsAfreshAndLongStringsStayInBounds) {
  WHLString s;
  std::string many;
  // Builds "+2;A;+3" and so on up to "+41", which makes 40 conditions with 39 operators between
  // them.
  for (int i = 0; i < 40; ++i)
    many += (i ? ";A;+" : "+") + std::to_string(2 + i);
  s.ParseConditions(many);
  EXPECT_EQ(s.GetParsedCount(), 40);
  EXPECT_TRUE(s.IsAndAfter(30));
  // Index 39 is the last condition and has no operator behind it, so it reads as false although
  // all the operators in the string are "A".
  EXPECT_FALSE(s.IsAndAfter(39));
  // Condition i was written with kind 2 + i, so index 39 gives 41.
  EXPECT_EQ(s.GetCondKind(39), 41);

  s.ParseConditions("+2;O;+3");
  EXPECT_EQ(s.GetParsedCount(), 2);
  EXPECT_FALSE(s.IsAndAfter(0));
  // Index 30 was joined by "A" in the long string. True here would mean that the old operators
  // outlived the new parse.
  EXPECT_FALSE(s.IsAndAfter(30));
  // Index 2 equals the count and is the first one past the end. Indexes outside the range answer
  // like an unreadable condition without a parameter: kind 0, empty texts, not negated.
  for (std::int32_t i : {-1, 2, 1000}) {
    EXPECT_EQ(s.GetCondKind(i), 0);
    EXPECT_EQ(s.GetCondText(i), "");
    EXPECT_EQ(s.GetCondParam(i), "");
    EXPECT_FALSE(s.IsCondNegated(i));
  }
  s.ClearConditions();
  EXPECT_EQ(s.GetParsedCount(), 0);
}

// Writes rows to text and parses that text again, so the writer and the reader must agree on
// signs, colons and operators. A row lists its negation, kind, parameter and operator in that
// order.
TEST(HighlightString, BuiltAsTheEditorWritesAndReadBackTheSame) {
  // Every option form the panels write, including a text that holds ":".
  const std::vector<WHLConditionRow> rows = {
      {false, 17, "F", true},        {true, 29, "1SMITH", false}, {false, 2, "ignored", true},
      {false, 21, "12^3", false},    {true, 39, "ABT 24 Aug 1965", true}, {false, 44, "312", false},
      {false, 58, "2S530", true},    {false, 60, "7", false},     {false, 52, "110", true},
      {false, 88, "4", false},       {false, 30, "1A:B", false},
  };
  const std::string text = BuildConditionString(rows);
  // Kind 2 takes no option, so its "ignored" is dropped together with the colon and only "+2" is
  // written. The last row gets no operator behind it.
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
    // The dropped parameter of kind 2 is the one value that doesn't survive the round trip.
    EXPECT_EQ(s.GetCondParam(i), row.Kind == 2 ? "" : row.Param);
    // The operator of the last row is never written, so it must read back as false whatever that
    // row holds.
    EXPECT_EQ(s.IsAndAfter(i), i + 1 < s.GetParsedCount() && row.AndAfter);
  }

  // A row with no condition chosen yet empties the whole text.
  EXPECT_EQ(BuildConditionString({{false, 17, "M", true}, {false, 1, "", false}}), "");
  // No rows give the same empty text as a row that still has kind 1, "Select a Condition".
  EXPECT_EQ(BuildConditionString({}), "");
}

// The text is an individual number and a generation count joined by "^". The two fall back
// differently: an unreadable individual becomes 1, while unreadable or absent generations become
// 0. Whatever follows a second "^" is ignored, so "7^2^9" gives 7 and 2.
TEST(HighlightString, IndividualAndGenerationsParameter) {
  struct Case {
    const char* Text;
    std::int32_t Individual, Generations;
  } cases[] = {{"12^3", 12, 3}, {"12^0", 12, 0}, {"12", 12, 0}, {"12^", 12, 0},
               {"x^2", 1, 2},   {"12^y", 12, 0}, {"7^2^9", 7, 2}};
  for (const Case& c : cases) {
    // No case expects -5, so a result that the call left unset can't pass by chance.
    std::int32_t individual = -5, generations = -5;
    WABSHLInd::ParseIndGensParam(c.Text, individual, generations);
    EXPECT_EQ(individual, c.Individual) << c.Text;
    EXPECT_EQ(generations, c.Generations) << c.Text;
  }
}

} // namespace
