// The order of whole-file lists sorted by the name, birth date, age,
// ancestor, descendant and relationship columns, over a GEDCOM file with
// ties, missing values and odd dates. The expected orders are worked out by
// hand below; individuals whose keys are equal may come in any order among
// themselves, so each expectation is a run of groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/rel_calc.h"
#include "model/analysis/sorted_lists.h"
#include "model/date.h"
#include "model/date_diff.h"
#include "model/marriage.h"
#include "model/settings.h"
#include "readers/gedcom/ged_collection.h"
#include "tests/support/fake_collection.h"

namespace {

using Groups = std::vector<std::set<std::int32_t>>;

// A collection over a file's text, opened as File > Open opens it.
std::unique_ptr<WGEDCollection> Opened(const std::string& file) {
  std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(file);
  EXPECT_TRUE(c->Open());
  c->AfterOpen();
  return c;
}

// I1 Ann is the reference of the relationship column. Families: F1 Tom (I2)
// and Mary (I3) with Ann and her sister Ann (I4); F2 Old (I5) father of
// Tom; F3 Ann (I4) mother of Carl (I6); F4 Dan (I7) and Ann with Eve (I8).
// Today is 15 JUN 2000.
const std::string kFile = std::string() +
    "0 HEAD\n1 CHAR ANSI\n"
    "0 @I1@ INDI\n1 NAME Ann /Baker/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n1 DEAT\n2 DATE 2 JAN 1945\n"
    "1 FAMC @F1@\n1 FAMS @F4@\n"
    "0 @I2@ INDI\n1 NAME Tom /Baker/\n1 SEX M\n1 BIRT\n2 DATE ABT 1870\n1 DEAT\n2 DATE 1916\n"
    "1 FAMC @F2@\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Mary /Cole/\n1 SEX F\n1 BIRT\n2 DATE abc\n1 FAMS @F1@\n"
    "0 @I4@ INDI\n1 NAME Ann /baker/\n1 SEX F\n1 BIRT\n2 DATE 2/1/1850\n1 FAMC @F1@\n1 FAMS @F3@\n"
    "0 @I5@ INDI\n1 NAME Old /Baker/\n1 SEX M\n1 BIRT\n2 DATE 1 FEB 1850\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Carl /Baker/\n1 SEX M\n1 BIRT\n2 DATE BEF 1 FEB 1850\n1 FAMC @F3@\n"
    "0 @I7@ INDI\n1 NAME Dan /Ames/\n1 SEX M\n1 BIRT\n2 DATE 15 JUN 1955\n1 FAMS @F4@\n"
    "0 @I8@ INDI\n1 NAME Eve /Ames/\n1 SEX F\n1 BIRT\n2 DATE 1955\n1 FAMC @F4@\n"
    "0 @I9@ INDI\n1 NAME Emile /Ecole/\n1 BIRT\n2 DATE UNKNOWN\n"
    "0 @I10@ INDI\n1 NAME \xC9mile /\xC9" "cole/\n"
    "0 @I11@ INDI\n1 BIRT\n2 DATE BET 1 MAR 1900 AND 1910\n"
    "0 @I12@ INDI\n1 NAME Zed //\n1 CHR\n2 DATE 1900\n1 DEAT\n2 DATE 1946\n"
    "0 @I13@ INDI\n1 NAME Al /" + std::string(45, 'Q') + "/\n1 BIRT\n2 DATE AFT 1 JAN 1900\n1 DEAT\n2 DATE 1 JAN 1944\n"
    "0 @I14@ INDI\n1 NAME Bo /" + std::string(45, 'Q') + "/\n1 BIRT\n2 DATE 1900\n1 DEAT\n2 DATE 1946\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 CHIL @I4@\n"
    "0 @F2@ FAM\n1 HUSB @I5@\n1 CHIL @I2@\n"
    "0 @F3@ FAM\n1 WIFE @I4@\n1 CHIL @I6@\n"
    "0 @F4@ FAM\n1 HUSB @I7@\n1 WIFE @I1@\n1 CHIL @I8@\n"
    "0 TRLR\n";

std::vector<std::int32_t> Sorted(WABSCollection& c, std::int32_t kind, bool descending = false) {
  std::unique_ptr<WAttrib> attribute = CreateAttrib(kind, &c);
  attribute->SetAttribReference(1);
  WColSortIterator list("", &c, c.GetIndividualCount());
  list.SortByAttribute(attribute.get(), true);
  if (descending)
    list.SortByAttribute(attribute.get(), true);
  std::vector<std::int32_t> order;
  for (std::int32_t row = 1; row <= list.Count(); ++row)
    order.push_back(list.IndividualAt(row));
  return order;
}

// The order cut into runs of the groups' sizes, each run as a set.
Groups Runs(const std::vector<std::int32_t>& order, const Groups& like) {
  Groups runs;
  std::size_t at = 0;
  for (const auto& group : like) {
    std::set<std::int32_t> run;
    for (std::size_t k = 0; k < group.size() && at < order.size(); ++k)
      run.insert(order[at++]);
    runs.push_back(run);
  }
  if (at < order.size())
    runs.push_back(std::set<std::int32_t>(order.begin() + static_cast<std::ptrdiff_t>(at), order.end()));
  return runs;
}

class SortOrder : public ::testing::Test {
protected:
  void SetUp() override {
    c_ = WGEDCollection::FromText(kFile);
    ASSERT_TRUE(c_->Open());
    c_->AfterOpen();
    ASSERT_EQ(c_->GetIndividualCount(), 14);
  }
  qmtest::FixedHost host_{{2000, 6, 15}};
  qmtest::DefaultNameOptions names_;
  std::unique_ptr<WGEDCollection> c_;
};

TEST_F(SortOrder, EachColumnKindInGroupsOfEqualKeys) {
  struct Case {
    std::int32_t Kind;
    Groups Expected;
  };
  const std::vector<Case> cases = {
      // "" < ", ZED" < AMES < BAKER, ANN (either case) < ... < ECOLE, EMILE
      // (accent or not) < two names equal in their first 47 bytes.
      {7, {{11}, {12}, {7}, {8}, {1, 4}, {6}, {5}, {2}, {3}, {9, 10}, {13, 14}}},
      // No date < texts that are no date, by their bytes < dates: BEF 1 FEB
      // 1850 before 1 FEB 1850 and 2/1/1850 (month, day, year), ABT 1870,
      // 1900 before 1 JAN 1900, AFT 1 JAN 1900 after it, the range by its
      // first date, 1955 before 15 JUN 1955.
      {10, {{10, 12}, {3}, {9}, {6}, {4, 5}, {2}, {14}, {1}, {13}, {11}, {8}, {7}}},
      // No age (none, a date that does not parse, above 110) < ~43 < 45,
      // "45?" and "[~45]" (a tilde inside brackets is exact) < ~45 < ~45? <
      // ~100?.
      {19, {{3, 4, 5, 6, 9, 10}, {13}, {1, 7, 12}, {2, 14}, {8}, {11}}},
      {27, {{3, 5, 7, 9, 10, 11, 12, 13, 14}, {2}, {1, 4}, {6}, {8}}},
      {28, {{6, 8, 9, 10, 11, 12, 13, 14}, {1, 4, 7}, {2, 3}, {5}}},
      // Unrelated < "* Selected Person *" < Daughter < Father < Grand Father
      // < Mother < Nephew < Sister.
      {38, {{7, 9, 10, 11, 12, 13, 14}, {1}, {8}, {2}, {5}, {3}, {6}, {4}}},
  };
  for (const Case& k : cases) {
    const std::vector<std::int32_t> order = Sorted(*c_, k.Kind);
    ASSERT_EQ(order.size(), 14u) << "kind " << k.Kind;
    EXPECT_EQ(Runs(order, k.Expected), k.Expected) << "kind " << k.Kind;
    // Descending is the same records read from the end.
    const std::vector<std::int32_t> descending = Sorted(*c_, k.Kind, true);
    EXPECT_EQ(std::vector<std::int32_t>(descending.rbegin(), descending.rend()), order) << "kind " << k.Kind;
  }
}

// A larger file of the same odd forms drawn at random (fixed seed): many
// equal keys, dates whose qualifiers order the same day in no consistent
// way, pedigrees several generations deep. Every column kind has values to
// sort: places, notes, sexes, IDs, christenings and burials, LDS
// ordinances, marriages, changes and other events come from a second
// generator, so that the people and their families stay those of the
// first.
std::string GeneratedFile(int people) {
  static const char* const surnames[] = {"Baker", "baker", "\xC9" "cole", "Ecole", "Ames", "", "Young"};
  static const char* const given[] = {"Ann", "ann", "Bo", "\xC9mile", "Emile", "Tom"};
  static const char* const dates[] = {"", "1900", "ABT 1900", "EST 1900", "CIR 1900", "CAL 1900", "BEF 1900",
                                      "AFT 1900", "1 JAN 1900", "BET 1 JAN 1900 AND 1910", "2/1/1850",
                                      "1 FEB 1850", "abc", "UNKNOWN", "JAN 1900", "FROM 1900 TO 1905",
                                      "INT 1900", "@#DJULIAN@ 1 JAN 1900", "1955", "15 JUN 1955", "TODAY",
                                      "today", "Abt 15 jun 2000"};
  static const char* const places[] = {"", "London", "london", "\xC5land", "Aland", "Paris, France", "Zurich"};
  static const char* const words[] = {"", "a note", "A note", "\xE9t\xE9", "ETE", "zz"};
  static const char* const sexes[] = {"M", "F", "U", ""};
  static const char* const temples[] = {"", "SLAKE", "LOGAN", "slake"};
  constexpr int kDates = static_cast<int>(sizeof dates / sizeof dates[0]);
  std::mt19937 random(23);
  std::mt19937 extra(71);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto draw = [&](int n) { return static_cast<int>(extra() % static_cast<unsigned>(n)); };
  auto maybe = [&](const char* line, const char* const* values, int n) {
    const char* value = values[draw(n)];
    return *value ? std::string(line) + value + "\n" : std::string();
  };
  auto event = [&](const char* tag) {
    std::string lines = std::string("1 ") + tag + "\n";
    if (const char* date = dates[draw(kDates)]; *date)
      lines += std::string("2 DATE ") + date + "\n";
    return lines + maybe("2 PLAC ", places, 7);
  };
  std::string text = "0 HEAD\n1 CHAR ANSI\n";
  std::vector<std::string> families;
  for (int i = 1; i <= people; ++i) {
    text += "0 @I" + std::to_string(i) + "@ INDI\n";
    if (pick(10) != 0)
      text += std::string("1 NAME ") + given[pick(6)] + " /" + surnames[pick(7)] + "/\n";
    const char* birth = dates[pick(kDates)];
    if (*birth)
      text += std::string("1 BIRT\n2 DATE ") + birth + "\n" + maybe("2 PLAC ", places, 7);
    if (pick(2) == 0)
      text += std::string("1 DEAT\n2 DATE ") + dates[pick(kDates)] + "\n" + maybe("2 PLAC ", places, 7);
    text += maybe("1 SEX ", sexes, 4);
    if (draw(3) == 0)
      text += event("CHR");
    if (draw(3) == 0)
      text += event("BURI");
    if (draw(4) == 0)
      text += event("OCCU");
    text += maybe("1 NOTE ", words, 6);
    if (draw(3) == 0)
      text += "1 AFN " + std::to_string(draw(50)) + "\n";
    if (draw(3) == 0)
      text += "1 REFN " + std::string(draw(2) ? "r" : "R") + std::to_string(draw(40)) + "\n";
    if (draw(5) == 0)
      text += "1 SOUR @S1@\n";
    for (const char* ordinance : {"BAPL", "ENDL", "SLGC"})
      if (draw(3) == 0)
        text += event(ordinance) + maybe("2 TEMP ", temples, 4);
    if (draw(4) == 0)
      text += std::string("1 CHAN\n2 DATE ") + dates[draw(kDates)] + "\n";
    if (i > 10) { // a child of a family of two earlier people
      std::string family = "1 HUSB @I" + std::to_string(1 + pick(i - 1)) + "@\n1 WIFE @I" +
                           std::to_string(1 + pick(i - 1)) + "@\n1 CHIL @I" + std::to_string(i) + "@\n";
      if (draw(2) == 0)
        family += event("MARR");
      if (draw(4) == 0)
        family += event("SLGS") + maybe("2 TEMP ", temples, 4);
      // Now and then a child without parents, who stays an island of its
      // own unless someone later is its child.
      if (draw(40) != 0)
        families.push_back(family);
    }
  }
  for (std::size_t f = 0; f < families.size(); ++f)
    text += "0 @F" + std::to_string(f + 1) + "@ FAM\n" + families[f];
  return text + "0 @S1@ SOUR\n1 TITL A source\n0 TRLR\n";
}

// Keys made and compared one by one, as the key texts and comparisons of
// each sort type define them, for a record sort of the list.
struct ReferenceKeys {
  std::int32_t Type = SortTypeText;
  std::vector<std::string> Texts;
  std::vector<std::int32_t> Ints;
  std::vector<long double> Floats;
  std::vector<std::unique_ptr<WDate>> Dates; // null for an empty text
  std::vector<WAgeKey> Ages;

