#include "model/collection.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

using qmtest::FakeCollection;

namespace {

// Three generations:
//   Old (5) -> John (1) x Mary (2) -> Ann (3, married to Bob 7, mother of
//   Cat 8), Tom (4), Kid (6, no birth). John also has a family without wife.
class FamilyTest : public ::testing::Test {
protected:
  FamilyTest() {
    John = C.Person("John /Smith/", 'M')
               .Born("1 JAN 1870", "Leeds")
               .Died("3 MAR 1940", "York")
               .Buried("5 MAR 1940", "York")
               .Number;
    Mary = C.Person("Mary /Jones/", 'F').Born("1875").Number;
    Ann = C.Person("Ann /Smith/", 'F').Born("1902").Number;
    Tom = C.Person("Tom /Smith/", 'M').Born("1898").Number;
    Old = C.Person("Old /Smith/", 'M').Number;
    Kid = C.Person("Kid /Smith/").Number;
    Bob = C.Person("Bob /Brown/", 'M').Number;
    Cat = C.Person("Cat /Brown/", 'F').Number;
    C.Family(John, Mary).Married("1895", "York").Child(Ann).Child(Tom).Child(Kid).Cite("banns").Sealed(
        "1 JAN 1896");
    C.Family(Old, 0).Child(John);
    C.Family(John, 0);
    C.Family(Bob, Ann).Child(Cat).WithNote({"eloped"});
  }

  qmtest::FixedHost Today{{2000, 6, 15}};
  qmtest::DefaultNameOptions Options;
  FakeCollection C;
  int John = 0, Mary = 0, Ann = 0, Tom = 0, Old = 0, Kid = 0, Bob = 0, Cat = 0;
};

} // namespace

TEST_F(FamilyTest, ParentsAndSpouses) {
  EXPECT_EQ(C.GetFather(John), Old);
  EXPECT_EQ(C.GetMother(John), 0);
  EXPECT_EQ(C.GetFather(Ann), John);
  EXPECT_EQ(C.GetMother(Ann), Mary);
  EXPECT_EQ(C.GetCommonMarriage(John, Mary), 1);
  EXPECT_EQ(C.GetCommonMarriage(Mary, John), 1);
  EXPECT_EQ(C.GetCommonMarriage(John, Ann), 0);
  EXPECT_EQ(C.GetSpouse(John, 1), Mary);
  EXPECT_EQ(C.GetSpouse(Mary, 1), John);
  EXPECT_EQ(C.GetSpouse(John, 2), 0); // the family has no wife
  EXPECT_EQ(C.GetSpouse(Ann, 1), Bob);

  // Only the first parent family gives the father.
  auto& zed = C.Person("Zed /Z/");
  C.Family(0, Mary).Child(zed.Number);
  C.Family(Bob, 0).Child(zed.Number);
  EXPECT_EQ(C.GetFather(zed.Number), 0);
  EXPECT_EQ(C.GetMother(zed.Number), Mary);
  EXPECT_EQ(C.CountParents(zed.Number), 2);
  EXPECT_EQ(C.CountParents(Ann), 2);
  EXPECT_EQ(C.CountParents(John), 1);
}

TEST_F(FamilyTest, FatherMotherSpouseWalks) {
  const int loner = C.Person("Lone /L/").Number;
  const int half = C.Person("Half /H/").Number;
  C.Family(0, Mary).Child(half);
  struct Case {
    const char* label;
    bool spouseFirst;
    int individual, family, expected, kind;
  } cases[] = {
      {"father first", false, John, 0, Old, 1},
      {"a child's father", false, Ann, 0, John, 1},
      {"mother when no father", false, half, 0, Mary, 2},
      {"spouse family 1 when k < 1", false, Mary, 0, John, 3},
      {"spouse family 2", false, John, 2, Old, 1},
      {"nobody", false, loner, 1, 0, 0},
      {"spouse first", true, John, 1, Mary, 3},
      {"wifeless family falls back to the father", true, John, 2, Old, 1},
      {"spouse of a wife", true, Ann, 1, Bob, 3},
      {"nobody, spouse first", true, loner, 0, 0, 0},
  };
  for (const Case& k : cases) {
    int kind = -1;
    const int found = k.spouseFirst ? C.GetSpouseFatherMother(k.individual, kind, k.family)
                                    : C.GetFatherMotherSpouse(k.individual, kind, k.family);
    EXPECT_EQ(found, k.expected) << k.label;
    EXPECT_EQ(kind, k.kind) << k.label;
  }
}

