#include "readers/gedcom/ged_labels.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/file_map.h"

const char* WGEDLabelTable::LabelStart(std::int32_t record) const {
  // Only records with a label are in the table: the line holds its '@' pair.
  const char* from = text_ + RecordOffset(record) + 2;
  if (*from == '@') return from + 1;
  return static_cast<const char*>(std::memchr(from, '@', size_ - static_cast<std::size_t>(from - text_))) + 1;
}

bool WGEDLabelTable::SameLabel(std::int32_t record, std::string_view label) const {
  const char* start = LabelStart(record);
  std::size_t end = static_cast<std::size_t>(start - text_) + label.size();
  if (end >= size_ || text_[end] != '@') return false;
  // Most labels are short: compared as two words where both texts go on
  // far enough.
  const std::size_t n = label.size();
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The key is readable that far when it lies in the text too (a link's
  // label, read in place).
  const bool keyInText = label.data() >= text_ && label.data() + 16 <= text_ + size_;
  if (n <= 16 && end + 16 - n <= size_ && keyInText) {
    std::uint64_t a[2] = {0, 0}, b[2] = {0, 0};
    std::memcpy(a, start, 16);
    std::memcpy(b, label.data(), 16);
    const std::uint64_t low = n >= 8 ? ~std::uint64_t(0) : (n ? ~std::uint64_t(0) >> (64 - 8 * n) : 0);
    const std::uint64_t high = n >= 16 ? ~std::uint64_t(0) : (n > 8 ? ~std::uint64_t(0) >> (64 - 8 * (n - 8)) : 0);
    return ((a[0] ^ b[0]) & low) == 0 && ((a[1] ^ b[1]) & high) == 0;
  }
#endif
  return std::memcmp(start, label.data(), n) == 0;
}

void WGEDLabelTable::Reset(std::int32_t count) {
  count_ = count > 0 ? count : 0;
  capacity_ = 0;
  slots_.reset();
  if (count <= 0) return;
  // Record numbers take the low bits of a slot, the hash's tag the rest: a
  // lookup reads a record's label only when the tags agree.
  recordBits_ = 1;
  while (recordBits_ < 31 && (std::uint32_t(1) << recordBits_) <= static_cast<std::uint32_t>(count)) ++recordBits_;
  recordMask_ = (std::uint32_t(1) << recordBits_) - 1;
  tagMask_ = ~std::uint32_t(0) >> recordBits_;
  // At most three slots in four taken: a lookup reads the label of a slot
  // only when its tag agrees, so the slots passed on the way cost little.
  capacity_ = static_cast<std::size_t>(count) * 4 / 3 + 16;
  // Zeroed memory from the allocator, with no pass to clear it; the labels
  // spread over every page of the table, so all its pages are taken at once.
  slots_.reset(static_cast<Slot*>(std::calloc(capacity_, sizeof(Slot))));
  if (!slots_) throw std::bad_alloc();
  TakePagesForWriting(slots_.get(), capacity_ * sizeof(Slot));
}

std::int32_t WGEDLabelTable::Find(std::string_view label, std::uint64_t hash) const {
  // No label holds an '@' (its first one closes it): a key with one could
  // only match across a label's end.
  if (std::memchr(label.data(), '@', label.size())) return 0;
  return FindDelimited(label, hash);
}

std::int32_t WGEDLabelTable::FindDelimited(std::string_view label, std::uint64_t hash) const {
  if (label.empty() || !capacity_) return 0;
  const std::uint32_t tag = Tag(hash);
  for (std::size_t i = Home(hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
    const Slot s = slots_[i];
    if (s == 0) return 0;
    const auto record = static_cast<std::int32_t>(s & recordMask_);
    if (s >> recordBits_ == tag && SameLabel(record, label)) return record;
  }
}

void WGEDLabelTable::PrefetchSlot(std::uint64_t hash) const {
  if (capacity_) __builtin_prefetch(&slots_[Home(hash)]);
}

void WGEDLabelTable::PrefetchRecord(std::uint64_t hash) const {
  if (!capacity_) return;
  const Slot s = slots_[Home(hash)];
  if (s != 0 && s >> recordBits_ == Tag(hash)) __builtin_prefetch(starts_ + 4 * static_cast<std::size_t>((s & recordMask_) - 1));
}

void WGEDLabelTable::PrefetchLabel(std::uint64_t hash) const {
  if (!capacity_) return;
  const Slot s = slots_[Home(hash)];
  if (s != 0 && s >> recordBits_ == Tag(hash)) __builtin_prefetch(text_ + RecordOffset(static_cast<std::int32_t>(s & recordMask_)));
}
