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

void WriteBytes(const std::string& path, const Bytes& bytes);
// Empty when the file cannot be read.
Bytes ReadBytes(const std::string& path);

} // namespace qmtest
