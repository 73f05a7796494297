#pragma once
// Failures that no file mode can make for root: limits of the test's own
// process, lowered for one scope and restored at its end.
#include <cstdint>
#include <sys/resource.h>

namespace qmtest {

// Writes to regular files fail (EFBIG) once a file would grow past bytes;
// the signal that would end the process is ignored meanwhile.
class ScopedFileSizeLimit {
public:
  explicit ScopedFileSizeLimit(std::uint64_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

// No further file can be opened (EMFILE) while it lives.
class ScopedNoFreeDescriptors {
public:
  ScopedNoFreeDescriptors();
  ~ScopedNoFreeDescriptors();
  ScopedNoFreeDescriptors(const ScopedNoFreeDescriptors&) = delete;
  ScopedNoFreeDescriptors& operator=(const ScopedNoFreeDescriptors&) = delete;

private:
  rlimit saved_{};
};

} // namespace qmtest
