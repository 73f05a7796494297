/*
 * Supplies default answers for the record reader interface, and the family, sealing and text
 * helpers built on top of it. A default that needs data fetches a record object, takes its answer
 * from it and drops it, so a reader needs to override it only to be quicker. Several family
 * helpers first try the link tables through ReadLinkedFamily or AppendIndividualLinks. When those
 * answer false, they fetch the individual and then the family to get the same facts. Families,
 * children and events within a record are numbered from 1, and 0 stands for no record.
 */
#include "model/collection.h"

#include "model/date.h"
#include "model/islands.h"

#include <array>

namespace {

// The order is part of the contract with ChildRelationType: after "Unknown" at 0 come six blocks
// of six, starting at 1, 7, 13, 19, 25 and 31, each with its qualifiers in the same order (plain,
// Ado, Ste, God, Fst, Oth). An entry left out at the end would be a null pointer, from which
// RelationTypeName cannot build a string.
constexpr std::array<const char*, WABSCollection::RelationTypeCount> RelationTypeNames = {
    "Unknown",  "Father",     "Father-Ado", "Father-Ste", "Father-God", "Father-Fst",
    "Father-Oth", "Mother",   "Mother-Ado", "Mother-Ste", "Mother-God", "Mother-Fst",
    "Mother-Oth", "Parent",   "Parent-Ado", "Parent-Ste", "Parent-God", "Parent-Fst",
    "Parent-Oth", "Son",      "Son-Ado",    "Son-Ste",    "Son-God",    "Son-Fst",
    "Son-Oth",  "Daughter",   "Dau-Ado",    "Dau-Ste",    "Dau-God",    "Dau-Fst",
    "Dau-Oth",  "Child",      "Child-Ado",  "Child-Ste",  "Child-God",  "Child-Fst",
    "Child-Oth"};

// FamilyGroupText cuts the last line break by removing two characters, so this length matters
// there.
constexpr const char* CRLF = "\r\n";

} // namespace

// Constructor and destructor are defined here rather than in the header because the Analysis
// member points to a class the header only declares; deleting it needs the full type.
WABSCollection::WABSCollection() = default;

WABSCollection::~WABSCollection() = default;

std::string FileChangedText(const std::string& fileName) {
  return "The file " + fileName + " has changed on disk since it was opened.";
}

void WABSCollection::Flush() {}

void WABSCollection::AfterOpen() {}

bool WABSCollection::CheckFileChanged() { return false; }

std::int32_t WABSCollection::IndexToRIN(std::int32_t individual) { return individual; }

std::int32_t WABSCollection::RINToIndex(std::int32_t record) { return record; }

std::int32_t WABSCollection::FindIndividualByID(const std::string&) { return 0; }

std::int32_t WABSCollection::FindMarriageByID(const std::string&) { return 0; }

std::int32_t WABSCollection::FindNoteByID(const std::string&) { return 0; }

std::int32_t WABSCollection::FindSourceByID(const std::string&) { return 0; }

std::int32_t WABSCollection::FindRepoByID(const std::string&) { return 0; }

std::string WABSCollection::GetRecordBytes(WRecordKind, std::int32_t) { return {}; }

WRecordRefs WABSCollection::GetRecordRefs(WRecordKind, std::int32_t) { return {}; }

// Answering false without touching the lists is what sends the family helpers to the record
// objects, so a reader without link tables needs no other override.
bool WABSCollection::AppendIndividualLinks(std::int32_t, std::vector<std::int32_t>&, std::vector<std::int32_t>&) {
  return false;
}

bool WABSCollection::AppendMarriageLinks(std::int32_t, std::int32_t&, std::int32_t&, std::vector<std::int32_t>&) {
  return false;
}

// A true answer means the links could be read, not that a family was found; the caller must still
// test family for -1. With spouse families {12, 40}, spouseFamily 2 gives 40, while 3 gives -1 and
// still answers true.
bool WABSCollection::ReadLinkedFamily(std::int32_t i, std::int32_t spouseFamily, std::int32_t& family) {
  family = -1;
  // Kept between calls so that a walk over every individual allocates
  // nothing; no caller asks again while it runs.
  thread_local std::vector<std::int32_t> parents, spouses;
  // The lists keep their content from the last call and AppendIndividualLinks only adds to them,
  // so without clearing, the families of another individual would come first.
  parents.clear();
  spouses.clear();
  if (!AppendIndividualLinks(i, parents, spouses))
    return false;
  const std::vector<std::int32_t>& families = spouseFamily == 0 ? parents : spouses;
  // Spouse families count from 1 and the vector from 0. A negative spouseFamily turns into a huge
  // index here, but the test below rejects it before any use.
  const std::size_t at = spouseFamily == 0 ? 0 : static_cast<std::size_t>(spouseFamily - 1);
  if (spouseFamily >= 0 && at < families.size())
    family = families[at];
  return true;
}

