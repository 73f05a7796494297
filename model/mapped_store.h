#pragma once
// Byte stores for everything the model keeps per record. A store starts as a
// heap block and moves to a memory-mapped file once it grows past 64 KB, so
// that large genealogy files do not cost a heap block per record array.
//
// WMMF is a seekable stream over one contiguous block of bytes: a heap block
// or the mapped view of a file. WVersionMMF adds an 8-byte header (version,
// end offset) and appends that return where they wrote.
//
// Scratch stores (created without a name) live in held temporary files
// ("twk*.tmp", see platform/temp_files.h) that are deleted with the store,
// or, made as WAnonymous, in anonymous memory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_map.h"
#include "platform/temp_files.h"

// "Error using the file <name>\r\nPlease check that this file is not being
// used by another application."
std::string StoreErrorMessage(const std::string& fileName);

// The store failures. Each carries the standard message with the file's name;
// Reason() adds what the system said, for logs and tests.
class EMMFError : public EQMError {
public:
  explicit EMMFError(const std::string& fileName, const std::string& reason = {})
      : EQMError(StoreErrorMessage(fileName)), fileName_(fileName), reason_(reason) {}
  const std::string& FileName() const { return fileName_; }
  const std::string& Reason() const { return reason_; }

private:
  std::string fileName_;
  std::string reason_;
};

// A new store's file cannot be created.
class EFCreateError : public EMMFError {
public:
  using EMMFError::EMMFError;
};

// An existing file cannot be opened or sized, is 2 GiB or larger, is held
// by another user of the file, or a mapping cannot be made or grown.
class EFOpenError : public EMMFError {
public:
  using EMMFError::EMMFError;
};

// Mode flags of an existing store: the access bits and the sharing bits.
enum : std::int32_t {
  kMMFReadWriteAll = 0x02, // read and write
  kMMFReadWrite = 0x01,    // read and write
  kMMFNoSharing = 0x10,    // nobody else may have the file open
  kMMFShareRead = 0x20,    // others may read it
  kMMFReadOnlyShared = 0x40, // read only, shared for reading and writing
};

// Tag choosing the constructor that opens an existing file.
struct WExistingFile {};

class WMMF {
public:
  // The size at which a store kept in memory moves to a file.
  static constexpr std::int32_t kMaxHeapSize = 65536;

  // A new store. An empty name makes a scratch store, deleted with the store.
  // With keepInMemory and an initial size under 64 KB the data is a heap
  // block; otherwise the file is created (and extended to the initial size)
  // at once. Size and capacity are the initial size; every byte is zero.
  // Raises EFCreateError or EFOpenError.
  WMMF(const std::string& name, bool keepInMemory, std::int32_t growBy, std::int32_t initialSize);
  // A new scratch store that, past the heap, lives in anonymous memory
  // instead of a temporary file: for the tables a load fills whole in this
  // 64-bit process, which needs no file to keep its address space. Its
  // pages are taken as they are first written (a table written whole can
  // take them at once, as huge pages, with TakePagesForWriting).
  struct WAnonymous {};
  WMMF(WAnonymous, std::int32_t growBy, std::int32_t initialSize);
  // An existing file mapped whole, with the access and sharing of `mode`
  // (kMMF... flags). Never kept in memory, never deleted. Raises EFOpenError.
  WMMF(WExistingFile, const std::string& name, std::int32_t growBy, std::int32_t mode);
  // Frees the heap block, or unmaps and closes the file (deleting a scratch
  // store's file). Failures here are swallowed; call Close() to see them.
  virtual ~WMMF();
  WMMF(const WMMF&) = delete;
  WMMF& operator=(const WMMF&) = delete;

  // Copies up to `count` bytes from the position, which advances past them;
  // answers how many. Nothing for a negative position or count or a
  // position at or past the size.
  virtual std::int32_t Read(void* buffer, std::int32_t count);
  // Writes `count` bytes at the position (zeros when `buffer` is null),
  // growing the store when needed, and answers the position written at.
  // Nothing is written, and the position is answered unchanged, for a
  // negative position or count, an empty write, or a read-only store.
  // Raises EFOpenError when the store would reach 2 GiB or cannot grow.
  virtual std::int32_t Write(const void* buffer, std::int32_t count);
  // Moves the position: origin 0 from the start, 1 from the position, 2 from
  // the size. Not clamped to the size.
  virtual std::int32_t Seek(std::int32_t offset, int origin);
  // The overridable forms; here they forward to Read, Write and Seek.
  virtual std::int32_t ReadData(void* buffer, std::int32_t count) { return Read(buffer, count); }
  virtual std::int32_t WriteData(const void* buffer, std::int32_t count) { return Write(buffer, count); }
  virtual std::int32_t SeekData(std::int32_t offset, int origin) { return Seek(offset, origin); }

