// The block-sorting compressor's stages: the suffix order, the zero-run
// digits and the block fields, and that coding is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "output/compress/archive_file.h"
#include "output/compress/block_man.h"
#include "output/compress/compressor.h"
#include "output/compress/crc32.h"
#include "output/compress/fast_sorter.h"
#include "output/compress/res_compress.h"
#include "output/compress/struc_ari_encoder.h"
#include "seviewer/struc_ari_decoder.h"

namespace {

namespace fs = std::filesystem;

// The order every sorter must give, by plain comparison of the suffixes
// (a shorter suffix before a longer one it begins).
std::vector<std::int32_t> NaiveOrder(const std::vector<std::uint8_t>& text) {
  const std::int32_t n = static_cast<std::int32_t>(text.size());
  std::vector<std::int32_t> sa(static_cast<std::size_t>(n) + 1);
  std::iota(sa.begin(), sa.end(), 0);
  std::sort(sa.begin(), sa.end(), [&](std::int32_t a, std::int32_t b) {
    return std::lexicographical_compare(text.begin() + a, text.end(), text.begin() + b, text.end());
  });
  return sa;
}

std::vector<std::int32_t> FastOrder(const std::vector<std::uint8_t>& text) {
  std::vector<std::uint8_t> data(text.size() + 2);
  if (!text.empty()) std::memcpy(data.data() + 1, text.data(), text.size());
  std::vector<std::int32_t> sa(text.size() + 1);
  TFastSorter sorter;
  sorter.SortSuffixes(data.data(), sa.data(), static_cast<std::int32_t>(text.size()));
  return sa;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(FastSorter, MatchesPlainSuffixOrder) {
  std::vector<std::vector<std::uint8_t>> cases = {
      Bytes("a"), Bytes("banana"), Bytes("mississippi"), Bytes("abracadabra"),
      Bytes("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"), Bytes("abababababababababab"),
      Bytes("zyxwvutsrqponm"), Bytes("0 HEAD\r\n1 SOUR X\r\n0 @I1@ INDI\r\n0 @I2@ INDI\r\n"),
      {0, 0, 0, 0}, {0, 1, 0, 1, 0}, {255, 0, 255, 0, 255}, {1, 0}, {0}};
  std::mt19937 rng(7);
  for (int alphabet : {2, 3, 4, 256}) {
    for (int len : {2, 17, 300, 3000}) {
      std::vector<std::uint8_t> t(static_cast<std::size_t>(len));
      for (auto& b : t) b = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(alphabet));
      cases.push_back(t);
    }
  }
  // Repeats of a random period: deep recursion in the induced sort.
  for (int period : {1, 2, 5, 97}) {
    std::vector<std::uint8_t> unit(static_cast<std::size_t>(period));
    for (auto& b : unit) b = static_cast<std::uint8_t>(rng());
    std::vector<std::uint8_t> t;
    while (t.size() < 2000) t.insert(t.end(), unit.begin(), unit.end());
    t.push_back(static_cast<std::uint8_t>(rng()));
    cases.push_back(t);
  }
  for (const auto& t : cases) EXPECT_EQ(FastOrder(t), NaiveOrder(t)) << t.size();
}

// Encoder and decoder on a bit vector, so symbols can be checked one by one.
class MemoryEncoder : public TStrucAriEncoder {
public:
  std::vector<int> Bits;

protected:
  void OutputBit(int bit) override { Bits.push_back(bit); }
  void OutputBits(std::uint32_t value, int count) override {
    for (int i = count - 1; i >= 0; --i) Bits.push_back(static_cast<int>((value >> i) & 1));
  }
};

class MemoryDecoder : public TStrucAriDecoder {
public:
  explicit MemoryDecoder(const std::vector<int>& bits) : Bits(bits) {}

protected:
  int InputBit() override { return At < Bits.size() ? Bits[At++] : 0; }
  std::uint32_t InputBits(int count) override {
    std::uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = (v << 1) | static_cast<std::uint32_t>(InputBit());
    return v;
  }

private:
  const std::vector<int>& Bits;
  std::size_t At = 0;
};

// The bits of values coded as one block (values 1-based inside the coder).
std::vector<int> EncodedBits(const std::vector<std::uint8_t>& values) {
  std::vector<std::uint8_t> v(values.size() + 1);
  std::copy(values.begin(), values.end(), v.begin() + 1);
  MemoryEncoder enc;
  enc.StartEncoding();
  enc.EncodeValues(v.data(), static_cast<std::int32_t>(values.size()));
  enc.FinishEncoding();
  return enc.Bits;
}

std::vector<int> CodedSymbols(const std::vector<std::uint8_t>& values) {
  const std::vector<int> bits = EncodedBits(values);
  MemoryDecoder dec(bits);
  dec.StartDecoding();
  std::vector<int> symbols;
  for (int s = 0; s != THeadAriModel::EndOfBlock && symbols.size() < values.size() + 40;) {
    s = dec.DecodeSymbol();
    symbols.push_back(s);
  }
  return symbols;
}

TEST(StrucAriCoder, ZeroRunsAreBijectiveBaseTwoDigits) {
  struct Case {
    int Run;
    std::vector<int> Digits;
  };
  const Case cases[] = {{1, {0}},       {2, {1}},       {3, {0, 0}},          {4, {1, 0}},
                        {5, {0, 1}},    {6, {1, 1}},    {7, {0, 0, 0}},       {8, {1, 0, 0}},
                        {14, {1, 1, 1}}, {15, {0, 0, 0, 0}}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> values(static_cast<std::size_t>(c.Run), 0);
    values.push_back(5); // a value after the run ends it
    std::vector<int> expected = c.Digits;
    expected.push_back(6);
    expected.push_back(THeadAriModel::EndOfBlock);
    EXPECT_EQ(CodedSymbols(values), expected) << "run " << c.Run;
  }
  // Values code as value + 1; the largest and smallest groups included.
  EXPECT_EQ(CodedSymbols({1, 2, 3, 7, 8, 127, 128, 255, 0, 0, 0, 0}),
            (std::vector<int>{2, 3, 4, 8, 9, 128, 129, 256, 1, 0, 257}));
}

TEST(StrucAriCoder, LongSkewedStreamsRoundTrip) {
  // Enough symbols for every model to halve its counts many times.
  std::mt19937 rng(3);
  std::vector<std::uint8_t> values(200000);
  for (auto& v : values) {
    const unsigned r = rng() % 100;
    v = r < 60 ? 0 : r < 90 ? static_cast<std::uint8_t>(1 + rng() % 3) : static_cast<std::uint8_t>(rng());
  }
  const std::vector<int> bits = EncodedBits(values);
  MemoryDecoder dec(bits);
  std::vector<std::uint8_t> back(values.size() + 1);
  ASSERT_EQ(dec.DecodeValues(back.data(), static_cast<std::int32_t>(values.size())),
            static_cast<std::int32_t>(values.size()));
  EXPECT_TRUE(std::equal(values.begin(), values.end(), back.begin() + 1));
}

class CompressorTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qmcompXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }

  // One archive holding each block in turn; returns its bytes.
  std::vector<std::uint8_t> Archive(const std::vector<std::vector<std::uint8_t>>& blocks) {
    const std::string path = (Dir / "a.qz").string();
    {
      TArchiveFile archive(path, false);
      archive.SeekFirstBlock();
      TCompressor compressor;
      for (const auto& block : blocks) {
        std::copy(block.begin(), block.end(), compressor.BlockData() + 1);
        compressor.CompressBlock(static_cast<std::int32_t>(block.size()), archive);
      }
      archive.Close();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::uint32_t Field(const std::vector<std::uint8_t>& a, std::size_t at) {
    return std::uint32_t(a[at]) | std::uint32_t(a[at + 1]) << 8 | std::uint32_t(a[at + 2]) << 16 |
           std::uint32_t(a[at + 3]) << 24;
  }

  fs::path Dir;
};

TEST_F(CompressorTest, OneByteBlockFields) {
  const auto a = Archive({{'x'}});
  ASSERT_GE(a.size(), 25u);
  EXPECT_EQ(std::string(a.begin(), a.begin() + 8), "KZARDATA");
  EXPECT_EQ(Field(a, 8), 0x8CDC1683u); // the CRC-32 of "x"
  EXPECT_EQ(Field(a, 12), a.size() - 24); // compressed size
  EXPECT_EQ(Field(a, 16), 0u);            // primary index
  EXPECT_EQ(Field(a, 20), 1u);            // virtual-character index
}

TEST_F(CompressorTest, RowsOfSuffixOneAndZeroGiveTheIndexes) {
  // "banana": rows are "", a, ana, anana, banana, na, nana; suffix 1 is
  // "anana" at row 3 and the whole block at row 4.
  const auto a = Archive({Bytes("banana")});
  EXPECT_EQ(Field(a, 16), 3u);
  EXPECT_EQ(Field(a, 20), 4u);
}

// Inputs whose archives were worked out apart from this code, by a separate
// implementation of the same steps: every model limit and increment, the
// group table and the coder's bit handling show in these bytes, which a
// round trip through the expander (built on the same constants) cannot see.
std::uint32_t NextLcg(std::uint32_t& x) {
  x = static_cast<std::uint32_t>((std::uint64_t(x) * 1103515245u + 12345u) & 0x7FFFFFFFu);
  return x >> 16;
}

std::vector<std::uint8_t> Noise(std::size_t n) {
  std::uint32_t x = 1;
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(NextLcg(x) & 255);
  return out;
}

std::vector<std::uint8_t> RecordText(std::size_t n) {
  const char* names[] = {"John", "Mary", "Ann", "Tom", "Kate", "Henry"};
  std::uint32_t x = 7;
  std::string out;
  while (out.size() < n) {
    const std::uint32_t id = NextLcg(x) % 5000;
    const char* name = names[NextLcg(x) % 6];
    const std::uint32_t day = NextLcg(x) % 28 + 1;
    const std::uint32_t year = 1700 + NextLcg(x) % 300;
    out += "0 @I" + std::to_string(id) + "@ INDI\r\n1 NAME " + name + " /Smith/\r\n1 BIRT\r\n2 DATE " +
           std::to_string(day) + " JAN " + std::to_string(year) + "\r\n";
  }
  out.resize(n);
  return Bytes(out);
}

TEST_F(CompressorTest, ArchivesAreExactlyTheFormatsBytes) {
  using V = std::vector<std::uint8_t>;
  EXPECT_EQ(Archive({Bytes("x")}),
            (V{'K', 'Z', 'A', 'R', 'D', 'A', 'T', 'A', 0x83, 0x16, 0xDC, 0x8C, 0x03, 0, 0, 0,
               0, 0, 0, 0, 0x01, 0, 0, 0, 0x35, 0xF7, 0x0C}));
  EXPECT_EQ(Archive({Bytes("banana")}),
            (V{'K', 'Z', 'A', 'R', 'D', 'A', 'T', 'A', 0xCF, 0x67, 0x8B, 0x03, 0x07, 0, 0, 0,
               0x03, 0, 0, 0, 0x04, 0, 0, 0, 0x3F, 0x2D, 0x72, 0x7A, 0xB9, 0xD1, 0x65}));

  // Longer blocks, by size and the CRC-32 of the whole archive: noise
  // reaches every group's halving, record text the small groups'.
  struct Case {
    const char* Name;
    std::vector<std::uint8_t> Data;
    std::size_t Size;
    std::uint32_t CRC;
  } cases[] = {
      {"noise", Noise(20000), 20193, 0x279B159Cu},
      {"record text", RecordText(20000), 1827, 0x6FD961ECu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto a = Archive({c.Data});
    EXPECT_EQ(a.size(), c.Size);
    TCRC32 crc;
    crc.UpdateCRC(a.data(), a.size());
    EXPECT_EQ(crc.GetCRC(), c.CRC);
  }
}

TEST_F(CompressorTest, CodingIsDeterministicAndBlocksAreIndependent) {
  std::mt19937 rng(11);
  std::vector<std::uint8_t> block(5000);
  for (auto& b : block) b = static_cast<std::uint8_t>("ACGT\n"[rng() % 5]);
  const auto once = Archive({block});
  EXPECT_EQ(Archive({block}), once);
  // A block codes the same behind another block: nothing carries over.
  const auto first = Archive({Bytes("some other block first")});
  const auto both = Archive({Bytes("some other block first"), block});
  ASSERT_EQ(both.size(), first.size() + once.size() - 4);
  EXPECT_TRUE(std::equal(once.begin() + 4, once.end(), both.begin() + static_cast<long>(first.size())));
}

TEST_F(CompressorTest, FailedCompressionRemovesOnlyTheArchiveItMade) {
  // The process's own memory is a regular file of no size whose first read
  // fails (nothing is mapped at address 0): the failure comes after the
  // archive was created and its signature written. (A folder is no source
  // at all: it is refused before it is opened.)
  const std::string source = "/proc/self/mem";
  const std::string fifo = (Dir / "fifo.qz").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* Name;
    std::string Archive;
    bool KeptAfterwards;
  };
  const Case cases[] = {
      {"new archive file", (Dir / "made.qz").string(), false},
      // Something that was there before and is no plain file (a device, a
      // pipe) is never deleted.
      {"existing pipe", fifo, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> lines;
    std::uint32_t blocks = 9;
    WRESCompress compress;
    EXPECT_FALSE(compress.CompressFile([&lines](const std::string& l) { lines.push_back(l); },
                                       source, blocks, c.Archive));
    EXPECT_EQ(blocks, 0u);
    // The reason in brackets is the system's: a pipe already fails to seek.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "   Estimated blocks to compress = 0");
    EXPECT_EQ(lines[1].rfind("Error Compressing: " + source + " (", 0), 0u) << lines[1];
    EXPECT_EQ(fs::exists(fs::symlink_status(c.Archive)), c.KeptAfterwards);
  }
}

TEST_F(CompressorTest, RefusesBlockSizesOutsideItsBuffers) {
  const std::string path = (Dir / "b.qz").string();
  TArchiveFile archive(path, false);
  TCompressor compressor;
  EXPECT_THROW(compressor.CompressBlock(0, archive), EQMError);
  EXPECT_THROW(compressor.CompressBlock(TBlockMan::MaxBlockSize + 1, archive), EQMError);
}

} // namespace
