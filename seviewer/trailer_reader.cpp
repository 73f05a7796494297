/*
 * Reads a fixed-size record from the end of a file and accepts it only after checking it against
 * the file's length and the archive's first bytes. One ok flag runs through the steps, so a
 * failure skips the later reads but still reaches the close. The caller's trailer is assigned last
 * and stays untouched on failure.
 */
#include "seviewer/trailer_reader.h"

#include "platform/fd_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every byte of [offset, offset + count) or false.
bool ReadAt(int fd, std::uint8_t* into, std::size_t count, off_t offset) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t r = ::pread(fd, into + got, count - got, offset + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    // Zero means the file ended early, which fails just as an error does.
    if (r <= 0) return false;
    got += static_cast<std::size_t>(r);
  }
  return true;
}

// The smallest archive block: its header and at least one coded byte.
constexpr std::uint64_t kMinBlockBytes = 21;
constexpr std::uint64_t kSignatureBytes = 4;

} // namespace

bool ReadSelfViewerTrailer(const std::string& path, SelfViewerTrailer& trailer) {
  const int fd = OpenRegularFileForReading(path);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 0;
  const std::uint64_t size = ok ? static_cast<std::uint64_t>(st.st_size) : 0;
  ok = ok && size >= SelfViewerTrailer::Size + kSignatureBytes;
  std::uint8_t bytes[SelfViewerTrailer::Size];
  SelfViewerTrailer t;
  if (ok) ok = ReadAt(fd, bytes, sizeof bytes, static_cast<off_t>(size - SelfViewerTrailer::Size));
  if (ok) {
    t = SelfViewerTrailer::Decode(bytes);
    const std::uint64_t archiveEnd = size - SelfViewerTrailer::Size;
    // The offset test must precede the block test, whose unsigned subtraction would otherwise
    // wrap. With archiveEnd 1000 and offset 900, 96 bytes remain: 4 blocks (84) pass, 5 (105) do
    // not.
    ok = t.Mark == SelfViewerTrailer::GedcomMark &&
         std::uint64_t(t.ArchiveOffset) + kSignatureBytes <= archiveEnd &&
         std::uint64_t(t.BlockCount) * kMinBlockBytes <=
             archiveEnd - t.ArchiveOffset - kSignatureBytes;
  }
  if (ok) {
    std::uint8_t signature[4];
    ok = ReadAt(fd, signature, 4, static_cast<off_t>(t.ArchiveOffset)) &&
         std::memcmp(signature, "KZAR", 4) == 0;
  }
  ::close(fd);
  if (ok) trailer = t;
  return ok;
}
