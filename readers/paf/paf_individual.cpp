#include "readers/paf/paf_individual.h"

#include <algorithm>
#include <unordered_set>

#include "model/date.h"
#include "model/text_utils.h"
#include "readers/paf/paf_collection.h"
#include "readers/paf/paf_events.h"

namespace {

bool IsLink(std::int32_t id) { return id != 0 && id != -1; }

constexpr std::size_t kMaxParentLinks = 16;
constexpr std::size_t kMaxSpouseFamilies = 255;
constexpr std::size_t kMaxOtherEvents = 500;
// Name-or-identifier records walked for one person; a damaged chain ends here.
constexpr std::size_t kMaxFactRecords = 1000;

// Offsets of the individual record: PAF 3/4, PAF 5.
struct Layout {
  std::int64_t Sex, SpouseFamily, ChildLink, Note, Citation, Changed;
  std::int64_t Birth, Christening, Death, Burial, Baptism, Endowment;
  std::int64_t LinkFamily, LinkNextOfChild, LinkSealing, HusbandOf, HusbandNext, WifeNext;
};
constexpr Layout k34 = {0, 218, 222, 226, 234, 258, 22, 60, 98, 136, 174, 196, 1, 9, 17, 5, 77, 81};
constexpr Layout k5 = {202, 4, 8, 12, 16, 20, 64, 88, 112, 136, 160, 181, 0, 8, 16, 4, 16, 20};

} // namespace

WPAFIndividual::WPAFIndividual(WPAFCollection& c, std::int64_t record, std::int32_t rin)
    : WABSIndividual(rin), coll_(c), rin_(rin), v5_(c.IsPaf5()) {
  SetIndividualRecord(record);
  extension_ = c.IndividualExtensionOffset(rin);
}

WPAFIndividual::~WPAFIndividual() = default;

void WPAFIndividual::SetIndividualRecord(std::int64_t record) {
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
  return v5_ ? FindFactText(11) : coll_.ReadField(record_ + 270, 11);
}

std::string WPAFIndividual::GetAFN() {
  if (!record_) return {};
  return v5_ ? FindFactText(10) : coll_.ReadField(record_ + 281, 13);
}

std::string WPAFIndividual::FindFactText(std::uint8_t kind) {
  if (!record_) return {};
  std::unordered_set<std::int32_t> seen;
  for (std::int32_t id = coll_.Read32(record_); IsLink(id) && seen.size() < kMaxFactRecords && seen.insert(id).second;
       id = coll_.Read32(id)) {
    if (id < 0 || id >= coll_.FileSize()) break;
    if (coll_.Read8(std::int64_t(id) + 12) == kind) {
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
  if (!datesLoaded_) GetChangeDate();
  return createDate_.get();
}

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
  if (!record_ || coll_.Version() == 3) return;
  std::int32_t id = v5_ ? coll_.Read32(record_ + 28) : extension_ ? coll_.Read32(extension_ + 4) : 0;
  std::unordered_set<std::int32_t> seen;
  while (IsLink(id) && otherEvents_.size() < kMaxOtherEvents && seen.insert(id).second) {
    std::int64_t record = coll_.EventRecordOffset(id);
    if (!record) break;
    otherEvents_.push_back(record);
    id = coll_.Read32(record);
  }
}

std::int32_t WPAFIndividual::GetVitalEventCount(std::int32_t type) {
  if (type != EventOther) return 1;
  LoadOtherEvents();
  return static_cast<std::int32_t>(otherEvents_.size());
}

std::unique_ptr<WABSVitEvent> WPAFIndividual::MakeVitalEvent(std::int64_t block) {
  if (!record_) return nullptr;
  bool present = coll_.Read32(block) != 0;
  if (v5_) present = present || coll_.Read32(block + 12) != 0;
  else
    for (int k = 0; k < 4; ++k) present = present || coll_.Read32(block + 6 + 4 * k) != 0;
  return present ? std::make_unique<WPAFVitEvent>(coll_, block) : nullptr;
}

std::unique_ptr<WABSLDSEvent> WPAFIndividual::MakeLDSEvent(std::int64_t block) {
  // PAF 4's main record holds the date and temple; the extension adds
  // only the place levels, so an ordinance is there without it.
  if (!record_ || coll_.Read32(block) == 0) return nullptr;
  return std::make_unique<WPAFLDSEvent>(coll_, block, extension_);
}

std::unique_ptr<WABSVitEvent> WPAFIndividual::GetOtherEvent(std::int32_t n) {
  LoadOtherEvents();
  if (n < 1 || n > static_cast<std::int32_t>(otherEvents_.size())) return nullptr;
  return WPAFVitEvent::FromEventRecord(coll_, otherEvents_[static_cast<std::size_t>(n - 1)]);
}

std::unique_ptr<WABSVitEvent> WPAFIndividual::GetVitalEvent(std::int32_t type, std::int32_t n) {
  const Layout& l = v5_ ? k5 : k34;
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
  const Layout& l = v5_ ? k5 : k34;
  std::int32_t link = coll_.Read32(record_ + l.ChildLink);
  while (IsLink(link) && parentLinks_.size() < kMaxParentLinks) {
    parentLinks_.push_back(link);
    std::int64_t record = coll_.ChildLinkRecordOffset(link);
    if (!record) break;
    link = coll_.Read32(record + l.LinkNextOfChild);
    if (std::find(parentLinks_.begin(), parentLinks_.end(), link) != parentLinks_.end()) break;
  }
}

std::int32_t WPAFIndividual::GetParentFamilyCount() {
  LoadParentFamilies();
  return static_cast<std::int32_t>(parentLinks_.size());
}

std::int32_t WPAFIndividual::GetParentFamily(std::int32_t n) {
  if (n < 1 || n > GetParentFamilyCount()) return 0;
  std::int64_t record = coll_.ChildLinkRecordOffset(parentLinks_[static_cast<std::size_t>(n - 1)]);
  if (!record) return 0;
  std::int32_t family = coll_.Read32(record + (v5_ ? k5 : k34).LinkFamily);
  return coll_.IsDeletedMarriage(family) ? 0 : family;
}

bool WPAFIndividual::GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& fatherRelation,
                                              std::int32_t& motherRelation) {
  family = GetParentFamily(n);
  fatherRelation = 1;
  motherRelation = 7;
  return true;
}

