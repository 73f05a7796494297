// qmpagecost FILE [MB]
//
// What first touches of memory cost on this machine, beside which a load's
// time is read: maps FILE read-only the way the loader does and reads one
// byte of every 4 KB page (the first pass takes each page into the
// process, the second reads pages already taken), then takes MB megabytes
// (default 64) of fresh memory, writing one byte of every page, and writes
// them again; then as many megabytes taken the way the loader takes the
// tables it fills whole (zeroed by the allocator, then TakePagesForWriting:
// huge pages where the system has them, all taken in one call), the call
// and the first write timed together. Prints one line per pass: what,
// megabytes, seconds, and milliseconds per megabyte.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/file_map.h"
#include "readers/read_only_mmf.h"

namespace {

constexpr std::size_t kPage = 4096;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

void Print(const char* what, std::size_t bytes, double seconds) {
  const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
  std::printf("%s\t%.1f MB\t%.3f s\t%.2f ms/MB\n", what, mb, seconds, mb > 0 ? seconds * 1000.0 / mb : 0.0);
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qmpagecost FILE [MB]\n");
    return 2;
  }
  const long megabytes = argc > 2 ? std::atol(argv[2]) : 64;
  if (megabytes < 1) {
    std::fprintf(stderr, "MB must be a positive number\n");
    return 2;
  }
  try {
    WMMFReadOnly map(argv[1]);
    const auto* bytes = map.GetMemory();
    const auto size = static_cast<std::size_t>(map.GetSize());
    volatile unsigned sum = 0;
    for (const char* what : {"file, first pass", "file, second pass"}) {
      const Clock::time_point start = Clock::now();
      unsigned s = 0;
      for (std::size_t at = 0; at < size; at += kPage) s += bytes[at];
      sum = sum + s;
      Print(what, size, Seconds(start));
    }
    const std::size_t fresh = static_cast<std::size_t>(megabytes) * 1024 * 1024;
    std::unique_ptr<unsigned char[]> memory(new unsigned char[fresh]);
    for (const char* what : {"fresh memory, first write", "fresh memory, second write"}) {
      const Clock::time_point start = Clock::now();
      for (std::size_t at = 0; at < fresh; at += kPage) memory[at] = static_cast<unsigned char>(at >> 12);
      Print(what, fresh, Seconds(start));
    }
    sum = sum + memory[fresh - kPage];
    {
      const Clock::time_point start = Clock::now();
      unsigned char* table = static_cast<unsigned char*>(std::calloc(fresh, 1));
      if (!table) {
        std::fprintf(stderr, "cannot take %ld MB\n", megabytes);
        return 1;
      }
      TakePagesForWriting(table, fresh);
      for (std::size_t at = 0; at < fresh; at += kPage) table[at] = static_cast<unsigned char>(at >> 12);
      Print("table memory, taken and first write", fresh, Seconds(start));
      sum = sum + table[fresh - kPage];
      std::free(table);
    }
    return 0;
  } catch (const EQMError& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
}
