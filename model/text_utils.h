#pragma once
// Small text, number, bit and file helpers shared by the model, the readers
// and the user interface. Texts are Windows-1252 bytes in std::string; no
// locale is ever consulted, so results are the same on every machine.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "model/host.h"
#include "model/text_measure.h"

// ---- Strings and characters -------------------------------------------

// Windows-1252 upper-casing of each of the 256 byte values: a-z, 224-254
// except 247, and 154, 156, 158, 255 to 138, 140, 142, 159. Every
// case-insensitive match in the model folds both sides through it.
const std::array<unsigned char, 256>& UpperCaseTable();
// One byte folded through the upper-case table.
char UpperCaseChar(char c);
// The text with every byte folded through the upper-case table.
std::string UpperCaseByTable(const std::string& text);

// -1, 0 or 1 by unsigned byte values; a proper prefix is the smaller.
int CompareBytes(const std::string& a, const std::string& b);

// UTF-8 decoded and re-encoded as Windows-1252. Characters Windows-1252
// lacks, and each malformed sequence, become '?'.
std::string Utf8ToAnsi(const std::string& text);
// Windows-1252 to UTF-8, for writers of files that others read (reports).
std::string AnsiToUtf8(const std::string& text);
// ANSEL (the GEDCOM 8-bit character set) to Windows-1252; stops at a zero
// byte. Combining marks come before their letter and merge with it.
std::string AnselToAnsi(const std::string& text);

// The accent-stripping table of text sort keys (identity except accented
// letters, which map to their plain letter).
const std::array<unsigned char, 256>& AccentTable();
// The text mapped byte by byte through the accent table.
std::string StripAccents(const std::string& text);

// Every LF removed, then every CR replaced by a blank (CR LF -> one blank).
std::string FlattenLineBreaks(const std::string& text);
// Every occurrence of `c` replaced by `replacement` (which may be empty or
// longer than one character).
std::string ReplaceChar(const std::string& text, char c, const std::string& replacement);

// A set of byte values.
using WCharSet = std::bitset<256>;
// A set holding each byte of `chars`.
WCharSet MakeCharSet(const std::string& chars);
// Every byte of the text that is in `set` replaced by `replacement`.
std::string ReplaceCharSet(const WCharSet& set, char replacement, const std::string& text);

// The text with `part` removed, again and again from the start, until no
// occurrence is left ("aabb" less "ab" is ""). An empty part changes
// nothing.
std::string RemoveSubstring(const std::string& text, const std::string& part);

// The two leading fields of a comma-separated text.
struct WCommaSplit {
  std::string First;
  std::string Second;
};
// Without a comma: First is the whole text unchanged, Second empty.
// Otherwise the first two comma-separated fields, each trimmed of blanks
// and control characters (Second empty when there is only one field).
WCommaSplit SplitAtComma(const std::string& text);

// Each line followed by CR LF, the last one included; empty for no lines.
std::string JoinLines(const std::vector<std::string>& lines);

// The number with "," between thousands and no decimals: 1234567 ->
// "1,234,567", -1234 -> "-1,234".
std::string FormatThousands(std::int64_t value);

// Four-character Soundex code ("Pfister" -> "P123"); empty for an empty name.
std::string SoundexCode(const std::string& name);

// ---- Numbers and bits ---------------------------------------------------

int LargerOf(int a, int b);
// The four bytes of the value in reverse order (big-endian fields).
std::uint32_t SwapBytes32(std::uint32_t value);

// Bit numbers are taken modulo 8 (any int, negatives included).
std::uint8_t SetBit(std::uint8_t byte, int bit);
std::uint8_t ClearBit(std::uint8_t byte, int bit);
bool TestBit(std::uint8_t byte, int bit);

// A one-byte set of the flags 0-7 (per-record flags of the readers).
using WFlagSet = std::uint8_t;
WFlagSet SetFlagBit(WFlagSet flags, int bit);
WFlagSet ClearFlagBit(WFlagSet flags, int bit);
bool TestFlagBit(WFlagSet flags, int bit);

// ---- Dates, files and screen ------------------------------------------

// The calendar day `seconds` after the start of 1 January 1970 (time of
// day dropped; seconds div 86400 days, truncated towards zero). 0 seconds
// means "no date" and gives the all-zero day, as does a day whose year
// does not fit.
WCalendarDay UnixSecondsToDate(std::int64_t seconds);

// The size in bytes of the first regular file that the path finds; the
// last part of the path may hold the wildcards '*' and '?' (the first
// match in name order is taken). 0 when nothing is found.
std::int64_t FileSizeOf(const std::string& path);
// '*' matches any run of characters, '?' exactly one; byte for byte.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// FitTextToWidth, WTextMeasure and IsLargeFonts: model/text_measure.h.
