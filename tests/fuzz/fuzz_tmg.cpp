// The TMG reader under the fuzzer: a small generated project lies in this
// process's scratch folder; each input's first byte picks one of its files
// (the project file, a table or a memo file) and the rest of the input
// replaces that file. The project is then opened through the reader
// chooser, loaded and walked as a user's browsing would (see
// FuzzWalkCollection), and the file is put back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = FuzzScratchPath("project");
  static const std::vector<std::pair<std::string, std::string>> files = FuzzTmgProjectFiles(folder);
  static const std::string project = [] {
    for (const auto& file : files)
      if (file.first.size() > 4 && file.first.compare(file.first.size() - 4, 4, ".tmg") == 0) return folder + "/" + file.first;
    return std::string();
  }();
  if (size == 0 || files.empty() || project.empty()) return 0;
  const auto& [name, original] = files[data[0] % files.size()];
  const std::string path = folder + "/" + name;
  FuzzWriteFile(path, data + 1, size - 1);
  FuzzOpenAndWalk(project);
  FuzzWriteFile(path, reinterpret_cast<const std::uint8_t*>(original.data()), original.size());
  return 0;
}
