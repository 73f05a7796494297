// The 68 column kinds: captions, cell texts, sort types and keys, and the
// key caches' orders.
#include "model/analysis/attrib_kinds.h"
#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>
#include <vector>

namespace {

using qmtest::FakeCollection;
using qmtest::ScopedOption;

using File = FakeCollection;

// A small family with something for every kind.
struct Fixture {
  // Members are built in this order, so the options are in force before any person is added. The
  // expected texts rest on them: names without slashes or upper-casing, prefix and suffix shown
  // ("Dr John Henry Smith Jr"), and a christening allowed to stand in for a missing birth when an
  // age is worked out.
  ScopedOption slash{WOptions::NameSlash, "F"}, upper{WOptions::NameUpper, "F"}, presuf{WOptions::PreSuf, "T"},
      flag{WOptions::FNValueFlag, "F"}, ageCalc{WOptions::AgeCalcCB, "T"};
  // Holds today's date at 15 June 2000, so that answers which depend on today, such as whether
  // Mary (born about 1902, no death) is alive, do not change with the day the tests run.
  qmtest::FixedHost host{{2000, 6, 15}};
  File c;
  // Numbers are given in the order of creation, from 1: John 1, Mary 2, Ann 3, the nameless one 4,
  // Kate 5, Tom 6. Adding a person in between shifts the later numbers, and with them the
  // generated IDs such as I2.
  std::int32_t john, mary, ann, nameless, kate, tom;
  Fixture() {
    auto& j = c.Person("John Henry /Smith/ Jr", 'M')
                  .Born("1 JAN 1900", "Leeds")
                  .Christened("5 JAN 1900", "St Peter")
                  .Died("2 FEB 1970", "York")
                  .Buried("5 FEB 1970", "Minster")
                  .WithNote({"First line", "second"})
                  .Custom("C-7")
                  .Ordinance(LDSBaptism, "1950", "SLAKE")
                  .Ordinance(LDSEndowment, "1951", "")
                  .Other("Census", "1901")
                  .Changed("3 MAR 1999")
                  .Prefix("Dr")
                  .Cite("p. 1");
    // Set directly on the record, and through the reference before the next person is added.
    j.AFN = "AFN1";
    john = j.Number;
    mary = c.Person("Mary /Jones/", 'F').Born("ABT 1902", "Hull").Number;
    ann = c.Person("Ann /Smith/", 'F').Christened("3 MAR 1926", "Leeds").Buried("1990", "Leeds Cem").Number;
    // Has no name, events or family: the row that shows what each kind gives for missing data.
    // Being linked to nobody, this person also forms the second island.
    nameless = c.Person().Number;
    kate = c.Person("Kate /Brown/", 'F').Number;
    tom = c.Person("Tom /Smith/", 'M').Born("1928").Died("1990").Number;
    c.Family(john, mary).Married("JUN 1925", "York").Sealed("1960", "LOGAN").Child(ann).Child(tom);
    // John's second family, for the rows that ask for family 2. The date is shown as the text it
    // is, but no age at marriage can be counted from it, so kind 20 is blank there.
    c.Family(john, kate).Married("UNKNOWN", "Paris");
  }
};

// The class a kind is computed by, named for the table below.
using ClassCheck = bool (*)(const WAttrib&);
// Compares the exact dynamic type, so an attribute of a class derived from T does not pass. Each
// instance has the signature of ClassCheck and can therefore stand in the table as a plain
// function pointer.
template <typename T> bool Is(const WAttrib& attribute) { return typeid(attribute) == typeid(T); }

TEST(ColumnKinds, CaptionsWidthsAndDisplayOrder) {
  // Every kind as tabled: short and long caption, attribute class, width.
  struct Case {
    std::int32_t kind;
    const char* shortCaption;
    const char* longCaption;
    ClassCheck isClass;
    std::int32_t width;
  } cases[] = {
      {1, "Index", "Index", Is<WAttribIndex>, 40},
      {2, "RIN", "RIN", Is<WAttribID>, 40},
      {3, "AFN", "AFN", Is<WAttribID>, 40},
      {4, "Surname", "Surname", Is<WAttribName>, 160},
      {5, "Given", "Given", Is<WAttribName>, 160},
      {6, "Full Name", "Full Name", Is<WAttribName>, 160},
      {7, "Surname, Given", "Surname, Given", Is<WAttribName>, 160},
      {8, "Note", "Note", Is<WAttribNote>, 160},
      {9, "Sex", "Sex", Is<WAttribSex>, 25},
      {10, "Birth Date", "Birth Date", Is<WAttribDate>, 75},
      {11, "Birth Place", "Birth Place", Is<WAttribPlace>, 130},
      {12, "Chr Date", "Christening Date", Is<WAttribDate>, 75},
      {13, "Chr Place", "Christening Place", Is<WAttribPlace>, 130},
      {14, "Death Date", "Death Date", Is<WAttribDate>, 75},
      {15, "Death Place", "Death Place", Is<WAttribPlace>, 130},
      {16, "Burial Date", "Burial Date", Is<WAttribDate>, 75},
      {17, "Burial Place", "Burial Place", Is<WAttribPlace>, 130},
      {18, "Father/Mother(M)/Spouse(S)", "Father/Mother(M)/Spouse(S)", Is<WAttribFMS>, 160},
      {19, "Age", "Age", Is<WAttribAge>, 30},
      {20, "Mar. Age", "Married Age", Is<WAttribAge>, 40},
      {21, "Has Note", "Has a Note", Is<WAttribHas>, 40},
      {22, "Has Source", "Has a Source", Is<WAttribHas>, 40},
      {23, "Has Events", "Has Events", Is<WAttribHas>, 40},
      {24, "#Mars", "Number of Marriages", Is<WAttribNumMarriages>, 40},
      {25, "#Pars", "Number of Parents", Is<WAttribNumParents>, 40},
      {26, "#Kids", "Number of Kids", Is<WAttribNumChildren>, 40},
      {27, "#Anc", "Number of Ancestors", Is<WAttribNumAnc>, 40},
      {28, "#Des", "Number of Descendants", Is<WAttribNumDes>, 40},
      {29, "LDS", "LDS Information", Is<WAttribLDS>, 36},
      {30, "LDS B", "LDS Baptism", Is<WAttribLDSDate>, 75},
      {31, "LDS B Temple", "LDS Baptism Temple", Is<WAttribLDSTemple>, 70},
      {32, "LDS E", "LDS Endowment", Is<WAttribLDSDate>, 75},
      {33, "LDS E Temple", "LDS Endowment Temple", Is<WAttribLDSTemple>, 70},
      {34, "LDS SP", "LDS Sealed to Parents", Is<WAttribLDSDate>, 75},
      {35, "LDS SP Temple", "LDS Sealed to Parents Temple", Is<WAttribLDSTemple>, 70},
      {36, "LDS SS", "LDS Sealed to Spouse", Is<WAttribLDSDate>, 75},
      {37, "LDS SS Temple", "LDS Sealed to Spouse Temple", Is<WAttribLDSTemple>, 70},
      {38, "Relationship", "Relationship", Is<WAttribRelation>, 160},
      {39, "Common Ancestor", "Common Ancestor", Is<WAttribRelation>, 160},
      {40, "Alive", "Alive", Is<WAttribALive>, 40},
      {41, "Mar Place", "Marriage Place", Is<WAttribPlace>, 130},
      {42, "Mar Date", "Marriage Date", Is<WAttribDate>, 75},
      {43, "Father", "Father", Is<WAttribFMS>, 160},
      {44, "Mother", "Mother", Is<WAttribFMS>, 160},
      {45, "Spouse", "Spouse", Is<WAttribFMS>, 160},
      {46, "Sur Sdx", "Surname Soundex", Is<WAttribName>, 50},
      {47, "Name Sdx", "Given Name Soundex", Is<WAttribName>, 50},
      {48, "Custom ID", "Custom ID", Is<WAttribID>, 40},
      {49, "Father (Last, First)", "Father (Last, First)", Is<WAttribFMS>, 160},
      {50, "Mother (Last, First)", "Mother (Last, First)", Is<WAttribFMS>, 160},
      {51, "Spouse (Last, First)", "Spouse (Last, First)", Is<WAttribFMS>, 160},
      {52, "Common Ancestor (L, F)", "Common Ancestor (Last, First)", Is<WAttribRelation>, 160},
      {53, "Father/Mother(M)/Spouse(S) (L, F)", "Father/Mother(M)/Spouse(S) (Last, First)", Is<WAttribFMS>, 160},
      {54, "Create Date", "Create Date", Is<WAttribDate>, 75},
      {55, "Modify Date", "Modify Date", Is<WAttribDate>, 75},
      {56, "Spouse/Father(F)/Mother(M) (F, L)", "Spouse/Father(F)/Mother(M) (First, Last)", Is<WAttribFMS>, 160},
      {57, "Spouse/Father(F)/Mother(M) (L, F)", "Spouse/Father(F)/Mother(M) (Last, First)", Is<WAttribFMS>, 160},
      {58, "Island #", "Island Number", Is<WAttribIsland>, 40},
      {59, "F. Age", "Father's age at birth", Is<WAttribAge>, 40},
      {60, "M. Age", "Mother's age at birth", Is<WAttribAge>, 40},
      {61, "A Gens", "Largest Ancestor Generation", Is<WAttribNumAnc>, 40},
      {62, "D Gens", "Largest Descendant Generation", Is<WAttribNumDes>, 40},
      {63, "Avg A Gens", "Average Ancestor Generations", Is<WAttribAvgGens>, 50},
      {64, "Avg D Gens", "Average Descendant Generations", Is<WAttribAvgGens>, 50},
      {65, "Birth/[C] Date", "Birth/[Christening] Date", Is<WAttribDate>, 75},
      {66, "Birth/[C] Place", "Birth/[Christening] Place", Is<WAttribPlace>, 130},
      {67, "Death/[B] Date", "Death/[Burial] Date", Is<WAttribDate>, 75},
      {68, "Death/[B] Place", "Death/[Burial] Place", Is<WAttribPlace>, 130},
  };
  // Stops at once if a kind was added without a row here, since the permutation checks below also
  // count on 68 kinds.
  ASSERT_EQ(std::size(cases), static_cast<std::size_t>(ColumnKindCount));
  File gedcom;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& t = cases[i];
    // Row i must describe kind i + 1. With the size check above, this rules out a missing, doubled
    // or misplaced row.
    ASSERT_EQ(t.kind, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(ColumnKindCaption(t.kind, false), t.shortCaption) << t.kind;
    EXPECT_EQ(ColumnKindCaption(t.kind, true), t.longCaption) << t.kind;
    EXPECT_EQ(ColumnKindDefaultWidth(t.kind), t.width) << t.kind;
    auto attribute = CreateAttrib(t.kind, &gedcom);
    ASSERT_NE(attribute, nullptr) << t.kind;
    EXPECT_TRUE(t.isClass(*attribute)) << t.kind << " is a " << typeid(*attribute).name();
  }
  // The kinds run from 1 to 68, and the numbers just outside give an empty caption instead of
  // failing.
  EXPECT_EQ(ColumnKindCaption(0, false), "");
  EXPECT_EQ(ColumnKindCaption(69, true), "");

  // The display order is a permutation of the kinds.
  std::set<std::int32_t> seen;
  for (std::int32_t position = 1; position <= ColumnKindCount; ++position) {
    const std::int32_t kind = KindAtDisplayPosition(position);
    // Going from position to kind and back must return the same position, so no two positions can
    // share a kind. 68 different kinds whose smallest is 1 and largest 68 leave no gap.
    EXPECT_EQ(DisplayPositionOfKind(kind), position);
    seen.insert(kind);
  }
  EXPECT_EQ(seen.size(), 68u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 68);
  // The order itself, by position: kinds are grouped by subject, not by number. Kind 48 (Custom
  // ID) is at position 4 beside the other IDs, and kind 65 at position 11, ahead of the plain
  // birth date, kind 10. A new kind must be given a place here as well as a table row.
  const std::int32_t order[] = {1,  2,  3,  48, 4,  5,  6,  7,  8,  9,  65, 66, 67, 68, 10, 11, 12,
                                13, 14, 15, 16, 17, 18, 53, 56, 57, 19, 20, 59, 60, 21, 22, 23, 58,
                                27, 61, 63, 28, 62, 64, 24, 25, 26, 29, 30, 31, 32, 33, 34, 35, 36,
                                37, 38, 39, 52, 40, 41, 42, 46, 47, 43, 49, 44, 50, 45, 51, 54, 55};
  for (std::int32_t position = 1; position <= ColumnKindCount; ++position)
    EXPECT_EQ(KindAtDisplayPosition(position), order[position - 1]) << position;
  // 0 is the answer for a position or kind out of range; it can't be mistaken for a real one, as
  // both count from 1.
  EXPECT_EQ(KindAtDisplayPosition(0), 0);
  EXPECT_EQ(DisplayPositionOfKind(69), 0);
}

TEST(ColumnKinds, SortTypeOfEveryKind) {
  File gedcom;
  File paf;
  paf.Kind() = FileKindPAF;
  // Kinds in none of these sets, other than 63 and 64, are expected to sort as text. Kind 2 is
  // among them because the loop asks about a GEDCOM file; its other answer is tested further down.
  const std::set<std::int32_t> integers{1, 24, 25, 26, 27, 28, 58, 61, 62};
  const std::set<std::int32_t> dates{10, 12, 14, 16, 30, 32, 34, 36, 42, 54, 55, 65, 67};
  const std::set<std::int32_t> ages{19, 20, 59, 60};
  for (std::int32_t kind = 1; kind <= ColumnKindCount; ++kind) {
    std::int32_t expected = SortTypeText;
    if (integers.count(kind))
      expected = SortTypeInteger;
    else if (dates.count(kind))
      expected = SortTypeDate;
    else if (ages.count(kind))
      expected = SortTypeAge;
    else if (kind == 63 || kind == 64)
      expected = SortTypeFloat;
    auto attribute = CreateAttrib(kind, &gedcom);
    ASSERT_NE(attribute, nullptr) << kind;
    EXPECT_EQ(attribute->GetAttribKind(), kind);
    EXPECT_EQ(attribute->GetAttribSortType(), expected) << kind;
  }
  // An unknown kind gives no attribute, so a caller with a kind from outside must test the
  // pointer.
  EXPECT_EQ(CreateAttrib(0, &gedcom), nullptr);
  EXPECT_EQ(CreateAttrib(69, &gedcom), nullptr);

  // The file's record numbers sort as numbers outside GEDCOM files only.
  WAttribID rin(&paf, 2);
  EXPECT_EQ(rin.GetAttribSortType(), SortTypeInteger);
  // The sort type is worked out from the collection the attribute has at the time of the call, not
  // fixed when it is made: the same object turns from integer to text here. Without a collection
  // it is text too. Kinds 3 and 48 stay text even in a PAF file.
  rin.SetAttribCollection(&gedcom);
  EXPECT_EQ(rin.GetAttribSortType(), SortTypeText);
  rin.SetAttribCollection(nullptr);
  EXPECT_EQ(rin.GetAttribSortType(), SortTypeText);
  EXPECT_EQ(WAttribID(&paf, 3).GetAttribSortType(), SortTypeText);
  EXPECT_EQ(WAttribID(&paf, 48).GetAttribSortType(), SortTypeText);
}

// Kinds 38, 39 and 52 are not in this table: they need a reference person and have their own test
// below.
TEST(ColumnKinds, CellTextOfEveryKind) {
  Fixture f;
  struct Case {
    std::int32_t kind;
    std::int32_t who;
    // Which of the person's own families is meant, counted from 1, not a family number of the
    // file. The rows with 0 and -3 show that such values are answered as family 1.
    std::int32_t family;
    const char* text;
  };
  const std::int32_t j = f.john, m = f.mary, a = f.ann, n = f.nameless;
  // Square brackets mark a value taken from a christening or burial: Ann's kind 65 is "[3 MAR
  // 1926]", and her father's age is "[26]", from 1 JAN 1900 to that christening. A tilde marks an
  // inexact age: John, born 1 JAN 1900 and married JUN 1925, gives "~25". Kind 18 looks for a
  // parent before a spouse, kind 56 for a spouse first. Individual 99 does not exist, and gives a
  // blank or, for kind 40, "No".
  const std::vector<Case> cases{
      {1, j, 1, "1"}, {1, 99, 1, ""},
      {2, j, 1, "I1"}, {3, j, 1, "AFN1"}, {48, j, 1, "C-7"},
      {4, j, 1, "Smith"}, {5, j, 1, "John Henry"}, {6, j, 1, "Dr John Henry Smith Jr"},
      {7, j, 1, "Smith, John Henry"}, {46, j, 1, "S530"}, {47, j, 1, "J500"}, {47, a, 1, "A500"},
      {4, n, 1, ""}, {7, n, 1, ""}, {47, n, 1, ""},
      {8, j, 1, "First line"}, {8, m, 1, ""},
      {9, j, 1, "M"}, {9, n, 1, "U"},
      {10, j, 1, "1 JAN 1900"}, {12, j, 1, "5 JAN 1900"}, {14, j, 1, "2 FEB 1970"}, {16, j, 1, "5 FEB 1970"},
      {42, j, 1, "JUN 1925"}, {42, j, 2, "UNKNOWN"}, {42, j, 0, "JUN 1925"}, {42, a, 1, ""},
      {54, j, 1, ""}, {55, j, 1, "3 MAR 1999"},
      {65, j, 1, "1 JAN 1900"}, {65, a, 1, "[3 MAR 1926]"}, {65, n, 1, ""},
      {67, j, 1, "2 FEB 1970"}, {67, a, 1, "[1990]"},
      {11, j, 1, "Leeds"}, {13, j, 1, "St Peter"}, {15, j, 1, "York"}, {17, j, 1, "Minster"},
      {41, j, 1, "York"}, {41, j, 2, "Paris"}, {41, j, -3, "York"}, {41, a, 1, ""},
      {66, j, 1, "Leeds"}, {66, a, 1, "[Leeds]"}, {68, a, 1, "[Leeds Cem]"}, {68, m, 1, ""},
      {18, a, 1, "Dr John Henry Smith Jr"}, {18, j, 1, "(S)-Mary Jones"}, {18, j, 2, "(S)-Kate Brown"},
      {18, n, 1, ""},
      {53, a, 1, "Smith, John Henry"}, {53, j, 1, "(S)-Jones, Mary"},
      {43, a, 1, "Dr John Henry Smith Jr"}, {43, j, 1, ""}, {44, a, 1, "Mary Jones"},
      {45, j, 2, "Kate Brown"}, {45, j, 0, "Mary Jones"}, {49, a, 1, "Smith, John Henry"},
      {50, a, 1, "Jones, Mary"}, {51, j, 1, "Jones, Mary"},
      {56, a, 1, "(F)-Dr John Henry Smith Jr"}, {56, j, 1, "Mary Jones"}, {57, m, 1, "Smith, John Henry"},
      {19, j, 1, "70"}, {19, n, 1, ""},
      {20, j, 1, "~25"}, {20, j, 2, ""}, {59, a, 1, "[26]"}, {60, a, 1, "[~24]"}, {59, j, 1, ""},
      {21, j, 1, "Yes"}, {21, m, 1, "No"}, {22, j, 1, "Yes"}, {22, m, 1, "No"},
      {23, j, 1, "Yes"}, {23, f.tom, 1, "No"},
      {24, j, 1, "2"}, {24, a, 1, "0"}, {25, a, 1, "2"}, {25, j, 1, "0"}, {26, j, 1, "2"}, {26, n, 1, "0"},
      {27, a, 1, "2"}, {61, a, 1, "1"}, {28, j, 1, "2"}, {62, j, 1, "1"}, {27, 99, 1, ""},
      {29, j, 1, "B\tE\t-\tS"}, {29, j, 2, "B\tE\t-\t-"}, {29, j, 0, "B\tE\t-\tS"}, {29, m, 1, "-\t-\t-\tS"},
      {30, j, 1, "1950"}, {31, j, 1, "SLAKE"}, {32, j, 1, "1951"}, {33, j, 1, ""}, {34, j, 1, ""},
      {35, j, 1, ""}, {36, j, 1, "1960"}, {36, j, 2, ""}, {37, j, 1, "LOGAN"}, {37, m, 1, "LOGAN"},
      {40, j, 1, "No"}, {40, m, 1, "Yes"}, {40, n, 1, "No"}, {40, 99, 1, "No"},
      {58, j, 1, "1"}, {58, n, 1, "2"},
      {63, a, 1, "1.00"}, {63, j, 1, "0.00"}, {64, j, 1, "1.00"},
  };
  for (const Case& t : cases) {
    // A new attribute for each row, so that no row can depend on what an earlier one left behind.
    auto attribute = CreateAttrib(t.kind, &f.c);
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetAttribText(t.who, t.family), t.text)
        << "kind " << t.kind << ", individual " << t.who << ", family " << t.family;
  }
}

