// Islands, ancestor and descendant counts and generations over small
// hand-made families.
#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <span>
#include <vector>

namespace {

using qmtest::FakeCollection;
using qmtest::ScopedOption;

// A fake file; its analysis is freed with it.
struct File : FakeCollection {
  WCollectionAnalysis& A() { return CollectionAnalysis(*this); }
  std::int32_t P(const std::string& name = "", char sex = 'U') { return Person(name, sex).Number; }
};

TEST(Islands, NumbersFollowTheLowestMemberAndPositionsFollowSize) {
  ScopedOption wit(WOptions::IslandWit, "F");
  File c;
  const auto loner = c.P("Carl /Lone/");
  const auto a = c.P("Adam /Pair/", 'M');
  const auto b = c.P("Beth /Pair/", 'F');
  c.Family(a, b);

  EXPECT_FALSE(c.A().IslandsCalculated());
  EXPECT_EQ(c.A().GetIslandSize(1), 0) << "nothing before the islands are computed";
  ASSERT_EQ(c.A().GetIslandCount(), 2);
  EXPECT_TRUE(c.A().IslandsCalculated());

  EXPECT_EQ(c.A().GetIslandSize(1), 2);
  EXPECT_EQ(c.A().GetIslandMarriageCount(1), 1);
  EXPECT_EQ(c.A().GetIslandFirstIndividual(1), a);
  EXPECT_EQ(c.A().GetIslandSize(2), 1);
  EXPECT_EQ(c.A().GetIslandMarriageCount(2), 0);
  EXPECT_EQ(c.A().GetIslandFirstIndividual(2), loner);
  for (std::int32_t bad : {0, 3, -1}) {
    EXPECT_EQ(c.A().GetIslandSize(bad), 0);
    EXPECT_EQ(c.A().GetIslandMarriageCount(bad), 0);
    EXPECT_EQ(c.A().GetIslandFirstIndividual(bad), 0);
  }
  EXPECT_EQ(c.A().GetIslandNoteCount(1), 0);
  EXPECT_EQ(c.A().GetIslandSourceCount(1), 0);

  // The loner was found first (island 1) but the couple is the bigger.
  EXPECT_EQ(c.A().GetIslandNumberOf(loner), 1);
  EXPECT_EQ(c.A().GetIslandNumberOf(a), 2);
  EXPECT_EQ(c.A().GetIslandRankOf(loner), 2);
  EXPECT_EQ(c.A().GetIslandRankOf(b), 1);
  EXPECT_EQ(c.A().GetIslandRankOf(0), 0);

  auto biggest = c.A().CreateIslandIterator(1);
  ASSERT_NE(biggest, nullptr);
  EXPECT_EQ(biggest->GetIslandNumber(), 2);
  ASSERT_EQ(biggest->Count(), 2);
  EXPECT_EQ(biggest->IndividualAt(1), a);
  EXPECT_EQ(biggest->IndividualAt(2), b);
  EXPECT_EQ(c.A().CreateIslandIterator(3), nullptr);
}

TEST(Islands, SelectingAnIslandRestrictsTheView) {
  File c;
  const auto loner = c.P();
  const auto a = c.P();
  const auto b = c.P();
  c.Family(a, b);

  EXPECT_EQ(c.A().GetViewCount(), 3);
  EXPECT_EQ(c.A().ViewToIndividual(2), 2);
  c.A().SelectIsland(1);
  ASSERT_TRUE(c.A().IslandSelected());
  EXPECT_EQ(c.A().GetViewCount(), 2);
  EXPECT_EQ(c.A().ViewToIndividual(1), a);
  EXPECT_EQ(c.A().IndividualToView(b), 2);
  EXPECT_EQ(c.A().IndividualToView(loner), 0);

  WColSortIterator list("", &c, 0);
  EXPECT_EQ(list.Count(), 2) << "a list made while an island is selected holds that island";

  c.A().SelectIsland(2); // a second select only clears the selection
  EXPECT_FALSE(c.A().IslandSelected());
  EXPECT_EQ(c.A().GetViewCount(), 3);
  c.A().SelectIsland(9);
  EXPECT_FALSE(c.A().IslandSelected());
}

TEST(Islands, WitnessLinksJoinIslandsOnlyWhenAskedFor) {
  for (const char* option : {"F", "T"}) {
    ScopedOption wit(WOptions::IslandWit, option);
    File c;
    const auto a = c.P();
    const auto b = c.P();
    c.Family(a, b);
    const auto witness = c.P();
    c.PersonData(witness)->Witnessed(a);
    c.P(); // an unrelated person
    const bool joined = option[0] == 'T';
    EXPECT_EQ(c.A().GetIslandCount(), joined ? 2 : 3) << option;
    EXPECT_EQ(c.A().GetIslandSize(1), joined ? 3 : 2) << option;
    EXPECT_EQ(c.A().GetIslandRankOf(witness) == c.A().GetIslandRankOf(a), joined) << option;
  }
}

TEST(Islands, DamagedLinksAndLoopsDoNotBreakTheFill) {
  File c;
  const auto a = c.P();
  const auto b = c.P();
  c.Family(a, b).Child(999).Child(a); // a missing child, and a is its own child
  c.PersonData(b)->ParentFamilies.push_back(77); // a family the file lacks
  c.P();
  EXPECT_EQ(c.A().GetIslandCount(), 2);
  EXPECT_EQ(c.A().GetIslandSize(1), 2);
  EXPECT_EQ(c.A().GetIslandMarriageCount(1), 1);
}


// A link written from one side only is followed only from that side: H
// lists family F1 as a spouse family but F1 names only its child C. From H
// the fill reaches C through F1; from C it cannot reach H. So whether C
// joins H's island depends on who is found first.
TEST(Islands, AOneSidedLinkIsFollowedOnlyFromItsSide) {
  struct Case {
    bool childFirst;
    std::int32_t islands;
    // By position: island number, first individual, size, families.
    std::vector<std::array<std::int32_t, 4>> positions;
  };
  const Case cases[] = {
      {false, 1, {{1, 1, 3, 2}}},
      {true, 2, {{2, 2, 2, 1}, {1, 1, 1, 1}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.childFirst ? "child first" : "husband first");
    File c;
    std::int32_t h = 0, w = 0, child = 0;
    if (k.childFirst) {
      child = c.P();
      h = c.P();
    } else {
      h = c.P();
    }
    w = c.P();
    if (!child)
      child = c.P();
    const std::int32_t f1 = c.Family(0, 0).Child(child).Number;
    c.PersonData(h)->SpouseFamilies.push_back(f1);
    c.Family(h, w);
    ASSERT_EQ(c.A().GetIslandCount(), k.islands);
    for (std::size_t p = 0; p < k.positions.size(); ++p) {
      const std::int32_t position = static_cast<std::int32_t>(p) + 1;
      EXPECT_EQ(c.A().IslandAtPosition(position), k.positions[p][0]);
      EXPECT_EQ(c.A().GetIslandFirstIndividual(position), k.positions[p][1]);
      EXPECT_EQ(c.A().GetIslandSize(position), k.positions[p][2]);
      EXPECT_EQ(c.A().GetIslandMarriageCount(position), k.positions[p][3]);
    }
    EXPECT_EQ(c.A().GetIslandNumberOf(w), c.A().GetIslandNumberOf(h));
    EXPECT_EQ(c.A().GetIslandNumberOf(child) == c.A().GetIslandNumberOf(h), !k.childFirst);
  }
}
// The graph lists every person's families as the record lists them, in
// order, however many there are and whatever they name (0, a number the
// file lacks, below 0, the same family twice); the children of a family are
// there once read, and the walks up need none of them.
TEST(FamilyGraph, ListsEveryLinkAsTheRecordsGiveThem) {
  File c;
  const auto h = c.P("", 'M');
  const auto w = c.P("", 'F');
  const auto one = c.P();
  const auto two = c.P();
  const auto odd = c.P();
  const auto none = c.P();
  const std::int32_t f1 = c.Family(h, w).Child(one).Child(two).Child(888).Number;
  const std::int32_t f2 = c.Family(0, w).Child(two).Number;
  c.Family(h, 0); // no children
  c.PersonData(odd)->ParentFamilies = {0};
  c.PersonData(odd)->SpouseFamilies = {-5, 77, f2, f2};
  using List = std::vector<std::int32_t>;
  auto list = [](std::span<const std::int32_t> run) { return List(run.begin(), run.end()); };

  const WFamilyGraph* up = c.A().AncestorGraph();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->IndividualCount(), 6);
  EXPECT_EQ(up->FamilyCount(), 3);
  EXPECT_FALSE(up->ChildrenRead());
  EXPECT_EQ(list(up->Children(f1)), List{}) << "no children before they are read";
  struct Person {
    std::int32_t i;
    List parents, spouses;
  };
  for (const Person& p : std::vector<Person>{{h, {}, {f1, 3}},
                                             {w, {}, {f1, f2}},
                                             {one, {f1}, {}},
                                             {two, {f1, f2}, {}},
                                             {odd, {0}, {-5, 77, f2, f2}},
                                             {none, {}, {}},
                                             {0, {}, {}},
                                             {7, {}, {}}}) {
    EXPECT_EQ(list(up->ParentFamilies(p.i)), p.parents) << p.i;
    EXPECT_EQ(list(up->SpouseFamilies(p.i)), p.spouses) << p.i;
    EXPECT_EQ(up->IndividualExists(p.i), p.i >= 1 && p.i <= 6) << p.i;
  }
  EXPECT_EQ(up->SpouseFamily(odd, 2), 77);
  EXPECT_EQ(up->SpouseFamily(odd, 5), 0);
  EXPECT_TRUE(up->FamilyExists(f2));
  EXPECT_FALSE(up->FamilyExists(77));
  EXPECT_EQ(up->Husband(f2), 0);
  EXPECT_EQ(up->Wife(f2), w);
  List parents;
  up->ForEachParent(two, [&](std::int32_t q) { parents.push_back(q); });
  EXPECT_EQ(parents, (List{h, w, 0, w}));

  const WFamilyGraph* all = c.A().Graph();
  ASSERT_EQ(all, up) << "the same graph, its children read";
  EXPECT_TRUE(all->ChildrenRead());
  EXPECT_EQ(list(all->Children(f1)), (List{one, two, 888}));
  EXPECT_EQ(list(all->Children(f2)), List{two});
  EXPECT_EQ(list(all->Children(3)), List{});
  List children;
  all->ForEachChild(odd, [&](std::int32_t k) { children.push_back(k); });
  EXPECT_EQ(children, (List{two, two})) << "f2 twice; -5 and 77 cannot be fetched";
}

// P's father and mother are half siblings: their mother GM is on both sides.
struct Collapse {
  File c;
  std::int32_t g1, gm, g2, father, mother, p;
  Collapse() {
    g1 = c.P("", 'M');
    gm = c.P("", 'F');
    g2 = c.P("", 'M');
    father = c.P("", 'M');
    mother = c.P("", 'F');
    p = c.P();
    c.Family(g1, gm).Child(father);
    c.Family(g2, gm).Child(mother);
    c.Family(father, mother).Child(p);
  }
};

TEST(Counts, EachAncestorAndDescendantCountsOnce) {
  Collapse f;
  EXPECT_EQ(f.c.A().CountAncestors(f.p), 5);
  EXPECT_EQ(f.c.A().CountAncestors(f.father), 2);
  EXPECT_EQ(f.c.A().CountAncestors(f.gm), 0);
  EXPECT_EQ(f.c.A().CountDescendants(f.gm), 3);
  EXPECT_EQ(f.c.A().CountDescendants(f.g1), 2);
  EXPECT_EQ(f.c.A().CountDescendants(f.p), 0);
  EXPECT_EQ(f.c.A().CountAncestors(f.p), 5) << "cached value";
  EXPECT_EQ(f.c.A().CountAncestors(0), 0);
  EXPECT_EQ(f.c.A().CountAncestors(99), 0);
}

TEST(Generations, MaximumAndAverageOverLines) {
  Collapse f;
  EXPECT_EQ(f.c.A().MaxAncestorGenerations(f.p), 2);
  EXPECT_EQ(f.c.A().MaxAncestorGenerations(f.father), 1);
  EXPECT_EQ(f.c.A().MaxAncestorGenerations(f.gm), 0);
  EXPECT_EQ(f.c.A().MaxDescendantGenerations(f.gm), 2);
  EXPECT_EQ(f.c.A().MaxDescendantGenerations(f.father), 1);
  EXPECT_EQ(f.c.A().MaxDescendantGenerations(f.p), 0);
  EXPECT_EQ(f.c.A().MaxAncestorGenerations(0), -1);
  EXPECT_EQ(f.c.A().MaxDescendantGenerations(0), -1);

  // Father: two lines of length 1. P: six lines (GM reached twice), sum 10.
  EXPECT_DOUBLE_EQ(static_cast<double>(f.c.A().AvgAncestorGenerations(f.father)), 1.0);
  EXPECT_NEAR(static_cast<double>(f.c.A().AvgAncestorGenerations(f.p)), 10.0 / 6.0, 1e-12);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.c.A().AvgAncestorGenerations(f.gm)), 0.0);
  // GM's descendant lines: father, mother (1 each), p twice (2 each).
  EXPECT_NEAR(static_cast<double>(f.c.A().AvgDescendantGenerations(f.gm)), 6.0 / 4.0, 1e-12);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.c.A().AvgAncestorGenerations(0)), -1.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(f.c.A().AvgDescendantGenerations(0)), -1.0);
}

