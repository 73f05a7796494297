// Prefix searches over sorted lists and the descendant walk.
#include "model/analysis/attrib_kinds.h"
#include "model/analysis/sorted_lists.h"
#include "model/individual_lists.h"
#include "model/islands.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qmtest::FakeCollection;

// Adds a person and hands back only the number, for tests that link people by number. Numbers
// start at 1 and follow the order of creation.
struct File : FakeCollection {
  std::int32_t P(const std::string& name = "", char sex = 'U') { return Person(name, sex).Number; }
};

// A list of the file sorted by "Surname, Given".
std::unique_ptr<WColSortIterator> SortedByName(File& c) {
  auto list = std::make_unique<WColSortIterator>("", &c, 0);
  WAttribName byName(&c, 7);
  list->SortByAttribute(&byName, true);
  return list;
}

// The sorted rows are 1 Adams Al, 2 Baker Bea, 3 Baker Bob and 4 Carter Carl. "bb" matches nobody
// and would stand before Carter, so it gives 4. "z" would stand behind everyone and gives the last
// row, 4, and not 5.
TEST(PrefixSearch, FirstRowOfTheRunOrWhereTheListWouldContinue) {
  qmtest::DefaultNameOptions names;
  File c;
  for (const char* name : {"Carl /Carter/", "Bob /Baker/", "Al /Adams/", "Bea /Baker/"})
    c.P(name);
  auto list = SortedByName(c);
  struct Case {
    const char* surname;
    const char* given;
    std::int32_t row;
  };
  for (const Case& t : std::vector<Case>{{"ba", "", 2},
                                         {"BA", "", 2},
                                         {"c", "", 4},
                                         {"z", "", 4},
                                         {"a", "", 1},
                                         {"", "", 1},
                                         {"baker", "bo", 3},
                                         {"bb", "", 4}})
    EXPECT_EQ(list->FindByName(t.surname, t.given), t.row) << t.surname << "/" << t.given;
  EXPECT_EQ(list->FindByFullName("carl"), 4);
}

TEST(PrefixSearch, AShortSurnamePrefixFindsTheFirstGivenMatchOfAllItsSurnames) {
  qmtest::DefaultNameOptions names;
  File c;
  // Sorted: Brown Anna, Smith Joan, Smith Joe, Smith Mary, Smithers Jack, Smithers Jonas, Young Zed.
  for (const char* name : {"Jonas /Smithers/", "Mary /Smith/", "Zed /Young/", "Joan /Smith/", "Anna /Brown/",
                           "Jack /Smithers/", "Joe /Smith/"})
    c.P(name);
  auto list = SortedByName(c);
  // Rows 2 to 6 all have a surname starting with "smi", but their given names start over at
  // Smithers. "jo" is met at row 2, while "ja" has no match among the Smiths in rows 2 to 4 and
  // must be looked for further on, at Smithers Jack in row 5.
  EXPECT_EQ(list->FindByName("smi", "jo"), 2);
  EXPECT_EQ(list->FindByName("smi", "ja"), 5);
  EXPECT_EQ(list->FindByName("smithers", "jo"), 6);
}

// The three Bakers fill rows 1 to 3, so going back to the start of the run has to end at row 1 and
// not step to 0, the answer of an empty list.
TEST(PrefixSearch, RunReachingTheStartGivesRowOne) {
  qmtest::DefaultNameOptions names;
  File c;
  for (const char* name : {"A /Baker/", "B /Baker/", "C /Baker/", "D /Carter/"})
    c.P(name);
  EXPECT_EQ(SortedByName(c)->FindByName("b", ""), 1);
}