TEST(ColumnKinds, WithoutCollection) {
  for (std::int32_t kind = 1; kind <= ColumnKindCount; ++kind) {
    auto attribute = CreateAttrib(kind, nullptr);
    const std::string text = attribute->GetAttribText(1, 1);
    // With no file to ask, two kinds still answer with a text: 40 says "No" and 58 says "0". As a
    // number, kind 1 gives back the individual's own number without looking it up; the others give
    // 0.
    const char* expected = kind == 40 ? "No" : (kind == 58 ? "0" : "");
    EXPECT_EQ(text, expected) << kind;
    EXPECT_EQ(attribute->GetAttribInt(1), kind == 1 ? 1 : 0) << kind;
  }
}

TEST(ColumnKinds, RelationshipAndCommonAncestor) {
  Fixture f;
  WAttribRelation relation(&f.c, 38), ancestor(&f.c, 39), lastFirst(&f.c, 52);
  for (WAttrib* attribute : {static_cast<WAttrib*>(&relation), static_cast<WAttrib*>(&ancestor),
                             static_cast<WAttrib*>(&lastFirst)})
    attribute->SetAttribReference(f.ann);
  EXPECT_EQ(relation.GetAttribText(f.john, 1), "Father");
  EXPECT_EQ(ancestor.GetAttribText(f.john, 1), "") << "a direct ancestor is no common ancestor";
  EXPECT_EQ(relation.GetAttribText(f.tom, 1), "Brother");
  // Ann and Tom share both parents, and the father is the one named.
  EXPECT_EQ(ancestor.GetAttribText(f.tom, 1), "Dr John Henry Smith Jr");
  EXPECT_EQ(lastFirst.GetAttribText(f.tom, 1), "Smith, John Henry");
  EXPECT_EQ(relation.GetAttribText(f.ann, 1), "* Selected Person *");
  EXPECT_EQ(relation.GetAttribText(f.kate, 1), "") << "a spouse is unrelated";
  EXPECT_EQ(ancestor.GetAttribText(f.kate, 1), "");
  relation.SetAttribReference(0);
  EXPECT_EQ(relation.GetAttribText(f.john, 1), "");
}

