// The archive's byte layout and the streams under it: CRC-32, bit order,
// read limits, seeks and signatures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "output/compress/archive_file.h"
#include "output/compress/crc32.h"

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own, with helpers that put raw bytes into a file there
// and read a file back whole for comparison with the expected layout.
class ArchiveFormatTest : public ::testing::Test {
protected:
  qmtest::ScratchDir Scratch{"qmarch"};
  // Initialised from Scratch, so it must stay declared after it.
  const fs::path& Dir = Scratch.Path();

  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = Scratch.PathOf(name);
    qmtest::WriteBytes(path, bytes);
    return path;
  }
  static std::vector<std::uint8_t> Read(const std::string& path) { return qmtest::ReadBytes(path); }
};

TEST(CRC32, CheckValueAndBlockFormAgree) {
  const std::string text = "123456789";
  TCRC32 bytewise;
  for (char c : text) bytewise.UpdateCRC(static_cast<std::uint8_t>(c));
  // The published check value of CRC-32 for the digits 1 to 9.
  EXPECT_EQ(bytewise.GetCRC(), 0xCBF43926u);
  EXPECT_EQ(TCRC32().GetCRC(), 0u);

  // The block form must give the same value for every length and split.
  std::vector<std::uint8_t> data(1000);
  // The shifted term keeps the pattern from repeating every 256 bytes, so data taken from the
  // wrong place changes the sum.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + (i >> 3));
  for (std::size_t len : {0u, 1u, 7u, 8u, 9u, 63u, 1000u}) {
    TCRC32 a, b;
    for (std::size_t i = 0; i < len; ++i) a.UpdateCRC(data[i]);
    // Splits at a third: 1000 gives 333 and 667, so the second block starts at an odd offset,
    // while lengths 0 and 1 give an empty first block.
    b.UpdateCRC(data.data(), len / 3);
    b.UpdateCRC(data.data() + len / 3, len - len / 3);
    EXPECT_EQ(a.GetCRC(), b.GetCRC()) << len;
  }
}

TEST_F(ArchiveFormatTest, BitsAreMostSignificantFirstAndPaddedWithZeros) {
  const std::string path = (Dir / "bits").string();
  {
    TBitFile out(path, TStreamMode::Create);
    out.WriteBits(0x1234, 16); // byte aligned: no padding
    out.WriteBit(1);
    out.WriteBits(0x5, 3); // 1101 then padding
    out.FlushBits();
    out.FlushBits(); // nothing pending: writes nothing
    out.WriteBits(0xAB, 8);
    out.Close();
  }
  EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{0x12, 0x34, 0xD0, 0xAB}));

  TBitFile in(path, TStreamMode::OpenRead);
  EXPECT_EQ(in.ReadBits(16), 0x1234u);
  EXPECT_EQ(in.ReadBit(), 1);
  // One bit of 0xD0 has been read, so seven are dropped, the written 101 among them, and the next
  // read starts on the byte 0xAB.
  in.ResetBitBuffer(); // drops the rest of 0xD0
  EXPECT_EQ(in.ReadBits(8), 0xABu);
  EXPECT_EQ(in.ReadBits(8), 0u); // past the end: zeros, nothing raised
}

TEST_F(ArchiveFormatTest, ReadLimitGivesZerosThenRaisesWithoutConsuming) {
  const std::string path = Write("limit", {0xFF, 0xFF, 0x77, 0x88});
  TBitFile in(path, TStreamMode::OpenRead);
  // The byte after the limit is 0xFF too, so a zero read there can only come from the limit and
  // not from the file.
  in.SetReadLimit(1);
  EXPECT_EQ(in.ReadBits(8), 0xFFu);
  // 19 bytes past the limit read as zeros; the 20th counts as damage.
  for (int i = 0; i < 19; ++i) EXPECT_EQ(in.ReadBits(8), 0u);
  EXPECT_THROW(in.ReadBits(8), EBitReadOverrun);
  // The stream stands right after the limited byte.
  EXPECT_EQ(in.GetBufferedPosition(), 1);
  // Clears the bits left from the zeros before the limit is lifted; the next read then gives the
  // file's second byte, which the overrun left in place.
  in.ResetBitBuffer();
  in.SetReadLimit(TBitFile::NoReadLimit);
  EXPECT_EQ(in.ReadBits(8), 0xFFu);
}

