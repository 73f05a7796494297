#include "model/text_utils.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/ucnv.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

using ByteTable = std::array<unsigned char, 256>;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

ByteTable BuildUpperCaseTable() {
  ByteTable t{};
  for (unsigned c = 0; c < 256; ++c)
    t[c] = static_cast<unsigned char>(c);
  for (unsigned c = 'a'; c <= 'z'; ++c)
    t[c] = static_cast<unsigned char>(c - 32);
  for (unsigned c = 224; c <= 254; ++c)
    if (c != 247) // the division sign has no capital
      t[c] = static_cast<unsigned char>(c - 32);
  t[154] = 138; // s caron
  t[156] = 140; // oe
  t[158] = 142; // z caron
  t[255] = 159; // y diaeresis
  return t;
}

ByteTable BuildAccentTable() {
  ByteTable t{};
  for (unsigned c = 0; c < 256; ++c)
    t[c] = static_cast<unsigned char>(c);
  auto range = [&t](unsigned from, unsigned to, char plain) {
    for (unsigned c = from; c <= to; ++c)
      t[c] = Byte(plain);
  };
  range(192, 198, 'A');
  range(199, 199, 'C');
  range(200, 203, 'E');
  range(204, 207, 'I');
  range(208, 208, 'D');
  range(209, 209, 'N');
  range(210, 214, 'O');
  range(216, 216, 'O');
  range(217, 220, 'U');
  range(221, 221, 'Y');
  range(223, 223, 'B');
  range(224, 230, 'a');
  range(231, 231, 'c');
  range(232, 235, 'e');
  range(236, 239, 'i');
  range(241, 241, 'n');
  range(242, 246, 'o');
  range(248, 248, 'o');
  range(249, 252, 'u');
  range(253, 253, 'y');
  range(255, 255, 'y');
  range(175, 175, 'y');
  return t;
}

// ---- Code points ----

// Windows-1252 bytes 0x80-0x9F by their Unicode code points. The five
// holes of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// controls of the same number, as Windows converts them.
constexpr char32_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t kReplacement = 0xFFFD;

char32_t Cp1252ToCodePoint(unsigned char b) { return b >= 0x80 && b <= 0x9F ? Cp1252High[b - 0x80] : b; }

// The Windows-1252 code of a code point, or -1 when the code page lacks it.
int Cp1252CodeOf(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i)
    if (Cp1252High[i] == cp)
      return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

} // namespace

// The code point that starts at text[i], with i moved past it. Each
// malformed sequence (the longest start of a valid one that breaks off, or
// one stray byte) reads as one U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const unsigned char b = Byte(text[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  // Length and the allowed range of the second byte, which excludes
  // overlong forms, surrogates and code points past U+10FFFF.
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0F;
    if (b == 0xE0)
      lo = 0xA0;
    else if (b == 0xED)
      hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07;
    if (b == 0xF0)
      lo = 0x90;
    else if (b == 0xF4)
      hi = 0x8F;
  }
  if (len == 0) {
    ++i;
    return kReplacement;
  }
  std::size_t k = 1;
  for (; k < len && i + k < text.size(); ++k) {
    const unsigned char c = Byte(text[i + k]);
    if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80)
      break;
    cp = (cp << 6) | (c & 0x3F);
  }
  i += k;
  return k < len ? kReplacement : cp;
}

namespace {

// The text composed to NFC; valid UTF-8 in, so nothing fails.
std::string ComposeNfc(const std::string& text) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || !nfc)
    return text;
  if (nfc->isNormalizedUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())), status) &&
      U_SUCCESS(status))
    return text;
  status = U_ZERO_ERROR;
  std::string out;
  out.reserve(text.size());
  icu::StringByteSink<std::string> sink(&out);
  nfc->normalizeUTF8(0, icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())), sink, nullptr,
                     status);
  return U_SUCCESS(status) ? out : text;
}

