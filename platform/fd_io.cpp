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
#include <fstream>
#include <iterator>

std::optional<std::string> ReadFileContents(const std::filesystem::path& file, bool& unreadable) {
  unreadable = false;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  // A folder or device in the file's place opens, but holds no file.
  if (!std::filesystem::is_regular_file(file, ec)) {
    unreadable = true;
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string content;
  if (in) content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in || in.bad()) {
    unreadable = true;
    return std::nullopt;
  }
  return content;
}

std::string ReplaceFileContents(const std::filesystem::path& file, std::string_view text, unsigned mode) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return std::strerror(errno);
  const bool written = WriteAllToFd(fd, text.data(), text.size()) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && written) error = errno;
  else if (written) error = 0;
  if (error == 0 && ::rename(temp.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return std::strerror(error);
  }
  return {};
}
