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
  // Where one record's label lies in the text, in record order.
  struct Label {
    std::uint32_t Offset; // from the start of the text
    std::uint32_t Length;
  };

  // An empty table over the text (no record is found).
  WGEDLabelTable(const char* text, std::size_t size) : text_(text), size_(size) {}

  // Fills the table with the labels of records 1..count (labels[n - 1] is
  // record n's); replaces what it held.
  void Build(const Label* labels, std::int32_t count);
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

  const char* text_;
  std::size_t size_;
  std::unique_ptr<Slot[]> slots_;
  std::size_t capacity_ = 0;
  std::int32_t count_ = 0;
};