void WABSCollection::PrefetchMarriageDate(std::int32_t) const {}

// When AppendMarriageLinks answers false, husband and wife hold whatever they held before or were
// given there, so a caller may use them only after a true answer.
bool WABSCollection::ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife) {
  // The children are read and dropped; the list keeps its room between
  // calls so that a walk over every family allocates nothing.
  thread_local std::vector<std::int32_t> children;
  children.clear();
  return AppendMarriageLinks(f, husband, wife, children);
}

// On false, date keeps its earlier value. On success it is copied while the family object that
// supplied the pointer still exists, since that object is released on return.
bool WABSCollection::ReadMarriageDate(std::int32_t f, WDate& date) {
  std::unique_ptr<WABSMarriage> marriage = GetMarriage(f);
  const WDate* d = marriage ? marriage->GetMarriageDate() : nullptr;
  if (!d || !d->HasDate()) return false;
  date = *d;
  return true;
}

// Only the first event of the type is looked at; if that one has no date the answer is false, even
// when a later event of the same type has one. On false, date is left as it was.
bool WABSCollection::ReadVitalDate(std::int32_t i, std::int32_t type, WDate& date) {
  std::unique_ptr<WABSIndividual> person = i > 0 ? GetIndividual(i) : nullptr;
  std::unique_ptr<WABSVitEvent> event = person ? person->GetVitalEvent(type, 1) : nullptr;
  if (!event || !event->EventHasDate()) return false;
  date = *event->GetEventDate();
  return true;
}

// Goes through the virtual ReadVitalDate, so a reader that overrides only that one speeds this up
// too. Unlike the date there, parts is reset to its default value on false and never keeps an old
// date.
bool WABSCollection::ReadVitalDateParts(std::int32_t i, std::int32_t type, WDateParts& parts) {
  WDate date;
  const bool has = ReadVitalDate(i, type, date);
  parts = has ? date.GetParts() : WDateParts();
  return has;
}

bool WABSCollection::ReadMarriageDateParts(std::int32_t f, WDateParts& parts) {
  WDate date;
  const bool has = ReadMarriageDate(f, date);
  parts = has ? date.GetParts() : WDateParts();
  return has;
}

// The defaults from here to MayHaveSealings lean to the side that costs time but loses nothing: a
// wrong "may not have" would hide a record from the user, while a needless "may have" only leads
// to one more object being asked.
bool WABSCollection::MayHaveWitnesses() { return true; }

bool WABSCollection::MayHaveNoteOrSource(std::int32_t, bool) { return true; }

bool WABSCollection::SurelyHasNote(std::int32_t) { return false; }

bool WABSCollection::MayHavePart(std::int32_t, Part) { return true; }

bool WABSCollection::MayHaveSealing(std::int32_t) { return true; }

bool WABSCollection::MayHaveSealings() { return true; }

// Makes the whole record object just to see whether there is one, so a walk over many numbers
// gains from a reader's own version.
bool WABSCollection::HasIndividual(std::int32_t n) { return n > 0 && GetIndividual(n) != nullptr; }

std::string WABSCollection::GetIndividualIDOf(std::int32_t n) {
  std::unique_ptr<WABSIndividual> individual = n > 0 ? GetIndividual(n) : nullptr;
  return individual ? individual->GetIndividualID() : std::string();
}

std::string WABSCollection::GetIndividualTextOf(std::int32_t n, IndividualText which) {
  std::unique_ptr<WABSIndividual> individual = n > 0 ? GetIndividual(n) : nullptr;
  return individual ? IndividualTextOf(*individual, which) : std::string();
}

// Calls the virtual GetIndividualTextOf, so both give the same text even when a reader overrides
// only that one. Nothing is appended for a missing individual.
void WABSCollection::AppendIndividualTextOf(std::int32_t n, IndividualText which, std::string& text) {
  text += GetIndividualTextOf(n, which);
}

