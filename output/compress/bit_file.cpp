/*
 * Passes bits through one pending byte and a mask on top of the buffered byte stream. A mask of
 * 128 marks a byte boundary: the next read fetches a byte, and a flush has nothing to write.
 */
#include "output/compress/bit_file.h"

TBitFile::TBitFile(const std::string& fileName, TStreamMode mode)
    : TBufferedFileStream(fileName, BitBufferSize, mode), Writing(mode != TStreamMode::OpenRead) {}

// Close must run here: in the base destructor the virtual BeforeClose would no longer reach this
// class, and a partly filled last byte would be lost.
TBitFile::~TBitFile() {
  try {
    Close();
  } catch (...) {
    // Reported only through an explicit Close.
  }
}

void TBitFile::BeforeClose() {
  if (Writing && Mask != 128) {
    WriteByte(PendingByte);
    ResetBitBuffer();
  }
}

void TBitFile::FetchByte() {
  std::uint8_t byte = 0;
  if (BytesRead < ReadLimit) ReadByte(byte);
  PendingByte = byte;
  ++BytesRead;
  // With a limit of 100, bytes 101 to 119 come back as zeros and the fetch of byte 120 throws.
  if (BytesRead >= ReadLimit + ReadSlack) throw EBitReadOverrun();
}

std::uint32_t TBitFile::ReadBits(int count) {
  std::uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 1) | static_cast<std::uint32_t>(ReadBit());
  return value;
}

void TBitFile::WriteBits(std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) WriteBit(static_cast<int>((value >> i) & 1));
}

void TBitFile::FlushBits() {
  if (Writing && Mask != 128) WriteByte(PendingByte);
  ResetBitBuffer();
}
