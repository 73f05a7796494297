// Compress-then-expand round trips, and damaged archives: every damage is
// an error to the caller, never a crash, a hang or a wrong success.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "output/compress/archive_file.h"
#include "output/compress/block_man.h"
#include "output/compress/res_compress.h"
#include "seviewer/expander.h"
#include "seviewer/struc_ari_decoder.h"
#include "tests/support/process_limits.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class ExpanderTest : public ::testing::Test {
protected:
  qmtest::ScratchDir Scratch{"qmexp"};
  const fs::path& Dir = Scratch.Path();

  std::string PathOf(const std::string& name) const { return Scratch.PathOf(name); }
  static void Write(const std::string& path, const Bytes& bytes) { qmtest::WriteBytes(path, bytes); }
  static Bytes Read(const std::string& path) { return qmtest::ReadBytes(path); }
  // Compresses the file and answers the block count.
  std::uint32_t Compress(const std::string& source, const std::string& archive,
                         std::vector<std::string>* lines = nullptr) {
    std::uint32_t blocks = 0;
    WRESCompress compress;
    EXPECT_TRUE(compress.CompressFile(
        [lines](const std::string& line) {
          if (lines) lines->push_back(line);
        },
        source, blocks, archive));
    return blocks;
  }
  void ExpectRoundTrip(const std::string& source, std::uint32_t expectedBlocks) {
    const std::string archive = PathOf("rt.qz");
    const std::string out = PathOf("rt.out");
    const std::uint32_t blocks = Compress(source, archive);
    EXPECT_EQ(blocks, expectedBlocks) << source;
    TExpander expander;
    EXPECT_EQ(expander.ExpandFile(archive, out, blocks), 1);
    EXPECT_TRUE(Read(out) == Read(source)) << source;
  }
};

TEST_F(ExpanderTest, RoundTripsAreLossless) {
  const std::size_t block = TBlockMan::MaxBlockSize;
  std::mt19937 rng(5);
  Bytes random(block);
  for (auto& b : random) b = static_cast<std::uint8_t>(rng());
  Bytes mixed(block + 1);
  for (std::size_t i = 0; i < mixed.size(); ++i)
    mixed[i] = i % 1000 < 600 ? static_cast<std::uint8_t>("0 @I1@ INDI\r\n"[i % 13]) : 0;
  struct Case {
    const char* Name;
    Bytes Data;
    std::uint32_t Blocks;
  };
  const Case cases[] = {
      {"empty", {}, 0},
      {"one byte", {'x'}, 1},
      {"one zero byte", {0}, 1},
      {"equal bytes", Bytes(block, 'e'), 1},
      {"equal zeros", Bytes(block, 0), 1},
      {"random", random, 1},
      {"one past a block", mixed, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string source = PathOf("source");
    Write(source, c.Data);
    ExpectRoundTrip(source, c.Blocks);
  }
}

// Blocks of 614,400 bytes, the last one partly filled.
std::uint32_t BlocksFor(std::uintmax_t size) { return static_cast<std::uint32_t>((size + 614399) / 614400); }

TEST_F(ExpanderTest, RealGedcomFilesRoundTrip) {
  // The real test files must be there: a missing one fails.
  const fs::path dir = fs::path(QM_TESTDATA_DIR) / "gedcom";
  const fs::path royal = dir / "public/royal92.ged";
  ASSERT_TRUE(fs::exists(royal)) << royal;
  ExpectRoundTrip(royal.string(), BlocksFor(fs::file_size(royal)));
  for (const char* sub : {"corpus", "edge", "encoding", "malformed"}) {
    ASSERT_TRUE(fs::is_directory(dir / sub)) << dir / sub;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir / sub)) {
      if (!entry.is_regular_file() || entry.file_size() > 2000000) continue;
      ++files;
      ExpectRoundTrip(entry.path().string(), BlocksFor(entry.file_size()));
    }
    EXPECT_GT(files, 0) << sub;
  }
}