TEST(PrefixSearch, AgreesWithTheSortForNamelessPeopleAndAccents) {
  qmtest::DefaultNameOptions names;
  File c;
  c.P("Zed /Zoller/");
  c.P(); // no name: the empty key, first in the sort
  c.P("Eva /É" "bert/"); // an accented initial sorts as E
  c.P("Al /Adams/");
  c.P("Fay /Fox/");
  auto list = SortedByName(c);
  // These two assertions fix the order that the searches rely on: nameless, Adams, Ébert, Fox,
  // Zoller. If the sort and the search folded accents differently, "e" would miss row 3.
  ASSERT_EQ(list->IndividualAt(1), 2);
  ASSERT_EQ(list->IndividualAt(3), 3);
  EXPECT_EQ(list->FindByName("e", ""), 3);
  EXPECT_EQ(list->FindByName("é" "b", ""), 3);
  EXPECT_EQ(list->FindByName("a", ""), 2);
  EXPECT_EQ(list->FindByName("f", ""), 4);
}

TEST(PrefixSearch, CustomIDsAndEmptyLists) {
  File c;
  c.Person("A").Custom("X-2");
  c.Person("B").Custom("X-1");
  c.Person("C").Custom("Y-1");
  WColSortIterator list("", &c, 0);
  WAttribID custom(&c, 48);
  list.SortByAttribute(&custom, true);
  EXPECT_EQ(list.FindByCustomID("x"), 1);
  EXPECT_EQ(list.FindByCustomID("y"), 3);
  // Sorted by ID, person 2 with "X-1" comes before person 1 with "X-2", so row and number differ.
  // A number that isn't in the list gives 0.
  EXPECT_EQ(list.RowOfIndividual(1), 2);
  EXPECT_EQ(list.RowOfIndividual(7), 0);

  // With no rows even an empty prefix gives 0, whereas an empty name in a filled list gives row 1.
  File empty;
  WColSortIterator none("", &empty, 0);
  EXPECT_EQ(none.FindByName("a", ""), 0);
  EXPECT_EQ(none.FindByCustomID(""), 0);
}

// Rows as {generation, family index, family count, individual, spouse, repeated}.
using Rows = std::vector<std::vector<std::int32_t>>;

// Rows of the walk count from 1, so the loop includes Count() itself. The repeated flag is stored
// as 0 or 1 beside the numbers.
Rows RowsOf(const WDesIterator& walk) {
  Rows rows;
  for (std::int32_t r = 1; r <= walk.Count(); ++r) {
    const WDesRow row = walk.GetDesRow(r);
    rows.push_back({row.Generation, row.FamilyIndex, row.FamilyCount, row.Individual, row.Spouse, row.Repeated});
  }
  return rows;
}

TEST(DescendantWalk, LimitsAndRowsOfOneFamily) {
  File c;
  const auto root = c.P("", 'M');
  const auto wife = c.P("", 'F');
  const auto older = c.Person().Born("1900").Number;
  const auto younger = c.Person().Born("1905").Number;
  const auto grandchild = c.P();
  c.Family(root, wife).Child(younger).Child(older); // put in birth order by the walk
  c.Family(older, 0).Child(grandchild);

  WDesIterator walk;
  EXPECT_FALSE(walk.BuildDescendantList(root, 1, true)) << "no collection";
  ASSERT_TRUE(walk.SetDesCollection(&c));
  ASSERT_TRUE(walk.BuildDescendantList(root, 1, true));
  // Limit 1 lists the children but not the grandchild. The older child still shows its family as 1
  // of 1, although the walk goes no deeper. The root isn't counted as a descendant, so three rows
  // give 2.
  EXPECT_EQ(RowsOf(walk), (Rows{{0, 1, 1, root, wife, 0}, {1, 1, 1, older, 0, 0}, {1, 0, 0, younger, 0, 0}}));
  EXPECT_EQ(walk.GetDescendantCount(), 2);

  // A limit of 0, below 0 or above 255 becomes 255, which here reaches the grandchild and gives
  // four rows.
  for (std::int32_t limit : {0, 300, -5}) {
    ASSERT_TRUE(walk.BuildDescendantList(root, limit, true));
    EXPECT_EQ(walk.GetGenerationLimit(), 255) << limit;
    EXPECT_EQ(walk.Count(), 4) << limit;
    EXPECT_EQ(walk.GetDescendantCount(), 3) << limit;
  }
  EXPECT_FALSE(walk.BuildDescendantList(0, 5, true));
  EXPECT_EQ(walk.Count(), 4) << "a refused build keeps the rows";
  EXPECT_FALSE(walk.SetDesCollection(nullptr));
}

