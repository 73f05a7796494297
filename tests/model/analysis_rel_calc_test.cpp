// Relationship names and the common-ancestor walk.
#include "model/analysis/rel_calc.h"
#include "model/islands.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using qmtest::FakeCollection;

using File = FakeCollection;

TEST(RelationshipNames, EveryRowOfTheTable) {
  struct Case {
    std::int32_t r, o;
    char sex;
    const char* name;
  };
  for (const Case& t : std::vector<Case>{
           {0, 0, 'M', "* Selected Person *"},
           {0, 1, 'M', "Son"}, {0, 1, 'F', "Daughter"}, {0, 1, 'U', "Son or Daughter"},
           {0, 2, 'F', "Grand Daughter"},
           {0, 3, 'M', "G Grand Son"}, {0, 4, 'M', "GG Grand Son"}, {0, 5, 'M', "GGG Grand Son"},
           {0, 6, 'U', "4G Grand Son or Daughter"},
           {1, 0, 'M', "Father"}, {1, 0, 'F', "Mother"}, {1, 0, '?', "Parent"},
           {1, 1, 'M', "Brother"}, {1, 1, 'F', "Sister"}, {1, 1, 'U', "Brother or Sister"},
           {1, 2, 'M', "Nephew"}, {1, 2, 'F', "Neice"}, {1, 2, 'U', "Nephew or Neice"},
           {1, 3, 'F', "Grand Neice"}, {1, 4, 'M', "G Grand Nephew"}, {1, 7, 'M', "4G Grand Nephew"},
           {2, 0, 'F', "Grand Mother"}, {2, 1, 'M', "Uncle"}, {2, 1, 'F', "Aunt"}, {2, 1, 'U', "Uncle or Aunt"},
           {2, 2, 'M', "1st Cousin"}, {2, 3, 'F', "1C1R"}, {2, 5, 'M', "1C3R"},
           {3, 0, 'M', "G Grand Father"}, {3, 1, 'F', "Great Aunt"}, {3, 2, 'M', "1C1R"},
           {3, 3, 'M', "2C"}, {3, 5, 'M', "2C2R"},
           {4, 0, 'M', "GG Grand Father"}, {5, 0, 'M', "GGG Grand Father"}, {6, 0, 'M', "4G Grand Father"},
           {4, 1, 'M', "G Great Uncle"}, {7, 1, 'F', "4G Great Aunt"},
           {4, 2, 'M', "1C2R"}, {5, 4, 'M', "3C1R"}, {12, 12, 'M', "11C"}}) {
    EXPECT_EQ(WRelCalc::RelationshipName(t.r, t.o, t.sex), t.name) << t.r << "," << t.o << " " << t.sex;
  }
}

// Three generations below G and a second family line through the mother:
//   G = GW ; children F (M) and U (M)
//   F = M  ; child P (the reference) and S (F)
//   U      ; child C (F), whose child K (M)
//   MF (M) is M's father; MF's other child is A (F)
struct Tree {
  qmtest::DefaultNameOptions names;
  File c;
  std::int32_t g, gw, f, u, m, p, s, cousin, k, mf, aunt, stranger;
  Tree() {
    g = c.Person("Gus /Old/", 'M').Number;
    gw = c.Person("Gwen /Old/", 'F').Number;
    f = c.Person("Fred /Old/", 'M').Number;
    u = c.Person("Ugo /Old/", 'M').Number;
    m = c.Person("Meg /New/", 'F').Number;
    p = c.Person("Pat /Old/", 'M').Number;
    s = c.Person("Sue /Old/", 'F').Number;
    cousin = c.Person("Cat /Old/", 'F').Number;
    k = c.Person("Kit /Old/", 'M').Number;
    mf = c.Person("Max /New/", 'M').Number;
    aunt = c.Person("Ada /New/", 'F').Number;
    stranger = c.Person("Sam /Far/", 'M').Number;
    c.Family(g, gw).Child(f).Child(u);
    c.Family(f, m).Child(p).Child(s);
    c.Family(u, 0).Child(cousin);
    c.Family(0, cousin).Child(k);
    c.Family(mf, 0).Child(m).Child(aunt);
  }
};

