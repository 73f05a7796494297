/*
 * Compares the texts, ages and yes-or-no answers an individual gives with expected values, using
 * people built in a fake collection. Each test adds records to C through chained calls, then
 * fetches the individual by its record number and questions it. The fixture fixes today's date,
 * which ages without an end date depend on, and sets the name options. Single options are changed
 * by ScopedOption objects inside the block that needs them.
 */
#include "model/date_diff.h"
#include "model/individual.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

using qmtest::FakeCollection;
using qmtest::ScopedOption;

namespace {

class IndividualTest : public ::testing::Test {
protected:
  // Ages that run to today are counted to this day, so a birth in 1900 gives 100; another date
  // here changes the expected ages below.
  qmtest::FixedHost Today{{2000, 6, 15}};
  qmtest::DefaultNameOptions Options;
  // Members are built in this order and destroyed in reverse, so the fixed day and the options are
  // in place before the collection exists and outlive it.
  FakeCollection C;
};

} // namespace

TEST_F(IndividualTest, DisplayNameSuffixFollowsTheOptions) {
  // Six fillers make John number 7, so his number cannot be mistaken for the digits of his ID.
  for (int i = 0; i < 6; ++i)
    C.Person("Filler /X/");
  auto& john = C.Person("John /Smith/", 'M').Custom("C9"); // number 7
  john.ID = "I12";
  struct Case {
    const char *flag, *value, *expected;
  } cases[] = {
      {"T", "1", "John /Smith/ [I12]"}, {"T", "2", "John /Smith/ (7)"},
      {"T", "3", "John /Smith/ {C9}"},  {"T", "9", "John /Smith/ [I12]"},
      {"T", "", "John /Smith/ [I12]"},  {"F", "2", "John /Smith/"},
  };
  // With the flag on, value 1 appends the ID in square brackets, 2 the record number in
  // parentheses and 3 the custom text in braces; 9 and the empty value fall back to the ID. With
  // the flag off the value is ignored, so F with 2 gives the bare name.
  for (const Case& k : cases) {
    ScopedOption flag(WOptions::FNValueFlag, k.flag);
    ScopedOption value(WOptions::FNValue, k.value);
    EXPECT_EQ(C.GetIndividual(john.Number)->GetDisplayName(), k.expected) << k.flag << k.value;
  }
  ScopedOption flag(WOptions::FNValueFlag, "F");
  EXPECT_EQ(C.GetIndividual(C.Person().Number)->GetDisplayName(), "");
}

TEST_F(IndividualTest, VitalTexts) {
  ScopedOption flag(WOptions::FNValueFlag, "F");
  auto& p = C.Person("Ann /Lee/", 'F').Born("1900").Died("abt 1950", "York");
  p.Other("Occupation", "1920", "Leeds").Other("Residence", "bef 1930");
  p.Changed("3 MAR 1999");
  auto ind = C.GetIndividual(p.Number);
  // The comma follows the date even when there is no place, while an event the person lacks, like
  // the burial below, gives an empty text.
  EXPECT_EQ(ind->GetVitalDatePlaceText(EventBirth, 1), "1900, ");
  EXPECT_EQ(ind->GetVitalDatePlaceText(EventDeath, 1), "ABT 1950, York");
  EXPECT_EQ(ind->GetVitalDatePlaceText(EventBurial, 1), "");
  // The second argument counts from 1 among the events of that kind: 2 is the residence, and 3,
  // past the last, gives an empty text.
  EXPECT_EQ(ind->GetVitalDatePlaceText(EventOther, 2), "BEF 1930, ");
  EXPECT_EQ(ind->GetVitalPlaceText(EventOther, 1), "Leeds");
  EXPECT_EQ(ind->GetVitalDateText(EventOther, 1), "1920");
  EXPECT_EQ(ind->GetVitalDateText(EventOther, 3), "");
  EXPECT_EQ(ind->GetVitalYear(EventDeath, 1), 1950);
  EXPECT_EQ(ind->GetVitalYear(EventBurial, 1), 0);
  // ABT gives "c" and BEF gives "b"; a plain date has no letter.
  EXPECT_EQ(ind->GetVitalQualifierLetter(EventDeath, 1), "c");
  EXPECT_EQ(ind->GetVitalQualifierLetter(EventOther, 2), "b");
  EXPECT_EQ(ind->GetVitalQualifierLetter(EventBirth, 1), "");
  EXPECT_TRUE(ind->VitalHasDate(EventBirth, 1));
  EXPECT_FALSE(ind->VitalHasDate(EventBurial, 1));
  EXPECT_EQ(ind->GetNameBirthDeathText(), "Ann /Lee/, (b. 1900, ), (d. ABT 1950, York)");
  EXPECT_EQ(ind->GetChangeDateText(), "3 MAR 1999");
  EXPECT_EQ(ind->GetGivenNameText(), "Ann");
  EXPECT_EQ(ind->GetSurnameText(), "Lee");

  auto nameless = C.GetIndividual(C.Person().Number);
  // Labels, brackets and commas stay when name and events are missing, unlike
  // GetVitalDatePlaceText, which gives nothing for a missing event.
  EXPECT_EQ(nameless->GetNameBirthDeathText(), ", (b. , ), (d. , )");
  EXPECT_EQ(nameless->GetFullNameText(true), "");
  EXPECT_EQ(nameless->GetChangeDateText(), "");
}

