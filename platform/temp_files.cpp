#include "platform/temp_files.h"

#include "platform/folders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view kPrefix = "twk";
constexpr std::string_view kSuffix = ".tmp";

std::filesystem::path FolderOrDefault(const std::filesystem::path& folder) {
  return folder.empty() ? TempFolder() : folder;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True when `path` still names the file open as `fd`: the name has not been
// removed or replaced since the file was opened.
bool PathStillNames(const std::string& path, int fd) {
  struct stat byFd;
  struct stat byName;
  if (::fstat(fd, &byFd) != 0 || byFd.st_nlink == 0) return false;
  if (::lstat(path.c_str(), &byName) != 0) return false;
  return SameFile(byFd, byName);
}

bool IsTempName(std::string_view name) {
  return name.size() >= kPrefix.size() + kSuffix.size() && name.substr(0, kPrefix.size()) == kPrefix &&
         name.substr(name.size() - kSuffix.size()) == kSuffix;
}

} // namespace

std::filesystem::path TempFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0' && IsFolder(tmpdir)) return std::filesystem::path(tmpdir);
  return std::filesystem::path("/tmp");
}

WTempFile::~WTempFile() { Remove(); }

WTempFile::WTempFile(WTempFile&& other) noexcept : path_(std::move(other.path_)), fd_(other.fd_) {
  other.path_.clear();
  other.fd_ = -1;
}

WTempFile& WTempFile::operator=(WTempFile&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    other.path_.clear();
    other.fd_ = -1;
  }
  return *this;
}

WTempFile WTempFile::Create(const std::filesystem::path& folder, WTempLock lock) {
  const std::filesystem::path dir = FolderOrDefault(folder);
  // Another instance's stale-file sweep can take the lock in the instant
  // between creating the file and locking it, and delete the file; the name
  // check after locking notices that and a fresh name is made.
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string pattern = (dir / (std::string(kPrefix) + "XXXXXX" + std::string(kSuffix))).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemps(buffer.data(), static_cast<int>(kSuffix.size()), O_CLOEXEC);
    if (fd < 0) {
      const int err = errno;
      throw ETempFileError("Cannot create a temporary file in " + dir.string() + ": " + std::strerror(err));
    }
    const std::string path(buffer.data());
    int rc;
    do {
      rc = ::flock(fd, lock == WTempLock::Shared ? LOCK_SH : LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0 && PathStillNames(path, fd)) {
      WTempFile file;
      file.path_ = path;
      file.fd_ = fd;
      return file;
    }
    ::close(fd);
    if (rc != 0) {
      ::unlink(path.c_str());
      throw ETempFileError("Cannot lock the temporary file " + path);
    }
  }
  throw ETempFileError("Cannot create a temporary file in " + dir.string());
}

void WTempFile::Remove() {
  if (fd_ < 0) return;
  // Unlink while still holding the lock, so that no sweep sees the name
  // unlocked in between.
  ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

std::filesystem::path WTempFile::Release() {
  std::filesystem::path kept = std::move(path_);
  path_.clear();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return kept;
}

int DeleteStaleTempFiles(const std::filesystem::path& folder) {
  const std::filesystem::path dir = FolderOrDefault(folder);
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return 0;
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTempName(entry->d_name)) candidates.emplace_back(entry->d_name);
  }
  ::closedir(listing);

  int deleted = 0;
  for (const std::string& name : candidates) {
    const std::string path = (dir / name).string();
    // O_NOFOLLOW: a link named like a temporary file is never followed, and
    // O_NONBLOCK keeps a FIFO of that name from stalling the sweep.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        PathStillNames(path, fd)) {
      if (::unlink(path.c_str()) == 0) ++deleted;
    }
    ::close(fd);
  }
  return deleted;
}
