#include "readers/gedcom/ged_encoding.h"

#include <cstring>
#include <string>

#include "model/collection.h"
#include "model/text_utils.h"
#include "readers/ansi_code_page.h"
#include "readers/gedcom/ged_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool IsGedcom7Version(const std::string& v) { return v == "7" || v.rfind("7.", 0) == 0; }

// The first byte at or after p that is not ASCII, or to.
const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* to) {
#if defined(__SSE2__)
  while (to - p >= 64) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)))) break;
    p += 64;
  }
  while (to - p >= 16) {
    const int m = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (m) return p + __builtin_ctz(static_cast<unsigned>(m));
    p += 16;
  }
#endif
  while (p < to && *p < 0x80) ++p;
  return p;
}

} // namespace

WGEDCharClaim GedCharClaim(const WGEDTextMMF& t, const char* header) {
  const bool bom = t.TextSize() >= 3 && std::memcmp(t.TextStart(), "\xEF\xBB\xBF", 3) == 0;
  bool named = false, version7 = false;
  std::string name;
  for (const char* l = header ? t.FirstSubLine(header) : nullptr; l; l = t.NextRecordLine(l)) {
    if (*l != '1') continue;
    if (!named && t.TagIs(l, "CHAR")) {
      named = true;
      name = UpperCaseByTable(t.GetValueAt(l, 6));
    } else if (t.TagIs(l, "GEDC")) {
      for (const char* s = t.NextRecordLine(l); s && *s == '2'; s = t.NextRecordLine(s))
        if (t.TagIs(s, "VERS") && IsGedcom7Version(t.GetValueAt(s, 6))) version7 = true;
    }
  }
  if (name == "ANSEL") return WGEDCharClaim::Ansel;
  if (name == "UTF-8" || name == "UTF8" || bom || version7) return WGEDCharClaim::Utf8;
  if (name == "IBMPC" || name == "IBM PC" || name == "MSDOS" || name == "CP437") return WGEDCharClaim::DosText;
  return WGEDCharClaim::Other;
}

void WGEDUtf8Check::Upto(const char* to) {
  if (!active_ || to <= at_) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(at_);
  const unsigned char* const end = reinterpret_cast<const unsigned char*>(to);
  while (p < end) {
    if (need_ == 0) {
      p = SkipAscii(p, end);
      if (p == end) break;
      const unsigned char lead = *p++;
      // Well-formed sequences: C2-DF, then E0 (A0-BF), E1-EC, ED (80-9F),
      // EE-EF, then F0 (90-BF), F1-F3, F4 (80-8F), each followed by 80-BF.
      low_ = 0x80;
      high_ = 0xBF;
      if (lead >= 0xC2 && lead <= 0xDF) {
        need_ = 1;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        need_ = 2;
        if (lead == 0xE0) low_ = 0xA0;
        else if (lead == 0xED) high_ = 0x9F;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        need_ = 3;
        if (lead == 0xF0) low_ = 0x90;
        else if (lead == 0xF4) high_ = 0x8F;
      } else {
        active_ = false; // not a lead byte: no UTF-8 file
        return;
      }
    } else {
      const unsigned char c = *p++;
      if (c < low_ || c > high_) {
        active_ = false;
        return;
      }
      low_ = 0x80;
      high_ = 0xBF;
      if (--need_ == 0) multiByte_ = true;
    }
  }
  at_ = to;
}

void WGEDAnselCheck::Upto(const char* to) {
  if (!active_ || to <= at_) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(at_);
  const unsigned char* const end = reinterpret_cast<const unsigned char*>(to);
  while (p < end) {
    if (markOpen_) {
      markOpen_ = false;
      if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++odd_;
    }
    p = SkipAscii(p, end);
    if (p == end) break;
    const unsigned char b = *p++;
    ++high_;
    switch (AnselByteKind(b)) {
    case WAnselByte::Mark: markOpen_ = true; break;
    case WAnselByte::Undefined: ++odd_; break;
    case WAnselByte::Spacing: break;
    }
  }
  at_ = to;
}

bool WGEDAnselCheck::IsAnsel() const {
  if (!active_) return true;
  // A mark as the very last byte has nothing after it either.
  const std::uint64_t odd = odd_ + (markOpen_ ? 1 : 0);
  return odd < 2 || odd * 20 <= high_;
}

std::uint8_t GedCharSetOf(WGEDCharClaim claim, const WGEDUtf8Check& check, const WGEDAnselCheck& ansel) {
  switch (claim) {
  case WGEDCharClaim::Ansel:
    if (ansel.IsAnsel()) return CharSetANSEL;
    return check.IsMultiByteUtf8() ? CharSetUTF8 : CharSetANSI;
  case WGEDCharClaim::Utf8: return CharSetUTF8;
  case WGEDCharClaim::DosText: return check.IsMultiByteUtf8() ? CharSetUTF8 : CharSetIBMPC;
  case WGEDCharClaim::Other: break;
  }
  return check.IsMultiByteUtf8() ? CharSetUTF8 : CharSetANSI;
}

int GedAnsiCodePage(const WGEDTextMMF& t, const char* header) {
  std::string charName, charVersion, language;
  bool named = false, spoken = false;
  for (const char* l = header ? t.FirstSubLine(header) : nullptr; l; l = t.NextRecordLine(l)) {
    if (*l != '1') continue;
    if (!named && t.TagIs(l, "CHAR")) {
      named = true;
      charName = UpperCaseByTable(t.GetValueAt(l, 6));
      for (const char* s = t.NextRecordLine(l); s && *s == '2'; s = t.NextRecordLine(s))
        if (t.TagIs(s, "VERS")) {
          charVersion = t.GetValueAt(s, 6);
          break;
        }
    } else if (!spoken && t.TagIs(l, "LANG")) {
      spoken = true;
      language = t.GetValueAt(l, 6);
    }
  }
  int namedPage = CharSetCodePageOfName(charName);
  // A name that gives no page of its own, or ANSEL over bytes that are
  // not ANSEL, may have one beneath it.
  if (!namedPage && (charName.empty() || charName == "ANSI" || charName == "ASCII" || charName == "ANSEL"))
    namedPage = CharSetCodePageOfName(charVersion);
  // A set that this system cannot read is as good as none named.
  if (namedPage && !IsKnownCodePage(namedPage)) namedPage = 0;
  return AnsiCodePageOf(namedPage, language);
}