bool IsCombiningMark(char32_t cp) {
  return (U_GET_GC_MASK(static_cast<UChar32>(cp)) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
}

// ---- Upper-casing and accents ----

// Upper-casing of one code point: the code page's table for its own
// characters (so µ, ß and ƒ stay), Unicode's simple case mapping for the rest.
char32_t UpperCodePoint(char32_t cp, const ByteTable& table) {
  const int code = Cp1252CodeOf(cp);
  if (code >= 0)
    return Cp1252ToCodePoint(table[static_cast<unsigned>(code)]);
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(cp)));
}

// Letters with a stroke or bar, which decompose to nothing, and their
// plain letters, in the spirit of the accent table (Ø to O, Ð to D).
char32_t PlainLetterOf(char32_t cp) {
  switch (cp) {
  case 0x0110: return 'D'; // Đ
  case 0x0111: return 'd'; // đ
  case 0x0126: return 'H'; // Ħ
  case 0x0127: return 'h'; // ħ
  case 0x0131: return 'i'; // dotless i
  case 0x013F: return 'L'; // Ŀ
  case 0x0140: return 'l'; // ŀ
  case 0x0141: return 'L'; // Ł
  case 0x0142: return 'l'; // ł
  case 0x0166: return 'T'; // Ŧ
  case 0x0167: return 't'; // ŧ
  case 0x0180: return 'b'; // ƀ
  case 0x0197: return 'I'; // Ɨ
  case 0x019A: return 'l'; // ƚ
  case 0x01B5: return 'Z'; // Ƶ
  case 0x01B6: return 'z'; // ƶ
  case 0x01E4: return 'G'; // Ǥ
  case 0x01E5: return 'g'; // ǥ
  case 0x0268: return 'i'; // ɨ
  default: return 0;
  }
}

void AppendStrippedBase(std::string& out, char32_t cp, const ByteTable& accents) {
  const int code = Cp1252CodeOf(cp);
  if (code >= 0) {
    AppendUtf8(out, Cp1252ToCodePoint(accents[static_cast<unsigned>(code)]));
    return;
  }
  const char32_t plain = PlainLetterOf(cp);
  AppendUtf8(out, plain ? plain : cp);
}

// One code point with its accents stripped: the code page's table for its
// own characters; otherwise the canonical decomposition without its
// combining marks (a lone mark goes), the base letters again through the
// table. A character whose decomposition has no mark (a Hangul syllable)
// stays whole.
void AppendStripped(std::string& out, char32_t cp, const ByteTable& accents) {
  if (Cp1252CodeOf(cp) >= 0 || PlainLetterOf(cp)) {
    AppendStrippedBase(out, cp, accents);
    return;
  }
  if (IsCombiningMark(cp))
    return;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString parts;
  if (U_FAILURE(status) || !nfd || !nfd->getDecomposition(static_cast<UChar32>(cp), parts)) {
    AppendUtf8(out, cp);
    return;
  }
  bool marked = false;
  for (std::int32_t k = 0; k < parts.length(); k = parts.moveIndex32(k, 1))
    marked = marked || IsCombiningMark(static_cast<char32_t>(parts.char32At(k)));
  if (!marked) {
    AppendUtf8(out, cp);
    return;
  }
  for (std::int32_t k = 0; k < parts.length(); k = parts.moveIndex32(k, 1)) {
    const auto part = static_cast<char32_t>(parts.char32At(k));
    if (!IsCombiningMark(part))
      AppendStrippedBase(out, part, accents);
  }
}

// ---- ANSEL ----

