/*
 * Turns a column kind, a number from 1 to ColumnKindCount, into a caption, a width, a place in the
 * display order and an attribute object that reads the column's value for an individual from a
 * collection. CreateAttrib picks the class for the kind; GetAttribText then gives the text to
 * show, while SortType goes with the typed getters for integers, dates, ages and averages.
 * BeginKeys and EndKeys enclose a run of key making: between them some classes hold today's date,
 * relatives' names, marriage places or date parts.
 */
#include "model/analysis/attrib_kinds.h"

#include "model/analysis/rel_calc.h"
#include "model/collection.h"
#include "model/date.h"
#include "model/date_diff.h"
#include "model/islands.h"
#include "model/settings.h"
#include "model/text_utils.h"
#include "model/wait.h"

#include <array>
#include <cstdio>

namespace {

// One row of kKinds: the two captions that ColumnKindCaption chooses between, and the width that
// ColumnKindDefaultWidth gives.
struct KindInfo {
  const char* Short;
  const char* Long;
  std::int32_t Width;
};

// The row of a kind is at index kind - 1, so kind 12 reads row 11, "Chr Date", and the rows must
// stay in kind order. The array takes its size from ColumnKindCount, so a row too few still
// compiles and leaves a last row of null captions, from which no std::string may be made.
constexpr std::array<KindInfo, ColumnKindCount> kKinds = {{
    {"Index", "Index", 40},
    {"RIN", "RIN", 40},
    {"AFN", "AFN", 40},
    {"Surname", "Surname", 160},
    {"Given", "Given", 160},
    {"Full Name", "Full Name", 160},
    {"Surname, Given", "Surname, Given", 160},
    {"Note", "Note", 160},
    {"Sex", "Sex", 25},
    {"Birth Date", "Birth Date", 75},
    {"Birth Place", "Birth Place", 130},
    {"Chr Date", "Christening Date", 75},
    {"Chr Place", "Christening Place", 130},
    {"Death Date", "Death Date", 75},
    {"Death Place", "Death Place", 130},
    {"Burial Date", "Burial Date", 75},
    {"Burial Place", "Burial Place", 130},
    {"Father/Mother(M)/Spouse(S)", "Father/Mother(M)/Spouse(S)", 160},
    {"Age", "Age", 30},
    {"Mar. Age", "Married Age", 40},
    {"Has Note", "Has a Note", 40},
    {"Has Source", "Has a Source", 40},
    {"Has Events", "Has Events", 40},
    {"#Mars", "Number of Marriages", 40},
    {"#Pars", "Number of Parents", 40},
    {"#Kids", "Number of Kids", 40},
    {"#Anc", "Number of Ancestors", 40},
    {"#Des", "Number of Descendants", 40},
    {"LDS", "LDS Information", 36},
    {"LDS B", "LDS Baptism", 75},
    {"LDS B Temple", "LDS Baptism Temple", 70},
    {"LDS E", "LDS Endowment", 75},
    {"LDS E Temple", "LDS Endowment Temple", 70},
    {"LDS SP", "LDS Sealed to Parents", 75},
    {"LDS SP Temple", "LDS Sealed to Parents Temple", 70},
    {"LDS SS", "LDS Sealed to Spouse", 75},
    {"LDS SS Temple", "LDS Sealed to Spouse Temple", 70},
    {"Relationship", "Relationship", 160},
    {"Common Ancestor", "Common Ancestor", 160},
    {"Alive", "Alive", 40},
    {"Mar Place", "Marriage Place", 130},
    {"Mar Date", "Marriage Date", 75},
    {"Father", "Father", 160},
    {"Mother", "Mother", 160},
    {"Spouse", "Spouse", 160},
    {"Sur Sdx", "Surname Soundex", 50},
    {"Name Sdx", "Given Name Soundex", 50},
    {"Custom ID", "Custom ID", 40},
    {"Father (Last, First)", "Father (Last, First)", 160},
    {"Mother (Last, First)", "Mother (Last, First)", 160},
    {"Spouse (Last, First)", "Spouse (Last, First)", 160},
    {"Common Ancestor (L, F)", "Common Ancestor (Last, First)", 160},
    {"Father/Mother(M)/Spouse(S) (L, F)", "Father/Mother(M)/Spouse(S) (Last, First)", 160},
    {"Create Date", "Create Date", 75},
    {"Modify Date", "Modify Date", 75},
    {"Spouse/Father(F)/Mother(M) (F, L)", "Spouse/Father(F)/Mother(M) (First, Last)", 160},
    {"Spouse/Father(F)/Mother(M) (L, F)", "Spouse/Father(F)/Mother(M) (Last, First)", 160},
    {"Island #", "Island Number", 40},
    {"F. Age", "Father's age at birth", 40},
    {"M. Age", "Mother's age at birth", 40},
    {"A Gens", "Largest Ancestor Generation", 40},
    {"D Gens", "Largest Descendant Generation", 40},
    {"Avg A Gens", "Average Ancestor Generations", 50},
    {"Avg D Gens", "Average Descendant Generations", 50},
    {"Birth/[C] Date", "Birth/[Christening] Date", 75},
    {"Birth/[C] Place", "Birth/[Christening] Place", 130},
    {"Death/[B] Date", "Death/[Burial] Date", 75},
    {"Death/[B] Place", "Death/[Burial] Place", 130},
}};

// Position 4 holds kind 48, for example, and kind 4 follows at position 5. Each kind from 1 to 68
// stands here exactly once, which lets DisplayPositionOfKind undo KindAtDisplayPosition. A new
// kind needs an entry here as well as in kKinds and CreateAttrib.
constexpr std::array<std::int32_t, ColumnKindCount> kDisplayOrder = {
    1,  2,  3,  48, 4,  5,  6,  7,  8,  9,  65, 66, 67, 68, 10, 11, 12, 13, 14, 15, 16, 17, 18,
    53, 56, 57, 19, 20, 59, 60, 21, 22, 23, 58, 27, 61, 63, 28, 62, 64, 24, 25, 26, 29, 30, 31,
    32, 33, 34, 35, 36, 37, 38, 39, 52, 40, 41, 42, 46, 47, 43, 49, 44, 50, 45, 51, 54, 55};

// How many relatives' names the father, mother and spouse columns keep
// while their keys are made, and how many families' places the marriage
// place column keeps.
constexpr std::size_t kKeptTexts = 4096;

// The maximum age a list shows.
constexpr std::int32_t kMaxShownYears = 110;

// Keeps the index into both tables in range. It serves positions as well as kinds, as both run
// from 1 to ColumnKindCount.
bool ValidKind(std::int32_t kind) { return kind >= 1 && kind <= ColumnKindCount; }

// Gives null for a null collection or a number below 1, as individuals count from 1, so callers
// need to test the result alone. The caller owns the object, and a result that is not null also
// proves that the collection is not null.
std::unique_ptr<WABSIndividual> Fetch(WABSCollection* collection, std::int32_t individual) {
  return collection && individual > 0 ? collection->GetIndividual(individual) : nullptr;
}

// Whether Fetch gives an individual, without making it.
bool Exists(WABSCollection* collection, std::int32_t individual) {
  return collection && individual > 0 && collection->HasIndividual(individual);
}

// A family argument of 0 or less means the first spouse family.
std::int32_t FirstWhenNone(std::int32_t family) { return family < 1 ? 1 : family; }

std::unique_ptr<WABSMarriage> SpouseFamily(WABSCollection* collection, WABSIndividual& individual,
                                           std::int32_t family) {
  // The collection is used below without a test, so it must not be null; a caller that got the
  // individual from Fetch has that already. Someone without spouse families gives null before a
  // family number is asked for.
  if (individual.GetSpouseFamilyCount() < 1)
    return nullptr;
  return collection->GetMarriage(individual.GetSpouseFamily(FirstWhenNone(family)));
}

// An empty text stays empty, so a substitute that is missing too does not show as "[]".
std::string InBrackets(const std::string& text) { return text.empty() ? text : "[" + text + "]"; }

// Text of a decimal integer, 0 when the text is not one.
std::int32_t DecimalOrZero(const std::string& text) {
  // After at most one sign the whole text must be digits: "-12" gives -12, while "12a", "I12", "+"
  // and an empty text give 0. Spaces are not skipped.
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+'))
    negative = text[at++] == '-';
  if (at >= text.size())
    return 0;
  std::int64_t value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9')
      return 0;
    value = value * 10 + (text[at] - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is. The
    // limit is 2147483647, or 2147483648 after a minus sign, which lets the smallest 32-bit number
    // through.
    if (value > 0x7FFFFFFFLL + (negative ? 1 : 0))
      return 0;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

std::string ColumnKindCaption(std::int32_t kind, bool longCaption) {
  // Tested before the subtraction, because kind 0 would become -1 and then, as a std::size_t, a
  // huge index.
  if (!ValidKind(kind))
    return std::string();
  const KindInfo& info = kKinds[static_cast<std::size_t>(kind - 1)];
  return longCaption ? info.Long : info.Short;
}

std::int32_t ColumnKindDefaultWidth(std::int32_t kind) {
  return ValidKind(kind) ? kKinds[static_cast<std::size_t>(kind - 1)].Width : 0;
}

// Gives 0, which is no kind, for a position outside the table; CreateAttrib answers that 0 with
// null.
std::int32_t KindAtDisplayPosition(std::int32_t position) {
  return ValidKind(position) ? kDisplayOrder[static_cast<std::size_t>(position - 1)] : 0;
}

// Searches the table for the kind: 48 is found at index 3 and gives position 4. No range test is
// needed, since an unknown kind matches no entry and ends at 0.
std::int32_t DisplayPositionOfKind(std::int32_t kind) {
  for (std::size_t i = 0; i < kDisplayOrder.size(); ++i)
    if (kDisplayOrder[i] == kind)
      return static_cast<std::int32_t>(i) + 1;
  return 0;
}

// Keeps class and kind matched. Several classes test the kinds they know and take what is left for
// their last one: WAttribName takes any other kind for 47, and WAttribAge takes it for 60. A kind
// listed under the wrong class would therefore show another column's value instead of failing. The
// caller owns the object, and an unknown kind gives null.
std::unique_ptr<WAttrib> CreateAttrib(std::int32_t kind, WABSCollection* c) {
  switch (kind) {
  case 1: return std::make_unique<WAttribIndex>(c);
  case 2: case 3: case 48: return std::make_unique<WAttribID>(c, kind);
  case 4: case 5: case 6: case 7: case 46: case 47: return std::make_unique<WAttribName>(c, kind);
  case 8: return std::make_unique<WAttribNote>(c);
  case 9: return std::make_unique<WAttribSex>(c);
  case 10: case 12: case 14: case 16: case 42: case 54: case 55: case 65: case 67:
    return std::make_unique<WAttribDate>(c, kind);
  case 11: case 13: case 15: case 17: case 41: case 66: case 68: return std::make_unique<WAttribPlace>(c, kind);
  case 18: case 43: case 44: case 45: case 49: case 50: case 51: case 53: case 56: case 57:
    return std::make_unique<WAttribFMS>(c, kind);
  case 19: case 20: case 59: case 60: return std::make_unique<WAttribAge>(c, kind);
  case 21: case 22: case 23: return std::make_unique<WAttribHas>(c, kind);
  case 24: return std::make_unique<WAttribNumMarriages>(c);
  case 25: return std::make_unique<WAttribNumParents>(c);
  case 26: return std::make_unique<WAttribNumChildren>(c);
  case 27: case 61: return std::make_unique<WAttribNumAnc>(c, kind);
  case 28: case 62: return std::make_unique<WAttribNumDes>(c, kind);
  case 29: return std::make_unique<WAttribLDS>(c, kind);
  case 30: case 32: case 34: case 36: return std::make_unique<WAttribLDSDate>(c, kind);
  case 31: case 33: case 35: case 37: return std::make_unique<WAttribLDSTemple>(c, kind);
  case 38: case 39: case 52: return std::make_unique<WAttribRelation>(c, kind);
  case 40: return std::make_unique<WAttribALive>(c);
  case 58: return std::make_unique<WAttribIsland>(c);
  case 63: case 64: return std::make_unique<WAttribAvgGens>(c, kind);
  default: return nullptr;
  }
}

// --- 1 Index -----------------------------------------------------------------------

WAttribIndex::WAttribIndex(WABSCollection* collection) : WAttrib(collection, 1) { SortType = SortTypeInteger; }

// Empty for a number that names no individual, while GetAttribInt hands the number back untested.
std::string WAttribIndex::GetAttribText(std::int32_t individual, std::int32_t) {
  return Exists(Collection, individual) ? std::to_string(individual) : std::string();
}

std::int32_t WAttribIndex::GetAttribInt(std::int32_t individual) { return individual; }

// --- 2, 3, 48 IDs ------------------------------------------------------------------

WAttribID::WAttribID(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) { DecideSortType(); }

// Run by the constructor and again by SetAttribCollection, because the answer depends on the file
// kind of the collection. Without a collection the column sorts as text.
void WAttribID::DecideSortType() {
  // Record numbers of PAF and TMG files are numbers; GEDCOM IDs are labels.
  SortType = Collection && Kind == 2 && Collection->GetFileKind() != FileKindGEDCOM ? SortTypeInteger : SortTypeText;
}

void WAttribID::SetAttribCollection(WABSCollection* collection) {
  // Must be set before DecideSortType, which reads it.
  Collection = collection;
  DecideSortType();
}

std::string WAttribID::GetAttribText(std::int32_t individual, std::int32_t) {
  if (Kind == 2)
    return Collection && individual > 0 ? Collection->GetIndividualIDOf(individual) : std::string();
  if (!Collection || individual < 1)
    return std::string();
  using Text = WABSCollection::IndividualText;
  return Collection->GetIndividualTextOf(individual, Kind == 3 ? Text::AFN : Text::CustomID);
}

// Reads the record number whatever the kind is, which does no harm to kinds 3 and 48, as they sort
// by text. An ID that is not a plain decimal number counts as 0.
std::int32_t WAttribID::GetAttribInt(std::int32_t individual) {
  return Collection && individual > 0 ? DecimalOrZero(Collection->GetIndividualIDOf(individual)) : 0;
}

// --- 4-7, 46, 47 Names ------------------------------------------------------------

WAttribName::WAttribName(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {}

std::string WAttribName::GetAttribText(std::int32_t individual, std::int32_t) {
  if (!Collection || individual < 1)
    return std::string();
  using Text = WABSCollection::IndividualText;
  const auto text = [&](Text which) { return Collection->GetIndividualTextOf(individual, which); };
  switch (Kind) {
  case 4: return text(Text::Surname);
  case 5: return text(Text::GivenName);
  case 6: return text(Text::FullName);
  case 7: return text(Text::SurnameGiven);
  case 46: return SoundexCode(text(Text::Surname));
  // Kind 47 codes the first given name alone: in "  Mary Ann" start is 2 and end is 6, which
  // leaves "Mary". A text of spaces has no start and gives an empty result.
  default: {
    const std::string given = text(Text::GivenName);
    const std::size_t start = given.find_first_not_of(' ');
    if (start == std::string::npos)
      return std::string();
    const std::size_t end = given.find(' ', start);
    // Without a space after the name, npos as the length makes substr run to the end of the text.
    return SoundexCode(given.substr(start, end == std::string::npos ? std::string::npos : end - start));
  }
  }
}

// --- 8 Note, 9 Sex -------------------------------------------------------------------

WAttribNote::WAttribNote(WABSCollection* collection) : WAttrib(collection, 8) {}

// Shows the first line of the note, and note lines count from 1.
std::string WAttribNote::GetAttribText(std::int32_t individual, std::int32_t) {
  // Asked first to spare making the individual where the collection knows of no note. A null
  // collection goes on to Fetch, which gives null and so an empty text.
  if (Collection && !Collection->MayHavePart(individual, WABSCollection::Part::Note))
    return std::string();
  std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
  std::unique_ptr<WABSNote> note = person ? person->GetIndividualNote() : nullptr;
  return note && note->GetNoteLineCount() > 0 ? note->GetNoteLine(1) : std::string();
}

WAttribSex::WAttribSex(WABSCollection* collection) : WAttrib(collection, 9) {}

std::string WAttribSex::GetAttribText(std::int32_t individual, std::int32_t) {
  std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
  if (!person)
    return std::string();
  const char sex = person->GetSex();
  // A zero character stands for no answer. Without the test the text would be one character long
  // and no longer count as empty.
  return sex ? std::string(1, sex) : std::string();
}

// --- Dates -------------------------------------------------------------------------

WAttribDate::WAttribDate(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {
  SortType = SortTypeDate;
}

namespace {
// The part of the record that a date kind reads where the collection may
// know that the record has none of it, or Note for another kind.
WABSCollection::Part DatePartOf(std::int32_t kind) {
  switch (kind) {
  case 12: return WABSCollection::Part::Christening;
  case 16: return WABSCollection::Part::Burial;
  case 54: return WABSCollection::Part::CreateDate;
  case 55: return WABSCollection::Part::ChangeDate;
  default: return WABSCollection::Part::Note;
  }
}
} // namespace

// Kinds with a part of their own are answered early when the collection rules that part out. Note
// stands here for "no such shortcut", so births, deaths, marriages and the combined kinds go
// straight to the individual. The family matters to kind 42 alone.
std::string WAttribDate::GetAttribText(std::int32_t individual, std::int32_t family) {
  const WABSCollection::Part part = DatePartOf(Kind);
  if (part != WABSCollection::Part::Note && Collection && !Collection->MayHavePart(individual, part))
    return std::string();
  std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
  if (!person)
    return std::string();
  switch (Kind) {
  case 10: return person->GetVitalDateText(EventBirth, 1);
  case 12: return person->GetVitalDateText(EventChristening, 1);
  case 14: return person->GetVitalDateText(EventDeath, 1);
  case 16: return person->GetVitalDateText(EventBurial, 1);
  case 42: {
    std::unique_ptr<WABSMarriage> marriage = SpouseFamily(Collection, *person, family);
    return marriage ? marriage->GetMarriageDateText() : std::string();
  }
  case 54: {
    WDate* date = person->GetCreateDate();
    return date ? date->GetDateText() : std::string();
  }
  case 55: {
    WDate* date = person->GetChangeDate();
    return date ? date->GetDateText() : std::string();
  }
  // The christening stands in where the birth has no text, and the brackets tell the two apart: no
  // birth and a christening in 1850 show as "[1850]".
  case 65: {
    const std::string birth = person->GetVitalDateText(EventBirth, 1);
    return birth.empty() ? InBrackets(person->GetVitalDateText(EventChristening, 1)) : birth;
  }
  // Kind 67 does the same with the death and the burial.
  default: {
    const std::string death = person->GetVitalDateText(EventDeath, 1);
    return death.empty() ? InBrackets(person->GetVitalDateText(EventBurial, 1)) : death;
  }
  }
}

// Makes the text to sort by, with the first spouse family for kind 42.
std::string WAttribDate::GetAttribSortText(std::int32_t individual) {
  std::string text = GetAttribText(individual, 1);
  // Takes the brackets off a substitute, so that "[1850]" sorts as "1850" among the other dates.
  // The size test keeps a lone bracket from making size() - 2 wrap around.
  if ((Kind == 65 || Kind == 67) && !text.empty() && text.front() == '[')
    text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
  return text;
}

// Prepares a date to sort by without going through its text. False means that nothing was
// prepared; true without a Date means that the individual has none. Date may point at the members
// EventDate or MarriageDate, which a later call overwrites, so the caller must be done with it
// before then.
bool WAttribDate::GetAttribSortDate(std::int32_t individual, WSortDate& date) {
  std::int32_t type = 0;
  switch (Kind) {
  case 10: type = EventBirth; break;
  case 12: type = EventChristening; break;
  case 14: type = EventDeath; break;
  case 16: type = EventBurial; break;
  // These kinds do not come down to one event of the individual, so type stays 0 and they are
  // dealt with by kind below.
  case 42: case 65: case 67: break;
  default: return false;
  }
  // A GEDCOM date is the parse of its text, the text that GetVitalDateText
  // gives; other readers build theirs from their own fields.
  if (!Collection || Collection->GetFileKind() != FileKindGEDCOM)
    return false;
  if (Kind == 65 || Kind == 67) {
    // The first event's date where it has one (its text is not empty
    // exactly then), else the second's, read without the objects.
    const bool births = Kind == 65;
    // The || stops at the first event that has a date, so EventDate is left holding that one. The
    // second read takes place after a failed first and uses the same member.
    date.Date = Collection->ReadVitalDate(individual, births ? EventBirth : EventDeath, EventDate) ||
                        Collection->ReadVitalDate(individual, births ? EventChristening : EventBurial, EventDate)
                    ? &EventDate
                    : nullptr;
    return true;
  }
  if (Kind == 42) {
    // The first spouse family's, read without the family object.
    const std::int32_t f = Collection->GetSpouseFamilyOf(individual, 1);
    // A family number of 0 means no spouse family, so it is tested before a marriage date is asked
    // for.
    date.Date = f != 0 && Collection->ReadMarriageDate(f, MarriageDate) ? &MarriageDate : nullptr;
    return true;
  }
  // Most records have no christening or burial: no object for them.
  const WABSCollection::Part part = DatePartOf(Kind);
  // This returns with date untouched, so the caller must pass a fresh one for the answer to mean
  // "no date".
  if (part != WABSCollection::Part::Note && !Collection->MayHavePart(individual, part))
    return true;
  // A date read without the objects where the event has one; else the
  // object's, which tells an event without a date from a date text that
  // holds no date.
  if (Collection->ReadVitalDate(individual, type, EventDate)) {
    date.Date = &EventDate;
    return true;
  }
  // The person and the event are stored in date beside the pointer taken from the event, so both
  // live on after this call returns.
  date.Person = Fetch(Collection, individual);
  date.Event = date.Person ? date.Person->GetVitalEvent(type, 1) : nullptr;
  date.Date = date.Event ? date.Event->GetEventDate() : nullptr;
  return true;
}

// --- Places ------------------------------------------------------------------------

WAttribPlace::WAttribPlace(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {}

// The family counts for kind 41 alone; the other kinds read the individual's own events.
std::string WAttribPlace::GetAttribText(std::int32_t individual, std::int32_t family) {
  if (!Collection || individual < 1)
    return std::string();
  // Through the collection, which may read the places without the objects.
  const auto place = [&](std::int32_t type) { return Collection->GetVitalPlaceTextOf(individual, type); };
  switch (Kind) {
  case 11: return place(EventBirth);
  case 13: return place(EventChristening);
  case 15: return place(EventDeath);
  case 17: return place(EventBurial);
  case 41: {
    const std::int32_t f = Collection->GetSpouseFamilyOf(individual, FirstWhenNone(family));
    if (f < 1)
      return std::string();
    // Kept under the number of the family and not of the individual, because the rows of both
    // spouses ask for the same place. The lambda is what reads the text from the collection.
    return KeptPlaces.Get(f, [this](std::int32_t n) { return Collection->GetMarriagePlaceTextOf(n); });
  }
  case 66: {
    const std::string birth = place(EventBirth);
    return birth.empty() ? InBrackets(place(EventChristening)) : birth;
  }
  default: {
    const std::string death = place(EventDeath);
    return death.empty() ? InBrackets(place(EventBurial)) : death;
  }
  }
}

// The other kinds never look into KeptPlaces, so no slots are made for them.
void WAttribPlace::BeginKeys() {
  if (Kind == 41)
    KeptPlaces.Begin();
}

void WAttribPlace::EndKeys() { KeptPlaces.End(); }

// --- Father, mother, spouse -----------------------------------------------------------

WAttribFMS::WAttribFMS(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {}

// Finds the relative whose name the column shows and the mark to put before it; 0 means that there
// is none. For the combined kinds the collection chooses the relative and reports in kind which
// one it is. The relative that the column's title names first goes unmarked: kinds 18 and 53 mark
// the mother and the spouse, kinds 56 and 57 the father and the mother. Columns for one fixed
// relative have no mark. The prefix points at string literals, so it stays valid after the call.
std::int32_t WAttribFMS::RelativeOf(std::int32_t individual, std::int32_t family, const char*& prefix) {
  prefix = "";
  if (!Collection || !Exists(Collection, individual))
    return 0;
  std::int32_t found = 0;
  std::int32_t kind = 0; // 1 father, 2 mother, 3 spouse
  switch (Kind) {
  case 18: case 53: found = Collection->GetFatherMotherSpouse(individual, kind, family); break;
  case 43: case 49: found = Collection->GetFather(individual); kind = 1; break;
  case 44: case 50: found = Collection->GetMother(individual); kind = 2; break;
  case 45: case 51: found = Collection->GetSpouse(individual, FirstWhenNone(family)); kind = 3; break;
  default: found = Collection->GetSpouseFatherMother(individual, kind, family); break;
  }
  if (Kind == 18 || Kind == 53)
    prefix = kind == 2 ? "(M)-" : (kind == 3 ? "(S)-" : "");
  else if (Kind == 56 || Kind == 57)
    prefix = kind == 1 ? "(F)-" : (kind == 2 ? "(M)-" : "");
  return found;
}

namespace {
// Kind 52 shows the last name first as well, but it belongs to WAttribRelation and so is not in
// this test.
bool NamesLastFirst(std::int32_t kind) { return kind == 49 || kind == 50 || kind == 51 || kind == 53 || kind == 57; }
} // namespace

std::string WAttribFMS::GetAttribText(std::int32_t individual, std::int32_t family) {
  std::string text;
  const char* prefix = "";
  const std::int32_t found = RelativeOf(individual, family, prefix);
  // Returned before the prefix is added, so a missing relative gives an empty text and not a bare
  // mark.
  if (found == 0)
    return text;
  using Text = WABSCollection::IndividualText;
  // The form of the name follows from Kind alone. That lets KeptNames go by the individual's
  // number without mixing two forms of one name.
  const Text which = NamesLastFirst(Kind) ? Text::LastFirst : Text::FullName;
  const auto name = [this, which](std::int32_t n) { return Collection->GetIndividualTextOf(n, which); };
  // A spouse's name is seldom asked twice (each of a couple is the other's
  // spouse): not kept.
  text = prefix;
  text += Kind == 45 ? name(found) : KeptNames.Get(found, name);
  return text;
}

// Writes the text for the first family straight onto the end of the caller's string. Without a
// relative the string is left as it was, with no mark added.
void WAttribFMS::AppendAttribText(std::int32_t individual, std::string& text) {
  const char* prefix = "";
  const std::int32_t found = RelativeOf(individual, 1, prefix);
  if (found == 0)
    return;
  using Text = WABSCollection::IndividualText;
  const Text which = NamesLastFirst(Kind) ? Text::LastFirst : Text::FullName;
  const auto name = [this, which](std::int32_t n, std::string& to) { Collection->AppendIndividualTextOf(n, which, to); };
  text += prefix;
  if (Kind == 45 || Kind == 51)
    name(found, text);
  else
    KeptNames.Append(found, text, name);
}

void WAttribFMS::BeginKeys() { KeptNames.Begin(); }

void WAttribFMS::EndKeys() { KeptNames.End(); }

// Replaces all slots with empty ones, so a text from an earlier run, perhaps out of another
// collection, is not given again.
void WKeptTexts::Begin() { Slots.assign(kKeptTexts, Slot()); }

// Swapping with an empty vector gives the memory back, where clear() would keep it.
void WKeptTexts::End() { std::vector<Slot>().swap(Slots); }

// --- Ages ----------------------------------------------------------------------------

WAttribAge::WAttribAge(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {
  SortType = SortTypeAge;
}

// Held is cleared first so that Get makes the current date instead of handing back the one from an
// earlier run. It is set again once Today holds the new value.
void WSortToday::Begin() {
  Held = false;
  Today = Get();
  Held = true;
}

// While the date is held, all rows of a run are measured to the same day, even if midnight passes,
// and the date is not made anew for each row.
WDateParts WSortToday::Get() const { return Held ? Today : WDate("TODAY").GetParts(); }

namespace {
// A reading of a date's parts in one number: whether it was read, its
// answer, the four flags, the year, the month and the day.
constexpr std::uint64_t kPartsRead = std::uint64_t{1} << 63;
constexpr std::uint64_t kPartsAnswer = std::uint64_t{1} << 62;

// The day takes bits 0 to 15, the month 16 to 31, the year 32 to 47 and the flags 48 to 51. A day
// of 12 and a month of 5 make the low half 5 * 65536 + 12 = 327692. Each of the three numbers must
// fit in 16 bits, or it would spill into the next field.
std::uint64_t PackParts(bool answer, const WDateParts& p) {
  // The read bit is set for a failed reading too, so a packed value is never 0 and 0 can mark a
  // slot that has not been read.
  return kPartsRead | (answer ? kPartsAnswer : 0) | std::uint64_t{p.HasDate} << 51 | std::uint64_t{p.HasText} << 50 |
         std::uint64_t{p.Parsed} << 49 | std::uint64_t{p.Plain} << 48 | std::uint64_t{p.Year} << 32 |
         std::uint64_t{p.Month} << 16 | p.Day;
}

// Undoes PackParts field by field and returns the answer that the reading gave. The shifts in the
// two functions must change together.
bool UnpackParts(std::uint64_t packed, WDateParts& p) {
  p.HasDate = (packed >> 51) & 1;
  p.HasText = (packed >> 50) & 1;
  p.Parsed = (packed >> 49) & 1;
  p.Plain = (packed >> 48) & 1;
  p.Year = static_cast<std::uint16_t>(packed >> 32);
  p.Month = static_cast<std::uint16_t>(packed >> 16);
  p.Day = static_cast<std::uint16_t>(packed);
  return (packed & kPartsAnswer) != 0;
}
} // namespace

// Records count from 1, so a table for n of them has n + 1 slots and slot 0 stays unused. With n
// at 0 or less the table is empty, and Get then reads anew each time.
void WSortDateParts::Begin(std::int32_t n) { Packed.assign(n > 0 ? static_cast<std::size_t>(n) + 1 : 0, 0); }

void WSortDateParts::End() { std::vector<std::uint64_t>().swap(Packed); }

// Reads the parts of a record's date once in a run and answers later calls from the slot, failed
// readings included. A number outside the table goes straight to read, and so does any number
// before Begin or after End, when the table is empty.
template <class Read> bool WSortDateParts::Get(std::int32_t number, WDateParts& parts, Read&& read) {
  if (number < 1 || static_cast<std::size_t>(number) >= Packed.size())
    return read(parts);
  std::uint64_t& packed = Packed[static_cast<std::size_t>(number)];
  if (packed == 0) {
    const bool answer = read(parts);
    packed = PackParts(answer, parts);
    return answer;
  }
  return UnpackParts(packed, parts);
}

// Finds the two dates that the kind measures between and reckons the years. The start is the
// individual's birth or christening. The end is the own death, burial or today for kind 19, the
// marriage for 20, and the father's or mother's birth for 59 and 60, where CalcDateDiff is
// normally given the later date first. A return before Known is set means no age; Bracketed may be
// set by then, so callers must test Known first.
WAttribAge::Age WAttribAge::AgeOf(std::int32_t individual, std::int32_t family) {
  Age age;
  if (!Exists(Collection, individual))
    return age;
  // The dates' parts are read through the collection, which a reader may
  // answer without the individual's, the parent's or the family's objects.
  // The relatives' ages end at a relative's date, which is read first:
  // without it there is no age.
  WDateParts start, end;
  bool hasEnd = false;
  if (Kind == 20) {
    const std::int32_t f = Collection->GetSpouseFamilyOf(individual, FirstWhenNone(family));
    // For kind 20 the slots of Ends go by family, and for the parents' kinds by the parent, whose
    // birth is asked for again with each child. One object has one kind, so the two numberings do
    // not meet in one table.
    hasEnd = f != 0 && Ends.Get(f, end, [&](WDateParts& parts) { return Collection->ReadMarriageDateParts(f, parts); });
  } else if (Kind != 19) {
    const std::int32_t parent = Kind == 59 ? Collection->GetFather(individual) : Collection->GetMother(individual);
    hasEnd = parent > 0 && Ends.Get(parent, end, [&](WDateParts& parts) {
      return Collection->ReadVitalDateParts(parent, EventBirth, parts);
    });
  }
  if (Kind != 19 && !hasEnd)
    return age;
  // This option lets the christening stand in for the birth, and for kind 19 the burial for the
  // death. Without it a missing birth date means no age.
  const bool substitutes = WOptions::GetOptionBool(WOptions::AgeCalcCB);
  bool hasStart = Collection->ReadVitalDateParts(individual, EventBirth, start);
  if (!hasStart && substitutes) {
    hasStart = Collection->ReadVitalDateParts(individual, EventChristening, start);
    age.Bracketed = hasStart;
  }
  if (!hasStart)
    return age;
  if (Kind == 19) {
    // To the death, else the burial (in brackets), else today ("?").
    hasEnd = Collection->ReadVitalDateParts(individual, EventDeath, end);
    if (!hasEnd && substitutes && Collection->ReadVitalDateParts(individual, EventBurial, end))
      hasEnd = age.Bracketed = true;
    // Today fills end but leaves hasEnd false, which is how ToToday below learns that the age is
    // still open.
    if (!hasEnd)
      end = Today.Get();
    age.ToToday = !hasEnd;
  } else if (!start.HasText || !end.HasText) {
    // The relatives' ages need a date with a text at both ends.
    return age;
  }
  // An age that cannot be reckoned is no age.
  WDateDiff difference;
  // An age of 110 is kept and one of 111 is not. Someone born in 1800 with neither a death nor a
  // burial date therefore gets a blank instead of a count of two centuries.
  if (!difference.CalcDateDiff(start, end) || difference.GetDiffYears() > kMaxShownYears)
    return age;
  age.Known = true;
  age.Exact = difference.IsExact();
  age.Years = difference.GetDiffYears();
  return age;
}

std::string WAttribAge::GetAttribText(std::int32_t individual, std::int32_t family) {
  // The individual's own age as its object gives it, where the collection
  // may read its dates otherwise.
  if (Kind == 19 && (!Collection || Collection->GetFileKind() != FileKindGEDCOM)) {
    std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
    return person ? person->GetAgeText() : std::string();
  }
  const Age age = AgeOf(individual, family);
  if (!age.Known)
    return std::string();
  // The marks go around the years from the outside in: an inexact 72 that ends at a burial gives
  // "[~72]", and an exact 45 from a birth to today gives "45?".
  std::string text;
  if (age.Bracketed)
    text += '[';
  if (!age.Exact)
    text += '~';
  text += std::to_string(age.Years);
  if (age.ToToday)
    text += '?';
  if (age.Bracketed)
    text += ']';
  return text;
}

WAgeKey WAttribAge::GetAttribAge(std::int32_t individual) {
  // The same test as in GetAttribText. The two must change together, or rows could be sorted by
  // one reckoning and shown by another.
  if (Kind == 19 && (!Collection || Collection->GetFileKind() != FileKindGEDCOM))
    return WAttrib::GetAttribAge(individual);
  // ParseAge of the text: a text in brackets is neither approximate nor
  // open-ended, as it neither starts with "~" nor ends with "?".
  const Age age = AgeOf(individual, 1);
  WAgeKey key;
  key.Known = age.Known;
  key.Years = age.Years;
  // For "[~72]" the key holds 72 years with both marks off, while a plain "~72" sets Approximate.
  key.Approximate = age.Known && !age.Exact && !age.Bracketed;
  key.OpenEnded = age.Known && age.ToToday && !age.Bracketed;
  return key;
}

void WAttribAge::BeginKeys() {
  Today.Begin();
  // Ends gets a slot for each family with kind 20 and for each individual with the parents' kinds.
  // Kind 19 does not use it: its end is the individual's own date, which is asked for in one row.
  if (Collection && Kind != 19)
    Ends.Begin(Kind == 20 ? Collection->GetMarriageCount() : Collection->GetIndividualCount());
}

void WAttribAge::EndKeys() {
  Today.End();
  Ends.End();
}



// --- 21-23 Has ----------------------------------------------------------------------

WAttribHas::WAttribHas(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {}

// A number that names no individual gives an empty text, so "No" is said of someone who exists.
std::string WAttribHas::GetAttribText(std::int32_t individual, std::int32_t) {
  // The collection answers the note and the source without the
  // individual's object where it can.
  if (Kind == 21 || Kind == 22) {
    if (!Exists(Collection, individual))
      return std::string();
    const bool has = Kind == 21 ? Collection->HasAnyNote(individual) : Collection->HasAnySource(individual);
    return has ? "Yes" : "No";
  }
  std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
  if (!person)
    return std::string();
  // Kind 23 counts events of the type EventOther alone, so a birth or a death does not make it
  // "Yes".
  return person->GetVitalEventCount(EventOther) > 0 ? "Yes" : "No";
}

// --- 24-26 Numbers -------------------------------------------------------------------

WAttribNumMarriages::WAttribNumMarriages(WABSCollection* collection) : WAttrib(collection, 24) {
  SortType = SortTypeInteger;
}

std::string WAttribNumMarriages::GetAttribText(std::int32_t individual, std::int32_t) {
  std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
  return person ? std::to_string(person->GetSpouseFamilyCount()) : std::string();
}

// A missing individual sorts as 0, together with people who have no spouse family, although its
// own text is empty.
std::int32_t WAttribNumMarriages::GetAttribInt(std::int32_t individual) {
  std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
  return person ? person->GetSpouseFamilyCount() : 0;
}

WAttribNumParents::WAttribNumParents(WABSCollection* collection) : WAttrib(collection, 25) {
  SortType = SortTypeInteger;
}

std::string WAttribNumParents::GetAttribText(std::int32_t individual, std::int32_t) {
  return Exists(Collection, individual) ? std::to_string(Collection->CountParents(individual)) : std::string();
}

// Hands the number on without the Exists test that GetAttribText makes; a null collection is the
// one case answered here. WAttribNumChildren does the same.
std::int32_t WAttribNumParents::GetAttribInt(std::int32_t individual) {
  return Collection ? Collection->CountParents(individual) : 0;
}

WAttribNumChildren::WAttribNumChildren(WABSCollection* collection) : WAttrib(collection, 26) {
  SortType = SortTypeInteger;
}

std::string WAttribNumChildren::GetAttribText(std::int32_t individual, std::int32_t) {
  return Exists(Collection, individual) ? std::to_string(Collection->CountChildren(individual)) : std::string();
}

std::int32_t WAttribNumChildren::GetAttribInt(std::int32_t individual) {
  return Collection ? Collection->CountChildren(individual) : 0;
}

// --- 27, 28, 61, 62 Ancestors and descendants -----------------------------------------

WAttribNumAnc::WAttribNumAnc(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {
  SortType = SortTypeInteger;
}

// Kind 27 counts people and kind 61 generations. The analysis is looked up from the collection in
// each call and not stored, so nothing of an old collection is left after a change to another.
std::int32_t WAttribNumAnc::GetAttribInt(std::int32_t individual) {
  if (!Collection)
    return 0;
  WCollectionAnalysis& analysis = CollectionAnalysis(*Collection);
  return Kind == 27 ? analysis.CountAncestors(individual) : analysis.MaxAncestorGenerations(individual);
}

// Goes through GetAttribInt, so the number shown and the number sorted by agree. The test before
// it keeps a missing individual from showing as a 0.
std::string WAttribNumAnc::GetAttribText(std::int32_t individual, std::int32_t) {
  return Exists(Collection, individual) ? std::to_string(GetAttribInt(individual)) : std::string();
}

WAttribNumDes::WAttribNumDes(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {
  SortType = SortTypeInteger;
}

// The counterpart of WAttribNumAnc::GetAttribInt on the side of the descendants: kind 28 counts
// them and kind 62 gives the largest number of generations.
std::int32_t WAttribNumDes::GetAttribInt(std::int32_t individual) {
  if (!Collection)
    return 0;
  WCollectionAnalysis& analysis = CollectionAnalysis(*Collection);
  return Kind == 28 ? analysis.CountDescendants(individual) : analysis.MaxDescendantGenerations(individual);
}

std::string WAttribNumDes::GetAttribText(std::int32_t individual, std::int32_t) {
  return Exists(Collection, individual) ? std::to_string(GetAttribInt(individual)) : std::string();
}

// --- 29-37 LDS --------------------------------------------------------------------------

WAttribLDS::WAttribLDS(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {
  // Three stops for the three tabs that GetAttribText puts between its four marks, so the marks of
  // different rows line up.
  TabStops.Count = 3;
  TabStops.Stops[0] = 8;
  TabStops.Stops[1] = 16;
  TabStops.Stops[2] = 24;
}

namespace {
// The individual's ordinance as its object gives it, the object made only
// where the collection cannot tell that there is none.
std::unique_ptr<WABSLDSEvent> LDSEventOf(WABSCollection* collection, std::int32_t individual, std::int32_t ordinance,
                                         std::unique_ptr<WABSIndividual>& person) {
  // Whatever is neither the baptism nor the endowment is taken for the sealing to parents.
  const WABSCollection::Part part = ordinance == LDSBaptism     ? WABSCollection::Part::Baptism
                                    : ordinance == LDSEndowment ? WABSCollection::Part::Endowment
                                                                : WABSCollection::Part::SealingToParents;
  if (!collection || !collection->MayHavePart(individual, part))
    return nullptr;
  // The pointer belongs to the caller and keeps the object from one call to the next. WAttribLDS
  // can so ask for three ordinances of an individual and fetch it once, or not at all where the
  // collection rules out all three.
  if (!person)
    person = Fetch(collection, individual);
  return person ? person->GetLDSEvent(ordinance) : nullptr;
}
} // namespace

// Gives four marks parted by tabs, with "-" for an ordinance that is not there: someone with a
// baptism and a sealing to parents alone gets B, -, P and -.
std::string WAttribLDS::GetAttribText(std::int32_t individual, std::int32_t family) {
  if (!Exists(Collection, individual))
    return std::string();
  std::unique_ptr<WABSIndividual> person;
  std::string text;
  text += LDSEventOf(Collection, individual, LDSBaptism, person) ? "B" : "-";
  text += '\t';
  text += LDSEventOf(Collection, individual, LDSEndowment, person) ? "E" : "-";
  text += '\t';
  text += LDSEventOf(Collection, individual, LDSSealingToParents, person) ? "P" : "-";
  text += '\t';
  // The sealing to a spouse is asked of the collection, with the family handed on as it came and
  // not turned into 1 when it is 0.
  text += Collection->HasLDSSealing(individual, family) ? "S" : "-";
  return text;
}

WAttribLDSDate::WAttribLDSDate(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {
  SortType = SortTypeDate;
}

std::string WAttribLDSDate::GetAttribText(std::int32_t individual, std::int32_t family) {
  // The sealing to a spouse is the family's: no individual object.
  if (Kind == 36)
    return Exists(Collection, individual) && Collection->MayHaveSealings()
               ? Collection->GetSealingDateText(individual, family, 1)
               : std::string();
  // Declared before event, so the individual is destroyed after the event that came from it.
  std::unique_ptr<WABSIndividual> person;
  // Kinds 30 and 32 are tested and 34 is what is left, since 36 has returned above.
  const std::int32_t ordinance = Kind == 30 ? LDSBaptism : (Kind == 32 ? LDSEndowment : LDSSealingToParents);
  std::unique_ptr<WABSLDSEvent> event = LDSEventOf(Collection, individual, ordinance, person);
  return event ? event->GetEventDateText() : std::string();
}

// Sorting goes by the first family, which makes a difference to kind 36 alone.
std::string WAttribLDSDate::GetAttribSortText(std::int32_t individual) { return GetAttribText(individual, 1); }

WAttribLDSTemple::WAttribLDSTemple(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {}

// Takes the same path as WAttribLDSDate with each kind one higher: 31, 33 and 35 read the place
// text of the event as the temple, and 37 asks the collection for the temple of the sealing.
std::string WAttribLDSTemple::GetAttribText(std::int32_t individual, std::int32_t family) {
  // The sealing to a spouse is the family's: no individual object.
  if (Kind == 37)
    return Exists(Collection, individual) && Collection->MayHaveSealings()
               ? Collection->GetSealingTempleText(individual, family, 1, false)
               : std::string();
  std::unique_ptr<WABSIndividual> person;
  const std::int32_t ordinance = Kind == 31 ? LDSBaptism : (Kind == 33 ? LDSEndowment : LDSSealingToParents);
  std::unique_ptr<WABSLDSEvent> event = LDSEventOf(Collection, individual, ordinance, person);
  return event ? event->GetEventPlaceText() : std::string();
}

// --- 38, 39, 52 Relationship ------------------------------------------------------------

WAttribRelation::WAttribRelation(WABSCollection* collection, std::int32_t kind)
    : WAttrib(collection, kind), Calculator(std::make_unique<WRelCalc>(collection)) {}

// Defined here because destroying the calculator needs the complete type WRelCalc, which this file
// has.
WAttribRelation::~WAttribRelation() = default;

void WAttribRelation::SetAttribCollection(WABSCollection* collection) {
  Collection = collection;
  // A WRelCalc is made for one collection, so the old one cannot serve after a change and is
  // replaced. A null collection still gets a calculator, but GetAttribText returns before using
  // it.
  Calculator = std::make_unique<WRelCalc>(collection);
}

std::string WAttribRelation::GetAttribText(std::int32_t individual, std::int32_t) {
  // Most people of a large file are no blood relation of the reference.
  if (!Collection || !Calculator || Calculator->SurelyUnrelated(Reference, individual))
    return std::string();
  // Kinds 39 and 52 do not show this text but the name of the common ancestor. The last argument
  // below is true for kind 39 and false for kind 52, the column titled (Last, First).
  const std::string relationship = Calculator->CalcRelationship(Reference, individual);
  if (Kind == 38)
    return relationship;
  return Calculator->GetCommonAncestorName(Reference, individual, Kind == 39);
}

// --- 40 Alive -------------------------------------------------------------------------

WAttribALive::WAttribALive(WABSCollection* collection) : WAttrib(collection, 40) {}

// Gives "Yes" or "No" on every path, so a number without an individual shows "No" where most
// columns stay empty.
std::string WAttribALive::GetAttribText(std::int32_t individual, std::int32_t) {
  if (!Collection || Collection->GetFileKind() != FileKindGEDCOM) {
    std::unique_ptr<WABSIndividual> person = Fetch(Collection, individual);
    return person && person->IsLiving(kMaxShownYears) ? "Yes" : "No";
  }
  // As IsLiving over the dates' parts: a dated birth, no dated death or
  // burial, and no age of the limit or more to today (an age that cannot be
  // reckoned is none).
  WDateParts birth, other;
  // The parts read into other are not used; what counts is whether there was a date. A burial date
  // means "No" here whatever the option AgeCalcCB says, while WAttribAge looks at the burial only
  // with that option on.
  if (!Exists(Collection, individual) || !Collection->ReadVitalDateParts(individual, EventBirth, birth) ||
      Collection->ReadVitalDateParts(individual, EventDeath, other) ||
      Collection->ReadVitalDateParts(individual, EventBurial, other))
    return "No";
  WDateDiff difference;
  // A birth 109 full years ago still gives "Yes" and one 110 years ago gives "No", although
  // WAttribAge goes on showing an age of 110.
  return !difference.CalcDateDiff(birth, Today.Get()) || difference.GetDiffYears() < kMaxShownYears ? "Yes" : "No";
}

void WAttribALive::BeginKeys() { Today.Begin(); }

void WAttribALive::EndKeys() { Today.End(); }

// --- 58 Island ------------------------------------------------------------------------

WAttribIsland::WAttribIsland(WABSCollection* collection) : WAttrib(collection, 58) { SortType = SortTypeInteger; }

// The constructor does not come through here, so an object that was just created has shown no
// message and asked for no count. Without a collection there is nothing to count, and GetAttribInt
// answers 0.
void WAttribIsland::SetAttribCollection(WABSCollection* collection) {
  Collection = collection;
  if (!Collection)
    return;
  // Named, and not a temporary, so that it lives to the end of the function, past the count below.
  WWaitScope wait("Calculating Islands.  Please Wait...");
  // The count itself is dropped. It is asked for so that the islands are worked out now, under the
  // message, and not while the first row is read.
  CollectionAnalysis(*Collection).GetIslandCount();
}

std::int32_t WAttribIsland::GetAttribInt(std::int32_t individual) {
  return Collection ? CollectionAnalysis(*Collection).GetIslandRankOf(individual) : 0;
}

// Makes no Exists test, so there is a number in the text for any individual; without a collection
// it is "0".
std::string WAttribIsland::GetAttribText(std::int32_t individual, std::int32_t) {
  return std::to_string(GetAttribInt(individual));
}

// --- 63, 64 Average generations ---------------------------------------------------------

WAttribAvgGens::WAttribAvgGens(WABSCollection* collection, std::int32_t kind) : WAttrib(collection, kind) {
  SortType = SortTypeFloat;
}

// Sorting gets the unrounded average, so two rows that both show 3.46 may still differ in order.
long double WAttribAvgGens::GetAttribFloat(std::int32_t individual) {
  if (!Collection)
    return 0.0L;
  WCollectionAnalysis& analysis = CollectionAnalysis(*Collection);
  return Kind == 63 ? analysis.AvgAncestorGenerations(individual) : analysis.AvgDescendantGenerations(individual);
}

std::string WAttribAvgGens::GetAttribText(std::int32_t individual, std::int32_t) {
  if (!Exists(Collection, individual))
    return std::string();
  char text[64];
  // The L in the format has to go with the long double argument. Two decimals turn 3.456 into
  // "3.46", and snprintf cuts off what would not fit in the buffer.
  std::snprintf(text, sizeof text, "%.2Lf", GetAttribFloat(individual));
  return text;
}
