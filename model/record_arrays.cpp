/*
 * Keeps fixed-size records, numbered from 1, back to back in a growing byte store, with binary
 * searches and an in-place sort; typed arrays, an island ranking and an integer stack build on it.
 * Values are packed into bytes and written by record number, and such a write drops the sorted
 * mark so that the next sort runs again. The searches never sort, so the caller must first sort
 * with a matching compare function. Record pointers lead into the store, whose bytes can move when
 * it grows, so none may be kept across an append.
 */
#include "model/record_arrays.h"

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "model/host.h"

namespace {

constexpr std::int64_t kMaxStoreSize = std::numeric_limits<std::int32_t>::max();

// Copies byte by byte because a record need not start at an address aligned for an integer.
std::int32_t LoadInt(const std::uint8_t* p) {
  std::int32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

void StoreInt(std::uint8_t* p, std::int32_t value) { std::memcpy(p, &value, sizeof value); }

int CompareIntsAscending(const void* left, const void* right, void*) {
  const std::int32_t a = LoadInt(static_cast<const std::uint8_t*>(left));
  const std::int32_t b = LoadInt(static_cast<const std::uint8_t*>(right));
  // Compares instead of subtracting, since a difference such as 2000000000 - (-2000000000) would
  // overflow.
  return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareIslandSize(const void* left, const void* right, void*) {
  if (left == nullptr || right == nullptr)
    throw ECompareError("Error in compare function of WRINAssocIndex - nil passed as an argument");
  // The member count is in bytes 4 to 7, after the island number. The signs are reversed to put
  // larger islands first: counts 3 and 9 give 1, so the 9 goes ahead. Equal counts give 0 whatever
  // their island numbers.
  const std::int32_t a = LoadInt(static_cast<const std::uint8_t*>(left) + 4);
  const std::int32_t b = LoadInt(static_cast<const std::uint8_t*>(right) + 4);
  return a > b ? -1 : (a < b ? 1 : 0);
}

// Floats are kept in the 10 bytes of the x87 extended format where the
// platform has it; elsewhere a double fills the first 8 bytes.
constexpr bool kExtendedFloat = LDBL_MANT_DIG == 64 && sizeof(long double) >= 10;
constexpr std::int32_t kFloatRecordSize = 10;

void StoreFloat(std::uint8_t* p, long double value) {
  // Clears the whole record first, so the two bytes that a double does not fill have a fixed
  // value.
  std::memset(p, 0, kFloatRecordSize);
  if constexpr (kExtendedFloat) {
    std::memcpy(p, &value, kFloatRecordSize);
  } else {
    const double d = static_cast<double>(value);
    std::memcpy(p, &d, sizeof d);
  }
}

long double LoadFloat(const std::uint8_t* p) {
  if constexpr (kExtendedFloat) {
    // Only 10 bytes are copied in, so the padding of a wider long double keeps what this
    // initialization gave it.
    long double value = 0.0L;
    std::memcpy(&value, p, kFloatRecordSize);
    return value;
  } else {
    double d;
    std::memcpy(&d, p, sizeof d);
    return d;
  }
}

} // namespace

// ---------------------------------------------------------------------------
// WABSArrayIndex

WABSArrayIndex::WABSArrayIndex(const std::string& name, bool keepFile, std::int32_t recordSize,
                               std::int32_t expectedCount)
    : fileName_(name), keepFile_(keepFile), recordSize_(recordSize > 0 ? recordSize : 1),
      expectedCount_(expectedCount > 0 ? expectedCount : 0) {
  store_ = std::make_unique<WVersionMMF>(name, kGrowBy, InitialStoreSize(name));
  ClearRecords();
}

WABSArrayIndex::WABSArrayIndex(WMMF::WAnonymous, std::int32_t recordSize, std::int32_t expectedCount)
    : recordSize_(recordSize > 0 ? recordSize : 1), expectedCount_(expectedCount > 0 ? expectedCount : 0) {
  store_ = std::make_unique<WVersionMMF>(WMMF::WAnonymous{}, kGrowBy, InitialStoreSize(std::string()));
  ClearRecords();
}

std::int32_t WABSArrayIndex::InitialStoreSize(const std::string& name) const {
  // Computed in 64 bits so that an oversized request is caught below instead of wrapping. 1000
  // records of 4 bytes ask for 5024 bytes; the extra 1024 leave room for the leading header words.
  // The constructors call this from their bodies, once the two counts it reads are set.
  const std::int64_t initialSize =
      expectedCount_ != 0 ? static_cast<std::int64_t>(recordSize_) * expectedCount_ + 1024 : 2048;
  if (initialSize > kMaxStoreSize) throw EFOpenError(name.empty() ? "twk*.tmp" : name, "the store would reach 2 GiB");
  return static_cast<std::int32_t>(initialSize);
}

WABSArrayIndex::~WABSArrayIndex() {
  // The count is kept in count_ while the array lives and reaches the store only here, so this
  // must come before the store is released. The size test keeps the write inside the store.
  if (store_ && store_->GetSize() >= kDataStart && !store_->IsReadOnly())
    StoreInt(store_->PointerAt(8), count_);
  store_.reset();
  if (!keepFile_ && !fileName_.empty()) {
    // The store has closed the file by now. The error code form is used so that a failed removal
    // does not throw out of a destructor.
    std::error_code ec;
    std::filesystem::remove(fileName_, ec);
  }
}

void WABSArrayIndex::ClearRecords() {
  // Puts the end offset back to 8, so the two words appended below land at 8 (count) and 12
  // (record size), and the next record goes to offset 16. The constructors use the same path to
  // lay out a new store.
  store_->ResetHeader();
  count_ = 0;
  std::uint8_t words[8];
  StoreInt(words, 0);
  StoreInt(words + 4, recordSize_);
  store_->AppendData(words, 8);
  dataStart_ = kDataStart;
}

void WABSArrayIndex::PutRecord(std::int32_t i, const void* buffer) {
  std::uint8_t* record = RecordAt(i);
  if (record == nullptr || buffer == nullptr) return;
  // The source may be a record of this same array, even the target itself, as when the sort moves
  // records; memmove allows that overlap.
  std::memmove(record, buffer, static_cast<std::size_t>(recordSize_));
  sorted_ = false;
}

std::int32_t WABSArrayIndex::AddRecord(const void* buffer) {
  store_->AppendData(buffer, recordSize_);
  ++count_;
  sorted_ = false;
  return count_;
}

void WABSArrayIndex::ExtendTo(std::int32_t n) {
  if (n <= count_) return;
  // Widened before multiplying, so that the limit test below sees the true size and the narrowing
  // after it loses nothing.
  const std::int64_t bytes = static_cast<std::int64_t>(n - count_) * recordSize_;
  if (store_->GetEndOffset() + bytes > kMaxStoreSize)
    throw EFOpenError(store_->NameForErrors(), "the store would reach 2 GiB");
  // Records are written only through the store's writes and RecordAt: the
  // new ones take no memory until used.
  store_->AppendUntouchedZeros(static_cast<std::int32_t>(bytes));
  count_ = n;
}

// Needs the records in the order of `compare`, which gets the record first and the key second: a
// negative answer means the record lies before the key. Among equal records it answers whichever
// one it meets first, and 0 when there is no match.
std::int32_t WABSArrayIndex::BinarySearch(WCompareFunc compare, const void* key) const {
  std::int32_t lo = 1;
  std::int32_t hi = count_;
  while (hi >= lo) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const int c = compare(RecordAt(mid), key, nullptr);
    if (c == 0) return mid;
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return 0;
}

// Steps back from the hit of BinarySearch to the start of its run of equals. For 3, 7, 7, 7, 9 and
// key 7 the hit is record 3, the walk stops at record 1, and the answer is 2. The cost grows with
// the length of the run.
std::int32_t WABSArrayIndex::BinarySearchFirst(WCompareFunc compare, const void* key) const {
  std::int32_t n = BinarySearch(compare, key);
  if (n == 0) return 0;
  while (n > 0 && compare(RecordAt(n), key, nullptr) == 0) --n;
  return n + 1;
}

std::int32_t WABSArrayIndex::SearchNearest(WCompareFunc compare, const void* key, bool& found) const {
  found = false;
  std::int32_t lo = 1;
  std::int32_t hi = count_;
  while (hi >= lo) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const int c = compare(RecordAt(mid), key, nullptr);
    if (c == 0) {
      found = true;
      return mid;
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  // After a miss, lo is the first record beyond the key, held to the last record when the key lies
  // past them all. With 10, 20, 30, key 25 gives 3 and key 40 also gives 3; an empty array gives
  // 0.
  return lo < count_ ? lo : count_;
}

// The operations the sort algorithm works through. The held record is a copy in pivot_, so it
// stays intact while its old place is overwritten, and PutHeld writes it back. The two held
// comparisons differ in argument order, and so in the sign of their answer.
struct WABSArrayIndex::SortedRecords {
  WABSArrayIndex& Array;
  WCompareFunc Compare;
  void* Context;

  void Hold(std::int32_t i) {
    std::memcpy(Array.pivot_.get(), Array.RecordAt(i), static_cast<std::size_t>(Array.recordSize_));
  }
  void PutHeld(std::int32_t i) { Array.PutRecord(i, Array.pivot_.get()); }
  void Move(std::int32_t to, std::int32_t from) { Array.PutRecord(to, Array.RecordAt(from)); }
  void Swap(std::int32_t a, std::int32_t b) { Array.SwapRecords(a, b); }
  int CompareHeld(std::int32_t i) { return Compare(Array.pivot_.get(), Array.RecordAt(i), Context); }
  int CompareToHeld(std::int32_t i) { return Compare(Array.RecordAt(i), Array.pivot_.get(), Context); }
  bool Pump() {
    Host().PumpMessages();
    // The handlers that ran must leave this array alone; should its size
    // have changed anyway, the sort stops rather than walk stale bounds.
    return Array.count_ == Array.sortCount_;
  }
};

void WABSArrayIndex::SortRecords(WCompareFunc compare, void* context) {
  // The sorting_ test turns away a second sort started from a message handler while this one pumps
  // messages, as both would use the same buffers. An array still marked sorted is left as it is,
  // whichever compare function is passed.
  if (!store_ || compare == nullptr || count_ < 1 || sorted_ || sorting_) return;
  // Cleared however the sort ends, so that a compare function that raises
  // leaves the array usable.
  struct SortingGuard {
    WABSArrayIndex& array;
    ~SortingGuard() {
      array.pivot_.reset();
      array.swap_.reset();
      array.sorting_ = false;
    }
  };
  sorting_ = true;
  SortingGuard guard{*this};
  pivot_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(recordSize_));
  swap_ = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(recordSize_));
  sortCount_ = count_;
  SortedRecords records{*this, compare, context};
  // The mark can only be set after the run, because each PutRecord during it clears the mark. A
  // run that stops early leaves the array unmarked.
  if (WRecordOrderSort<SortedRecords>(records).Run(count_)) sorted_ = true;
}

// Usable only while a sort runs, since swap_ is allocated for that time alone. It is separate from
// pivot_, which may be holding a record during the swap.
void WABSArrayIndex::SwapRecords(std::int32_t a, std::int32_t b) {
  if (a == b) return;
  std::memcpy(swap_.get(), RecordAt(a), static_cast<std::size_t>(recordSize_));
  PutRecord(a, RecordAt(b));
  PutRecord(b, swap_.get());
}

// ---------------------------------------------------------------------------
// WABSIterator

WABSIterator::WABSIterator(const std::string& name, std::int32_t recordSize, std::int32_t expectedCount)
    : WABSArrayIndex(name, false, recordSize, expectedCount) {}

std::uint8_t* WABSIterator::GoToRecord(std::int32_t i) {
  std::uint8_t* record = RecordAt(i);
  // A failed move leaves 0, which is no record number, instead of the previous position.
  current_ = record != nullptr ? i : 0;
  return record;
}

// ---------------------------------------------------------------------------
// WIntArray

WIntArray::WIntArray(const std::string& name, std::int32_t n) : WABSArrayIndex(name, false, 4, n) { ExtendTo(n); }

std::int32_t WIntArray::AppendInt(std::int32_t value) {
  std::uint8_t bytes[4];
  StoreInt(bytes, value);
  return AddRecord(bytes);
}

void WIntArray::SetInt(std::int32_t i, std::int32_t value) {
  std::uint8_t bytes[4];
  StoreInt(bytes, value);
  PutRecord(i, bytes);
}

std::int32_t WIntArray::GetInt(std::int32_t i) const {
  const std::uint8_t* record = RecordAt(i);
  // An index without a record reads as 0, just like a stored 0.
  return record != nullptr ? LoadInt(record) : 0;
}

void WIntArray::FillInts(std::int32_t value) {
  for (std::int32_t i = 1; i <= Count(); ++i) SetInt(i, value);
}

void WIntArray::IncrementInt(std::int32_t i) {
  if (!IsValidIndex(i)) return;
  // Adds as unsigned because signed overflow is undefined; 2147483647 becomes -2147483648.
  SetInt(i, static_cast<std::int32_t>(static_cast<std::uint32_t>(GetInt(i)) + 1u));
}

void WIntArray::SortInts(WCompareFunc compare, void* context) {
  if (compare != nullptr)
    SortRecords(compare, context);
  else
    SortRecords(CompareIntsAscending, nullptr);
}

// ---------------------------------------------------------------------------
// WBoolArray

WBoolArray::WBoolArray(const std::string& name, std::int32_t n) : WABSArrayIndex(name, false, 1, n) { ExtendTo(n); }

void WBoolArray::SetBool(std::int32_t i, bool flag) {
  scratch_ = flag ? 1 : 0;
  PutRecord(i, &scratch_);
}

bool WBoolArray::GetBool(std::int32_t i) const {
  const std::uint8_t* record = RecordAt(i);
  // Only the byte value 1 counts as true; a missing record reads as false.
  return record != nullptr && *record == 1;
}

void WBoolArray::FillBools(bool flag) {
  if (Count() <= 0) return;
  // One memset covers the array because the records are one byte each and adjacent. It bypasses
  // PutRecord, so the sorted mark has to be dropped separately.
  std::memset(RecordAt(1), flag ? 1 : 0, static_cast<std::size_t>(Count()));
  MarkUnsorted();
}

// ---------------------------------------------------------------------------
// WFloatArray

WFloatArray::WFloatArray(const std::string& name, std::int32_t n)
    : WABSArrayIndex(name, false, kFloatRecordSize, n) {
  ExtendTo(n);
  FillFloats(0.0L);
}

void WFloatArray::SetFloat(std::int32_t i, long double value) {
  std::uint8_t bytes[kFloatRecordSize];
  StoreFloat(bytes, value);
  PutRecord(i, bytes);
}

long double WFloatArray::GetFloat(std::int32_t i) const {
  const std::uint8_t* record = RecordAt(i);
  return record != nullptr ? LoadFloat(record) : 0.0L;
}

void WFloatArray::FillFloats(long double value) {
  for (std::int32_t i = 1; i <= Count(); ++i) SetFloat(i, value);
}

// ---------------------------------------------------------------------------
// WIslandSortIndex

WIslandSortIndex::WIslandSortIndex(const std::string& name, std::int32_t n) : WABSArrayIndex(name, false, 8, n) {
  ExtendTo(n);
  // Record i starts as island i with a member count of 0, the count being the zero bytes ExtendTo
  // left.
  for (std::int32_t i = 1; i <= Count(); ++i) StoreInt(RecordAt(i), i);
}

// Takes a record number, which equals the island number only until the records are sorted. All
// members must therefore be counted before SortIslandsBySize.
void WIslandSortIndex::CountIslandMember(std::int32_t i) {
  std::uint8_t* record = RecordAt(i);
  if (record == nullptr) return;
  std::uint8_t bytes[8];
  std::memcpy(bytes, record, sizeof bytes);
  StoreInt(bytes + 4, static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadInt(bytes + 4)) + 1u));
  PutRecord(i, bytes);
}

