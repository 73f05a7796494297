/*
 * Stores each record's byte offset as a raw 4-byte entry of the base array, copied in and out with
 * memcpy and numbered from 1.
 */
#include "readers/offset_index.h"

#include <cstring>

EIndexError::EIndexError(std::int32_t index) : EQMError("Error: In valid index value = " + std::to_string(index)) {}

// Filled whole by a load: anonymous memory rather than a temporary file.
WOffsetIndex::WOffsetIndex(std::int32_t capacity) : WABSArrayIndex(WMMF::WAnonymous{}, 4, capacity > 0 ? capacity : 0) {}

std::int32_t WOffsetIndex::AddOffset(std::int32_t offset) { return AddRecord(&offset); }

void WOffsetIndex::AddOffsets(const std::int32_t* offsets, std::int32_t n) {
  if (n <= 0) return;
  // Taken before the array grows, so that it numbers the first of the n new entries.
  const std::int32_t first = Count() + 1;
  ExtendTo(Count() + n);
  std::memcpy(RecordAt(first), offsets, sizeof(std::int32_t) * static_cast<size_t>(n));
}

std::int32_t WOffsetIndex::GetOffset(std::int32_t n) const {
  const std::uint8_t* r = RecordAt(n);
  if (!r) throw EIndexError(n);
  std::int32_t offset;
  std::memcpy(&offset, r, sizeof offset);
  return offset;
}
