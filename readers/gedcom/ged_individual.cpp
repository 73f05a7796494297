#include "readers/gedcom/ged_individual.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "model/date.h"
#include "model/family_links.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_functions.h"
#include "readers/gedcom/ged_records.h"
#include "readers/gedcom/ged_text.h"
#include "readers/ind_links.h"

namespace {

constexpr std::size_t kMaxOtherEvents = 499;

// Tags of the "other" events, gathered in file order.
const char* const kOtherEventTags[] = {"SSN ", "CHRA", "PROB", "EDUC", "GRAD", "CONF", "EMIG", "NCHI",
                                       "RELI", "IMMI", "RESI", "NATI", "RETI", "WILL", "CONL", "TITL",
                                       "CREM", "FCOM", "BAPM", "ORDN", "EVEN", "ASSO", "ADOP", "PROP",
                                       "DSCR", "BLES", "CENS", "CAST", "OCCU", "NATU"};

// Whether a tag word (WGEDTextMMF::TagWord) is one of the other events':
// a table of the words, placed by a hash of each.
bool IsOtherEventTag(std::uint32_t word) {
  if (word == 0) return false; // the table's empty slots
  constexpr std::size_t kSlots = 128;
  static const std::array<std::uint32_t, kSlots> slots = [] {
    std::array<std::uint32_t, kSlots> table{};
    for (const char* tag : kOtherEventTags) {
      const std::uint32_t w = GedTagWord(tag);
      std::size_t at = (w * 2654435761u) >> 25;
      while (table[at] != 0) at = (at + 1) % kSlots;
      table[at] = w;
    }
    return table;
  }();
  for (std::size_t at = (word * 2654435761u) >> 25;; at = (at + 1) % kSlots) {
    if (slots[at] == word) return true;
    if (slots[at] == 0) return false;
  }
}

// GetLineLevel of a line, the usual one digit before a blank read in place.
int LevelOf(const WGEDTextMMF& text, const char* line) {
  if (text.TextEnd() - line >= 2 && line[0] >= '0' && line[0] <= '9' && (line[1] == ' ' || line[1] == '\t'))
    return line[0] - '0';
  return text.GetLineLevel(line);
}

// FirstValueByte(line, 6) of a level-1 line whose tag word was read: its
// level and tag letters hold no break, so only the second and the sixth
// byte could end it before the value.
const char* ValueByteOfTagLine(const WGEDTextMMF& text, const char* line) {
  const char* end = text.TextEnd();
  if (end - line < 7 || ged_text::IsBreak(line[1])) return text.FirstValueByte(line, 6);
  if (ged_text::IsBreak(line[5])) return nullptr;
  const char* p = line + 6;
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p < end && !ged_text::IsBreak(*p) ? p : nullptr;
}

const char* At(const char* record, std::uint16_t distance) { return distance ? record + distance : nullptr; }

} // namespace

