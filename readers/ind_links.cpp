#include "readers/ind_links.h"

#include "model/wait.h"

#include <memory>
#include <new>
#include <type_traits>

#include "model/collection.h"
#include "model/date.h"
#include "model/family_links.h"
#include "platform/file_map.h"

namespace {
constexpr std::uint8_t kSpousesOrdered = 1u << 1;
constexpr std::int32_t kMaxOrdered = 512;
// A chain of more links than this keeps a set of its families.
constexpr std::int32_t kIndexedChain = 16;
} // namespace

WIndLinks::WIndLinks(std::int32_t individuals) {
  static_assert(std::is_trivially_copyable_v<Row> && std::is_trivially_destructible_v<Row>);
  count_ = individuals > 0 ? individuals : 0;
  rows_.reset(static_cast<Row*>(std::calloc(count_ > 0 ? static_cast<size_t>(count_) : 1, sizeof(Row))));
  if (!rows_) throw std::bad_alloc();
  links_.reserve(static_cast<size_t>(count_) / 3);
}

void WIndLinks::TakeRowsNow() { TakePagesForWriting(rows_.get(), static_cast<size_t>(count_) * sizeof(Row)); }

WIndLinks::Row* WIndLinks::RowOf(std::int32_t individual) {
  if (individual < 1 || individual > Count()) return nullptr;
  return &rows_[individual - 1];
}

const WIndLinks::Row* WIndLinks::RowOf(std::int32_t individual) const {
  if (individual < 1 || individual > Count()) return nullptr;
  return &rows_[individual - 1];
}

bool WIndLinks::AddToChain(std::int32_t& head, bool allowDuplicates, std::int32_t family, std::uint8_t f,
                           std::uint8_t m) {
  // Most tables hold no long chain: no look-ups at all for them.
  auto families = head && !chainFamilies_.empty() ? chainFamilies_.find(head) : chainFamilies_.end();
  if (!allowDuplicates && families != chainFamilies_.end() && families->second.count(family)) return false;
  // Remember the last link by index: the append below may move the links.
  // A long chain's last link is remembered; a short one is walked (which
  // tests for the family on the way).
  std::int32_t last = 0;
  const std::int32_t length = ChainLength(head);
  if (length > kIndexedChain && (allowDuplicates || families != chainFamilies_.end())) {
    auto known = lastLink_.find(head);
    if (known != lastLink_.end()) last = known->second;
  }
  if (!last) {
    std::int32_t walked = 0;
    for (std::int32_t at = head; at; at = links_[static_cast<size_t>(at) - 1].Next) {
      if (!allowDuplicates && links_[static_cast<size_t>(at) - 1].Family == family) return false;
      last = at;
      ++walked;
    }
    if (!allowDuplicates && walked > kIndexedChain && families == chainFamilies_.end()) {
      std::unordered_set<std::int32_t> set;
      for (std::int32_t at = head; at; at = links_[static_cast<size_t>(at) - 1].Next)
        set.insert(links_[static_cast<size_t>(at) - 1].Family);
      families = chainFamilies_.emplace(head, std::move(set)).first;
    }
  }
  links_.push_back({family, 0, 0, f, m});
  std::int32_t added = static_cast<std::int32_t>(links_.size());
  if (last) {
    links_[static_cast<size_t>(last) - 1].Next = added;
    if (length + 1 > kIndexedChain) lastLink_[head] = added;
  } else {
    head = added;
  }
  ++links_[static_cast<size_t>(head) - 1].Length;
  if (families != chainFamilies_.end()) families->second.insert(family);
  return true;
}

const WIndLinks::Link* WIndLinks::ChainAt(std::int32_t head, std::int32_t k) const {
  if (k < 1) return nullptr;
  // Reading a chain in order goes on from where the last walk ended.
  std::int32_t at = head, i = 1;
  if (cursor_.Head == head && head && cursor_.K >= 1 && cursor_.K <= k) {
    at = cursor_.At;
    i = cursor_.K;
  }
  for (; at; at = links_[static_cast<size_t>(at) - 1].Next, ++i) {
    if (i == k) {
      cursor_ = Cursor{head, k, at};
      return &links_[static_cast<size_t>(at) - 1];
    }
  }
  return nullptr;
}

WIndLinks::Link* WIndLinks::ChainAt(std::int32_t head, std::int32_t k) {
  return const_cast<Link*>(static_cast<const WIndLinks*>(this)->ChainAt(head, k));
}

