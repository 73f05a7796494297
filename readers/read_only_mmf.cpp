#include "readers/read_only_mmf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string OpenFailureReason(const std::string& fileName, int openError) {
  struct stat st {};
  int statError = ::stat(fileName.c_str(), &st) == 0 ? 0 : errno;
  int error = openError ? openError : statError;
  if (error == ENOENT || error == ENOTDIR) return "The file does not exist.";
  if (error == EACCES || error == EPERM) return "You have no permission to read this file.";
  if (statError == 0 && S_ISDIR(st.st_mode)) return "This is a folder, not a file.";
  if (statError == 0 && !S_ISREG(st.st_mode)) return "This is not a regular file.";
  if (error == 0 && statError == 0 && st.st_size == 0) return "The file is empty.";
  if (error) return std::string(std::strerror(error)) + ".";
  return "It cannot be read.";
}

EReadOnlyOpenError::EReadOnlyOpenError(const std::string& fileName, const std::string& reason)
    : EFOpenError(fileName, reason), message_(StoreErrorMessage(fileName) + "\r\n" + reason) {}

WMMFReadOnly::WMMFReadOnly(const std::string& fileName) : fileName_(fileName) {
  if (!map_.Open(fileName, false)) {
    // Open once more only to learn why (the map keeps a text, not the number).
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) ::close(fd);
    throw EReadOnlyOpenError(fileName, OpenFailureReason(fileName, error));
  }
  std::int64_t size = map_.FileSize();
  // The record offsets of the readers are 32-bit; larger files are refused.
  if (size <= 0) throw EReadOnlyOpenError(fileName, OpenFailureReason(fileName, 0));
  if (size >= (std::int64_t(1) << 31)) throw EReadOnlyOpenError(fileName, "The file is 2 GiB or larger.");
  if (!map_.Map(static_cast<std::uint64_t>(size))) throw EReadOnlyOpenError(fileName, map_.ErrorText());
  size_ = size;
}

WMMFReadOnly::~WMMFReadOnly() = default;