TEST(Generations, AParentFamilyWithoutParentsCountsOne) {
  File c;
  const auto orphan = c.P();
  c.Family(0, 0).Child(orphan);
  const auto married = c.P();
  c.Family(married, 0);
  EXPECT_EQ(c.A().MaxAncestorGenerations(orphan), 1);
  EXPECT_EQ(c.A().CountAncestors(orphan), 0);
  EXPECT_EQ(c.A().MaxDescendantGenerations(married), 1) << "married without children";
  EXPECT_DOUBLE_EQ(static_cast<double>(c.A().AvgAncestorGenerations(orphan)), 0.0);
}

TEST(Generations, SomeoneWhoIsTheirOwnAncestorEndsEveryWalk) {
  File c;
  const auto a = c.P("", 'M');
  const auto b = c.P("", 'M');
  const auto x = c.P("", 'F');
  const auto y = c.P("", 'F');
  c.Family(b, x).Child(a); // b is a's father ...
  c.Family(a, y).Child(b); // ... and a is b's father
  EXPECT_EQ(c.A().CountAncestors(a), 3);   // b, x, y; not a itself
  EXPECT_EQ(c.A().CountDescendants(a), 1); // b (a's own line is not counted again)
  EXPECT_EQ(c.A().MaxAncestorGenerations(a), 2);
  EXPECT_EQ(c.A().MaxDescendantGenerations(a), 2);
  // Lines above a: b (1), through b back to a (2, where the loop ends),
  // b's mother y (2), and x (1): four lines, distance sum 6.
  EXPECT_DOUBLE_EQ(static_cast<double>(c.A().AvgAncestorGenerations(a)), 1.5);
  EXPECT_EQ(c.A().GetIslandCount(), 1);
}