namespace {

// The lines an individual's entry keeps, in the entry's order.
enum { kName, kAfn, kNote, kBirt, kChr, kDeat, kBuri, kChan, kBapl, kEndl, kSlgc, kLines };

// What the first visit of an individual record finds: each line as its
// distance from the record's start (0 for none).
struct FirstVisit {
  std::array<std::uint32_t, kLines> Lines{};
  char Sex = 'U';
  std::uint8_t Flags = GedEntryFilled;
};

// The first visit's one walk over a record's lines, for every form of
// line. Most lines read plainly (a one-digit level, a blank, then at least
// the four tag bytes) and are read in place; any other line (an indent is
// passed over by the walk itself; a tab after the level, a level of two
// digits, a cross-reference before the tag, a line at the data's very end)
// is read through the text's own routines, which answer as TagIs does.
void WalkRecord(const WGEDTextMMF& text, const char* record, FirstVisit& out) {
  const char* const end = text.TextEnd();
  auto& lines = out.Lines;
  std::uint8_t flags = GedEntryFilled;
  char sex = 'U';
  // A later vital event replaces an earlier one only when it has a date or
  // place beneath it, or the earlier one has neither: an empty "1 BIRT"
  // after a dated one must not hide the birth. Whether it has them is seen
  // as the walk comes to the lines beneath it, so that they are read once:
  // the event waits for its answer until its sub-lines end.
  std::array<bool, kLines> detail{};
  int pending = -1;
  std::uint32_t pendingLine = 0;
  const auto settle = [&](bool d) {
    if (!lines[pending] || d || !detail[pending]) {
      lines[pending] = pendingLine;
      detail[pending] = d;
    }
    pending = -1;
  };
  // The first other event while its sub-lines are walked, when its own
  // value would be its note (GedEntrySureNote): a note line beneath it
  // takes that place and may point to nothing.
  bool sureNoteOpen = false;
  constexpr std::uint32_t kNoteWord = GedTagWord("NOTE"), kSnotWord = GedTagWord("SNOT");
  constexpr std::uint8_t kBoth = GedEntryAnyNote | GedEntryAnySource;
  constexpr std::uint8_t kEventBoth = GedEntryOtherEvents | GedEntryAnyNote;
  for (const char* l = record;;) {
    l = ged_text::NextLineStart(l, end);
    if (l >= end || *l == '0') break;
    int level;
    std::uint32_t word;
    const bool plain = end - l >= 8 && l[1] == ' ' && l[0] >= '1' && l[0] <= '9' && l[2] != '@';
    if (plain) {
      level = l[0] - '0';
      const char c5 = l[5];
      word = static_cast<std::uint32_t>(static_cast<unsigned char>(l[2])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(l[3])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(l[4])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(c5 == '\t' || ged_text::IsBreak(c5) ? ' ' : c5))
                 << 24;
    } else {
      level = LevelOf(text, l);
      word = text.TagWord(l);
    }
    // The value's first byte of a level-1 line, where one is asked for.
    const auto valueByte = [&] { return plain ? ValueByteOfTagLine(text, l) : text.FirstValueByte(l, 6); };
    if (sureNoteOpen) {
      if (level <= 1) {
        sureNoteOpen = false;
      } else if (word == kNoteWord || word == kSnotWord) {
        flags &= static_cast<std::uint8_t>(~GedEntrySureNote);
        sureNoteOpen = false;
      }
    }
    if (pending >= 0) {
      if (level <= 1) settle(false);
      else if (level == 2 && (word == GedTagWord("DATE") || word == GedTagWord("PLAC"))) settle(true);
    }
    // At every level: whether a note or a citation can be anywhere in the
    // record.
    if ((flags & kBoth) != kBoth) {
      if (word == GedTagWord("SOUR")) flags |= GedEntryAnySource;
      else if (word == kNoteWord || (word == kSnotWord && text.IsSharedNoteLine(l))) flags |= GedEntryAnyNote;
    }
    if (*l != '1') continue;
    const auto here = static_cast<std::uint32_t>(l - record);
    // An event's own value reads as its note (WGEDVitEvent): each event
    // line is asked once, where its tag is recognised below.
    const auto eventValue = [&] {
      if (!(flags & GedEntryAnyNote) && valueByte()) flags |= GedEntryAnyNote;
    };
    const auto vital = [&](int which) {
      eventValue();
      // An event still waiting here, or one whose level is not 1 (a level
      // character '1' before more digits), asks its sub-lines at once.
      if (pending >= 0) settle(text.HasDateOrPlace(record + pendingLine));
      pending = which;
      pendingLine = here;
      if (level != 1) settle(text.HasDateOrPlace(l));
    };
    const auto note = [&] {
      if (!lines[kNote]) lines[kNote] = here;
      else flags |= GedEntryManyNotes;
    };
    switch (word) {
    case GedTagWord("NAME"):
      if (!lines[kName]) lines[kName] = here;
      break;
    case GedTagWord("NOTE"): note(); break;
    case GedTagWord("SNOT"):
      if (text.IsSharedNoteLine(l)) note();
      break;
    case GedTagWord("SEX "): {
      // "1 SEX" without a value reads as unknown, never as the next line.
      const char* v = valueByte();
      sex = v ? *v : 'U';
      break;
    }
    case GedTagWord("AFN "): lines[kAfn] = static_cast<std::uint32_t>(text.At(l, 6) - record); break;
    case GedTagWord("REFN"): flags |= GedEntryCustomID; break;
    case GedTagWord("BIRT"): vital(kBirt); break;
    case GedTagWord("CHR "): vital(kChr); break;
    case GedTagWord("DEAT"): vital(kDeat); break;
    case GedTagWord("BURI"): vital(kBuri); break;
    case GedTagWord("CHAN"): lines[kChan] = here; break;
    case GedTagWord("BAPL"): case GedTagWord("CONS"): lines[kBapl] = here; break;
    case GedTagWord("ENDL"): lines[kEndl] = here; break;
    case GedTagWord("SLGC"): lines[kSlgc] = here; break;
    default:
      if ((flags & kEventBoth) != kEventBoth && IsOtherEventTag(word)) {
        if (!(flags & GedEntryOtherEvents)) {
          const char* v = valueByte();
          if (v && *v != '@') {
            flags |= GedEntrySureNote;
            sureNoteOpen = true;
          }
        }
        flags |= GedEntryOtherEvents;
        eventValue();
      }
      break;
    }
  }
  if (pending >= 0) settle(text.HasDateOrPlace(record + pendingLine));
  out.Sex = sex;
  out.Flags = flags;
}

// The entry of a first visit, each line as its distance from the record's
// start; false, the entry untouched, when a line lies too far for one.
bool StoreEntry(const FirstVisit& visit, WGEDIndEntry& entry) {
  std::uint32_t far = 0;
  for (const std::uint32_t d : visit.Lines) far |= d;
  if (far > 65535) return false;
  const auto d = [&visit](int k) { return static_cast<std::uint16_t>(visit.Lines[k]); };
  WGEDIndEntry e;
  e.Name = d(kName), e.AFN = d(kAfn), e.Note = d(kNote), e.Birt = d(kBirt), e.Chr = d(kChr);
  e.Deat = d(kDeat), e.Buri = d(kBuri), e.Chan = d(kChan), e.Bapl = d(kBapl), e.Endl = d(kEndl);
  e.Slgc = d(kSlgc);
  e.Sex = visit.Sex;
  e.Flags = visit.Flags;
  entry = e;
  return true;
}

} // namespace

