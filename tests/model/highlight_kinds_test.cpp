// Every condition kind over one small family: who is highlighted, plain and
// negated, and how the condition describes itself.
#include "model/analysis/highlight_consts.h"
#include "model/analysis/highlight_group.h"
#include "tests/support/highlight_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using qmtest::Highlighted;
using qmtest::HighlightCollection;
using qmtest::PreparedGroup;
using Set = std::vector<std::int32_t>;

// Each row ties one condition string to the exact individuals it highlights and to its wording in
// both signs. EveryKindPlainAndNegated builds two groups per row, one from the string as written
// and one with the sign swapped, and holds them to these fields. The negated answers have no field
// of their own, because they are worked out with Complement. A change to the family in the fixture
// or to a description shows up as a failure on the rows it touches.
struct KindCase {
  // The sign has to be there: the test drops exactly one character to form the negated string, so
  // a row without it would lose the first digit of its kind.
  const char* Condition; // written plain ("+..."); the negated form swaps the sign
  // Compared as a vector, so order counts as well as content. The numbers go in ascending order,
  // the order Complement also produces. Rows that fit nearly everybody are written by their
  // exceptions: Complement({1, 2}) stands for 3 to 16.
  Set Expected;
  const char* Description;
  // Spelled out because the negated wording follows no single pattern: "without a surname" turns
  // into "with a surname", "with age = 100" into "with age <> 100", and "female" into "not
  // female".
  const char* NegatedDescription;
};

// The individual numbers of the fixture's family. If the family gains a person, this list has to
// grow too, or the negated expectations fall one short. It also has to stay above Cases: objects
// at namespace scope in one source file are initialised in the order they are written, and some
// rows of Cases call Complement, which would otherwise read a vector that is not constructed yet.
const Set Everyone = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Gives the members of Everyone that are not in the set. It serves both the rows written by
// exception and the expected answers of the negated rules. An empty set gives all sixteen, which
// is what "-74" must highlight since nobody has a christening note. A number outside 1 to 16 has
// no effect on the result.
Set Complement(const Set& set) {
  const std::set<std::int32_t> in(set.begin(), set.end());
  Set out;
  // Walking Everyone, and using the set only for lookups, keeps the result ascending whatever
  // order the argument was in.
  for (std::int32_t i : Everyone)
    if (!in.count(i))
      out.push_back(i);
  return out;
}