TEST_F(FamilyTest, ChildrenCountsAndLinks) {
  EXPECT_TRUE(C.HasChildren(John));
  EXPECT_FALSE(C.HasChildren(Tom));
  EXPECT_EQ(C.CountChildren(John), 3);
  EXPECT_EQ(C.CountSons(John), 1);
  EXPECT_EQ(C.CountDaughters(John), 1);
  EXPECT_EQ(C.CountChildrenOfSex(John, 'U'), 1);
  EXPECT_TRUE(C.HasFamilyLinks(Tom));
  EXPECT_TRUE(C.HasFamilyLinks(Mary));
  EXPECT_FALSE(C.HasFamilyLinks(C.Person("Lone /L/").Number));
}

TEST_F(FamilyTest, SourcesNotesAndSealings) {
  EXPECT_TRUE(C.HasAnySource(Mary)); // through the family's citation
  EXPECT_TRUE(C.AnySpouseFamilyHasSource(Mary));
  EXPECT_FALSE(C.HasAnySource(Tom));
  EXPECT_TRUE(C.HasAnyNote(Ann));
  EXPECT_TRUE(C.AnySpouseFamilyHasNote(Bob));
  EXPECT_FALSE(C.HasAnyNote(John));

  C.FamilyData(3)->Sealed("2 FEB 1910", "LOGAN");
  EXPECT_TRUE(C.HasLDSSealing(John, 1));
  EXPECT_TRUE(C.HasLDSSealing(John, 2));
  EXPECT_TRUE(C.HasLDSSealing(Mary, 0)); // any family
  EXPECT_TRUE(C.HasLDSSealing(Mary, 7));
  EXPECT_FALSE(C.HasLDSSealing(Ann, 1));
  EXPECT_FALSE(C.HasLDSSealing(Tom, 0));
  EXPECT_EQ(C.GetSealingDateText(John, 1, 1), "1 JAN 1896");
  EXPECT_EQ(C.GetSealingTempleText(John, 1, 1, true), "Live");
  EXPECT_EQ(C.GetSealingTempleText(John, 2, 1, true), "LOGAN");
  EXPECT_EQ(C.GetSealingTempleText(John, 2, 1, false), "LOGAN");
  EXPECT_EQ(C.GetSpouseFamilySealing(John, 1, 2), nullptr);
  EXPECT_EQ(C.GetSpouseFamilySealing(John, 3, 1), nullptr);
  EXPECT_EQ(C.GetSealingDateText(Tom, 1, 1), "");
}

TEST_F(FamilyTest, NameHelpers) {
  EXPECT_EQ(C.GetFullNameOf(John), "John /Smith/");
  EXPECT_EQ(C.GetDisplayNameOf(John), "John /Smith/ [I1]");
  EXPECT_EQ(C.GetDisplayNameAndBirth(John), "John /Smith/ [I1], 1 JAN 1870, Leeds");
  EXPECT_EQ(C.GetDisplayNameAndBirth(Old), "Old /Smith/ [I5], ");
}

