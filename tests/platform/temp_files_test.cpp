/*
 * Exercises temporary files on a real file system: how they are created, named and locked, what
 * ends them, and which ones a sweep of a folder deletes. The tests run in a fresh folder made for
 * each, so the counts a sweep returns are exact. The parts meet in the lock: a file keeps an flock
 * as long as an object holds it, and the sweep passes over files that are locked. Remove and
 * destruction delete the file, Release leaves it on disk unlocked, and a move hands it on.
 */
#include "platform/temp_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

class TempFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer; afterwards the
    // string holds the name of the folder made.
    std::string pattern = (fs::temp_directory_path() / "qm-tmp-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Touch(const std::string& name) const { std::ofstream(dir_ / name) << "x"; }

  fs::path dir_;
};

TEST_F(TempFilesTest, CreateMakesPrivateLockedFileNamedTwkTmp) {
  WTempFile file = WTempFile::Create(dir_);
  ASSERT_TRUE(file.IsHeld());
  EXPECT_GE(file.Fd(), 0);
  EXPECT_EQ(file.Path().parent_path(), dir_);
  const std::string name = file.Path().filename().string();
  EXPECT_EQ(name.substr(0, 3), "twk");
  EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
  // The fixed parts take 3 + 4 = 7 characters, so an eighth shows that something stands between
  // them.
  EXPECT_GT(name.size(), 7u);

  struct stat st;
  ASSERT_EQ(::stat(file.Path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);

  // Another open of the file cannot take the lock while it is held.
  const int other = ::open(file.Path().c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  // An flock lock belongs to one open of a file, so a second open conflicts even within the same
  // process. LOCK_NB makes the attempt fail at once instead of hanging the test.
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);

  WTempFile second = WTempFile::Create(dir_);
  EXPECT_NE(second.Path(), file.Path());
}

TEST_F(TempFilesTest, DestroyRemoveAndReleaseDecideTheFilesFate) {
  fs::path destroyed;
  {
    WTempFile file = WTempFile::Create(dir_);
    destroyed = file.Path();
    ASSERT_TRUE(fs::exists(destroyed));
  }
  EXPECT_FALSE(fs::exists(destroyed));

  WTempFile removed = WTempFile::Create(dir_);
  const fs::path removedPath = removed.Path();
  removed.Remove();
  EXPECT_FALSE(removed.IsHeld());
  EXPECT_FALSE(fs::exists(removedPath));

  fs::path kept;
  {
    WTempFile file = WTempFile::Create(dir_);
    kept = file.Release();
    EXPECT_FALSE(file.IsHeld());
    EXPECT_EQ(file.Fd(), -1);
  }
  EXPECT_TRUE(fs::exists(kept));

  // A moved-from file no longer owns anything; the new owner does.
  WTempFile source = WTempFile::Create(dir_);
  const fs::path movedPath = source.Path();
  {
    WTempFile target = std::move(source);
    EXPECT_FALSE(source.IsHeld());
    EXPECT_EQ(target.Path(), movedPath);
  }
  EXPECT_FALSE(fs::exists(movedPath));
}

TEST_F(TempFilesTest, CreateInMissingFolderRaises) {
  EXPECT_THROW(WTempFile::Create(dir_ / "missing"), ETempFileError);
}

TEST_F(TempFilesTest, TempFolderFollowsTmpdirWhenItIsAFolder) {
  const char* old = std::getenv("TMPDIR");
  // Copied, because a later setenv may invalidate the pointer from getenv; an unset variable stays
  // distinct from an empty one, so it can be put back as found.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;

  ::setenv("TMPDIR", dir_.c_str(), 1);
  EXPECT_EQ(TempFolder(), dir_);
  WTempFile file = WTempFile::Create();
  EXPECT_EQ(file.Path().parent_path(), dir_);

  ::setenv("TMPDIR", (dir_ / "missing").c_str(), 1);
  EXPECT_EQ(TempFolder(), fs::path("/tmp"));
  ::setenv("TMPDIR", "", 1);
  EXPECT_EQ(TempFolder(), fs::path("/tmp"));

  if (saved)
    ::setenv("TMPDIR", saved->c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST_F(TempFilesTest, StaleSweepDeletesOnlyUnlockedTwkFiles) {
  WTempFile heldExclusive = WTempFile::Create(dir_);
  WTempFile heldShared = WTempFile::Create(dir_, WTempLock::Shared);
  const fs::path stale = WTempFile::Create(dir_).Release();
  Touch("twkstale2.tmp");
  Touch("twk.txt");
  Touch("other.tmp");
  Touch("twk.tmp.bak");
  fs::create_directory(dir_ / "twkfolder.tmp");
  // A link named like a temporary file is neither followed nor deleted
  // through its target.
  Touch("target");
  fs::create_symlink(dir_ / "target", dir_ / "twklink.tmp");

  // The two are the released file and twkstale2.tmp. The rest stay: two are locked, four lack the
  // twk start or the .tmp end, one is a folder and one a link.
  EXPECT_EQ(DeleteStaleTempFiles(dir_), 2);

  EXPECT_TRUE(fs::exists(heldExclusive.Path()));
  EXPECT_TRUE(fs::exists(heldShared.Path()));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_FALSE(fs::exists(dir_ / "twkstale2.tmp"));
  for (const char* name : {"twk.txt", "other.tmp", "twk.tmp.bak", "twkfolder.tmp", "target"})
    EXPECT_TRUE(fs::exists(dir_ / name)) << name;
  EXPECT_TRUE(fs::is_symlink(dir_ / "twklink.tmp"));

  // Once released by its holder, a file is stale.
  const fs::path released = heldExclusive.Release();
  EXPECT_EQ(DeleteStaleTempFiles(dir_), 1);
  EXPECT_FALSE(fs::exists(released));
  EXPECT_EQ(DeleteStaleTempFiles(dir_ / "missing"), 0);
}

TEST_F(TempFilesTest, FileHeldByAnotherProcessSurvivesTheSweep) {
  // Two pipes put the processes in step: the child reports its path once it holds the file, then
  // waits on the second pipe until the sweep is done.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  int finish[2];
  ASSERT_EQ(::pipe(finish), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WTempFile file = WTempFile::Create(dir_);
    const std::string path = file.Path().string();
    (void)!::write(ready[1], path.c_str(), path.size() + 1);
    char byte;
    (void)!::read(finish[0], &byte, 1);
    // _exit runs no destructors, so the child deletes its file itself; it also keeps the child out
    // of the fixture's TearDown.
    file.Remove();
    ::_exit(0);
  }
  char buffer[4096] = {};
  ASSERT_GT(::read(ready[0], buffer, sizeof buffer - 1), 0);
  const fs::path childFile = buffer;

  EXPECT_EQ(DeleteStaleTempFiles(dir_), 0);
  EXPECT_TRUE(fs::exists(childFile));

  (void)!::write(finish[1], "x", 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  for (int fd : {ready[0], ready[1], finish[0], finish[1]}) ::close(fd);
  EXPECT_FALSE(fs::exists(childFile));
}

} // namespace
