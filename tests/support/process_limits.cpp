#include "tests/support/process_limits.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace qmtest {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) {
  if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("getrlimit(RLIMIT_FSIZE)");
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved_;
  lowered.rlim_cur = static_cast<rlim_t>(bytes);
  if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) throw std::runtime_error("setrlimit(RLIMIT_FSIZE)");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

ScopedNoFreeDescriptors::ScopedNoFreeDescriptors() {
  if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) throw std::runtime_error("getrlimit(RLIMIT_NOFILE)");
  // The lowest free descriptor is the one the next open would take: a limit
  // at that number refuses it and every later one.
  const int lowest = ::open("/dev/null", O_RDONLY);
  if (lowest < 0) throw std::runtime_error("open /dev/null");
  ::close(lowest);
  rlimit lowered = saved_;
  lowered.rlim_cur = static_cast<rlim_t>(lowest);
  if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) throw std::runtime_error("setrlimit(RLIMIT_NOFILE)");
}

ScopedNoFreeDescriptors::~ScopedNoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

} // namespace qmtest