TEST(ColumnKinds, AgesAboveHundredTenAreNotShown) {
  ScopedOption ageCalc(WOptions::AgeCalcCB, "T");
  File c;
  const auto old = c.Person().Born("1 JAN 1800").Number;
  // From 1 JAN 1800 this makes 110, the highest age still shown; the next marriage, a year later,
  // makes 111 and is left blank. The third, in 1850, shows that families keep the order they were
  // added in and are not sorted by date.
  c.Family(old, 0).Married("2 JAN 1910");
  c.Family(old, 0).Married("2 JAN 1911");
  c.Family(old, 0).Married("5 MAY 1850");
  const auto chr = c.Person().Christened("1 JAN 1900").Number;
  c.Family(chr, 0).Married("1 JUN 1930");
  const auto father = c.Person().Christened("1 JAN 1870").Number;
  c.Family(father, 0).Child(c.Person().Born("1 JAN 1900").Number);
  WAttribAge married(&c, 20);
  EXPECT_EQ(married.GetAttribText(old, 1), "110");
  EXPECT_EQ(married.GetAttribText(old, 2), "");
  EXPECT_EQ(married.GetAttribText(old, 3), "50");
  EXPECT_EQ(married.GetAttribText(chr, 1), "[30]");
  {
    // Switched off for this block only. The attribute was made before, so the option is read at
    // each call and not kept from its making.
    ScopedOption noChr(WOptions::AgeCalcCB, "F");
    EXPECT_EQ(married.GetAttribText(chr, 1), "");
  }
  WAttribAge fatherAge(&c, 59);
  EXPECT_EQ(fatherAge.GetAttribText(5, 1), "") << "never the parent's christening";
}

