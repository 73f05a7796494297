/*
 * Turns rows of the loaded TMG tables into the individuals, events, witnesses, marriages, names,
 * sources and notes that the rest of the program asks for. Apart from a place, which copies its
 * text, the records keep a row number and a link to the collection, read through its tables and
 * memo files, and so must not outlive it. A person's principal events and chosen name are worked
 * out once and kept in the collection, where later record objects of the same person find them.
 * Lists such as other events, witnesses and sealings are gathered on first use by the accessors
 * that need them, so callers need no set order.
 */
#include "readers/tmg/tmg_records.h"

#include "model/family_links.h"
#include "model/settings.h"
#include "readers/ind_links.h"
#include "readers/tmg/tmg_collection.h"
#include "readers/tmg/tmg_sentence.h"

// AddText splits this at the carriage return and drops the line feed, so it becomes two note
// lines: the dashes, then the heading.
const char* const TMGSentenceRuleText =
    "----------------------------------------------------------------------------------------------------\r\n"
    "SENTENCE CONTRUCTION RULE:";

namespace {

// The shared lookup behind the citation getters: n counts from 1, so n = 1 reads rows[0], and a
// number outside the list gives null.
std::unique_ptr<WABSCitation> CitationAt(WTMGCollection& c, const std::vector<std::int32_t>& rows,
                                         std::int32_t n) {
  if (n < 1 || n > static_cast<std::int32_t>(rows.size())) return nullptr;
  return std::make_unique<WTMGCitation>(c, rows[static_cast<std::size_t>(n - 1)]);
}

// Citations are looked up by the event's RecNo, not by its row number, together with a kind: 3 for
// events here, 0 where names ask. Mixing up the two kinds would attach citations of unrelated
// records.
std::vector<std::int32_t> EventCitations(const WTMGCollection& c, std::int32_t eventRow) {
  if (!c.Citations() || !c.Events() || eventRow <= 0) return {};
  return c.Citations()->GetCitations(3, c.Events()->RecNo(eventRow));
}

// The note rule of events and name events: the memo's text, then, with
// option TMGTagSent, the sentence under a dashed line.
std::unique_ptr<WABSNote> NoteWithSentence(const std::string& memo, WTMGSentence& sentence) {
  // Stays null until there is something to write, so an event with neither memo nor sentence gets
  // no note at all rather than an empty one.
  std::unique_ptr<WTMGNote> note;
  if (!memo.empty()) note = std::make_unique<WTMGNote>(memo);
  if (WOptions::GetOptionBool(WOptions::TMGTagSent)) {
    const std::string text = sentence.GetSentenceText();
    if (!text.empty()) {
      // The blank line parts the memo from the rule; without a memo the note starts at the rule
      // itself.
      if (note) note->AddNoteLine(std::string());
      else note = std::make_unique<WTMGNote>();
      note->AddText(TMGSentenceRuleText);
      note->AddText(text);
    }
  }
  return note;
}

// An event row's date (EDATE) and place, shared by events, LDS ordinances
// and sealings.
std::unique_ptr<WDate> EventDate(const WTMGCollection& c, std::int32_t eventRow) {
  // A missing events table is passed on as an empty date text.
  return WTMGDate::CreateLong(c.Events() ? c.Events()->EDate(eventRow) : "");
}

std::unique_ptr<WABSPlace> EventPlace(const WTMGCollection& c, std::int32_t eventRow) {
  const std::int32_t place = c.Events() ? c.Events()->PlaceNum(eventRow) : 0;
  // Place numbers of 0 or less mean that the event has no place.
  return place > 0 ? std::make_unique<WTMGPlace>(c, place) : nullptr;
}

std::unique_ptr<WABSNote> EventNote(WTMGCollection& c, std::int32_t eventRow) {
  const WTMGTabG* g = c.Events();
  if (!g || eventRow <= 0) return nullptr;
  const std::string memo = c.Memo('G', g->FootMemo(eventRow));
  // Settled before the sentence object is made, so with the option off no sentence is built and
  // the memo alone decides whether there is a note.
  if (!WOptions::GetOptionBool(WOptions::TMGTagSent)) return memo.empty() ? nullptr : std::make_unique<WTMGNote>(memo);
  WTMGEventSent sentence(c, eventRow, g->EType(eventRow));
  return NoteWithSentence(memo, sentence);
}

} // namespace

// ------------------------------------------------------------------ WTMGNote

