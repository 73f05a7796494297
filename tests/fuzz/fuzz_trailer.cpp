// The self-viewing trailer reader under the fuzzer: each input is a whole
// self-viewing file. A trailer that reads as sound is then followed as the
// viewer follows it: its archive is copied out and expanded.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "output/compress/self_viewer_trailer.h"
#include "platform/errors.h"
#include "seviewer/expander.h"
#include "seviewer/file_range.h"
#include "seviewer/trailer_reader.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string file = FuzzScratchPath("input-viewer");
  static const std::string archive = FuzzScratchPath("payload.kzar");
  static const std::string output = FuzzScratchPath("payload.ged");
  FuzzWriteFile(file, data, size);
  SelfViewerTrailer trailer;
  if (!ReadSelfViewerTrailer(file, trailer)) return 0;
  // The archive runs from its offset to the trailer.
  std::uint64_t length = size - SelfViewerTrailer::Size - trailer.ArchiveOffset;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  bool copied = CopyFileRange(fd, trailer.ArchiveOffset, archive, length);
  ::close(fd);
  // Each block may expand to 614,400 bytes: a handful is enough here.
  if (!copied || trailer.BlockCount > 4) return 0;
  try {
    FuzzExpander().ExpandFile(archive, output, trailer.BlockCount);
  } catch (const EQMError&) {
  }
  return 0;
}