std::string WABSCollection::GetVitalPlaceTextOf(std::int32_t i, std::int32_t type) {
  std::unique_ptr<WABSIndividual> individual = i > 0 ? GetIndividual(i) : nullptr;
  return individual ? individual->GetVitalPlaceText(type, 1) : std::string();
}

std::string WABSCollection::GetMarriagePlaceTextOf(std::int32_t f) {
  std::unique_ptr<WABSMarriage> family = f > 0 ? GetMarriage(f) : nullptr;
  return family ? family->GetMarriagePlaceText() : std::string();
}

// LastFirst has no case of its own and is served by the default branch, so a new enumerator
// without a case would silently give that text as well.
std::string WABSCollection::IndividualTextOf(WABSIndividual& individual, IndividualText which) {
  switch (which) {
  case IndividualText::AFN: return individual.GetAFN();
  case IndividualText::CustomID: return individual.GetCustomID();
  case IndividualText::FullName: return individual.GetFullNameText(true);
  case IndividualText::Surname: return individual.GetSurnameText();
  case IndividualText::GivenName: return individual.GetGivenNameText();
  // Asks for the name object itself, because the two separate texts cannot tell a missing name
  // from an empty one: without a name this gives an empty string where LastFirst gives ", ".
  case IndividualText::SurnameGiven: {
    std::unique_ptr<WABSName> name = individual.GetIndividualName();
    return name ? name->FormatSurname() + ", " + name->GetGivenName() : std::string();
  }
  default: return individual.GetSurnameText() + ", " + individual.GetGivenNameText();
  }
}

std::int32_t WABSCollection::GetRepoCount() { return 0; }

std::int32_t WABSCollection::GetObjectCount() { return 0; }

// Every helper below fetches what it needs and checks it: a family may name
// an individual the file does not hold, and a link may name a missing family.

namespace {

// Individual i, or none for 0 or a number the file does not hold.
std::unique_ptr<WABSIndividual> FetchIndividual(WABSCollection& collection, std::int32_t i) {
  return i == 0 ? nullptr : collection.GetIndividual(i);
}

// The husband and wife of a family of individual i (as ReadLinkedFamily)
// read from the link tables; false as ReadLinkedFamily answers false. A family the
// individual does not have gives 0 and 0.
bool LinkedCouple(WABSCollection& collection, std::int32_t i, std::int32_t spouseFamily, std::int32_t& husband,
                  std::int32_t& wife) {
  // Cleared first so that each early true answer below gives 0 and 0 instead of the caller's old
  // values.
  husband = wife = 0;
  if (i == 0)
    return true;
  std::int32_t family = -1;
  if (!collection.ReadLinkedFamily(i, spouseFamily, family))
    return false;
  // A negative number means the tables were read and there is no such family, which is a final
  // answer. False makes the callers start again with the record objects.
  return family < 0 || collection.ReadMarriageCouple(family, husband, wife);
}

// The first parent family of individual i, or none.
std::unique_ptr<WABSMarriage> FirstParentFamily(WABSCollection& collection, std::int32_t i) {
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(collection, i);
  if (!individual || individual->GetParentFamilyCount() < 1)
    return nullptr;
  return collection.GetMarriage(individual->GetParentFamily(1));
}

// Hands each spouse family of individual i that can be fetched to `visit`,
// in order, until `visit` answers true; answers whether one did. The
// families are read from the link tables where the reader keeps them
// (`visit` must not ask for them again).
template <class Visit>
bool AnySpouseFamily(WABSCollection& collection, std::int32_t i, Visit visit) {
  // Each visitor type gets its own pair of lists per thread. If a visitor came back into this
  // function with the same type, the inner call would clear and refill the list the outer loop is
  // still walking, and its iterators would no longer be valid.
  thread_local std::vector<std::int32_t> parents, spouses;
  parents.clear();
  spouses.clear();
  if (i != 0 && collection.AppendIndividualLinks(i, parents, spouses)) {
    for (const std::int32_t f : spouses) {
      std::unique_ptr<WABSMarriage> family = collection.GetMarriage(f);
      if (family && visit(*family))
        return true;
    }
    // The tables gave the full list, so the record object is not asked again even when no visitor
    // answered true.
    return false;
  }
  // Reached for individual 0, or when the reader has no links to give; the same walk is then made
  // through the individual's object.
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(collection, i);
  if (!individual)
    return false;
  const std::int32_t count = individual->GetSpouseFamilyCount();
  for (std::int32_t k = 1; k <= count; ++k) {
    std::unique_ptr<WABSMarriage> family = collection.GetMarriage(individual->GetSpouseFamily(k));
    if (family && visit(*family))
      return true;
  }
  return false;
}

// The spouse as the father/mother/spouse walk picks it: the wife, or the
// husband when i is the wife.
std::int32_t WalkSpouse(WABSCollection& collection, std::int32_t i, std::int32_t k) {
  // The walk takes anything below 1 as the first spouse family, whereas GetSpouse answers 0 for
  // it.
  if (k < 1)
    k = 1;
  std::int32_t linkedHusband = 0, linkedWife = 0;
  if (LinkedCouple(collection, i, k, linkedHusband, linkedWife))
    return linkedWife == i ? linkedHusband : linkedWife;
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(collection, i);
  if (!individual || k > individual->GetSpouseFamilyCount())
    return 0;
  std::unique_ptr<WABSMarriage> family = collection.GetMarriage(individual->GetSpouseFamily(k));
  if (!family)
    return 0;
  const std::int32_t wife = family->GetWife();
  return wife == i ? family->GetHusband() : wife;
}

// The count alone is not enough, because GetSealing can give nothing for a number within it.
bool FamilyHasSealing(WABSMarriage& family) {
  const std::int32_t count = family.GetSealingCount();
  for (std::int32_t n = 1; n <= count; ++n)
    if (family.GetSealing(n))
      return true;
  return false;
}

} // namespace

