#pragma once
// Record positions of one record type: entry n is the byte offset of record
// n's first line from the start of the mapped file.
#include <cstdint>
#include <string>

#include "model/record_arrays.h"
#include "platform/errors.h"

// A record number outside the index: shows a damaged index.
class EIndexError : public EQMError {
public:
  explicit EIndexError(std::int32_t index);
};

class WOffsetIndex : public WABSArrayIndex {
public:
  // capacity only sizes the store; it grows as needed.
  explicit WOffsetIndex(std::int32_t capacity = 0);
  // Appends one entry; returns its number.
  std::int32_t AddOffset(std::int32_t offset);
  // Appends n entries at once (a scan that gathers them in small batches).
  void AddOffsets(const std::int32_t* offsets, std::int32_t n);
  // Raises EIndexError for n outside 1..Count().
  std::int32_t GetOffset(std::int32_t n) const;
};