// Children of one family share its ancestors, and spouses of one family its
// descendants, except someone who is among them through a loop.
TEST(Counts, OneFamilySharedExceptBySomeoneInALoop) {
  File c;
  const auto h = c.P("", 'M');
  const auto w = c.P("", 'F');
  const auto s1 = c.P("", 'M');
  const auto s2 = c.P("", 'F');
  const auto z = c.P("", 'F');
  c.Family(h, w).Child(s1).Child(s2);
  c.Family(s1, z).Child(h); // s1 is also his father's father
  // s1: h, w, and h's parents s1 (himself, not counted) and z.
  EXPECT_EQ(c.A().CountAncestors(s1), 3);
  // s2: h, w, s1 and z.
  EXPECT_EQ(c.A().CountAncestors(s2), 4);
  EXPECT_EQ(c.A().CountAncestors(s1), 3) << "cached value";
  // h: his only parent family (s1, z), s1's parents h (himself) and w.
  EXPECT_EQ(c.A().CountAncestors(h), 3);
  // Descendants of the spouses of (h, w): s1, s2, and s1's child h, who is
  // w's descendant but, for himself, not counted.
  EXPECT_EQ(c.A().CountDescendants(w), 3);
  EXPECT_EQ(c.A().CountDescendants(h), 2);
  // z's only family is (s1, z): h, and through h the children s1 and s2.
  EXPECT_EQ(c.A().CountDescendants(z), 3);
  // s1, through his only spouse family (s1, z): h, and h's children s1
  // (himself, not counted) and s2.
  EXPECT_EQ(c.A().CountDescendants(s1), 2);
}