void WTMGNote::AddText(const std::string& text) {
  // Lines end at a carriage return, and line feeds are dropped wherever they stand. For example
  // "a\r\nb" gives the lines "a" and "b", "a\r\r\nb" keeps an empty line between them, and "a\r\n"
  // gives just "a", because the rest after the break is empty once its line feed is gone.
  std::size_t start = 0;
  for (;;) {
    const std::size_t cr = text.find('\r', start);
    std::string line = text.substr(start, cr == std::string::npos ? std::string::npos : cr - start);
    std::string clean;
    for (char ch : line)
      if (ch != '\n') clean += ch;
    if (cr == std::string::npos) {
      // A break at the very end starts no further line.
      if (!clean.empty()) AddNoteLine(clean);
      return;
    }
    AddNoteLine(clean);
    start = cr + 1;
  }
}

// ------------------------------------------------------------ WTMGIndividual

WTMGIndividual::WTMGIndividual(WTMGCollection& collection, std::int32_t n) : WLinkedIndividual(n), coll_(collection) {
  // Constructing and moving to another person share one path, so the cached state starts out the
  // same in both.
  SetIndividualRecord(n);
}

WTMGIndividual::~WTMGIndividual() = default;

// Points the object at another person and forgets what was gathered for the last one; a new cached
// member must be reset here too, or it would show the previous person's data. Record 0 leaves the
// object as it was. In nameRow_, -1 means not chosen yet, while 0 means that there is no name. A
// date pointer handed out by GetChangeDate ends here.
void WTMGIndividual::SetIndividualRecord(std::int64_t record) {
  if (record == 0) return;
  Number = static_cast<std::int32_t>(record);
  perNo_ = coll_.People() ? coll_.People()->PerNo(Number) : 0;
  nameRow_ = -1;
  otherNames_ = 0;
  othersGathered_ = false;
  others_.clear();
  witnessesGathered_ = false;
  witnesses_.clear();
  changeDate_.reset();
}

std::string WTMGIndividual::GetCustomID() { return coll_.People() ? coll_.People()->Reference(Number) : std::string(); }

// Letters other than F and M, and a missing table, come out as 'U'.
char WTMGIndividual::GetSex() {
  const char s = coll_.People() ? coll_.People()->Sex(Number) : 0;
  return s == 'F' || s == 'M' ? s : 'U';
}

// The date stays owned by this object; callers get a plain pointer that lasts until the next
// SetIndividualRecord.
WDate* WTMGIndividual::GetChangeDate() {
  if (!changeDate_) changeDate_ = WTMGDate::CreateShort(coll_.People() ? coll_.People()->LastEdit(Number) : "");
  return changeDate_.get();
}

bool WTMGIndividual::IsLiving(std::int32_t) { return coll_.People() && coll_.People()->IsLiving(Number); }

// The record lives in the collection's cache, not in this object. A FirstEvent of -1 marks one not
// filled yet, so the event walk runs once per person however many record objects ask. Callers must
// expect null, which comes back without a cache or without a record for this number.
WTMGPrimeRecord* WTMGIndividual::Prime() {
  WTMGPrimeEventArray* cache = coll_.PrimeEvents();
  WTMGPrimeRecord* record = cache ? cache->PrimeRecord(Number) : nullptr;
  if (record && record->FirstEvent == -1) FillPrimeEvents(coll_, Number, *record);
  return record;
}

