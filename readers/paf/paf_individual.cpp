/*
 * Reads one person from a PAF individual record: names, dates, events, notes, citations and links
 * to families. One code path serves the PAF versions by taking most offsets from a Layout table,
 * and a record offset of 0 stands for no person. Parents, spouse families, added events and PAF 5
 * facts are linked chains, and each walk stops at a repeated link and at a cap, so damaged data
 * cannot loop forever. The lists are loaded on first use and kept until SetIndividualRecord gets a
 * new non-zero record.
 */
#include "readers/paf/paf_individual.h"

#include <algorithm>
#include <unordered_set>

#include "model/date.h"
#include "model/text_utils.h"
#include "readers/paf/paf_collection.h"
#include "readers/paf/paf_events.h"

namespace {

bool IsLink(std::int32_t id) { return id != 0 && id != -1; }

// Also the size of the stack array in ForEachParentLink, whose loop must not pass it.
constexpr std::size_t kMaxParentLinks = 16;
constexpr std::size_t kMaxSpouseFamilies = 255;
constexpr std::size_t kMaxOtherEvents = 500;
// Name-or-identifier records walked for one person; a damaged chain ends here.
constexpr std::size_t kMaxFactRecords = 1000;

// Offsets of the individual record: PAF 3/4, PAF 5.
struct Layout {
  std::int64_t Sex, SpouseFamily, ChildLink, Note, Citation, Changed;
  std::int64_t Birth, Christening, Death, Burial, Baptism, Endowment;
  // These are not offsets in the individual record: the first three count from a child-link
  // record, the last three from a family record.
  std::int64_t LinkFamily, LinkNextOfChild, LinkSealing, HusbandOf, HusbandNext, WifeNext;
};
// The values are matched to the fields by position, so a field added to Layout needs its value at
// the same place in both tables. Vital blocks are 38 bytes apart here (22, 60, 98, 136) and 24
// bytes apart in PAF 5.
constexpr Layout k34 = {0, 218, 222, 226, 234, 258, 22, 60, 98, 136, 174, 196, 1, 9, 17, 5, 77, 81};
constexpr Layout k5 = {202, 4, 8, 12, 16, 20, 64, 88, 112, 136, 160, 181, 0, 8, 16, 4, 16, 20};

// Calls visit(link) for each child link of the individual record at
// `record`, in order; the walk stops at a link passed before and at the cap.
template <typename Visit>
void ForEachParentLink(WPAFCollection& c, std::int64_t record, const Layout& l, Visit&& visit) {
  std::int32_t passed[kMaxParentLinks];
  std::size_t count = 0;
  std::int32_t link = c.Read32(record + l.ChildLink);
  while (IsLink(link) && count < kMaxParentLinks) {
    passed[count++] = link;
    // The link is visited before its record is looked up, so a link whose record is gone still
    // counts. It ends the chain, and FamilyOfChildLink gives 0 for it.
    visit(link);
    std::int64_t at = c.ChildLinkRecordOffset(link);
    if (!at) break;
    link = c.Read32(at + l.LinkNextOfChild);
    // A chain 7, 9, 7 visits 7 and 9 and ends here. A terminating 0 or -1 is left to the loop
    // condition.
    if (std::find(passed, passed + count, link) != passed + count) break;
  }
}

// The family of a child link: 0 when the link's record or its family is gone.
std::int32_t FamilyOfChildLink(WPAFCollection& c, const Layout& l, std::int32_t link) {
  std::int64_t at = c.ChildLinkRecordOffset(link);
  if (!at) return 0;
  std::int32_t family = c.Read32(at + l.LinkFamily);
  return c.IsDeletedMarriage(family) ? 0 : family;
}

// Appends the spouse families of the individual record at `record` (rin,
// its own RIN, says which side of each family's chain leads on): the walk
// stops at a family passed before and at the cap, and a family that is
// deleted or outside the count is no family of this person.
void AppendSpouseFamilies(WPAFCollection& c, std::int64_t record, std::int32_t rin, const Layout& l,
                          std::vector<std::int32_t>& families) {
  // The list may already hold entries from the caller. The repeat check, the cap and the removal
  // all apply only from this position on.
  const std::size_t start = families.size();
  std::int32_t m = c.Read32(record + l.SpouseFamily);
  if (!IsLink(m)) return;
  auto stored = [&](std::int32_t f) {
    return std::find(families.begin() + static_cast<std::ptrdiff_t>(start), families.end(), f) != families.end();
  };
  families.push_back(m);
  for (;;) {
    std::int64_t at = c.SpouseFamilyRecordOffset(m);
    if (!at) break;
    // Each family record carries two chains, one for each spouse. If the husband's RIN is this
    // person's, the husband's link leads on, otherwise the wife's does. A wrong rin would
    // therefore walk into the partner's families.
    std::int32_t next = c.Read32(at + (c.Read32(at + l.HusbandOf) == rin ? l.HusbandNext : l.WifeNext));
    if (!IsLink(next) || stored(next) || families.size() - start >= kMaxSpouseFamilies) break;
    families.push_back(next);
    m = next;
  }
  // Removed only after the walk, because a deleted family may still link to later ones and must
  // stay in the list for the repeat check. The cap therefore counts deleted families as well.
  families.erase(std::remove_if(families.begin() + static_cast<std::ptrdiff_t>(start), families.end(),
                                [&](std::int32_t f) { return c.IsDeletedMarriage(f); }),
                 families.end());
}

} // namespace