TEST(ColumnKinds, AFailedAgeStartsClean) {
  File c;
  const auto p = c.Person().Born("1 JAN 1900").Number;
  c.Family(p, 0).Married("1 JAN 1930");
  c.Family(p, 0).Married("SOMETIME");
  // One object must serve all three calls, in this order: the failing marriage date has to follow
  // a successful age of 30 for a leftover to show, and the last call shows that the failure leaves
  // nothing behind either.
  WAttribAge married(&c, 20);
  EXPECT_EQ(married.GetAttribText(p, 1), "30");
  EXPECT_EQ(married.GetAttribText(p, 2), "") << "no age, and nothing left over from the row before";
  EXPECT_EQ(married.GetAttribText(p, 1), "30");
}

TEST(ColumnKinds, IntegerFloatAndDateKeys) {
  Fixture f;
  EXPECT_EQ(WAttribIndex(&f.c).GetAttribInt(f.kate), f.kate);
  EXPECT_EQ(WAttribNumAnc(&f.c, 27).GetAttribInt(f.ann), 2);
  EXPECT_EQ(WAttribNumDes(&f.c, 28).GetAttribInt(f.john), 2);
  EXPECT_EQ(WAttribNumDes(&f.c, 62).GetAttribInt(f.john), 1);
  EXPECT_EQ(WAttribNumMarriages(&f.c).GetAttribInt(f.john), 2);
  EXPECT_EQ(WAttribNumParents(&f.c).GetAttribInt(f.tom), 2);
  EXPECT_EQ(WAttribNumChildren(&f.c).GetAttribInt(f.mary), 2);
  EXPECT_EQ(WAttribIsland(&f.c).GetAttribInt(f.nameless), 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(WAttribAvgGens(&f.c, 63).GetAttribFloat(f.tom)), 1.0);
  EXPECT_EQ(WAttribDate(&f.c, 65).GetAttribSortText(f.ann), "3 MAR 1926") << "brackets dropped";
  EXPECT_EQ(WAttribDate(&f.c, 67).GetAttribSortText(f.ann), "1990");
  // The sort text is asked for without a family, so a person with several marriages sorts by the
  // first.
  EXPECT_EQ(WAttribDate(&f.c, 42).GetAttribSortText(f.john), "JUN 1925") << "family 1";
  EXPECT_EQ(WAttribLDSDate(&f.c, 36).GetAttribSortText(f.john), "1960");

  // Replaces the generated "I1" by a plain number. Kind 48 shows "C-7" for John, yet its number is
  // read from this ID as well. An ID that doesn't start as a number, such as Mary's "I2", gives 0.
  f.c.PersonData(f.john)->ID = "10";
  EXPECT_EQ(WAttribID(&f.c, 2).GetAttribInt(f.john), 10);
  EXPECT_EQ(WAttribID(&f.c, 48).GetAttribInt(f.john), 10) << "every ID kind's number is the file's ID";
  EXPECT_EQ(WAttribID(&f.c, 2).GetAttribInt(f.mary), 0) << "I2 is no number";
}