// Only the first parent family is considered. If the tables name no husband, 0 is the answer and
// the objects are not tried; they serve only when the tables cannot be read.
std::int32_t WABSCollection::GetFather(std::int32_t i) {
  std::int32_t husband = 0, wife = 0;
  if (LinkedCouple(*this, i, 0, husband, wife))
    return husband;
  std::unique_ptr<WABSMarriage> family = FirstParentFamily(*this, i);
  return family ? family->GetHusband() : 0;
}

std::int32_t WABSCollection::GetMother(std::int32_t i) {
  std::int32_t husband = 0, wife = 0;
  if (LinkedCouple(*this, i, 0, husband, wife))
    return wife;
  std::unique_ptr<WABSMarriage> family = FirstParentFamily(*this, i);
  return family ? family->GetWife() : 0;
}

// The order of a's families decides: with {3, 7} for a and {7, 3} for b the answer is 3. Both
// individuals must exist.
std::int32_t WABSCollection::GetCommonMarriage(std::int32_t a, std::int32_t b) {
  std::unique_ptr<WABSIndividual> first = FetchIndividual(*this, a);
  std::unique_ptr<WABSIndividual> second = FetchIndividual(*this, b);
  if (!first || !second)
    return 0;
  const std::int32_t firstCount = first->GetSpouseFamilyCount();
  const std::int32_t secondCount = second->GetSpouseFamilyCount();
  for (std::int32_t k = 1; k <= firstCount; ++k) {
    const std::int32_t family = first->GetSpouseFamily(k);
    // A link without a family number is passed over, or two such links would count as a shared
    // family.
    if (family == 0)
      continue;
    for (std::int32_t m = 1; m <= secondCount; ++m)
      if (second->GetSpouseFamily(m) == family)
        return family;
  }
  return 0;
}

std::int32_t WABSCollection::GetSpouse(std::int32_t i, std::int32_t k) {
  std::int32_t linkedHusband = 0, linkedWife = 0;
  // With k below 1 the tables are skipped, since 0 would mean the parent family to
  // ReadLinkedFamily; the range test below then gives 0.
  if (k >= 1 && LinkedCouple(*this, i, k, linkedHusband, linkedWife))
    return linkedHusband == i ? linkedWife : linkedHusband;
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  if (!individual || k < 1 || k > individual->GetSpouseFamilyCount())
    return 0;
  std::unique_ptr<WABSMarriage> family = GetMarriage(individual->GetSpouseFamily(k));
  if (!family)
    return 0;
  const std::int32_t husband = family->GetHusband();
  return husband == i ? family->GetWife() : husband;
}

