#pragma once
// Turns an archive back into the bytes that were compressed: per block it
// decodes the symbols, undoes the zero runs and the move-to-front, puts the
// virtual end character back, inverts the block-sorting transform and
// checks the block's CRC-32.
#include <cstdint>
#include <string>

#include "output/compress/archive_file.h"
#include "output/compress/block_man.h"
#include "output/compress/mtf.h"
#include "seviewer/inverse_walk.h"

// At least one block's bytes did not match the CRC stored for it.
class ECRCError : public EQMError {
public:
  ECRCError() : EQMError("CRC does not match!") {}
};

class TExpander {
public:
  TExpander();

  // Expands blockCount blocks of the archive into a new output file (an
  // existing one is replaced). Raises ESignatureWrong for a wrong archive or
  // block signature, EArchiveDamaged for a block the compressor cannot have
  // made, EBitReadOverrun for coded data read far beyond its block, and,
  // after writing every block, ECRCError when any block's bytes did not
  // match their CRC. Returns 1.
  int ExpandFile(const std::string& archiveName, const std::string& outputName,
                 std::uint32_t blockCount);

  // Expands one block and appends its bytes to output. The CRC result is
  // left in LastBlockCRCOk.
  void ExpandBlock(TArchiveFile& archive, TBufferedFileStream& output);

  bool LastBlockCRCOk() const { return CRCOk; }

private:
  // A block decoded into BufferB, waiting for its inverse transform.
  struct TDecodedBlock {
    std::int32_t Size = 0;
    std::uint32_t Primary = 0;
    std::uint32_t Virtual = 0;
    std::uint32_t CRC = 0;
    std::uint32_t Stored = 0; // bytes of coded data after its header
    std::int32_t Counts[257] = {};
  };

  // Reads and decodes the next block, advancing walk (when given) on the way.
  TDecodedBlock DecodeBlock(TArchiveFile& archive, TInverseWalk* walk);
  // Builds the successor table of the decoded block: its walk into BufferA.
  TInverseWalk PrepareWalk(TDecodedBlock& block);
  // Ends the walk, checks the CRC and writes the block.
  void FinishBlock(const TDecodedBlock& block, TInverseWalk& walk, TBufferedFileStream& output);
  void SwapBlockBuffers();

  TBlockMan& Buffers;
  TMTFDecoder MTF;
  std::int32_t ValueCount = 0;
  bool CRCOk = true;
  std::uint8_t* BufferA;
  std::uint8_t* BufferB;
};
