#include "readers/gedcom/ged_labels.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/file_map.h"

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
