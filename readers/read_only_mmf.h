#pragma once
// A memory-mapped view of an existing file, opened for reading only. The
// readers never change the file they read. The data area is exactly the
// file's bytes (there is no terminating zero), so every scan over it must
// stop at the end of the data.
#include <cstdint>
#include <string>

#include "model/mapped_store.h"
#include "platform/file_map.h"

// The open error of a read-only view: the usual text of a file that cannot
// be used, then on a line of its own why it cannot be.
class EReadOnlyOpenError : public EFOpenError {
public:
  EReadOnlyOpenError(const std::string& fileName, const std::string& reason);
  const char* what() const noexcept override { return message_.c_str(); }

private:
  std::string message_;
};

class WMMFReadOnly {
public:
  // Maps the whole file; raises EReadOnlyOpenError (an EFOpenError, with the
  // file's name and the reason) when it does not exist, cannot be opened or
  // mapped, is a folder, is empty or is 2 GiB or larger.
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
  // Whether the file was cut or rewritten since it was mapped (one fstat);
  // once true the whole view reads as zero bytes (platform/file_map.h).
  bool CheckChanged() { return map_.CheckChanged(); }
  // Whether it is known to have changed, without asking the file.
  bool KnownChanged() const { return map_.LostPages(); }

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