// The Unicode combining mark of each ANSEL mark, 0xE0-0xFE; 0 for the
// bytes of that range that ANSEL leaves undefined.
constexpr char32_t kAnselMarks[31] = {
    0x0309, // E0 hook above
    0x0300, // E1 grave
    0x0301, // E2 acute
    0x0302, // E3 circumflex
    0x0303, // E4 tilde
    0x0304, // E5 macron
    0x0306, // E6 breve
    0x0307, // E7 dot above
    0x0308, // E8 diaeresis
    0x030C, // E9 caron
    0x030A, // EA ring above
    0xFE20, // EB ligature, left half
    0xFE21, // EC ligature, right half
    0x0315, // ED comma above right
    0x030B, // EE double acute
    0x0310, // EF candrabindu
    0x0327, // F0 cedilla
    0x0328, // F1 ogonek (right hook)
    0x0323, // F2 dot below
    0x0324, // F3 double dot below
    0x0325, // F4 ring below
    0x0333, // F5 double underscore
    0x0332, // F6 underscore
    0x0326, // F7 comma below (left hook)
    0x031C, // F8 right cedilla
    0x032E, // F9 half circle below (upadhmaniya)
    0xFE22, // FA double tilde, left half
    0xFE23, // FB double tilde, right half
    0,      // FC
    0,      // FD
    0x0313, // FE comma above
};

char32_t AnselMark(unsigned char b) { return b >= 0xE0 && b <= 0xFE ? kAnselMarks[b - 0xE0] : 0; }

// The character of each spacing ANSEL byte from 0xA1; bytes that ANSEL
// leaves undefined read as Windows-1252, as a file labelled ANSEL but
// written in the ANSI code page shows them.
char32_t AnselSpacing(unsigned char b) {
  switch (b) {
  case 0xA1: return 0x0141; // Ł
  case 0xA2: return 0x00D8; // Ø
  case 0xA3: return 0x0110; // Đ
  case 0xA4: return 0x00DE; // Þ
  case 0xA5: return 0x00C6; // Æ
  case 0xA6: return 0x0152; // Œ
  case 0xA7: return 0x02B9; // soft sign (modifier prime)
  case 0xA8: return 0x00B7; // middle dot
  case 0xA9: return 0x266D; // musical flat
  case 0xAA: return 0x00AE; // registered sign
  case 0xAB: return 0x00B1; // plus-minus
  case 0xAC: return 0x01A0; // Ơ
  case 0xAD: return 0x01AF; // Ư
  case 0xAE: return 0x02BC; // alif (modifier apostrophe)
  case 0xB0: return 0x02BB; // ayn (modifier turned comma)
  case 0xB1: return 0x0142; // ł
  case 0xB2: return 0x00F8; // ø
  case 0xB3: return 0x0111; // đ
  case 0xB4: return 0x00FE; // þ
  case 0xB5: return 0x00E6; // æ
  case 0xB6: return 0x0153; // œ
  case 0xB7: return 0x02BA; // hard sign (modifier double prime)
  case 0xB8: return 0x0131; // dotless i
  case 0xB9: return 0x00A3; // pound sign
  case 0xBA: return 0x00F0; // ð
  case 0xBC: return 0x01A1; // ơ
  case 0xBD: return 0x01B0; // ư
  case 0xBE: return 0x25A1; // empty box (a character the writer could not name)
  case 0xBF: return 0x25A0; // black box
  case 0xC0: return 0x00B0; // degree sign
  case 0xC1: return 0x2113; // script small l
  case 0xC2: return 0x2117; // sound recording copyright
  case 0xC3: return 0x00A9; // copyright sign
  case 0xC4: return 0x266F; // musical sharp
  case 0xC5: return 0x00BF; // inverted question mark
  case 0xC6: return 0x00A1; // inverted exclamation mark
  case 0xC7: return 0x00DF; // sharp s (the later code)
  case 0xC8: return 0x20AC; // euro sign
  case 0xCD: return 'e';    // midline e
  case 0xCE: return 'o';    // midline o
  case 0xCF: return 0x00DF; // sharp s
  default: return Cp1252ToCodePoint(b);
  }
}

constexpr unsigned char AnselDotlessI = 0xB8;


// ---- Files ----