bool WIndLinks::LinkParentFamily(std::int32_t individual, bool allowDuplicates, std::int32_t family,
                                 std::uint8_t fatherRelation, std::uint8_t motherRelation) {
  Row* r = RowOf(individual);
  if (!r || family == 0) return false;
  if (r->FirstParent == 0) {
    r->FirstParent = family;
    r->FatherRelation = fatherRelation;
    r->MotherRelation = motherRelation;
    return true;
  }
  if (!allowDuplicates && r->FirstParent == family) return false;
  std::int32_t head = r->ParentOverflow;
  if (!AddToChain(head, allowDuplicates, family, fatherRelation, motherRelation)) return false;
  r->ParentOverflow = head;
  return true;
}

void WIndLinks::LinkSpouseFamily(std::int32_t individual, std::int32_t family) {
  Row* r = RowOf(individual);
  if (!r || family == 0) return;
  if (r->FirstSpouse == 0) {
    r->FirstSpouse = family;
    return;
  }
  if (r->FirstSpouse == family) return;
  std::int32_t head = r->SpouseOverflow;
  if (AddToChain(head, false, family, 0, 0)) r->SpouseOverflow = head;
}

std::int32_t WIndLinks::ParentFamilyCount(std::int32_t individual) const {
  const Row* r = RowOf(individual);
  return r ? ParentCountOf(*r) : 0;
}

std::int32_t WIndLinks::SpouseFamilyCount(std::int32_t individual) const {
  const Row* r = RowOf(individual);
  return r ? SpouseCountOf(*r) : 0;
}

std::int32_t WIndLinks::ParentFamilyAt(std::int32_t individual, std::int32_t k) const {
  std::int32_t family = 0;
  std::uint8_t f = 0, m = 0;
  return ParentFamilyLinkAt(individual, k, family, f, m) ? family : 0;
}

std::int32_t WIndLinks::SpouseFamilyAt(std::int32_t individual, std::int32_t k) const {
  const Row* r = RowOf(individual);
  if (!r || k < 1 || k > SpouseCountOf(*r)) return 0;
  if (k == 1) return r->FirstSpouse;
  const Link* l = ChainAt(r->SpouseOverflow, k - 1);
  return l ? l->Family : 0;
}

bool WIndLinks::ParentFamilyLinkAt(std::int32_t individual, std::int32_t k, std::int32_t& family,
                                   std::uint8_t& fatherRelation, std::uint8_t& motherRelation) const {
  const Row* r = RowOf(individual);
  if (!r || k < 1 || k > ParentCountOf(*r)) return false;
  if (k == 1) {
    family = r->FirstParent;
    fatherRelation = r->FatherRelation;
    motherRelation = r->MotherRelation;
    return true;
  }
  const Link* l = ChainAt(r->ParentOverflow, k - 1);
  if (!l) return false;
  family = l->Family;
  fatherRelation = l->Father;
  motherRelation = l->Mother;
  return true;
}