// Sorts a person's events into the slots for birth, christening, death, burial, baptism, endowment
// and sealing to parents. The record is zeroed first, which also turns FirstEvent from -1 to 0, so
// a person without events counts as filled and is not searched again.
void FillPrimeEvents(const WTMGCollection& c, std::int32_t individual, WTMGPrimeRecord& r) {
  r = WTMGPrimeRecord{0, 0, 0, 0, 0, 0, 0, 0};
  const WTMGTabG* g = c.Events();
  const WTMGTab_* people = c.People();
  if (!g || !people) return;
  const std::int32_t person = people->PerNo(individual);
  // A person without an identifier is no event's principal.
  if (person <= 0) return;
  const std::int32_t first = g->FirstEventOfPerson(person);
  if (first == 0) return;
  // FirstEvent is a position in the sorted event order, where GatherOtherEvents starts its own
  // walk; the other slots hold event rows.
  r.FirstEvent = first;
  const std::string birth = people->PBirth(individual);
  const std::string death = people->PDeath(individual);
  bool exactBirth = false;
  // Events with the same first principal stand next to each other in this order, so the walk
  // starts at the person's first one and ends where another person begins.
  for (std::int32_t pos = first, n = g->EventPositionCount(); pos <= n; ++pos) {
    const std::int32_t row = g->SortedEventRow(pos);
    std::int32_t type, per1, per2;
    g->GetEventPrincipals(row, type, per1, per2);
    if (per1 != person) break;
    switch (type) {
    // These types can all supply the birth. The first whose date text equals the birth date of the
    // people table wins and closes the group; until then the first event of type 2 stands in as
    // the birth. Say row 14 is of type 2 with another date and row 17 of type 12 with the matching
    // one: Birth goes from 14 to 17, and row 14 later appears among the other events.
    case 2: case 12: case 20: case 41: case 58: case 62: case 69:
      if (exactBirth) break;
      if (g->EDate(row) == birth) {
        r.Birth = row;
        exactBirth = true;
      } else if (type == 2 && r.Birth == 0) {
        r.Birth = row;
      } else if (type == 20 && r.Christening == 0) {
        r.Christening = row;
      }
      break;
    case 3:
      if (g->EDate(row) == death) r.Death = row;
      break;
    case 6:
      // From here on the first event in sort order takes the slot, and later ones of the same type
      // fall to the other events.
      if (r.Burial == 0) r.Burial = row;
      break;
    case 16:
      if (r.Baptism == 0) r.Baptism = row;
      break;
    case 24:
      if (r.Endowment == 0) r.Endowment = row;
      break;
    // Two tag types share this slot, so whichever comes first in sort order fills it.
    case 32: case 61:
      if (r.SealingToParents == 0) r.SealingToParents = row;
      break;
    default: break;
    }
  }
}

// Finds the name row in three steps: this object's own copy, then the collection's, then a walk
// over the names. The row is set to 0 before the checks, so a failed attempt is remembered as no
// name and not repeated.
void WTMGIndividual::ChooseName() {
  if (nameRow_ != -1) return;
  nameRow_ = 0;
  if (!coll_.Names() || !Prime()) return;
  WTMGCollection::ChosenName* known = coll_.ChosenNameOf(Number);
  if (known && known->Row != -1) {
    nameRow_ = known->Row;
    otherNames_ = known->OtherNames;
    return;
  }
  WalkNames(nullptr);
  // Kept even when the row is 0, since just -1 counts as unknown; a person without names is then
  // not searched for again.
  if (known) *known = {nameRow_, otherNames_};
}

// The walk over the person's names that chooses one: the chosen row, the
// count of the others and, when asked, the others in the order they were
// put aside.
void WTMGIndividual::WalkNames(std::vector<std::int32_t>* others) {
  // Needs the names table, which both callers make sure of: ChooseName checks it, and
  // GatherOtherEvents calls this when a count of other names above 0 shows that it was there.
  const WTMGTabN* names = coll_.Names();
  nameRow_ = 0;
  otherNames_ = 0;
  // A position in the index sorted by person, not a row; the names of one person follow one
  // another from here.
  std::int32_t p = names->FirstNameIndex(perNo_);
  if (p == 0) return;
  nameRow_ = names->RowAtIndex(p);
  bool primary = names->IsPrimaryName(nameRow_);
  for (++p; p <= names->RowCount(); ++p) {
    const std::int32_t row = names->RowAtIndex(p);
    if (row == 0 || names->NPer(row) != perNo_) break;
    ++otherNames_;
    // A primary name takes the place of the one held so far, which is then put aside. With rows 5,
    // 8 and 9, where 8 alone is primary, 5 is held first, 8 replaces it and 9 is put aside: the
    // choice is 8 and the others are 5 and 9. Each turn counts one name and puts one aside, so the
    // list grows by exactly otherNames_ entries, which GetVitalEvent relies on.
    if (names->IsPrimaryName(row) || !primary) {
      if (others) others->push_back(nameRow_);
      nameRow_ = row;
      primary = true;
    } else if (others) {
      others->push_back(row);
    }
  }
}

std::int32_t WTMGIndividual::ChosenNameRow() {
  ChooseName();
  return nameRow_;
}