std::int64_t RegularFileSize(const std::filesystem::path& p) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec))
    return 0;
  const auto size = std::filesystem::file_size(p, ec);
  if (ec)
    return 0;
  return static_cast<std::int64_t>(std::min<std::uintmax_t>(
      size, static_cast<std::uintmax_t>(std::numeric_limits<std::int64_t>::max())));
}

} // namespace

WAnselByte AnselByteKind(unsigned char b) {
  if (b >= 0xE0) return b <= 0xFE && AnselMark(b) ? WAnselByte::Mark : WAnselByte::Undefined;
  // A1-AE, B0-BA, BC-C8 and CD-CF are characters; the rest from 0x80 is not.
  if ((b >= 0xA1 && b <= 0xAE) || (b >= 0xB0 && b <= 0xBA) || (b >= 0xBC && b <= 0xC8) || (b >= 0xCD && b <= 0xCF))
    return WAnselByte::Spacing;
  return WAnselByte::Undefined;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (star != std::string::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*')
    ++p;
  return p == pattern.size();
}

// ---- Strings and characters -------------------------------------------

int CompareBytes(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  const int r = common ? std::memcmp(a.data(), b.data(), common) : 0;
  if (r != 0)
    return r < 0 ? -1 : 1;
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsAsciiText(std::string_view text) {
  for (const char c : text)
    if (Byte(c) >= 0x80)
      return false;
  return true;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t at = i;
    if (NextCodePoint(text, i) == kReplacement && !(i - at == 3 && text.compare(at, 3, "\xEF\xBF\xBD") == 0))
      return false;
  }
  return true;
}

namespace {
constexpr char16_t kByteEscape = 0xDC00;
} // namespace

std::u16string FileNameToUtf16(std::string_view name) {
  std::u16string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t at = i;
    const char32_t cp = NextCodePoint(name, i);
    if (cp == kReplacement && !(i - at == 3 && name.compare(at, 3, "\xEF\xBF\xBD") == 0)) {
      for (std::size_t k = at; k < i; ++k) out.push_back(static_cast<char16_t>(kByteEscape + Byte(name[k])));
    } else if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToFileName(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
      ++i;
    } else if (c >= kByteEscape + 0x80 && c <= kByteEscape + 0xFF) {
      out.push_back(static_cast<char>(c - kByteEscape));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      AppendUtf8(out, kReplacement); // a lone surrogate of no byte
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((Byte(c) & 0xC0) != 0x80)
      ++n;
  return n;
}

std::size_t CharsPrefixSize(std::string_view text, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < chars && i < text.size(); ++n)
    i = NextCharEnd(text, i);
  return i;
}

std::size_t NextCharEnd(std::string_view text, std::size_t at) {
  if (at >= text.size())
    return text.size();
  ++at;
  while (at < text.size() && (Byte(text[at]) & 0xC0) == 0x80)
    ++at;
  return at;
}

std::string FirstChars(const std::string& text, std::size_t chars) {
  return text.substr(0, CharsPrefixSize(text, chars));
}

namespace {
// A text in a code page of one byte a character, each byte its code point
// by codePoint; plain ASCII passes as it is.
template <typename CodePointOf>
std::string SingleByteToUtf8(const std::string& text, CodePointOf codePoint) {
  std::size_t i = 0;
  while (i < text.size() && Byte(text[i]) < 0x80)
    ++i;
  if (i == text.size())
    return text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  out.append(text, 0, i);
  for (; i < text.size(); ++i)
    AppendUtf8(out, codePoint(Byte(text[i])));
  return out;
}
} // namespace

std::string AnsiToUtf8(const std::string& text) { return SingleByteToUtf8(text, Cp1252ToCodePoint); }

namespace {
// ICU's name of a Windows or DOS code page; null for one it is not given.
const char* ConverterName(int codePage) {
  switch (codePage) {
  case 437: return "ibm-437";
  case 737: return "ibm-737";
  case 850: return "ibm-850";
  case 852: return "ibm-852";
  case 857: return "ibm-857";
  case 860: return "ibm-860";
  case 861: return "ibm-861";
  case 863: return "ibm-863";
  case 865: return "ibm-865";
  case 866: return "ibm-866";
  case 874: return "windows-874";
  case 932: return "windows-932";
  case 936: return "windows-936";
  case 949: return "windows-949";
  case 950: return "windows-950";
  case 1250: return "windows-1250";
  case 1251: return "windows-1251";
  case 1253: return "windows-1253";
  case 1254: return "windows-1254";
  case 1255: return "windows-1255";
  case 1256: return "windows-1256";
  case 1257: return "windows-1257";
  case 1258: return "windows-1258";
  // The one-byte sets of other systems, by the numbers Windows gives them.
  case 10000: return "macintosh";
  case 20127: return "US-ASCII";
  case 20866: return "KOI8-R";
  case 21866: return "KOI8-U";
  case 28591: return "ISO-8859-1";
  case 28592: return "ISO-8859-2";
  case 28593: return "ISO-8859-3";
  case 28594: return "ISO-8859-4";
  case 28595: return "ISO-8859-5";
  case 28596: return "ISO-8859-6";
  case 28597: return "ISO-8859-7";
  case 28598: return "ISO-8859-8";
  case 28599: return "ISO-8859-9";
  case 28600: return "ISO-8859-10";
  case 28601: return "ISO-8859-11";
  case 28603: return "ISO-8859-13";
  case 28604: return "ISO-8859-14";
  case 28605: return "ISO-8859-15";
  case 28606: return "ISO-8859-16";
  default: return nullptr;
  }
}

// ICU's converter of a code page (closed by the caller), or null when
// there is none.
UConverter* OpenConverter(int codePage) {
  const char* name = ConverterName(codePage);
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = name ? ucnv_open(name, &status) : nullptr;
  if (converter && U_FAILURE(status)) {
    ucnv_close(converter);
    return nullptr;
  }
  return converter;
}

// The upper half of a code page of one byte a character, read once from
// ICU's converter: most texts of a file in such a page then convert with a
// table read per byte instead of opening a converter for each.
struct SingleByteTable {
  bool Usable = false;      // false: more than one byte a character, or no converter
  bool NeedsCompose = false; // some byte is a combining mark (1255, 1258)
  std::array<char32_t, 128> High{};
};

SingleByteTable ReadSingleByteTable(int codePage) {
  SingleByteTable table;
  UConverter* converter = OpenConverter(codePage);
  if (!converter)
    return table;
  if (ucnv_getMaxCharSize(converter) == 1) {
    table.Usable = true;
    for (int b = 0x80; b <= 0xFF; ++b) {
      const char byte = static_cast<char>(b);
      UErrorCode status = U_ZERO_ERROR;
      ucnv_reset(converter);
      const icu::UnicodeString wide(&byte, 1, converter, status);
      const char32_t cp = U_SUCCESS(status) && wide.length() > 0 ? static_cast<char32_t>(wide.char32At(0)) : 0xFFFD;
      table.High[static_cast<std::size_t>(b - 0x80)] = cp;
      if (IsCombiningMark(cp))
        table.NeedsCompose = true;
    }
    // ICU reads DOS's 0xE6 as the Greek small mu; the code page's own
    // table, and DOS itself, give the micro sign.
    if (codePage == 437)
      table.High[0xE6 - 0x80] = 0x00B5;
  }
  ucnv_close(converter);
  return table;
}

// The table of a single-byte code page, or null; each page is read once,
// safely from any thread.
const SingleByteTable* SingleByteTableOf(int codePage) {
  static constexpr int kPages[] = {437,   737,   850,   852,   857,   860,   861,   863,   865,   866,
                                   874,   1250,  1251,  1253,  1254,  1255,  1256,  1257,  1258,  10000,
                                   20866, 21866, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598,
                                   28599, 28600, 28601, 28603, 28604, 28605, 28606};
  static std::array<std::once_flag, std::size(kPages)> once;
  static std::array<SingleByteTable, std::size(kPages)> tables;
  for (std::size_t i = 0; i < std::size(kPages); ++i) {
    if (kPages[i] != codePage)
      continue;
    std::call_once(once[i], [i] { tables[i] = ReadSingleByteTable(kPages[i]); });
    return tables[i].Usable ? &tables[i] : nullptr;
  }
  return nullptr;
}
} // namespace

bool IsKnownCodePage(int codePage) {
  if (codePage == 1252)
    return true;
  UConverter* converter = OpenConverter(codePage);
  if (converter)
    ucnv_close(converter);
  return converter != nullptr;
}

std::string CodePageToUtf8(const std::string& text, int codePage) {
  if (codePage == 1252)
    return AnsiToUtf8(text);
  if (IsAsciiText(text))
    return text;
  if (const SingleByteTable* table = SingleByteTableOf(codePage)) {
    std::string out = SingleByteToUtf8(
        text, [table](unsigned char b) { return b < 0x80 ? char32_t(b) : table->High[b - 0x80]; });
    return table->NeedsCompose ? ComposeNfc(out) : out;
  }
  UConverter* converter = OpenConverter(codePage);
  if (!converter)
    return AnsiToUtf8(text);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString wide(text.data(), static_cast<std::int32_t>(text.size()), converter, status);
  ucnv_close(converter);
  if (U_FAILURE(status))
    return AnsiToUtf8(text);
  std::string out;
  wide.toUTF8String(out);
  return ComposeNfc(out);
}

std::string Utf8ToAnsi(const std::string& text) {
  // Most texts are plain ASCII, which passes as it is.
  std::size_t i = 0;
  while (i < text.size() && Byte(text[i]) < 0x80)
    ++i;
  if (i == text.size())
    return text;
  std::string r;
  r.reserve(text.size());
  r.append(text, 0, i);
  while (i < text.size()) {
    const std::size_t at = i;
    const char32_t cp = NextCodePoint(text, i);
    if (cp == kReplacement)
      AppendUtf8(r, cp);
    else
      r.append(text, at, i - at);
  }
  return ComposeNfc(r);
}

std::string AnselToAnsi(const std::string& text) {
  // Most texts are plain ASCII from their start, which passes as it is.
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && Byte(text[i]) != 0 && Byte(text[i]) < 0x80)
    ++i;
  if (i == n)
    return text;
  std::string r;
  r.reserve(n + n / 4);
  r.append(text, 0, i);
  bool marked = false;
  while (i < n && text[i] != '\0') {
    const unsigned char b = Byte(text[i]);
    if (b < 0x80) {
      r += static_cast<char>(b);
      ++i;
      continue;
    }
    if (!AnselMark(b)) {
      AppendUtf8(r, AnselSpacing(b));
      ++i;
      continue;
    }
    // Marks stand before their letter; Unicode puts them after it, in the
    // same order.
    std::size_t end = i;
    while (end < n && AnselMark(Byte(text[end])))
      ++end;
    // Marks with no letter after them have nothing to mark, and go.
    if (end >= n || text[end] == '\0')
      break;
    const unsigned char letter = Byte(text[end]);
    // The dotless i under a mark is the plain i (í, not ı with an accent).
    if (letter == AnselDotlessI)
      r += 'i';
    else if (letter < 0x80)
      r += static_cast<char>(letter);
    else
      AppendUtf8(r, AnselSpacing(letter));
    for (std::size_t k = i; k < end; ++k)
      AppendUtf8(r, AnselMark(Byte(text[k])));
    marked = true;
    i = end + 1;
  }
  return marked ? ComposeNfc(r) : r;
}