bool FillGedEntry(const WGEDTextMMF& text, const char* record, WGEDIndEntry& entry) {
  if (!text.Contains(record)) return false;
  FirstVisit visit;
  WalkRecord(text, record, visit);
  return StoreEntry(visit, entry);
}

// ----------------------------------------------------------- WGEDIndividual

WGEDIndividual::WGEDIndividual(WGEDCollection& collection, WGEDIndEntry& entry, const char* record,
                               std::int32_t number)
    : WLinkedIndividual(number), coll_(collection), text_(collection.Text()), entry_(entry), record_(record) {
  SetIndividualRecord(number);
}

WGEDIndividual::~WGEDIndividual() { ReleaseIndividual(); }

void WGEDIndividual::ClearIndividualCache() {
  entry_ = WGEDIndEntry();
  lines_ = Lines();
}

void WGEDIndividual::SetIndividualRecord(std::int64_t record) {
  changeDate_.reset();
  changeDateRead_ = false;
  citations_.clear();
  citationsGathered_ = false;
  otherEvents_.clear();
  eventsGathered_ = false;
  if (record < 1) {
    record_ = nullptr;
    lines_ = Lines();
    return;
  }
  Number = static_cast<std::int32_t>(record);
  FillLines();
}

void WGEDIndividual::FillLines() {
  lines_ = Lines();
  if (!record_) return;
  const bool filled = entry_.Flags & GedEntryFilled;
  if (filled && !(entry_.Flags & GedEntryFarLines)) {
    const char* r = record_;
    lines_ = {At(r, entry_.Name), At(r, entry_.AFN),  At(r, entry_.Note), At(r, entry_.Birt),
              At(r, entry_.Chr),  At(r, entry_.Deat), At(r, entry_.Buri), At(r, entry_.Chan),
              At(r, entry_.Bapl), At(r, entry_.Endl), At(r, entry_.Slgc)};
    return;
  }
  static constexpr const char* WGEDIndividual::Lines::* kField[kLines] = {
      &Lines::Name, &Lines::AfnValue, &Lines::Note, &Lines::Birt, &Lines::Chr,  &Lines::Deat,
      &Lines::Buri, &Lines::Chan,     &Lines::Bapl, &Lines::Endl, &Lines::Slgc};
  // The lines of a record too long for distances, as the first visit left them.
  if (filled) {
    if (const WGEDCollection::WGEDFarLines* far = coll_.FarLines(Number)) {
      for (size_t k = 0; k < far->size(); ++k) lines_.*kField[k] = coll_.AtOffset((*far)[k]);
      return;
    }
  }
  FirstVisit visit;
  WalkRecord(text_, record_, visit);
  for (size_t k = 0; k < kLines; ++k) lines_.*kField[k] = visit.Lines[k] ? record_ + visit.Lines[k] : nullptr;
  // A line too far for its distance makes every later visit take the
  // lines kept here instead of a distance that would wrap.
  const bool stored = !filled && StoreEntry(visit, entry_);
  if (stored) return;
  if (!filled) {
    entry_ = WGEDIndEntry();
    entry_.Sex = visit.Sex;
    entry_.Flags = static_cast<std::uint8_t>(visit.Flags | GedEntryFarLines);
  }
  WGEDCollection::WGEDFarLines far{};
  for (size_t k = 0; k < far.size(); ++k)
    far[k] = visit.Lines[k] ? static_cast<std::int32_t>(record_ + visit.Lines[k] - text_.TextStart()) : 0;
  coll_.KeepFarLines(Number, far);
}

