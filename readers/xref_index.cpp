/*
 * Keeps label text in one pool and small fixed-size entries in the record array, and finds a
 * label's record number by binary search. AddXref appends and watches whether the order still
 * holds, SortIfNeeded sorts only if it broke, and FindXref relies on that order. Sorting and
 * searching both go through Compare, so they cannot disagree.
 */
#include "readers/xref_index.h"

#include <cstring>

int CompareXrefText(const char* a, std::size_t aLength, const char* b, std::size_t bLength) {
  if (!a || !b) throw ECompareError("Error in compare function of WRINAssocIndex - nil passed as an argument");
  if (aLength != bLength) return aLength < bLength ? -1 : 1;
  int c = aLength ? std::memcmp(a, b, aLength) : 0;
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

WXREFIndex::WXREFIndex(std::int32_t capacity)
    : WABSArrayIndex(std::string(), false, static_cast<std::int32_t>(sizeof(Entry)), capacity > 0 ? capacity : 0) {
  if (capacity > 0) pool_.reserve(static_cast<size_t>(capacity) * 6);
}

std::uint64_t WXREFIndex::PrefixOf(std::string_view label) {
  std::uint64_t p = 0;
  for (size_t i = 0; i < 8; ++i) p = (p << 8) | (i < label.size() ? static_cast<unsigned char>(label[i]) : 0u);
  return p;
}

// The order of CompareXrefText: length first, then the bytes unsigned (the
// big-endian prefix compares like its first eight bytes).
int WXREFIndex::Compare(const Entry& e, std::uint64_t prefix, std::string_view label) const {
  if (e.TextLength != label.size()) return e.TextLength < label.size() ? -1 : 1;
  if (e.Prefix != prefix) return e.Prefix < prefix ? -1 : 1;
  // Up to eight bytes the prefix holds the whole label, so equal length and prefix settle it.
  if (label.size() <= 8) return 0;
  std::string_view t = TextOf(e);
  int c = std::memcmp(t.data() + 8, label.data() + 8, label.size() - 8);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

WXREFIndex::Entry WXREFIndex::EntryAt(std::int32_t i) const {
  Entry e{0, 0, 0, 0, 0};
  if (const std::uint8_t* r = RecordAt(i)) std::memcpy(&e, r, sizeof e);
  return e;
}

void WXREFIndex::AddXref(std::string_view label) {
  if (label.empty()) return;
  std::uint64_t prefix = PrefixOf(label);
  // Count() is read before AddRecord, so the first label gets 1. The number is stored because
  // sorting moves entries away from their positions.
  Entry e{prefix, static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(label.size()), Count() + 1, 0};
  pool_.append(label.data(), label.size());
  AddRecord(&e);
  // While the flag is clear the entries are sorted, so the previous one is the greatest and the
  // only one to check. Equal labels leave the flag clear.
  if (!outOfOrder_ && Count() >= 2 && Compare(EntryAt(Count() - 1), prefix, label) > 0) outOfOrder_ = true;
}

int WXREFIndex::CompareEntries(const void* left, const void* right, void* context) {
  const auto* self = static_cast<const WXREFIndex*>(context);
  if (!left || !right || !self) throw ECompareError("Error in compare function of WRINAssocIndex - nil passed as an argument");
  Entry a, b;
  std::memcpy(&a, left, sizeof a);
  std::memcpy(&b, right, sizeof b);
  return self->Compare(a, b.Prefix, self->TextOf(b));
}

void WXREFIndex::SortIfNeeded() {
  if (!outOfOrder_) return;
  SortRecords(&WXREFIndex::CompareEntries, this);
  outOfOrder_ = false;
}

std::int32_t WXREFIndex::FindXref(std::string_view label) const {
  if (label.empty()) return 0;
  std::uint64_t prefix = PrefixOf(label);
  // Positions start at 1, and an empty index skips the loop. Among I1, I2, I10, a search for I10
  // tries position 2, finds the shorter I2, then matches at 3.
  std::int32_t lo = 1, hi = Count();
  while (hi >= lo) {
    std::int32_t mid = lo + (hi - lo) / 2;
    Entry e = EntryAt(mid);
    int c = Compare(e, prefix, label);
    if (c == 0) return e.Record;
    if (c < 0) lo = mid + 1;
    else hi = mid - 1;
  }
  return 0;
}
