#pragma once
// The 16-bit arithmetic coder over the structured model. Zero runs of the
// move-to-front output are written as the digits of a bijective base-2
// number (digit symbol 0 worth 2^k at place k, digit symbol 1 worth 2 x 2^k).
#include <cstdint>

#include "output/compress/ari_model.h"
#include "output/compress/archive_file.h"

class TStrucAriEncoder {
public:
  virtual ~TStrucAriEncoder() = default;

  void StartEncoding();
  void EncodeSymbol(int symbol);
  // Codes values[1..n] and the end symbol, then ends the code.
  void EncodeValues(const std::uint8_t* values, std::int32_t n);
  void FinishEncoding();

protected:
  virtual void OutputBit(int bit) = 0;
  virtual void OutputBits(std::uint32_t value, int count) = 0;

private:
  void EncodeIndex(TGroupAriModel& model, int index);
  void BitPlusPending(int bit);

  std::uint32_t Low = 0;
  std::uint32_t High = 0xFFFF;
  std::uint32_t PendingBits = 0;
  THeadAriModel Model;
};

class TFileStrucAriEncoder : public TStrucAriEncoder {
public:
  explicit TFileStrucAriEncoder(TArchiveFile& archive) : Archive(archive) {}
  // Codes one block's move-to-front values into the archive, starting and
  // ending on a byte boundary.
  void EncodeBlock(const std::uint8_t* values, std::int32_t n);

protected:
  void OutputBit(int bit) override { Archive.WriteBit(bit); }
  void OutputBits(std::uint32_t value, int count) override { Archive.WriteBits(value, count); }

private:
  TArchiveFile& Archive;
};
