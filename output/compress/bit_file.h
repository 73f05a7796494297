#pragma once
// Bit-level reading and writing over a buffered file, most significant bit
// of each byte first. Reading can be limited to a number of bytes: past the
// limit the reader gets zero bytes without touching the file, so a decoder
// that reads ahead leaves the file at the next block.
#include <cstdint>
#include <string>

#include "output/compress/buffered_file_stream.h"

// Raised when a decoder reads far beyond its block: the data is damaged.
class EBitReadOverrun : public EQMError {
public:
  EBitReadOverrun() : EQMError("Too many bytes read in bit mode.") {}
};

class TBitFile : public TBufferedFileStream {
public:
  static constexpr int BitBufferSize = 65536;
  static constexpr std::int64_t NoReadLimit = 2147483647;
  // How far past its limit a reader may go before the data counts as damaged.
  static constexpr std::int64_t ReadSlack = 20;

  TBitFile(const std::string& fileName, TStreamMode mode);
  ~TBitFile() override;

  void SetReadLimit(std::int64_t bytes) {
    ReadLimit = bytes;
    BytesRead = 0;
  }

  int ReadBit() {
    if (Mask == 128) FetchByte();
    const int bit = (PendingByte & Mask) ? 1 : 0;
    Mask >>= 1;
    if (Mask == 0) Mask = 128;
    return bit;
  }
  std::uint32_t ReadBits(int count);
  // The next whole byte, for a decoder that keeps its own bit buffer and asks
  // for a byte only when it needs its first bit: the same read limit, zero
  // bytes past it and overrun check as ReadBit.
  std::uint8_t ReadLimitedByte() {
    // Inside the limit and the buffer no check can fail (ReadByte is not
    // overridden below this class).
    if (BytesRead < ReadLimit && NextBufferedByte(PendingByte)) {
      ++BytesRead;
      return PendingByte;
    }
    FetchByte();
    return PendingByte;
  }

  void WriteBit(int bit) {
    if (bit) PendingByte |= Mask;
    Mask >>= 1;
    if (Mask == 0) {
      WriteByte(PendingByte);
      PendingByte = 0;
      Mask = 128;
    }
  }
  void WriteBits(std::uint32_t value, int count);

  // Writes a partly filled byte (its low bits zero) and starts a new bit sequence.
  void FlushBits();
  // Starts a new bit sequence; when reading, the rest of a partly used byte is dropped.
  void ResetBitBuffer() {
    Mask = 128;
    PendingByte = 0;
  }

protected:
  void BeforeClose() override;

private:
  void FetchByte();

  std::uint8_t Mask = 128;
  std::uint8_t PendingByte = 0;
  std::int64_t ReadLimit = NoReadLimit;
  std::int64_t BytesRead = 0;
  bool Writing;
};