// Builds one list from two tables: first the rows of the other names, then the rows of events that
// fill no principal slot. The order matters, as nothing else in the list tells a name row from an
// event row.
void WTMGIndividual::GatherOtherEvents() {
  if (othersGathered_) return;
  othersGathered_ = true;
  // Must come before the list is built, since it sets otherNames_. That count may come from the
  // collection's cache, which holds no list of the names, hence the second walk.
  ChooseName();
  // The other names come first, listed by a walk of this object's own.
  if (otherNames_ > 0) WalkNames(&others_);
  WTMGPrimeRecord* r = Prime();
  const WTMGTabG* g = coll_.Events();
  if (!r || !g || r->FirstEvent <= 0) return;
  // Events in these slots are handed out by GetVitalEvent and GetLDSEvent under their own numbers
  // and would otherwise appear twice.
  const std::int32_t prime[] = {r->Birth, r->Christening, r->Death, r->Burial, r->Baptism, r->Endowment,
                                r->SealingToParents};
  for (std::int32_t pos = r->FirstEvent, n = g->EventPositionCount(); pos <= n; ++pos) {
    const std::int32_t row = g->SortedEventRow(pos);
    std::int32_t type, per1, per2;
    g->GetEventPrincipals(row, type, per1, per2);
    if (per1 != perNo_) break;
    bool isPrime = false;
    for (std::int32_t p : prime) isPrime = isPrime || p == row;
    // Type 33 is what WTMGMarriage::GatherSealings collects for a couple; type 4 is kept out of
    // the person's list as well.
    if (isPrime || type == 4 || type == 33) continue;
    others_.push_back(row);
  }
}

std::unique_ptr<WABSName> WTMGIndividual::GetIndividualName() {
  if (Number <= 0 || ChosenNameRow() <= 0) return nullptr;
  return std::make_unique<WTMGName>(&coll_, nameRow_);
}

// For types other than 6 the count is 1 whether or not the event exists; GetVitalEvent then
// answers null for an empty slot.
std::int32_t WTMGIndividual::GetVitalEventCount(std::int32_t type) {
  if (type != 6) return 1;
  GatherOtherEvents();
  return static_cast<std::int32_t>(others_.size());
}

std::unique_ptr<WABSVitEvent> WTMGIndividual::GetVitalEvent(std::int32_t type, std::int32_t n) {
  if (type == 6) {
    GatherOtherEvents();
    if (n < 1 || n > static_cast<std::int32_t>(others_.size())) return nullptr;
    const std::int32_t row = others_[static_cast<std::size_t>(n - 1)];
    // The position decides which table the row belongs to. With otherNames_ at 2, entries 1 and 2
    // are name rows and entry 3 is the first event row.
    if (n <= otherNames_) return std::make_unique<WTMGNameEvent>(coll_, row, coll_.Names()->AlType(row), Number);
    return std::make_unique<WTMGVitEvent>(coll_, row, coll_.Events()->EType(row));
  }
  WTMGPrimeRecord* r = Prime();
  if (!r) return nullptr;
  std::int32_t row = 0;
  switch (type) {
  case 1: row = r->Birth; break;
  case 2: row = r->Death; break;
  case 3: row = r->Christening; break;
  case 4: row = r->Burial; break;
  default: return nullptr;
  }
  // Principal events are made with tag type 0, while the other events above carry the type of
  // their own row.
  return row ? std::make_unique<WTMGVitEvent>(coll_, row, 0) : nullptr;
}

// Ordinances 7, 8 and 9 read slots of the same shared record as the vital events; here the event
// keeps its own tag type.
std::unique_ptr<WABSLDSEvent> WTMGIndividual::GetLDSEvent(std::int32_t ordinance) {
  WTMGPrimeRecord* r = Prime();
  if (!r) return nullptr;
  std::int32_t row = 0;
  switch (ordinance) {
  case 7: row = r->Baptism; break;
  case 8: row = r->Endowment; break;
  case 9: row = r->SealingToParents; break;
  default: return nullptr;
  }
  return row ? std::make_unique<WTMGLDSEvent>(coll_, row, coll_.Events()->EType(row)) : nullptr;
}

const WIndLinks* WTMGIndividual::Links() { return coll_.GetIndividualLinks(); }

bool WTMGIndividual::GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& fatherRelation,
                                              std::int32_t& motherRelation) {
  family = fatherRelation = motherRelation = 0;
  WIndLinks* l = coll_.GetIndividualLinks();
  // The link table gives relations out as bytes, so they are taken in locals and widened once the
  // call has succeeded; on failure both relations stay 0.
  std::uint8_t f = 0, m = 0;
  if (!l || !l->ParentFamilyLinkAt(Number, n, family, f, m)) return false;
  fatherRelation = f;
  motherRelation = m;
  return true;
}