// Does the same walks as the person's own getters without building an object, for callers that
// have just a record and a RIN. Both lists are appended to, and record 0 leaves them as they are.
void WPAFIndividual::AppendFamiliesOf(WPAFCollection& c, std::int64_t record, std::int32_t rin,
                                      std::vector<std::int32_t>& parentFamilies,
                                      std::vector<std::int32_t>& spouseFamilies) {
  if (!record) return;
  const Layout& l = c.IsPaf5() ? k5 : k34;
  // One entry is added for each link, with 0 where the family is gone, so callers must expect
  // zeros among the parent families. Spouse families are filtered instead.
  ForEachParentLink(c, record, l, [&](std::int32_t link) { parentFamilies.push_back(FamilyOfChildLink(c, l, link)); });
  AppendSpouseFamilies(c, record, rin, l, spouseFamilies);
}

WPAFIndividual::WPAFIndividual(WPAFCollection& c, std::int64_t record, std::int32_t rin)
    : WABSIndividual(rin), coll_(c), rin_(rin), v5_(c.IsPaf5()) {
  SetIndividualRecord(record);
  // The extension is looked up by RIN, not by record, and SetIndividualRecord does not touch it.
  extension_ = c.IndividualExtensionOffset(rin);
}

// Defined here, where WDate is a complete type, as destroying the date pointers requires.
WPAFIndividual::~WPAFIndividual() = default;

void WPAFIndividual::SetIndividualRecord(std::int64_t record) {
  // Each loaded flag has to be cleared along with its list, since a flag left set would keep the
  // getters from reading the new record. Pointers handed out earlier by GetCreateDate and
  // GetChangeDate become invalid here.
  if (record != 0) {
    createDate_.reset();
    changeDate_.reset();
    datesLoaded_ = false;
    spousesLoaded_ = false;
    spouseFamilies_.clear();
    citations_ = WPAFCitationList();
    parentsLoaded_ = false;
    parentLinks_.clear();
    eventsLoaded_ = false;
    otherEvents_.clear();
  }
  record_ = record;
}

std::string WPAFIndividual::GetCustomID() {
  if (!record_) return {};
  // PAF 3/4 keep this in a fixed field of 11 bytes, followed directly by the 13 bytes read in
  // GetAFN (270 + 11 = 281). PAF 5 keeps both in the fact chain.
  return v5_ ? FindFactText(11) : coll_.Convert(coll_.ReadField(record_ + 270, 11));
}

std::string WPAFIndividual::GetAFN() {
  if (!record_) return {};
  return v5_ ? FindFactText(10) : coll_.Convert(coll_.ReadField(record_ + 281, 13));
}

// Returns the text of the first fact record of the given kind, or an empty string. A record holds
// the next id at offset 0, its kind at 12, the text length at 13 and the text from 15 on.
std::string WPAFIndividual::FindFactText(std::uint8_t kind) {
  if (!record_) return {};
  std::unordered_set<std::int32_t> seen;
  // The insert both records the id and ends the loop when the id was seen before.
  for (std::int32_t id = coll_.Read32(record_); IsLink(id) && seen.size() < kMaxFactRecords && seen.insert(id).second;
       id = coll_.Read32(id)) {
    // These ids are used directly as file offsets, so they must lie inside the file before
    // anything is read from them.
    if (id < 0 || id >= coll_.FileSize()) break;
    if (coll_.Read8(std::int64_t(id) + 12) == kind) {
      // The mask keeps the length within 0 to 65535, and the cap then limits it: a stored length
      // of 300 reads 256 bytes.
      std::int64_t length = std::min<std::int64_t>(coll_.Read16(std::int64_t(id) + 13) & 0xFFFF, 256);
      return Utf8ToAnsi(coll_.ReadField(std::int64_t(id) + 15, length));
    }
  }
  return {};
}

