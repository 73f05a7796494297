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

// The links a walk has passed: a short walk looks them up in a list, a long
// one in a set.
class PassedLinks {
public:
  std::size_t Size() const { return set_.empty() ? count_ : set_.size(); }
  // False when the link was passed before.
  bool Add(std::int32_t link) {
    if (!set_.empty()) return set_.insert(link).second;
    if (std::find(list_, list_ + count_, link) != list_ + count_) return false;
    if (count_ < kListed) {
      list_[count_++] = link;
    } else {
      set_.insert(list_, list_ + count_);
      set_.insert(link);
    }
    return true;
  }

private:
  static constexpr std::size_t kListed = 32;
  std::int32_t list_[kListed];
  std::size_t count_ = 0;
  std::unordered_set<std::int32_t> set_;
};

// The individual number of the spouse whose RIN stands at `at` of the
// family record (0 for none, or one deleted or unknown).
std::int32_t SpouseAt(WPAFCollection& c, std::int64_t record, std::int64_t at) {
  std::int32_t rin = c.Read32(record + at);
  if (!IsLink(rin)) return 0;
  std::int32_t index = c.RINToIndex(rin);
  return index > 0 ? index : 0;
}

// Appends the children of the family record at `record`, in the order of
// its chain of child links, each once.
void AppendChildren(WPAFCollection& c, std::int64_t record, const Layout& l, std::vector<std::int32_t>& children) {
  const std::size_t start = children.size();
  // Cycles are caught on link ids: a deleted child (no individual number)
  // in the middle of the chain leaves the children after it in place.
  PassedLinks passed;
  for (std::int32_t link = c.Read32(record + l.ChildLink); IsLink(link) && passed.Size() < kMaxChildLinks && passed.Add(link);) {
    std::int64_t at = c.ChildLinkRecordOffset(link);
    if (!at) break;
    std::int32_t child = c.RINToIndex(c.Read32(at + l.LinkChild));
    if (child > 0 && std::find(children.begin() + static_cast<std::ptrdiff_t>(start), children.end(), child) == children.end()) {
      children.push_back(child);
      if (children.size() - start >= kMaxChildren) break;
    }
    link = c.Read32(at + l.LinkNextOfFamily);
  }
}

} // namespace

void WPAFMarriage::ReadCoupleOf(WPAFCollection& c, std::int64_t record, std::int32_t& husband, std::int32_t& wife) {
  husband = wife = 0;
  if (!record) return;
  const Layout& l = c.IsPaf5() ? k5 : k34;
  husband = SpouseAt(c, record, l.Husband);
  wife = SpouseAt(c, record, l.Wife);
}

void WPAFMarriage::AppendMembersOf(WPAFCollection& c, std::int64_t record, std::int32_t& husband, std::int32_t& wife,
                                   std::vector<std::int32_t>& children) {
  ReadCoupleOf(c, record, husband, wife);
  if (record) AppendChildren(c, record, c.IsPaf5() ? k5 : k34, children);
}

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
  if (record_) AppendChildren(coll_, record_, v5_ ? k5 : k34, children_);
  ChildCount = static_cast<std::int32_t>(children_.size());
}

void WPAFMarriage::LoadMarriageDate() {
  if (dateLoaded_) return;
  dateLoaded_ = true;
  if (record_) MarriageDate = MakePafDate(coll_, record_ + (v5_ ? k5 : k34).Date);
}

std::int32_t WPAFMarriage::Spouse(std::int64_t at) { return record_ ? SpouseAt(coll_, record_, at) : 0; }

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
