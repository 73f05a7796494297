#pragma once
// Arrays of fixed-size records kept in a WVersionMMF, so that per-record data
// (indexes, link tables, caches, marks, sort orders) costs no heap per
// element and spills to a temporary file when large. Records are numbered
// from 1; out-of-range numbers read as nothing and writes to them are
// ignored.
//
// Store layout (little-endian 32-bit integers): 0 version, 4 end offset,
// 8 record count (written when the array is destroyed), 12 record size,
// 16 record 1, then each further record, without padding.
#include <cstdint>
#include <memory>
#include <string>

#include "model/mapped_store.h"
#include "model/record_order_sort.h"
#include "platform/errors.h"

// A compare function: negative when `left` sorts before `right`, 0 when
// equal, positive when after. The searches pass the key as `right` and a
// null context.
using WCompareFunc = int (*)(const void* left, const void* right, void* context);

// Raised by a compare function given a missing record.
class ECompareError : public EQMError {
public:
  using EQMError::EQMError;
};

class WABSIndex {
public:
  virtual ~WABSIndex() = default;
};

class WABSArrayIndex : public WABSIndex {
public:
  static constexpr std::int32_t kDataStart = 16;
  static constexpr std::int32_t kGrowBy = 16384;

  // An empty array of records of `recordSize` bytes, its store sized for
  // `expectedCount` of them. An empty name makes a scratch array.
  WABSArrayIndex(const std::string& name, bool keepFile, std::int32_t recordSize, std::int32_t expectedCount);
  // A scratch array whose store lives in anonymous memory past the heap
  // (WMMF::WAnonymous): for the tables a load fills whole.
  WABSArrayIndex(WMMF::WAnonymous, std::int32_t recordSize, std::int32_t expectedCount);
  // Writes the count into the store, frees it (deleting a scratch file) and,
  // unless the file is kept, deletes the file of the array's own name.
  ~WABSArrayIndex() override;
  WABSArrayIndex(const WABSArrayIndex&) = delete;
  WABSArrayIndex& operator=(const WABSArrayIndex&) = delete;

  // Empties the array (the store keeps its size).
  void ClearRecords();
  virtual std::int32_t Count() const { return count_; }
  bool IsValidIndex(std::int32_t i) const { return i >= 1 && i <= count_; }
  std::int32_t RecordSize() const { return recordSize_; }
  // Record i, null when i is not a record. Valid only until the next append,
  // extension or growth (the store may move).
  std::uint8_t* RecordAt(std::int32_t i) const {
    return IsValidIndex(i) ? store_->PointerAt(dataStart_ + static_cast<std::int64_t>(i - 1) * recordSize_) : nullptr;
  }
  // Copies one record's bytes into record i; ignored when i is not a record.
  void PutRecord(std::int32_t i, const void* buffer);
  // Appends one record (zeros when `buffer` is null); answers its index.
  std::int32_t AddRecord(const void* buffer);
  // Appends zero-filled records until there are n; nothing when n <= Count().
  // Records never written before take no memory until they are used.
  void ExtendTo(std::int32_t n);

  void MarkSorted() { sorted_ = true; }
  bool IsSorted() const { return sorted_; }
  // True while SortRecords runs (it lets the message loop run meanwhile).
  bool IsSorting() const { return sorting_; }

  // Sorts in place with the steps of WRecordOrderSort (model/record_order_sort.h),
  // yielding to the message loop every 200 partition steps.
  // Ignored while already sorted or sorting. An exception from `compare`
  // leaves the array usable, unsorted.
  void SortRecords(WCompareFunc compare, void* context);
  // A record equal to `key` (whichever the bisection meets first), or 0.
  std::int32_t BinarySearch(WCompareFunc compare, const void* key) const;
  // The first record of the run equal to `key`, or 0.
  std::int32_t BinarySearchFirst(WCompareFunc compare, const void* key) const;
  // An equal record (found set), else the first record greater than the
  // key, the last record when none is greater, or 0 for an empty array.
  std::int32_t SearchNearest(WCompareFunc compare, const void* key, bool& found) const;

  WVersionMMF* GetStore() const { return store_.get(); }

protected:
  // For changes made without PutRecord.
  void MarkUnsorted() { sorted_ = false; }

private:
  // The store's first size, for the expected count; raises EFOpenError at
  // 2 GiB.
  std::int32_t InitialStoreSize(const std::string& name) const;
  // The records as the sort's sequence.
  struct SortedRecords;
  void SwapRecords(std::int32_t a, std::int32_t b);