TEST_F(IndividualTest, AgeTexts) {
  struct Case {
    const char* label;
    // An unset value means the person has no such event at all; an empty string means the event
    // exists with an empty date.
    std::optional<std::string> birth, christening, death, burial;
    const char* ageCalc;
    std::string text;
    int years;
  } cases[] = {
      // Both end days count: one full year.
      {"exact", "1 JAN 1900", {}, "1 JAN 1901", {}, "T", "1", 1},
      {"approximate to today", "ABT 1900", {}, {}, {}, "T", "~100?", 100},
      {"substitutes", {}, "1 JAN 1900", {}, "1 JAN 1950", "T", "[50]", 50},
      {"substitutes off", {}, "1 JAN 1900", {}, "1 JAN 1950", "F", "", -1},
      {"burial stands in", "1 JAN 1900", {}, {}, "1 JAN 1950", "T", "[50]", 50},
      {"death wins over burial", "1 JAN 1900", {}, "1 JAN 1940", "1 JAN 1950", "T", "40", 40},
      {"no start", {}, {}, "1950", {}, "T", "", -1},
      {"empty birth text", "", {}, "1950", {}, "F", "", -1},
      // A date that does not parse, or has no year, gives no age at all.
      {"unparsed birth", "XYZ 1900", {}, "1950", {}, "T", "", -1},
      {"unparsed birth to today", "XYZ 1900", {}, {}, {}, "T", "", -1},
      {"birth without year", "15", {}, "1950", {}, "T", "", -1},
      {"unparsed death", "1900", {}, "SOMETIME", {}, "T", "", -1},
  };
  for (const Case& k : cases) {
    // "T" lets a christening stand in for the birth and a burial for the death; with "F" the same
    // two dates give no age.
    ScopedOption ageCalc(WOptions::AgeCalcCB, k.ageCalc);
    auto& p = C.Person("Age /Case/");
    if (k.birth)
      p.Born(k.birth);
    if (k.christening)
      p.Christened(k.christening);
    if (k.death)
      p.Died(k.death);
    if (k.burial)
      p.Buried(k.burial);
    auto ind = C.GetIndividual(p.Number);
    // Square brackets mark an age from a substitute event, the tilde an approximate date, and the
    // question mark an age counted to today for want of an end. So ABT 1900 with no death gives
    // "~100?". No age is an empty text here and -1 in years.
    EXPECT_EQ(ind->GetAgeText(), k.text) << k.label;
    EXPECT_EQ(ind->GetAgeYears(), k.years) << k.label;
  }
}

TEST_F(IndividualTest, AgeDifferenceFlagsAndTheShownLimit) {
  auto& old = C.Person("Old /One/").Born("1800");
  auto ind = C.GetIndividual(old.Number);
  // Born in 1800 and still without a death, this person is about 200: the text is withheld but the
  // years are still given, so an empty text does not imply -1.
  EXPECT_EQ(ind->GetAgeText(), "");
  EXPECT_GT(ind->GetAgeYears(), 110);

  auto& sub = C.Person("Sub /One/").Christened("1 JAN 1900");
  bool substitute = false;
  std::string suffix;
  auto diff = C.GetIndividual(sub.Number)->GetAgeDifference(substitute, suffix);
  ASSERT_NE(diff, nullptr);
  // Both output arguments started out false and empty, so the call must have set them: the
  // christening replaces the birth, and no death means counting to today.
  EXPECT_TRUE(substitute);
  EXPECT_EQ(suffix, "?");
  EXPECT_EQ(C.GetIndividual(sub.Number)->GetAgeText(), "[100?]");
}

