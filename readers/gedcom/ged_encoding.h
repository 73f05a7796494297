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
// Whether a file with that claim must have its bytes checked for UTF-8
// (an ANSEL claim too: its bytes may be UTF-8 where they are not ANSEL).
inline bool GedClaimNeedsCheck(WGEDCharClaim claim) { return claim != WGEDCharClaim::Utf8; }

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

// Checks, as WGEDUtf8Check does, whether bytes a header calls ANSEL can be
// ANSEL. Some writers put "CHAR ANSEL" over texts in a Windows code page;
// those bytes give themselves away: bytes that ANSEL leaves undefined, and
// marks with no letter after them (before a blank or a line's end, where a
// word of a Cyrillic or Greek page ends in one of its letters from 0xE0).
class WGEDAnselCheck {
public:
  WGEDAnselCheck(const char* start, bool active) : at_(start), active_(active) {}
  bool Active() const { return active_; }
  void Upto(const char* to);
  // After the last byte: false when more than one of the bytes from 0x80
  // on, and more than one in twenty of them, cannot be ANSEL's. A file
  // that is all ANSEL has none such, and a stray slip of a writer's (or a
  // mark over a blank, ANSEL's way to write a spacing accent) does not
  // outweigh its texts.
  bool IsAnsel() const;

private:
  const char* at_;
  bool active_;
  bool markOpen_ = false; // the last byte seen was a mark
  std::uint64_t high_ = 0, odd_ = 0;
};

// The collection's character set (CharSetANSEL ...) for a claim and the
// checks of the whole file's bytes: a claim of ANSEL whose bytes are not
// ANSEL is read by its bytes, UTF-8 where they are that, else ANSI.
std::uint8_t GedCharSetOf(WGEDCharClaim claim, const WGEDUtf8Check& check, const WGEDAnselCheck& ansel);

// The Windows code page of an ANSI file whose HEAD record starts at header
// (null: none): a CHAR that names one ("CP1251"), or CHAR ANSI, ASCII or
// none with a VERS naming one beneath it; else the header's LANG; else the
// user's locale language; else 1252.
int GedAnsiCodePage(const WGEDTextMMF& text, const char* header);