const std::array<unsigned char, 256>& UpperCaseTable() {
  static const ByteTable table = BuildUpperCaseTable();
  return table;
}

namespace {
// The text through a byte table while it is plain ASCII (one read a byte,
// the common case), and from its first other byte on code point by code
// point through `append` (a malformed byte stays as it is).
template <class Append>
std::string MapText(const std::string& text, const ByteTable& table, Append append) {
  std::string r(text.size(), '\0');
  std::size_t i = 0;
  for (; i < text.size() && Byte(text[i]) < 0x80; ++i)
    r[i] = static_cast<char>(table[Byte(text[i])]);
  if (i == text.size())
    return r;
  r.resize(i);
  while (i < text.size()) {
    const unsigned char b = Byte(text[i]);
    if (b < 0x80) {
      r += static_cast<char>(table[b]);
      ++i;
      continue;
    }
    const std::size_t at = i;
    const char32_t cp = NextCodePoint(text, i);
    if (cp == kReplacement)
      r.append(text, at, i - at);
    else
      append(r, cp);
  }
  return r;
}
} // namespace

std::string UpperCaseByTable(const std::string& text) {
  const ByteTable& table = UpperCaseTable();
  return MapText(text, table, [&table](std::string& r, char32_t cp) { AppendUtf8(r, UpperCodePoint(cp, table)); });
}