TEST_F(IndividualTest, IsLiving) {
  struct Case {
    const char* label;
    std::optional<std::string> birth, death, burial;
    bool living;
  } cases[] = {
      {"born, no death", "1950", {}, {}, true},
      {"dated death", "1950", "1990", {}, false},
      {"dated burial", "1950", {}, "1990", false},
      {"undated death and burial", "1950", "", "", true},
      {"undated birth", "", {}, {}, false},
      {"no birth", {}, {}, {}, false},
      {"too old", "1800", {}, {}, false},
  };
  // Living takes a dated birth, no dated death or burial, and an age within the limit of 110. Born
  // in 1950 is about 50 and passes; 1800 is about 200 and fails. A death or burial without a date
  // does not end the life.
  for (const Case& k : cases) {
    auto& p = C.Person("Live /Case/");
    if (k.birth)
      p.Born(k.birth);
    if (k.death)
      p.Died(k.death);
    if (k.burial)
      p.Buried(k.burial);
    EXPECT_EQ(C.GetIndividual(p.Number)->IsLiving(110), k.living) << k.label;
  }
}

TEST_F(IndividualTest, LDSTexts) {
  auto& p = C.Person("L /D/").Ordinance(LDSBaptism, "1 JAN 1900").Ordinance(LDSEndowment, "1901",
                                                                           "SLAKE");
  auto ind = C.GetIndividual(p.Number);
  EXPECT_TRUE(ind->HasLDSEvent(LDSBaptism));
  EXPECT_FALSE(ind->HasLDSEvent(LDSSealingToParents));
  EXPECT_EQ(ind->GetLDSDateText(LDSBaptism), "1 JAN 1900");
  EXPECT_EQ(ind->GetLDSDateText(LDSSealingToParents), "");
  // An ordinance without a temple reads "Live" only when the second argument is true; a missing
  // ordinance gives an empty text even then.
  EXPECT_EQ(ind->GetLDSTempleText(LDSBaptism, true), "Live");
  EXPECT_EQ(ind->GetLDSTempleText(LDSBaptism, false), "");
  EXPECT_EQ(ind->GetLDSTempleText(LDSEndowment, true), "SLAKE");
  EXPECT_EQ(ind->GetLDSTempleText(LDSSealingToParents, true), "");
}

TEST_F(IndividualTest, SourceAndNoteTests) {
  // Each person carries its source, or note, in one other place.
  auto& none = C.Person("N /N/").Born("1900").Died("1950").Other("Occupation", "1920");
  // These references are used after more people are added, so the collection must not move its
  // records as it grows.
  auto& own = C.Person("O /O/").Cite("x");
  auto& name = C.Person("M /M/");
  name.NameRecord().Citations.push_back(qmtest::FakeCitationData{"n", std::nullopt, 0});
  auto& burial = C.Person("B /B/").Born("1900").Buried("1950");
  // LastEvent is the event added last, here the burial, so the birth stays without a source.
  burial.LastEvent().Cite("grave");
  auto& other = C.Person("E /E/").Other("Occupation", "1920").Other("Census", "1930");
  // The citation sits on the second event, so a search that stops at the first one fails here.
  other.LastEvent().Cite("census");
  EXPECT_FALSE(C.GetIndividual(none.Number)->IndividualHasSource());
  for (int n : {own.Number, name.Number, burial.Number, other.Number})
    EXPECT_TRUE(C.GetIndividual(n)->IndividualHasSource()) << n;

  // Lines that are all empty do not count as a note.
  auto& blankNote = C.Person("W /W/").WithNote({"", ""});
  auto& note = C.Person("T /T/").WithNote({"text"});
  auto& nameNote = C.Person("U /U/");
  nameNote.NameRecord().Note = qmtest::Lines{"on the name"};
  auto& christening = C.Person("C /C/").Christened("1900");
  christening.LastEvent().WithNote({"font"});
  auto& otherNote = C.Person("F /F/").Other("Residence", "1900").Other("Census", "1910");
  otherNote.LastEvent().WithNote({"counted"});
  for (int n : {none.Number, blankNote.Number})
    EXPECT_FALSE(C.GetIndividual(n)->IndividualHasNote()) << n;
  for (int n : {note.Number, nameNote.Number, christening.Number, otherNote.Number})
    EXPECT_TRUE(C.GetIndividual(n)->IndividualHasNote()) << n;
  EXPECT_EQ(C.GetIndividual(note.Number)->GetIndividualNoteText(), "text");
}
