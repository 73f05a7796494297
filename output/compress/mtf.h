#pragma once
// Move-to-front over the 256 byte values: a byte is coded as its place in
// a list that moves each coded byte to the front, turning the runs of a
// block-sorted column into runs of zeros.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class TMTFBase {
public:
  TMTFBase() { Reset(); }
  void Reset() {
    for (int i = 0; i < 256; ++i) {
      Order[i] = static_cast<std::uint8_t>(i);
      Position[i] = static_cast<std::uint8_t>(i);
    }
  }
  void MoveToFront(std::uint8_t byte) {
    const int p = Position[byte];
    if (p == 0) return;
    std::memmove(Order + 1, Order, static_cast<std::size_t>(p));
    Order[0] = byte;
    for (int i = 0; i <= p; ++i) Position[Order[i]] = static_cast<std::uint8_t>(i);
  }

protected:
  std::uint8_t Order[256];    // position -> byte
  std::uint8_t Position[256]; // byte -> position
};

class TMTFEncoder : public TMTFBase {
public:
  std::uint8_t MTFEncode(std::uint8_t byte) {
    const std::uint8_t p = Position[byte];
    MoveToFront(byte);
    return p;
  }
};

class TMTFDecoder : public TMTFBase {
public:
  std::uint8_t MTFDecode(std::uint8_t position) {
    const std::uint8_t byte = Order[position];
    // The decoder looks bytes up by position only, so it keeps the order
    // current and leaves the byte-to-position table alone.
    // Most positions are small: the first sixteen entries move in one
    // register, without a loop whose length the processor has to guess.
    if (position < 16) {
#if defined(__SSE2__)
      const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Order));
      const __m128i keep = _mm_cmpgt_epi8(
          _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
          _mm_set1_epi8(static_cast<char>(position)));
      const __m128i moved = _mm_or_si128(_mm_and_si128(keep, old),
                                         _mm_andnot_si128(keep, _mm_slli_si128(old, 1)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Order), moved);
#else
      for (int i = position; i > 0; --i) Order[i] = Order[i - 1];
#endif
    } else {
      std::memmove(Order + 1, Order, position);
    }
    Order[0] = byte;
    return byte;
  }
};
