// The archive expander under the fuzzer: each input is an archive file,
// expanded into a scratch file as the self-viewing viewer expands its
// payload. Damage must end in one of the expander's errors, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "seviewer/expander.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string archive = FuzzScratchPath("input.kzar");
  static const std::string output = FuzzScratchPath("expanded.ged");
  FuzzWriteFile(archive, data, size);
  // The trailer gives the block count; a few blocks cover the inputs the
  // fuzzer makes (the seeds hold one block each).
  for (std::uint32_t blocks : {1u, 3u}) {
    try {
      FuzzExpander().ExpandFile(archive, output, blocks);
    } catch (const EQMError&) {
    }
  }
  return 0;
}