std::string WGEDIndividual::GetIndividualID() { return coll_.RecordID(record_); }

std::string WGEDIndividual::GetCustomID() {
  // The first visit saw no REFN line: nothing to walk.
  if ((entry_.Flags & GedEntryFilled) && !(entry_.Flags & GedEntryCustomID)) return std::string();
  std::string id;
  bool found = false;
  text_.ForEachRecordLine(record_, [&](const char* l) {
    if (!found && *l == '1' && text_.TagIs(l, "REFN")) {
      id = text_.GetValueAt(l, 6);
      found = true;
    }
  });
  return id;
}

std::string WGEDIndividual::GetAFN() { return text_.GetLineValue(lines_.AfnValue); }

char WGEDIndividual::GetSex() { return record_ ? entry_.Sex : 'U'; }

WDate* WGEDIndividual::GetChangeDate() {
  if (!changeDateRead_) {
    changeDateRead_ = true;
    if (lines_.Chan) {
      int level = text_.GetLineLevel(lines_.Chan);
      for (const char* l = text_.NextLine(lines_.Chan, true); l; l = text_.NextLine(l, true)) {
        if (text_.GetLineLevel(l) <= level) break;
        if (text_.TagIs(l, "DATE")) {
          changeDate_ = GedDateOfLine(coll_, l);
          break;
        }
      }
    }
  }
  return changeDate_.get();
}

std::unique_ptr<WABSName> WGEDIndividual::GetIndividualName() {
  return lines_.Name ? std::make_unique<WGEDName>(coll_, lines_.Name) : nullptr;
}

void WGEDIndividual::GatherOtherEvents() {
  if (eventsGathered_) return;
  eventsGathered_ = true;
  // The first visit saw none: nothing to walk.
  if ((entry_.Flags & GedEntryFilled) && !(entry_.Flags & GedEntryOtherEvents)) return;
  text_.ForEachRecordLine(record_, [&](const char* l) {
    if (*l != '1' || otherEvents_.size() >= kMaxOtherEvents) return;
    if (IsOtherEventTag(text_.TagWord(l)))
      otherEvents_.push_back(l);
  });
}

