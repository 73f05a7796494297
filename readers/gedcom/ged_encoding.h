#pragma once
// Which character set a GEDCOM file's texts are in. The header's CHAR line
// decides where it is reliable (ANSEL, UTF-8); a byte-order mark or a
// GEDCOM 7 header means UTF-8. Where the header says nothing or something
// else (no CHAR, UNICODE, ASCII, ANSI, IBMPC ...), the bytes decide: a file
// that is well-formed UTF-8 with at least one multi-byte sequence is UTF-8;
// otherwise a DOS file is code page 437 and any other is ANSI, in the code
// page the file names, its header's language gives or the user's locale
// gives (GedAnsiCodePage).
#include <cstdint>

class WGEDTextMMF;

// What the header says, read before the load's scan.
enum class WGEDCharClaim : std::uint8_t {
  Ansel,   // CHAR ANSEL
  Utf8,    // CHAR UTF-8 or UTF8, a byte-order mark, GEDC VERS 7.x
  DosText, // CHAR IBMPC, IBM PC, MSDOS or CP437
  Other,   // no CHAR, or any other name
};

// The claim of a file whose HEAD record starts at header (null: none).
WGEDCharClaim GedCharClaim(const WGEDTextMMF& text, const char* header);
// Whether a file with that claim must have its bytes checked.
inline bool GedClaimNeedsCheck(WGEDCharClaim claim) {
  return claim == WGEDCharClaim::DosText || claim == WGEDCharClaim::Other;
}

// Checks bytes for well-formed UTF-8 as they are handed over, in order, a
// stretch at a time (the load's scan hands over each run of blocks before
// it classifies them); stops looking at the first malformed byte.
class WGEDUtf8Check {
public:
  // Checks from start on when active; an inactive check does nothing.
  WGEDUtf8Check(const char* start, bool active) : at_(start), active_(active) {}
  bool Active() const { return active_; }
  // Checks the bytes from where the last call ended up to `to`.
  void Upto(const char* to);
  // After the last byte: well-formed, no sequence cut by the end, and at
  // least one multi-byte sequence.
  bool IsMultiByteUtf8() const { return active_ && need_ == 0 && multiByte_; }

private:
  const char* at_;
  bool active_;
  bool multiByte_ = false;
  int need_ = 0;            // continuation bytes still due
  unsigned char low_ = 0x80, high_ = 0xBF; // the range of the next one
};

// The collection's character set (CharSetANSEL ...) for a claim and the
// check of the whole file's bytes.
std::uint8_t GedCharSetOf(WGEDCharClaim claim, const WGEDUtf8Check& check);

// The Windows code page of an ANSI file whose HEAD record starts at header
// (null: none): a CHAR that names one ("CP1251"), or CHAR ANSI, ASCII or
// none with a VERS naming one beneath it; else the header's LANG; else the
// user's locale language; else 1252.
int GedAnsiCodePage(const WGEDTextMMF& text, const char* header);