std::int32_t WABSCollection::GetSpouseFamilyOf(std::int32_t i, std::int32_t k) {
  std::int32_t linked = -1;
  // Turns the -1 for no such family into the 0 that callers of this helper test for.
  if (k >= 1 && i != 0 && ReadLinkedFamily(i, k, linked))
    return linked < 0 ? 0 : linked;
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  return individual && k >= 1 && k <= individual->GetSpouseFamilyCount() ? individual->GetSpouseFamily(k) : 0;
}

// The first relative found wins and kind tells which it is: without a father but with mother 12,
// it returns 12 and sets kind to 2. The value of k matters only when both parents are missing.
std::int32_t WABSCollection::GetFatherMotherSpouse(std::int32_t i, std::int32_t& kind,
                                                   std::int32_t k) {
  kind = 0;
  if (std::int32_t father = GetFather(i)) {
    kind = 1;
    return father;
  }
  if (std::int32_t mother = GetMother(i)) {
    kind = 2;
    return mother;
  }
  if (std::int32_t spouse = WalkSpouse(*this, i, k)) {
    kind = 3;
    return spouse;
  }
  return 0;
}

// A found spouse hides both parents, so k matters on each call here.
std::int32_t WABSCollection::GetSpouseFatherMother(std::int32_t i, std::int32_t& kind,
                                                   std::int32_t k) {
  kind = 0;
  if (std::int32_t spouse = WalkSpouse(*this, i, k)) {
    kind = 3;
    return spouse;
  }
  if (std::int32_t father = GetFather(i)) {
    kind = 1;
    return father;
  }
  if (std::int32_t mother = GetMother(i)) {
    kind = 2;
    return mother;
  }
  return 0;
}

// Counts child links, not child records: a family that names only a child the file does not hold
// still gives true. The walk stops at the first family with a child.
bool WABSCollection::HasChildren(std::int32_t i) {
  return AnySpouseFamily(*this, i, [](WABSMarriage& family) { return family.GetChildCount() > 0; });
}

std::int32_t WABSCollection::CountChildren(std::int32_t i) {
  std::int32_t children = 0;
  AnySpouseFamily(*this, i, [&children](WABSMarriage& family) {
    children += family.GetChildCount();
    // Answering false keeps the walk going, so all spouse families are added up; a child linked in
    // two of them counts twice.
    return false;
  });
  return children;
}

// Sex is read from the child's record, so a missing child is not counted. Sons and daughters
// together can therefore come to less than CountChildren. The comparison is exact, upper and lower
// case included.
std::int32_t WABSCollection::CountChildrenOfSex(std::int32_t i, char sex) {
  std::int32_t children = 0;
  AnySpouseFamily(*this, i, [&](WABSMarriage& family) {
    const std::int32_t childCount = family.GetChildCount();
    for (std::int32_t n = 1; n <= childCount; ++n) {
      std::unique_ptr<WABSIndividual> child = FetchIndividual(*this, family.GetChild(n));
      if (child && child->GetSex() == sex)
        ++children;
    }
    return false;
  });
  return children;
}

std::int32_t WABSCollection::CountSons(std::int32_t i) { return CountChildrenOfSex(i, 'M'); }

std::int32_t WABSCollection::CountDaughters(std::int32_t i) { return CountChildrenOfSex(i, 'F'); }

// Covers all parent families, unlike GetFather and GetMother: two families with both spouses named
// give 4, even if the same person is in both. A spouse number counts whether or not its record
// exists.
std::int32_t WABSCollection::CountParents(std::int32_t i) {
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  if (!individual)
    return 0;
  std::int32_t parents = 0;
  const std::int32_t count = individual->GetParentFamilyCount();
  for (std::int32_t k = 1; k <= count; ++k) {
    std::unique_ptr<WABSMarriage> family = GetMarriage(individual->GetParentFamily(k));
    if (!family)
      continue;
    if (family->GetHusband() != 0)
      ++parents;
    if (family->GetWife() != 0)
      ++parents;
  }
  return parents;
}

bool WABSCollection::HasFamilyLinks(std::int32_t i) {
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  if (!individual)
    return false;
  // A first parent link of 0 is no link, but for spouse families the count alone decides.
  return (individual->GetParentFamilyCount() > 0 && individual->GetParentFamily(1) != 0) ||
         individual->GetSpouseFamilyCount() > 0;
}