std::int32_t WGEDIndividual::GetVitalEventCount(std::int32_t type) {
  switch (type) {
  case EventBirth: return lines_.Birt ? 1 : 0;
  case EventDeath: return lines_.Deat ? 1 : 0;
  case EventChristening: return lines_.Chr ? 1 : 0;
  case EventBurial: return lines_.Buri ? 1 : 0;
  case EventOther: GatherOtherEvents(); return static_cast<std::int32_t>(otherEvents_.size());
  default: return 0;
  }
}

std::unique_ptr<WABSVitEvent> WGEDIndividual::GetVitalEvent(std::int32_t type, std::int32_t n) {
  const char* line = nullptr;
  switch (type) {
  case EventBirth: line = lines_.Birt; break;
  case EventDeath: line = lines_.Deat; break;
  case EventChristening: line = lines_.Chr; break;
  case EventBurial: line = lines_.Buri; break;
  case EventOther:
    GatherOtherEvents();
    if (n >= 1 && static_cast<size_t>(n) <= otherEvents_.size()) line = otherEvents_[static_cast<size_t>(n) - 1];
    break;
  default: break;
  }
  return line ? std::make_unique<WGEDVitEvent>(coll_, line) : nullptr;
}

std::unique_ptr<WABSLDSEvent> WGEDIndividual::GetLDSEvent(std::int32_t ordinance) {
  const char* line = ordinance == LDSBaptism ? lines_.Bapl
                     : ordinance == LDSEndowment ? lines_.Endl
                     : ordinance == LDSSealingToParents ? lines_.Slgc
                                                        : nullptr;
  return line ? std::make_unique<WGEDLDSEvent>(coll_, line) : nullptr;
}

const WIndLinks* WGEDIndividual::Links() { return coll_.GetIndividualLinks(); }

bool WGEDIndividual::GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& fatherRelation,
                                              std::int32_t& motherRelation) {
  family = GetParentFamily(n);
  if (!family) {
    fatherRelation = motherRelation = 0;
    return false;
  }
  fatherRelation = 1; // "Father"
  motherRelation = 7; // "Mother"
  return true;
}

void WGEDIndividual::GatherCitations() {
  if (citationsGathered_) return;
  citationsGathered_ = true;
  text_.ForEachRecordLine(record_, [&](const char* l) {
    if (*l == '1' && citations_.size() < GedMaxCitations && text_.TagIs(l, "SOUR")) citations_.push_back(l);
  });
}

std::int32_t WGEDIndividual::GetIndividualCitationCount() {
  GatherCitations();
  return static_cast<std::int32_t>(citations_.size());
}

std::unique_ptr<WABSCitation> WGEDIndividual::GetIndividualCitation(std::int32_t n) {
  GatherCitations();
  if (n < 1 || static_cast<size_t>(n) > citations_.size()) return nullptr;
  return std::make_unique<WGEDCitation>(coll_, citations_[static_cast<size_t>(n) - 1]);
}

std::unique_ptr<WABSNote> WGEDIndividual::GetIndividualNote() {
  if (!lines_.Note) return nullptr;
  if (!(entry_.Flags & GedEntryManyNotes)) return ReadGedcomNote(coll_, text_, lines_.Note);
  // Several level-1 NOTE lines, read in one walk of the record: each with
  // its own nested notes, the later ones added after an empty line.
  const char* next = nullptr;
  std::unique_ptr<WABSNote> note = ReadOneOfSeveralNotes(coll_, text_, lines_.Note, next);
  if (!note) return nullptr;
  for (const char* l = next; l && *l != '0';) {
    if (*l != '1' || !text_.IsNoteLine(l)) {
      l = text_.NextRecordLine(l);
      continue;
    }
    std::unique_ptr<WABSNote> other = ReadOneOfSeveralNotes(coll_, text_, l, next);
    if (other) {
      note->AddNoteLine("");
      note->AddNoteLine(other->GetNoteText());
    }
    // The walk of a note always moves past its own line.
    l = next;
  }
  return note;
}

