#include "readers/gedcom/ged_labels.h"

#include <cstring>

namespace {

inline std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  return h;
}

} // namespace

std::uint64_t WGEDLabelTable::Hash(std::string_view label) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull * (label.size() + 1);
  const char* p = label.data();
  std::size_t n = label.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = Mix(h ^ w) * 0xBF58476D1CE4E5B9ull;
    p += 8;
    n -= 8;
  }
  if (n) {
    std::uint64_t w = 0;
    std::memcpy(&w, p, n);
    h = Mix(h ^ w) * 0xBF58476D1CE4E5B9ull;
  }
  return Mix(h);
}

bool WGEDLabelTable::SameLabel(const Slot& s, std::string_view label) const {
  std::size_t end = static_cast<std::size_t>(s.Offset) + label.size();
  return end < size_ && text_[end] == '@' && std::memcmp(text_ + s.Offset, label.data(), label.size()) == 0;
}

void WGEDLabelTable::Reset(std::int32_t count) {
  count_ = count > 0 ? count : 0;
  capacity_ = 0;
  slots_.reset();
  if (count <= 0) return;
  // At most six slots in ten taken: lookups rarely look past the second.
  capacity_ = static_cast<std::size_t>(count) * 5 / 3 + 16;
  slots_.reset(new Slot[capacity_]());
}

void WGEDLabelTable::Insert(std::string_view label, std::uint64_t hash, std::int32_t record) {
  // The first record of a label keeps it.
  for (std::size_t i = Home(hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
    Slot& s = slots_[i];
    if (s.Record == 0) {
      s.Offset = static_cast<std::uint32_t>(label.data() - text_);
      s.Record = record;
      return;
    }
    if (SameLabel(s, label)) return;
  }
}

std::int32_t WGEDLabelTable::Find(std::string_view label, std::uint64_t hash) const {
  // No label holds an '@' (its first one closes it): a key with one could
  // only match across a label's end.
  if (label.empty() || !capacity_ || std::memchr(label.data(), '@', label.size())) return 0;
  for (std::size_t i = Home(hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
    const Slot& s = slots_[i];
    if (s.Record == 0) return 0;
    if (SameLabel(s, label)) return s.Record;
  }
}

void WGEDLabelTable::PrefetchSlot(std::uint64_t hash) const {
  if (capacity_) __builtin_prefetch(&slots_[Home(hash)]);
}

void WGEDLabelTable::PrefetchLabel(std::uint64_t hash) const {
  if (!capacity_) return;
  const Slot& s = slots_[Home(hash)];
  if (s.Record) __builtin_prefetch(text_ + s.Offset);
}