const std::array<unsigned char, 256>& AccentTable() {
  static const ByteTable table = BuildAccentTable();
  return table;
}

std::string StripAccents(const std::string& text) {
  const ByteTable& table = AccentTable();
  return MapText(text, table, [&table](std::string& r, char32_t cp) { AppendStripped(r, cp, table); });
}

std::string FlattenLineBreaks(const std::string& text) {
  std::string r;
  r.reserve(text.size());
  for (char c : text)
    if (c != '\n')
      r += c == '\r' ? ' ' : c;
  return r;
}

std::string ReplaceChar(const std::string& text, char c, const std::string& replacement) {
  std::string r;
  r.reserve(text.size());
  for (char x : text) {
    if (x == c)
      r += replacement;
    else
      r += x;
  }
  return r;
}

WCharSet MakeCharSet(const std::string& chars) {
  WCharSet set;
  for (char c : chars)
    set.set(Byte(c));
  return set;
}

std::string ReplaceCharSet(const WCharSet& set, char replacement, const std::string& text) {
  std::string r = text;
  for (char& c : r)
    if (set.test(Byte(c)))
      c = replacement;
  return r;
}

std::string RemoveSubstring(const std::string& text, const std::string& part) {
  if (part.empty())
    return text;
  // Removing the first occurrence and searching again from the start only
  // ever finds a new occurrence across the join, so one pass that drops
  // the part whenever the result so far ends with it gives the same text
  // without the quadratic rescans.
  std::string r;
  r.reserve(text.size());
  const std::size_t m = part.size();
  for (char c : text) {
    r += c;
    if (r.size() >= m && r.compare(r.size() - m, m, part) == 0)
      r.resize(r.size() - m);
  }
  return r;
}