std::string WGEDIndividual::GetIndividualRecordText() {
  std::string raw = text_.GetRecordText(record_);
  return coll_.ConvertText(text_.UsesLineFeeds() ? GedLineFeedsToCrLf(raw) : raw);
}

bool WGEDIndividual::GetIndividualNoteSourceRefs(std::vector<std::int32_t>& sources, std::size_t sourceCapacity,
                                                 std::vector<std::int32_t>& notes, std::size_t noteCapacity) {
  return CollectNoteSourceRefs(coll_, text_, record_, sources, sourceCapacity, notes, noteCapacity);
}

// ------------------------------------------------------------- WGEDMarriage

WGEDMarriage::WGEDMarriage(WGEDCollection& collection, std::int32_t number, const char* record)
    : WABSMarriage(number), coll_(collection), text_(collection.Text()), record_(record) {
  if (!record_) throw EIndexError(number);
  WFamLinks* fam = coll_.GetFamilyLinks();
  ChildCount = fam ? fam->GetFamChildCount(number) : 0;
  if (const WGEDFamScan* scan = coll_.FamilyScan(number)) {
    marr_ = coll_.AtOffset(scan->Marr);
    slgs_ = coll_.AtOffset(scan->Slgs);
    note_ = coll_.AtOffset(scan->Note);
    for (std::int32_t k = 0; k < scan->CitationCount; ++k) citations_.push_back(coll_.FamilyCitation(*scan, k));
  }
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

WGEDMarriage::~WGEDMarriage() = default;

void WGEDMarriage::LoadMarriageDate() {
  if (MarriageDate || !marr_) return;
  const char* date = coll_.MarriageDateLine(marr_);
  if (date) MarriageDate = GedDateOfLine(coll_, date);
}

std::int32_t WGEDMarriage::GetHusband() {
  WFamLinks* fam = coll_.GetFamilyLinks();
  return fam ? fam->GetFamHusband(Number) : 0;
}

std::int32_t WGEDMarriage::GetWife() {
  WFamLinks* fam = coll_.GetFamilyLinks();
  return fam ? fam->GetFamWife(Number) : 0;
}

std::int32_t WGEDMarriage::GetChild(std::int32_t n) {
  WFamLinks* fam = coll_.GetFamilyLinks();
  return fam ? fam->GetFamChild(Number, n) : 0;
}

std::int32_t WGEDMarriage::GetSpouseCount() { return (GetHusband() ? 1 : 0) + (GetWife() ? 1 : 0); }

void WGEDMarriage::SortChildren() {
  WFamLinks* fam = coll_.GetFamilyLinks();
  if (fam) fam->SortFamChildren(Number, &coll_);
}

std::unique_ptr<WABSLDSEvent> WGEDMarriage::GetSealing(std::int32_t) {
  return slgs_ ? std::make_unique<WGEDLDSEvent>(coll_, slgs_) : nullptr;
}

std::string WGEDMarriage::GetMarriagePlaceText() {
  return marr_ ? coll_.ConvertText(text_.GetPlaceValue(marr_)) : std::string();
}

std::string WGEDMarriage::GetMarriageRecordText() { return coll_.ConvertText(text_.GetRecordText(record_)); }

std::unique_ptr<WABSCitation> WGEDMarriage::GetMarriageCitation(std::int32_t n) {
  if (n < 1 || static_cast<size_t>(n) > citations_.size()) return nullptr;
  return std::make_unique<WGEDCitation>(coll_, citations_[static_cast<size_t>(n) - 1]);
}

std::unique_ptr<WABSNote> WGEDMarriage::GetMarriageNote() { return ReadGedcomNote(coll_, text_, note_); }

bool WGEDMarriage::GetMarriageNoteSourceRefs(std::vector<std::int32_t>& sources, std::size_t sourceCapacity,
                                             std::vector<std::int32_t>& notes, std::size_t noteCapacity) {
  return CollectNoteSourceRefs(coll_, text_, record_, sources, sourceCapacity, notes, noteCapacity);
}