// Kind 1 is the editor's placeholder: no rule, so nobody either way.
const KindCase Cases[] = {
    {"+2", {8, 9, 11, 12, 13, 14, 15, 16}, "with no birth date", "with birth date"},
    {"+3", {4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, "without a birth place", "with a birth place"},
    {"+4", Complement({1}), "with no christening date", "with christening date"},
    {"+5", Complement({1}), "without a christening place", "with a christening place"},
    {"+6", Complement({1, 2}), "with no death date", "with death date"},
    {"+7", Complement({1}), "without a death place", "with a death place"},
    {"+8", Complement({1}), "with no burial date", "with burial date"},
    {"+9", Complement({1}), "without a burial place", "with a burial place"},
    {"+10", {4, 5, 7, 8, 9, 10, 11, 12, 14, 16}, "with no marriage date", "with marriage date"},
    {"+11", Complement({1, 2, 13, 15}), "without a marriage place", "with a marriage place"},
    // Marriage places do not count: 13 and 15 have nothing else.
    {"+12", Complement({1, 2, 3, 6}), "without a place", "with a place"},
    {"+13", {8}, "without a surname", "with a surname"},
    {"+14", {8}, "without a given name", "with a given name"},
    {"+15", {1, 2, 6, 8, 9, 11, 12, 13, 14, 15}, "without a father", "with a father"},
    {"+16", {1, 2, 6, 8, 9, 11, 12, 13, 14, 15}, "without a mother", "with a mother"},
    {"+17:F", {2, 4, 5, 6, 11, 12, 14, 15, 16}, "female", "not female"},
    {"+17:M", {1, 3, 7, 9, 10, 13}, "male", "not male"},
    {"+17:U", {8}, "with unknown sex type", "with known sex type"},
    {"+17", {1, 3, 7, 9, 10, 13}, "male", "not male"},
    {"+18", {1, 2}, "with notes", "without notes"},
    {"+19:1BLACKSMITH", {1}, "with note containing \"BLACKSMITH\"", "with note not containing \"BLACKSMITH\""},
    {"+19:3OF F", {2}, "with note begining with \"OF F\"", "with note not begining with \"OF F\""},
    {"+20", {1}, "with AFN", "without AFN"},
    {"+21:7^0", {1, 2, 3, 6}, "Ancestors of Tom /Smith/", "Not Ancestors of Tom /Smith/"},
    {"+21:7^1", {3, 6}, "Ancestors of Tom /Smith/ (1 generations)", "Not Ancestors of Tom /Smith/ (1 generations)"},
    {"+22:1^0", {3, 4, 5, 7}, "Descendants of John /Smith/", "Not descendants of John /Smith/"},
    {"+22:1^1", {3, 4, 5}, "Descendants of John /Smith/ (1 generations)",
     "Not descendants of John /Smith/ (1 generations)"},
    {"+23:7", {1, 2, 3, 4, 5, 6, 7}, "related to Tom /Smith/", "not related to Tom /Smith/"},
    {"+24:1LONDON", {1, 3}, "with birth place containing \"LONDON\"", "with birth place not containing \"LONDON\""},
    {"+25:3ST PAUL", {1}, "with christening place begining with \"ST PAUL\"",
     "with christening place not begining with \"ST PAUL\""},
    {"+26:2leeds", {1}, "with death place equal to \"LEEDS\"", "with death place not equal to \"LEEDS\""},
    {"+27:4CEMETERY", {1}, "with burial place ending with \"CEMETERY\"",
     "with burial place not ending with \"CEMETERY\""},
    // Found only in an "other" event's place.
    {"+28:1PARIS", {1}, "with place containing \"PARIS\"", "with place not containing \"PARIS\""},
    {"+29:2SMITH", {1, 3, 4, 5, 6, 7}, "with surname equal to \"SMITH\"", "with surname not equal to \"SMITH\""},
    {"+30:1ANN", {4, 5, 14, 15}, "with name containing \"ANN\"", "with name not containing \"ANN\""},
    {"+31", {1}, "with LDS Baptism", "without LDS Baptism"},
    {"+32", {1}, "with LDS Endowment", "without LDS Endowment"},
    {"+33", {3}, "with LDS Sealed to Parents", "without LDS Sealed to Parents"},
    {"+34", {1, 2}, "with LDS Sealed to Spouse", "without LDS Sealed to Spouse"},
    {"+35", {1, 2, 3}, "Individuals with LDS Events", "Individuals without LDS Events"},
    {"+36", {12}, "married with no spouse entered", "married with spouse entered"},
    {"+37", {13}, "married with spouses with same names", "married with spouses with different names"},
    {"+38", {1, 2}, "with children having the same name", "with no children having the same name"},
    {"+39:BEF 1870", {1, 2}, "with birth date BEF 1870", "with not birth date BEF 1870"},
    {"+39:1876", {3}, "with birth date = 1876", "with not birth date = 1876"},
    {"+40:AFT 1849", {1}, "with christening date AFT 1849", "with not christening date AFT 1849"},
    {"+41:1930", {2}, "with death date = 1930", "with not death date = 1930"},
    {"+42:ABT 1918", {1}, "with burial date ABT 1918", "with not burial date ABT 1918"},
    {"+43:1WESTMINSTER", {13, 15}, "with marriage place containing \"WESTMINSTER\"",
     "with marriage place not containing \"WESTMINSTER\""},
    {"+44:1100", {7}, "with age = 100", "with age <> 100"},
    {"+45:12", {13}, "with # marriages = 2", "with # marriages <> 2"},
    {"+46:12", {3, 4, 5, 7, 10, 16}, "with # parents = 2", "with # parents <> 2"},
    {"+47:13", {1, 2}, "with # children = 3", "with # children <> 3"},
    {"+48:41", {}, "with # sons > 1", "with # sons <= 1"},
    {"+48:11", {1, 2, 3, 6, 9, 11}, "with # sons = 1", "with # sons <> 1"},
    {"+49:52", {1, 2}, "with # daughters >= 2", "with # daughters < 2"},
    {"+50:14", {7}, "with # ancestors = 4", "with # ancestors <> 4"},
    {"+51:21", Complement({1, 2, 3, 6, 9, 11}), "with # descendants < 1", "with # descendants >= 1"},
    {"+52:110", {1, 2, 7, 10}, "with an age (limit = 110)", "without an age (limit = 110)"},
    {"+53", {10, 16}, "with surname different than father", "with surname not different than father"},
    {"+54", {10}, "with surname different than parents", "with surname not different than parents"},
    {"+55", {16}, "with surname same as mother", "with surname not same as mother"},
    {"+56", {3, 6}, "with surname same as spouse", "with surname not same as spouse"},
    {"+57:1SMYTH", {1, 3, 4, 5, 6, 7}, "with surname soundex text = \"SMYTH\" (S530)",
     "with surname soundex not text = \"SMYTH\" (S530)"},
    {"+58:2W450", {3}, "with given name soundex code = \"W450\"", "with given name soundex not code = \"W450\""},
    {"+59:2C1", {1}, "with custom ID equal to \"C1\"", "with custom ID not equal to \"C1\""},
    {"+60:1", {3, 4, 5}, "where parent is John /Smith/", "where parent is not John /Smith/"},
    {"+61:13", {14, 15}, "where spouse is Henry /Eight/", "where spouse is not Henry /Eight/"},
    {"+62:4", {3, 5}, "where sibling is Ann /Smith/", "where sibling is not Ann /Smith/"},
    {"+63:7", {3, 6}, "where child is Tom /Smith/", "where child is not Tom /Smith/"},
    {"+64", {8}, "who are unlinked", "who are linked"},
    {"+65:110", {7, 10}, "are alive (Age limit = 110)", "are not alive (Age limit = 110)"},
    {"+66", {1, 2}, "with a source", "without a source"},
    {"+67", {1}, "with name source", "without name source"},
    {"+68", {1}, "with birth source", "without birth source"},
    {"+69", {1}, "with christening source", "without christening source"},
    {"+70", {2}, "with death source", "without death source"},
    {"+71", {1}, "with burial source", "without burial source"},
    {"+72", {1}, "with name note", "without name note"},
    {"+73", {1}, "with birth note", "without birth note"},
    {"+74", {}, "with christening note", "without christening note"},
    {"+75", {2}, "with death note", "without death note"},
    {"+76", {}, "with burial note", "without burial note"},
    {"+77", {1, 2}, "with any note", "without any note"},
    {"+78:11", {3, 4, 5, 7, 10, 16}, "with # families = 1", "with # families <> 1"},
    {"+79", {1}, "with LDS Baptism Date", "without LDS Baptism Date"},
    {"+80", {1}, "with LDS Endowment Date", "without LDS Endowment Date"},
    {"+81", {3}, "with LDS Sealed to Parents Date", "without LDS Sealed to Parents Date"},
    {"+82", {1, 2}, "with LDS Sealed to Spouse Date", "without LDS Sealed to Spouse Date"},
    {"+83", {1}, "with LDS Baptism Place", "without LDS Baptism Place"},
    {"+84", {}, "with LDS Endowment Place", "without LDS Endowment Place"},
    {"+85", {3}, "with LDS Sealed to Parents Place", "without LDS Sealed to Parents Place"},
    {"+86", {1, 2}, "with LDS Sealed to Spouse Place", "without LDS Sealed to Spouse Place"},
    {"+87:1", {1}, "where LDS Baptism date is a date", "where LDS Baptism date is not a date"},
    // A status word is not a date that parses.
    {"+88:1", {}, "where LDS Endowment date is a date", "where LDS Endowment date is not a date"},
    {"+88:4", {1}, "where LDS Endowment date is COMPLETED", "where LDS Endowment date is not COMPLETED"},
    {"+89:1", {3}, "where LDS Sealed to Parents date is a date", "where LDS Sealed to Parents date is not a date"},
    {"+90:1", {1, 2}, "where LDS Sealed to Spouse date is a date", "where LDS Sealed to Spouse date is not a date"},
    {"+91:1SLAKE", {1}, "with LDS Baptism place containing \"SLAKE\"",
     "with LDS Baptism place not containing \"SLAKE\""},
    {"+92:1S", {}, "with LDS Endowment place containing \"S\"", "with LDS Endowment place not containing \"S\""},
    {"+93:2LOGAN", {3}, "with LDS Sealed to Parents place equal to \"LOGAN\"",
     "with LDS Sealed to Parents place not equal to \"LOGAN\""},
    {"+94:3SL", {1, 2}, "with LDS Sealed to Spouse place begining with \"SL\"",
     "with LDS Sealed to Spouse place not begining with \"SL\""},
    // On a tie the father's line wins.
    {"+95:7", {1, 3, 7}, "Longest ancestor path of Tom /Smith/", "Not longest Ancestor path of Tom /Smith/"},
    {"+96:1", {1, 3, 7}, "Longest descendant path of John /Smith/", "Not longest descendant path of John /Smith/"},
    {"+97:2AFN1", {1}, "with AFN equal to \"AFN1\"", "with AFN not equal to \"AFN1\""},
    {"+98:2I10", {10}, "with Reference ID equal to \"I10\"", "with Reference ID not equal to \"I10\""},
    {"+99", {1, 2}, "with marriage source", "without marriage source"},
    {"+100", {1, 2}, "with marriage note", "without marriage note"},
};

// GoogleTest constructs a new fixture object for each test, so each one starts from a freshly
// built family and nothing one test does to the collection reaches the next.
class HighlightKinds : public ::testing::Test {
protected:
  // The member c is already constructed when the constructor body runs, so the family can be added
  // to it here.
  HighlightKinds() { qmtest::BuildHighlightFamily(*c); }
  HighlightCollection c;
};

// Runs each row through parsing, preparing, answering and describing. The plain and negated forms
// get a group each, so answers cached by the first cannot pass for answers of the second.
TEST_F(HighlightKinds, EveryKindPlainAndNegated) {
  // A set, because some kinds have several rows: kind 17 has four, and they must count once.
  std::set<std::int32_t> kindsSeen;
  for (const KindCase& k : Cases) {
    const std::string plain = k.Condition;
    // "+17:F" loses its sign to become "17:F" and is then written as "-17:F"; the parameter stays
    // as it was.
    const std::string negated = "-" + plain.substr(1);
    // Names the row in a failure message; the compared sets alone would not tell which condition
    // went wrong.
    SCOPED_TRACE(plain);
    std::unique_ptr<WHLGroup> group = PreparedGroup(*c, plain);
    // An assertion that ends the test, because GetRule(0) below needs a rule to exist. It also
    // shows that the parameter was not split into further conditions.
    ASSERT_EQ(group->GetRuleCount(), 1);
    // The kind is asked of the rule itself and not taken from the string, so a string that
    // produced a rule of some other kind would leave a gap in the count at the end.
    kindsSeen.insert(group->GetRule(0)->GetKind());
    EXPECT_EQ(qmtest::HighlightedIndividuals(*group), k.Expected);
    EXPECT_EQ(group->GetDescription(), k.Description);

    std::unique_ptr<WHLGroup> inverse = PreparedGroup(*c, negated);
    // Plain and negated answers must split the family exactly: "+20" gives 1 and "-20" gives 2 to
    // 16. This relies on every record of the family being readable, since a rule that stores
    // nothing for an unreadable record is false in both signs.
    EXPECT_EQ(qmtest::HighlightedIndividuals(*inverse), Complement(k.Expected));
    EXPECT_EQ(inverse->GetDescription(), k.NegatedDescription);
  }
  // Every kind but the placeholder has a row above.
  EXPECT_EQ(kindsSeen.size(), 99u);
  // Kinds 2 to 100 make up the 99. A new kind needs a row and a higher count. Checking for kind 1
  // separately keeps it from making up the number in place of a kind that has no row.
  EXPECT_EQ(kindsSeen.count(1), 0u);
}

// Kind 1 is tried with either sign and with a parameter. The other strings use numbers outside the
// table: 0, 101, which is one past its last kind, and 250.
TEST_F(HighlightKinds, PlaceholderKindMakesNoRule) {
  for (const char* text : {"+1", "-1", "+1:x", "+101", "+0", "-250"}) {
    SCOPED_TRACE(text);
    std::unique_ptr<WHLGroup> group = PreparedGroup(*c, text);
    EXPECT_EQ(group->GetRuleCount(), 0);
    // The strings with a minus matter most here. Negation belongs to a rule, so with no rule "-1"
    // and "-250" must give nobody, not everybody.
    EXPECT_TRUE(qmtest::HighlightedIndividuals(*group).empty());
    EXPECT_EQ(group->GetDescription(), "");
  }
}

} // namespace
