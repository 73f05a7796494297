#pragma once
// The decoding side of the structured arithmetic coder: the same models,
// updated in the same way, so both sides stay in step symbol by symbol.
#include <cstdint>

#include "output/compress/ari_model.h"
#include "output/compress/archive_file.h"
#include "output/compress/mtf.h"
#include "seviewer/inverse_walk.h"

// A block whose coded data cannot have come from the compressor.
class EArchiveDamaged : public EQMError {
public:
  EArchiveDamaged() : EQMError("Archive block is damaged. Archive could be corrupted.") {}
};

class TStrucAriDecoder {
public:
  virtual ~TStrucAriDecoder() = default;

  void StartDecoding();
  int DecodeSymbol();
  // Decodes symbols up to the end symbol into the move-to-front values
  // values[1..count]; a block that would hold more than maxCount values
  // raises EArchiveDamaged.
  std::int32_t DecodeValues(std::uint8_t* values, std::int32_t maxCount);

protected:
  virtual int InputBit() = 0;
  virtual std::uint32_t InputBits(int count) = 0;

  template <class Bits> friend struct TDecodeCore;
  friend struct TDecoderBits;
  std::uint32_t Low = 0;
  std::uint32_t High = 0xFFFF;
  std::uint32_t Value = 0;
  THeadAriModel Model;
};

class TFileStrucAriDecoder final : public TStrucAriDecoder {
public:
  explicit TFileStrucAriDecoder(TArchiveFile& archive) : Archive(archive) {}
  // One block's values, starting and ending on a byte boundary.
  std::int32_t DecodeBlock(std::uint8_t* values, std::int32_t maxCount);
  // The same block, with the move-to-front undone on the way: the bytes go
  // to column[1..count] and each byte's count is added to counts[byte + 1].
  // A walk, when given, is advanced between symbols (not always to its end).
  std::int32_t DecodeBlockBytes(std::uint8_t* column, std::int32_t maxCount, TMTFDecoder& mtf,
                                std::int32_t* counts, TInverseWalk* walk = nullptr);

protected:
  int InputBit() override { return Archive.ReadBit(); }
  std::uint32_t InputBits(int count) override { return Archive.ReadBits(count); }

private:
  TArchiveFile& Archive;
};
