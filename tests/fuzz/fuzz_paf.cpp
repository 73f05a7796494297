// The PAF reader under the fuzzer: each input is opened through the reader
// chooser as a ".paf" database, loaded and walked as a user's browsing
// would (see FuzzWalkCollection). The seeds are small generated PAF 3, 4
// and 5 databases.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FuzzScratchPath("input.paf");
  FuzzWriteFile(path, data, size);
  FuzzOpenAndWalk(path);
  return 0;
}
