/*
 * Keeps a growable run of bytes, read and written at a moving position, in a heap vector, an
 * anonymous mapping or a mapped file. The constructors pick the first home; a Write past the
 * capacity goes through GrowTo, which enlarges that memory or has SpillToFile move the heap's
 * bytes out. Growing may change data_, so a pointer into the store holds only until the next write
 * that grows it. WVersionMMF puts a header in front of the data and keeps there the end offset at
 * which AppendData continues. Close gives everything back and throws on failure; the destructor
 * calls it too.
 */
#include "model/mapped_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// 2147483647 bytes. Sums are made in 64 bits and refused or clamped against this before they are
// narrowed to the 32-bit members, so none of them wraps.
constexpr std::int64_t kMaxStoreSize = std::numeric_limits<std::int32_t>::max();

// Shifts fix the byte order whatever the machine's own is, and p needs no alignment: 258 is stored
// as 2, 1, 0, 0.
void PutLE32(std::uint8_t* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}

// Each byte is widened to unsigned before its shift, because a top byte of 128 or more would not
// fit a signed int after << 24.
std::int32_t GetLE32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                                   (static_cast<std::uint32_t>(p[2]) << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

// False when another holder has a conflicting lock; a call cut short by a signal is tried again.
// The lock belongs to the open file, so it lasts until that is closed.
bool LockNoWait(int fd, int operation) {
  int rc;
  do {
    rc = ::flock(fd, operation | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

} // namespace

std::string StoreErrorMessage(const std::string& fileName) {
  return "Error using the file " + fileName +
         "\r\nPlease check that this file is not being used by another application.";
}

// An empty name makes a scratch store that Close deletes. A named store that starts on the heap
// leaves its file alone until it outgrows the heap, so an error in opening that file can first
// appear in a later Write.
WMMF::WMMF(const std::string& name, bool keepInMemory, std::int32_t growBy, std::int32_t initialSize)
    : deleteOnDestroy_(name.empty()), initialSize_(std::max<std::int32_t>(initialSize, 0)),
      growBy_(std::max<std::int32_t>(growBy, 0)), fileName_(name) {
  if (keepInMemory && initialSize_ < kMaxHeapSize) {
    heap_.assign(static_cast<std::size_t>(initialSize_), 0);
    data_ = heap_.data();
    size_ = capacity_ = initialSize_;
    return;
  }
  inMemory_ = false;
  OpenNewFile();
  MapFile(initialSize_);
  size_ = initialSize_;
}

WMMF::WMMF(WAnonymous, std::int32_t growBy, std::int32_t initialSize)
    : deleteOnDestroy_(true), anonymous_(true), initialSize_(std::max<std::int32_t>(initialSize, 0)),
      growBy_(std::max<std::int32_t>(growBy, 0)) {
  if (initialSize_ < kMaxHeapSize) {
    heap_.assign(static_cast<std::size_t>(initialSize_), 0);
    data_ = heap_.data();
    size_ = capacity_ = initialSize_;
    return;
  }
  inMemory_ = false;
  MapAnonymous(initialSize_);
  size_ = initialSize_;
}

WMMF::WMMF(WExistingFile, const std::string& name, std::int32_t growBy, std::int32_t mode)
    : inMemory_(false), writable_((mode & (kMMFReadWriteAll | kMMFReadWrite)) != 0),
      growBy_(std::max<std::int32_t>(growBy, 0)), fileName_(name) {
  if (!map_.Open(name, writable_)) throw EFOpenError(name, map_.ErrorText());
  // Sharing is kept among the users of these stores through flock: a file
  // opened without sharing (or a held temporary file) refuses other opens.
  if (!LockNoWait(map_.Fd(), (mode & kMMFNoSharing) != 0 ? LOCK_EX : LOCK_SH))
    throw EFOpenError(name, "the file is held by another application");
  const std::int64_t fileSize = map_.FileSize();
  if (fileSize < 0) throw EFOpenError(name, map_.ErrorText());
  // Sizes and offsets of a store are 32-bit.
  if (fileSize > kMaxStoreSize) throw EFOpenError(name, "the file is 2 GiB or larger");
  MapFile(fileSize);
  size_ = initialSize_ = static_cast<std::int32_t>(fileSize);
  // Everything the file already holds counts as written, so AppendUntouchedZeros will clear such
  // bytes and not take them for zeros.
  zeroFrom_ = size_;
}

WMMF::~WMMF() {
  try {
    Close();
  } catch (const EQMError&) {
    // Nothing can be reported from here; Close() is there for callers who care.
  }
}

// A scratch store has no name before its temporary file is made; the pattern stands in, so that
// building a message creates no file.
std::string WMMF::NameForErrors() const {
  if (!fileName_.empty()) return fileName_;
  return (TempFolder() / "twk*.tmp").string();
}

void WMMF::EnsureScratchFile() {
  if (!deleteOnDestroy_ || tempFile_.IsHeld()) return;
  try {
    tempFile_ = WTempFile::Create();
  } catch (const ETempFileError& e) {
    throw EFCreateError(NameForErrors(), e.what());
  }
  fileName_ = tempFile_.Path().string();
}

// Asking for the name of a scratch store creates its temporary file even while the bytes live in
// memory, and the file then holds none of them. A later spill to a file uses this same one.
std::string WMMF::GetStoreFileName() {
  if (fileName_.empty()) EnsureScratchFile();
  return fileName_;
}

void WMMF::OpenNewFile() {
  if (deleteOnDestroy_) {
    EnsureScratchFile();
    map_.Attach(tempFile_.Fd(), true);
    return;
  }
  // Lock before emptying, so that a file someone else holds is refused and
  // left as it is.
  const int fd = ::open(fileName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw EFCreateError(fileName_, std::strerror(errno));
  if (!LockNoWait(fd, LOCK_EX)) {
    ::close(fd);
    throw EFCreateError(fileName_, "the file is held by another application");
  }
  if (::ftruncate(fd, 0) != 0) {
    // Kept before close, which may change errno.
    const int err = errno;
    ::close(fd);
    throw EFCreateError(fileName_, std::strerror(err));
  }
  map_.Attach(fd, true, true);
}

// Sets data_ and capacity_ only; size_ stays the caller's to set.
void WMMF::MapFile(std::int64_t length) {
  if (length < 0 || length > kMaxStoreSize) throw EFOpenError(NameForErrors(), "the store would reach 2 GiB");
  if (!map_.Map(static_cast<std::uint64_t>(length))) throw EFOpenError(NameForErrors(), map_.ErrorText());
  data_ = map_.Data();
  capacity_ = static_cast<std::int32_t>(length);
}

void WMMF::MapAnonymous(std::int64_t length) {
  if (length < 0 || length > kMaxStoreSize) throw EFOpenError(NameForErrors(), "the store would reach 2 GiB");
  // The kernel refuses a mapping of no bytes.
  if (length == 0) return;
  void* view = anonymousMapped_
                   ? ::mremap(data_, static_cast<std::size_t>(capacity_), static_cast<std::size_t>(length), MREMAP_MAYMOVE)
                   : ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // A failed mremap leaves the old mapping in place, and data_ and capacity_ still describe it.
  if (view == MAP_FAILED) throw EFOpenError(NameForErrors(), std::strerror(errno));
  data_ = static_cast<std::uint8_t*>(view);
  capacity_ = static_cast<std::int32_t>(length);
  anonymousMapped_ = true;
}

void WMMF::SpillToFile(std::int64_t newCapacity) {
  if (anonymous_) {
    // The heap's bytes are copied before data_ becomes the new memory.
    std::vector<std::uint8_t> heap;
    heap.swap(heap_);
    data_ = nullptr;
    MapAnonymous(newCapacity);
    if (!heap.empty()) std::memcpy(data_, heap.data(), heap.size());
    inMemory_ = false;
    return;
  }
  // The heap is given up last: if opening or mapping throws, data_ and inMemory_ still describe
  // the heap and the contents survive.
  OpenNewFile();
  MapFile(newCapacity);
  if (!heap_.empty()) std::memcpy(data_, heap_.data(), heap_.size());
  // Swapping with an empty vector frees the memory, which clear() would keep.
  std::vector<std::uint8_t>().swap(heap_);
  inMemory_ = false;
}

// The extra growBy_ bytes spare a run of small writes from growing each time: needed 1000 with
// growBy_ 4096 gives a capacity of 5096. Near the limit the spare part is cut, never the needed
// part, since Write has refused larger ends.
void WMMF::GrowTo(std::int64_t needed) {
  const std::int64_t newCapacity = std::min(needed + growBy_, kMaxStoreSize);
  if (inMemory_) {
    if (newCapacity < kMaxHeapSize) {
      // resize zero-fills, so bytes gained by growing read as zero
      heap_.resize(static_cast<std::size_t>(newCapacity), 0);
      data_ = heap_.data();
      capacity_ = static_cast<std::int32_t>(newCapacity);
      return;
    }
    SpillToFile(newCapacity);
    return;
  }
  if (anonymousMapped_) MapAnonymous(newCapacity);
  else MapFile(newCapacity);
}

// Reads what there is and reports the count: at position 90 of 100 bytes, asking for 20 gives 10
// and leaves the position at 100. A closed store or a position outside the data gives 0.
std::int32_t WMMF::Read(void* buffer, std::int32_t count) {
  if (closed_ || position_ < 0 || count < 0 || position_ >= size_) return 0;
  const std::int32_t n = std::min(count, size_ - position_);
  if (n > 0) std::memcpy(buffer, data_ + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

// Returns the offset where the bytes went, not their count. A refused write returns the position
// and leaves it unmoved, which is how WriteData tells the two apart. A null buffer writes zeros.
std::int32_t WMMF::Write(const void* buffer, std::int32_t count) {
  if (closed_ || !writable_ || position_ < 0 || count < 0) return position_;
  const std::int64_t end = static_cast<std::int64_t>(position_) + count;
  if (end <= 0) return position_;
  if (end > kMaxStoreSize) throw EFOpenError(NameForErrors(), "the store would reach 2 GiB");
  std::vector<std::uint8_t> copy;
  // A count of 0 at a position beyond the end still raises size_ to that position.
  if (end > size_) {
    if (end > capacity_) {
      // Bytes taken from this store itself (a record copied within it) move
      // or vanish when it grows, so they are copied out first.
      const auto from = reinterpret_cast<std::uintptr_t>(buffer);
      const auto start = reinterpret_cast<std::uintptr_t>(data_);
      // Compared as integers, because the order of pointers into different blocks is unspecified.
      // A source inside the store needs no copy when nothing grows: memmove below copes with
      // overlap.
      if (buffer != nullptr && data_ != nullptr && from >= start && from < start + capacity_) {
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        copy.assign(bytes, bytes + count);
        buffer = copy.data();
      }
      GrowTo(end);
    }
    size_ = static_cast<std::int32_t>(end);
  }
  if (count > 0) {
    if (buffer != nullptr) {
      std::memmove(data_ + position_, buffer, static_cast<std::size_t>(count));
    } else {
      // Bytes past every write are still zero when the caller says so: writing
      // zeros there would only touch (and so take) their pages.
      const std::int64_t zeroFrom = untouchedZeros_ ? std::max<std::int64_t>(zeroFrom_, position_) : end;
      // Writing zeros to 100 .. 200 with zeroFrom_ at 150 clears only the first 50 bytes when
      // untouchedZeros_ is set, and all 100 otherwise. With zeroFrom_ at 80 it clears none.
      std::memset(data_ + position_, 0, static_cast<std::size_t>(std::min(end, zeroFrom) - position_));
    }
    // Only rises: lowered by a write further back, it would let old bytes above pass for zeros.
    zeroFrom_ = std::max<std::int64_t>(zeroFrom_, end);
  }
  const std::int32_t writtenAt = position_;
  position_ = static_cast<std::int32_t>(end);
  return writtenAt;
}

// The origin is the start (0), the position (1) or the end (2); any other leaves the position as
// it is. A target outside the data is kept, even a negative one, and Read and Write then check it.
std::int32_t WMMF::Seek(std::int32_t offset, int origin) {
  std::int64_t base;
  switch (origin) {
  case 0: base = 0; break;
  case 1: base = position_; break;
  case 2: base = size_; break;
  default: return position_;
  }
  const std::int64_t target = base + offset;
  position_ = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(target, std::numeric_limits<std::int32_t>::min(), kMaxStoreSize));
  return position_;
}

void WMMF::FlushView() {
  if (inMemory_ || closed_ || anonymousMapped_) return;
  if (!map_.Flush()) throw EStreamError(StoreErrorMessage(NameForErrors()));
}

void WMMF::Close() {
  if (closed_) return;
  // Set first, so that the destructor does nothing more after a Close that threw.
  closed_ = true;
  bool ok = true;
  // Tested before deleteOnDestroy_, which is also set for an anonymous store.
  if (anonymousMapped_) {
    ok = ::munmap(data_, static_cast<std::size_t>(capacity_)) == 0;
    anonymousMapped_ = false;
    tempFile_.Remove(); // a name someone asked for
  } else if (deleteOnDestroy_) {
    // A scratch file is deleted at once: writing its pages back first would
    // only cost time.
    ok = map_.Unmap();
    map_.Close();
    tempFile_.Remove();
  } else if (!inMemory_) {
    ok = map_.Close();
  }
  std::vector<std::uint8_t>().swap(heap_);
  data_ = nullptr;
  size_ = capacity_ = position_ = 0;
  zeroFrom_ = 0;
  // Thrown only after everything is released and reset.
  if (!ok) throw EStreamError(StoreErrorMessage(NameForErrors()));
}

WVersionMMF::WVersionMMF(const std::string& name, std::int32_t growBy, std::int32_t initialSize)
    : WMMF(name, true, growBy, initialSize) {
  InitHeader();
}

WVersionMMF::WVersionMMF(WAnonymous, std::int32_t growBy, std::int32_t initialSize)
    : WMMF(WAnonymous{}, growBy, initialSize) {
  InitHeader();
}

void WVersionMMF::InitHeader() {
  std::uint8_t header[kHeaderSize];
  PutLE32(header, 1);
  PutLE32(header + 4, kHeaderSize);
  Seek(0, 0);
  // Through the plain Write, so that the header itself does not move the
  // end offset.
  WMMF::Write(header, kHeaderSize);
}

// Forgets the data without shrinking the store: the old bytes stay, and the next AppendData starts
// at kHeaderSize and overwrites them.
void WVersionMMF::ResetHeader() { InitHeader(); }

// The end offset lives in the store's own bytes, so it travels with them; a store too short for
// the header gives 0.
std::int32_t WVersionMMF::GetEndOffset() const {
  if (GetSize() < kHeaderSize) return 0;
  return GetLE32(PointerAt(4));
}

void WVersionMMF::SetEndOffset(std::int32_t value) {
  if (GetSize() < kHeaderSize || IsReadOnly()) return;
  PutLE32(PointerAt(4), value);
}

std::int32_t WVersionMMF::WriteData(const void* buffer, std::int32_t count) {
  const std::int32_t writtenAt = Write(buffer, count);
  // A write of 10 bytes at 40 must leave the position at 50; a refused one leaves it at 40. The
  // end offset then moves only upward, so rewriting an earlier record does not cut off later ones.
  const bool wrote = count > 0 && static_cast<std::int64_t>(GetPosition()) == static_cast<std::int64_t>(writtenAt) + count;
  if (wrote && writtenAt + count > GetEndOffset()) SetEndOffset(writtenAt + count);
  return writtenAt;
}

std::int32_t WVersionMMF::AppendData(const void* buffer, std::int32_t count) {
  // The end offset and not the size, which may include room set aside by initialSize.
  SeekData(GetEndOffset(), 0);
  return WriteData(buffer, count);
}

// Stores the bare bytes, with no length or terminator, so the caller must keep the length. The
// size is checked before the cast narrows it.
std::int32_t WVersionMMF::AppendString(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(kMaxStoreSize))
    throw EFOpenError(NameForErrors(), "the store would reach 2 GiB");
  return AppendData(text.data(), static_cast<std::int32_t>(text.size()));
}

std::int32_t WVersionMMF::AppendZeros(std::int32_t count) { return AppendData(nullptr, count); }

std::int32_t WVersionMMF::AppendUntouchedZeros(std::int32_t count) {
  untouchedZeros_ = true;
  // Clears the flag even when the append throws; left set, it would make later zero writes skip
  // bytes.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{untouchedZeros_};
  return AppendZeros(count);
}