// The checks run from cheap to costly: the reader's hint, the individual's own record, then each
// spouse family until one has a citation.
bool WABSCollection::HasAnySource(std::int32_t i) {
  if (!MayHaveNoteOrSource(i, false))
    return false;
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  return individual && (individual->IndividualHasSource() || AnySpouseFamilyHasSource(i));
}

bool WABSCollection::HasAnyNote(std::int32_t i) {
  if (!MayHaveNoteOrSource(i, true))
    return false;
  // Asked after the first hint and before any object is made; a true answer spares both the
  // individual and the walk over the families.
  if (SurelyHasNote(i))
    return true;
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  return individual && (individual->IndividualHasNote() || AnySpouseFamilyHasNote(i));
}

bool WABSCollection::AnySpouseFamilyHasSource(std::int32_t i) {
  return AnySpouseFamily(*this, i,
                         [](WABSMarriage& family) { return family.GetMarriageCitationCount() > 0; });
}

// Decided by the note's text, so a family whose note text comes out empty does not count.
bool WABSCollection::AnySpouseFamilyHasNote(std::int32_t i) {
  return AnySpouseFamily(*this, i,
                         [](WABSMarriage& family) { return !family.GetMarriageNoteText().empty(); });
}

bool WABSCollection::HasLDSSealing(std::int32_t i, std::int32_t k) {
  std::int32_t linked = -1;
  if (k >= 1 && i != 0 && ReadLinkedFamily(i, k, linked)) {
    // Here k lies past the last spouse family, as with k 3 for an individual who has two, and the
    // question widens to all of them.
    if (linked < 0)
      return AnySpouseFamily(*this, i, FamilyHasSealing);
    // Spares making the family object when the reader is sure there is no sealing.
    if (!MayHaveSealing(linked))
      return false;
    std::unique_ptr<WABSMarriage> family = GetMarriage(linked);
    return family && FamilyHasSealing(*family);
  }
  // Reached when k is below 1, or when the links cannot be read from tables; the individual must
  // exist, and the range of k is then checked against its own count.
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  if (!individual)
    return false;
  if (k >= 1 && k <= individual->GetSpouseFamilyCount()) {
    std::unique_ptr<WABSMarriage> family = GetMarriage(individual->GetSpouseFamily(k));
    return family && FamilyHasSealing(*family);
  }
  return AnySpouseFamily(*this, i, FamilyHasSealing);
}

// A k outside the range gives no sealing here, whereas HasLDSSealing widens its search to all
// families, so a true answer there does not promise a result here for the same k.
std::unique_ptr<WABSLDSEvent> WABSCollection::GetSpouseFamilySealing(std::int32_t i,
                                                                     std::int32_t k,
                                                                     std::int32_t n) {
  const std::int32_t f = GetSpouseFamilyOf(i, k);
  std::unique_ptr<WABSMarriage> family = f != 0 && MayHaveSealing(f) ? GetMarriage(f) : nullptr;
  return family ? family->GetSealing(n) : nullptr;
}

std::string WABSCollection::GetSealingDateText(std::int32_t i, std::int32_t k, std::int32_t n) {
  std::unique_ptr<WABSLDSEvent> sealing = GetSpouseFamilySealing(i, k, n);
  return sealing ? sealing->GetEventDateText() : std::string();
}

std::string WABSCollection::GetSealingTempleText(std::int32_t i, std::int32_t k, std::int32_t n,
                                                 bool live) {
  std::unique_ptr<WABSLDSEvent> sealing = GetSpouseFamilySealing(i, k, n);
  if (!sealing)
    return std::string();
  // The word replaces the place only when the caller asks for it; with live false the place text
  // is returned whatever the temple flag says.
  if (live && !sealing->GetLDSTempleFlag())
    return "Live";
  return sealing->GetEventPlaceText();
}

std::string WABSCollection::GetFullNameOf(std::int32_t i) {
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  return individual ? individual->GetFullNameText(true) : std::string();
}

std::string WABSCollection::GetDisplayNameOf(std::int32_t i) {
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  return individual ? individual->GetDisplayName() : std::string();
}

std::string WABSCollection::GetDisplayNameAndBirth(std::int32_t i) {
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  if (!individual)
    return std::string();
  // The comma is written even when the birth text is empty, so the result can end in ", ".
  return individual->GetDisplayName() + ", " + individual->GetVitalDatePlaceText(EventBirth, 1);
}

