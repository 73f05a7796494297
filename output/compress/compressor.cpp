#include "output/compress/compressor.h"

#include <utility>

#include "output/compress/archive_host.h"
#include "output/compress/crc32.h"
#include "output/compress/struc_ari_encoder.h"

TCompressor::TCompressor()
    : Buffers(BlockMan()), BufferA(Buffers.ByteBufferA), BufferB(Buffers.ByteBufferB) {}

void TCompressor::SwapBlockBuffers() { std::swap(BufferA, BufferB); }

std::uint32_t TCompressor::BlockCRC(const std::uint8_t* data, std::int32_t n) {
  TCRC32 crc;
  if (n > 0) crc.UpdateCRC(data + 1, static_cast<std::size_t>(n));
  return crc.GetCRC();
}

std::uint32_t TCompressor::CompressBlock(std::int32_t n, TArchiveFile& archive) {
  if (n < 1 || n > TBlockMan::MaxBlockSize) throw EQMError("Block size out of range");
  // Every block reads from buffer A whatever the last block left swapped.
  BufferA = Buffers.ByteBufferA;
  BufferB = Buffers.ByteBufferB;

  const std::int64_t start = archive.GetBufferedPosition();
  archive.WriteZeros(TDataBlockHeader::Size);
  archive.FlushBuffer();

  TDataBlockHeader header;
  header.CRC = BlockCRC(BufferA, n);

  std::int32_t* sa = Buffers.IntArray1;
  Sorter.SortSuffixes(BufferA, sa, n);

  // Row j's output is the byte before its suffix; the whole block's row
  // (suffix 0) is preceded by the virtual end character, which is not
  // output but remembered by its place.
  MTF.Reset();
  bool virtualSet = false;
  std::int32_t out = 0;
  for (std::int32_t j = 0; j <= n; ++j) {
    const std::int32_t p = sa[j];
    if (p == 1) header.PrimaryIndex = static_cast<std::uint32_t>(j);
    if (p == 0) {
      header.VirtualCharIndex = static_cast<std::uint32_t>(out);
      virtualSet = true;
    } else {
      BufferB[++out] = MTF.MTFEncode(BufferA[p]);
    }
  }
  if (!virtualSet) throw EQMError("virtual_char_index not initialized.");

  SwapBlockBuffers();
  TFileStrucAriEncoder encoder(archive);
  encoder.EncodeBlock(BufferA, n);

  const std::int64_t end = archive.GetBufferedPosition();
  header.CompressedSize = static_cast<std::uint32_t>(end - start - TDataBlockHeader::Size);
  archive.SmartSeek(start, 0);
  header.WriteHeader(archive);
  archive.SmartSeek(end, 0);

  ArchiveHost().PumpMessages();
  return header.CompressedSize;
}