void WIslandSortIndex::SortIslandsBySize() { SortRecords(CompareIslandSize, nullptr); }

// After the sort, row 1 is the largest island: member counts 2, 5 and 3 for islands 1 to 3 give
// the rows 2, 3, 1.
std::int32_t WIslandSortIndex::GetIslandAt(std::int32_t row) const {
  const std::uint8_t* record = RecordAt(row);
  return record != nullptr ? LoadInt(record) : 0;
}

// ---------------------------------------------------------------------------
// WIntStack

WIntStack::WIntStack() : array_(std::make_unique<WIntArray>()) {}

void WIntStack::PushInt(std::int32_t value) {
  // Popped slots stay in the array, so depth_ can be below length_, the number of slots. Pushing 5
  // and 6, popping, then pushing 7 overwrites slot 2 instead of appending a third.
  if (depth_ < length_) {
    ++depth_;
    array_->SetInt(depth_, value);
  } else {
    ++length_;
    ++depth_;
    array_->AppendInt(value);
  }
}

std::int32_t WIntStack::PopInt() {
  if (depth_ <= 0) return 0;
  const std::int32_t value = array_->GetInt(depth_);
  --depth_;
  return value;
}

std::int32_t WIntStack::PeekInt(std::int32_t n) const {
  // 0 asks for the top; other values count from the bottom, 1 being the oldest entry. An empty
  // stack or a number outside the depth gives 0.
  if (depth_ <= 0 || n < 0 || n > depth_) return 0;
  return array_->GetInt(n == 0 ? depth_ : n);
}

void WIntStack::ClearStack() {
  depth_ = 0;
  // Must be reset together with the array, or the next push would write to a slot that no longer
  // exists.
  length_ = 0;
  array_->ClearRecords();
}

std::string WIntStack::StackToText() const {
  std::string text;
  // Stops at depth_, so popped values still in the array are left out. Entries 5 and 7 give "5,7,"
  // with the closing comma.
  for (std::int32_t i = 1; i <= depth_; ++i) {
    text += std::to_string(array_->GetInt(i));
    text += ',';
  }
  return text;
}

bool WIntStack::StackContains(std::int32_t value) const {
  for (std::int32_t i = 1; i <= depth_; ++i)
    if (array_->GetInt(i) == value) return true;
  return false;
}
