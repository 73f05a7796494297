#pragma once
// A file mapped into memory with POSIX open/ftruncate/mmap/msync/munmap,
// read-only or read-write (shared with the file). Operations answer false on
// failure and keep the reason in ErrorText(); callers raise their own
// exceptions with their own messages. Never raises.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/file_change_watch.h"

// Flushing, unmapping or closing a file, or reading or writing it, raises
// EStreamError (platform/errors.h), shared with the file streams.

class WFileMap {
public:
  WFileMap() = default;
  // Unmaps the view and closes a descriptor this object opened.
  ~WFileMap();
  WFileMap(const WFileMap&) = delete;
  WFileMap& operator=(const WFileMap&) = delete;

  // Opens an existing regular file for reading, or reading and writing.
  // Closes whatever was open before. False when the file is missing,
  // unreadable or not a regular file.
  bool Open(const std::string& path, bool writable);
  // Works on an open descriptor. Unless `takeOwnership` is set, the caller
  // keeps it and closes it itself (a held temporary file, whose lock lives on
  // that descriptor). Closes whatever was open before.
  void Attach(int fd, bool writable, bool takeOwnership = false);

  // The open file's current size in bytes; -1 when it cannot be read.
  std::int64_t FileSize();

  // Maps the first `length` bytes of the file, replacing any earlier view
  // (its data stays in the file). A writable map first extends a shorter
  // file to `length` (the new bytes read as zero); a read-only map of more
  // than the file holds fails. Length 0 leaves nothing mapped (Data() null).
  bool Map(std::uint64_t length);
  // Writes a writable view's changes to the file (msync); true when there is
  // nothing to write.
  bool Flush();
  // Releases the view; the descriptor stays open.
  bool Unmap();
  // Whether the file under a read-only view was cut or rewritten since it
  // was mapped: a read went past its new end (those pages read as zero),
  // the system told of a write to it (also one of the same length within
  // the file system's clock tick), or its size or modification time differs
  // now. A read of the change queue that never waits and one fstat, for a
  // caller to make before a batch of reads, never per read. Once true it stays true,
  // and the whole view then reads as zero bytes, so nothing the file holds
  // now is taken for what it held. False for a writable view.
  bool CheckChanged();
  // The answer of the last CheckChanged, without asking the file again.
  bool Changed() const { return changed_; }
  // Whether a read went past the file's new end since it was mapped: no
  // system call, cheap enough to ask before each record is read (one flag
  // read, inline).
  bool LostPages() const { return changed_ || (lostFlag_ && lostFlag_->load(std::memory_order_acquire)); }
  // Flushes a writable view, releases it, and closes an owned descriptor.
  bool Close();

  std::uint8_t* Data() const { return data_; }
  std::uint64_t Length() const { return length_; }
  int Fd() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  bool IsWritable() const { return writable_; }
  const std::string& ErrorText() const { return error_; }
  // Why the last Open for reading failed, in the words shown to the user
  // ("The file does not exist.", "This is a named pipe, not a file."); empty
  // when it did not fail that way.
  const std::string& OpenFailure() const { return openFailure_; }

private:
  bool Fail(const std::string& what);

  int fd_ = -1;
  bool ownsFd_ = false;
  bool writable_ = false;
  std::uint8_t* data_ = nullptr;
  std::uint64_t length_ = 0;
  // The guard of a read-only view, and the file as it was when mapped.
  int guardSlot_ = -1;
  const std::atomic<bool>* lostFlag_ = nullptr; // the guard's flag of lost pages
  std::int64_t mappedSize_ = 0;
  std::int64_t mappedTimeNs_ = 0;
  bool changed_ = false;
  WFileChangeWatch watch_;
  std::string path_;
  std::string error_;
  std::string openFailure_;
};

// Takes the memory pages wholly inside [start, start + bytes) for writing
// now, in one call, instead of one fault at a time as each is first written;
// for a table that will be filled whole. Where the system has them, the
// range gets huge pages (a first write costs per page, and on a virtual
// machine far more than the bytes). Nothing where the system cannot.
void TakePagesForWriting(void* start, std::size_t bytes);

// Maps the pages that hold [start, start + bytes) of a view now, in one
// call, instead of one fault at a time as a pass over it first reads them:
// for a range about to be read whole. Pages past the end of a file that
// was cut are left alone (a read there faults as before). Nothing where the
// system cannot.
void TakePagesForReading(const void* start, std::size_t bytes);

// Memory for a table that a load fills whole: a large block is anonymous
// memory advised for huge pages, its pages taken as they are first written
// (a block reserved large but filled only in part costs only what is
// written); a small one comes from the heap. Raises std::bad_alloc.
void* AllocateLargeTable(std::size_t bytes);
void FreeLargeTable(void* table, std::size_t bytes);

template <typename T>
struct WLargeTableAllocator {
  using value_type = T;
  WLargeTableAllocator() = default;
  template <typename U>
  WLargeTableAllocator(const WLargeTableAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateLargeTable(n * sizeof(T))); }
  void deallocate(T* table, std::size_t n) { FreeLargeTable(table, n * sizeof(T)); }
  template <typename U>
  bool operator==(const WLargeTableAllocator<U>&) const { return true; }
};