// Random families (loops, two parent families, several spouse families,
// missing spouses, someone their own parent): every count is the number of
// different people a plain walk over the families reaches, less oneself.
TEST(Counts, EveryCountIsWhatAPlainWalkReaches) {
  File c;
  constexpr std::int32_t kPeople = 300;
  std::vector<std::int32_t> people;
  for (std::int32_t k = 0; k < kPeople; ++k) people.push_back(c.P());
  unsigned seed = 11;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int32_t>((seed >> 16) % n);
  };
  struct Fam {
    std::int32_t h, w;
    std::vector<std::int32_t> kids;
  };
  std::vector<Fam> fams;
  for (int k = 0; k < 220; ++k) {
    Fam f{next(6) == 0 ? 0 : people[static_cast<size_t>(next(kPeople))],
          next(6) == 0 ? 0 : people[static_cast<size_t>(next(kPeople))], {}};
    qmtest::FakeFamilyData& family = c.Family(f.h, f.w);
    for (std::int32_t m = next(4); m > 0; --m) {
      const std::int32_t kid = people[static_cast<size_t>(next(kPeople))];
      family.Child(kid);
      f.kids.push_back(kid);
    }
    fams.push_back(f);
  }
  auto reach = [&](std::int32_t from, bool up) {
    std::set<std::int32_t> seen{from}, found;
    std::vector<std::int32_t> todo{from};
    while (!todo.empty()) {
      const std::int32_t x = todo.back();
      todo.pop_back();
      for (const Fam& f : fams) {
        std::vector<std::int32_t> next;
        if (up && std::find(f.kids.begin(), f.kids.end(), x) != f.kids.end()) next = {f.h, f.w};
        if (!up && x != 0 && (f.h == x || f.w == x)) next = f.kids;
        for (const std::int32_t y : next)
          if (y != 0 && seen.insert(y).second) {
            found.insert(y);
            todo.push_back(y);
          }
      }
    }
    return static_cast<std::int32_t>(found.size());
  };
  for (const std::int32_t p : people) {
    EXPECT_EQ(c.A().CountAncestors(p), reach(p, true)) << "ancestors of " << p;
    EXPECT_EQ(c.A().CountDescendants(p), reach(p, false)) << "descendants of " << p;
  }
}