TEST(RelCalc, NamesRelativesOfTheReference) {
  Tree t;
  WRelCalc calc(&t.c);
  struct Case {
    std::int32_t other;
    const char* name;
  };
  for (const Case& x : std::vector<Case>{{t.p, "* Selected Person *"},
                                         {t.f, "Father"},
                                         {t.m, "Mother"},
                                         {t.s, "Sister"},
                                         {t.g, "Grand Father"},
                                         {t.gw, "Grand Mother"},
                                         {t.u, "Uncle"},
                                         {t.cousin, "1st Cousin"},
                                         {t.k, "1C1R"},
                                         {t.aunt, "Aunt"},
                                         {t.mf, "Grand Father"},
                                         {t.stranger, ""},
                                         {0, ""}})
    EXPECT_EQ(calc.CalcRelationship(t.p, x.other), x.name) << x.other;
  // Seen from the cousin's son.
  EXPECT_EQ(calc.CalcRelationship(t.k, t.p), "1C1R");
  EXPECT_EQ(calc.CalcRelationship(t.k, t.g), "G Grand Father");
  EXPECT_EQ(calc.CalcRelationship(t.g, t.k), "G Grand Son");
  EXPECT_EQ(calc.CalcRelationship(t.u, t.p), "Nephew");
  EXPECT_EQ(calc.CalcRelationship(0, t.p), "") << "no reference";
  WRelCalc none(nullptr);
  EXPECT_EQ(none.CalcRelationship(t.p, t.f), "");
}

TEST(RelCalc, CommonAncestorName) {
  Tree t;
  WRelCalc calc(&t.c);
  EXPECT_EQ(calc.CalcRelationship(t.p, t.cousin), "1st Cousin");
  EXPECT_EQ(calc.GetCommonAncestor(), t.g) << "father's side first on a tie";
  EXPECT_EQ(calc.GetReferenceDistance(), 2);
  EXPECT_EQ(calc.GetOtherDistance(), 2);
  EXPECT_EQ(calc.GetCommonAncestorName(t.p, t.cousin, false), "Old, Gus");
  EXPECT_EQ(calc.GetCommonAncestorName(t.p, t.cousin, true), "Gus /Old/ [I1]");
  calc.CalcRelationship(t.p, t.f);
  EXPECT_EQ(calc.GetCommonAncestorName(t.p, t.f, true), "") << "the ancestor is the other person";
  calc.CalcRelationship(t.p, t.p);
  EXPECT_EQ(calc.GetCommonAncestorName(t.p, t.p, true), "");
  calc.CalcRelationship(t.p, t.stranger);
  EXPECT_EQ(calc.GetCommonAncestor(), 0);
  EXPECT_EQ(calc.GetCommonAncestorName(t.p, t.stranger, true), "");
}

TEST(RelCalc, TheAncestorNearestToTheReferenceWins) {
  File c;
  // R's father F and grandfather G. X is the child of G's son H and of
  // F's daughter D, so X descends from both of R's ancestors.
  const auto g = c.Person("", 'M').Number;
  const auto f = c.Person("", 'M').Number;
  const auto r = c.Person("", 'M').Number;
  const auto h = c.Person("", 'M').Number;
  const auto d = c.Person("", 'F').Number;
  const auto x = c.Person("", 'M').Number;
  c.Family(g, 0).Child(f).Child(h);
  c.Family(f, 0).Child(r).Child(d);
  c.Family(h, d).Child(x); // uncle marries niece
  WRelCalc calc(&c);
  // Through H, X meets G (2 above R) first; through D it meets F (1 above R).
  EXPECT_EQ(calc.CalcRelationship(r, x), "Nephew");
  EXPECT_EQ(calc.GetCommonAncestor(), f);
}

