// The expander's fast paths against the plain ones they replace: the block
// decoder against the bit-by-bit decoder on sound and damaged data, the
// branch-free model steps against the general ones, the move-to-front
// decoder against a plain list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <typeinfo>
#include <unistd.h>
#include <vector>

#include "output/compress/archive_file.h"
#include "output/compress/ari_model.h"
#include "output/compress/mtf.h"
#include "output/compress/struc_ari_encoder.h"
#include "seviewer/struc_ari_decoder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// What one decoding gave: the values, or the kind of error; and where the
// archive was left, which decides where the next block's header is read.
struct Outcome {
  std::int32_t Count = -1;
  Bytes Values;
  std::string Error;
  std::int64_t Position = -1;

  bool operator==(const Outcome& o) const {
    return Count == o.Count && Values == o.Values && Error == o.Error && Position == o.Position;
  }
};

class BlockDecoderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qmblkXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }
  std::string PathOf(const std::string& name) const { return (Dir / name).string(); }

  // The archive signature followed by the coded values, no block header.
  Bytes Encode(const Bytes& values) {
    const std::string path = PathOf("enc.qz");
    {
      TArchiveFile archive(path, false);
      TFileStrucAriEncoder encoder(archive);
      Bytes v(values.size() + 1);
      std::copy(values.begin(), values.end(), v.begin() + 1);
      encoder.EncodeBlock(v.data(), static_cast<std::int32_t>(values.size()));
      archive.Close();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  Outcome Decode(const Bytes& archiveBytes, std::int64_t limit, std::int32_t maxCount, bool fast) {
    const std::string path = PathOf("dec.qz");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(archiveBytes.data()),
               static_cast<std::streamsize>(archiveBytes.size()));
    TArchiveFile archive(path, true);
    archive.SeekFirstBlock();
    archive.ResetBitBuffer();
    archive.SetReadLimit(limit);
    TFileStrucAriDecoder decoder(archive);
    Outcome out;
    Bytes values(static_cast<std::size_t>(maxCount) + 1);
    try {
      out.Count = fast ? decoder.DecodeBlock(values.data(), maxCount)
                       : decoder.DecodeValues(values.data(), maxCount);
      out.Values.assign(values.begin() + 1, values.begin() + 1 + out.Count);
    } catch (const EQMError& e) {
      out.Error = typeid(e).name();
    }
    out.Position = archive.GetBufferedPosition();
    return out;
  }

  fs::path Dir;
};

// Skewed values as a block-sorted text gives: mostly zero runs and small
// values, with every group of the coder in use, long enough for every
// model to halve its counts.
Bytes SkewedValues(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes values(count);
  for (auto& v : values) {
    const unsigned r = rng() % 100;
    v = r < 55   ? 0
        : r < 85 ? static_cast<std::uint8_t>(1 + rng() % 3)
        : r < 95 ? static_cast<std::uint8_t>(4 + rng() % 12)
                 : static_cast<std::uint8_t>(rng());
  }
  return values;
}

