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
#include <memory>
#include <string_view>

#include "readers/offset_index.h"

class WGEDLabelTable {
public:
  // An empty table over the text, whose records start at the offsets of
  // `records` (no record is found until Build).
  WGEDLabelTable(const char* text, std::size_t size, const WOffsetIndex& records)
      : text_(text), size_(size), records_(records) {}

  // Fills the table with the labels of records 1..count, labelOf(n) giving
  // record n's as a view into the text (an empty view for none), the label
  // that record's level-0 line carries; replaces what it held.
  template <typename LabelOf>
  void Build(std::int32_t count, LabelOf&& labelOf);
  std::int32_t Count() const { return count_; }

  static std::uint64_t Hash(std::string_view label);
  // Record carrying the label, 0 when none (or for an empty label).
  std::int32_t Find(std::string_view label) const { return Find(label, Hash(label)); }
  std::int32_t Find(std::string_view label, std::uint64_t hash) const;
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
  std::uint32_t Tag(std::uint64_t hash) const { return static_cast<std::uint32_t>(hash) & tagMask_; }
  // The start of record n's label in the text.
  const char* LabelStart(std::int32_t record) const;
  bool SameLabel(std::int32_t record, std::string_view label) const;
  void Reset(std::int32_t count);
  void Insert(std::string_view label, std::uint64_t hash, std::int32_t record);

  const char* text_;
  std::size_t size_;
  const WOffsetIndex& records_;
  struct FreeSlots {
    void operator()(Slot* table) const { std::free(table); }
  };
  std::unique_ptr<Slot[], FreeSlots> slots_;
  std::size_t capacity_ = 0;
  std::int32_t count_ = 0;
  int recordBits_ = 0;
  std::uint32_t recordMask_ = 0, tagMask_ = 0;
};

template <typename LabelOf>
void WGEDLabelTable::Build(std::int32_t count, LabelOf&& labelOf) {
  Reset(count);
  if (count <= 0) return;
  // Each slot is fetched a few records before its insert.
  constexpr std::int32_t kAhead = 16;
  struct Ahead {
    std::string_view Label;
    std::uint64_t Hash;
  } ring[kAhead];
  auto fetch = [&](std::int32_t n) {
    Ahead& a = ring[(n - 1) % kAhead];
    a.Label = labelOf(n);
    a.Hash = Hash(a.Label);
    PrefetchSlot(a.Hash);
  };
  for (std::int32_t n = 1; n <= count && n <= kAhead; ++n) fetch(n);
  for (std::int32_t n = 1; n <= count; ++n) {
    Ahead a = ring[(n - 1) % kAhead];
    if (n + kAhead <= count) fetch(n + kAhead);
    if (!a.Label.empty()) Insert(a.Label, a.Hash, n);
  }
}