// Lines of couples, each son the only child of the couple before, with the
// twists that decide whether a family's count may follow from the next
// family's along the line: a wife who is also a daughter of the line, a
// wife married twice (once to her own descendant), a loop from the youngest to the eldest, leaf
// children beside the line, some of them children of two families, and a
// man of the line who is also the child of another couple. Every count is
// what a plain walk over the records reaches, less the person, whichever
// end of the file the counts start from.
void MakeTwistedLines(File& c) {
  auto line = [&](int length, bool wives) {
    std::vector<std::int32_t> men{c.P("", 'M')}, families;
    for (int k = 1; k < length; ++k) {
      const std::int32_t wife = wives ? c.P("", 'F') : 0;
      const std::int32_t son = c.P("", 'M');
      families.push_back(c.Family(men.back(), wife).Child(son).Number);
      men.push_back(son);
    }
    return std::pair{men, families};
  };
  line(30, true);
  {
    auto [men, families] = line(30, true);
    const std::int32_t daughter = c.P("", 'F');
    c.FamilyData(families[4])->Child(daughter);
    c.Family(men[20], daughter).Child(c.P());
  }
  {
    auto [men, families] = line(30, true);
    c.Family(c.P("", 'M'), c.FamilyData(families[10])->Wife).Child(c.P());
  }
  {
    // A woman married to a man of the line who is her own descendant: her
    // daughter by her first marriage is his great-great-grandmother.
    auto [men, families] = line(30, true);
    const std::int32_t woman = c.P("", 'F');
    const std::int32_t daughter = c.P("", 'F');
    c.Family(c.P("", 'M'), woman).Child(daughter);
    auto remarry = [&](std::int32_t family, std::int32_t wife) {
      qmtest::FakeFamilyData* f = c.FamilyData(family);
      c.PersonData(f->Wife)->SpouseFamilies.clear();
      f->Wife = wife;
      c.PersonData(wife)->SpouseFamilies.push_back(family);
    };
    remarry(families[4], daughter);
    remarry(families[10], woman);
  }
  {
    auto [men, families] = line(30, true);
    c.Family(men.back(), 0).Child(men.front());
  }
  {
    auto [men, families] = line(30, false);
    for (const std::int32_t f : families) c.FamilyData(f)->Child(c.P());
    c.Family(c.P("", 'M'), 0).Child(c.FamilyData(families[15])->Children.back());
    // A child beside the line who is also a child five generations below.
    c.FamilyData(families[20])->Child(c.FamilyData(families[12])->Children.back());
  }
  {
    auto [men, families] = line(20, true);
    c.Family(c.P("", 'M'), c.P("", 'F')).Child(men[10]);
  }
}