std::string WABSCollection::FamilyGroupText(std::int32_t i) {
  std::unique_ptr<WABSIndividual> individual = FetchIndividual(*this, i);
  if (!individual)
    return std::string();

  std::string text;
  text += "Name :" + individual->GetDisplayName() + CRLF;
  // The string has to be made first: adding the sex character straight to the literal would move a
  // pointer instead of joining text.
  text += std::string("Sex    :") + individual->GetSex() + CRLF;
  text += "Birth   :" + individual->GetVitalDatePlaceText(EventBirth, 1) + CRLF;
  text += "Chr     :" + individual->GetVitalDatePlaceText(EventChristening, 1) + CRLF;
  text += "Death :" + individual->GetVitalDatePlaceText(EventDeath, 1) + CRLF;
  text += "Bur     :" + individual->GetVitalDatePlaceText(EventBurial, 1) + CRLF;
  text += "Age     :" + individual->GetAgeText() + CRLF;
  text += "Father :" + GetDisplayNameOf(GetFather(i)) + CRLF;
  // No line break here, because this is the last line when there are no spouse families; otherwise
  // the family part brings its own at the start.
  text += "Mother :" + GetDisplayNameOf(GetMother(i));

  const std::int32_t familyCount = individual->GetSpouseFamilyCount();
  if (familyCount < 1)
    return text;

  // Besides separating the two parts, this first line break ensures there are always two
  // characters to cut at the end. If none of the families can be fetched, the cut removes just
  // this one and the text ends at the mother line.
  std::string families = CRLF;
  for (std::int32_t k = 1; k <= familyCount; ++k) {
    std::unique_ptr<WABSMarriage> family = GetMarriage(individual->GetSpouseFamily(k));
    if (!family)
      continue;
    const std::int32_t spouse = family->GetOtherSpouse(i);
    families += "Spouse: ";
    // The fixed text stands for a family that names no other spouse; a spouse number without a
    // record leaves the name empty instead.
    families += spouse == 0 ? std::string("<No Given Name>") : GetDisplayNameOf(spouse);
    families += CRLF;
    families += "   Mar. Date: " + family->GetMarriageDateText() + ", " +
                family->GetMarriagePlaceText() + CRLF;
    // Must come before the loop, which reads the children by position and would otherwise list
    // them unsorted.
    family->SortChildren();
    const std::int32_t childCount = family->GetChildCount();
    for (std::int32_t n = 1; n <= childCount; ++n) {
      const std::int32_t child = family->GetChild(n);
      if (child <= 0)
        continue;
      std::string line = "   ";
      // The mark shows that the child has children of its own. HasChildren walks the child's
      // families with lists of its own, and the loop here uses none of them.
      line += HasChildren(child) ? "< " : "   ";
      // A child that is linked but not in the file still gets a line, with a blank year and no
      // name.
      std::unique_ptr<WABSIndividual> member = GetIndividual(child);
      const std::int32_t year = member ? member->GetVitalYear(EventBirth, 1) : 0;
      line += year != 0 ? std::to_string(year) + " " : std::string(8, ' ');
      line += member ? member->GetDisplayName() : std::string();
      families += line + CRLF;
    }
  }
  // The last line of the family part carries no line break.
  families.resize(families.size() - 2);
  return text + families;
}

std::string WABSCollection::RelationTypeName(std::int32_t index) {
  // Tested while the index is still signed, so a negative one is rejected before the cast could
  // make it a large position.
  if (index < 0 || index >= RelationTypeCount)
    return std::string();
  return RelationTypeNames[static_cast<std::size_t>(index)];
}

// Only the parent types 1 to 18 have a matching child type; all others, the child types 19 to 36
// included, give 0, which is "Unknown".
std::int32_t WABSCollection::ChildRelationType(std::int32_t parentType, char sex) {
  if (parentType < 1 || parentType > 18)
    return 0;
  // The position within a block of six is the qualifier, and it carries over to the child's block.
  // For 9, "Mother-Ste", it is 8 % 6 = 2, which gives 21 "Son-Ste" for M, 27 "Dau-Ste" for F and
  // 33 "Child-Ste" for any other sex.
  const std::int32_t qualifier = (parentType - 1) % 6;
  if (sex == 'M' || sex == 'm')
    return 19 + qualifier;
  if (sex == 'F' || sex == 'f')
    return 25 + qualifier;
  return 31 + qualifier;
}
