#include "output/compress/block_man.h"

#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {
constexpr std::size_t kAlign = 64;
std::size_t Round(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
} // namespace

TBlockMan::TBlockMan() {
  const std::size_t ints = Round(sizeof(std::int32_t) * IntArraySize);
  const std::size_t bytes = Round(ByteBufferSize);
  MemorySize = ints + 2 * bytes;
  // One mapping for all buffers; the suffix sort and the inverse transform
  // jump around in them, so large pages (where the system offers them)
  // save many translation misses.
  Memory = ::mmap(nullptr, MemorySize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (Memory == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  ::madvise(Memory, MemorySize, MADV_HUGEPAGE);
#endif
  auto* p = static_cast<std::uint8_t*>(Memory);
  IntArray1 = reinterpret_cast<std::int32_t*>(p);
  ByteBufferA = p + ints;
  ByteBufferB = p + ints + bytes;
}

TBlockMan::~TBlockMan() { ::munmap(Memory, MemorySize); }

TBlockMan& BlockMan() {
  static TBlockMan instance;
  return instance;
}
