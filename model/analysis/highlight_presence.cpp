/*
 * Decides, one individual at a time, whether something is present or absent: dates, places, name
 * parts, parents, sex, age, notes, LDS ordinances, sources. Prepare calls FillAll(0) and reads the
 * parameter where the rule has one; Evaluate fetches the record, tests it and stores the answer
 * with SetValue; GetDescription words the rule, with Negate choosing the opposite phrase. Several
 * classes serve a run of rules and turn Kind into an event type or a word by arithmetic, so kind
 * numbers and table order must stay in step. Where a sex or age limit is used, Prepare must run
 * before the other two.
 */
#include "model/analysis/highlight_presence.h"

#include "model/analysis/highlight_string.h"
#include "model/collection.h"

#include <memory>

namespace {

using IndividualPtr = std::unique_ptr<WABSIndividual>;

// A null collection and a record that cannot be had both come back as null. A non-null result
// therefore also proves that the collection pointer is set, which is why the rules use Collection
// without another test once they hold a record.
IndividualPtr Fetch(WABSCollection* collection, std::int32_t i) {
  return collection != nullptr ? collection->GetIndividual(i) : nullptr;
}

// The vital event type a kind looks at, by its position in a run of four
// kinds ordered birth, christening, death, burial.
std::int32_t VitalTypeOf(std::int32_t position) {
  static const std::int32_t types[4] = {EventBirth, EventChristening, EventDeath, EventBurial};
  // A position outside 0 to 3 gives 0 instead of reading past the table.
  return position >= 0 && position < 4 ? types[position] : 0;
}

// Gives 110 when the parameter is empty or does not parse. The second assignment makes sure of
// that whatever a failed parse left in limit.
std::int32_t ReadAgeLimit(const std::string& param) {
  std::int32_t limit = 110;
  if (!param.empty() && !ParseHLInt(param, limit))
    limit = 110;
  return limit;
}

// Walks the spouse families of i (family number 0 and families that cannot
// be had skipped) and answers whether one has a non-empty text.
template <typename TextOf>
bool AnyFamilyHas(WABSCollection* collection, WABSIndividual& individual, TextOf textOf) {
  // Stops at the first family with a text. Someone with no spouse families gets false, so the
  // callers that negate this answer count an unmarried individual as lacking a marriage date or
  // place.
  const std::int32_t count = individual.GetSpouseFamilyCount();
  for (std::int32_t k = 1; k <= count; ++k) {
    const std::int32_t number = individual.GetSpouseFamily(k);
    if (number == 0)
      continue;
    std::unique_ptr<WABSMarriage> family = collection->GetMarriage(number);
    if (family && !textOf(*family).empty())
      return true;
  }
  return false;
}

} // namespace

// --- WHLNoDate ---------------------------------------------------------------

WHLNoDate::WHLNoDate(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLNoDate::Prepare() { FillAll(0); }

void WHLNoDate::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  // Without this exit a record that cannot be had would have to be read below; it is answered with
  // false, not counted as lacking a date.
  if (!ind) {
    SetValue(i, false);
    return;
  }
  // Kind 10 looks at the spouse families, since marriage dates belong to them. The vital events
  // use the even kinds from 2 to 8: kind 6 gives (6 - 2) / 2 = 2, the death date.
  if (Kind == 10)
    SetValue(i, !AnyFamilyHas(Collection, *ind, [](WABSMarriage& f) { return f.GetMarriageDateText(); }));
  else
    SetValue(i, !ind->VitalHasDate(VitalTypeOf((Kind - 2) / 2), 1));
}

std::string WHLNoDate::GetDescription() {
  static const char* const words[5] = {"birth date", "christening date", "death date", "burial date",
                                       "marriage date"};
  const std::int32_t index = (Kind - 2) / 2;
  // The first operand is wrapped in std::string because two character pointers cannot be added. An
  // index outside the table leaves just the prefix.
  return std::string(Negate ? "with " : "with no ") + (index >= 0 && index < 5 ? words[index] : "");
}

// --- WHLNoPlace --------------------------------------------------------------

