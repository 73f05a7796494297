// The GEDCOM reader under the fuzzer: each input is opened through the
// reader chooser as a ".ged" file, loaded, and every individual, family,
// note and source is walked with its names, events, citations and notes;
// then the islands are computed and the whole file sorted once.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FuzzScratchPath("input.ged");
  FuzzWriteFile(path, data, size);
  FuzzOpenAndWalk(path);
  return 0;
}
