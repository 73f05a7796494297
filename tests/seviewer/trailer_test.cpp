// Reading the trailer of a self-viewing file, and copying the archive out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "output/compress/self_viewer_trailer.h"
#include "seviewer/file_range.h"
#include "seviewer/trailer_reader.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Builds small files byte by byte in a scratch folder and checks what the trailer reader accepts
// and refuses, and how texts and byte ranges are cut or copied. Sound fills a trailer, File
// appends it to a stub and an archive, Write stores the result, and ReadSelfViewerTrailer is given
// its path. The two text tests skip the disk and go straight from Encode to Decode.
class TrailerTest : public ::testing::Test {
protected:
  qmtest::ScratchDir Scratch{"qmtrl"};
  // Refers into Scratch, so it must stay declared below it: members are built in order of
  // declaration.
  const fs::path& Dir = Scratch.Path();
  std::string PathOf(const std::string& name) const { return Scratch.PathOf(name); }
  static void Write(const std::string& path, const Bytes& bytes) { qmtest::WriteBytes(path, bytes); }
  static Bytes Read(const std::string& path) { return qmtest::ReadBytes(path); }

  // stub + archive + trailer, the trailer pointing at the archive.
  static Bytes File(const Bytes& stub, const Bytes& archive, SelfViewerTrailer t) {
    // Only joins the parts. ArchiveOffset is written as the caller set it, so it must equal the
    // stub's size for a sound file, and the damaged cases can pass a wrong one.
    Bytes f = stub;
    f.insert(f.end(), archive.begin(), archive.end());
    const auto tb = t.Encode();
    f.insert(f.end(), tb.begin(), tb.end());
    return f;
  }

};

SelfViewerTrailer Sound(std::uint32_t offset, std::uint32_t blocks) {
  SelfViewerTrailer t;
  t.ArchiveOffset = offset;
  t.BlockCount = blocks;
  t.FirstIndividual = 42;
  t.AllowExtract = 1;
  // One half is exact in binary, so the value can be compared for equality after a round trip.
  t.Created = 45000.5;
  t.FileName = "family.ged";
  t.Title = "Our Family";
  t.Message = "line one\r\nline two";
  t.Mark = SelfViewerTrailer::GedcomMark;
  return t;
}

TEST_F(TrailerTest, SoundTrailerReadsBack) {
  const Bytes stub(100, 0x7F);
  Bytes archive = {'K', 'Z', 'A', 'R'};
  // 4 + 2 * 21 makes 46 bytes; behind the 100-byte stub the archive covers 100 to 145 and the
  // trailer starts at 146.
  archive.resize(4 + 2 * 21, 1);
  const SelfViewerTrailer t = Sound(100, 2);
  const std::string path = PathOf("se");
  Write(path, File(stub, archive, t));
  SelfViewerTrailer back;
  ASSERT_TRUE(ReadSelfViewerTrailer(path, back));
  EXPECT_EQ(back, t);
}

TEST_F(TrailerTest, DamagedTrailersAreRefused) {
  const Bytes stub(100, 0x7F);
  Bytes archive = {'K', 'Z', 'A', 'R'};
  archive.resize(4 + 2 * 21, 1);
  struct Case {
    const char* Name;
    Bytes Data;
  };
  std::vector<Case> cases;
  SelfViewerTrailer t = Sound(100, 2);
  t.Mark = 0xDEADBEEE;
  cases.push_back({"no mark", File(stub, archive, t)});
  cases.push_back({"offset not at the archive", File(stub, archive, Sound(99, 2))});
  // Added in 32 bits, 0xFFFFFFF0 + 46 wraps round to 30, which would look like a place inside the
  // file.
  cases.push_back({"offset past the end", File(stub, archive, Sound(0xFFFFFFF0u, 2))});
  cases.push_back({"offset inside the trailer", File(stub, archive, Sound(100 + 46, 0))});
  // Three blocks would need 4 + 3 * 21 = 67 bytes, 21 more than the archive has.
  cases.push_back({"too many blocks", File(stub, archive, Sound(100, 3))});
  cases.push_back({"huge block count", File(stub, archive, Sound(100, 0xFFFFFFFFu))});
  const auto tb = Sound(0, 0).Encode();
  cases.push_back({"trailer alone", Bytes(tb.begin(), tb.end())});
  cases.push_back({"empty", {}});
  cases.push_back({"mark only", {0xEF, 0xBE, 0xAD, 0xDE}});
  for (const Case& c : cases) {
    const std::string path = PathOf("bad");
    Write(path, c.Data);
    // Filled beforehand with values that no case carries, so a reader that stores fields before it
    // has finished checking is caught.
    SelfViewerTrailer back = Sound(7, 7);
    EXPECT_FALSE(ReadSelfViewerTrailer(path, back)) << c.Name;
    EXPECT_EQ(back, Sound(7, 7)) << c.Name; // left untouched
  }
  SelfViewerTrailer back;
  EXPECT_FALSE(ReadSelfViewerTrailer(PathOf("missing"), back));
}