char WPAFIndividual::GetSex() {
  if (!record_) return ' ';
  return static_cast<char>(coll_.Read8(record_ + (v5_ ? k5 : k34).Sex));
}

// A zero field means no date was stored. A converted day with year 0 counts as none too.
std::unique_ptr<WDate> WPAFIndividual::SecondsDate(std::int64_t at) {
  std::int32_t seconds = coll_.Read32(at);
  if (seconds == 0) return nullptr;
  WCalendarDay day = UnixSecondsToDate(seconds);
  if (day.Year == 0) return nullptr;
  auto date = std::make_unique<WDate>();
  date->SetDayMonthYear(day.Day, day.Month, day.Year);
  return date;
}

WDate* WPAFIndividual::GetCreateDate() {
  if (!record_ || v5_) return nullptr;
  // GetChangeDate loads both dates under one flag, so it is called here for that effect and its
  // result is ignored.
  if (!datesLoaded_) GetChangeDate();
  return createDate_.get();
}

// The object keeps ownership of the returned date. The flag is set before reading, so an absent
// date is not read again.
WDate* WPAFIndividual::GetChangeDate() {
  if (!record_) return nullptr;
  if (!datesLoaded_) {
    datesLoaded_ = true;
    if (!v5_) createDate_ = SecondsDate(record_ + 254);
    changeDate_ = SecondsDate(record_ + (v5_ ? k5 : k34).Changed);
  }
  return changeDate_.get();
}

std::unique_ptr<WABSName> WPAFIndividual::GetIndividualName() {
  if (!record_) return nullptr;
  return std::make_unique<WPAFName>(coll_, record_, extension_);
}

void WPAFIndividual::LoadOtherEvents() {
  if (eventsLoaded_) return;
  eventsLoaded_ = true;
  // The chain starts in the main record in PAF 5 and in the extension in PAF 4, where a person
  // without an extension has no added events. PAF 3 is left out altogether.
  if (!record_ || coll_.Version() == 3) return;
  std::int32_t id = v5_ ? coll_.Read32(record_ + 28) : extension_ ? coll_.Read32(extension_ + 4) : 0;
  std::unordered_set<std::int32_t> seen;
  while (IsLink(id) && otherEvents_.size() < kMaxOtherEvents && seen.insert(id).second) {
    // The stored value is the record's offset, not its id, as FromEventRecord expects. A missing
    // record ends the chain, because the next id is kept inside it.
    std::int64_t record = coll_.EventRecordOffset(id);
    if (!record) break;
    otherEvents_.push_back(record);
    id = coll_.Read32(record);
  }
}

std::int32_t WPAFIndividual::GetVitalEventCount(std::int32_t type) {
  // A standard event counts as 1 whether or not it was recorded, so GetVitalEvent can still return
  // null for it.
  if (type != EventOther) return 1;
  LoadOtherEvents();
  return static_cast<std::int32_t>(otherEvents_.size());
}

// An event exists if its date field starts with a non-zero value or it has a place id. Citations
// alone do not make one.
std::unique_ptr<WABSVitEvent> WPAFIndividual::MakeVitalEvent(std::int64_t block) {
  if (!record_) return nullptr;
  bool present = coll_.Read32(block) != 0;
  if (v5_) present = present || coll_.Read32(block + 12) != 0;
  else
    for (int k = 0; k < 4; ++k) present = present || coll_.Read32(block + 6 + 4 * k) != 0;
  return present ? std::make_unique<WPAFVitEvent>(coll_, block) : nullptr;
}

// Only the date field decides, unlike for vital events: an ordinance with a temple but no date
// gives null.
std::unique_ptr<WABSLDSEvent> WPAFIndividual::MakeLDSEvent(std::int64_t block) {
  // PAF 4's main record holds the date and temple; the extension adds
  // only the place levels, so an ordinance is there without it.
  if (!record_ || coll_.Read32(block) == 0) return nullptr;
  return std::make_unique<WPAFLDSEvent>(coll_, block, extension_);
}