TEST_F(FamilyTest, OutOfRangeNumbersLeadNowhere) {
  for (int i : {0, -1, 999}) {
    int kind = -1;
    EXPECT_EQ(C.GetFather(i), 0);
    EXPECT_EQ(C.GetMother(i), 0);
    EXPECT_EQ(C.GetSpouse(i, 1), 0);
    EXPECT_EQ(C.GetFatherMotherSpouse(i, kind, 1), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(C.GetSpouseFatherMother(i, kind, 1), 0);
    EXPECT_EQ(C.GetCommonMarriage(i, John), 0);
    EXPECT_EQ(C.GetCommonMarriage(John, i), 0);
    EXPECT_FALSE(C.HasChildren(i));
    EXPECT_EQ(C.CountChildren(i), 0);
    EXPECT_EQ(C.CountSons(i), 0);
    EXPECT_EQ(C.CountParents(i), 0);
    EXPECT_FALSE(C.HasFamilyLinks(i));
    EXPECT_FALSE(C.HasAnySource(i));
    EXPECT_FALSE(C.HasAnyNote(i));
    EXPECT_FALSE(C.HasLDSSealing(i, 0));
    EXPECT_EQ(C.GetSpouseFamilySealing(i, 1, 1), nullptr);
    EXPECT_EQ(C.GetDisplayNameOf(i), "");
    EXPECT_EQ(C.GetFullNameOf(i), "");
    EXPECT_EQ(C.GetDisplayNameAndBirth(i), "");
    EXPECT_EQ(C.FamilyGroupText(i), "");
  }
  EXPECT_EQ(C.GetSpouse(John, 0), 0);
  EXPECT_EQ(C.GetSpouse(John, 3), 0);
}

TEST_F(FamilyTest, DamagedLinksGiveEmptyValues) {
  // A family naming individuals that do not exist, and an individual naming
  // a family that does not exist.
  auto& orphan = C.Person("Orphan /O/", 'F');
  orphan.SpouseFamilies.push_back(50);
  C.Family(98, orphan.Number).Child(97);
  C.Family(96, 95).Child(orphan.Number);
  const int o = orphan.Number;
  EXPECT_EQ(C.GetFather(o), 96);
  EXPECT_EQ(C.GetDisplayNameOf(C.GetFather(o)), "");
  EXPECT_EQ(C.GetSpouse(o, 1), 0); // family 50 is missing
  EXPECT_EQ(C.GetSpouse(o, 2), 98);
  EXPECT_EQ(C.CountChildren(o), 1);
  EXPECT_EQ(C.CountSons(o), 0);
  EXPECT_EQ(C.CountChildrenOfSex(o, 'U'), 0);
  EXPECT_FALSE(C.HasChildren(98));
  EXPECT_EQ(C.FamilyGroupText(o),
            "Name :Orphan /O/ [I9]\r\nSex    :F\r\nBirth   :\r\nChr     :\r\nDeath :\r\n"
            "Bur     :\r\nAge     :\r\nFather :\r\nMother :\r\n"
            "Spouse: \r\n   Mar. Date: , \r\n" +
                std::string(3 + 3 + 8, ' '));
}

TEST_F(FamilyTest, FamilyGroupTextByteForByte) {
  // The child lines follow the steps: three blanks, then "< " or three
  // blanks, then the birth year and a blank or eight blanks, then the name.
  EXPECT_EQ(C.FamilyGroupText(John),
            "Name :John /Smith/ [I1]\r\n"
            "Sex    :M\r\n"
            "Birth   :1 JAN 1870, Leeds\r\n"
            "Chr     :\r\n"
            "Death :3 MAR 1940, York\r\n"
            "Bur     :5 MAR 1940, York\r\n"
            "Age     :70\r\n"
            "Father :Old /Smith/ [I5]\r\n"
            "Mother :\r\n"
            "Spouse: Mary /Jones/ [I2]\r\n"
            "   Mar. Date: 1895, York\r\n"
            "   " "   " "1898 Tom /Smith/ [I4]\r\n"
            "   " "< " "1902 Ann /Smith/ [I3]\r\n"
            "   " "   " "        " "Kid /Smith/ [I6]\r\n"
            "Spouse: <No Given Name>\r\n"
            "   Mar. Date: , ");
  EXPECT_EQ(C.FamilyData(1)->SortCalls, 1);

  // Unmarried: exactly the nine lines, no line break after the last.
  const std::string tom = C.FamilyGroupText(Tom);
  EXPECT_EQ(tom, "Name :Tom /Smith/ [I4]\r\nSex    :M\r\nBirth   :1898, \r\nChr     :\r\n"
                 "Death :\r\nBur     :\r\nAge     :~101?\r\nFather :John /Smith/ [I1]\r\n"
                 "Mother :Mary /Jones/ [I2]");
}

TEST(RelationTypes, NamesAndChildTypes) {
  EXPECT_EQ(WABSCollection::RelationTypeName(0), "Unknown");
  EXPECT_EQ(WABSCollection::RelationTypeName(1), "Father");
  EXPECT_EQ(WABSCollection::RelationTypeName(12), "Mother-Oth");
  EXPECT_EQ(WABSCollection::RelationTypeName(26), "Dau-Ado");
  EXPECT_EQ(WABSCollection::RelationTypeName(36), "Child-Oth");
  EXPECT_EQ(WABSCollection::RelationTypeName(37), "");
  EXPECT_EQ(WABSCollection::RelationTypeName(-1), "");

  struct Case {
    int parent;
    char sex;
    int child;
  } cases[] = {
      {0, 'M', 0},   {1, 'M', 19},  {7, 'm', 19},  {13, 'F', 25}, {9, 'f', 27},
      {18, 'U', 36}, {6, '?', 36},  {15, 'M', 21}, {19, 'M', 0},  {-3, 'F', 0},
  };
  for (const Case& k : cases)
    EXPECT_EQ(WABSCollection::ChildRelationType(k.parent, k.sex), k.child)
        << k.parent << k.sex;
  EXPECT_EQ(WABSCollection::RelationTypeName(WABSCollection::ChildRelationType(9, 'f')), "Dau-Ste");
}
