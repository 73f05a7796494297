#pragma once
// What the GEDCOM load's scan learns of 64 bytes of text at a time: where
// lines break, where blanks stand, and where a line may start with a '0' or
// with a '1' and a link tag.
#include <cstddef>
#include <cstdint>

// Bit i for byte i of the block: the line breaks (CR, LF), the white bytes
// (blank, tab and the breaks), the digits '0', and the digits '1' whose
// line may be a link (the byte two further on, where a tag starts, is the
// first letter of FAMC, FAMS, HUSB, WIFE or CHIL).
struct WGEDBlockMasks {
  std::uint64_t Breaks = 0, White = 0, Zeros = 0, LinkOnes = 0;
};

// A block reads this many bytes (the tag's first letter two bytes past its
// last).
constexpr std::size_t GedBlockReach = 66;
// Blocks classified in one call.
constexpr std::size_t GedBlocksPerRun = 64;

// The masks of `blocks` consecutive blocks from p on (blocks at most
// GedBlocksPerRun), block k starting at p + 64 * k.
using WGEDClassifyRun = void (*)(const char* p, std::size_t blocks, WGEDBlockMasks* out);
// Runs on every processor.
WGEDClassifyRun GedPortableClassifier();
// The fastest this processor runs (256-bit compares where it has them),
// with the same masks.
WGEDClassifyRun GedFastestClassifier();
