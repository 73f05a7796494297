// A family file that cannot be opened says why, after the usual text.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "model/collection.h"
#include "platform/fd_io.h"
#include "readers/read_only_mmf.h"
#include "readers/reader_chooser.h"
#include "tests/support/process_limits.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

std::string OpenError(const std::string& path) {
  std::string reason;
  try {
    auto collection = OpenCollectionForFile(path, reason);
    if (!collection) return "refused: " + reason;
    collection->Open();
  } catch (const EFOpenError& e) {
    return e.Message();
  }
  return "<opened>";
}

std::string Expected(const std::string& path, const std::string& why) {
  return "Error using the file " + path +
         "\r\nPlease check that this file is not being used by another application.\r\n" + why;
}

TEST(OpenFailure, TheReasonFollowsTheUsualText) {
  qmtest::ScratchDir dir("open_failure");
  std::string missing = (dir.Path() / "missing.ged").string();
  std::string empty = (dir.Path() / "empty.ged").string();
  std::ofstream(empty, std::ios::binary).flush();
  std::string folder = (dir.Path() / "folder.ged").string();
  std::filesystem::create_directory(folder);
  std::string under = (dir.Path() / "empty.ged" / "x.ged").string();

  EXPECT_EQ(OpenError(missing), Expected(missing, "The file does not exist."));
  // Another program holding the file is no cause of its emptiness.
  EXPECT_EQ(OpenError(empty), "Error using the file " + empty + "\r\nThe file is empty.");
  EXPECT_EQ(OpenError(folder), Expected(folder, "This is a folder, not a file."));
  EXPECT_EQ(OpenError(under), Expected(under, "The file does not exist."));
}

TEST(OpenFailure, ReasonsByTheErrorOfTheOpen) {
  // Tests may run as root, who reads every file: the permission case is
  // shown through the error number the open would give.
  qmtest::ScratchDir dir("open_failure_reasons");
  std::string file = (dir.Path() / "family.ged").string();
  std::ofstream(file, std::ios::binary) << "0 HEAD\n";
  EXPECT_EQ(ReadOpenFailureReason(file, EACCES), "You have no permission to read this file.");
  EXPECT_EQ(ReadOpenFailureReason(file, EPERM), "You have no permission to read this file.");
  EXPECT_EQ(ReadOpenFailureReason(file, ENOENT), "The file does not exist.");
  EXPECT_EQ(ReadOpenFailureReason(file, EMFILE), "Too many open files.");
  EXPECT_EQ(ReadOpenFailureReason("/dev/null", 0), "This is a device, not a file.");
}

// A named pipe in a family file's place, or in a table's or memo file's
// place of a TMG project, would make an ordinary open wait for a writer for
// ever: each is refused by its type, before it is opened, and so is anything
// else that is not a regular file.
TEST(OpenFailure, WhatIsNoRegularFileIsRefusedByItsType) {
  qmtest::ScratchDir dir("open_failure_types");
  const std::string project = qmtest::WriteTmgProject(dir.Path().string(), qmtest::TmgSampleProject(6));
  auto fifo = [&](const std::string& path) {
    std::filesystem::remove(path);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return path;
  };
  const std::string table = (dir.Path() / (qmtest::TmgFileBase("family", 'N') + ".dbf")).string();
  const std::string memo = (dir.Path() / (qmtest::TmgFileBase("family", 'G') + ".fpt")).string();
  const std::string loop = dir.PathOf("loop.ged");
  std::filesystem::create_symlink(loop, loop);
  const std::string device = dir.PathOf("null.paf");
  std::filesystem::create_symlink("/dev/null", device);
  const std::string folder = dir.PathOf("folder.paf");
  std::filesystem::create_directory(folder);
  struct Case {
    std::string open;  // the file given to the chooser
    std::string named; // the file the message names
    std::string why;
  } cases[] = {
      {fifo(dir.PathOf("pipe.ged")), dir.PathOf("pipe.ged"), "This is a named pipe, not a file."},
      {fifo(dir.PathOf("pipe.paf")), dir.PathOf("pipe.paf"), "This is a named pipe, not a file."},
      {fifo(dir.PathOf("pipe.tmg")), dir.PathOf("pipe.tmg"), "This is a named pipe, not a file."},
      {device, device, "This is a device, not a file."},
      {folder, folder, "This is a folder, not a file."},
      {loop, loop, "Too many levels of symbolic links."},
      {project, fifo(table), "This is a named pipe, not a file."},
  };
  for (const Case& c : cases) EXPECT_EQ(OpenError(c.open), Expected(c.named, c.why)) << c.open;
  // A PAF file nobody may read is not of an unknown format.
  const std::string locked = dir.PathOf("locked.paf");
  std::ofstream(locked, std::ios::binary) << std::string(4096, '\0');
  ::chmod(locked.c_str(), 0);
  {
    const qmtest::ScopedFileModesHold modes;
    EXPECT_EQ(OpenError(locked), Expected(locked, "You have no permission to read this file."));
  }
  // The memo file last: with the table given back, the pipe is the memo file.
  std::filesystem::create_directory(dir.Path() / "again");
  qmtest::WriteTmgProject((dir.Path() / "again").string(), qmtest::TmgSampleProject(6));
  std::filesystem::remove(table);
  std::filesystem::copy_file(dir.Path() / "again" / std::filesystem::path(table).filename(), table);
  EXPECT_EQ(OpenError(project), Expected(fifo(memo), "This is a named pipe, not a file."));
}

} // namespace