std::unique_ptr<WABSVitEvent> WPAFIndividual::GetOtherEvent(std::int32_t n) {
  LoadOtherEvents();
  // Events are numbered from 1, so n = 1 reads index 0, and 0 or a number past the end gives null.
  if (n < 1 || n > static_cast<std::int32_t>(otherEvents_.size())) return nullptr;
  return WPAFVitEvent::FromEventRecord(coll_, otherEvents_[static_cast<std::size_t>(n - 1)]);
}

std::unique_ptr<WABSVitEvent> WPAFIndividual::GetVitalEvent(std::int32_t type, std::int32_t n) {
  const Layout& l = v5_ ? k5 : k34;
  // With no record these sums are meaningless offsets, but MakeVitalEvent checks record_ before it
  // reads. Only EventOther uses n.
  switch (type) {
  case EventBirth: return MakeVitalEvent(record_ + l.Birth);
  case EventDeath: return MakeVitalEvent(record_ + l.Death);
  case EventChristening: return MakeVitalEvent(record_ + l.Christening);
  case EventBurial: return MakeVitalEvent(record_ + l.Burial);
  case EventOther: return GetOtherEvent(n);
  default: return nullptr;
  }
}

std::unique_ptr<WABSLDSEvent> WPAFIndividual::GetLDSEvent(std::int32_t ordinance) {
  if (!record_) return nullptr;
  const Layout& l = v5_ ? k5 : k34;
  if (ordinance == LDSBaptism) return MakeLDSEvent(record_ + l.Baptism);
  if (ordinance == LDSEndowment) return MakeLDSEvent(record_ + l.Endowment);
  if (ordinance == LDSSealingToParents) {
    // The sealing is stored with the child link, not with the person, and it is taken from the
    // first link only.
    std::int32_t link = coll_.Read32(record_ + l.ChildLink);
    if (!IsLink(link)) return nullptr;
    std::int64_t record = coll_.ChildLinkRecordOffset(link);
    return record ? MakeLDSEvent(record + l.LinkSealing) : nullptr;
  }
  return nullptr;
}

void WPAFIndividual::LoadParentFamilies() {
  if (parentsLoaded_) return;
  parentsLoaded_ = true;
  if (!record_) return;
  // The links are kept rather than the families, and GetParentFamily resolves each one when asked.
  // The count therefore includes links whose family is deleted.
  ForEachParentLink(coll_, record_, v5_ ? k5 : k34, [this](std::int32_t link) { parentLinks_.push_back(link); });
}

std::int32_t WPAFIndividual::GetParentFamilyCount() {
  LoadParentFamilies();
  return static_cast<std::int32_t>(parentLinks_.size());
}

std::int32_t WPAFIndividual::GetParentFamily(std::int32_t n) {
  // 0 is returned for a number out of range and also for a link whose family is gone, so a caller
  // looping up to the count must skip zeros.
  if (n < 1 || n > GetParentFamilyCount()) return 0;
  return FamilyOfChildLink(coll_, v5_ ? k5 : k34, parentLinks_[static_cast<std::size_t>(n - 1)]);
}

bool WPAFIndividual::GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& fatherRelation,
                                              std::int32_t& motherRelation) {
  // The relations are fixed values, not read from the record, and the result is true even when
  // family comes back 0. Callers have to test family.
  family = GetParentFamily(n);
  fatherRelation = 1;
  motherRelation = 7;
  return true;
}

std::int32_t WPAFIndividual::GetSpouseFamilyCount() {
  if (spousesLoaded_) return static_cast<std::int32_t>(spouseFamilies_.size());
  // Set before the walk, so a person without spouse families is not walked again.
  spousesLoaded_ = true;
  if (record_) AppendSpouseFamilies(coll_, record_, rin_, v5_ ? k5 : k34, spouseFamilies_);
  return static_cast<std::int32_t>(spouseFamilies_.size());
}

std::int32_t WPAFIndividual::GetSpouseFamily(std::int32_t n) {
  if (n < 1 || n > GetSpouseFamilyCount()) return 0;
  return spouseFamilies_[static_cast<std::size_t>(n - 1)];
}

