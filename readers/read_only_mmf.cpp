#include "readers/read_only_mmf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/fd_io.h"

EReadOnlyOpenError::EReadOnlyOpenError(const std::string& fileName, const std::string& reason)
    : EFOpenError(fileName, reason), message_(StoreErrorMessage(fileName) + "\r\n" + reason) {}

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
