#pragma once
// Sorts the suffixes of a block for the block-sorting transform. The order
// is plain byte order with the end of the block smaller than every byte, so
// a shorter suffix comes before every longer one it is a prefix of; since
// all suffixes differ, that order is unique. It is built by induced
// sorting, which takes linear time however repetitive the block is.
#include <cstdint>
#include <vector>

class TFastSorter {
public:
  // Sorts the n + 1 suffixes of data[1..n] (the last one empty) into
  // sa[0..n]: row j holds suffix number sa[j], the text from position
  // sa[j] + 1 to n. sa must have room for n + 1 entries.
  void SortSuffixes(const std::uint8_t* data, std::int32_t* sa, std::int32_t n);

private:
  // Scratch kept per recursion level, grown once and reused by later blocks.
  struct Level {
    std::vector<std::uint8_t> Types;
    std::vector<std::int32_t> Counts;
    std::vector<std::int32_t> Buckets;
  };
  template <typename Char>
  void InducedSort(const Char* text, std::int32_t* sa, std::int32_t n, std::int32_t k,
                   std::size_t depth);

  std::vector<Level> Levels;
};
