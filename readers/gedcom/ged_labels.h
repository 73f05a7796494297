#pragma once
// The cross-reference labels of one GEDCOM record type, found by hashing.
// Labels are not copied: each 4-byte slot holds the record that carries its
// label and a few bits of the label's hash, and the label itself is read
// again on the record's level-0 line (the first pair of '@' from the line's
// third byte), where a lookup compares the key with the text's bytes in
// place (a label ends at the '@' that closes it, so equal bytes followed by
// that '@' mean equal labels). Labels are compared in full. When several
// records carry one label, the first of them in file order answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "readers/offset_index.h"

class WGEDLabelTable {
public:
  // An empty table over the text, whose records start at the offsets of
  // `records` (no record is found until Build).
  WGEDLabelTable(const char* text, std::size_t size, const WOffsetIndex& records)
      : text_(text), size_(size), records_(records) {}

  // While the records are found, in record order: the hash of each record's
  // label (records without one are not records).
  void Reserve(std::size_t records) { hashes_.reserve(records); }
  void AddRecordHash(std::uint64_t hash) { hashes_.push_back(static_cast<std::uint32_t>(hash >> 32)); }
  // Fills the table with records 1..n, the n hashes added, and lets the
  // hashes go; labelOf(n) gives record n's label as a view into the text,
  // read only when two labels' hashes share their slot's tag bits. Replaces
  // what the table held.
  template <typename LabelOf>
  void Build(LabelOf&& labelOf);
  std::int32_t Count() const { return count_; }

  static std::uint64_t Hash(std::string_view label) { return Hash(label, label.data() + label.size()); }
  // The same hash of a label that lies in a text readable up to
  // readableEnd: its last bytes are read eight at once where the text goes
  // on far enough.
  static std::uint64_t Hash(std::string_view label, const char* readableEnd);
  // Record carrying the label, 0 when none (or for an empty label).
  std::int32_t Find(std::string_view label) const { return Find(label, Hash(label)); }
  std::int32_t Find(std::string_view label, std::uint64_t hash) const;
  // Find for a label read between its two '@' (so holding none), as a
  // link's label is.
  std::int32_t FindDelimited(std::string_view label, std::uint64_t hash) const;
  // The three reads of a lookup, each brought into the cache a little before
  // the lookup needs it: the slot where the lookup starts, then the offset of
  // the record that slot holds, then that record's line.
  void PrefetchSlot(std::uint64_t hash) const;
  void PrefetchRecord(std::uint64_t hash) const;
  void PrefetchLabel(std::uint64_t hash) const;

private:
  // A slot: 0 when empty, else (tag << recordBits_) | record.
  using Slot = std::uint32_t;
  std::size_t Home(std::uint64_t hash) const {
    // The hash's top 32 bits scaled to the capacity (below 2^32).
    return static_cast<std::size_t>(((hash >> 32) * capacity_) >> 32);
  }
  // The tag comes from the same top 32 bits (their low bits, which the home
  // hardly depends on), so that 4 bytes of a hash place a label.
  std::uint32_t Tag(std::uint64_t hash) const { return static_cast<std::uint32_t>(hash >> 32) & tagMask_; }
  // The start of record n's label in the text.
  const char* LabelStart(std::int32_t record) const;
  bool SameLabel(std::int32_t record, std::string_view label) const;
  void Reset(std::int32_t count);
  template <typename LabelOf>
  void Insert(std::uint64_t hash, std::int32_t record, LabelOf& labelOf);

  const char* text_;
  std::size_t size_;
  const WOffsetIndex& records_;
  // Where the records' offsets lie, read once Build is called (the records
  // are all added by then): a lookup reads them without a call.
  const std::uint8_t* starts_ = nullptr;
  std::int32_t RecordOffset(std::int32_t record) const {
    std::int32_t offset;
    std::memcpy(&offset, starts_ + 4 * static_cast<std::size_t>(record - 1), sizeof offset);
    return offset;
  }
  struct FreeSlots {
    void operator()(Slot* table) const { std::free(table); }
  };
  std::unique_ptr<Slot[], FreeSlots> slots_;
  std::size_t capacity_ = 0;
  std::int32_t count_ = 0;
  int recordBits_ = 0;
  std::uint32_t recordMask_ = 0, tagMask_ = 0;
  std::vector<std::uint32_t> hashes_; // the top 32 bits of each hash, until Build
};