  ReferenceKeys(WAttrib& attribute, std::int32_t n) : Type(attribute.GetAttribSortType()) {
    for (std::int32_t i = 0; i <= n; ++i) {
      switch (Type) {
      case SortTypeInteger: Ints.push_back(i ? attribute.GetAttribInt(i) : 0); break;
      case SortTypeFloat: Floats.push_back(i ? attribute.GetAttribFloat(i) : 0.0L); break;
      case SortTypeAge: Ages.push_back(WAttribAgeArray::ParseAge(i ? attribute.GetAttribText(i, 1) : "")); break;
      case SortTypeDate: {
        const std::string text = i ? attribute.GetAttribSortText(i) : "";
        Dates.push_back(text.empty() ? nullptr : std::make_unique<WDate>(text));
        break;
      }
      default: Texts.push_back(WAttribStrArray::MakeKey(i ? attribute.GetAttribText(i, 1) : "")); break;
      }
    }
  }

  static int Compare(const void* left, const void* right, void* context) {
    const auto& keys = *static_cast<const ReferenceKeys*>(context);
    std::int32_t a = 0, b = 0;
    std::memcpy(&a, left, sizeof a);
    std::memcpy(&b, right, sizeof b);
    const auto ia = static_cast<std::size_t>(a);
    const auto ib = static_cast<std::size_t>(b);
    switch (keys.Type) {
    case SortTypeInteger: return keys.Ints[ia] < keys.Ints[ib] ? -1 : (keys.Ints[ia] > keys.Ints[ib] ? 1 : 0);
    case SortTypeFloat:
      return keys.Floats[ia] < keys.Floats[ib] ? -1 : (keys.Floats[ia] > keys.Floats[ib] ? 1 : 0);
    case SortTypeAge: return CompareAgeKeys(keys.Ages[ia], keys.Ages[ib]);
    case SortTypeDate: return CompareDateKeys(keys.Dates[ia].get(), keys.Dates[ib].get());
    default: return CompareTextKeys(keys.Texts[ia], keys.Texts[ib]);
    }
  }
};

TEST(SortOrderGenerated, EveryKindInTheOrderOfARecordSortOfKeysMadeOneByOne) {
  qmtest::FixedHost host({2000, 6, 15});
  qmtest::DefaultNameOptions names;
  std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(GeneratedFile(10000));
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  const std::int32_t n = c->GetIndividualCount();
  ASSERT_EQ(n, 10000);
  for (std::int32_t kind = 1; kind <= 68; ++kind) {
    std::unique_ptr<WAttrib> attribute = CreateAttrib(kind, c.get());
    attribute->SetAttribReference(17);
    ReferenceKeys keys(*attribute, n);
    WColSortIterator reference("", c.get(), n);
    ASSERT_EQ(reference.Count(), n);
    reference.SortRecords(ReferenceKeys::Compare, &keys);
    ASSERT_TRUE(reference.IsSorted());
    // The file gives every kind keys that differ, or its order would be any;
    // but GEDCOM records have no create date (kind 54).
    const std::int32_t first = reference.IndividualAt(1), last = reference.IndividualAt(n);
    if (kind != 54) {
      EXPECT_LT(ReferenceKeys::Compare(&first, &last, &keys), 0) << "kind " << kind << ": every key equal";
    }
    WColSortIterator list("", c.get(), n);
    list.SortByAttribute(attribute.get(), true);
    ASSERT_EQ(list.Count(), n);
    std::int32_t differ = 0;
    for (std::int32_t row = 1; row <= n; ++row)
      if (list.IndividualAt(row) != reference.IndividualAt(row) && differ++ == 0)
        ADD_FAILURE() << "kind " << kind << ": first difference at row " << row;
    EXPECT_EQ(differ, 0) << "kind " << kind;
  }
}

// Values of a float kind given by individual number, for the float keys'
// own order over values the list kinds seldom make.
class TableFloats : public WAttrib {
public:
  TableFloats(WABSCollection* collection, std::vector<long double> values)
      : WAttrib(collection, 63), Values(std::move(values)) {
    SortType = SortTypeFloat;
  }
  std::string GetAttribText(std::int32_t, std::int32_t) override { return std::string(); }
  long double GetAttribFloat(std::int32_t individual) override {
    return Values[static_cast<std::size_t>(individual)];
  }

private:
  std::vector<long double> Values;
};

TEST(SortOrderGenerated, FloatKeysOfEverySignAndSizeInTheOrderOfTheirValues) {
  std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(GeneratedFile(3000));
  ASSERT_TRUE(c->Open());
  const std::int32_t n = c->GetIndividualCount();
  // Negative and positive, both zeros, the smallest and largest, values one
  // step apart in the last bit, infinities; then the same with a NaN among
  // them, which orders before and after nothing.
  const long double third = 7.0L / 3.0L;
  const std::vector<long double> pool = {-LDBL_MAX, -1e300L, -2.5L, -LDBL_MIN, -0.0L, 0.0L, LDBL_TRUE_MIN,
                                         LDBL_MIN, 1.0L, third, std::nextafter(third, 3.0L),
                                         std::nextafter(third, 2.0L), 1e300L, LDBL_MAX,
                                         std::numeric_limits<long double>::infinity(),
                                         -std::numeric_limits<long double>::infinity()};
  for (const bool withNaN : {false, true}) {
    std::mt19937 random(withNaN ? 5 : 3);
    std::vector<long double> values(static_cast<std::size_t>(n) + 1);
    for (long double& v : values)
      v = pool[random() % pool.size()];
    if (withNaN)
      values[static_cast<std::size_t>(n / 2)] = std::numeric_limits<long double>::quiet_NaN();
    TableFloats attribute(c.get(), values);
    ReferenceKeys keys(attribute, n);
    WColSortIterator reference("", c.get(), n);
    ASSERT_EQ(reference.Count(), n);
    reference.SortRecords(ReferenceKeys::Compare, &keys);
    WColSortIterator list("", c.get(), n);
    list.SortByAttribute(&attribute, true);
    ASSERT_EQ(list.Count(), n);
    std::int32_t differ = 0;
    for (std::int32_t row = 1; row <= n; ++row)
      if (list.IndividualAt(row) != reference.IndividualAt(row))
        ++differ;
    EXPECT_EQ(differ, 0) << (withNaN ? "with a NaN" : "without NaN");
  }
}

// GetIndividualTextOf of every kind against the record object's texts.
void ExpectTextsOfObject(WABSCollection& c, std::int32_t i) {
  using Text = WABSCollection::IndividualText;
  std::unique_ptr<WABSIndividual> person = i > 0 ? c.GetIndividual(i) : nullptr;
  const auto of = [&](std::string (WABSIndividual::*text)()) { return person ? (*person.*text)() : std::string(); };
  EXPECT_EQ(c.GetIndividualTextOf(i, Text::AFN), of(&WABSIndividual::GetAFN)) << i;
  EXPECT_EQ(c.GetIndividualTextOf(i, Text::CustomID), of(&WABSIndividual::GetCustomID)) << i;
  EXPECT_EQ(c.GetIndividualTextOf(i, Text::FullName), person ? person->GetFullNameText(true) : std::string()) << i;
  EXPECT_EQ(c.GetIndividualTextOf(i, Text::LastFirst),
            person ? person->GetSurnameText() + ", " + person->GetGivenNameText() : std::string())
      << i;
  EXPECT_EQ(c.GetIndividualTextOf(i, Text::Surname), person ? person->GetSurnameText() : std::string()) << i;
  EXPECT_EQ(c.GetIndividualTextOf(i, Text::GivenName), person ? person->GetGivenNameText() : std::string()) << i;
  std::unique_ptr<WABSName> name = person ? person->GetIndividualName() : nullptr;
  EXPECT_EQ(c.GetIndividualTextOf(i, Text::SurnameGiven),
            name ? name->FormatSurname() + ", " + name->GetGivenName() : std::string())
      << i;
}

// The family helpers answer from the reader's link tables as the record
// objects do: the first parent family's husband and wife, spouse family k's
// other spouse, the children and sealings of the spouse families; the file
// ID without the object, as the object gives it, whether there is an object
// at all and whether it can have an ordinance or a change date.
TEST(SortOrderGenerated, FamilyHelpersAndIDsAsTheRecordObjectsGiveThem) {
  // I1 is the husband of F1, the wife of F2 and names a family the file
  // lacks between them; I2's first parent family is missing; F3's wife is
  // not in the file; I5 has no families. F1 and F2 have sealings.
  const std::string damaged =
      "0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F9@\n1 FAMS @F2@\n1 FAMC @F3@\n"
      "0 @I2@ INDI\n1 FAMS @F1@\n1 FAMC @F9@\n1 FAMC @F2@\n0 @I3@ INDI\n1 FAMC @F1@\n"
      "0 @I4@ INDI\n1 FAMS @F2@\n0 @X5@ INDI\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 SLGS\n2 DATE 1950\n2 TEMP SLAKE\n"
      "0 @F2@ FAM\n1 WIFE @I1@\n1 HUSB @I4@\n1 CHIL @I2@\n1 SLGS\n2 DATE 1960\n2 PLAC Home\n"
      "0 @F3@ FAM\n1 WIFE @I9@\n1 CHIL @I1@\n0 TRLR\n";
  // Families between other records, their sealings on their last lines,
  // under an event, or as the letters of a note or a title beside them.
  const std::string interleaved =
      "0 HEAD\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 SLGS\n2 DATE 1950\n2 TEMP SLAKE\n"
      "0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F2@\n0 @N1@ NOTE SLGS\n"
      "0 @F2@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 MARR\n2 SLGS\n3 DATE 1960\n"
      "0 @I2@ INDI\n1 FAMS @F1@\n1 FAMS @F3@\n0 @I3@ INDI\n1 FAMS @F2@\n1 FAMS @F4@\n1 NOTE SLGS\n"
      "0 @F3@ FAM\n1 WIFE @I2@\n1 SLGS\n0 @F4@ FAM\n1 WIFE @I3@\n0 @S1@ SOUR\n1 TITL SLGS\n0 TRLR\n";
  // No sealing: the letters only in an individual's note and, in small
  // letters, in a family's.
  const std::string unsealed =
      "0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n1 NOTE SLGS\n0 @F1@ FAM\n1 HUSB @I1@\n1 NOTE slgs\n0 TRLR\n";
  for (const std::string& text : {damaged, GeneratedFile(600), interleaved, unsealed}) {
    std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(text);
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    const std::int32_t n = c->GetIndividualCount();
    // The sealing columns, which ask the collection for a file without
    // sealings only whether it has any.
    EXPECT_EQ(c->MayHaveSealings(), text != unsealed);
    std::unique_ptr<WAttrib> sealingDate = CreateAttrib(36, c.get()), sealingTemple = CreateAttrib(37, c.get());
    for (std::int32_t f = 0; !c->MayHaveSealings() && f <= c->GetMarriageCount(); ++f) {
      std::unique_ptr<WABSMarriage> family = c->GetMarriage(f);
      ASSERT_FALSE(family && family->GetSealing(1)) << "family " << f;
    }
    // The couple of a family of i, through the objects: 0 for the first
    // parent family, else spouse family k.
    const auto couple = [&](std::int32_t i, std::int32_t k, std::int32_t& husband, std::int32_t& wife) {
      husband = wife = 0;
      std::unique_ptr<WABSIndividual> person = i > 0 ? c->GetIndividual(i) : nullptr;
      if (!person)
        return;
      const std::int32_t count = k == 0 ? person->GetParentFamilyCount() : person->GetSpouseFamilyCount();
      if (k > count || (k == 0 && count < 1))
        return;
      std::unique_ptr<WABSMarriage> family =
          c->GetMarriage(k == 0 ? person->GetParentFamily(1) : person->GetSpouseFamily(k));
      if (family) {
        husband = family->GetHusband();
        wife = family->GetWife();
      }
    };
    for (std::int32_t i = 0; i <= n + 1; ++i) {
      std::int32_t husband = 0, wife = 0;
      couple(i, 0, husband, wife);
      ASSERT_EQ(c->GetFather(i), husband) << i;
      ASSERT_EQ(c->GetMother(i), wife) << i;
      for (std::int32_t k = -1; k <= 4; ++k) {
        couple(i, std::max(k, 1), husband, wife);
        const std::int32_t walked = wife == i ? husband : wife;
        if (k >= 1) {
          ASSERT_EQ(c->GetSpouse(i, k), husband == i ? wife : husband) << i << " family " << k;
        }
        std::int32_t kind = 0;
        const std::int32_t father = c->GetFather(i), mother = c->GetMother(i);
        const std::int32_t first = c->GetFatherMotherSpouse(i, kind, k);
        ASSERT_EQ(first, father ? father : (mother ? mother : walked)) << i << " family " << k;
        const std::int32_t spouseFirst = c->GetSpouseFatherMother(i, kind, k);
        ASSERT_EQ(spouseFirst, walked ? walked : (father ? father : mother)) << i << " family " << k;
        // The sealing to the spouse of family k, through the objects.
        std::unique_ptr<WABSIndividual> person = i > 0 ? c->GetIndividual(i) : nullptr;
        std::unique_ptr<WABSMarriage> family = person && k >= 1 && k <= person->GetSpouseFamilyCount()
                                                   ? c->GetMarriage(person->GetSpouseFamily(k))
                                                   : nullptr;
        std::unique_ptr<WABSLDSEvent> sealing = family ? family->GetSealing(1) : nullptr;
        ASSERT_EQ(c->GetSealingDateText(i, k, 1), sealing ? sealing->GetEventDateText() : std::string())
            << i << " family " << k;
        ASSERT_EQ(c->GetSealingTempleText(i, k, 1, true),
                  !sealing ? std::string() : (sealing->GetLDSTempleFlag() ? sealing->GetEventPlaceText() : "Live"))
            << i << " family " << k;
        ASSERT_EQ(sealingDate->GetAttribText(i, k), sealing ? sealing->GetEventDateText() : std::string())
            << i << " family " << k;
        ASSERT_EQ(sealingTemple->GetAttribText(i, k), sealing ? sealing->GetEventPlaceText() : std::string())
            << i << " family " << k;
      }
      std::unique_ptr<WABSIndividual> person = i > 0 ? c->GetIndividual(i) : nullptr;
      ASSERT_EQ(c->GetIndividualIDOf(i), person ? person->GetIndividualID() : std::string()) << i;
      ASSERT_EQ(c->HasIndividual(i), person != nullptr) << i;
      ExpectTextsOfObject(*c, i);
      // The spouse families' walks through the link tables: the children
      // and the sealings of the families the object names.
      std::int32_t children = 0;
      bool anySealing = false;
      std::vector<bool> sealed;
      for (std::int32_t k = 1; person && k <= person->GetSpouseFamilyCount(); ++k) {
        std::unique_ptr<WABSMarriage> family = c->GetMarriage(person->GetSpouseFamily(k));
        children += family ? family->GetChildCount() : 0;
        sealed.push_back(family && family->GetSealing(1) != nullptr);
        if (!c->MayHaveSealing(person->GetSpouseFamily(k))) {
          ASSERT_FALSE(sealed.back()) << i << " family " << k;
        }
        anySealing = anySealing || sealed.back();
      }
      ASSERT_EQ(c->CountChildren(i), children) << i;
      for (std::int32_t k = -1; k <= 4; ++k)
        ASSERT_EQ(c->HasLDSSealing(i, k),
                  person && (k >= 1 && k <= static_cast<std::int32_t>(sealed.size()) ? sealed[k - 1] : anySealing))
            << i << " family " << k;
      // What the individual's first visit tells of its ordinances, its
      // christening and burial, note and change date: none where the object
      // has none, exactly for the ordinances and the two events; GEDCOM
      // records have no create date.
      using Part = WABSCollection::Part;
      const std::pair<Part, std::int32_t> ordinances[] = {
          {Part::Baptism, LDSBaptism}, {Part::Endowment, LDSEndowment}, {Part::SealingToParents, LDSSealingToParents}};
      for (const auto& [part, ordinance] : ordinances)
        ASSERT_EQ(c->MayHavePart(i, part), !person || person->GetLDSEvent(ordinance) != nullptr)
            << i << " ordinance " << ordinance;
      for (const auto& [part, type] : {std::pair{Part::Christening, EventChristening}, std::pair{Part::Burial, EventBurial}})
        ASSERT_EQ(c->MayHavePart(i, part), !person || person->GetVitalEvent(type, 1) != nullptr) << i << " event " << type;
      ASSERT_FALSE(c->MayHavePart(i, Part::CreateDate)) << i;
      if (!c->MayHavePart(i, Part::Note)) {
        ASSERT_TRUE(person && person->GetIndividualNote() == nullptr) << i;
      }
      if (!c->MayHavePart(i, Part::ChangeDate)) {
        ASSERT_TRUE(person && person->GetChangeDate() == nullptr) << i;
      }
    }
  }
}

// The AFN, the custom ID and the names as the collection gives them for
// the columns, read from what the record's first visit found and a pass
// over the text for the tags, are the record objects' own: the AFN of the
// last level-1 AFN line, the custom ID of the first level-1 REFN line.
// Before the first visit, after it, and for records that hold the tags'
// letters elsewhere (a note, a deeper line, a family record after them),
// indented lines, a record whose lines lie too far for the first visit's
// distances, and a file that ends inside a REFN line.
TEST(SortOrderGenerated, IDsAndNamesAsTheRecordObjectsGiveThem) {
  using Text = WABSCollection::IndividualText;
  const std::string file =
      "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ann /Lee/\n1 NOTE AFN and REFN in a note\n"
      "0 @I2@ INDI\n1 AFN 11\n1 REFN r1\n1 AFN 12\n1 REFN r2\n"
      "0 @I3@ INDI\n1 NAME /Kim/ Jr\n1 SOUR @S1@\n2 REFN deep\n2 AFN deep\n"
      "0 @F1@ FAM\n1 HUSB @I3@\n1 REFN f1\n"
      "0 @I4@ INDI\n  1 AFN  44 \n\t1 REFN\tr4\n1 NAME Bo\n"
      "0 @I5@ INDI\n1 NOTE " + std::string(70000, 'n') + "\n1 AFN 55\n1 REFN r5\n1 NAME Cy /Far/\n"
      "0 @I6@ INDI\n1 NAME Di /Ende/\n1 AFN 66\n1 REFN";
  const std::vector<std::vector<std::string>> expected = {
      // AFN, custom ID, full name, "surname, given" (", " without a name),
      // surname, given name, "surname, given" (empty without a name); names
      // with prefix and suffix, without slashes, as they stand.
      {"", "", "Ann Lee", "Lee, Ann", "Lee", "Ann", "Lee, Ann"},
      {"12", "r1", "", ", ", "", "", ""},
      {"", "", "Jr Kim", "Kim, Jr", "Kim", "Jr", "Kim, Jr"}, // surname first: "Jr" is the given name
      {"44", "r4", "Bo ", ", Bo", "", "Bo", ", Bo"},
      {"55", "r5", "Cy Far", "Far, Cy", "Far", "Cy", "Far, Cy"},
      {"66", "", "Di Ende", "Ende, Di", "Ende", "Di", "Ende, Di"},
  };
  const qmtest::ScopedOption slash(WOptions::NameSlash, "F"), upper(WOptions::NameUpper, "F"),
      prefixSuffix(WOptions::PreSuf, "T");
  for (const bool visitedFirst : {false, true}) {
    std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(file);
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    ASSERT_EQ(c->GetIndividualCount(), 6);
    for (std::int32_t i = 1; visitedFirst && i <= 6; ++i)
      c->GetIndividual(i);
    for (std::int32_t i = 1; i <= 6; ++i) {
      const std::vector<std::string>& texts = expected[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(c->GetIndividualTextOf(i, Text::AFN), texts[0]) << i;
      EXPECT_EQ(c->GetIndividualTextOf(i, Text::CustomID), texts[1]) << i;
      const Text kinds[] = {Text::FullName, Text::LastFirst, Text::Surname, Text::GivenName, Text::SurnameGiven};
      for (std::size_t k = 0; k < 5; ++k)
        EXPECT_EQ(c->GetIndividualTextOf(i, kinds[k]), texts[k + 2]) << i << " text " << k;
      ExpectTextsOfObject(*c, i);
    }
    EXPECT_EQ(c->GetIndividualTextOf(0, Text::AFN), "");
    EXPECT_EQ(c->GetIndividualTextOf(7, Text::FullName), "");
  }
}

// The full name and "Last, First" written after what a buffer holds, from
// the NAME line where it lies or, where a line below it holds a part of the
// name or its value is no plain ASCII, as GetIndividualTextOf gives them:
// the record objects' texts, under every setting of slashes, upper-case
// surnames and prefix and suffix.
TEST(SortOrderGenerated, NamesWrittenFromTheNameLineAsTheRecordObjectsGiveThem) {
  using Text = WABSCollection::IndividualText;
  const std::string file = "0 HEAD\n1 CHAR ANSI\n"
                           "0 @I1@ INDI\n1 NAME Ann /Lee/ Jr\n"
                           "0 @I2@ INDI\n1 NAME  Mary  Ann \t/de la Cruz/III \t\n"
                           "0 @I3@ INDI\n1 NAME /Kim/\n"
                           "0 @I4@ INDI\n1 NAME Bo\n"
                           "0 @I5@ INDI\n1 NAME Bo /Lee\n"
                           "0 @I6@ INDI\n1 NAME x\n"
                           "0 @I7@ INDI\n1 NAME\n"
                           "0 @I8@ INDI\n1 NAME Al /Bu/\n2 GIVN Albert\n"
                           "0 @I9@ INDI\n1 NAME Al /Bu/ Sr\n2 NSFX III\n2 NPFX Sir\n"
                           "0 @I10@ INDI\n1 NAME Al /Bu/\n2 SURN Burr\n2 SPFX de\n"
                           "0 @I11@ INDI\n1 NAME Jo@@n /Doe/\n"
                           "0 @I12@ INDI\n1 NAME Zo\xEB /Bront\xEB/\n"
                           "0 @I13@ INDI\n1 NAME Ed /" + std::string(300, 'q') + "/\n"
                           "0 @I14@ INDI\n1 NAME Cy /Far/ " + std::string(300, 's') + "\n"
                           "0 @I15@ INDI\n1 NAME Di /Ende/ / x\n2 SOUR @S1@\n3 PAGE 4\n2 NOTE n\n"
                           "0 @I16@ INDI\n1 SEX M\n"
                           "0 @I17@ INDI\n1 NAME a/b/c\n"
                           "0 TRLR\n";
  std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(file);
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  ASSERT_EQ(c->GetIndividualCount(), 17);
  std::string text;
  {
    // Worked by hand: the suffix keeps the blank after the surname.
    const qmtest::ScopedOption slash(WOptions::NameSlash, "T"), upper(WOptions::NameUpper, "T"),
        prefixSuffix(WOptions::PreSuf, "T");
    text = "(F)-";
    c->AppendIndividualTextOf(1, Text::FullName, text);
    EXPECT_EQ(text, "(F)-Ann /LEE/  Jr");
    text.clear();
    c->AppendIndividualTextOf(1, Text::LastFirst, text);
    EXPECT_EQ(text, "LEE, Ann");
  }
  for (const char* slashes : {"F", "T"})
    for (const char* upperCase : {"F", "T"})
      for (const char* withPrefix : {"F", "T"}) {
        const qmtest::ScopedOption slash(WOptions::NameSlash, slashes), upper(WOptions::NameUpper, upperCase),
            prefixSuffix(WOptions::PreSuf, withPrefix);
        std::unique_ptr<WGEDCollection> objects = WGEDCollection::FromText(file);
        ASSERT_TRUE(objects->Open());
        objects->AfterOpen();
        for (std::int32_t i = 0; i <= 18; ++i) {
          std::unique_ptr<WABSIndividual> person = i > 0 ? objects->GetIndividual(i) : nullptr;
          const std::string at = std::to_string(i) + slashes + upperCase + withPrefix;
          text = "(M)-";
          c->AppendIndividualTextOf(i, Text::FullName, text);
          EXPECT_EQ(text, "(M)-" + (person ? person->GetFullNameText(true) : std::string())) << at;
          text = "(S)-";
          c->AppendIndividualTextOf(i, Text::LastFirst, text);
          EXPECT_EQ(text, "(S)-" + (person ? person->GetSurnameText() + ", " + person->GetGivenNameText()
                                           : std::string()))
              << at;
        }
      }
}

// "Has Note", "Has Source" and "Has Events" answer from what the record's
// first visit saw as the record objects do: notes and citations at any
// level, in the individual's record or a spouse family's; an empty note is
// no note.
TEST(SortOrderGenerated, HasNoteSourceAndEventsAsTheRecordObjectsFindThem) {
  const std::string text =
      "0 HEAD\n"
      "0 @I1@ INDI\n1 NAME A /B/\n2 NOTE on the name\n"
      "0 @I2@ INDI\n1 BIRT\n2 DATE 1900\n2 NOTE on the birth\n2 SOUR @S1@\n"
      "0 @I3@ INDI\n1 OCCU Smith\n2 SOUR @S1@\n2 NOTE @N1@\n"
      "0 @I4@ INDI\n1 FAMS @F1@\n"
      "0 @I5@ INDI\n1 FAMS @F2@\n1 NOTE\n"
      "0 @I6@ INDI\n1 SNOTE @N1@\n"
      "0 @I7@ INDI\n1 NAME C /D/\n2 SOUR @S1@\n"
      "0 @I8@ INDI\n1 NOTE @N2@\n"
      "0 @I9@ INDI\n1 DEAT\n2 DATE 1950\n3 NOTE deep\n3 SOUR @S1@\n"
      "0 @I10@ INDI\n1 CHR\n"
      "0 @I11@ INDI\n1 TITL Queen\n0 @I12@ INDI\n1 DEAT Y\n0 @I13@ INDI\n1 BIRT  \t\n"
      // An attribute's value is its note unless a note line beneath it
      // takes its place, here pointing to no record, or it is a pointer.
      "0 @I14@ INDI\n1 OCCU Smith\n2 NOTE @N9@\n0 @I15@ INDI\n1 OCCU @N9@\n"
      "0 @I16@ INDI\n1 OCCU Smith\n2 DATE 1900\n2 SNOTE @N9@\n0 @I17@ INDI\n1 TITL Queen\n2 TYPE T\n1 NOTE @N9@\n"
      "0 @I18@ INDI\n1 OCCU Smith\n2 PLAC P\n3 NOTE @N9@\n"
      "0 @F1@ FAM\n1 HUSB @I4@\n1 NOTE family note\n"
      "0 @F2@ FAM\n1 WIFE @I5@\n1 SOUR @S1@\n"
      "0 @N1@ NOTE shared text\n0 @N2@ NOTE\n0 @S1@ SOUR\n1 TITL T\n0 TRLR\n";
  for (const std::string& file : {text, GeneratedFile(2000)}) {
    std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(file);
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    for (std::int32_t i = 0; i <= c->GetIndividualCount() + 1; ++i) {
      std::unique_ptr<WABSIndividual> person = i > 0 ? c->GetIndividual(i) : nullptr;
      ASSERT_EQ(c->HasAnyNote(i), person && (person->IndividualHasNote() || c->AnySpouseFamilyHasNote(i))) << i;
      ASSERT_EQ(c->HasAnySource(i), person && (person->IndividualHasSource() || c->AnySpouseFamilyHasSource(i)))
          << i;
      // Other events are level-1 lines of their tags (OCCU and TITL here).
      const std::string record = person ? person->GetIndividualRecordText() : std::string();
      const bool other = record.find("\n1 OCCU") != std::string::npos || record.find("\n1 TITL") != std::string::npos;
      ASSERT_EQ(person ? person->GetVitalEventCount(EventOther) : 0, other ? 1 : 0) << i;
    }
  }
  std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(text);
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  // An event's own value reads as its note.
  for (const std::int32_t i : {1, 2, 3, 4, 6, 11, 12, 17, 18})
    EXPECT_TRUE(c->HasAnyNote(i)) << i;
  for (const std::int32_t i : {7, 10, 13, 14, 15, 16})
    EXPECT_FALSE(c->HasAnyNote(i)) << i;
  for (const std::int32_t i : {2, 3, 5, 7})
    EXPECT_TRUE(c->HasAnySource(i)) << i;
  for (const std::int32_t i : {1, 4, 6, 10})
    EXPECT_FALSE(c->HasAnySource(i)) << i;
}

// The vital dates that the age columns read through the collection are the
// event objects' dates, before and after the record's first visit: the last
// DATE line of the event, else its QUAL line, an event without a date as
// none; the first of two births that has a date. So are their parts, read
// without a date object where the text is a common form (blanks doubled,
// small letters), and the parts of the families' marriage dates. The ages
// of kinds 19, 20, 59 and 60 and "Alive" (40) are those the objects give,
// with and without a christening or burial standing for a birth or death.
TEST(SortOrderGenerated, VitalDatesAndAgesAsTheRecordObjectsGiveThem) {
  const std::string text =
      "0 HEAD\n1 CHAR ANSI\n"
      "0 @I1@ INDI\n1 BIRT\n2 DATE 1800\n2 PLAC X\n2 DATE 3 MAR 1801\n1 FAMS @F9@\n1 FAMS @F1@\n"
      "0 @I2@ INDI\n1 BIRT\n2 QUAL ABT 1790\n1 DEAT\n2 DATE\n1 FAMS @F1@\n"
      "0 @I3@ INDI\n1 BIRT\n1 BIRT\n2 DATE 1830\n2 PHRASE in spring\n1 FAMC @F1@\n1 FAMS @F2@\n"
      "0 @I4@ INDI\n1 CHR\n2 DATE 1 JUN 1855\n1 BURI\n2 DATE BET 1900 AND 1901\n1 FAMC @F2@\n"
      "0 @I5@ INDI\n1 BIRT\n2 DATE 1860\n1 BIRT\n1 FAMC @F2@\n1 FAMS @F2@\n"
      "0 @I6@ INDI\n1 BIRT Y\n2 DATE abc\n1 FAMC @F9@\n"
      "0 @I7@ INDI\n1 BIRT\n2 DATE  abt   2 feb 1901 \t\n1 FAMS @F3@\n"
      "0 @I8@ INDI\n1 CHR\n2 DATE 5 MAY 1950\n1 FAMS @F3@\n"
      "0 @I9@ INDI\n1 BIRT\n2 DATE 12 JUN 1890\n1 BURI\n2 DATE bef 1 jan 1950\n1 FAMC @F3@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE 1825\n"
      "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I5@\n1 CHIL @I4@\n1 MARR\n2 DATE\n"
      "0 @F3@ FAM\n1 HUSB @I7@\n1 WIFE @I8@\n1 CHIL @I9@\n1 MARR\n2 DATE 3  Oct  1920\n0 TRLR\n";
  qmtest::DefaultNameOptions options;
  qmtest::FixedHost host({2000, 6, 15});
  const auto fields = [](const WDateParts& p) {
    return std::vector<int>({p.HasDate, p.HasText, p.Parsed, p.Plain, p.Year, p.Month, p.Day});
  };
  for (const std::string& file : {text, GeneratedFile(2000)}) {
    // Asked first of a fresh collection, then again once every record has
    // been visited.
    std::unique_ptr<WGEDCollection> c = Opened(file);
    std::unique_ptr<WGEDCollection> objects = Opened(file);
    std::unique_ptr<WAttrib> dateColumns[17];
    for (int pass = 0; pass < 2; ++pass) {
      for (std::int32_t i = 0; i <= c->GetIndividualCount() + 1; ++i) {
        std::unique_ptr<WABSIndividual> person = i > 0 ? objects->GetIndividual(i) : nullptr;
        for (const std::int32_t type : {EventBirth, EventChristening, EventDeath, EventBurial}) {
          std::unique_ptr<WABSVitEvent> event = person ? person->GetVitalEvent(type, 1) : nullptr;
          const WDate* expected = event && event->EventHasDate() ? event->GetEventDate() : nullptr;
          WDate read;
          WDateParts parts;
          ASSERT_EQ(c->ReadVitalDate(i, type, read), expected != nullptr) << i << " type " << type;
          ASSERT_EQ(c->ReadVitalDateParts(i, type, parts), expected != nullptr) << i << " type " << type;
          if (!expected)
            continue;
          EXPECT_EQ(fields(parts), fields(expected->GetParts())) << i << " type " << type;
          EXPECT_EQ(read.GetDateText(), expected->GetDateText()) << i << " type " << type;
          EXPECT_EQ(read.GetYear(), expected->GetYear()) << i;
          EXPECT_EQ(read.GetMonth(), expected->GetMonth()) << i;
          EXPECT_EQ(read.GetDay(), expected->GetDay()) << i;
          EXPECT_EQ(read.GetQualifier(), expected->GetQualifier()) << i;
          EXPECT_EQ(read.HasSecondPart(), expected->HasSecondPart()) << i;
        }
        // The date columns' texts and sort dates, made without the object
        // for a record without the event.
        for (const auto& [kind, type] : {std::pair{10, EventBirth}, std::pair{12, EventChristening},
                                         std::pair{14, EventDeath}, std::pair{16, EventBurial}}) {
          std::unique_ptr<WAttrib>& column = dateColumns[static_cast<std::size_t>(kind)];
          if (!column)
            column = CreateAttrib(kind, c.get());
          std::unique_ptr<WABSVitEvent> event = person ? person->GetVitalEvent(type, 1) : nullptr;
          const WDate* date = event ? event->GetEventDate() : nullptr;
          ASSERT_EQ(column->GetAttribText(i, 1), person ? person->GetVitalDateText(type, 1) : std::string())
              << i << " kind " << kind;
          WSortDate sortDate;
          ASSERT_TRUE(column->GetAttribSortDate(i, sortDate)) << i << " kind " << kind;
          ASSERT_EQ(sortDate.Date ? sortDate.Date->GetDateText() : std::string(),
                    date ? date->GetDateText() : std::string())
              << i << " kind " << kind;
          if (sortDate.Date && date) {
            // What the key is made of, read without the object where it
            // has a date.
            EXPECT_EQ(sortDate.Date->HasDate(), date->HasDate()) << i << " kind " << kind;
            EXPECT_EQ(sortDate.Date->IsParsed(), date->IsParsed()) << i << " kind " << kind;
            EXPECT_EQ(sortDate.Date->GetQualifier(), date->GetQualifier()) << i << " kind " << kind;
            if (date->IsParsed()) {
              EXPECT_EQ(sortDate.Date->FirstPart().Year, date->FirstPart().Year) << i << " kind " << kind;
              EXPECT_EQ(sortDate.Date->FirstPart().Month, date->FirstPart().Month) << i << " kind " << kind;
              EXPECT_EQ(sortDate.Date->FirstPart().Day, date->FirstPart().Day) << i << " kind " << kind;
            }
          }
        }
      }
    }
    for (std::int32_t f = 0; f <= c->GetMarriageCount() + 1; ++f) {
      std::unique_ptr<WABSMarriage> family = objects->GetMarriage(f);
      const WDate* expected = family ? family->GetMarriageDate() : nullptr;
      const bool has = expected && expected->HasDate();
      WDateParts parts;
      ASSERT_EQ(c->ReadMarriageDateParts(f, parts), has) << "family " << f;
      if (has) {
        EXPECT_EQ(fields(parts), fields(expected->GetParts())) << "family " << f;
      }
    }
    // The ages against the record objects' dates: the birth (else the
    // christening, in brackets) to the first marriage or a parent's birth;
    // the individual's own age and whether living as its object gives them.
    bool substitutes = true;
    const auto age = [&](std::int32_t i, std::int32_t kind) -> std::string {
      std::unique_ptr<WABSIndividual> person = i > 0 ? objects->GetIndividual(i) : nullptr;
      if (kind == 40)
        return person && person->IsLiving(110) ? "Yes" : "No";
      if (!person)
        return std::string();
      if (kind == 19)
        return person->GetAgeText();
      bool bracketed = false;
      std::unique_ptr<WABSVitEvent> start = person->GetVitalEvent(EventBirth, 1);
      if ((!start || !start->EventHasDate()) && substitutes) {
        start = person->GetVitalEvent(EventChristening, 1);
        bracketed = true;
      }
      std::unique_ptr<WABSMarriage> marriage;
      std::unique_ptr<WABSIndividual> parent;
      std::unique_ptr<WABSVitEvent> parentBirth;
      const WDate* end = nullptr;
      if (kind == 20) {
        marriage = person->GetSpouseFamilyCount() > 0 ? objects->GetMarriage(person->GetSpouseFamily(1)) : nullptr;
        end = marriage ? marriage->GetMarriageDate() : nullptr;
      } else {
        const std::int32_t p = kind == 59 ? objects->GetFather(i) : objects->GetMother(i);
        parent = p > 0 ? objects->GetIndividual(p) : nullptr;
        parentBirth = parent ? parent->GetVitalEvent(EventBirth, 1) : nullptr;
        end = parentBirth && parentBirth->EventHasDate() ? parentBirth->GetEventDate() : nullptr;
      }
      WDateDiff difference;
      if (!start || !start->EventHasDate() || !end || end->GetDateText().empty() ||
          !difference.CalcDateDiff(start->GetEventDate(), end) || difference.GetDiffYears() > 110)
        return std::string();
      const std::string years = difference.GetDiffYearsText();
      return bracketed ? "[" + years + "]" : years;
    };
    std::set<std::string> ages;
    for (const bool withSubstitutes : {true, false}) {
      substitutes = withSubstitutes;
      qmtest::ScopedOption option(WOptions::AgeCalcCB, withSubstitutes ? "T" : "F");
      for (const std::int32_t kind : {19, 20, 40, 59, 60}) {
        std::unique_ptr<WAttrib> attribute = CreateAttrib(kind, c.get());
        for (std::int32_t i = 0; i <= c->GetIndividualCount() + 1; ++i) {
          const std::string expected = age(i, kind);
          ASSERT_EQ(attribute->GetAttribText(i, 1), expected) << i << " kind " << kind;
          const auto key = [](const WAgeKey& k) { return std::vector<int>({k.Known, k.Approximate, k.Years, k.OpenEnded}); };
          if (kind != 40) {
            ASSERT_EQ(key(attribute->GetAttribAge(i)), key(WAttribAgeArray::ParseAge(expected))) << i << " kind " << kind;
          }
          ages.insert(expected);
        }
      }
    }
    // Exact, approximate, to today, in brackets: every form of an age.
    for (const char* form : {"[", "~", "?"})
      EXPECT_TRUE(std::any_of(ages.begin(), ages.end(), [&](const std::string& a) { return a.find(form) != std::string::npos; }))
          << form;
  }
}

// The place columns and the first of two dates (65, 67), read through the
// collection from the lines the record's first visit found, are what the
// record objects give, before and after that visit: an event's last PLAC
// line beneath it (not one deeper down), "@@" read as "@", a place in
// brackets where the first event has none, the place of the MARR line that
// has a date or place (spouse family 1 and 2); a record whose lines lie too
// far for the entry's distances. So is the surname read in place from a
// NAME line, where its value holds "@@".
TEST(SortOrderGenerated, PlacesAndFirstOfTwoDatesAsTheRecordObjectsGiveThem) {
  const std::string text = std::string() +
      "0 HEAD\n1 CHAR ANSI\n"
      "0 @I1@ INDI\n1 NAME Al /O@@Neil/ \t\n1 BIRT\n2 PLAC First\n2 DATE 1800\n2 PLAC Last, Town\n"
      "1 CHR\n2 PLAC C@@P\n1 DEAT\n2 PLAC\n1 BURI\n2 PLAC  Grave \t\n2 SOUR @S1@\n3 PLAC Deep\n"
      "0 @I2@ INDI\r\n1 NAME Bo /Lee/\r\n1 CHR\r\n2 DATE 1 JUN 1855\r\n2 PLAC Chapel\r\n"
      "1 DEAT\r\n2 DATE\r\n2 PLAC Here\r\n1 BURI\r\n2 DATE 1900\r\n2 PLAC Yard\r\n"
      "0 @I3@ INDI\n1 NOTE " + std::string(70000, 'n') + "\n1 NAME Cy /Far/\n1 BIRT\n2 PLAC Far Away\n"
      "1 FAMS @F1@\n1 FAMS @F2@\n"
      "0 @I4@ INDI\n1 BIRT\n2 DATE 2 FEB 1802\n1 CHR\n2 DATE 1803\n1 DEAT\n2 DATE\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I3@\n1 WIFE @I4@\n1 MARR\n2 DATE 1890\n2 PLAC Church\n"
      "0 @F2@ FAM\n1 HUSB @I3@\n1 MARR\n1 MARR\n2 DATE 1900\n2 PLAC Hall\n"
      "0 @S1@ SOUR\n1 TITL A source\n0 TRLR\n";
  // Kinds 11, 13, 15, 17, 41 (spouse family 1, 2), 66, 68, the sort texts
  // of 65 and 67, and the surname, worked by hand.
  const std::vector<std::vector<std::string>> expected = {
      {"Last, Town", "C@P", "", "Grave", "", "", "Last, Town", "[Grave]", "1800", "", "O@Neil"},
      {"", "Chapel", "Here", "Yard", "", "", "[Chapel]", "Here", "1 JUN 1855", "1900", "Lee"},
      {"Far Away", "", "", "", "Church", "Hall", "Far Away", "", "", "", "Far"},
      {"", "", "", "", "Church", "", "", "", "2 FEB 1802", "", ""},
  };
  qmtest::DefaultNameOptions options;
  using Text = WABSCollection::IndividualText;
  for (const bool generated : {false, true}) {
    const std::string file = generated ? GeneratedFile(2000) : text;
    for (const bool visitedFirst : {false, true}) {
      std::unique_ptr<WGEDCollection> c = Opened(file);
      std::unique_ptr<WGEDCollection> objects = Opened(file);
      for (std::int32_t i = 1; visitedFirst && i <= c->GetIndividualCount(); ++i)
        c->GetIndividual(i);
      std::vector<std::unique_ptr<WAttrib>> attributes;
      for (const std::int32_t kind : {11, 13, 15, 17, 41, 66, 68, 65, 67})
        attributes.push_back(CreateAttrib(kind, c.get()));
      for (std::int32_t i = 0; i <= c->GetIndividualCount() + 1; ++i) {
        std::unique_ptr<WABSIndividual> person = i > 0 ? objects->GetIndividual(i) : nullptr;
        const auto place = [&](std::int32_t type) { return person ? person->GetVitalPlaceText(type, 1) : std::string(); };
        const auto date = [&](std::int32_t type) { return person ? person->GetVitalDateText(type, 1) : std::string(); };
        const auto marriage = [&](std::int32_t k) {
          std::unique_ptr<WABSMarriage> family =
              person && person->GetSpouseFamilyCount() >= k ? objects->GetMarriage(person->GetSpouseFamily(k)) : nullptr;
          return family ? family->GetMarriagePlaceText() : std::string();
        };
        const auto either = [](const std::string& first, const std::string& second, bool brackets) {
          return !first.empty() ? first : (brackets && !second.empty() ? "[" + second + "]" : second);
        };
        const std::vector<std::string> objectTexts = {
            place(EventBirth), place(EventChristening), place(EventDeath), place(EventBurial), marriage(1), marriage(2),
            either(place(EventBirth), place(EventChristening), true), either(place(EventDeath), place(EventBurial), true),
            either(date(EventBirth), date(EventChristening), false), either(date(EventDeath), date(EventBurial), false),
            person ? person->GetSurnameText() : std::string()};
        std::vector<std::string> texts;
        for (std::size_t k = 0; k < 7; ++k)
          texts.push_back(attributes[k]->GetAttribText(i, 1));
        texts.insert(texts.begin() + 5, attributes[4]->GetAttribText(i, 2));
        for (std::size_t k = 7; k < 9; ++k) {
          // The date a key is made from is the date of the sort text.
          WSortDate sortDate;
          ASSERT_TRUE(attributes[k]->GetAttribSortDate(i, sortDate)) << i;
          const std::string sortText = attributes[k]->GetAttribSortText(i);
          EXPECT_EQ(sortDate.Date ? sortDate.Date->GetDateText() : std::string(), sortText) << i << " kind " << k;
          texts.push_back(sortText);
        }
        texts.push_back(c->GetIndividualTextOf(i, Text::Surname));
        ASSERT_EQ(texts, objectTexts) << "individual " << i;
        if (!generated && i >= 1 && i <= 4) {
          EXPECT_EQ(texts, expected[static_cast<std::size_t>(i - 1)]) << "individual " << i;
        }
      }
    }
  }
}

// The relationship walk made plainly, person by person through the records:
// least generations up from the reference to each ancestor; then, from the
// other person, depth first, father's side first, each person once, the
// first ancestor of the reference met nearest to the reference wins.
struct PlainRelation {
  WABSCollection& C;
  std::vector<std::int32_t> Distance;
  std::vector<bool> Visited;
  std::int32_t Common = 0, R = 65535, O = 65535;

  std::vector<std::int32_t> Parents(std::int32_t i) {
    std::vector<std::int32_t> parents;
    std::unique_ptr<WABSIndividual> person = C.GetIndividual(i);
    for (std::int32_t n = 1; person && n <= person->GetParentFamilyCount(); ++n)
      if (std::unique_ptr<WABSMarriage> family = C.GetMarriage(person->GetParentFamily(n))) {
        parents.push_back(family->GetHusband());
        parents.push_back(family->GetWife());
      }
    return parents;
  }
  void Mark(std::int32_t i, std::int32_t depth) {
    if (i == 0 || (Distance[static_cast<std::size_t>(i)] >= 0 && depth >= Distance[static_cast<std::size_t>(i)]))
      return;
    Distance[static_cast<std::size_t>(i)] = depth;
    for (const std::int32_t parent : Parents(i))
      Mark(parent, depth + 1);
  }
  void Find(std::int32_t i, std::int32_t depth) {
    if (i == 0 || Visited[static_cast<std::size_t>(i)])
      return;
    Visited[static_cast<std::size_t>(i)] = true;
    const std::int32_t d = Distance[static_cast<std::size_t>(i)];
    if (d < 0) {
      for (const std::int32_t parent : Parents(i))
        Find(parent, depth + 1);
    } else if (d < R) {
      Common = i;
      R = d;
      O = depth;
    }
  }
  PlainRelation(WABSCollection& c, std::int32_t reference, std::int32_t other)
      : C(c), Distance(static_cast<std::size_t>(c.GetIndividualCount()) + 1, -1),
        Visited(Distance.size(), false) {
    Mark(reference, 0);
    Find(other, 0);
  }
};

TEST(SortOrderGenerated, RelationshipsAsAPlainWalkFindsThem) {
  std::unique_ptr<WGEDCollection> c = WGEDCollection::FromText(GeneratedFile(600));
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  WRelCalc calc(c.get());
  std::int32_t related = 0;
  for (const std::int32_t reference : {17, 300, 599, 5}) {
    // The columns' texts, which tell most unrelated people without a walk,
    // against the walk's own answers.
    std::vector<std::unique_ptr<WAttrib>> columns;
    for (const std::int32_t kind : {38, 39, 52}) {
      columns.push_back(CreateAttrib(kind, c.get()));
      columns.back()->SetAttribReference(reference);
    }
    for (std::int32_t other = 1; other <= c->GetIndividualCount(); ++other) {
      const std::string relationship = calc.CalcRelationship(reference, other);
      EXPECT_EQ(columns[0]->GetAttribText(other, 1), relationship) << reference << " and " << other;
      EXPECT_EQ(columns[1]->GetAttribText(other, 1), calc.GetCommonAncestorName(reference, other, true))
          << reference << " and " << other;
      EXPECT_EQ(columns[2]->GetAttribText(other, 1), calc.GetCommonAncestorName(reference, other, false))
          << reference << " and " << other;
      const PlainRelation plain(*c, reference, other);
      ASSERT_EQ(calc.GetCommonAncestor(), plain.Common) << reference << " and " << other;
      if (plain.Common != 0) {
        ++related;
        ASSERT_EQ(calc.GetReferenceDistance(), plain.R) << reference << " and " << other;
        ASSERT_EQ(calc.GetOtherDistance(), plain.O) << reference << " and " << other;
      }
    }
  }
  EXPECT_GT(related, 100) << "the file relates many of its people";
}

} // namespace
