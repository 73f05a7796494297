#include "readers/paf/paf_marriage.h"

#include <algorithm>
#include <unordered_set>

#include "model/collection.h"
#include "model/date.h"
#include "readers/paf/paf_collection.h"
#include "readers/paf/paf_events.h"

namespace {

bool IsLink(std::int32_t id) { return id != 0 && id != -1; }

constexpr std::size_t kMaxChildren = 500;
// Links walked for one family, deleted children included: a damaged chain
// of distinct links ends here.
constexpr std::size_t kMaxChildLinks = 10000;

// Offsets of the marriage record and child links: PAF 3/4, PAF 5.
struct Layout {
  std::int64_t Husband, Wife, ChildLink, Date, Citation, Sealing, Note, LinkChild, LinkNextOfFamily;
};
constexpr Layout k34 = {5, 9, 13, 17, 43, 55, 89, 13, 5};
constexpr Layout k5 = {4, 8, 12, 52, 72, 76, 28, 12, 4};

} // namespace

WPAFMarriage::WPAFMarriage(WPAFCollection& c, std::int64_t record, std::int32_t mrin)
    : WABSMarriage(mrin), coll_(c), v5_(c.IsPaf5()) {
  SetMarriageRecord(record);
}

WPAFMarriage::~WPAFMarriage() = default;

void WPAFMarriage::SetMarriageRecord(std::int64_t record) {
  if (record != 0) {
    CitationCount = 0;
    citations_ = WPAFCitationList();
  }
  record_ = record;
  LoadChildren();
}

void WPAFMarriage::LoadChildren() {
  children_.clear();
  ChildCount = 0;
  if (!record_) return;
  const Layout& l = v5_ ? k5 : k34;
  // Cycles are caught on link ids: a deleted child (no individual number)
  // in the middle of the chain leaves the children after it in place.
  std::unordered_set<std::int32_t> seen;
  for (std::int32_t link = coll_.Read32(record_ + l.ChildLink); IsLink(link) && seen.size() < kMaxChildLinks && seen.insert(link).second;) {
    std::int64_t record = coll_.ChildLinkRecordOffset(link);
    if (!record) break;
    std::int32_t child = coll_.RINToIndex(coll_.Read32(record + l.LinkChild));
    if (child > 0 && std::find(children_.begin(), children_.end(), child) == children_.end()) {
      children_.push_back(child);
      if (children_.size() >= kMaxChildren) break;
    }
    link = coll_.Read32(record + l.LinkNextOfFamily);
  }
  ChildCount = static_cast<std::int32_t>(children_.size());
}

void WPAFMarriage::LoadMarriageDate() {
  if (dateLoaded_) return;
  dateLoaded_ = true;
  if (record_) MarriageDate = MakePafDate(coll_, record_ + (v5_ ? k5 : k34).Date);
}

std::int32_t WPAFMarriage::Spouse(std::int64_t at) {
  if (!record_) return 0;
  std::int32_t rin = coll_.Read32(record_ + at);
  if (!IsLink(rin)) return 0;
  std::int32_t index = coll_.RINToIndex(rin);
  return index > 0 ? index : 0;
}

std::int32_t WPAFMarriage::GetHusband() { return Spouse((v5_ ? k5 : k34).Husband); }
std::int32_t WPAFMarriage::GetWife() { return Spouse((v5_ ? k5 : k34).Wife); }

std::int32_t WPAFMarriage::GetChild(std::int32_t n) {
  if (n < 1 || n > ChildCount) return 0;
  return children_[static_cast<std::size_t>(n - 1)];
}

std::int32_t WPAFMarriage::GetSpouseCount() { return (GetHusband() ? 1 : 0) + (GetWife() ? 1 : 0); }

void WPAFMarriage::SortChildren() {
  if (sorted_ || ChildCount < 2) return;
  struct Entry {
    std::int32_t Child;
    std::unique_ptr<WABSVitEvent> Birth;
  };
  std::vector<Entry> entries;
  for (std::int32_t child : children_) {
    std::unique_ptr<WABSIndividual> ind = coll_.GetIndividual(child);
    entries.push_back({child, ind ? ind->GetVitalEvent(EventBirth, 1) : nullptr});
  }
  auto dateOf = [](Entry& e) { return e.Birth ? e.Birth->GetEventDate() : nullptr; };
  // A selection sort: dated children ascend, the undated ones follow.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    WDate* d = dateOf(entries[i]);
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      WDate* dj = dateOf(entries[j]);
      if (!d || (dj && d->CompareDate(dj) > 0)) {
        std::swap(entries[i], entries[j]);
        d = dj;
      }
    }
  }
  for (std::size_t i = 0; i < entries.size(); ++i) children_[i] = entries[i].Child;
  sorted_ = true;
}

std::int32_t WPAFMarriage::GetSealingCount() {
  return record_ && coll_.Read32(record_ + (v5_ ? k5 : k34).Sealing) != 0 ? 1 : 0;
}

std::unique_ptr<WABSLDSEvent> WPAFMarriage::GetSealing(std::int32_t) {
  if (!GetSealingCount()) return nullptr;
  return std::make_unique<WPAFLDSEvent>(coll_, record_ + (v5_ ? k5 : k34).Sealing, 0);
}

std::string WPAFMarriage::GetMarriagePlaceText() {
  if (!record_) return {};
  if (v5_) return coll_.ConvertedText(coll_.Read32(record_ + 64));
  std::int32_t ids[4];
  for (int k = 0; k < 4; ++k) ids[k] = coll_.Read32(record_ + 23 + 4 * k);
  return JoinPlaceLevels(coll_, ids);
}

void WPAFMarriage::LoadMarriageCitations() {
  if (!record_) return;
  citations_.Load(coll_, coll_.Read32(record_ + (v5_ ? k5 : k34).Citation));
  CitationCount = citations_.Count();
}

std::int32_t WPAFMarriage::GetMarriageCitationCount() {
  LoadMarriageCitations();
  return CitationCount;
}

std::unique_ptr<WABSCitation> WPAFMarriage::GetMarriageCitation(std::int32_t n) {
  LoadMarriageCitations();
  return citations_.Get(coll_, n);
}

std::unique_ptr<WABSNote> WPAFMarriage::GetMarriageNote() {
  if (!record_) return nullptr;
  return MakePafNoteIfLinked(coll_, coll_.Read32(record_ + (v5_ ? k5 : k34).Note));
}
