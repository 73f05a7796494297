#pragma once
// A first-in first-out queue of 32-bit integers kept as a linked list in
// two record arrays that grow together: value[slot] and link[slot]. A link
// of 0 marks a free slot; the last element links to 2147483647.
#include "model/record_arrays.h"

#include <cstdint>

class WIntFIFO {
public:
  static constexpr std::int32_t EndLink = 2147483647;

  WIntFIFO();

  void Push(std::int32_t value);
  // False when the queue is empty.
  bool Pop(std::int32_t& value);
  // Forgets the elements; the slots are not marked free, so later pushes
  // append.
  void Clear();
  std::int32_t Count() const { return Elements; }

private:
  WIntArray Values;
  WIntArray Links;
  std::int32_t Elements = 0;
  std::int32_t Head = 0;
  std::int32_t Tail = 0;
};
