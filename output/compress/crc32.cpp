#include "output/compress/crc32.h"

#include <array>

namespace {

// Table k holds the CRC of a byte followed by k zero bytes, so that eight
// bytes can be folded in with eight independent look-ups.
struct CRCTables {
  std::array<std::array<std::uint32_t, 256>, 8> T{};
  CRCTables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      T[0][i] = c;
    }
    for (std::uint32_t i = 0; i < 256; ++i)
      for (int k = 1; k < 8; ++k) T[k][i] = (T[k - 1][i] >> 8) ^ T[0][T[k - 1][i] & 255];
  }
};

const CRCTables& Tables() {
  static const CRCTables tables;
  return tables;
}

} // namespace

const std::uint32_t* TCRC32::Table() { return Tables().T[0].data(); }

void TCRC32::UpdateCRC(const std::uint8_t* data, std::size_t count) {
  const auto& t = Tables().T;
  std::uint32_t c = Value;
  while (count >= 8) {
    const std::uint32_t lo = c ^ (std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                                  std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24);
    c = t[7][lo & 255] ^ t[6][(lo >> 8) & 255] ^ t[5][(lo >> 16) & 255] ^ t[4][lo >> 24] ^
        t[3][data[4]] ^ t[2][data[5]] ^ t[1][data[6]] ^ t[0][data[7]];
    data += 8;
    count -= 8;
  }
  while (count--) c = t[0][(c ^ *data++) & 255] ^ (c >> 8);
  Value = c;
}
