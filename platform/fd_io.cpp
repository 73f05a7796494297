#include "platform/fd_io.h"

#include <cerrno>
#include <unistd.h>

bool WriteAllToFd(int fd, const void* data, std::size_t count) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    // 0 for a non-empty write means no progress will ever be made.
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

std::string NotARegularFileReason(unsigned mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "This is a folder, not a file.";
  if (S_ISFIFO(mode)) return "This is a named pipe, not a file.";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "This is a device, not a file.";
  if (S_ISSOCK(mode)) return "This is a socket, not a file.";
  return "This is not a regular file.";
}

std::string ReadOpenFailureReason(const std::filesystem::path& file, int openError) {
  struct stat st {};
  const int statError = ::stat(file.c_str(), &st) == 0 ? 0 : errno;
  const int error = openError ? openError : statError;
  if (error == ENOENT || error == ENOTDIR) return "The file does not exist.";
  if (error == EACCES || error == EPERM) return "You have no permission to read this file.";
  if (statError == 0 && !S_ISREG(st.st_mode)) return NotARegularFileReason(st.st_mode);
  if (error == 0 && statError == 0 && st.st_size == 0) return "The file is empty.";
  if (error) return std::string(std::strerror(error)) + ".";
  return "It cannot be read.";
}

int OpenRegularFileForReading(const std::filesystem::path& file, std::string* reason) {
  auto refuse = [&](int error, const std::string& why) {
    if (reason) *reason = why;
    errno = error;
    return -1;
  };
  // The type is looked at first so that nothing but a regular file is ever
  // opened (opening a device can act on it); the descriptor's own type is
  // checked again, since the path may change in between.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    const int error = errno;
    return refuse(error, ReadOpenFailureReason(file, error));
  }
  if (!S_ISREG(st.st_mode)) return refuse(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, NotARegularFileReason(st.st_mode));
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return refuse(error, ReadOpenFailureReason(file, error));
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    const std::string why = NotARegularFileReason(st.st_mode);
    ::close(fd);
    return refuse(error, why.empty() ? std::string(std::strerror(error)) + "." : why);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::optional<std::string> ReadFileContents(const std::filesystem::path& file, bool& unreadable) {
  unreadable = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  // A folder, pipe or device in the file's place holds no file.
  const int fd = OpenRegularFileForReading(file);
  if (fd < 0) {
    unreadable = true;
    return std::nullopt;
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) unreadable = true;
    if (got <= 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (unreadable) return std::nullopt;
  return content;
}

std::filesystem::path FileALinkNames(const std::filesystem::path& file) {
  std::filesystem::path target = file;
  std::error_code ec;
  // A chain of links is followed to its end, as open(2) would (and as far).
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(target, ec); ++hops) {
    std::filesystem::path next = std::filesystem::read_symlink(target, ec);
    if (ec) break;
    if (next.is_relative()) next = target.parent_path() / next;
    target = next.lexically_normal();
  }
  return target;
}

std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view text, unsigned mode) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // A link stays: the file it names is the one replaced (a settings file
  // kept among the user's dotfiles stays theirs).
  const std::filesystem::path target = FileALinkNames(file);
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return target.string() + ": " + NotARegularFileReason(old.st_mode);
  // The copy is a new file of its own, made exclusively: no other save, and
  // no link planted under a name we would use, is ever written through.
  std::string temp = target.string() + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // The file keeps its mode; a new one gets the caller's, less the umask
  // (which can only be read by setting it: it is put straight back).
  const mode_t mask = ::umask(077);
  ::umask(mask);
  bool written = ::fchmod(fd, exists ? (old.st_mode & 07777) : (mode & ~mask & 07777)) == 0;
  written = written && WriteAllToFd(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  int error = written ? 0 : (errno != 0 ? errno : EIO);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return std::strerror(error);
  }
  return {};
}