TEST_F(TrailerTest, TextFieldsWithoutZeroStayInsideTheirField) {
  auto bytes = Sound(0, 0).Encode();
  // Overwrites the whole field, leaving no zero to end the text, so Decode has to stop at the
  // field's size.
  std::memset(bytes.data() + SelfViewerTrailer::TitleAt, 'T', SelfViewerTrailer::TitleSize);
  std::memset(bytes.data() + SelfViewerTrailer::MessageAt, 'M', SelfViewerTrailer::MessageSize);
  const SelfViewerTrailer t = SelfViewerTrailer::Decode(bytes.data());
  EXPECT_EQ(t.Title, std::string(SelfViewerTrailer::TitleSize, 'T'));
  EXPECT_EQ(t.Message, std::string(SelfViewerTrailer::MessageSize, 'M'));
  EXPECT_EQ(t.SenderName, "");
  EXPECT_EQ(t.Mark, SelfViewerTrailer::GedcomMark);
}

TEST_F(TrailerTest, TextsLongerThanTheirFieldAreCutBetweenCharacters) {
  // A title field holds 31 bytes of UTF-8.
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {std::string(40, 'a'), std::string(31, 'a')},
      {"Ивана Петрова семья", "Ивана Петрова се"},       // 2-byte letters: 31 bytes would end inside "м"
      {"毛泽东的家族历史记录一二", "毛泽东的家族历史记录"}, // 3-byte letters: 10 of them, 30 bytes
      {"x" + std::string("𝔄𝔄𝔄𝔄𝔄𝔄𝔄𝔄"), "x𝔄𝔄𝔄𝔄𝔄𝔄𝔄"},        // 4-byte letters: 1 + 28 bytes
      {"Łódź", "Łódź"},
  };
  for (const auto& c : cases) {
    SelfViewerTrailer t = Sound(0, 0);
    t.Title = c.text;
    // The cut must be the same through Encode and through FitTrailerText called directly.
    EXPECT_EQ(SelfViewerTrailer::Decode(t.Encode().data()).Title, c.kept) << c.text;
    EXPECT_EQ(FitTrailerText(c.text, SelfViewerTrailer::TitleSize), c.kept) << c.text;
  }
}

TEST_F(TrailerTest, CopyFileRangeCopiesExactlyOrFails) {
  Bytes data(5000);
  // 31 is odd, so the pattern repeats only after 256 bytes; a copy from offset 0 instead of 1000
  // would start with 0, not 24.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31);
  const std::string source = PathOf("src");
  Write(source, data);
  const int fd = ::open(source.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const std::string target = PathOf("dst");
  ASSERT_TRUE(CopyFileRange(fd, 1000, target, 2500));
  EXPECT_TRUE(Read(target) == Bytes(data.begin() + 1000, data.begin() + 3500));
  // A length of zero is a success, and it must replace the 2500 bytes left by the copy before.
  ASSERT_TRUE(CopyFileRange(fd, 0, target, 0));
  EXPECT_TRUE(Read(target).empty());
  // Asking for more than the file holds is a failure, not a short copy.
  EXPECT_FALSE(CopyFileRange(fd, 4000, target, 2000));
  EXPECT_FALSE(CopyFileRange(-1, 0, target, 10));
  EXPECT_FALSE(CopyFileRange(fd, 0, PathOf("no/dir/file"), 10));
  ::close(fd);
}

} // namespace