// A person gets one row for each spouse family, at the same generation, and the children follow
// the row of their own family. The child has no family and so shows 0 of 0.
TEST(DescendantWalk, SeveralSpouseFamilies) {
  File c;
  const auto root = c.P("", 'F');
  const auto first = c.P("", 'M');
  const auto second = c.P("", 'M');
  const auto kid = c.P();
  c.Family(first, root);
  c.Family(second, root).Child(kid);
  WDesIterator walk;
  walk.SetDesCollection(&c);
  ASSERT_TRUE(walk.BuildDescendantList(root, 32, false));
  EXPECT_EQ(RowsOf(walk), (Rows{{0, 1, 2, root, first, 0}, {0, 2, 2, root, second, 0}, {1, 0, 0, kid, 0, 0}}));
}

// d descends from g through both s1 and s2. Without expansion the second d is flagged, shows no
// family, and e isn't listed again below it. Of the eight rows the root and the flagged one don't
// count, which leaves 6 descendants.
TEST(DescendantWalk, ADescendantByTwoLinesIsRepeatedOrExpandedTwice) {
  File c;
  const auto g = c.P("", 'M');
  const auto s1 = c.P("", 'M');
  const auto s2 = c.P("", 'F');
  const auto c1 = c.P("", 'M');
  const auto c2 = c.P("", 'F');
  const auto d = c.P();
  const auto e = c.P();
  c.Family(g, 0).Child(s1).Child(s2);
  c.Family(s1, 0).Child(c1);
  c.Family(0, s2).Child(c2);
  c.Family(c1, c2).Child(d); // first cousins marry
  c.Family(d, 0).Child(e);

  WDesIterator walk;
  walk.SetDesCollection(&c);
  ASSERT_TRUE(walk.BuildDescendantList(g, 255, false));
  const Rows once = RowsOf(walk);
  const Rows expectedOnce{{0, 1, 1, g, 0, 0},  {1, 1, 1, s1, 0, 0}, {2, 1, 1, c1, c2, 0},
                          {3, 1, 1, d, 0, 0},  {4, 0, 0, e, 0, 0},  {1, 1, 1, s2, 0, 0},
                          {2, 1, 1, c2, c1, 0}, {3, 0, 0, d, 0, 1}};
  EXPECT_EQ(once, expectedOnce);
  EXPECT_EQ(walk.GetDescendantCount(), 6);

  // With expansion the second d is an ordinary row with e below it. The count then takes in both
  // of them twice: nine rows less the root give 8.
  ASSERT_TRUE(walk.BuildDescendantList(g, 255, true));
  const Rows twice = RowsOf(walk);
  ASSERT_EQ(twice.size(), 9u);
  EXPECT_EQ(twice[7], (std::vector<std::int32_t>{3, 1, 1, d, 0, 0}));
  EXPECT_EQ(twice[8], (std::vector<std::int32_t>{4, 0, 0, e, 0, 0}));
  EXPECT_EQ(walk.GetDescendantCount(), 8);
}

TEST(DescendantWalk, LoopedDataEndsWhenRepeatsAreAllowed) {
  File c;
  const auto a = c.P("", 'M');
  const auto b = c.P("", 'M');
  c.Family(a, 0).Child(b);
  c.Family(b, 0).Child(a); // a is its own grandfather
  WDesIterator walk;
  walk.SetDesCollection(&c);
  ASSERT_TRUE(walk.BuildDescendantList(a, 255, true));
  // Even with repeats allowed, a person who is already an ancestor on the current line is flagged
  // and not followed, or the walk would go round until the limit. Only b counts as a descendant.
  EXPECT_EQ(RowsOf(walk), (Rows{{0, 1, 1, a, 0, 0}, {1, 1, 1, b, 0, 0}, {2, 0, 0, a, 0, 1}}));
  EXPECT_EQ(walk.GetDescendantCount(), 1);
}

} // namespace