// Tests the raw link, not the loaded list, and is false without a record. HasNoSpouseFamily works
// alike, so a person whose only family is deleted has a count of 0 there and yet is not reported
// as having none.
bool WPAFIndividual::HasNoParents() { return record_ && coll_.Read32(record_ + (v5_ ? k5 : k34).ChildLink) == 0; }

bool WPAFIndividual::HasNoSpouseFamily() {
  return record_ && coll_.Read32(record_ + (v5_ ? k5 : k34).SpouseFamily) == 0;
}

std::int32_t WPAFIndividual::GetIndividualCitationCount() {
  if (!record_) return 0;
  citations_.Load(coll_, coll_.Read32(record_ + (v5_ ? k5 : k34).Citation));
  return citations_.Count();
}

std::unique_ptr<WABSCitation> WPAFIndividual::GetIndividualCitation(std::int32_t n) {
  // Loads the list that Get reads from.
  GetIndividualCitationCount();
  return citations_.Get(coll_, n);
}

std::unique_ptr<WABSNote> WPAFIndividual::GetIndividualNote() {
  if (!record_) return nullptr;
  return MakePafNoteIfLinked(coll_, coll_.Read32(record_ + (v5_ ? k5 : k34).Note));
}

// -------------------------------------------------------------------- names

WPAFName::WPAFName(WPAFCollection& c, std::int64_t record, std::int64_t extension)
    : coll_(c), record_(record), extension_(extension) {}

// Splits the single PAF 5 name text at its slashes, once per object: "John /Smith/ Jr" gives
// "John", "Smith" and "Jr". The text comes from the first record of the chain that FindFactText
// walks.
void WPAFName::SplitPaf5Name() {
  if (split_) return;
  split_ = true;
  std::int32_t id = coll_.Read32(record_);
  if (!IsLink(id) || id < 0) return;
  std::int64_t length = std::min<std::int64_t>(coll_.Read16(std::int64_t(id) + 13) & 0xFFFF, 256);
  std::string text;
  if (std::int64_t(id) + 15 < coll_.FileSize()) {
    // The length is cut to what is left of the file, so a damaged length cannot lead the loop past
    // the end.
    std::int64_t room = std::min(length, coll_.FileSize() - (std::int64_t(id) + 15));
    for (std::int64_t i = 0; i < room; ++i) text += static_cast<char>(coll_.Read8(std::int64_t(id) + 15 + i));
  }
  auto part = [](const std::string& s) { return FirstChars(Utf8ToAnsi(s), 255); };
  // The split is done on the raw UTF-8 bytes, where a slash byte is never part of a longer
  // character. Each part is converted and limited to 255 characters afterwards.
  std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    given_ = PafTrim(part(text));
    return;
  }
  given_ = PafTrim(part(text.substr(0, slash)));
  std::size_t second = text.find('/', slash + 1);
  // Without a second slash the rest of the text is the surname and the suffix stays empty. Unlike
  // the other two parts, the surname is not trimmed.
  surname_ = part(text.substr(slash + 1, second == std::string::npos ? std::string::npos : second - slash - 1));
  if (second != std::string::npos) suffix_ = PafTrim(part(text.substr(second + 1)));
}

std::string WPAFName::GetSurname() {
  if (coll_.IsPaf5()) {
    SplitPaf5Name();
    return surname_;
  }
  return coll_.ConvertedText(coll_.Read32(record_ + 1));
}

std::string WPAFName::GetGivenName() {
  if (coll_.IsPaf5()) {
    SplitPaf5Name();
    return given_;
  }
  std::string text = coll_.ReadText(coll_.Read32(record_ + 5));
  // Up to three given-name ids follow the surname's id at offset 1: 5, 9 and 13. They are joined
  // as raw ANSEL and converted once, like place levels.
  for (std::int64_t at : {9, 13}) {
    std::int32_t id = coll_.Read32(record_ + at);
    if (IsLink(id)) text += " " + coll_.ReadText(id);
  }
  return AnselToAnsi(text);
}

std::string WPAFName::GetNamePrefix() {
  // Only PAF 4 has this field, and only in the extension, so other versions and people without one
  // give an empty prefix.
  if (coll_.Version() != 4 || !extension_) return {};
  return coll_.ConvertedText(coll_.Read32(extension_ + 28));
}

std::string WPAFName::GetNameSuffix() {
  if (coll_.IsPaf5()) {
    SplitPaf5Name();
    return suffix_;
  }
  return coll_.ConvertedText(coll_.Read32(record_ + 17));
}
