/*
 * Exercises WFileMap on real files: opens that must fail, a read-only mapping that cannot grow,
 * and a writable one that extends its file. Each test gets its own temporary folder from the
 * fixture. A file comes in by path through Open or by descriptor through Attach, and Map must then
 * succeed with a nonzero size before Data is used. The mapping tests look at the bytes through
 * Data, then read the file back after Close.
 */
#include "platform/file_map.h"
#include "platform/temp_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class FileMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-map-XXXXXX").string();
    // mkdtemp replaces the six X characters inside pattern itself, so dir_ can only be taken from
    // it afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // With an error code, remove_all reports failure without throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path Write(const std::string& name, const std::string& content) const {
    const fs::path path = dir_ / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test opens it.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
};

TEST_F(FileMapTest, OpenRefusesMissingFilesAndFolders) {
  WFileMap map;
  const std::string missing = (dir_ / "missing.ged").string();
  EXPECT_FALSE(map.Open(missing, false));
  EXPECT_NE(map.ErrorText().find(missing), std::string::npos);
  EXPECT_FALSE(map.IsOpen());

  EXPECT_FALSE(map.Open(dir_.string(), false));
  EXPECT_NE(map.ErrorText().find(dir_.string()), std::string::npos);
  EXPECT_FALSE(map.Map(10));
}

TEST_F(FileMapTest, ReadOnlyMapShowsTheFileAndStaysWithinIt) {
  const fs::path path = Write("a.ged", "0 HEAD\r\n");
  WFileMap map;
  ASSERT_TRUE(map.Open(path.string(), false));
  EXPECT_FALSE(map.IsWritable());
  // Six characters of text plus CR and LF make 8 bytes.
  EXPECT_EQ(map.FileSize(), 8);
  EXPECT_FALSE(map.Map(9)); // past the end of a file it may not extend
  EXPECT_EQ(map.Data(), nullptr);
  ASSERT_TRUE(map.Map(8));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.Data()), map.Length()), "0 HEAD\r\n");
  EXPECT_TRUE(map.Flush());
  EXPECT_TRUE(map.Close());
  EXPECT_EQ(Read(path), "0 HEAD\r\n");
}

TEST_F(FileMapTest, WritableMapExtendsWithZerosAndKeepsDataAcrossRemaps) {
  WTempFile temp = WTempFile::Create(dir_);
  WFileMap map;
  map.Attach(temp.Fd(), true);
  ASSERT_TRUE(map.Map(0));
  EXPECT_EQ(map.Data(), nullptr);

  ASSERT_TRUE(map.Map(100));
  EXPECT_EQ(map.FileSize(), 100);
  std::memcpy(map.Data(), "abc", 3);
  ASSERT_TRUE(map.Map(5000));
  EXPECT_EQ(map.FileSize(), 5000);
  // Data is fetched again because the larger mapping may lie at another address.
  EXPECT_EQ(std::memcmp(map.Data(), "abc", 3), 0);
  for (std::size_t i = 3; i < 5000; ++i) ASSERT_EQ(map.Data()[i], 0) << i;
  map.Data()[4999] = 'z';
  ASSERT_TRUE(map.Close());

  // The descriptor was the caller's: still open, still holding the file.
  EXPECT_TRUE(temp.IsHeld());
  const std::string content = Read(temp.Path());
  ASSERT_EQ(content.size(), 5000u);
  EXPECT_EQ(content.substr(0, 3), "abc");
  EXPECT_EQ(content.back(), 'z');
}

} // namespace