void WIndLinks::SortSpouseFamilies(WABSCollection& collection, bool partsFirst) {
  // One set of buffers for every individual: a million-row load orders the
  // families of tens of thousands of them.
  std::vector<std::int32_t> families;
  // Each family's date: a plain date (no qualifier, one part) by its parts,
  // which is all its comparison reads; any other as a date object.
  struct SpouseDate {
    bool Dated = false, Plain = false;
    WDateParts Parts;
    WDate Full;
  };
  std::vector<SpouseDate> dates;
  std::vector<std::int32_t> ordered;
  // CompareDate of two dated entries, read from their parts where plain: a
  // plain date is parsed and has no qualifier.
  auto later = [&dates](std::size_t a, std::size_t b) {
    const SpouseDate& x = dates[a];
    const SpouseDate& y = dates[b];
    if (!x.Plain && !y.Plain) return x.Full.CompareDate(y.Full) > 0;
    const bool xParsed = x.Plain || x.Full.IsParsed(), yParsed = y.Plain || y.Full.IsParsed();
    if (!xParsed || !yParsed) return xParsed;
    auto firstPart = [](const SpouseDate& d) {
      if (!d.Plain) return d.Full.FirstPart();
      DateRec part;
      part.Year = d.Parts.Year;
      part.Month = d.Parts.Month;
      part.Day = d.Parts.Day;
      return part;
    };
    auto qualifier = [](const SpouseDate& d) { return d.Plain ? static_cast<int>(WDate::QualNone) : d.Full.GetQualifier(); };
    return WDate::CompareParsed(firstPart(x), qualifier(x), firstPart(y), qualifier(y)) > 0;
  };
  // The family records lie scattered over the file: the families of the
  // individuals a batch ahead are asked for early, so that their reads
  // overlap instead of waiting one by one.
  constexpr std::int32_t kAhead = 24;
  auto needsOrder = [this](const Row& r) {
    // The overflow chain is there exactly when there are two or more.
    return r.SpouseOverflow && !(r.Flags & kSpousesOrdered) && SpouseCountOf(r) > 1;
  };
  std::int32_t ahead = 0, prefetched = 0, done = 0;
  for (std::int32_t i = 1; i <= Count(); ++i) {
    Row& r = rows_[i - 1];
    if (!needsOrder(r)) continue;
    // Cancel ends the ordering, and so does a file changed under it (whose
    // families read as undated from then on).
    if (++done % 1024 == 0 && (WaitCancelled() || collection.CheckFileChanged())) return;
    if (prefetched > 0) --prefetched;
    for (ahead = ahead > i ? ahead : i; prefetched < kAhead && ahead < Count(); ) {
      const Row& next = rows_[ahead++];
      if (!needsOrder(next)) continue;
      const std::int32_t m = SpouseCountOf(next) < kMaxOrdered ? SpouseCountOf(next) : kMaxOrdered;
      for (std::int32_t k = 1; k <= m; ++k) collection.PrefetchMarriageDate(SpouseFamilyAt(ahead, k));
      ++prefetched;
    }
    const std::int32_t count = SpouseCountOf(r);
    const std::int32_t n = count < kMaxOrdered ? count : kMaxOrdered;
    families.clear();
    if (dates.size() < static_cast<size_t>(n)) dates.resize(static_cast<size_t>(n));
    for (std::int32_t k = 1; k <= n; ++k) {
      const std::int32_t family = SpouseFamilyAt(i, k);
      families.push_back(family);
      SpouseDate& d = dates[static_cast<size_t>(k) - 1];
      d.Dated = !partsFirst || collection.ReadMarriageDateParts(family, d.Parts);
      d.Plain = partsFirst && d.Dated && d.Parts.Parsed && d.Parts.Plain;
      if (d.Dated && !d.Plain) d.Dated = collection.ReadMarriageDate(family, d.Full);
    }
    // Dated families ascend; equal dates and the undated keep their order.
    ordered.clear();
    for (std::size_t k : StableDateOrderBy(families.size(), [&dates](std::size_t k) { return dates[k].Dated; }, later))
      ordered.push_back(families[k]);
    // The families move between the row and the chain.
    chainFamilies_.erase(r.SpouseOverflow);
    r.FirstSpouse = ordered[0];
    for (size_t k = 1; k < ordered.size(); ++k) {
      Link* l = ChainAt(r.SpouseOverflow, static_cast<std::int32_t>(k));
      if (l) {
        l->Family = ordered[k];
        l->Father = l->Mother = 0;
      }
    }
    r.Flags |= kSpousesOrdered;
  }
}

void AppendLinksOf(const WIndLinks* links, std::int32_t individual, std::vector<std::int32_t>& parentFamilies,
                   std::vector<std::int32_t>& spouseFamilies) {
  if (!links) return;
  for (std::int32_t k = 1, c = links->ParentFamilyCount(individual); k <= c; ++k)
    parentFamilies.push_back(links->ParentFamilyAt(individual, k));
  for (std::int32_t k = 1, c = links->SpouseFamilyCount(individual); k <= c; ++k)
    spouseFamilies.push_back(links->SpouseFamilyAt(individual, k));
}

void AppendMembersOf(WFamLinks* links, std::int32_t family, std::int32_t& husband, std::int32_t& wife,
                     std::vector<std::int32_t>& children) {
  husband = links ? links->GetFamHusband(family) : 0;
  wife = links ? links->GetFamWife(family) : 0;
  for (std::int32_t k = 1, c = links ? links->GetFamChildCount(family) : 0; k <= c; ++k)
    children.push_back(links->GetFamChild(family, k));
}

std::int32_t WLinkedIndividual::GetParentFamilyCount() {
  const WIndLinks* links = Links();
  return links ? links->ParentFamilyCount(Number) : 0;
}

std::int32_t WLinkedIndividual::GetParentFamily(std::int32_t n) {
  const WIndLinks* links = Links();
  return links ? links->ParentFamilyAt(Number, n) : 0;
}

std::int32_t WLinkedIndividual::GetSpouseFamilyCount() {
  const WIndLinks* links = Links();
  return links ? links->SpouseFamilyCount(Number) : 0;
}

std::int32_t WLinkedIndividual::GetSpouseFamily(std::int32_t n) {
  const WIndLinks* links = Links();
  return links ? links->SpouseFamilyAt(Number, n) : 0;
}