// --- The key caches --------------------------------------------------------------

// The order of a file's individuals sorted by an attribute.
std::vector<std::int32_t> SortedOrder(FakeCollection& c, WAttrib& attribute) {
  WColSortIterator list("", &c, 0);
  list.SortByAttribute(&attribute, true);
  std::vector<std::int32_t> order;
  // Rows count from 1 up to and including Count(). The result holds individual numbers, so its
  // first element is the person in the top row.
  for (std::int32_t row = 1; row <= list.Count(); ++row)
    order.push_back(list.IndividualAt(row));
  return order;
}

TEST(SortKeys, GedcomIDsSortAsTextOthersAsNumbers) {
  for (const std::uint8_t kind : {FileKindGEDCOM, FileKindPAF}) {
    File c;
    c.Kind() = kind;
    c.Person().ID = "9";
    c.Person().ID = "10";
    WAttribID rin(&c, 2);
    // Individual 1 has ID "9" and individual 2 has "10". As text "10" comes first, because '1' is
    // before '9'; as numbers 9 comes first.
    const std::vector<std::int32_t> expected =
        kind == FileKindGEDCOM ? std::vector<std::int32_t>{2, 1} : std::vector<std::int32_t>{1, 2};
    EXPECT_EQ(SortedOrder(c, rin), expected) << int(kind);
  }
}