TEST(RelCalc, LoopsAndPedigreeCollapseEnd) {
  File c;
  const auto a = c.Person("", 'M').Number;
  const auto b = c.Person("", 'M').Number;
  const auto other = c.Person("", 'F').Number;
  c.Family(a, 0).Child(b);
  c.Family(b, 0).Child(a); // each the other's father
  c.Family(b, 0).Child(other);
  WRelCalc calc(&c);
  EXPECT_EQ(calc.CalcRelationship(a, other), "Sister");
  EXPECT_EQ(calc.CalcRelationship(a, b), "Father");
  EXPECT_EQ(calc.CalcRelationship(b, a), "Father");
}

// The calculator's two walks read as plainly as they are defined, by
// recursion over the records: the least distance of every ancestor of the
// reference, then depth first from the other person, father's side first,
// stopping at the reference's ancestors; the one nearest the reference,
// first found on a tie, is the common ancestor.
struct PlainWalk {
  File& c;
  std::vector<std::int32_t> distance;
  std::vector<bool> visited;
  std::int32_t ancestor = 0, r = 65535, o = 65535;

  void Mark(std::int32_t p, std::int32_t depth) {
    if (p == 0 || (distance[static_cast<std::size_t>(p)] >= 0 && depth >= distance[static_cast<std::size_t>(p)]))
      return;
    distance[static_cast<std::size_t>(p)] = depth;
    for (const std::int32_t f : c.PersonData(p)->ParentFamilies) {
      Mark(c.FamilyData(f)->Husband, depth + 1);
      Mark(c.FamilyData(f)->Wife, depth + 1);
    }
  }
  void Find(std::int32_t p, std::int32_t depth) {
    if (p == 0 || visited[static_cast<std::size_t>(p)])
      return;
    visited[static_cast<std::size_t>(p)] = true;
    const std::int32_t d = distance[static_cast<std::size_t>(p)];
    if (d == -1) {
      for (const std::int32_t f : c.PersonData(p)->ParentFamilies) {
        Find(c.FamilyData(f)->Husband, depth + 1);
        Find(c.FamilyData(f)->Wife, depth + 1);
      }
    } else if (d < r) {
      ancestor = p;
      r = d;
      o = depth;
    }
  }
  PlainWalk(File& file, std::int32_t reference, std::int32_t other) : c(file) {
    const auto size = static_cast<std::size_t>(c.GetIndividualCount()) + 1;
    distance.assign(size, -1);
    visited.assign(size, false);
    Mark(reference, 0);
    Find(other, 0);
  }
};

// Lines of couples down from one founder, where the results along a line
// follow from the parent's: cousins' lines, a line of fathers alone, a
// line whose wives descend from the founder too, a loop, and a child of
// two families. Every reference sees everyone as the plain walks do,
// whatever order the others are asked in.
TEST(RelCalc, LinesGiveWhatThePlainWalksGive) {
  File c;
  const std::int32_t founder = c.Person("", 'M').Number;
  auto line = [&](std::int32_t top, int length, std::int32_t wifeFrom = 0) {
    std::vector<std::int32_t> men{top};
    for (int k = 1; k < length; ++k) {
      std::int32_t wife = 0;
      if (wifeFrom != 0) {
        wife = c.Person("", 'F').Number;
        c.Family(wifeFrom, 0).Child(wife);
      } else if (k % 2 == 0) {
        wife = c.Person("", 'F').Number;
      }
      const std::int32_t son = c.Person("", k % 3 ? 'M' : 'U').Number;
      c.Family(men.back(), wife).Child(son);
      men.push_back(son);
    }
    return men;
  };
  const auto first = line(founder, 12);
  const auto second = line(first[2], 10);
  line(second[3], 6, first[4]);
  const auto fourth = line(c.Person("", 'M').Number, 8);
  c.Family(fourth.back(), 0).Child(fourth.front());
  c.Family(second[5], 0).Child(fourth[3]);
  const std::int32_t n = c.GetIndividualCount();
  for (const std::int32_t reference : {founder, first[6], second.back(), fourth[5], n}) {
    for (const bool backwards : {false, true}) {
      WRelCalc calc(&c);
      for (std::int32_t k = 1; k <= n; ++k) {
        const std::int32_t other = backwards ? n + 1 - k : k;
        const PlainWalk plain(c, reference, other);
        calc.CalcRelationship(reference, other);
        ASSERT_EQ(calc.GetCommonAncestor(), plain.ancestor) << reference << " and " << other;
        if (plain.ancestor != 0) {
          EXPECT_EQ(calc.GetReferenceDistance(), plain.r) << reference << " and " << other;
          EXPECT_EQ(calc.GetOtherDistance(), plain.o) << reference << " and " << other;
        }
      }
    }
  }
}

