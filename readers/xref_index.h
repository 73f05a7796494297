#pragma once
// Cross-reference labels of one record type with the record number each
// names, found by binary search after one lazy sort. Labels are kept and
// compared in full, so labels sharing a long prefix stay distinct; the
// entries hold where each label lies in a text pool beside the array.
#include <cstdint>
#include <string>
#include <string_view>

#include "model/record_arrays.h"

// The order of the binary search: shorter labels first, then bytes
// unsigned. Labels numbered in file order (I1, I2, ... I10) therefore
// arrive already sorted, and such files are never sorted at load.
// Raises ECompareError when either text is null.
int CompareXrefText(const char* a, std::size_t aLength, const char* b, std::size_t bLength);

class WXREFIndex : public WABSArrayIndex {
public:
  explicit WXREFIndex(std::int32_t capacity = 0);
  // Appends the label with record number Count() + 1; an empty (absent)
  // label is ignored. Marks the index out of order when needed.
  void AddXref(std::string_view label);
  // Sorts once when a label arrived out of order.
  void SortIfNeeded();
  // Record number of an entry with this label, 0 when none. Needs the index
  // sorted (SortIfNeeded); with duplicate labels any one of them is found.
  std::int32_t FindXref(std::string_view label) const;
  bool IsOutOfOrder() const { return outOfOrder_; }

private:
  // The first eight bytes of the label ride in the entry (big-endian, zero
  // padded), so that most comparisons never touch the text pool.
  struct Entry {
    std::uint64_t Prefix;
    std::uint32_t TextOffset;
    std::uint32_t TextLength;
    std::int32_t Record;
    std::int32_t Unused;
  };
  static std::uint64_t PrefixOf(std::string_view label);
  int Compare(const Entry& e, std::uint64_t prefix, std::string_view label) const;
  Entry EntryAt(std::int32_t i) const;
  std::string_view TextOf(const Entry& e) const { return std::string_view(pool_).substr(e.TextOffset, e.TextLength); }
  static int CompareEntries(const void* left, const void* right, void* context);

  std::string pool_;
  bool outOfOrder_ = false;
};
