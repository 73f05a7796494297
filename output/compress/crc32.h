#pragma once
// The CRC-32 of IEEE 802.3 (the checksum of zlib and ZIP), kept per archive
// block over its uncompressed bytes so the expander can tell a sound block
// from a damaged one.
#include <cstddef>
#include <cstdint>

class TCRC32 {
public:
  void UpdateCRC(std::uint8_t byte) { Value = Table()[(Value ^ byte) & 255] ^ (Value >> 8); }
  // The same as UpdateCRC over each byte in turn, several bytes per step.
  void UpdateCRC(const std::uint8_t* data, std::size_t count);
  std::uint32_t GetCRC() const { return ~Value; }

  // The reflected table of polynomial 0xEDB88320.
  static const std::uint32_t* Table();

private:
  std::uint32_t Value = 0xFFFFFFFFu;
};