TEST(SortKeys, TextKeysFoldAccentsAndCaseAndKeepFortySevenBytes) {
  qmtest::DefaultNameOptions names;
  File c;
  // Both names have 48 letters and differ in case and in the last one. Compared whole, the second
  // would come first ("A" before "Z"); cut to 47 bytes, their keys are the same.
  c.Person("x /" + std::string(47, 'b') + "z/");
  c.Person("x /" + std::string(47, 'B') + "a/");
  c.Person("x /À" "a/"); // an A with a grave accent
  c.Person("x /Ab/");
  EXPECT_EQ(WAttribStrArray::MakeKey("à" "bc"), "ABC");
  EXPECT_EQ(WAttribStrArray::MakeKey(std::string(60, 'q')).size(), 47u);
  WAttribName surname(&c, 4);
  const auto order = SortedOrder(c, surname);
  // The keys are "AA" and "AB". Without the folding, the accented letter's bytes would sort behind
  // all plain letters and put this person last.
  EXPECT_EQ(order[0], 3);
  EXPECT_EQ(order[1], 4);
  // The two long names are equal in their first 47 bytes: no order between
  // them is promised, but both come last.
  EXPECT_EQ(std::set<std::int32_t>(order.begin() + 2, order.end()), (std::set<std::int32_t>{1, 2}));
}