WHLNoPlace::WHLNoPlace(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLNoPlace::Prepare() { FillAll(0); }

void WHLNoPlace::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  if (!ind)
    return;
  switch (Kind) {
  case 11:
    SetValue(i, !AnyFamilyHas(Collection, *ind, [](WABSMarriage& f) { return f.GetMarriagePlaceText(); }));
    break;
  case 12: {
    // Kind 12 asks that birth, death, burial and christening all lack a place; one place found
    // settles it, so the loop stops there. Marriage places are not looked at.
    bool none = true;
    for (std::int32_t type : {EventBirth, EventDeath, EventBurial, EventChristening}) {
      if (!ind->GetVitalPlaceText(type, 1).empty()) {
        none = false;
        break;
      }
    }
    SetValue(i, none);
    break;
  }
  default:
    // The vital places use the odd kinds from 3 to 9: kind 5 gives (5 - 3) / 2 = 1, christening.
    SetValue(i, ind->GetVitalPlaceText(VitalTypeOf((Kind - 3) / 2), 1).empty());
    break;
  }
}

std::string WHLNoPlace::GetDescription() {
  static const char* const words[6] = {"birth place",  "christening place", "death place",
                                       "burial place", "marriage place",    "place"};
  // Kind 12 needs its own case because integer division would give (12 - 3) / 2 = 4, the same word
  // as kind 11, the marriage place.
  const std::int32_t index = Kind == 12 ? 5 : (Kind - 3) / 2;
  return std::string(Negate ? "with a " : "without a ") + (index >= 0 && index < 6 ? words[index] : "");
}

// --- Name parts and parents ----------------------------------------------------

WHLNoSurname::WHLNoSurname(WABSCollection* collection) : WABSHLInd(collection, 13) {}

void WHLNoSurname::Prepare() { FillAll(0); }

void WHLNoSurname::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  // The test on ind comes first, so a record that cannot be had yields false and is not reported
  // as lacking a surname.
  SetValue(i, ind && ind->GetSurnameText().empty());
}

std::string WHLNoSurname::GetDescription() { return Negate ? "with a surname" : "without a surname"; }

WHLNoGivenName::WHLNoGivenName(WABSCollection* collection) : WABSHLInd(collection, 14) {}

void WHLNoGivenName::Prepare() { FillAll(0); }

void WHLNoGivenName::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  SetValue(i, ind && ind->GetGivenNameText().empty());
}

std::string WHLNoGivenName::GetDescription() { return Negate ? "with a given name" : "without a given name"; }

WHLNoFather::WHLNoFather(WABSCollection* collection) : WABSHLInd(collection, 15) {}

void WHLNoFather::Prepare() { FillAll(0); }

void WHLNoFather::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  // The record is fetched just to show that the individual exists; the father comes from the
  // collection by number, where 0 means none. Without the fetch, a missing record could pass for a
  // fatherless individual.
  SetValue(i, ind && Collection->GetFather(i) == 0);
}

std::string WHLNoFather::GetDescription() { return Negate ? "with a father" : "without a father"; }

WHLNoMother::WHLNoMother(WABSCollection* collection) : WABSHLInd(collection, 16) {}

void WHLNoMother::Prepare() { FillAll(0); }

void WHLNoMother::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  SetValue(i, ind && Collection->GetMother(i) == 0);
}

std::string WHLNoMother::GetDescription() { return Negate ? "with a mother" : "without a mother"; }

// --- WHLSex ------------------------------------------------------------------

WHLSex::WHLSex(WABSCollection* collection) : WABSHLInd(collection, 17) {}

void WHLSex::Prepare() {
  FillAll(0);
  // Only the first character counts, and an empty parameter means 'M'. GetDescription reads the
  // same field, so its text follows the last Prepare.
  SexSought = Param.empty() ? 'M' : Param[0];
}

void WHLSex::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  // The comparison is case-sensitive. Any letter other than these three, 'f' for example, matches
  // nobody, and the description is then empty.
  const bool known = SexSought == 'F' || SexSought == 'M' || SexSought == 'U';
  SetValue(i, ind && known && ind->GetSex() == SexSought);
}

std::string WHLSex::GetDescription() {
  switch (SexSought) {
  case 'F':
    return Negate ? "not female" : "female";
  case 'M':
    return Negate ? "not male" : "male";
  case 'U':
    return Negate ? "with known sex type" : "with unknown sex type";
  default:
    return {};
  }
}

