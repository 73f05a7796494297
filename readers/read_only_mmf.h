#pragma once
// A memory-mapped view of an existing file, opened for reading only. The
// readers never change the file they read. The data area is exactly the
// file's bytes (there is no terminating zero), so every scan over it must
// stop at the end of the data.
#include <cstdint>
#include <string>

#include "platform/file_map.h"

class WMMFReadOnly {
public:
  // Maps the whole file; raises EFOpenError (with the file's name) when it
  // does not exist, cannot be opened or mapped, or is empty.
  explicit WMMFReadOnly(const std::string& fileName);
  virtual ~WMMFReadOnly();
  WMMFReadOnly(const WMMFReadOnly&) = delete;
  WMMFReadOnly& operator=(const WMMFReadOnly&) = delete;

  const std::uint8_t* GetMemory() const { return map_.Data(); }
  const std::uint8_t* EndPointer() const { return map_.Data() + size_; }
  std::int64_t GetSize() const { return size_; }
  const std::string& GetStoreFileName() const { return fileName_; }
  // Nothing to write back from a read-only view.
  void FlushView() {}

private:
  WFileMap map_;
  std::string fileName_;
  std::int64_t size_ = 0;
};

// The PAF databases are read through the same read-only view.
class WPAFMMF : public WMMFReadOnly {
public:
  using WMMFReadOnly::WMMFReadOnly;
};
