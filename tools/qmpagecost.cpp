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
// and the first write timed together. Before those, the first pass again
// over fresh mappings of FILE taken each other way the scan could take
// them: as it is, advised MADV_SEQUENTIAL, advised MADV_WILLNEED, advised
// MADV_HUGEPAGE (huge pages where the file system gives them), mapped with
// MAP_POPULATE, its pages mapped in one call (MADV_POPULATE_READ) and in
// calls of 16 MB ahead of the pass (TakePagesForReading, as the scan does),
// and read from the end back. Prints one line per pass: what, megabytes,
// seconds, milliseconds per megabyte, and the processor seconds of the
// pass (user and system; less disturbed by other work on the machine).
#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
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

double ProcessorSeconds() {
  struct rusage use {};
  ::getrusage(RUSAGE_SELF, &use);
  return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
         static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

double passCpuStart = 0;

void Print(const char* what, std::size_t bytes, double seconds) {
  const double mb = static_cast<double>(bytes) / (1024.0 * 1024.0);
  std::printf("%s\t%.1f MB\t%.3f s\t%.2f ms/MB\t%.3f s cpu\n", what, mb, seconds, mb > 0 ? seconds * 1000.0 / mb : 0.0,
              ProcessorSeconds() - passCpuStart);
}

// One byte of every page, from the first on or from the last back.
unsigned ReadPages(const std::uint8_t* bytes, std::size_t size, bool backward) {
  unsigned s = 0;
  if (backward) {
    for (std::size_t at = (size - 1) / kPage * kPage + kPage; at > 0;) {
      at -= kPage;
      s += bytes[at];
    }
  } else {
    for (std::size_t at = 0; at < size; at += kPage) s += bytes[at];
  }
  return s;
}

// The first pass over a fresh mapping of the file, taken one way.
enum class Way { Plain, Sequential, WillNeed, HugePages, MapPopulate, PopulateAll, PopulateAhead, Backward };

unsigned FirstPass(const char* path, const char* what, Way way) {
  const Clock::time_point start = Clock::now();
  passCpuStart = ProcessorSeconds();
  unsigned s = 0;
  std::size_t size = 0;
  double seconds = 0, cpu = 0;
  if (way == Way::MapPopulate) {
    WFileMap file;
    if (!file.Open(path, false)) throw EQMError(file.ErrorText());
    size = static_cast<std::size_t>(file.FileSize());
    void* view = ::mmap(nullptr, size, PROT_READ, MAP_SHARED | MAP_POPULATE, file.Fd(), 0);
    if (view == MAP_FAILED) throw EQMError("Cannot map");
    s = ReadPages(static_cast<const std::uint8_t*>(view), size, false);
    seconds = Seconds(start);
    cpu = ProcessorSeconds();
    ::munmap(view, size);
  } else {
    WMMFReadOnly map(path);
    const auto* bytes = map.GetMemory();
    size = static_cast<std::size_t>(map.GetSize());
    void* view = const_cast<std::uint8_t*>(bytes);
    switch (way) {
    case Way::Sequential: (void)::madvise(view, size, MADV_SEQUENTIAL); break;
    case Way::WillNeed: (void)::madvise(view, size, MADV_WILLNEED); break;
#if defined(MADV_HUGEPAGE)
    case Way::HugePages: (void)::madvise(view, size, MADV_HUGEPAGE); break;
#endif
    case Way::PopulateAll: TakePagesForReading(bytes, size); break;
    default: break;
    }
    if (way == Way::PopulateAhead) {
      constexpr std::size_t kAhead = std::size_t(16) << 20;
      for (std::size_t at = 0; at < size; at += kAhead) {
        const std::size_t n = std::min(kAhead, size - at);
        TakePagesForReading(bytes + at, n);
        s += ReadPages(bytes + at, n, false);
      }
    } else {
      s += ReadPages(bytes, size, way == Way::Backward);
    }
    seconds = Seconds(start);
    cpu = ProcessorSeconds();
  }
  // The pass alone: the unmapping after it is printed apart.
  const double unmapCpu = ProcessorSeconds() - cpu;
  const double all = Seconds(start);
  passCpuStart += unmapCpu;
  Print(what, size, seconds);
  std::printf("  its unmapping\t%.3f s\t%.3f s cpu\n", all - seconds, unmapCpu);
  return s;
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
    volatile unsigned sum = 0;
    const struct {
      const char* What;
      Way How;
    } ways[] = {{"file, first pass, a fault per page", Way::Plain},
                {"file, first pass, MADV_SEQUENTIAL", Way::Sequential},
                {"file, first pass, MADV_WILLNEED", Way::WillNeed},
                {"file, first pass, MADV_HUGEPAGE", Way::HugePages},
                {"file, first pass, MAP_POPULATE", Way::MapPopulate},
                {"file, first pass, MADV_POPULATE_READ whole", Way::PopulateAll},
                {"file, first pass, MADV_POPULATE_READ 16 MB ahead", Way::PopulateAhead},
                {"file, first pass, from the end back", Way::Backward}};
    for (const auto& way : ways) sum = sum + FirstPass(argv[1], way.What, way.How);
    WMMFReadOnly map(argv[1]);
    const auto* bytes = map.GetMemory();
    const auto size = static_cast<std::size_t>(map.GetSize());
    for (const char* what : {"file, first pass", "file, second pass"}) {
      const Clock::time_point start = Clock::now();
      passCpuStart = ProcessorSeconds();
      sum = sum + ReadPages(bytes, size, false);
      Print(what, size, Seconds(start));
    }
    const std::size_t fresh = static_cast<std::size_t>(megabytes) * 1024 * 1024;
    std::unique_ptr<unsigned char[]> memory(new unsigned char[fresh]);
    for (const char* what : {"fresh memory, first write", "fresh memory, second write"}) {
      const Clock::time_point start = Clock::now();
      passCpuStart = ProcessorSeconds();
      for (std::size_t at = 0; at < fresh; at += kPage) memory[at] = static_cast<unsigned char>(at >> 12);
      Print(what, fresh, Seconds(start));
    }
    sum = sum + memory[fresh - kPage];
    {
      const Clock::time_point start = Clock::now();
      passCpuStart = ProcessorSeconds();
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
