/*
 * Copies through a small stack buffer, with one flag carrying the first failure down to the single
 * close; a failed copy leaves its partial target in place.
 */
#include "seviewer/file_range.h"

#include "platform/fd_io.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool CopyFileRange(int source, std::uint64_t offset, const std::string& targetPath,
                   std::uint64_t length, int* writeError) {
  if (writeError) *writeError = 0;
  if (source < 0) return false;
  const int target = ::open(targetPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (target < 0) {
    if (writeError) *writeError = errno;
    return false;
  }
  // This moves the descriptor's own read position, which is not put back afterwards.
  bool ok = ::lseek(source, static_cast<off_t>(offset), SEEK_SET) >= 0;
  std::uint64_t copied = 0;
  std::uint8_t buffer[1024];
  while (ok && copied < length) {
    // The last piece is cut to what remains: a length of 2500 is read as 1024, 1024 and 452.
    const std::size_t want =
        length - copied < sizeof buffer ? static_cast<std::size_t>(length - copied) : sizeof buffer;
    const ssize_t got = ::read(source, buffer, want);
    if (got < 0 && errno == EINTR) continue;
    // A file that ends early is a failed copy, not a shorter one.
    if (got <= 0) {
      ok = false;
      break;
    }
    ok = WriteAllToFd(target, buffer, static_cast<std::size_t>(got));
    // Never 0 here, since 0 would blame the source.
    if (!ok && writeError) *writeError = errno != 0 ? errno : ENOSPC;
    copied += static_cast<std::uint64_t>(got);
  }
  // Close can report a delayed write error; an earlier failure keeps its own result.
  if (::close(target) != 0 && ok) {
    ok = false;
    if (writeError) *writeError = errno;
  }
  return ok;
}