WCommaSplit SplitAtComma(const std::string& text) {
  WCommaSplit out;
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) {
    out.First = text;
    return out;
  }
  auto trim = [](const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && Byte(s[b]) <= ' ')
      ++b;
    while (e > b && Byte(s[e - 1]) <= ' ')
      --e;
    return s.substr(b, e - b);
  };
  out.First = trim(text.substr(0, comma));
  const std::size_t next = text.find(',', comma + 1);
  out.Second = trim(text.substr(comma + 1, next == std::string::npos ? std::string::npos
                                                                     : next - comma - 1));
  return out;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string r;
  for (const std::string& line : lines) {
    r += line;
    r += "\r\n";
  }
  return r;
}

std::string FormatThousands(std::int64_t value) {
  // The magnitude as unsigned so that the most negative value has one too.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string r;
  r.reserve(digits.size() + digits.size() / 3 + 1);
  if (value < 0)
    r += '-';
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0)
      r += ',';
    r += digits[i];
  }
  return r;
}

std::string SoundexCode(const std::string& name) {
  if (name.empty())
    return std::string();
  // Indexed by 1 for A ... 26 for Z and 0 for everything else.
  static const char codes[] = "901230120022455012623010202";
  const ByteTable& upper = UpperCaseTable();
  // Characters beyond the code page count as their letters without accents
  // (Ł as L, ś as s); those of the code page as themselves.
  std::string text;
  if (IsAsciiText(name)) {
    text = name;
  } else {
    text.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
      const std::size_t at = i;
      const char32_t cp = NextCodePoint(name, i);
      if (Cp1252CodeOf(cp) >= 0 || cp == kReplacement)
        text.append(name, at, i - at);
      else
        AppendStripped(text, cp, AccentTable());
    }
    if (text.empty())
      text = name;
  }
  const std::size_t firstEnd = NextCharEnd(text, 0);
  std::string result = UpperCaseByTable(text.substr(0, firstEnd)) + "000";
  const std::size_t digits = result.size() - 3;
  std::size_t place = 0;
  char previous = '\0'; // no digit yet: the first letter's code is not compared
  for (std::size_t i = firstEnd; i < text.size() && place < 3;) {
    const unsigned char b = Byte(text[i]);
    char32_t c = b;
    if (b < 0x80)
      ++i;
    else
      c = UpperCodePoint(NextCodePoint(text, i), upper);
    if (c < 0x80)
      c = upper[c];
    const char code = codes[c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0];
    const char current = code == '9' ? previous : code;
    if (current != previous && current != '0')
      result[digits + place++] = current;
    previous = current;
  }
  return result;
}

