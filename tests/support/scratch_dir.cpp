/*
 * Gives tests a unique folder that is deleted with its object, a scope in which TMPDIR points
 * elsewhere, and plain binary reads and writes of whole files. TMPDIR belongs to the whole
 * process, so nested scopes must end in reverse order.
 */
#include "tests/support/scratch_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qmtest {

ScratchDir::ScratchDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp replaces the six X characters in the string itself, so pattern holds the real name
  // afterwards.
  if (!mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a scratch folder from " + pattern);
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code form reports failure without throwing, as a destructor needs.
  std::filesystem::remove_all(path_, ec);
}

ScopedTempFolder::ScopedTempFolder(const std::filesystem::path& folder) : folder_(folder) {
  std::filesystem::create_directories(folder_);
  const char* old = std::getenv("TMPDIR");
  had_ = old != nullptr;
  // Copied before setenv, which may invalidate the pointer from getenv.
  old_ = old ? old : "";
  setenv("TMPDIR", folder_.c_str(), 1);
}

ScopedTempFolder::~ScopedTempFolder() {
  if (had_) setenv("TMPDIR", old_.c_str(), 1);
  else unsetenv("TMPDIR");
}

std::vector<std::filesystem::path> ScopedTempFolder::Files() const {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(folder_)) found.push_back(e.path());
  return found;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace qmtest
