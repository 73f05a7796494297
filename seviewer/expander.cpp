#include "seviewer/expander.h"

#include <cstring>
#include <utility>

#include "output/compress/archive_host.h"
#include "output/compress/crc32.h"
#include "seviewer/struc_ari_decoder.h"

TExpander::TExpander()
    : Buffers(BlockMan()), BufferA(Buffers.ByteBufferA), BufferB(Buffers.ByteBufferB) {}

void TExpander::SwapBlockBuffers() { std::swap(BufferA, BufferB); }

void TExpander::ExpandBlock(TArchiveFile& archive, TBufferedFileStream& output) {
  BufferA = Buffers.ByteBufferA;
  BufferB = Buffers.ByteBufferB;

  TDataBlockHeader header;
  archive.ResetBitBuffer();
  header.ReadHeader(archive);
  archive.SetReadLimit(header.CompressedSize);

  // Decode with the move-to-front undone on the way, counting each byte:
  // counts[0] is the virtual end character, counts[c + 1] byte c.
  std::int32_t counts[257] = {};
  std::int32_t first[257];
  counts[0] = 1;
  MTF.Reset();
  TFileStrucAriDecoder decoder(archive);
  const std::int32_t n = decoder.DecodeBlockBytes(BufferB, TBlockMan::MaxBlockSize, MTF, counts);
  ValueCount = n;

  // The compressor never writes an empty block, and both indexes name one
  // of its n + 1 rows, never the same one.
  const std::uint32_t primary = header.PrimaryIndex;
  const std::uint32_t virt = header.VirtualCharIndex;
  if (n < 1 || primary > std::uint32_t(n) || virt > std::uint32_t(n) || primary == virt)
    throw EArchiveDamaged();
  const std::int32_t v = static_cast<std::int32_t>(virt);

  // The column L has n + 1 rows (at positions 1..n+1): the decoded bytes
  // with row V left for the virtual end character.
  std::uint8_t* column = BufferB;
  std::memmove(column + v + 2, column + v + 1, static_cast<std::size_t>(n - v));
  column[v + 1] = 0;
  const std::uint8_t* L = column + 1;

  // First row of each byte; the virtual character sorts first, at row 0.
  first[0] = 0;
  std::int32_t sum = 1;
  for (int c = 0; c < 256; ++c) {
    first[c + 1] = sum;
    sum += counts[c + 1];
    counts[c + 1] = 0;
  }
  // For row i with byte c, j = first(c) + rank is the row of the suffix one
  // byte longer, so succ[j] = i leads from a suffix to the next shorter
  // one; each entry is packed with row i's byte, so that the walk needs one
  // memory access per byte.
  std::uint32_t* succ = reinterpret_cast<std::uint32_t*>(Buffers.IntArray1);
  for (std::int32_t i = 0; i <= n; ++i) {
    if (i == v) continue;
    const int c = L[i];
    succ[first[c + 1] + counts[c + 1]++] = (std::uint32_t(i) << 8) | std::uint32_t(c);
  }
  succ[0] = (virt << 8) | L[v];

  // From the row of suffix 1 (the primary index) the walk yields the block
  // from its first byte to its last.
  std::uint8_t* out = BufferA;
  out[1] = L[primary];
  std::uint32_t row = primary;
  for (std::int32_t k = 2; k <= n; ++k) {
    const std::uint32_t e = succ[row];
    out[k] = static_cast<std::uint8_t>(e);
    row = e >> 8;
  }

  TCRC32 crc;
  crc.UpdateCRC(out + 1, static_cast<std::size_t>(n));
  CRCOk = crc.GetCRC() == header.CRC;
  output.WriteByteBlock(out + 1, n);
}

int TExpander::ExpandFile(const std::string& archiveName, const std::string& outputName,
                          std::uint32_t blockCount) {
  TArchiveFile archive(archiveName, true);
  archive.SeekFirstBlock();
  TBufferedFileStream output(outputName, 65536, TStreamMode::Create);
  bool allOk = true;
  for (std::uint32_t b = 0; b < blockCount; ++b) {
    ExpandBlock(archive, output);
    if (!CRCOk) allOk = false;
    ArchiveHost().PumpMessages();
  }
  output.Close();
  archive.Close();
  if (!allOk) throw ECRCError();
  return 1;
}
