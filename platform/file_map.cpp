#include "platform/file_map.h"

#include "platform/fd_io.h"
#include "platform/mapped_file_guard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

WFileMap::~WFileMap() { Close(); }

bool WFileMap::Fail(const std::string& what) {
  const int err = errno;
  error_ = what + (path_.empty() ? std::string() : " " + path_) + ": " + std::strerror(err);
  return false;
}

bool WFileMap::Open(const std::string& path, bool writable) {
  Close();
  path_ = path;
  error_.clear();
  openFailure_.clear();
  // Only a regular file is opened, and without waiting: an ordinary open of
  // a named pipe waits for a writer.
  int fd = -1;
  if (!writable) {
    fd = OpenRegularFileForReading(path, &openFailure_);
    if (fd < 0) {
      error_ = "Cannot open " + path + ": " + openFailure_;
      return false;
    }
  } else {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      error_ = "Not a regular file: " + path;
      return false;
    }
    fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Fail("Cannot open");
    if (::fstat(fd, &st) != 0) {
      Fail("Cannot read the size of");
      ::close(fd);
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      error_ = "Not a regular file: " + path;
      ::close(fd);
      return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  fd_ = fd;
  ownsFd_ = true;
  writable_ = writable;
  return true;
}

void WFileMap::Attach(int fd, bool writable, bool takeOwnership) {
  Close();
  path_.clear();
  error_.clear();
  fd_ = fd;
  ownsFd_ = takeOwnership;
  writable_ = writable;
}

std::int64_t WFileMap::FileSize() {
  struct stat st;
  if (fd_ < 0) return -1;
  if (::fstat(fd_, &st) != 0) {
    Fail("Cannot read the size of");
    return -1;
  }
  return static_cast<std::int64_t>(st.st_size);
}

bool WFileMap::Map(std::uint64_t length) {
  if (!Unmap()) return false;
  if (fd_ < 0) {
    error_ = "No file is open";
    return false;
  }
  if (length == 0) return true;
  if (length > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) ||
      length > static_cast<std::uint64_t>(std::numeric_limits<std::size_t>::max())) {
    error_ = "Mapping too large";
    return false;
  }
  const std::int64_t size = FileSize();
  if (size < 0) return false;
  if (static_cast<std::uint64_t>(size) < length) {
    // Touching pages past the end of a file faults, so a read-only view
    // must stay within the file; a writable one extends it first.
    if (!writable_) {
      error_ = "The file is shorter than the mapping" + (path_.empty() ? std::string() : ": " + path_);
      return false;
    }
    // Reserve the blocks now: a store written through the view on a full
    // disk would otherwise fault on the page instead of failing here.
    int rc = ::posix_fallocate(fd_, static_cast<off_t>(size), static_cast<off_t>(length - size));
    if (rc == EOPNOTSUPP || rc == EINVAL) {
      do {
        rc = ::ftruncate(fd_, static_cast<off_t>(length)) == 0 ? 0 : errno;
      } while (rc == EINTR);
    }
    if (rc != 0) {
      errno = rc;
      return Fail("Cannot extend");
    }
  }
  void* view = ::mmap(nullptr, static_cast<std::size_t>(length), writable_ ? PROT_READ | PROT_WRITE : PROT_READ,
                      MAP_SHARED, fd_, 0);
  if (view == MAP_FAILED) return Fail("Cannot map");
  data_ = static_cast<std::uint8_t*>(view);
  length_ = length;
  changed_ = false;
  if (!writable_) {
    // Another program may cut the file while it is mapped: the guard turns
    // the fault of a read past its new end into zero pages.
    guardSlot_ = GuardMappedView(view, static_cast<std::size_t>(length));
    lostFlag_ = MappedViewLostFlag(guardSlot_);
    // Begun before the file is measured: a write from now on is seen.
    (void)watch_.WatchDescriptor(fd_);
    struct stat st;
    if (::fstat(fd_, &st) == 0) {
      mappedSize_ = static_cast<std::int64_t>(st.st_size);
      mappedTimeNs_ = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
  }
  return true;
}

bool WFileMap::CheckChanged() {
  if (changed_ || data_ == nullptr || writable_) return changed_;
  bool changed = MappedViewLostPages(guardSlot_) || watch_.Changed();
  struct stat st;
  if (!changed && ::fstat(fd_, &st) == 0) {
    const std::int64_t timeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    changed = static_cast<std::int64_t>(st.st_size) != mappedSize_ || timeNs != mappedTimeNs_;
  }
  if (changed) {
    changed_ = true;
    // A rewrite in place shows its new bytes through the shared view:
    // from now on the view reads as zeros instead.
    (void)BlankMappedView(data_, static_cast<std::size_t>(length_));
  }
  return changed_;
}

bool WFileMap::Flush() {
  if (data_ == nullptr || !writable_) return true;
  if (::msync(data_, static_cast<std::size_t>(length_), MS_SYNC) != 0) return Fail("Cannot flush");
  return true;
}

bool WFileMap::Unmap() {
  if (data_ == nullptr) return true;
  UnguardMappedView(guardSlot_);
  guardSlot_ = -1;
  lostFlag_ = nullptr;
  watch_.Stop();
  const int rc = ::munmap(data_, static_cast<std::size_t>(length_));
  data_ = nullptr;
  length_ = 0;
  if (rc != 0) return Fail("Cannot unmap");
  return true;
}

bool WFileMap::Close() {
  bool ok = Flush();
  ok = Unmap() && ok;
  if (fd_ >= 0 && ownsFd_) {
    if (::close(fd_) != 0) ok = Fail("Cannot close") && ok;
  }
  fd_ = -1;
  ownsFd_ = false;
  writable_ = false;
  return ok;
}

void TakePagesForWriting(void* start, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0 || start == nullptr) return;
  const auto size = static_cast<std::uintptr_t>(page);
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + size - 1) / size * size;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) / size * size;
  // An older kernel refuses the advice: the pages then come as they are
  // used, and without huge pages where the system has none to give.
  if (end > first) {
    (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
  }
#else
  (void)start;
  (void)bytes;
#endif
}

void TakePagesForReading(const void* start, std::size_t bytes) {
#if defined(MADV_POPULATE_READ)
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page <= 0 || start == nullptr || bytes == 0) return;
  const auto size = static_cast<std::uintptr_t>(page);
  // Every page that holds a byte of the range belongs to the view.
  const auto first = reinterpret_cast<std::uintptr_t>(start) / size * size;
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes + size - 1) / size * size;
  // An older kernel refuses the advice, and a cut file fails it where its
  // pages end: the pages then come as they are read.
  (void)::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_READ);
#else
  (void)start;
  (void)bytes;
#endif
}

namespace {
// Below this a block comes from the heap: huge pages pay only for tables of
// megabytes.
constexpr std::size_t kLargeTableBytes = std::size_t(1) << 20;
} // namespace

void* AllocateLargeTable(std::size_t bytes) {
  if (bytes < kLargeTableBytes) {
    void* table = std::malloc(bytes ? bytes : 1);
    if (!table) throw std::bad_alloc();
    return table;
  }
  void* table = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (table == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  (void)::madvise(table, bytes, MADV_HUGEPAGE);
#endif
  return table;
}

void FreeLargeTable(void* table, std::size_t bytes) {
  if (!table) return;
  if (bytes < kLargeTableBytes) std::free(table);
  else (void)::munmap(table, bytes);
}