TEST(SortKeys, DateKeysKeepTheWholeDate) {
  File c;
  // The qualifier must not affect the place: this sorts as 12 SEP 1850, together with the month
  // written out in full below.
  const auto est = c.Person().Born("EST. 12 SEP 1850").Number;
  const auto y1851 = c.Person().Born("1851").Number;
  const auto empty = c.Person().Number;
  const auto longMonth = c.Person().Born("12 SEPTEMBER 1850").Number;
  const auto y1849 = c.Person().Born("1849").Number;
  const auto range = c.Person().Born("BET 1 JAN 1852 AND 1860").Number;
  WAttribDate birth(&c, 10);
  const auto order = SortedOrder(c, birth);
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order[0], empty);
  EXPECT_EQ(order[1], y1849);
  // Both are the same day, so they share rows 3 and 4 and their order is left open. Keeping only
  // the year would also pass here; what matters is that both fall between 1849 and 1851.
  EXPECT_EQ(std::set<std::int32_t>(order.begin() + 2, order.begin() + 4), (std::set<std::int32_t>{est, longMonth}));
  EXPECT_EQ(order[4], y1851);
  EXPECT_EQ(order[5], range) << "a range sorts by its first date";
}

TEST(SortKeys, AgeKeysOrderUnknownExactApproximateOpen) {
  const auto key = [](const char* text) { return WAttribAgeArray::ParseAge(text); };
  EXPECT_FALSE(key("").Known);
  EXPECT_EQ(key("[73]").Years, 73);
  EXPECT_FALSE(key("[~73]").Approximate) << "a tilde inside the brackets is not approximate";
  EXPECT_TRUE(key("~45?").Approximate);
  EXPECT_TRUE(key("~45?").OpenEnded);
  EXPECT_FALSE(key("?").Known);
  // Years decide first, then exact comes before approximate, then the question mark: "45", "~45",
  // "~45?", and only then "~46". An unknown age comes before all of them.
  const std::vector<const char*> ascending{"", "44", "45", "~45", "~45?", "~46"};
  for (std::size_t i = 0; i < ascending.size(); ++i)
    for (std::size_t k = 0; k < ascending.size(); ++k) {
      const int expected = i < k ? -1 : (i > k ? 1 : 0);
      // Each pair is compared both ways round and each key with itself, and the result must be
      // exactly -1, 0 or 1, not just of the right sign.
      EXPECT_EQ(CompareAgeKeys(key(ascending[i]), key(ascending[k])), expected)
          << ascending[i] << " vs " << ascending[k];
    }
  EXPECT_EQ(CompareAgeKeys(key("45?"), key("45")), 0) << "only approximate keys are told apart by the ?";
}