// Lists the events at which the person was a witness but not a principal. The walk follows the
// person's run in the witness index and ends at the first entry of someone else.
void WTMGIndividual::GatherWitnesses() {
  if (witnessesGathered_) return;
  witnessesGathered_ = true;
  const WTMGTabE* e = coll_.Witnesses();
  if (!e || perNo_ <= 0) return;
  for (std::int32_t p = e->FirstWitnessIndex(perNo_); p > 0 && p <= e->RowCount(); ++p) {
    const std::int32_t row = e->RowAtIndex(p);
    if (row == 0 || e->EPer(row) != perNo_) break;
    if (e->IsPrimary(row)) continue;
    // A passing record object is used to find the principals of the event. If the event cannot be
    // found both are 0, which matches no individual number, so the witness entry is kept.
    WTMGWitness w(coll_, row);
    if (w.GetWitnessPrincipal1() != Number && w.GetWitnessPrincipal2() != Number) witnesses_.push_back(row);
  }
}

std::int32_t WTMGIndividual::GetWitnessCount() {
  GatherWitnesses();
  return static_cast<std::int32_t>(witnesses_.size());
}

std::unique_ptr<WABSWitness> WTMGIndividual::GetWitness(std::int32_t n) {
  GatherWitnesses();
  if (n < 1 || n > static_cast<std::int32_t>(witnesses_.size())) return nullptr;
  return std::make_unique<WTMGWitness>(coll_, witnesses_[static_cast<std::size_t>(n - 1)]);
}

// -------------------------------------------------------------------- events