// --- WHLHas ------------------------------------------------------------------

WHLHas::WHLHas(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLHas::Prepare() {
  FillAll(0);
  // Read for both kinds this class serves, though only the age rule uses it.
  AgeLimit = ReadAgeLimit(Param);
}

void WHLHas::Evaluate(std::int32_t i) {
  if (Collection == nullptr)
    return;
  // Kind 18 is the notes rule and must return here, or it would fall through to the age test,
  // which serves the other kind.
  if (Kind == 18) {
    if (IndividualPtr ind = Fetch(Collection, i))
      SetValue(i, Collection->HasAnyNote(i));
    return;
  }
  IndividualPtr ind = Fetch(Collection, i);
  if (!ind)
    return;
  const std::int32_t age = ind->GetAgeYears();
  // A negative age is rejected and the limit itself is excluded: with 110, ages 0 to 109 match and
  // 110 does not. A limit of 0 or less matches nobody.
  SetValue(i, age >= 0 && age < AgeLimit);
}

std::string WHLHas::GetDescription() {
  std::string text = Negate ? "without " : "with ";
  if (Kind == 52)
    return text + "an age (limit = " + std::to_string(AgeLimit) + ")";
  return text + "notes";
}

// --- WHLAFN ------------------------------------------------------------------

WHLAFN::WHLAFN(WABSCollection* collection) : WABSHLInd(collection, 20) {}

void WHLAFN::Prepare() { FillAll(0); }

void WHLAFN::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  SetValue(i, ind && !ind->GetAFN().empty());
}

std::string WHLAFN::GetDescription() { return Negate ? "without AFN" : "with AFN"; }

// --- WHLHasLDS ---------------------------------------------------------------

WHLHasLDS::WHLHasLDS(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLHasLDS::Prepare() { FillAll(0); }

void WHLHasLDS::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  if (!ind) {
    SetValue(i, false);
    return;
  }
  bool result = false;
  switch (Kind) {
  case 31: case 32: case 33:
    // Adding the offset relies on the three LDS constants being consecutive, starting at
    // LDSBaptism, in the order of the kinds: kind 33 asks for LDSBaptism + 2. The date and temple
    // cases below rest on the same order.
    result = ind->HasLDSEvent(LDSBaptism + (Kind - 31));
    break;
  case 34:
    // Sealing to a spouse is asked of the collection by individual number, not of the individual's
    // record, so it stands apart from the three ordinances above. Kinds 82 and 86 do the same.
    result = Collection->HasLDSSealing(i, 0);
    break;
  case 79: case 80: case 81:
    result = !ind->GetLDSDateText(LDSBaptism + (Kind - 79)).empty();
    break;
  case 82:
    result = !Collection->GetSealingDateText(i, 1, 1).empty();
    break;
  case 83: case 84: case 85:
    result = !ind->GetLDSTempleText(LDSBaptism + (Kind - 83), false).empty();
    break;
  case 86:
    result = !Collection->GetSealingTempleText(i, 1, 1, false).empty();
    break;
  default:
    break;
  }
  SetValue(i, result);
}

std::string WHLHasLDS::GetDescription() {
  static const char* const ordinances[4] = {"Baptism", "Endowment", "Sealed to Parents", "Sealed to Spouse"};
  // Each run of four kinds maps onto the same four words, and the suffix tells the runs apart:
  // kind 80 gives index 1 and " Date", so "with LDS Endowment Date". A kind outside the runs would
  // keep index 0.
  std::int32_t index = 0;
  const char* suffix = "";
  if (Kind >= 31 && Kind <= 34) {
    index = Kind - 31;
  } else if (Kind >= 79 && Kind <= 82) {
    index = Kind - 79;
    suffix = " Date";
  } else if (Kind >= 83 && Kind <= 86) {
    index = Kind - 83;
    suffix = " Place";
  }
  return std::string(Negate ? "without LDS " : "with LDS ") + ordinances[index] + suffix;
}

// --- WHLLDS ------------------------------------------------------------------

WHLLDS::WHLLDS(WABSCollection* collection) : WABSHLInd(collection, 35) {}

void WHLLDS::Prepare() { FillAll(0); }

