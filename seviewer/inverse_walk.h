#pragma once
// The last step of expanding a block: the walk through the successor table
// that yields the block's bytes in order. Each step waits on one read from
// a table larger than the core's cache, so the expander runs it a few steps
// at a time between the symbols of the next block's decoding, where those
// waits overlap with the decoder's arithmetic.
#include <cstdint>

struct TInverseWalk {
  // succ[row] holds the next row in its upper 24 bits and the byte to emit
  // in its lowest 8; every row the walk reaches is inside the table.
  const std::uint32_t* Succ = nullptr;
  std::uint8_t* Out = nullptr;
  std::uint32_t Row = 0;
  std::int32_t Next = 1; // the next position of Out to fill
  std::int32_t End = 0;  // the last position; Next > End once done

  // Up to count more bytes.
  void Step(std::int32_t count) {
    std::int32_t stop = End - Next + 1 < count ? End + 1 : Next + count;
    std::uint32_t row = Row;
    std::int32_t k = Next;
    for (; k < stop; ++k) {
      const std::uint32_t e = Succ[row];
      Out[k] = static_cast<std::uint8_t>(e);
      row = e >> 8;
    }
    Row = row;
    Next = k;
  }
  void Finish() {
    if (Next <= End) Step(End - Next + 1);
  }
};