WTMGVitEvent::WTMGVitEvent(WTMGCollection& collection, std::int32_t eventRow, std::int32_t tagType)
    : coll_(collection), row_(eventRow), tag_(tagType) {
  Description = coll_.TagTypes() ? coll_.TagTypes()->GetTagTypeName(tag_) : std::string();
  EventName = Description;
  // Fetched at construction because CitationCount is a plain field that callers may read before
  // asking for a citation.
  citations_ = EventCitations(coll_, row_);
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

void WTMGVitEvent::LoadEventDate() {
  if (!FirstDate) FirstDate = EventDate(coll_, row_);
}

void WTMGVitEvent::LoadEventSecondDate() {
  // Loads the first date too, so a caller wanting both needs just this call. The second date is
  // the event's SrtDate, held separately from the first, which is why the shared mark is cleared.
  LoadEventDate();
  SecondDateShared = false;
  if (!OwnSecondDate) OwnSecondDate = WTMGDate::CreateLong(coll_.Events() ? coll_.Events()->SrtDate(row_) : "");
}

std::unique_ptr<WABSPlace> WTMGVitEvent::GetEventPlace() { return EventPlace(coll_, row_); }

std::unique_ptr<WABSCitation> WTMGVitEvent::GetEventCitation(std::int32_t n) { return CitationAt(coll_, citations_, n); }

std::unique_ptr<WABSNote> WTMGVitEvent::GetEventNote() { return EventNote(coll_, row_); }

WTMGLDSEvent::WTMGLDSEvent(WTMGCollection& collection, std::int32_t eventRow, std::int32_t tagType)
    : coll_(collection), row_(eventRow), tag_(tagType) {
  Description = coll_.TagTypes() ? coll_.TagTypes()->GetTagTypeName(tag_) : std::string();
  EventName = Description;
}

void WTMGLDSEvent::LoadEventDate() {
  if (!FirstDate) FirstDate = EventDate(coll_, row_);
}

std::unique_ptr<WABSPlace> WTMGLDSEvent::GetEventPlace() { return EventPlace(coll_, row_); }

// No list is kept here, unlike in WTMGVitEvent: the count and each citation look the rows up
// afresh.
std::int32_t WTMGLDSEvent::GetEventCitationCount() {
  return static_cast<std::int32_t>(EventCitations(coll_, row_).size());
}

std::unique_ptr<WABSCitation> WTMGLDSEvent::GetEventCitation(std::int32_t n) {
  return CitationAt(coll_, EventCitations(coll_, row_), n);
}

std::unique_ptr<WABSNote> WTMGLDSEvent::GetEventNote() { return EventNote(coll_, row_); }

WTMGNameEvent::WTMGNameEvent(WTMGCollection& collection, std::int32_t nameRow, std::int32_t tagType,
                             std::int32_t individual)
    : coll_(collection), row_(nameRow), tag_(tagType), individual_(individual) {
  Description = coll_.TagTypes() ? coll_.TagTypes()->GetTagTypeName(tag_) : std::string();
  EventName = Description;
  // A temporary name record does the formatting; the text is copied, so nothing of that record is
  // kept.
  fullName_ = WTMGName(&coll_, row_).FormatFullName(true);
  // Kind 0 selects citations of names, and the key is the RecNo of the name row.
  if (coll_.Citations() && coll_.Names()) citations_ = coll_.Citations()->GetCitations(0, coll_.Names()->RecNo(row_));
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

void WTMGNameEvent::LoadEventDate() {
  if (!FirstDate) FirstDate = WTMGDate::CreateLong(coll_.Names() ? coll_.Names()->NDate(row_) : "");
}

std::unique_ptr<WABSCitation> WTMGNameEvent::GetEventCitation(std::int32_t n) { return CitationAt(coll_, citations_, n); }

// Follows the same rule as EventNote, but with the name's own memo, and a sentence that also needs
// to know whose name it is.
std::unique_ptr<WABSNote> WTMGNameEvent::GetEventNote() {
  const WTMGTabN* names = coll_.Names();
  if (!names) return nullptr;
  const std::string memo = coll_.Memo('N', names->NoteMemo(row_));
  if (!WOptions::GetOptionBool(WOptions::TMGTagSent)) return memo.empty() ? nullptr : std::make_unique<WTMGNote>(memo);
  WTMGNameSent sentence(coll_, row_, tag_, individual_);
  return NoteWithSentence(memo, sentence);
}

// ------------------------------------------------------------------ witness

WTMGWitness::WTMGWitness(WTMGCollection& collection, std::int32_t witnessRow) : coll_(collection), row_(witnessRow) {}

// Follows the witness row to its event and from there to the two principals, on first need. When
// the event is not found, event_ and both principals stay 0, and the accessors take that as
// nothing to show.
void WTMGWitness::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  const WTMGTabE* e = coll_.Witnesses();
  const WTMGTabG* g = coll_.Events();
  if (!e || !g) return;
  event_ = g->IDToRow(e->GNum(row_));
  if (event_ == 0) return;
  std::int32_t per1, per2;
  // Also fills tag_, which GetEventDescription needs for the name of the event.
  g->GetEventPrincipals(event_, tag_, per1, per2);
  principal1_ = coll_.PersonToIndividual(per1);
  principal2_ = coll_.PersonToIndividual(per2);
}

void WTMGWitness::LoadEventDate() {
  // Has to run before event_ is read; until then the row is not known and the date would come out
  // empty.
  Resolve();
  if (!FirstDate) FirstDate = EventDate(coll_, event_);
}

void WTMGWitness::LoadEventSecondDate() {
  LoadEventDate();
  SecondDateShared = false;
  if (!OwnSecondDate) OwnSecondDate = WTMGDate::CreateLong(coll_.Events() ? coll_.Events()->SrtDate(event_) : "");
}

std::string WTMGWitness::GetEventDescription() {
  Resolve();
  if (event_ == 0) return {};
  std::string text;
  if (tag_ > 0 && coll_.TagTypes()) text = coll_.TagTypes()->GetTagTypeName(tag_) + ": ";
  if (principal1_ > 0) text += coll_.GetDisplayNameOf(principal1_);
  if (principal2_ > 0) text += ", " + coll_.GetDisplayNameOf(principal2_);
  // The events table needs no check here: event_ above 0 can come from Resolve alone, which found
  // the row in that table.
  const std::int32_t place = coll_.Events()->PlaceNum(event_);
  if (place > 0) text += ", " + coll_.PlaceText(place);
  return text;
}

std::int32_t WTMGWitness::GetWitnessPrincipal1() {
  Resolve();
  return principal1_;
}

std::int32_t WTMGWitness::GetWitnessPrincipal2() {
  Resolve();
  return principal2_;
}

// ----------------------------------------------------------------- marriage

WTMGMarriage::WTMGMarriage(WTMGCollection& collection, std::int32_t family)
    : WABSMarriage(family), coll_(collection) {
  WFamLinks* f = coll_.GetFamilyLinks();
  // An event of 0 means that the family was built without a marriage event; its date, place text,
  // citations and note are then empty.
  event_ = f ? f->GetFamEventID(family) : 0;
  ChildCount = f ? f->GetFamChildCount(family) : 0;
  if (event_ > 0) citations_ = EventCitations(coll_, event_);
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

void WTMGMarriage::LoadMarriageDate() {
  if (!MarriageDate && event_ > 0 && coll_.Events()) MarriageDate = WTMGDate::CreateLong(coll_.Events()->EDate(event_));
}

void WTMGMarriage::LoadMarriageSecondDate() {
  LoadMarriageDate();
  SecondDateShared = false;
  if (!OwnSecondDate && event_ > 0 && coll_.Events())
    OwnSecondDate = WTMGDate::CreateLong(coll_.Events()->SrtDate(event_));
}

std::int32_t WTMGMarriage::GetHusband() {
  WFamLinks* f = coll_.GetFamilyLinks();
  return f ? f->GetFamHusband(Number) : 0;
}

std::int32_t WTMGMarriage::GetWife() {
  WFamLinks* f = coll_.GetFamilyLinks();
  return f ? f->GetFamWife(Number) : 0;
}

std::int32_t WTMGMarriage::GetChild(std::int32_t n) {
  WFamLinks* f = coll_.GetFamilyLinks();
  return f ? f->GetFamChild(Number, n) : 0;
}

void WTMGMarriage::SortChildren() {
  // Sorts in the collection's link table, which GetChild reads, so child numbers taken before this
  // call may stand for other children afterwards.
  if (WFamLinks* f = coll_.GetFamilyLinks()) f->SortFamChildren(Number, &coll_);
}

std::string WTMGMarriage::GetMarriagePlaceText() {
  if (event_ <= 0 || !coll_.Events()) return {};
  return coll_.PlaceText(coll_.Events()->PlaceNum(event_));
}

std::unique_ptr<WABSCitation> WTMGMarriage::GetMarriageCitation(std::int32_t n) {
  return CitationAt(coll_, citations_, n);
}

std::unique_ptr<WABSNote> WTMGMarriage::GetMarriageNote() {
  if (event_ <= 0 || !coll_.Events()) return nullptr;
  const std::int32_t block = coll_.Events()->FootMemo(event_);
  // A memo block of 0 or less means no memo. The TMGTagSent option plays no part here, so a
  // marriage note holds the memo text without a sentence.
  if (block <= 0) return nullptr;
  return std::make_unique<WTMGNote>(coll_.Memo('G', block));
}

// Collects the sealings of this couple by walking the events of one partner, the husband when
// there is one.
void WTMGMarriage::GatherSealings() {
  if (sealingsGathered_) return;
  sealingsGathered_ = true;
  const std::int32_t husband = GetHusband(), wife = GetWife();
  const std::int32_t person = husband > 0 ? husband : wife;
  const WTMGTabG* g = coll_.Events();
  if (person <= 0 || !g || !coll_.People()) return;
  const std::int32_t id = coll_.People()->PerNo(person);
  if (id <= 0) return;
  for (std::int32_t pos = g->FirstEventOfPerson(id), n = g->EventPositionCount(); pos > 0 && pos <= n; ++pos) {
    const std::int32_t row = g->SortedEventRow(pos);
    std::int32_t type, per1, per2;
    g->GetEventPrincipals(row, type, per1, per2);
    if (per1 != id) break;
    if (type != 33) continue;
    // Both principals must match the couple in this order. An absent wife is 0, as is a second
    // principal who is no individual here, so those two match each other.
    if (coll_.PersonToIndividual(per1) == husband && coll_.PersonToIndividual(per2) == wife) {
      // Checked before adding, so the list stops at MaxSealings and further sealings are not
      // listed.
      if (sealings_.size() >= MaxSealings) break;
      sealings_.push_back(row);
    }
  }
}

std::int32_t WTMGMarriage::GetSealingCount() {
  GatherSealings();
  return static_cast<std::int32_t>(sealings_.size());
}

std::unique_ptr<WABSLDSEvent> WTMGMarriage::GetSealing(std::int32_t n) {
  GatherSealings();
  if (n < 1 || n > static_cast<std::int32_t>(sealings_.size())) return nullptr;
  // GatherSealings takes in type 33 alone, so the tag type can be given as a constant.
  return std::make_unique<WTMGLDSEvent>(coll_, sealings_[static_cast<std::size_t>(n - 1)], 33);
}

// --------------------------------------------------------------------- name

WTMGName::WTMGName(WTMGCollection* collection, std::int32_t nameRow) : coll_(collection), row_(nameRow) {
  // A null collection is allowed and leaves an empty name; GetNameCitation and GetNameNote check
  // for it as well.
  if (!coll_ || !coll_->Names()) return;
  const WTMGTabN& names = *coll_->Names();
  const std::vector<std::string> parts = TMGSplitValues(coll_->Memo('N', names.NameMemo(row_)));
  // The name memo holds its parts by position: surname, prefix, given name, suffix. A memo with
  // three parts has no parts[3], so the suffix is empty.
  auto part = [&](std::size_t i) { return i < parts.size() ? TMGTrim(parts[i]) : std::string(); };
  surname_ = part(0);
  prefix_ = part(1);
  given_ = part(2);
  suffix_ = part(3);
  if (coll_->Citations()) citations_ = coll_->Citations()->GetCitations(0, names.RecNo(row_));
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

std::unique_ptr<WABSCitation> WTMGName::GetNameCitation(std::int32_t n) {
  return coll_ ? CitationAt(*coll_, citations_, n) : nullptr;
}

std::unique_ptr<WABSNote> WTMGName::GetNameNote() {
  if (!coll_ || !coll_->Names()) return nullptr;
  const std::string memo = coll_->Memo('N', coll_->Names()->NoteMemo(row_));
  return memo.empty() ? nullptr : std::make_unique<WTMGNote>(memo);
}

// ------------------------------------------------------------ place, source

WTMGPlace::WTMGPlace(const WTMGCollection& collection, std::int32_t placeNumber)
    : text_(collection.PlaceText(placeNumber)) {}

// Gathers what the description is built from: the INFO memo with its values, and a sentence
// template. The source's own template, named by FFORM, comes first; without one, the footnote of
// its source type is used. A row of 0 reads as empty from the table.
WTMGSource::WTMGSource(WTMGCollection& collection, std::int32_t row) : coll_(collection), row_(row) {
  const WTMGDBF* m = coll_.Sources();
  if (!m) return;
  info_ = coll_.Memo('M', m->GetRowIntByName(row_, "INFO"));
  values_ = TMGSplitValues(info_);
  const std::int32_t form = m->GetRowIntByName(row_, "FFORM");
  if (form > 0) {
    template_ = coll_.Memo('M', form);
  } else if (const WTMGTabA* a = coll_.SourceTypes()) {
    const std::int32_t type = a->FindSourceType(coll_.Sources()->Type(row_));
    if (type > 0) template_ = coll_.Memo('A', a->GetSourceTypeFootnote(type));
  }
}

// Gives an object even for an unknown identifier: IDToRow then answers 0 and the title,
// abbreviation and text read as empty.
std::unique_ptr<WTMGSource> WTMGSource::FromID(WTMGCollection& collection, std::int32_t id) {
  return std::make_unique<WTMGSource>(collection, collection.Sources() ? collection.Sources()->IDToRow(id) : 0);
}

// Values count from 1, so Value(1) is the first one; a number outside the list gives an empty
// text.
std::string WTMGSource::Value(std::size_t n) const { return n >= 1 && n <= values_.size() ? values_[n - 1] : std::string(); }

std::string WTMGSource::GetSourceTitle() {
  return coll_.Sources() ? coll_.Memo('M', coll_.Sources()->GetRowIntByName(row_, "TITLE")) : std::string();
}

std::string WTMGSource::GetSourceAbbreviation() {
  return coll_.Sources() ? TMGTrim(coll_.Sources()->GetRowTextByName(row_, "ABBREV")) : std::string();
}

std::unique_ptr<WABSNote> WTMGSource::GetSourceText() {
  if (!coll_.Sources()) return nullptr;
  const std::string text = coll_.Memo('M', coll_.Sources()->GetRowIntByName(row_, "TEXT"));
  return text.empty() ? nullptr : std::make_unique<WTMGNote>(text);
}

bool WTMGSource::SourceHasText() {
  // Reads the memo itself, as a block number may point past the end of the file and yield nothing;
  // this way the answer agrees with GetSourceText.
  return coll_.Sources() && !coll_.Memo('M', coll_.Sources()->GetRowIntByName(row_, "TEXT")).empty();
}

// Built anew on each call, from the template chosen in the constructor and the INFO memo in its
// unsplit form.
std::string WTMGSource::GetSourceDescription() { return WTMGSourceSent(coll_, template_, info_).GetSentenceText(); }

std::unique_ptr<WABSNote> WTMGSource::GetSourceDescriptionNote() {
  const std::string text = GetSourceDescription();
  return text.empty() ? nullptr : std::make_unique<WTMGNote>(text);
}

std::unique_ptr<WABSNote> WTMGCitation::GetCitationNote() {
  if (!coll_.Citations()) return nullptr;
  const std::string memo = coll_.Memo('S', coll_.Citations()->SubSourceMemo(row_));
  return memo.empty() ? nullptr : std::make_unique<WTMGNote>(memo);
}

std::unique_ptr<WABSSource> WTMGCitation::GetCitationSource() {
  // This is a source identifier, not a row; FromID turns it into a row through the key index. An
  // identifier of 0 or less gives no source.
  const std::int32_t id = coll_.Citations() ? coll_.Citations()->MajSource(row_) : 0;
  if (id <= 0) return nullptr;
  return WTMGSource::FromID(coll_, id);
}
