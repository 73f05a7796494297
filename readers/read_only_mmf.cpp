#include "readers/read_only_mmf.h"

#include "model/mapped_store.h"

WMMFReadOnly::WMMFReadOnly(const std::string& fileName) : fileName_(fileName) {
  if (!map_.Open(fileName, false)) throw EFOpenError(fileName, map_.ErrorText());
  std::int64_t size = map_.FileSize();
  // The record offsets of the readers are 32-bit; larger files are refused.
  if (size <= 0 || size >= (std::int64_t(1) << 31) || !map_.Map(static_cast<std::uint64_t>(size)))
    throw EFOpenError(fileName, size <= 0 ? "empty file" : map_.ErrorText());
  size_ = size;
}

WMMFReadOnly::~WMMFReadOnly() = default;
