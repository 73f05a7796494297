// Compresses a file into an archive or expands one, for measuring the
// compressor and checking archives by hand.
//   qmzar c IN OUT          prints the number of blocks written
//   qmzar x IN OUT BLOCKS   expands BLOCKS blocks of IN into OUT
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "output/compress/res_compress.h"
#include "seviewer/expander.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: qmzar c IN OUT\n       qmzar x IN OUT BLOCKS\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  try {
    if (command == "c" && argc == 4) {
      WRESCompress compress;
      std::uint32_t blocks = 0;
      std::string failure;
      const bool ok = compress.CompressFile(
          [&failure](const std::string& line) {
            if (line.rfind("Error", 0) == 0) failure = line;
          },
          argv[2], blocks, argv[3]);
      if (!ok) {
        std::fprintf(stderr, "qmzar: %s\n", failure.c_str());
        return 1;
      }
      std::printf("%u\n", blocks);
      return 0;
    }
    if (command == "x" && argc == 5) {
      char* end = nullptr;
      errno = 0;
      const unsigned long long blocks = std::strtoull(argv[4], &end, 10);
      if (errno != 0 || end == argv[4] || *end != '\0' || blocks > 0xFFFFFFFFull) return Usage();
      TExpander expander;
      expander.ExpandFile(argv[2], argv[3], static_cast<std::uint32_t>(blocks));
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qmzar: %s\n", e.what());
    return 1;
  }
  return Usage();
}
