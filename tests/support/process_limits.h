#pragma once
// Failures that file modes alone cannot make when the tests run as root:
// limits and capabilities of the test's own process, lowered for one scope
// and restored at its end.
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

// File modes hold for this process while it lives, also when it runs as
// root: the capabilities that let root pass over them are taken out of the
// effective set and put back at the end.
class ScopedFileModesHold {
public:
  ScopedFileModesHold();
  ~ScopedFileModesHold();
  ScopedFileModesHold(const ScopedFileModesHold&) = delete;
  ScopedFileModesHold& operator=(const ScopedFileModesHold&) = delete;

private:
  std::uint32_t savedEffective_[2] = {0, 0};
};

} // namespace qmtest