std::int32_t WPAFIndividual::GetSpouseFamilyCount() {
  if (spousesLoaded_) return static_cast<std::int32_t>(spouseFamilies_.size());
  spousesLoaded_ = true;
  if (!record_) return 0;
  const Layout& l = v5_ ? k5 : k34;
  std::int32_t m = coll_.Read32(record_ + l.SpouseFamily);
  if (!IsLink(m)) return 0;
  auto stored = [&](std::int32_t f) { return std::find(spouseFamilies_.begin(), spouseFamilies_.end(), f) != spouseFamilies_.end(); };
  spouseFamilies_.push_back(m);
  for (;;) {
    std::int64_t record = coll_.SpouseFamilyRecordOffset(m);
    if (!record) break;
    std::int32_t next = coll_.Read32(record + (coll_.Read32(record + l.HusbandOf) == rin_ ? l.HusbandNext : l.WifeNext));
    if (!IsLink(next) || stored(next) || spouseFamilies_.size() >= kMaxSpouseFamilies) break;
    spouseFamilies_.push_back(next);
    m = next;
  }
  // A family that is deleted or outside the count is no family of this person.
  spouseFamilies_.erase(std::remove_if(spouseFamilies_.begin(), spouseFamilies_.end(),
                                       [&](std::int32_t f) { return coll_.IsDeletedMarriage(f); }),
                        spouseFamilies_.end());
  return static_cast<std::int32_t>(spouseFamilies_.size());
}

std::int32_t WPAFIndividual::GetSpouseFamily(std::int32_t n) {
  if (n < 1 || n > GetSpouseFamilyCount()) return 0;
  return spouseFamilies_[static_cast<std::size_t>(n - 1)];
}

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

void WPAFName::SplitPaf5Name() {
  if (split_) return;
  split_ = true;
  std::int32_t id = coll_.Read32(record_);
  if (!IsLink(id) || id < 0) return;
  std::int64_t length = std::min<std::int64_t>(coll_.Read16(std::int64_t(id) + 13) & 0xFFFF, 256);
  std::string text;
  if (std::int64_t(id) + 15 < coll_.FileSize()) {
    std::int64_t room = std::min(length, coll_.FileSize() - (std::int64_t(id) + 15));
    for (std::int64_t i = 0; i < room; ++i) text += static_cast<char>(coll_.Read8(std::int64_t(id) + 15 + i));
  }
  auto part = [](const std::string& s) { return Utf8ToAnsi(s.substr(0, 255)); };
  std::size_t slash = text.find('/');
  if (slash == std::string::npos) {
    given_ = PafTrim(part(text));
    return;
  }
  given_ = PafTrim(part(text.substr(0, slash)));
  std::size_t second = text.find('/', slash + 1);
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
  for (std::int64_t at : {9, 13}) {
    std::int32_t id = coll_.Read32(record_ + at);
    if (IsLink(id)) text += " " + coll_.ReadText(id);
  }
  return AnselToAnsi(text);
}

std::string WPAFName::GetNamePrefix() {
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