void WHLLDS::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  // True as soon as one of the four ordinances is found; the collection is asked for the spouse
  // sealing only when the three on the record are absent.
  SetValue(i, ind && (ind->HasLDSEvent(LDSBaptism) || ind->HasLDSEvent(LDSEndowment) ||
                      ind->HasLDSEvent(LDSSealingToParents) || Collection->HasLDSSealing(i, 0)));
}

std::string WHLLDS::GetDescription() {
  return Negate ? "Individuals without LDS Events" : "Individuals with LDS Events";
}

// --- WHLALive ----------------------------------------------------------------

WHLALive::WHLALive(WABSCollection* collection) : WABSHLInd(collection, 65) {}

void WHLALive::Prepare() {
  FillAll(0);
  // Both Evaluate and GetDescription use this limit, so a changed parameter takes effect in either
  // one only after Prepare has run again.
  AgeLimit = ReadAgeLimit(Param);
}

void WHLALive::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  SetValue(i, ind && ind->IsLiving(AgeLimit));
}

std::string WHLALive::GetDescription() {
  return std::string(Negate ? "are not alive" : "are alive") + " (Age limit = " + std::to_string(AgeLimit) + ")";
}

// --- WHLHasSource ------------------------------------------------------------

WHLHasSource::WHLHasSource(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLHasSource::Prepare() { FillAll(0); }

void WHLHasSource::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  if (!ind)
    return;
  bool result = false;
  // The kinds with their own source of data are picked out first, so that what reaches the last
  // branch is the run 68 to 71, one kind for each vital event.
  if (Kind == 66) {
    result = Collection->HasAnySource(i);
  } else if (Kind == 99) {
    result = Collection->AnySpouseFamilyHasSource(i);
  } else if (Kind == 67) {
    std::unique_ptr<WABSName> name = ind->GetIndividualName();
    result = name && name->GetNameCitationCount() > 0;
  } else {
    // These kinds follow one another without gaps, so the offset is used without halving: kind 70
    // gives position 2, death. The event may be null, which counts as having no source.
    std::unique_ptr<WABSVitEvent> event = ind->GetVitalEvent(VitalTypeOf(Kind - 68), 1);
    result = event && event->GetEventCitationCount() > 0;
  }
  SetValue(i, result);
}

std::string WHLHasSource::GetDescription() {
  static const char* const words[6] = {"name source",  "birth source",  "christening source",
                                       "death source", "burial source", ""};
  std::string word;
  if (Kind == 66)
    word = "a source";
  else if (Kind == 99)
    word = "marriage source";
  else if (Kind >= 67 && Kind <= 71)
    word = words[Kind - 67];
  return (Negate ? "without " : "with ") + word;
}

// --- WHLHasNote --------------------------------------------------------------

WHLHasNote::WHLHasNote(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLHasNote::Prepare() { FillAll(0); }

void WHLHasNote::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  if (!ind)
    return;
  bool result = false;
  // Kind 77 asks the same question of the collection as kind 18 in WHLHas. Kinds 73 to 76 reach
  // the last branch, where kind 74 gives position 1, christening.
  if (Kind == 77) {
    result = Collection->HasAnyNote(i);
  } else if (Kind == 100) {
    result = Collection->AnySpouseFamilyHasNote(i);
  } else if (Kind == 72) {
    std::unique_ptr<WABSName> name = ind->GetIndividualName();
    // A missing name object counts as having no note; the null test must come before the text is
    // read.
    result = name && !name->GetNameNoteText().empty();
  } else {
    std::unique_ptr<WABSVitEvent> event = ind->GetVitalEvent(VitalTypeOf(Kind - 73), 1);
    result = event && event->EventHasNote();
  }
  SetValue(i, result);
}

std::string WHLHasNote::GetDescription() {
  static const char* const words[6] = {"name note",  "birth note", "christening note",
                                       "death note", "burial note", "any note"};
  std::string word;
  // Kind 100 lies outside the run that indexes the table, so it is worded separately. Within the
  // run, kind 77 gives 77 - 72 = 5, "any note".
  if (Kind == 100)
    word = "marriage note";
  else if (Kind >= 72 && Kind <= 77)
    word = words[Kind - 72];
  return (Negate ? "without " : "with ") + word;
}