std::int32_t PlainReach(File& c, std::int32_t from, bool up) {
  std::set<std::int32_t> seen{from};
  std::vector<std::int32_t> todo{from};
  std::int32_t found = 0;
  while (!todo.empty()) {
    const qmtest::FakePersonData* x = c.PersonData(todo.back());
    todo.pop_back();
    for (const std::int32_t f : up ? x->ParentFamilies : x->SpouseFamilies) {
      const qmtest::FakeFamilyData* family = c.FamilyData(f);
      std::vector<std::int32_t> next = up ? std::vector<std::int32_t>{family->Husband, family->Wife} : family->Children;
      for (const std::int32_t y : next)
        if (y != 0 && seen.insert(y).second) {
          ++found;
          todo.push_back(y);
        }
    }
  }
  return found;
}

TEST(Counts, LinesOfFamiliesCountWhatAPlainWalkReaches) {
  for (const bool backwards : {false, true}) {
    SCOPED_TRACE(backwards ? "youngest first" : "eldest first");
    File c;
    MakeTwistedLines(c);
    const std::int32_t n = c.GetIndividualCount();
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t p = backwards ? n + 1 - k : k;
      EXPECT_EQ(c.A().CountAncestors(p), PlainReach(c, p, true)) << "ancestors of " << p;
      EXPECT_EQ(c.A().CountDescendants(p), PlainReach(c, p, false)) << "descendants of " << p;
    }
  }
}

