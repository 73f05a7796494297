#pragma once
// Small text, number, bit and file helpers shared by the model, the readers
// and the user interface. Texts are UTF-8 in std::string; no locale is ever
// consulted, so results are the same on every machine.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/host.h"
#include "model/text_measure.h"

// ---- Strings and characters -------------------------------------------

// Texts are UTF-8 (NFC): the readers convert every text of a family file
// once, where it is read (Utf8ToAnsi, AnselToAnsi, AnsiToUtf8, CodePageToUtf8).
// The Windows-1252 tables below keep their meaning: each character of that
// code page folds and strips as its table says, every other character by
// Unicode (ICU). A plain ASCII text takes one table read per byte.

// Windows-1252 upper-casing by code: a-z, 224-254 except 247, and 154, 156,
// 158, 255 to 138, 140, 142, 159.
const std::array<unsigned char, 256>& UpperCaseTable();
// The text upper-cased: Windows-1252's characters through the table (µ, ß
// and ƒ stay), the rest by Unicode's simple case mapping. Every
// case-insensitive match in the model folds both sides through it.
std::string UpperCaseByTable(const std::string& text);

// -1, 0 or 1 by unsigned byte values; a proper prefix is the smaller.
int CompareBytes(const std::string& a, const std::string& b);

// A UTF-8 text of a family file, validated and composed: each malformed
// sequence becomes U+FFFD, and the text is brought to NFC.
std::string Utf8ToAnsi(const std::string& text);
// ANSEL (the GEDCOM 8-bit character set) to UTF-8 (NFC); stops at a zero
// byte. Its combining marks stand before their letter and follow it in
// Unicode; a letter and mark with no composed form keep the mark.
std::string AnselToAnsi(const std::string& text);
// What ANSEL (with GEDCOM's additions) makes of a byte of 0x80 or more: a
// combining mark, written before the letter it marks; a character of its
// own; or a byte it leaves undefined.
enum class WAnselByte : unsigned char { Mark, Spacing, Undefined };
WAnselByte AnselByteKind(unsigned char b);
// Windows-1252 to UTF-8 (its 0x80-0x9F letters included): ANSI files,
// tables that name that code page, settings written by older versions.
std::string AnsiToUtf8(const std::string& text);

// A text in a Windows or DOS code page (1250, 1251, 437, 866, 932 ...) to
// UTF-8 (NFC); a code page not known here reads as Windows-1252. Code page
// 437 (IBMPC files, DOS tables) reads 0xE6 as the micro sign.
std::string CodePageToUtf8(const std::string& text, int codePage);
// True when CodePageToUtf8 converts from that code page itself.
bool IsKnownCodePage(int codePage);

// True when every byte is below 0x80.
bool IsAsciiText(std::string_view text);
// True when the text is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);
// The code point of the UTF-8 sequence that starts at text[i] (i within
// the text), with i moved past it. Each malformed sequence (the longest
// start of a valid one that breaks off, or one stray byte) reads as one
// U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i);
// A file name's bytes as UTF-16 for the user interface, losing none: not
// every name is UTF-8, and each byte outside a valid sequence becomes a lone
// surrogate U+DC80..U+DCFF (shown as a replacement), which
// Utf16ToFileName turns back into that byte.
std::u16string FileNameToUtf16(std::string_view name);
std::string Utf16ToFileName(std::u16string_view text);
// The number of characters (code points) of a UTF-8 text.
std::size_t CharCount(std::string_view text);
// The byte length of the first `chars` characters (the whole text when it
// has fewer); never ends inside a character.
std::size_t CharsPrefixSize(std::string_view text, std::size_t chars);
// The byte position just past the character that starts at `at`.
std::size_t NextCharEnd(std::string_view text, std::size_t at);
// The first `chars` characters of the text.
std::string FirstChars(const std::string& text, std::size_t chars);

// The accent-stripping table of text sort keys by Windows-1252 code
// (identity except accented letters, which map to their plain letter).
const std::array<unsigned char, 256>& AccentTable();
// The text with its accents stripped: Windows-1252's characters through the
// table, the rest by canonical decomposition without the combining marks
// (ś to s, ắ to a), letters with a stroke to their plain letter (ł to l).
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
// The first character is kept upper-cased; characters beyond Windows-1252
// count as their letters without accents ("Łukasz" -> "L220").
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
