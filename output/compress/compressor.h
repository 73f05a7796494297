#pragma once
// Codes one block of at most 614,400 bytes into one archive block: suffix
// sort with a virtual end character, move-to-front of the sorted column,
// then the structured arithmetic coder.
#include <cstdint>

#include "output/compress/archive_file.h"
#include "output/compress/block_man.h"
#include "output/compress/fast_sorter.h"
#include "output/compress/mtf.h"

class TCompressor {
public:
  TCompressor();

  // Codes the n bytes at positions 1..n of byte buffer A (1 <= n <= 614,400)
  // and appends one block to the archive; returns its compressed size.
  std::uint32_t CompressBlock(std::int32_t n, TArchiveFile& archive);

  // The buffer CompressBlock reads its block from (positions 1..n).
  std::uint8_t* BlockData() { return Buffers.ByteBufferA; }

  static std::uint32_t BlockCRC(const std::uint8_t* data, std::int32_t n);

private:
  void SwapBlockBuffers();

  TBlockMan& Buffers;
  TFastSorter Sorter;
  TMTFEncoder MTF;
  std::uint8_t* BufferA;
  std::uint8_t* BufferB;
};
