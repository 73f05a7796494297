/*
 * Overwrites an existing file in place with a repeated text of the same total length, by one
 * pwrite or through a shared mapping, then puts the old access and modification times back. A last
 * stat compares size and modification time to the nanosecond, and a failed step makes the result
 * false.
 */
#include "tests/support/rewrite_in_tick.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace qmtest {

bool RewriteWithinTheClockTick(const std::string& path, const std::string& text, WRewriteBy by) {
  // An empty text would keep the loop below from ever reaching the file's size.
  if (text.empty()) return false;
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0) return false;
  std::string bytes;
  while (bytes.size() < static_cast<std::size_t>(before.st_size)) bytes += text;
  // For a 10-byte file and "abcd" the loop gives 12 bytes, cut to 10 here.
  bytes.resize(static_cast<std::size_t>(before.st_size));
  const int fd = ::open(path.c_str(), (by == WRewriteBy::Write ? O_WRONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = false;
  if (by == WRewriteBy::Write) {
    ok = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  } else if (void* view = ::mmap(nullptr, bytes.size(), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
             view != MAP_FAILED) {
    std::copy(bytes.begin(), bytes.end(), static_cast<char*>(view));
    ok = ::msync(view, bytes.size(), MS_SYNC) == 0;
    ok = ::munmap(view, bytes.size()) == 0 && ok;
  }
  // Set after the new bytes are in, because writing them moves the modification time.
  const struct timespec times[2] = {before.st_atim, before.st_mtim};
  ok = ::futimens(fd, times) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  struct stat after {};
  return ok && ::stat(path.c_str(), &after) == 0 && after.st_size == before.st_size &&
         after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

} // namespace qmtest