  std::string fileName_;
  bool keepFile_ = false;
  std::unique_ptr<WVersionMMF> store_;
  std::int32_t dataStart_ = kDataStart;
  std::int32_t recordSize_ = 1;
  std::int32_t expectedCount_ = 0;
  std::int32_t count_ = 0;
  bool sorted_ = false;
  bool sorting_ = false;
  // Sort state: the pivot and swap buffers, and the size the array had when
  // the sort began (it stops when the pump's handlers change it).
  std::unique_ptr<std::uint8_t[]> pivot_;
  std::unique_ptr<std::uint8_t[]> swap_;
  std::int32_t sortCount_ = 0;
};

// An array with a current record (0 = none).
class WABSIterator : public WABSArrayIndex {
public:
  WABSIterator(const std::string& name, std::int32_t recordSize, std::int32_t expectedCount);

  // Record i, made current; null (and current 0) when i is not a record.
  virtual std::uint8_t* GoToRecord(std::int32_t i);
  std::uint8_t* FirstRecord() { return GoToRecord(1); }
  // After the last record: null, and the next call starts again at 1.
  std::uint8_t* NextRecord() { return GoToRecord(current_ + 1); }
  std::uint8_t* PrevRecord() { return GoToRecord(current_ - 1); }
  std::uint8_t* LastRecord() { return GoToRecord(Count()); }
  std::int32_t CurrentIndex() const { return current_; }

private:
  std::int32_t current_ = 0;
};

class WIntArray : public WABSArrayIndex {
public:
  // n elements, all 0.
  explicit WIntArray(const std::string& name = {}, std::int32_t n = 0);

  std::int32_t AppendInt(std::int32_t value);
  virtual void SetInt(std::int32_t i, std::int32_t value);
  virtual std::int32_t GetInt(std::int32_t i) const;
  void FillInts(std::int32_t value);
  void IncrementInt(std::int32_t i);
  // Sorts with `compare`, or ascending by value when it is null.
  void SortInts(WCompareFunc compare = nullptr, void* context = nullptr);
};

class WBoolArray : public WABSArrayIndex {
public:
  // n elements, all false.
  explicit WBoolArray(const std::string& name = {}, std::int32_t n = 0);

  void SetBool(std::int32_t i, bool flag);
  bool GetBool(std::int32_t i) const;
  void FillBools(bool flag);

private:
  std::uint8_t scratch_ = 0;
};

// Records of 10 bytes, the size of an extended-precision float.
class WFloatArray : public WABSArrayIndex {
public:
  // n elements, all 0.0.
  explicit WFloatArray(const std::string& name = {}, std::int32_t n = 0);

  virtual void SetFloat(std::int32_t i, long double value);
  virtual long double GetFloat(std::int32_t i) const;
  void FillFloats(long double value);
};

// Records {island number, individual count}, to list islands by size.
class WIslandSortIndex : public WABSArrayIndex {
public:
  // n records, record i = {i, 0}.
  explicit WIslandSortIndex(const std::string& name = {}, std::int32_t n = 0);

  void CountIslandMember(std::int32_t i);
  // Larger islands first.
  void SortIslandsBySize();
  // The island in that row; 0 when out of range.
  std::int32_t GetIslandAt(std::int32_t row) const;
};

// A stack of integers over a WIntArray; the array keeps its high-water
// length so that pushes after pops reuse records.
class WIntStack {
public:
  WIntStack();

  void PushInt(std::int32_t value);
  // The top element, removed; 0 when empty.
  std::int32_t PopInt();
  // Element n counted from the bottom (1 = bottom); 0 means the top. 0 when
  // n is beyond the depth, negative, or the stack is empty.
  std::int32_t PeekInt(std::int32_t n) const;
  bool IsStackEmpty() const { return depth_ <= 0; }
  std::int32_t GetStackDepth() const { return depth_; }
  void ClearStack();
  // The values from the bottom up, each followed by ",".
  std::string StackToText() const;
  bool StackContains(std::int32_t value) const;

private:
  std::unique_ptr<WIntArray> array_;
  std::int32_t depth_ = 0;
  std::int32_t length_ = 0;
};
