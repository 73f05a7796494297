#pragma once
// The archive: the signature "KZAR" followed by independently coded blocks,
// each behind a 20-byte header ("DATA", CRC-32 of the uncompressed bytes,
// compressed size, primary index, virtual-character index; all 32-bit
// little-endian). The number of blocks is kept outside the archive.
#include <cstdint>
#include <string>

#include "output/compress/bit_file.h"

class ESignatureWrong : public EQMError {
public:
  ESignatureWrong() : EQMError("Wrong Signature. Archive could be corrupted.") {}
};

class TArchiveFile : public TBitFile {
public:
  static constexpr std::int64_t FirstBlockOffset = 4;

  // For reading the signature is checked (ESignatureWrong); for writing the
  // file is created and the signature written.
  TArchiveFile(const std::string& fileName, bool forReading);

  std::uint32_t ReadDWord();
  void WriteDWord(std::uint32_t value);
  void WriteZeros(int count);
  void SeekFirstBlock() { SmartSeek(FirstBlockOffset, 0); }

private:
  std::string ArchiveName;
};

class TArchiveHeader {
public:
  virtual ~TArchiveHeader() = default;
  virtual std::uint32_t GetSignature() const { return 0; }
  virtual void ReadFields(TArchiveFile& archive) { (void)archive; }
  virtual void WriteFields(TArchiveFile& archive) { (void)archive; }

  void CheckSignature(TArchiveFile& archive);
  void ReadHeader(TArchiveFile& archive);
  void WriteHeader(TArchiveFile& archive);
};

// The four bytes as they stand in the file, read as a little-endian number.
constexpr std::uint32_t SignatureOf(const char (&text)[5]) {
  return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
         std::uint32_t(std::uint8_t(text[2])) << 16 | std::uint32_t(std::uint8_t(text[3])) << 24;
}

class TResourceArchiveHeader : public TArchiveHeader {
public:
  std::uint32_t GetSignature() const override { return SignatureOf("KZAR"); }
};

class TDataBlockHeader : public TArchiveHeader {
public:
  static constexpr int Size = 20;

  std::uint32_t GetSignature() const override { return SignatureOf("DATA"); }
  void ReadFields(TArchiveFile& archive) override;
  void WriteFields(TArchiveFile& archive) override;

  std::uint32_t CRC = 0;
  std::uint32_t CompressedSize = 0;
  std::uint32_t PrimaryIndex = 0;
  std::uint32_t VirtualCharIndex = 0;
};