// Whether someone reaches the reference's ancestors is found by a search
// up the parent families that meets loops: B is A's father and A is B's,
// B's other parent C has none, and only A's second family leads on, through
// H, to the reference's father F. Asked first, A settles B; B settles A. D and E
// are each other's father and reach nobody; G's father is in that loop.
// Every order of asking gives what the plain walks give, also with a
// second calculator asking about the same reference between the first
// one's questions, and with one asking about another reference.
TEST(RelCalc, LoopsMetBeforeTheLineToTheReference) {
  File c;
  const auto f = c.Person("", 'M').Number;
  const auto r = c.Person("", 'M').Number;
  const auto a = c.Person("", 'M').Number;
  const auto b = c.Person("", 'M').Number;
  const auto cc = c.Person("", 'F').Number;
  const auto d = c.Person("", 'M').Number;
  const auto e = c.Person("", 'M').Number;
  const auto g = c.Person("", 'F').Number;
  const auto h = c.Person("", 'M').Number;
  c.Family(f, 0).Child(r).Child(h);
  c.Family(b, 0).Child(a);
  c.Family(a, cc).Child(b);
  c.Family(h, 0).Child(a); // A's second family
  c.Family(d, 0).Child(e);
  c.Family(e, 0).Child(d);
  c.Family(e, 0).Child(g);
  const std::int32_t n = c.GetIndividualCount();
  std::vector<std::int32_t> order{a, b, cc, d, e, g, h};
  std::sort(order.begin(), order.end());
  std::int32_t related = 0;
  do {
    WRelCalc calc(&c), beside(&c), other(&c);
    for (const std::int32_t x : order) {
      const PlainWalk plain(c, r, x);
      EXPECT_EQ(calc.SurelyUnrelated(r, x), plain.ancestor == 0) << x;
      calc.CalcRelationship(r, x);
      ASSERT_EQ(calc.GetCommonAncestor(), plain.ancestor) << x;
      if (plain.ancestor != 0) {
        ++related;
        EXPECT_EQ(calc.GetReferenceDistance(), plain.r) << x;
        EXPECT_EQ(calc.GetOtherDistance(), plain.o) << x;
      }
      const std::int32_t y = n + 1 - x;
      beside.CalcRelationship(r, y);
      EXPECT_EQ(beside.GetCommonAncestor(), PlainWalk(c, r, y).ancestor) << y;
      other.CalcRelationship(g, x);
      EXPECT_EQ(other.GetCommonAncestor(), PlainWalk(c, g, x).ancestor) << "from G: " << x;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  // Of those asked, A, B and H are related; C, D, E and G are not.
  EXPECT_EQ(related, 3 * 5040);
}

TEST(RelCalc, AVeryLongLineNeedsNoDeepRecursion) {
  // Deep enough to overflow a recursive walk; distances stay below the
  // walk's "none yet" mark of 65535 generations.
  constexpr std::int32_t kLength = 60000;
  File c;
  const std::int32_t top = c.Person("", 'M').Number;
  std::int32_t previous = top;
  for (std::int32_t i = 1; i < kLength; ++i) {
    const std::int32_t next = c.Person("", 'M').Number;
    c.Family(previous, 0).Child(next);
    previous = next;
  }
  // The founder is the last person's ancestor, kLength - 1 generations up.
  WRelCalc calc(&c);
  EXPECT_EQ(calc.CalcRelationship(previous, top), std::to_string(kLength - 3) + "G Grand Father");
  EXPECT_EQ(calc.CalcRelationship(top, previous), std::to_string(kLength - 3) + "G Grand Son");
  EXPECT_EQ(calc.GetOtherDistance(), kLength - 1);
}

} // namespace