namespace ged_label_hash {
inline std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  return h;
}
} // namespace ged_label_hash

// Inline: the scan hashes every record's label and the link passes every
// link's.
inline std::uint64_t WGEDLabelTable::Hash(std::string_view label, const char* readableEnd) {
  using ged_label_hash::Mix;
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
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (readableEnd - p >= 8) {
      // The bytes past the label are masked off: the same word as a copy of
      // the n bytes alone.
      std::memcpy(&w, p, 8);
      w &= ~std::uint64_t(0) >> (64 - 8 * n);
    } else {
      std::memcpy(&w, p, n);
    }
#else
    (void)readableEnd;
    std::memcpy(&w, p, n);
#endif
    h = Mix(h ^ w) * 0xBF58476D1CE4E5B9ull;
  }
  return Mix(h);
}

// Inline: every link of a load is looked up through these.
inline const char* WGEDLabelTable::LabelStart(std::int32_t record) const {
  // Only records with a label are in the table: the line holds its '@' pair.
  const char* from = text_ + RecordOffset(record) + 2;
  if (*from == '@') return from + 1;
  const void* at = std::memchr(from, '@', size_ - static_cast<std::size_t>(from - text_));
  // None where the text was cut under it (the line reads as zeros): the
  // label then lies at the text's end, where no label matches.
  return at ? static_cast<const char*>(at) + 1 : text_ + size_;
}

inline bool WGEDLabelTable::SameLabel(std::int32_t record, std::string_view label) const {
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

inline std::int32_t WGEDLabelTable::FindDelimited(std::string_view label, std::uint64_t hash) const {
  if (label.empty() || !capacity_) return 0;
  const std::uint32_t tag = Tag(hash);
  for (std::size_t i = Home(hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
    const Slot s = slots_[i];
    if (s == 0) return 0;
    const auto record = static_cast<std::int32_t>(s & recordMask_);
    if (s >> recordBits_ == tag && SameLabel(record, label)) return record;
  }
}

inline void WGEDLabelTable::PrefetchSlot(std::uint64_t hash) const {
  if (capacity_) __builtin_prefetch(&slots_[Home(hash)]);
}

inline void WGEDLabelTable::PrefetchRecord(std::uint64_t hash) const {
  if (!capacity_) return;
  const Slot s = slots_[Home(hash)];
  if (s != 0 && s >> recordBits_ == Tag(hash)) __builtin_prefetch(starts_ + 4 * static_cast<std::size_t>((s & recordMask_) - 1));
}

inline void WGEDLabelTable::PrefetchLabel(std::uint64_t hash) const {
  if (!capacity_) return;
  const Slot s = slots_[Home(hash)];
  if (s != 0 && s >> recordBits_ == Tag(hash)) __builtin_prefetch(text_ + RecordOffset(static_cast<std::int32_t>(s & recordMask_)));
}

template <typename LabelOf>
void WGEDLabelTable::Build(LabelOf&& labelOf) {
  std::vector<std::uint32_t> hashes;
  hashes.swap(hashes_);
  Reset(static_cast<std::int32_t>(hashes.size()));
  starts_ = records_.RecordAt(1);
  auto hash = [&hashes](std::size_t k) { return static_cast<std::uint64_t>(hashes[k]) << 32; };
  // Each slot is fetched a few records before its insert.
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = 0; k < hashes.size() && k < kAhead; ++k) PrefetchSlot(hash(k));
  for (std::size_t k = 0; k < hashes.size(); ++k) {
    if (k + kAhead < hashes.size()) PrefetchSlot(hash(k + kAhead));
    Insert(hash(k), static_cast<std::int32_t>(k + 1), labelOf);
  }
}

template <typename LabelOf>
void WGEDLabelTable::Insert(std::uint64_t hash, std::int32_t record, LabelOf& labelOf) {
  // The first record of a label keeps it.
  const std::uint32_t tag = Tag(hash);
  for (std::size_t i = Home(hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
    Slot& s = slots_[i];
    if (s == 0) {
      s = tag << recordBits_ | static_cast<std::uint32_t>(record);
      return;
    }
    if (s >> recordBits_ == tag && SameLabel(static_cast<std::int32_t>(s & recordMask_), labelOf(record))) return;
  }
}