  // Writes a mapped store's changes to its file; raises EStreamError.
  void FlushView();
  // Unmaps and closes the file now (deleting a scratch store's file),
  // raising EStreamError on failure. The store is unusable afterwards.
  void Close();

  std::uint8_t* GetMemory() const { return data_; }
  // No range check: the caller keeps the offset within GetSize().
  std::uint8_t* PointerAt(std::int64_t offset) const { return data_ + offset; }
  // First byte past the valid data.
  std::uint8_t* GetEndPointer() const { return data_ + size_; }
  std::int32_t GetSize() const { return size_; }
  std::int32_t GetCapacity() const { return capacity_; }
  std::int32_t GetPosition() const { return position_; }
  bool IsInMemory() const { return inMemory_; }
  bool IsReadOnly() const { return !writable_; }
  // The open descriptor of a mapped store; -1 for a heap store.
  int GetFileHandle() const { return map_.Fd(); }
  // The store's file name. A scratch store without a file yet makes and
  // holds its temporary file first, so the name is never reused by others.
  std::string GetStoreFileName();

  // The file name for messages; the temporary folder's pattern for a
  // scratch store that has no file yet.
  std::string NameForErrors() const;

protected:
  // While set, a Write of zeros leaves the bytes past every Write as they are.
  bool untouchedZeros_ = false;

private:
  void OpenNewFile();
  void EnsureScratchFile();
  void GrowTo(std::int64_t needed);
  void SpillToFile(std::int64_t newCapacity);
  void MapFile(std::int64_t length);
  void MapAnonymous(std::int64_t length);

  bool inMemory_ = true;
  bool writable_ = true;
  bool deleteOnDestroy_ = false;
  bool closed_ = false;
  bool anonymous_ = false;      // spills into anonymous memory, never a file
  bool anonymousMapped_ = false; // data_ is that memory
  std::uint8_t* data_ = nullptr;
  std::int32_t size_ = 0;
  std::int32_t initialSize_ = 0;
  std::int32_t capacity_ = 0;
  std::int32_t position_ = 0;
  std::int32_t growBy_ = 0;
  // No Write has reached the bytes from here on; a new store's bytes are all
  // zero until written.
  std::int64_t zeroFrom_ = 0;
  std::string fileName_;
  std::vector<std::uint8_t> heap_;
  WTempFile tempFile_; // a scratch store's file, held while the store lives
  WFileMap map_;
};

class WVersionMMF : public WMMF {
public:
  static constexpr std::int32_t kHeaderSize = 8;

  // A store kept in memory while small, with a fresh header (version 1,
  // end offset 8).
  WVersionMMF(const std::string& name, std::int32_t growBy, std::int32_t initialSize);
  // The same for an anonymous scratch store (WMMF::WAnonymous).
  WVersionMMF(WAnonymous, std::int32_t growBy, std::int32_t initialSize);

  // A fresh header again; the data after it stays until appends overwrite it
  // and the size is not reduced.
  void ResetHeader();
  std::int32_t GetEndOffset() const;
  void SetEndOffset(std::int32_t value);
  // Write, then move the end offset past what was written when it lies
  // beyond it.
  std::int32_t WriteData(const void* buffer, std::int32_t count) override;
  // Appends at the end offset and answers the offset written at (zeros when
  // `buffer` is null).
  std::int32_t AppendData(const void* buffer, std::int32_t count);
  // The text's bytes, without terminator or length.
  std::int32_t AppendString(const std::string& text);
  std::int32_t AppendZeros(std::int32_t count);
  // AppendZeros for a store written only through Write and through pointers
  // to bytes a Write has covered: bytes no Write has reached are zero already
  // and are left untouched, so a large run of zero records takes no memory
  // until it is used.
  std::int32_t AppendUntouchedZeros(std::int32_t count);
  std::int32_t GetHeaderSize() const { return kHeaderSize; }

private:
  void InitHeader();
};
