/*
 * Exercises a byte store that begins on the heap or in a mapping, grows when written past its end,
 * and may be backed by a temporary, named or existing file. The fixture points TMPDIR at a fresh
 * folder, so the tests can list which files a store has made and whether they go away with it.
 * Reads and writes start at a position that Seek sets and each transfer advances. Growth may
 * change the memory behind a store, so the tests ask for its address again after writing. The last
 * tests cover the variant with a header, which appends at an end offset of its own.
 */
#include "model/mapped_store.h"

#include "model/family_links.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every store of these tests makes its temporary files in a folder of its
// own, so that the sweep and the file checks see only the test's files.
class MappedStoreTest : public ::testing::Test {
protected:
  // The temporary path is looked up before TMPDIR changes, because the lookup itself depends on
  // that variable. mkdtemp fills in the X characters in place, which is why the pattern is a
  // writable string.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-mmf-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const char* old = std::getenv("TMPDIR");
    // Copied into a string, since the pointer from getenv may not survive the setenv that follows.
    if (old) savedTmpdir_ = old;
    ::setenv("TMPDIR", dir_.c_str(), 1);
  }
  // Runs after each test and puts TMPDIR back as it was, removing it if it was not set before.
  void TearDown() override {
    if (savedTmpdir_)
      ::setenv("TMPDIR", savedTmpdir_->c_str(), 1);
    else
      ::unsetenv("TMPDIR");
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The order of the entries is unspecified, so callers test only whether there are any, or how
  // many.
  std::vector<fs::path> TempFiles() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path());
    return found;
  }
  fs::path WriteFile(const std::string& name, const std::string& content) const {
    const fs::path path = dir_ / name;
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Writes 2048 bytes of a pattern at the start, then 100 bytes 'q' at
  // 65500 (past the heap's size); answers the pattern.
  static std::vector<char> WritePatternAndSpill(WMMF& store) {
    std::vector<char> pattern(2048);
    // The bytes run 1, 8, 15 and so on, cut to 8 bits; as 7 is odd, they repeat only after 256
    // bytes, so data moved by a smaller distance is noticed.
    for (std::size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(i * 7 + 1);
    store.Write(pattern.data(), 2048);
    std::vector<char> more(100, 'q');
    // Leaves bytes 2048 to 65499 unwritten; callers check that this gap reads as zero.
    store.Seek(65500, 0);
    EXPECT_EQ(store.Write(more.data(), 100), 65500);
    return pattern;
  }
  // Checks from up to but not including to; an empty range counts as zero.
  static bool AllZero(const WMMF& store, std::int32_t from, std::int32_t to) {
    for (std::int32_t i = from; i < to; ++i)
      if (*store.PointerAt(i) != 0) return false;
    return true;
  }

  fs::path dir_;
  // Unset means that TMPDIR did not exist, which differs from its being empty.
  std::optional<std::string> savedTmpdir_;
};

// Failures to open and to create share this text, line break included.
std::string Expected(const std::string& name) {
  return "Error using the file " + name + "\r\nPlease check that this file is not being used by another application.";
}

TEST_F(MappedStoreTest, SmallStoreStaysOnTheHeapAndWriteAnswersThePosition) {
  // The arguments are the file name, whether the store is temporary, the slack added when it
  // grows, and the first size.
  WMMF store("", true, 16384, 2048);
  EXPECT_TRUE(store.IsInMemory());
  EXPECT_EQ(store.GetSize(), 2048);
  EXPECT_TRUE(AllZero(store, 0, 2048));
  EXPECT_EQ(store.GetFileHandle(), -1);

  const char bytes[] = "12345678";
  // Write answers the position where it began, so the first gives 0 and the second 8. Both stay
  // inside the 2048 bytes, so the size does not change.
  EXPECT_EQ(store.Write(bytes, 8), 0);
  EXPECT_EQ(store.GetSize(), 2048);
  EXPECT_EQ(store.GetPosition(), 8);
  EXPECT_EQ(store.Write(bytes, 8), 8);
  EXPECT_EQ(store.GetEndPointer(), store.GetMemory() + 2048);
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(MappedStoreTest, BadArgumentsReadAndWriteNothing) {
  WMMF store("", true, 0, 16);
  const char bytes[4] = {1, 2, 3, 4};
  store.Write(bytes, 4);
  char out[32] = {};

  store.Seek(0, 0);
  // A refused write answers the unchanged position. At 0 that equals the answer of a successful
  // write, so the position has to be checked as well.
  EXPECT_EQ(store.Write(bytes, 0), 0) << "empty write at 0";
  EXPECT_EQ(store.Write(bytes, -1), 0);
  EXPECT_EQ(store.Read(out, -1), 0);
  EXPECT_EQ(store.GetPosition(), 0);

  store.Seek(-5, 0);
  EXPECT_EQ(store.Write(bytes, 4), -5);
  EXPECT_EQ(store.Read(out, 4), 0);
  EXPECT_EQ(store.GetSize(), 16);

  store.Seek(16, 0);
  EXPECT_EQ(store.Read(out, 4), 0) << "at the size";
  // Two of the 16 bytes lie beyond 14, so a request for 10 copies 2 and stops at the size.
  store.Seek(14, 0);
  EXPECT_EQ(store.Read(out, 10), 2) << "only what is left";
  EXPECT_EQ(store.GetPosition(), 16);

  // The end would pass the largest 32-bit value by 90. The exception must leave the contents as
  // they were, which the read from 0 confirms.
  store.Seek(std::numeric_limits<std::int32_t>::max() - 10, 0);
  EXPECT_THROW(store.Write(bytes, 100), EFOpenError) << "a store never reaches 2 GiB";
  store.Seek(0, 0);
  EXPECT_EQ(store.Read(out, 4), 4);
  EXPECT_EQ(std::memcmp(out, bytes, 4), 0);
}

TEST_F(MappedStoreTest, SeekOrigins) {
  WMMF store("", true, 0, 100);
  struct Case {
    std::int32_t start, offset;
    int origin;
    std::int32_t expected;
  } cases[] = {
      {50, 10, 0, 10}, {50, 10, 1, 60}, {50, -10, 2, 90}, {50, 20, 2, 120}, {50, -60, 1, -10}, {50, 3, 7, 50},
  };
  // Origin 0 counts from the start, 1 from the current position and 2 from the size, 100 here,
  // with the offset added: -10 gives 90. Results are not limited, so 120 and -10 are both kept,
  // and an unknown origin such as 7 leaves the position alone.
  for (const Case& c : cases) {
    store.Seek(c.start, 0);
    EXPECT_EQ(store.Seek(c.offset, c.origin), c.expected) << c.offset << " from " << c.origin;
  }
}

TEST_F(MappedStoreTest, GrowingTheHeapGivesZeroBytes) {
  WMMF store("", true, 16, 8);
  // A non-zero fill tells the old bytes apart from those that growth must clear.
  std::memset(store.GetMemory(), 0xAB, 8);
  const char bytes[2] = {5, 6};
  store.Seek(40, 0);
  EXPECT_EQ(store.Write(bytes, 2), 40);
  EXPECT_TRUE(store.IsInMemory());
  EXPECT_EQ(store.GetSize(), 42);
  // Writing 2 bytes at 40 makes the size 42, and the 16 bytes of slack come on top, giving 58.
  // Both the skipped gap and the slack must be zero.
  EXPECT_EQ(store.GetCapacity(), 42 + 16);
  EXPECT_EQ(*store.PointerAt(7), 0xAB);
  EXPECT_TRUE(AllZero(store, 8, 40));
  EXPECT_TRUE(AllZero(store, 42, store.GetCapacity()));
}

TEST_F(MappedStoreTest, HeapStoreSpillsToATemporaryFileDeletedWithTheStore) {
  // Declared outside the block so that the path can still be checked once the store is destroyed.
  fs::path file;
  {
    WMMF store("", true, 16384, 2048);
    const std::vector<char> pattern = WritePatternAndSpill(store);
    const std::vector<char> more(100, 'q');
    EXPECT_FALSE(store.IsInMemory());
    EXPECT_EQ(store.GetSize(), 65600);
    EXPECT_EQ(store.GetCapacity(), 65600 + 16384);
    EXPECT_GE(store.GetFileHandle(), 0);

    file = store.GetStoreFileName();
    EXPECT_EQ(file.parent_path(), dir_);
    EXPECT_EQ(file.filename().string().substr(0, 3), "twk");
    // The file is as long as the capacity, 81984 bytes, not the size of 65600: the slack is part
    // of it.
    EXPECT_EQ(fs::file_size(file), static_cast<std::uintmax_t>(65600 + 16384));
    EXPECT_EQ(std::memcmp(store.GetMemory(), pattern.data(), 2048), 0) << "data written before survives";
    EXPECT_TRUE(AllZero(store, 2048, 65500));
    EXPECT_EQ(*store.PointerAt(65599), 'q');

    // Growing the mapped store: earlier data stays, new bytes are zero.
    store.Seek(200000, 0);
    store.Write(more.data(), 100);
    EXPECT_EQ(store.GetCapacity(), 200100 + 16384);
    EXPECT_EQ(std::memcmp(store.GetMemory(), pattern.data(), 2048), 0);
    EXPECT_EQ(*store.PointerAt(65599), 'q');
    EXPECT_TRUE(AllZero(store, 65600, 200000));

    // The file is held: a sweep of stale files keeps it.
    EXPECT_EQ(DeleteStaleTempFiles(dir_), 0);
    EXPECT_TRUE(fs::exists(file));
  }
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(MappedStoreTest, AnonymousStoreGrowsPastTheHeapWithoutAFile) {
  // Made small (on the heap) and made large at once; both grow in memory.
  for (std::int32_t initial : {2048, 100000}) {
    WMMF store(WMMF::WAnonymous{}, 16384, initial);
    const std::vector<char> pattern = WritePatternAndSpill(store);
    const std::vector<char> more(100, 'q');
    store.Seek(300000, 0);
    store.Write(more.data(), 100);
    EXPECT_FALSE(store.IsInMemory()) << initial;
    // There is no file here although IsInMemory is false, so that answer tells the heap from a
    // mapping, not whether a file exists.
    EXPECT_EQ(store.GetFileHandle(), -1) << initial;
    EXPECT_EQ(store.GetSize(), 300100);
    EXPECT_EQ(store.GetCapacity(), 300100 + 16384);
    EXPECT_EQ(std::memcmp(store.GetMemory(), pattern.data(), 2048), 0) << "data written before survives";
    EXPECT_TRUE(AllZero(store, 2048, 65500));
    EXPECT_EQ(*store.PointerAt(65599), 'q');
    EXPECT_TRUE(AllZero(store, 65600, 300000));
    EXPECT_EQ(*store.PointerAt(300099), 'q');
    store.FlushView(); // nothing to write
    EXPECT_TRUE(TempFiles().empty()) << initial;
  }
  // An array in such a store keeps its records the same way.
  WLinkArray blocks(100000, false);
  // Block k gets k as its first link, so reading blocks 1 and 30000 checks both ends of the array.
  for (std::int32_t k = 1; k <= 30000; ++k) blocks.AddLinkBlock(k);
  EXPECT_EQ(blocks.GetLinkID(30000, 1), 30000);
  EXPECT_EQ(blocks.GetLinkID(1, 1), 1);
  EXPECT_TRUE(TempFiles().empty());
}

TEST_F(MappedStoreTest, ScratchNameIsAHeldFileFromTheMomentItIsMade) {
  fs::path file;
  {
    WMMF store("", true, 0, 64);
    // Asking for the name creates the file at once, while the data stays on the heap.
    file = store.GetStoreFileName();
    EXPECT_EQ(store.GetStoreFileName(), file.string()) << "the name is kept";
    EXPECT_TRUE(store.IsInMemory());
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(DeleteStaleTempFiles(dir_), 0);
    // Even a shared, read-only open is refused while the store holds its file.
    EXPECT_THROW(WMMF(WExistingFile{}, file.string(), 0, kMMFReadOnlyShared), EFOpenError);
  }
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(MappedStoreTest, LargeNewStoreIsMappedAtOnce) {
  WMMF store("", true, 0, 100000);
  EXPECT_FALSE(store.IsInMemory());
  EXPECT_EQ(store.GetSize(), 100000);
  EXPECT_TRUE(AllZero(store, 0, 100000));
  EXPECT_EQ(TempFiles().size(), 1u);
}

TEST_F(MappedStoreTest, NamedStoreIsWrittenToItsFileAndKept) {
  const fs::path path = dir_ / "store.bin";
  {
    // A named store is mapped to its file even at 16 bytes, where a temporary one would stay on
    // the heap.
    WMMF store(path.string(), false, 0, 16);
    EXPECT_FALSE(store.IsInMemory());
    store.Write("abcd", 4);
    store.Seek(20, 0);
    store.Write("xy", 2);
    store.FlushView();
    EXPECT_EQ(store.GetStoreFileName(), path.string());
  }
  const std::string content = ReadFile(path);
  // The last write ends at 20 + 2 = 22, and with no slack the file is exactly that long.
  ASSERT_EQ(content.size(), 22u);
  EXPECT_EQ(content.substr(0, 4), "abcd");
  EXPECT_EQ(content.substr(20), "xy");
}

TEST_F(MappedStoreTest, ExistingFileIsMappedWholeWithItsAccess) {
  const fs::path path = WriteFile("family.ged", "0 HEAD\r\n1 CHAR ANSI\r\n");
  {
    WMMF store(WExistingFile{}, path.string(), 0, kMMFReadOnlyShared);
    EXPECT_TRUE(store.IsReadOnly());
    EXPECT_EQ(store.GetSize(), 21);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.GetMemory()), 21), "0 HEAD\r\n1 CHAR ANSI\r\n");
    EXPECT_EQ(store.GetEndPointer() - store.GetMemory(), 21);
    // A read-only view is never written through.
    EXPECT_EQ(store.Write("X", 1), 0);
    EXPECT_EQ(store.GetPosition(), 0);
    char out[6] = {};
    EXPECT_EQ(store.Read(out, 6), 6);
    EXPECT_EQ(std::string(out, 6), "0 HEAD");
  }
  {
    // The slack of 8 applies when this store grows, not when it opens the file.
    WMMF store(WExistingFile{}, path.string(), 8, kMMFReadWriteAll | kMMFNoSharing);
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_THROW(WMMF(WExistingFile{}, path.string(), 0, kMMFReadOnlyShared), EFOpenError)
        << "held without sharing";
    // Origin 2 with offset 0 is the end, 21, so the two bytes grow the store to 23. The file is
    // not cut back on closing and keeps its slack, 31 bytes in all.
    store.Seek(0, 2);
    store.Write("\r\n", 2);
  }
  EXPECT_EQ(ReadFile(path).size(), 23u + 8u) << "grown by the write and its slack";
  EXPECT_EQ(ReadFile(path).substr(21, 2), "\r\n");
}

TEST_F(MappedStoreTest, OpenFailuresRaiseEFOpenErrorNamingTheFile) {
  const std::string missing = (dir_ / "missing.ged").string();
  // Caught by hand because the test needs the exception's contents; FAIL is reached only if
  // nothing is thrown.
  try {
    WMMF store(WExistingFile{}, missing, 0, kMMFReadOnlyShared);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), Expected(missing));
    EXPECT_EQ(e.FileName(), missing);
    // The cause is available only here: the message above is compared whole and does not contain
    // it.
    EXPECT_FALSE(e.Reason().empty());
  }

  // This object holds its file while it lives, so the open below must fail although the file
  // exists.
  WTempFile held = WTempFile::Create(dir_);
  try {
    WMMF store(WExistingFile{}, held.Path().string(), 0, kMMFReadOnlyShared);
    FAIL() << "no exception";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(std::string(e.what()), Expected(held.Path().string()));
  }

  EXPECT_THROW(WMMF(WExistingFile{}, dir_.string(), 0, kMMFReadOnlyShared), EFOpenError) << "a folder";

  // Store sizes are 32-bit: a file of 2 GiB is refused (sparse, so cheap).
  const fs::path big = dir_ / "big.ged";
  {
    const int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // 2^31 bytes is one more than a signed 32-bit size can express; the shift is done in 64 bits
    // because the result would not fit in 32.
    ASSERT_EQ(::ftruncate(fd, std::int64_t(1) << 31), 0);
    ::close(fd);
  }
  EXPECT_THROW(WMMF(WExistingFile{}, big.string(), 0, kMMFReadOnlyShared), EFOpenError);
}

