/*
 * Reads and writes the framing of the archive: little-endian 32-bit words, and headers made of a
 * signature followed by fields. Opening an archive handles its own signature at once, which leaves
 * the stream at the first block. The base header class fixes the order, signature first, and its
 * subclasses supply the signature and fields through virtual calls.
 */
#include "output/compress/archive_file.h"

TArchiveFile::TArchiveFile(const std::string& fileName, bool forReading)
    : TBitFile(fileName, forReading ? TStreamMode::OpenRead : TStreamMode::Create),
      ArchiveName(fileName) {
  TResourceArchiveHeader header;
  if (forReading) {
    header.ReadHeader(*this);
  } else {
    header.WriteHeader(*this);
    // Flushing now makes a failed write surface from the constructor instead of a later call.
    FlushBuffer();
  }
}

std::uint32_t TArchiveFile::ReadDWord() {
  std::uint8_t b[4];
  ReadByteBlock(b, 4);
  // The bytes 4B 5A 41 52 give 0x52415A4B. Bytes past the end of the file arrive as zeros, so a
  // file cut inside its signature fails CheckSignature.
  return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
         std::uint32_t(b[3]) << 24;
}

void TArchiveFile::WriteDWord(std::uint32_t value) {
  const std::uint8_t b[4] = {std::uint8_t(value), std::uint8_t(value >> 8),
                             std::uint8_t(value >> 16), std::uint8_t(value >> 24)};
  WriteByteBlock(b, 4);
}

void TArchiveFile::WriteZeros(int count) {
  for (int i = 0; i < count; ++i) WriteByte(0);
}

void TArchiveHeader::CheckSignature(TArchiveFile& archive) {
  if (archive.ReadDWord() != GetSignature()) throw ESignatureWrong();
}

void TArchiveHeader::ReadHeader(TArchiveFile& archive) {
  CheckSignature(archive);
  ReadFields(archive);
}

void TArchiveHeader::WriteHeader(TArchiveFile& archive) {
  archive.WriteDWord(GetSignature());
  WriteFields(archive);
}

// The order must match WriteFields; with the signature, the four words make up the 20 bytes of
// Size.
void TDataBlockHeader::ReadFields(TArchiveFile& archive) {
  CRC = archive.ReadDWord();
  CompressedSize = archive.ReadDWord();
  PrimaryIndex = archive.ReadDWord();
  VirtualCharIndex = archive.ReadDWord();
}

void TDataBlockHeader::WriteFields(TArchiveFile& archive) {
  archive.WriteDWord(CRC);
  archive.WriteDWord(CompressedSize);
  archive.WriteDWord(PrimaryIndex);
  archive.WriteDWord(VirtualCharIndex);
}
