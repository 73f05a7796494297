#include "seviewer/expander.h"

#include <cstring>
#include <filesystem>
#include <utility>

#include "output/compress/archive_host.h"
#include "output/compress/crc32.h"
#include "seviewer/struc_ari_decoder.h"

TExpander::TExpander()
    : Buffers(BlockMan()), BufferA(Buffers.ByteBufferA), BufferB(Buffers.ByteBufferB) {}

void TExpander::SwapBlockBuffers() { std::swap(BufferA, BufferB); }

TExpander::TDecodedBlock TExpander::DecodeBlock(TArchiveFile& archive, TInverseWalk* walk) {
  BufferA = Buffers.ByteBufferA;
  BufferB = Buffers.ByteBufferB;

  TDecodedBlock block;
  TDataBlockHeader header;
  archive.ResetBitBuffer();
  header.ReadHeader(archive);
  archive.SetReadLimit(header.CompressedSize);
  block.CRC = header.CRC;
  block.Stored = header.CompressedSize;

  // Decode with the move-to-front undone on the way, counting each byte:
  // counts[0] is the virtual end character, counts[c + 1] byte c.
  for (std::int32_t& c : block.Counts) c = 0;
  block.Counts[0] = 1;
  MTF.Reset();
  TFileStrucAriDecoder decoder(archive);
  const std::int32_t n =
      decoder.DecodeBlockBytes(BufferB, TBlockMan::MaxBlockSize, MTF, block.Counts, walk);
  ValueCount = n;

  // The compressor never writes an empty block, and both indexes name one
  // of its n + 1 rows, never the same one.
  block.Size = n;
  block.Primary = header.PrimaryIndex;
  block.Virtual = header.VirtualCharIndex;
  if (n < 1 || block.Primary > std::uint32_t(n) || block.Virtual > std::uint32_t(n) ||
      block.Primary == block.Virtual)
    throw EArchiveDamaged();
  return block;
}

TInverseWalk TExpander::PrepareWalk(TDecodedBlock& block) {
  const std::int32_t n = block.Size;
  const std::uint32_t virt = block.Virtual;
  const std::int32_t v = static_cast<std::int32_t>(virt);
  std::int32_t* counts = block.Counts;

  // The column L has n + 1 rows (at positions 1..n+1): the decoded bytes
  // with row V left for the virtual end character.
  std::uint8_t* column = BufferB;
  std::memmove(column + v + 2, column + v + 1, static_cast<std::size_t>(n - v));
  column[v + 1] = 0;
  const std::uint8_t* L = column + 1;

  // First row of each byte; the virtual character sorts first, at row 0.
  std::int32_t first[257];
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
  //
  // Runs of one byte make each entry wait for the previous one's count, so
  // the rows are taken in two halves side by side, each with its own next
  // places: the second half's start after the first half's bytes.
  std::uint32_t* succ = reinterpret_cast<std::uint32_t*>(Buffers.IntArray1);
  const std::int32_t half = (n + 1) / 2;
  std::int32_t lower[4][256] = {};
  for (std::int32_t i = 0; i < half; ++i) ++lower[i & 3][L[i]];
  if (v < half) --lower[v & 3][0]; // row V's byte is not part of the column
  std::int32_t nextA[256];
  std::int32_t nextB[256];
  for (int c = 0; c < 256; ++c) {
    nextA[c] = first[c + 1];
    nextB[c] = first[c + 1] + lower[0][c] + lower[1][c] + lower[2][c] + lower[3][c];
  }
  auto place = [&](std::int32_t* next, std::int32_t i) {
    const int c = L[i];
    succ[next[c]++] = (std::uint32_t(i) << 8) | std::uint32_t(c);
  };
  const std::int32_t rest = n + 1 - half; // rows of the second half, >= half
  for (std::int32_t j = 0; j < half; ++j) {
    if (j != v) place(nextA, j);
    if (half + j != v) place(nextB, half + j);
  }
  if (rest > half && half + half != v) place(nextB, half + half);
  succ[0] = (virt << 8) | L[v];

  // From the row of suffix 1 (the primary index) the walk yields the block
  // from its first byte to its last.
  std::uint8_t* out = BufferA;
  out[1] = L[block.Primary];
  TInverseWalk walk;
  walk.Succ = succ;
  walk.Out = out;
  walk.Row = block.Primary;
  walk.Next = 2;
  walk.End = n;
  return walk;
}

void TExpander::FinishBlock(const TDecodedBlock& block, TInverseWalk& walk,
                            TBufferedFileStream& output) {
  walk.Finish();
  TCRC32 crc;
  crc.UpdateCRC(walk.Out + 1, static_cast<std::size_t>(block.Size));
  CRCOk = crc.GetCRC() == block.CRC;
  output.WriteByteBlock(walk.Out + 1, block.Size);
}

void TExpander::ExpandBlock(TArchiveFile& archive, TBufferedFileStream& output) {
  TDecodedBlock block = DecodeBlock(archive, nullptr);
  TInverseWalk walk = PrepareWalk(block);
  FinishBlock(block, walk, output);
}

int TExpander::ExpandFile(const std::string& archiveName, const std::string& outputName,
                          std::uint32_t blockCount) {
  TArchiveFile archive(archiveName, true);
  archive.SeekFirstBlock();
  TBufferedFileStream output(outputName, 65536, TStreamMode::Create);
  bool allOk = true;
  // Block b's walk runs while block b + 1 is decoded; it is finished and
  // written before anything else happens, so the output and the order of
  // errors are those of expanding one block after the other.
  TDecodedBlock previous;
  TInverseWalk walk;
  bool pending = false;
  // Where the blocks end by their headers' sizes (whatever the decoder read
  // of damaged data).
  std::uint64_t blocksEnd = TArchiveFile::FirstBlockOffset;
  for (std::uint32_t b = 0; b < blockCount; ++b) {
    TDecodedBlock block;
    try {
      block = DecodeBlock(archive, pending ? &walk : nullptr);
    } catch (...) {
      // The decoder hands the walk back only when it succeeds; walking again
      // from the start writes the same bytes.
      if (pending) FinishBlock(previous, walk, output);
      throw;
    }
    if (pending) {
      FinishBlock(previous, walk, output);
      if (!CRCOk) allOk = false;
      ArchiveHost().PumpMessages();
    }
    blocksEnd += TDataBlockHeader::Size + std::uint64_t(block.Stored);
    walk = PrepareWalk(block);
    previous = block;
    pending = true;
  }
  if (pending) {
    FinishBlock(previous, walk, output);
    if (!CRCOk) allOk = false;
    ArchiveHost().PumpMessages();
  }
  // The blocks fill the archive exactly: bytes after the last one are a
  // block the count leaves out, and the file would open cut short.
  std::error_code ec;
  if (blocksEnd != std::filesystem::file_size(archiveName, ec) || ec) throw EArchiveDamaged();
  output.Close();
  archive.Close();
  if (!allOk) throw ECRCError();
  return 1;
}