TEST_F(MappedStoreTest, NewStoreInMissingFolderRaisesEFCreateError) {
  // The parent folder does not exist, and the store does not create it.
  const std::string path = (dir_ / "missing" / "store.bin").string();
  try {
    WMMF store(path, false, 0, 16);
    FAIL() << "no exception";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), Expected(path));
  }
}

TEST_F(MappedStoreTest, VersionStoreAppendsAtTheEndOffset) {
  WVersionMMF store("", 16384, 2048);
  EXPECT_EQ(store.GetHeaderSize(), 8);
  EXPECT_EQ(store.GetEndOffset(), 8);
  // Two 32-bit numbers, low byte first: 1, then 8, which matches the end offset of a store with
  // nothing appended.
  const std::uint8_t header[8] = {1, 0, 0, 0, 8, 0, 0, 0};
  EXPECT_EQ(std::memcmp(store.GetMemory(), header, 8), 0);
  EXPECT_EQ(store.Seek(0, 2), 2048) << "the size, not the end offset";

  // The seek above left the position at 2048, yet this lands at 8: appending goes by the end
  // offset, not the position.
  EXPECT_EQ(store.AppendString("abc"), 8);
  EXPECT_EQ(store.GetEndOffset(), 11);
  EXPECT_EQ(store.AppendString("de"), 11);
  EXPECT_EQ(store.AppendZeros(3), 13);
  EXPECT_EQ(store.GetEndOffset(), 16);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.PointerAt(8)), 5), "abcde");

  // A write inside the appended data leaves the end offset where it is.
  store.Seek(9, 0);
  EXPECT_EQ(store.WriteData("Z", 1), 9);
  EXPECT_EQ(store.GetEndOffset(), 16);
  // Writing one byte at 100 moves the end offset to 101, so the unwritten gap from 16 now counts
  // as appended data.
  store.Seek(100, 0);
  store.WriteData("Z", 1);
  EXPECT_EQ(store.GetEndOffset(), 101);
  // The 8 bytes would run from -4 to 4, but the write is refused whole, not trimmed to the part
  // from 0 on.
  store.Seek(-4, 0);
  store.WriteData("ZZZZZZZZ", 8);
  EXPECT_EQ(store.GetEndOffset(), 101) << "a refused write moves nothing";

  // Only the end offset goes back to 8; size and old bytes stay. That is why "xyz" is followed by
  // the "de" of the earlier appends.
  store.ResetHeader();
  EXPECT_EQ(store.GetEndOffset(), 8);
  EXPECT_EQ(store.GetSize(), 2048);
  EXPECT_EQ(store.AppendString("xyz"), 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(store.PointerAt(8)), 5), "xyzde");
}

TEST_F(MappedStoreTest, VersionStoreAppendsAcrossTheSpill) {
  WVersionMMF store("", 16384, 2048);
  const std::string chunk(1000, 'k');
  std::int32_t expected = 8;
  for (int i = 0; i < 100; ++i) {
    // Each chunk must start where the one before ended, also when the store leaves the heap on the
    // way; stopping at the first mismatch shows which append broke the run.
    ASSERT_EQ(store.AppendString(chunk), expected);
    expected += 1000;
  }
  EXPECT_FALSE(store.IsInMemory());
  EXPECT_EQ(store.GetEndOffset(), 100008);
  EXPECT_EQ(*store.PointerAt(8), 'k');
  // The end offset is one past the data, so with 100 chunks after the 8 header bytes the last byte
  // is at 100007.
  EXPECT_EQ(*store.PointerAt(100007), 'k');
}

} // namespace
