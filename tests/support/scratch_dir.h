#pragma once
// A fresh folder for one test's files, removed with everything in it when
// the test ends, and whole-file byte reads and writes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qmtest {

using Bytes = std::vector<std::uint8_t>;

class ScratchDir {
public:
  // Made under the system's temporary folder, named prefix + a unique part.
  explicit ScratchDir(const std::string& prefix = "qmtest");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string PathOf(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

// Sends the program's temporary files ($TMPDIR) to a folder for one scope,
// so a test sees every file made and removed there; the old value comes back.
class ScopedTempFolder {
public:
  explicit ScopedTempFolder(const std::filesystem::path& folder);
  ~ScopedTempFolder();
  ScopedTempFolder(const ScopedTempFolder&) = delete;
  ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;
  // The files in the folder now.
  std::vector<std::filesystem::path> Files() const;

private:
  std::filesystem::path folder_;
  std::string old_;
  bool had_ = false;
};

void WriteBytes(const std::string& path, const Bytes& bytes);
// Empty when the file cannot be read.
Bytes ReadBytes(const std::string& path);

} // namespace qmtest