// The archive of "banana", byte for byte as the format has it.
TEST_F(ExpanderTest, ExpandsAFixedArchive) {
  const std::string archive = PathOf("banana.qz");
  Write(archive, Bytes{'K', 'Z', 'A', 'R', 'D', 'A', 'T', 'A', 0xCF, 0x67, 0x8B, 0x03, 0x07, 0, 0, 0,
                       0x03, 0, 0, 0, 0x04, 0, 0, 0, 0x3F, 0x2D, 0x72, 0x7A, 0xB9, 0xD1, 0x65});
  TExpander expander;
  EXPECT_EQ(expander.ExpandFile(archive, PathOf("banana"), 1), 1);
  EXPECT_EQ(Read(PathOf("banana")), (Bytes{'b', 'a', 'n', 'a', 'n', 'a'}));
  EXPECT_TRUE(expander.LastBlockCRCOk());
}

TEST_F(ExpanderTest, ProgressLinesUseCeilingEstimate) {
  struct Case {
    std::size_t Size;
    std::vector<std::string> Lines;
  };
  const std::size_t block = TBlockMan::MaxBlockSize;
  const Case cases[] = {
      {0, {"   Estimated blocks to compress = 0"}},
      {block, {"   Estimated blocks to compress = 1", "   Block 1/1 - 100% done"}},
      {2 * block + 1,
       {"   Estimated blocks to compress = 3", "   Block 1/3 - 33% done", "   Block 2/3 - 66% done",
        "   Block 3/3 - 100% done"}},
  };
  for (const Case& c : cases) {
    const std::string source = PathOf("source");
    Write(source, Bytes(c.Size, 'q'));
    std::vector<std::string> lines;
    Compress(source, PathOf("p.qz"), &lines);
    EXPECT_EQ(lines, c.Lines) << c.Size;
  }
}

