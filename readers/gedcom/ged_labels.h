#pragma once
// The cross-reference labels of one GEDCOM record type, found by hashing.
// Labels are not copied: each slot holds where its label starts in the
// mapped text and the record that carries it, and a lookup compares the
// key with the text's bytes in place (a label ends at the '@' that closes
// it, so equal bytes followed by that '@' mean equal labels). Labels are
// compared in full. When several records carry one label, the first of
// them in file order answers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class WGEDLabelTable {
public:
  // An empty table over the text (no record is found).
  WGEDLabelTable(const char* text, std::size_t size) : text_(text), size_(size) {}

  // Fills the table with the labels of records 1..count, labelOf(n) giving
  // record n's (an empty view for none); replaces what it held.
  template <typename LabelOf>
  void Build(std::int32_t count, LabelOf&& labelOf);
  std::int32_t Count() const { return count_; }

  static std::uint64_t Hash(std::string_view label);
  // Record carrying the label, 0 when none (or for an empty label).
  std::int32_t Find(std::string_view label) const { return Find(label, Hash(label)); }
  std::int32_t Find(std::string_view label, std::uint64_t hash) const;
  // Brings the slot a lookup of that hash starts at into the cache, and
  // then the label text it holds, for lookups made a little later.
  void PrefetchSlot(std::uint64_t hash) const;
  void PrefetchLabel(std::uint64_t hash) const;

private:
  struct Slot {
    std::uint32_t Offset;
    std::int32_t Record; // 0 = empty
  };
  std::size_t Home(std::uint64_t hash) const {
    // The hash's top 32 bits scaled to the capacity (below 2^32).
    return static_cast<std::size_t>(((hash >> 32) * capacity_) >> 32);
  }
  bool SameLabel(const Slot& s, std::string_view label) const;
  void Reset(std::int32_t count);
  void Insert(std::string_view label, std::uint64_t hash, std::int32_t record);

  const char* text_;
  std::size_t size_;
  std::unique_ptr<Slot[]> slots_;
  std::size_t capacity_ = 0;
  std::int32_t count_ = 0;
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