// ---- Numbers and bits ---------------------------------------------------

int LargerOf(int a, int b) { return a > b ? a : b; }

std::uint32_t SwapBytes32(std::uint32_t value) {
  return ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) |
         ((value & 0x00FF0000u) >> 8) | ((value & 0xFF000000u) >> 24);
}

namespace {
std::uint8_t Mask(int bit) { return static_cast<std::uint8_t>(1u << (static_cast<unsigned>(bit) & 7u)); }
} // namespace

std::uint8_t SetBit(std::uint8_t byte, int bit) { return static_cast<std::uint8_t>(byte | Mask(bit)); }
std::uint8_t ClearBit(std::uint8_t byte, int bit) {
  return static_cast<std::uint8_t>(byte & ~Mask(bit));
}
bool TestBit(std::uint8_t byte, int bit) { return (byte & Mask(bit)) != 0; }

WFlagSet SetFlagBit(WFlagSet flags, int bit) { return SetBit(flags, bit); }
WFlagSet ClearFlagBit(WFlagSet flags, int bit) { return ClearBit(flags, bit); }
bool TestFlagBit(WFlagSet flags, int bit) { return TestBit(flags, bit); }

// ---- Dates, files and screen ------------------------------------------

WCalendarDay UnixSecondsToDate(std::int64_t seconds) {
  if (seconds == 0)
    return WCalendarDay{};
  // Days from 1 March of year 0 in the proleptic Gregorian calendar, then
  // whole 400-year eras; valid for every 64-bit count of days here.
  const std::int64_t z = seconds / 86400 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  if (year < std::numeric_limits<int>::min() || year > std::numeric_limits<int>::max())
    return WCalendarDay{};
  WCalendarDay d;
  d.Year = static_cast<int>(year);
  d.Month = static_cast<int>(month);
  d.Day = static_cast<int>(day);
  return d;
}

std::int64_t FileSizeOf(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty())
    return 0;
  const fs::path p(path);
  const std::string pattern = p.filename().string();
  if (pattern.find_first_of("*?") == std::string::npos)
    return RegularFileSize(p);
  fs::path dir = p.parent_path();
  if (dir.empty())
    dir = ".";
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  std::vector<std::string> matches;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code rec;
    if (WildcardMatch(pattern, name) && it->is_regular_file(rec))
      matches.push_back(name);
  }
  if (matches.empty())
    return 0;
  return RegularFileSize(dir / *std::min_element(matches.begin(), matches.end()));
}