TEST_F(ExpanderTest, ZeroBlocksMakeAnEmptyFileAndMissingSourceFails) {
  const std::string source = PathOf("empty");
  Write(source, {});
  const std::string archive = PathOf("z.qz");
  EXPECT_EQ(Compress(source, archive), 0u);
  EXPECT_EQ(Read(archive), (Bytes{'K', 'Z', 'A', 'R'}));
  const std::string out = PathOf("z.out");
  Write(out, {'o', 'l', 'd'});
  TExpander expander;
  expander.ExpandFile(archive, out, 0);
  EXPECT_TRUE(Read(out).empty());

  std::uint32_t blocks = 7;
  std::vector<std::string> lines;
  WRESCompress compress;
  EXPECT_FALSE(compress.CompressFile([&lines](const std::string& l) { lines.push_back(l); },
                                     PathOf("missing"), blocks, PathOf("m.qz")));
  EXPECT_EQ(blocks, 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Error Compressing: " + PathOf("missing"));
  EXPECT_FALSE(fs::exists(PathOf("m.qz")));
}

TEST_F(ExpanderTest, UnwritableArchiveFailsAndLeavesNoFile) {
  const std::string source = PathOf("source");
  Write(source, Bytes(1000, 'a'));
  std::uint32_t blocks = 0;
  WRESCompress compress;
  EXPECT_FALSE(compress.CompressFile({}, source, blocks, PathOf("no/such/dir.qz")));
  EXPECT_FALSE(fs::exists(PathOf("no")));

  // The archive is made, then its writes fail: it is removed again.
  const std::string archive = PathOf("full.qz");
  {
    qmtest::ScopedFileSizeLimit limit(10);
    EXPECT_FALSE(compress.CompressFile({}, source, blocks, archive));
  }
  EXPECT_FALSE(fs::exists(archive));
  EXPECT_TRUE(fs::exists(source));
}

// The damage table: each case changes a sound two-block archive and must
// raise one of the archive's errors. A flipped bit that the decoder never
// uses (padding, a larger size on the last block) may expand correctly, but
// nothing may ever expand to wrong bytes without an error.
TEST_F(ExpanderTest, DamagedArchivesAlwaysRaise) {
  const std::string source = PathOf("source");
  Bytes data;
  const std::string text = "0 @I12@ INDI\r\n1 NAME John /Smith/\r\n1 BIRT\r\n2 DATE 1 JAN 1900\r\n";
  std::mt19937 rng(9);
  while (data.size() < TBlockMan::MaxBlockSize + 3000) {
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(static_cast<std::uint8_t>('0' + rng() % 10));
  }
  Write(source, data);
  const std::string archivePath = PathOf("sound.qz");
  ASSERT_EQ(Compress(source, archivePath), 2u);
  const Bytes sound = Read(archivePath);
  const std::size_t firstSize = std::size_t(sound[12]) | std::size_t(sound[13]) << 8 |
                                std::size_t(sound[14]) << 16 | std::size_t(sound[15]) << 24;
  const std::size_t second = 4 + 20 + firstSize;
  ASSERT_LT(second + 20, sound.size());

  auto put32 = [](Bytes& a, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) a[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  struct Case {
    std::string Name;
    Bytes Archive;
    std::uint32_t Blocks;
    bool MustRaise;
  };
  std::vector<Case> cases;
  auto add = [&](std::string name, Bytes a, std::uint32_t blocks = 2, bool mustRaise = true) {
    cases.push_back({std::move(name), std::move(a), blocks, mustRaise});
  };
  {
    Bytes a = sound;
    a[0] = 'Q';
    add("archive signature", a);
  }
  {
    Bytes a = sound;
    a[second] = 'd';
    add("second block signature", a);
  }
  for (std::uint32_t v : {std::uint32_t(TBlockMan::MaxBlockSize + 1), 0xFFFFFFFFu}) {
    Bytes a = sound;
    put32(a, 16, v);
    add("primary index " + std::to_string(v), a);
    a = sound;
    put32(a, 20, v);
    add("virtual index " + std::to_string(v), a);
  }
  {
    Bytes a = sound;
    put32(a, 16, a[20] | a[21] << 8 | a[22] << 16 | a[23] << 24);
    add("primary equals virtual", a);
  }
  {
    Bytes a = sound;
    put32(a, 8, ~(a[8] | a[9] << 8 | a[10] << 16 | std::uint32_t(a[11]) << 24));
    add("crc", a);
  }
  {
    Bytes a = sound;
    put32(a, 12, 1); // compressed size far too small: the reader runs out
    add("compressed size", a);
  }
  add("truncated in block 2", Bytes(sound.begin(), sound.begin() + static_cast<long>(second + 30)));
  add("truncated in block 1", Bytes(sound.begin(), sound.begin() + 100));
  add("header only", Bytes(sound.begin(), sound.begin() + 24), 1);
  add("more blocks than stored", sound, 3);
  add("huge block count", sound, 0xFFFFFFFFu);
  // Flip single bits across both blocks' coded data and headers.
  for (std::size_t at = 8; at < sound.size(); at += sound.size() / 97 + 1) {
    Bytes a = sound;
    a[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
    add("bit flip at " + std::to_string(at), a, 2, false);
  }
  {
    // Coded data that decodes to one endless zero run.
    Bytes a(sound.begin(), sound.begin() + 24);
    put32(a, 12, 4000);
    a.insert(a.end(), 4000, 0x00);
    add("zeros", a, 1);
    Bytes b(sound.begin(), sound.begin() + 24);
    put32(b, 12, 4000);
    b.insert(b.end(), 4000, 0xFF);
    add("ones", b, 1);
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = PathOf("bad.qz");
    Write(path, c.Archive);
    TExpander expander;
    bool raised = false;
    try {
      expander.ExpandFile(path, PathOf("bad.out"), c.Blocks);
    } catch (const EQMError&) {
      raised = true;
    }
    if (c.MustRaise) {
      EXPECT_TRUE(raised);
    } else if (!raised) {
      EXPECT_TRUE(Read(PathOf("bad.out")) == data);
    }
  }
}

// A block's bytes are written before the next block is read, whatever
// goes wrong in that next block: before decoding it, or part way through.
TEST_F(ExpanderTest, ErrorInALaterBlockLeavesTheEarlierBlocksWritten) {
  const std::string source = PathOf("source");
  Bytes data;
  std::mt19937 rng(21);
  while (data.size() < 2 * TBlockMan::MaxBlockSize + 5000)
    data.push_back(static_cast<std::uint8_t>("0 @F7@ FAM\r\n1 HUSB @I3@\r\n"[rng() % 26]));
  Write(source, data);
  const std::string archive = PathOf("l.qz");
  ASSERT_EQ(Compress(source, archive), 3u);
  const Bytes sound = Read(archive);
  auto sizeAt = [&sound](std::size_t at) {
    return std::size_t(sound[at]) | std::size_t(sound[at + 1]) << 8 |
           std::size_t(sound[at + 2]) << 16 | std::size_t(sound[at + 3]) << 24;
  };
  const std::size_t second = 4 + 20 + sizeAt(12);
  const std::size_t third = second + 20 + sizeAt(second + 8);
  auto put32 = [](Bytes& a, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) a[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  struct Case {
    const char* Name;
    std::size_t At;      // where a 32-bit value is put
    std::uint32_t Value;
    std::size_t Written; // blocks whole in the output
  };
  const Case cases[] = {
      {"second block signature", second, 0, 1},
      {"second block size far too small", second + 8, 1, 1},
      {"third block signature", third, 0, 2},
      {"third block coded data", third + 20, 0xFFFFFFFFu, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Bytes a = sound;
    put32(a, c.At, c.Value);
    Write(PathOf("bad.qz"), a);
    TExpander expander;
    EXPECT_THROW(expander.ExpandFile(PathOf("bad.qz"), PathOf("bad.out"), 3), EQMError);
    const Bytes out = Read(PathOf("bad.out"));
    const std::size_t whole = c.Written * TBlockMan::MaxBlockSize;
    ASSERT_GE(out.size(), whole);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + static_cast<long>(whole), out.begin()));
  }
}

TEST_F(ExpanderTest, AlteredCodedDataWritesWrongBytesAndReportsTheCRCOnce) {
  const std::string source = PathOf("source");
  // Two zero bytes first make the whole block and its suffix 1 the rows 1
  // and 2, so that a block decoded to other values still names rows inside
  // it and reaches the CRC check.
  std::string text(2, '\0');
  for (int i = 0; i < 300; ++i) text += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME Ann /Lee/\r\n";
  const Bytes data(text.begin(), text.end());
  Write(source, data);
  const std::string archive = PathOf("a.qz");
  ASSERT_EQ(Compress(source, archive), 1u);
  Bytes a = Read(archive);
  ASSERT_EQ(a[20], 1u);
  ASSERT_EQ(a[16], 2u);
  a[24] ^= 0xA2; // the first byte of the block's coded data
  Write(archive, a);

  TExpander expander;
  int reports = 0;
  std::string message;
  try {
    expander.ExpandFile(archive, PathOf("a.out"), 1);
  } catch (const ECRCError& e) {
    ++reports;
    message = e.what();
  }
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(message, "CRC does not match!");
  EXPECT_FALSE(expander.LastBlockCRCOk());
  const Bytes out = Read(PathOf("a.out"));
  EXPECT_FALSE(out.empty()) << "the block's bytes are written all the same";
  EXPECT_NE(out, data);
}

// The count must take the archive to its end: one block short would give a
// file cut short (its first blocks whole) without a word.
TEST_F(ExpanderTest, TheBlocksMustFillTheArchive) {
  const std::string source = PathOf("source");
  Bytes data(2 * TBlockMan::MaxBlockSize + 10);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>('a' + i % 23);
  Write(source, data);
  const std::string archive = PathOf("three.qz");
  ASSERT_EQ(Compress(source, archive), 3u);
  for (const std::uint32_t blocks : {1u, 2u}) {
    TExpander expander;
    EXPECT_THROW(expander.ExpandFile(archive, PathOf("short.out"), blocks), EArchiveDamaged) << blocks;
  }
  TExpander expander;
  EXPECT_EQ(expander.ExpandFile(archive, PathOf("whole.out"), 3), 1);
  EXPECT_TRUE(Read(PathOf("whole.out")) == data);
}

TEST_F(ExpanderTest, CRCMismatchStillWritesEveryBlock) {
  const std::string source = PathOf("source");
  Bytes data(TBlockMan::MaxBlockSize + 10, 'k');
  Write(source, data);
  const std::string archive = PathOf("c.qz");
  ASSERT_EQ(Compress(source, archive), 2u);
  Bytes a = Read(archive);
  a[8] ^= 1; // first block's stored CRC
  Write(archive, a);
  TExpander expander;
  EXPECT_THROW(expander.ExpandFile(archive, PathOf("c.out"), 2), ECRCError);
  EXPECT_TRUE(Read(PathOf("c.out")) == data);
}

} // namespace
