#pragma once
// The work buffers of the compressor and the expander, made once for the
// whole program and reused by every block, so that no block allocates.
// Block data is kept 1-based: a block's first byte is at position 1.
#include <cstddef>
#include <cstdint>

class TBlockMan {
public:
  static constexpr int MaxBlockSize = 614400;
  static constexpr int IntArraySize = 615400;
  static constexpr int ByteBufferSize = 1230802;

  TBlockMan();
  ~TBlockMan();
  TBlockMan(const TBlockMan&) = delete;
  TBlockMan& operator=(const TBlockMan&) = delete;

  std::int32_t* IntArray1; // suffix array / successor vector
  std::uint8_t* ByteBufferA;
  std::uint8_t* ByteBufferB;

private:
  void* Memory = nullptr;
  std::size_t MemorySize = 0;
};

// The one instance, made on first use and kept until the program ends.
TBlockMan& BlockMan();
