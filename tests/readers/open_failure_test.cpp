// A family file that cannot be opened says why, after the usual text.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/collection.h"
#include "readers/read_only_mmf.h"
#include "readers/reader_chooser.h"
#include "tests/support/scratch_dir.h"

namespace {

std::string OpenError(const std::string& path) {
  std::string reason;
  try {
    OpenCollectionForFile(path, reason);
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
  EXPECT_EQ(OpenError(empty), Expected(empty, "The file is empty."));
  EXPECT_EQ(OpenError(folder), Expected(folder, "This is a folder, not a file."));
  EXPECT_EQ(OpenError(under), Expected(under, "The file does not exist."));
}

TEST(OpenFailure, ReasonsByTheErrorOfTheOpen) {
  // Tests may run as root, who reads every file: the permission case is
  // shown through the error number the open would give.
  qmtest::ScratchDir dir("open_failure_reasons");
  std::string file = (dir.Path() / "family.ged").string();
  std::ofstream(file, std::ios::binary) << "0 HEAD\n";
  EXPECT_EQ(OpenFailureReason(file, EACCES), "You have no permission to read this file.");
  EXPECT_EQ(OpenFailureReason(file, EPERM), "You have no permission to read this file.");
  EXPECT_EQ(OpenFailureReason(file, ENOENT), "The file does not exist.");
  EXPECT_EQ(OpenFailureReason(file, EMFILE), "Too many open files.");
  EXPECT_EQ(OpenFailureReason("/dev/null", 0), "This is not a regular file.");
}

} // namespace