TEST(SortKeys, AgeColumnSortsThroughTheCache) {
  qmtest::FixedHost host({2000, 6, 15});
  File c;
  const auto approx = c.Person().Born("ABT 1900").Died("ABT 1946").Number;
  const auto unknown = c.Person().Number;
  const auto exact = c.Person().Born("1 JAN 1900").Died("2 JAN 1945").Number;
  const auto young = c.Person().Born("1 JAN 1900").Died("2 JAN 1910").Number;
  WAttribAge age(&c, 19);
  // Makes sure that the two ages tie at 45 years and differ only by the tilde. Otherwise the sort
  // below would pass on the years alone and not test the tie.
  ASSERT_EQ(age.GetAttribText(approx, 1), "~45");
  ASSERT_EQ(age.GetAttribText(exact, 1), "45");
  // The approximate person was added first and must still come last, so the order of creation
  // can't produce this result.
  EXPECT_EQ(SortedOrder(c, age), (std::vector<std::int32_t>{unknown, young, exact, approx}));
}

TEST(SortKeys, FloatKeysAndAllEqualKeys) {
  File c;
  const auto deep = c.Person().Number;
  const auto mid = c.Person().Number;
  const auto top = c.Person().Number;
  const auto none = c.Person().Number;
  // A chain of three generations: the top one and the unconnected person both average 0 and tie,
  // the middle one has a single generation above, and the deepest has more. They are created
  // deepest first, the reverse of the sorted order.
  c.Family(mid, 0).Child(deep);
  c.Family(top, 0).Child(mid);
  WAttribAvgGens avg(&c, 63);
  const auto order = SortedOrder(c, avg);
  EXPECT_EQ(std::set<std::int32_t>(order.begin(), order.begin() + 2), (std::set<std::int32_t>{top, none}));
  EXPECT_EQ(order[2], mid);
  EXPECT_EQ(order[3], deep);

  // Texts that are all empty: every key equal, every individual still listed.
  WAttribNote notes(&c);
  const auto unordered = SortedOrder(c, notes);
  EXPECT_EQ(std::set<std::int32_t>(unordered.begin(), unordered.end()), (std::set<std::int32_t>{1, 2, 3, 4}));
}

} // namespace