TEST_F(BlockDecoderTest, FastDecoderMatchesBitByBitDecoderOnSoundAndDamagedData) {
  const Bytes values = SkewedValues(120000, 4);
  const Bytes sound = Encode(values);
  const std::int64_t coded = static_cast<std::int64_t>(sound.size()) - 4;
  const std::int32_t room = static_cast<std::int32_t>(values.size());

  struct Case {
    std::string Name;
    Bytes Archive;
    std::int64_t Limit;
    std::int32_t MaxCount;
  };
  std::vector<Case> cases = {
      {"sound", sound, coded, room},
      {"limit one byte", sound, 1, room},
      {"limit half", sound, coded / 2, room},
      {"limit larger than the data", sound, coded + 100, room},
      {"room one value short", sound, coded, room - 1},
      {"file truncated", Bytes(sound.begin(), sound.begin() + 4 + coded / 3), coded, room},
  };
  for (std::uint8_t fill : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(0x5A)}) {
    Bytes a(sound.begin(), sound.begin() + 4);
    a.insert(a.end(), 5000, fill);
    cases.push_back({"filled with " + std::to_string(fill), a, 5000, room});
  }
  for (std::size_t at = 4; at < sound.size(); at += sound.size() / 61 + 1) {
    Bytes a = sound;
    a[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
    cases.push_back({"bit flip at " + std::to_string(at), a, coded, room});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Outcome plain = Decode(c.Archive, c.Limit, c.MaxCount, false);
    const Outcome fast = Decode(c.Archive, c.Limit, c.MaxCount, true);
    EXPECT_EQ(fast.Error, plain.Error);
    EXPECT_EQ(fast.Count, plain.Count);
    EXPECT_TRUE(fast.Values == plain.Values);
    EXPECT_EQ(fast.Position, plain.Position);
  }
  // The sound stream itself comes back whole, leaving the file at its end.
  const Outcome back = Decode(sound, coded, room, true);
  EXPECT_TRUE(back.Values == values);
  EXPECT_EQ(back.Position, static_cast<std::int64_t>(sound.size()));
}

TEST(AriModelSmall, BranchFreeStepsMatchTheGeneralOnes) {
  // The head (increment 32, where a raised frequency can pass its
  // neighbour's) and the small groups, driven long enough to halve often.
  struct Case {
    int Low, High, Limit, Increment;
  };
  const Case cases[] = {{0, 8, 4096, 32}, {2, 3, 256, 1}, {4, 7, 256, 1}, {8, 15, 128, 1}};
  std::mt19937 rng(11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Low);
    TGroupAriModel general;
    TGroupAriModel small;
    general.Init(c.Low, c.High, c.Limit, c.Increment);
    small.Init(c.Low, c.High, c.Limit, c.Increment);
    ASSERT_TRUE(small.IsSmall());
    const int n = general.SymbolCount();
    for (int step = 0; step < 20000; ++step) {
      // Skewed towards the low indexes, as a well-fitted model sees.
      const std::uint32_t range = 0x4001 + rng() % 0xC000;
      const std::uint32_t numerator = static_cast<std::uint32_t>(
          (std::uint64_t(rng() % range) * general.Total() * (rng() % 4 == 0 ? 1 : rng() % 3 + 1)) /
          3);
      const int x = general.FindIndex(numerator, range);
      ASSERT_EQ(small.FindIndexSmall(numerator, range), x) << step;
      const int index = x <= n ? x : 1 + static_cast<int>(rng() % static_cast<unsigned>(n));
      general.UpdateModel(index);
      small.UpdateModelSmall(index);
      for (int i = 0; i <= n + 1; ++i) ASSERT_EQ(small.Cum(i), general.Cum(i)) << step;
      for (int i = 1; i <= n; ++i) ASSERT_EQ(small.SymbolOf(i), general.SymbolOf(i)) << step;
      for (int s = c.Low; s <= c.High; ++s) ASSERT_EQ(small.IndexOf(s), general.IndexOf(s)) << step;
    }
  }
}

TEST(MTFDecoder, MatchesAPlainList) {
  TMTFDecoder mtf;
  std::vector<std::uint8_t> list(256);
  for (int i = 0; i < 256; ++i) list[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  std::mt19937 rng(2);
  for (int step = 0; step < 50000; ++step) {
    // Every position, the small ones (moved in one register) most often,
    // and 15/16 where the two ways of moving meet.
    const unsigned r = rng() % 8;
    const std::uint8_t p = static_cast<std::uint8_t>(r < 4 ? rng() % 16 : r < 6 ? 15 + rng() % 2 : rng() % 256);
    const std::uint8_t byte = list[p];
    list.erase(list.begin() + p);
    list.insert(list.begin(), byte);
    ASSERT_EQ(mtf.MTFDecode(p), byte) << step;
  }
}

} // namespace
