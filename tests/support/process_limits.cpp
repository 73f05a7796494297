/*
 * Two scope guards change the running process in their constructors and put it back in their
 * destructors. One lowers the soft RLIMIT_FSIZE and ignores SIGXFSZ, the other clears two
 * effective capabilities through capget and capset. Each saves the old state before it changes
 * anything.
 */
#include "tests/support/process_limits.h"

#include <csignal>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <stdexcept>
#include <unistd.h>

namespace qmtest {

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) {
  if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("getrlimit(RLIMIT_FSIZE)");
  // Ignored before the limit drops and restored after it rises, so no write meets the low limit
  // with the old handler in place.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit lowered = saved_;
  // The hard limit stays, so the destructor can raise the soft one again without privilege.
  lowered.rlim_cur = static_cast<rlim_t>(bytes);
  if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) throw std::runtime_error("setrlimit(RLIMIT_FSIZE)");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

namespace {

constexpr std::uint32_t kOverrideBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

void GetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  if (::syscall(SYS_capget, &header, data) != 0) throw std::runtime_error("capget");
}

void SetCaps(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  if (::syscall(SYS_capset, &header, data) != 0) throw std::runtime_error("capset");
}

} // namespace

ScopedFileModesHold::ScopedFileModesHold() {
  __user_cap_data_struct data[2]{};
  GetCaps(data);
  savedEffective_[0] = data[0].effective;
  savedEffective_[1] = data[1].effective;
  // The permitted set is left as it was, which lets the destructor make these bits effective
  // again.
  data[0].effective &= ~kOverrideBits;
  SetCaps(data);
}

ScopedFileModesHold::~ScopedFileModesHold() {
  __user_cap_data_struct data[2]{};
  try {
    GetCaps(data);
    data[0].effective = savedEffective_[0];
    data[1].effective = savedEffective_[1];
    SetCaps(data);
  } catch (const std::exception&) {
  }
}

} // namespace qmtest