// A line of 6,000 couples, each with a son who carries the line on and a
// daughter beside it: about 18,000 people in one part, more than the sets
// of one pass over them hold, so that they are counted a band of people at
// a time. Then the eldest man is made the son of the youngest, closing a
// loop through every man of the line. Counts worked by hand.
TEST(Counts, ALongLineOfCouplesAndItsLoopCountedBandByBand) {
  constexpr std::int32_t kCouples = 6000; // men m0 .. m5999, wives w0 .. w5998
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "closed into a loop" : "open line");
    File c;
    std::vector<std::int32_t> men{c.P("", 'M')}, wives, daughters{0};
    for (std::int32_t k = 0; k + 1 < kCouples; ++k) {
      wives.push_back(c.P("", 'F'));
      men.push_back(c.P("", 'M'));
      daughters.push_back(c.P("", 'F'));
      c.Family(men[static_cast<std::size_t>(k)], wives.back()).Child(men.back()).Child(daughters.back());
    }
    if (loop)
      c.Family(men.back(), 0).Child(men.front());
    constexpr std::int32_t L = kCouples;
    for (std::int32_t k = 0; k < L; ++k) {
      const auto at = static_cast<std::size_t>(k);
      const std::int32_t m = men[at];
      if (!loop) {
        // Above m_k and d_k: the k men and k wives before them; below m_k
        // and w_k: the sons and daughters after them.
        ASSERT_EQ(c.A().CountAncestors(m), 2 * k) << "m" << k;
        ASSERT_EQ(c.A().CountDescendants(m), 2 * (L - 1 - k)) << "m" << k;
        if (k > 0) {
          ASSERT_EQ(c.A().CountAncestors(daughters[at]), 2 * k) << "d" << k;
          ASSERT_EQ(c.A().CountDescendants(daughters[at]), 0) << "d" << k;
        }
        if (k + 1 < L) {
          ASSERT_EQ(c.A().CountAncestors(wives[at]), 0) << "w" << k;
          ASSERT_EQ(c.A().CountDescendants(wives[at]), 2 * (L - 1 - k)) << "w" << k;
        }
        continue;
      }
      // In the loop every man reaches every man, himself not counted:
      // upwards the L - 1 wives too, downwards the L - 1 daughters. A wife
      // reaches the men and daughters below, a daughter the men and wives
      // above, none of them being reached themselves.
      ASSERT_EQ(c.A().CountAncestors(m), 2 * L - 2) << "m" << k;
      ASSERT_EQ(c.A().CountDescendants(m), 2 * L - 2) << "m" << k;
      if (k > 0) {
        ASSERT_EQ(c.A().CountAncestors(daughters[at]), 2 * L - 1) << "d" << k;
        ASSERT_EQ(c.A().CountDescendants(daughters[at]), 0) << "d" << k;
      }
      if (k + 1 < L) {
        ASSERT_EQ(c.A().CountAncestors(wives[at]), 0) << "w" << k;
        ASSERT_EQ(c.A().CountDescendants(wives[at]), 2 * L - 1) << "w" << k;
      }
    }
  }
}

TEST(Generations, AVeryLongChainNeedsNoDeepRecursion) {
  constexpr std::int32_t kLength = 100000;
  File c;
  std::int32_t previous = c.P("", 'M');
  const std::int32_t first = previous;
  for (std::int32_t i = 1; i < kLength; ++i) {
    const std::int32_t next = c.P("", 'M');
    c.Family(previous, 0).Child(next);
    previous = next;
  }
  EXPECT_EQ(c.A().CountAncestors(previous), kLength - 1);
  EXPECT_EQ(c.A().MaxAncestorGenerations(previous), kLength - 1);
  EXPECT_EQ(c.A().CountDescendants(first), kLength - 1);
  EXPECT_EQ(c.A().MaxDescendantGenerations(first), kLength - 1);
  EXPECT_NEAR(static_cast<double>(c.A().AvgDescendantGenerations(first)), kLength / 2.0, 1e-6);
  EXPECT_EQ(c.A().GetIslandCount(), 1);
  EXPECT_EQ(c.A().GetIslandSize(1), kLength);
}

} // namespace
