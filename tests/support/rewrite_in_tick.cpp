#include "tests/support/rewrite_in_tick.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmtest {

bool RewriteWithinTheClockTick(const std::string& path, const std::string& text) {
  if (text.empty()) return false;
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return false;
  std::string bytes;
  while (bytes.size() < static_cast<std::size_t>(before.st_size)) bytes += text;
  bytes.resize(static_cast<std::size_t>(before.st_size));
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ok = ::futimens(fd, times) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  struct stat after {};
  return ok && ::stat(path.c_str(), &after) == 0 && after.st_size == before.st_size &&
         after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

} // namespace qmtest