TEST_F(ArchiveFormatTest, SmartSeekInsideAndOutsideTheBuffer) {
  std::vector<std::uint8_t> bytes(200000);
  // Mixing in the higher bits makes equal offsets in different buffers differ: index 10 holds 10,
  // but 4106 holds 26.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
  const std::string path = Write("seek", bytes);
  TBufferedFileStream in(path, 4096, TStreamMode::OpenRead);
  std::uint8_t b = 0;
  // 4095 and 4096 lie on either side of a buffer boundary, 150000 and 3 are far jumps forward and
  // back, and 199999 is the last byte, which leaves the stream at the end.
  const std::int64_t targets[] = {10, 4095, 4096, 150000, 3, 199999};
  for (std::int64_t t : targets) {
    EXPECT_EQ(in.SmartSeek(t, 0), t);
    ASSERT_EQ(in.ReadByte(b), 1);
    EXPECT_EQ(b, bytes[static_cast<std::size_t>(t)]) << t;
  }
  // At the end the count is 0 and the byte is cleared; it held 50 from the last read, so a value
  // left over would show.
  EXPECT_EQ(in.ReadByte(b), 0);
  EXPECT_EQ(b, 0);
  // Origin 1 counts from the current position, 200000 - 5, and origin 0 from the start. A target
  // before the start raises.
  EXPECT_EQ(in.SmartSeek(-5, 1), 199995);
  EXPECT_THROW(in.SmartSeek(-1, 0), ESeekError);
  EXPECT_THROW(in.SmartSeek(-300000, 1), ESeekError);
}

TEST_F(ArchiveFormatTest, ReadWriteStreamWritesBackInPlace) {
  // Bytes written after reading replace the bytes at the logical position,
  // however much the buffer read ahead.
  const std::string path = Write("rw", {'a', 'b', 'c', 'd', 'e', 'f'});
  {
    TBufferedFileStream rw(path, 4096, TStreamMode::OpenReadWrite);
    std::uint8_t b = 0;
    ASSERT_EQ(rw.ReadByte(b), 1);
    ASSERT_EQ(rw.ReadByte(b), 1);
    EXPECT_EQ(b, 'b');
    // Two reads leave the logical position at 2, so X replaces c and Y replaces d, and the
    // position becomes 4.
    rw.WriteByte('X');
    rw.WriteByte('Y');
    EXPECT_EQ(rw.GetBufferedPosition(), 4);
    rw.Close();
  }
  EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{'a', 'b', 'X', 'Y', 'e', 'f'}));
}

TEST_F(ArchiveFormatTest, HeadersAndSignatures) {
  const std::string path = (Dir / "a.qz").string();
  {
    // False creates the file and writes the signature; true opens an existing file and checks it.
    TArchiveFile out(path, false);
    out.Close();
  }
  // An archive of zero blocks is its signature alone.
  EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{'K', 'Z', 'A', 'R'}));

  {
    TArchiveFile out(path, false);
    TDataBlockHeader h;
    h.CRC = 0x11223344;
    h.CompressedSize = 5;
    h.PrimaryIndex = 0x01020304;
    h.VirtualCharIndex = 0xA0B0C0D0;
    h.WriteHeader(out);
    out.Close();
  }
  // After the two signatures come four 32-bit fields, lowest byte first: 0x11223344 is stored as
  // 44 33 22 11. The file is 4 + 4 + 16 = 24 bytes.
  EXPECT_EQ(Read(path), (std::vector<std::uint8_t>{'K', 'Z', 'A', 'R', 'D', 'A', 'T', 'A', 0x44,
                                                   0x33, 0x22, 0x11, 5, 0, 0, 0, 4, 3, 2, 1,
                                                   0xD0, 0xC0, 0xB0, 0xA0}));
  TArchiveFile in(path, true);
  // Moves past the archive signature, because ReadHeader expects to stand on a block's own
  // signature.
  in.SeekFirstBlock();
  TDataBlockHeader h;
  h.ReadHeader(in);
  EXPECT_EQ(h.CRC, 0x11223344u);
  EXPECT_EQ(h.PrimaryIndex, 0x01020304u);
  EXPECT_EQ(h.VirtualCharIndex, 0xA0B0C0D0u);
  EXPECT_THROW(TDataBlockHeader().ReadHeader(in), ESignatureWrong); // zeros past the end

  // A block signature in place of the archive's, one cut short and an empty file must all be
  // refused on opening.
  for (const auto& bad : {std::vector<std::uint8_t>{'D', 'A', 'T', 'A'},
                          std::vector<std::uint8_t>{'K', 'Z', 'A'}, std::vector<std::uint8_t>{}}) {
    const std::string p = Write("bad", bad);
    EXPECT_THROW(TArchiveFile(p, true), ESignatureWrong);
  }
  // A file that cannot be opened or created raises a stream error, distinct from the one for a
  // wrong signature.
  EXPECT_THROW(TArchiveFile((Dir / "missing").string(), true), EStreamError);
  EXPECT_THROW(TArchiveFile((Dir / "no" / "dir").string(), false), EStreamError);
}

} // namespace
