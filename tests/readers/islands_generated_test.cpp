// The islands of a generated file of 1,006 people, worked out by hand from
// the rule that made it, read once as a GEDCOM file (its links written from
// the family's side, the individual's side or both) and once as an
// in-memory collection of the same people and families.
//
// People 1 to 1,000 fall into five groups by their number:
//   E: even (500 people)           P: 1 mod 4 (250)     Q: 3 mod 8 (125)
//   R: 7 mod 16 (63)               U: 15 mod 16 (62)
// Within a group with members m1 < m2 < ..., family t has husband m(2t-1),
// wife m(2t) and, when there is one, child m(2t+1), so each group is one
// island with floor(size / 2) families. Then 1,001 stands alone, 1,002 and
// 1,003 are a couple, and 1,004 to 1,006 are the children of a family
// without parents. Two families nobody names (one empty, one naming only a
// missing husband) belong to no island.
//
// Islands are numbered by their lowest member: P 1, E 2, Q 3, R 4, U 5,
// the loner 6, the couple 7, the siblings 8. Positions go by size: E, P, Q,
// R, U, siblings, couple, loner (no two islands have the same size).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/islands.h"
#include "model/settings.h"
#include "readers/gedcom/ged_collection.h"
#include "tests/support/fake_collection.h"

namespace {

constexpr std::int32_t kPeople = 1006;
constexpr std::int32_t kMissing = 5000; // named by a family, not in the file

// The group of person k (1..1,000): 0 E, 1 P, 2 Q, 3 R, 4 U.
int GroupOf(std::int32_t k) {
  if (k % 2 == 0) return 0;
  if (k % 4 == 1) return 1;
  if (k % 8 == 3) return 2;
  if (k % 16 == 7) return 3;
  return 4;
}

struct Fam {
  std::int32_t Husband = 0, Wife = 0;
  std::vector<std::int32_t> Children;
};

struct Shape {
  std::vector<std::vector<std::int32_t>> Groups; // members, ascending
  std::vector<Fam> Families;                      // in file order
};

Shape MakeShape() {
  Shape s;
  s.Groups.resize(5);
  for (std::int32_t k = 1; k <= 1000; ++k) s.Groups[GroupOf(k)].push_back(k);
  for (const auto& m : s.Groups)
    for (std::size_t t = 0; 2 * t + 1 < m.size(); ++t) {
      Fam f{m[2 * t], m[2 * t + 1], {}};
      if (2 * t + 2 < m.size()) f.Children.push_back(m[2 * t + 2]);
      s.Families.push_back(f);
    }
  // Families in the order of their husbands, so the groups' families mix.
  std::sort(s.Families.begin(), s.Families.end(),
            [](const Fam& a, const Fam& b) { return a.Husband < b.Husband; });
  s.Families.insert(s.Families.begin() + 100, Fam{});
  s.Families.insert(s.Families.begin() + 300, Fam{kMissing, 0, {}});
  s.Families.push_back(Fam{1002, 1003, {}});
  s.Families.push_back(Fam{0, 0, {1004, 1005, 1006}});
  return s;
}

// Labels that do not follow the record order.
std::string PersonLabel(std::int32_t k) {
  return k <= kPeople ? "@I" + std::to_string(k * 37 % 1009) + "@" : "@NOBODY@";
}
std::string FamilyLabel(std::size_t f) { return "@F" + std::to_string(f * 53 % 1013) + "@"; }

// Family f's links are written from its own record (side 1), from both
// records (side 0), or (side 2) the children only from their own records.
// A spouse is always named by the family: a FAMS line alone links the
// individual to the family but not the family back to the individual.
int SideOf(std::size_t f) { return static_cast<int>(f % 3); }

std::string GedcomText(const Shape& s) {
  std::vector<std::string> personLines(kPeople + 1);
  std::string families;
  for (std::size_t f = 0; f < s.Families.size(); ++f) {
    const Fam& fam = s.Families[f];
    const int side = SideOf(f);
    const std::string label = FamilyLabel(f + 1);
    families += "0 " + label + " FAM\n";
    auto member = [&](std::int32_t who, const char* famTag, const char* indTag) {
      if (who == 0) return;
      const bool child = famTag[0] == 'C';
      if (!(child && side == 2) || who == kMissing)
        families += std::string("1 ") + famTag + " " + PersonLabel(who) + "\n";
      if (side != 1 && who != kMissing) personLines[who] += std::string("1 ") + indTag + " " + label + "\n";
    };
    member(fam.Husband, "HUSB", "FAMS");
    member(fam.Wife, "WIFE", "FAMS");
    for (std::int32_t c : fam.Children) member(c, "CHIL", "FAMC");
    if (fam.Husband == 0 && fam.Wife == 0 && fam.Children.empty()) families += "1 MARR\n";
  }
  std::string text = "0 HEAD\n1 CHAR ANSI\n";
  for (std::int32_t k = 1; k <= kPeople; ++k) {
    // Husbands are the odd places of a group's list, wives the even ones.
    const bool wife = k <= 1000 ? (std::find(s.Groups[GroupOf(k)].begin(), s.Groups[GroupOf(k)].end(), k) -
                                   s.Groups[GroupOf(k)].begin()) % 2 == 1
                                : k == 1003;
    text += "0 " + PersonLabel(k) + " INDI\n1 NAME Person" + std::to_string(k) + " /Test/\n1 SEX " +
            (wife ? "F" : "M") + "\n" + personLines[k];
  }
  return text + families + "0 TRLR\n";
}

void BuildFake(const Shape& s, qmtest::FakeCollection& c) {
  for (std::int32_t k = 1; k <= kPeople; ++k) c.Person("Person" + std::to_string(k) + " /Test/");
  for (const Fam& fam : s.Families) {
    auto& f = c.Family(fam.Husband, fam.Wife);
    for (std::int32_t child : fam.Children) f.Child(child);
  }
}

struct Expected {
  std::int32_t Island, First, Size, Families;
  std::vector<std::int32_t> Members;
};

// By position, biggest first.
std::vector<Expected> ExpectedIslands(const Shape& s) {
  const auto& g = s.Groups;
  return {{2, 2, 500, 250, g[0]}, {1, 1, 250, 125, g[1]}, {3, 3, 125, 62, g[2]},
          {4, 7, 63, 31, g[3]},   {5, 15, 62, 31, g[4]},  {8, 1004, 3, 1, {1004, 1005, 1006}},
          {7, 1002, 2, 1, {1002, 1003}}, {6, 1001, 1, 0, {1001}}};
}

void CheckIslands(WABSCollection& c, const Shape& s, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(c.GetIndividualCount(), kPeople);
  ASSERT_EQ(c.GetMarriageCount(), static_cast<std::int32_t>(s.Families.size()));
  WCollectionAnalysis& a = CollectionAnalysis(c);
  const std::vector<Expected> expected = ExpectedIslands(s);
  ASSERT_EQ(a.GetIslandCount(), static_cast<std::int32_t>(expected.size()));
  std::vector<std::int32_t> positionOf(kPeople + 1, 0), islandOf(kPeople + 1, 0);
  for (std::size_t p = 0; p < expected.size(); ++p) {
    const std::int32_t position = static_cast<std::int32_t>(p) + 1;
    const Expected& e = expected[p];
    EXPECT_EQ(a.IslandAtPosition(position), e.Island) << "position " << position;
    EXPECT_EQ(a.GetIslandFirstIndividual(position), e.First) << "position " << position;
    EXPECT_EQ(a.GetIslandSize(position), e.Size) << "position " << position;
    EXPECT_EQ(a.GetIslandMarriageCount(position), e.Families) << "position " << position;
    auto members = a.CreateIslandIterator(position);
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->GetIslandNumber(), e.Island);
    std::vector<std::int32_t> listed;
    for (std::int32_t r = 1; r <= members->Count(); ++r) listed.push_back(members->IndividualAt(r));
    EXPECT_EQ(listed, e.Members) << "position " << position;
    for (std::int32_t k : e.Members) {
      positionOf[k] = position;
      islandOf[k] = e.Island;
    }
  }
  for (std::int32_t k = 1; k <= kPeople; ++k) {
    ASSERT_NE(positionOf[k], 0) << k;
    EXPECT_EQ(a.GetIslandNumberOf(k), islandOf[k]) << "person " << k;
    EXPECT_EQ(a.GetIslandRankOf(k), positionOf[k]) << "person " << k;
  }
  EXPECT_EQ(a.GetIslandSize(9), 0);
  EXPECT_EQ(a.CreateIslandIterator(9), nullptr);
}

TEST(GeneratedIslands, GedcomFileAndInMemoryCollectionGiveTheHandWorkedIslands) {
  const Shape shape = MakeShape();
  for (const char* witnesses : {"T", "F"}) {
    qmtest::ScopedOption wit(WOptions::IslandWit, witnesses);
    auto ged = WGEDCollection::FromText(GedcomText(shape));
    ASSERT_TRUE(ged->Open());
    ged->AfterOpen();
    CheckIslands(*ged, shape, std::string("GEDCOM, IslandWit ") + witnesses);

    qmtest::FakeCollection fake;
    BuildFake(shape, fake);
    CheckIslands(fake, shape, std::string("in memory, IslandWit ") + witnesses);
  }
}

} // namespace
