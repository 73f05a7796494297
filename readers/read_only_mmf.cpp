#include "readers/read_only_mmf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_io.h"

namespace {

constexpr const char* kEmpty = "The file is empty.";

// The usual text names another program holding the file; for an empty file
// that is no cause, and the emptiness is said alone.
std::string OpenErrorText(const std::string& fileName, const std::string& reason) {
  if (reason == kEmpty) return "Error using the file " + fileName + "\r\n" + reason;
  return StoreErrorMessage(fileName) + "\r\n" + reason;
}

} // namespace

EReadOnlyOpenError::EReadOnlyOpenError(const std::string& fileName, const std::string& reason)
    : EFOpenError(fileName, reason), message_(OpenErrorText(fileName, reason)) {}

WMMFReadOnly::WMMFReadOnly(const std::string& fileName) : fileName_(fileName) {
  if (!map_.Open(fileName, false)) throw EReadOnlyOpenError(fileName, map_.OpenFailure());
  std::int64_t size = map_.FileSize();
  // The record offsets of the readers are 32-bit; larger files are refused.
  if (size <= 0) throw EReadOnlyOpenError(fileName, ReadOpenFailureReason(fileName, 0));
  if (size >= (std::int64_t(1) << 31)) throw EReadOnlyOpenError(fileName, "The file is 2 GiB or larger.");
  if (!map_.Map(static_cast<std::uint64_t>(size))) throw EReadOnlyOpenError(fileName, map_.ErrorText());
  size_ = size;
}

WMMFReadOnly::~WMMFReadOnly() = default;
