#include "model/text_utils.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

using ByteTable = std::array<unsigned char, 256>;

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
char Char(unsigned value) { return static_cast<char>(static_cast<unsigned char>(value)); }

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

std::string MapThrough(const std::string& text, const ByteTable& table) {
  std::string r(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    r[i] = static_cast<char>(table[Byte(text[i])]);
  return r;
}

// ---- UTF-8 ----

// Windows-1252 bytes 0x80-0x9F by their Unicode code points. The five
// holes of the code page (0x81, 0x8D, 0x8F, 0x90, 0x9D) round-trip through
// the C1 controls of the same number, as Windows converts them.
constexpr char32_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The base letter (a Windows-1252 byte) of each letter of Latin Extended-A
// and -B, U+0100..U+024F; 0 for a letter without one (a turned or click
// letter, an ezh). The few of them that Windows-1252 holds itself (OE, S and
// Z caron, Y diaeresis, f hook) are found before this table is read.
constexpr unsigned char kLatinExtendedAB[0x150] = {
    65, 97, 65, 97, 65, 97, 67, 99, 67, 99, 67, 99, 67, 99, 68, 100,
    68, 100, 69, 101, 69, 101, 69, 101, 69, 101, 69, 101, 71, 103, 71, 103,
    71, 103, 71, 103, 72, 104, 72, 104, 73, 105, 73, 105, 73, 105, 73, 105,
    73, 105, 0, 0, 74, 106, 75, 107, 0, 76, 108, 76, 108, 76, 108, 76,
    108, 76, 108, 78, 110, 78, 110, 78, 110, 110, 78, 110, 79, 111, 79, 111,
    79, 111, 0, 0, 82, 114, 82, 114, 82, 114, 83, 115, 83, 115, 83, 115,
    83, 115, 84, 116, 84, 116, 84, 116, 85, 117, 85, 117, 85, 117, 85, 117,
    85, 117, 85, 117, 87, 119, 89, 121, 89, 90, 122, 90, 122, 90, 122, 115,
    98, 66, 66, 98, 0, 0, 0, 67, 99, 0, 68, 68, 100, 0, 0, 0,
    0, 70, 102, 71, 0, 0, 0, 73, 75, 107, 108, 0, 0, 78, 110, 79,
    79, 111, 0, 0, 80, 112, 0, 0, 0, 0, 0, 116, 84, 116, 84, 85,
    117, 0, 86, 89, 121, 90, 122, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 65, 97, 73,
    105, 79, 111, 85, 117, 85, 117, 85, 117, 85, 117, 85, 117, 0, 65, 97,
    65, 97, 198, 230, 71, 103, 71, 103, 75, 107, 79, 111, 79, 111, 0, 0,
    106, 0, 0, 0, 71, 103, 0, 0, 78, 110, 65, 97, 198, 230, 216, 248,
    65, 97, 65, 97, 69, 101, 69, 101, 73, 105, 73, 105, 79, 111, 79, 111,
    82, 114, 82, 114, 85, 117, 85, 117, 83, 115, 84, 116, 0, 0, 72, 104,
    78, 100, 0, 0, 90, 122, 65, 97, 69, 101, 79, 111, 79, 111, 79, 111,
    79, 111, 89, 121, 108, 110, 116, 106, 0, 0, 65, 67, 99, 76, 84, 115,
    122, 0, 0, 66, 0, 0, 69, 101, 74, 106, 0, 113, 82, 114, 89, 121,
};

// The same for Latin Extended Additional, U+1E00..U+1EFF (Vietnamese and
// the letters with dots, lines and rings below).
constexpr unsigned char kLatinExtendedAdditional[0x100] = {
    65, 97, 66, 98, 66, 98, 66, 98, 67, 99, 68, 100, 68, 100, 68, 100,
    68, 100, 68, 100, 69, 101, 69, 101, 69, 101, 69, 101, 69, 101, 70, 102,
    71, 103, 72, 104, 72, 104, 72, 104, 72, 104, 72, 104, 73, 105, 73, 105,
    75, 107, 75, 107, 75, 107, 76, 108, 76, 108, 76, 108, 76, 108, 77, 109,
    77, 109, 77, 109, 78, 110, 78, 110, 78, 110, 78, 110, 79, 111, 79, 111,
    79, 111, 79, 111, 80, 112, 80, 112, 82, 114, 82, 114, 82, 114, 82, 114,
    83, 115, 83, 115, 83, 115, 83, 115, 83, 115, 84, 116, 84, 116, 84, 116,
    84, 116, 85, 117, 85, 117, 85, 117, 85, 117, 85, 117, 86, 118, 86, 118,
    87, 119, 87, 119, 87, 119, 87, 119, 87, 119, 88, 120, 88, 120, 89, 121,
    90, 122, 90, 122, 90, 122, 104, 116, 119, 121, 97, 115, 115, 115, 223, 0,
    65, 97, 65, 97, 65, 97, 65, 97, 65, 97, 65, 97, 65, 97, 65, 97,
    65, 97, 65, 97, 65, 97, 65, 97, 69, 101, 69, 101, 69, 101, 69, 101,
    69, 101, 69, 101, 69, 101, 69, 101, 73, 105, 73, 105, 79, 111, 79, 111,
    79, 111, 79, 111, 79, 111, 79, 111, 79, 111, 79, 111, 79, 111, 79, 111,
    79, 111, 79, 111, 85, 117, 85, 117, 85, 117, 85, 117, 85, 117, 85, 117,
    85, 117, 89, 121, 89, 121, 89, 121, 89, 121, 0, 0, 0, 0, 89, 121,
};

// Latin letters made of two that have no one-letter form.
struct Digraph {
  char32_t CodePoint;
  const char* Letters;
};
constexpr Digraph kDigraphs[] = {
    {0x0132, "IJ"}, {0x0133, "ij"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"}, {0x01C7, "LJ"}, {0x01C8, "Lj"},
    {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"}, {0x01F1, "DZ"}, {0x01F2, "Dz"}, {0x01F3, "dz"}};

// The Windows-1252 form of a code point: the character itself where the
// code page has it, the base letter of a Latin letter with a diacritic it
// lacks, the quotation mark that a modifier letter looks like, and '?' for
// everything else (other scripts, symbols).
std::string CodePointToAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    return std::string(1, Char(static_cast<unsigned>(cp)));
  for (unsigned i = 0; i < 32; ++i)
    if (Cp1252High[i] == cp)
      return std::string(1, Char(0x80 + i));
  for (const Digraph& d : kDigraphs)
    if (d.CodePoint == cp)
      return d.Letters;
  unsigned char base = 0;
  if (cp >= 0x100 && cp <= 0x24F)
    base = kLatinExtendedAB[cp - 0x100];
  else if (cp >= 0x1E00 && cp <= 0x1EFF)
    base = kLatinExtendedAdditional[cp - 0x1E00];
  else if (cp == 0x02B9) // modifier prime (soft sign)
    base = '\'';
  else if (cp == 0x02BA) // modifier double prime (hard sign)
    base = '"';
  else if (cp == 0x02BB) // turned comma (ayn, the Hawaiian okina)
    base = 0x91;
  else if (cp == 0x02BC) // apostrophe (alif)
    base = 0x92;
  return std::string(1, base ? Char(base) : '?');
}

// The ANSEL mark of a Unicode combining mark that Windows-1252 combines
// with some letters; 0 for the other marks, which are only dropped.
unsigned char AnselMarkOfCombining(char32_t cp) {
  switch (cp) {
  case 0x0300: return 0xE1; // grave
  case 0x0301: return 0xE2; // acute
  case 0x0302: return 0xE3; // circumflex
  case 0x0303: return 0xE4; // tilde
  case 0x0308: return 0xE8; // diaeresis
  case 0x030A: return 0xEA; // ring
  case 0x030C: return 0xE9; // caron
  case 0x0327: return 0xF0; // cedilla
  default: return 0;
  }
}

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// ---- ANSEL ----

struct Combination {
  char Base;
  unsigned char Result;
};

// The Windows-1252 letters a combining mark forms with each base letter;
// a base letter without an entry keeps its plain form.
const std::vector<Combination>* CombinationsOf(unsigned char mark) {
  static const std::vector<Combination> grave = {
      {'A', 192}, {'E', 200}, {'I', 204}, {'O', 210}, {'U', 217},
      {'a', 224}, {'e', 232}, {'i', 236}, {'o', 242}, {'u', 249}};
  static const std::vector<Combination> acute = {
      {'A', 193}, {'E', 201}, {'I', 205}, {'O', 211}, {'U', 218}, {'Y', 221},
      {'a', 225}, {'e', 233}, {'i', 237}, {'o', 243}, {'u', 250}, {'y', 253}};
  static const std::vector<Combination> circumflex = {
      {'A', 194}, {'E', 202}, {'I', 206}, {'O', 212}, {'U', 219},
      {'a', 226}, {'e', 234}, {'i', 238}, {'o', 244}, {'u', 251}};
  static const std::vector<Combination> tilde = {
      {'A', 195}, {'N', 209}, {'O', 213}, {'a', 227}, {'n', 241}, {'o', 245}};
  static const std::vector<Combination> none = {};
  static const std::vector<Combination> diaeresis = {
      {'A', 196}, {'E', 203}, {'I', 207}, {'O', 214}, {'U', 220}, {'Y', 159},
      {'a', 228}, {'e', 235}, {'i', 239}, {'o', 246}, {'u', 252}, {'y', 255}};
  static const std::vector<Combination> caron = {
      {'s', 154}, {'S', 138}, {'z', 158}, {'Z', 142}};
  static const std::vector<Combination> ring = {{'a', 229}, {'A', 197}};
  static const std::vector<Combination> cedilla = {{'c', 231}, {'C', 199}};
  switch (mark) {
  case 0xE1: return &grave;
  case 0xE2: return &acute;
  case 0xE3: return &circumflex;
  case 0xE4: return &tilde;
  case 0xE8: return &diaeresis;
  case 0xE9: return &caron;
  case 0xEA: return &ring;
  case 0xF0: return &cedilla;
  // The other marks form no Windows-1252 letter: hook above, macron, breve,
  // dot above, the ligature and double-tilde halves, comma above right,
  // double acute, candrabindu, ogonek, dot, double dot and circle below,
  // double underscore, underscore, comma below, right cedilla, half circle
  // below, comma above. The letter stays, the mark goes.
  case 0xE0: case 0xE5: case 0xE6: case 0xE7: case 0xEB: case 0xEC: case 0xED: case 0xEE: case 0xEF:
  case 0xF1: case 0xF2: case 0xF3: case 0xF4: case 0xF5: case 0xF6: case 0xF7: case 0xF8: case 0xF9:
  case 0xFA: case 0xFB: case 0xFE:
    return &none;
  default: return nullptr;
  }
}

// The Windows-1252 form of each spacing ANSEL character: the same
// character where the code page has it, the base letter of a letter it
// lacks, or the mark a modifier letter or symbol looks like. Bytes that
// ANSEL leaves undefined stay as they are.
unsigned char AnselSpacing(unsigned char b) {
  switch (b) {
  case 0xA1: return 'L'; // L with stroke
  case 0xA2: return 216; // O with stroke
  case 0xA3: return 208; // D with stroke, drawn as the capital eth
  case 0xA4: return 222; // capital thorn
  case 0xA5: return 198; // AE
  case 0xA6: return 140; // OE
  case 0xA7: return '\''; // soft sign (prime)
  case 0xA8: return 183; // middle dot
  case 0xA9: return 'b'; // musical flat
  case 0xAA: return 174; // registered sign
  case 0xAB: return 177; // plus-minus
  case 0xAC: return 'O'; // O with horn
  case 0xAD: return 'U'; // U with horn
  case 0xAE: return 146; // alif (right half ring), as the apostrophe
  case 0xB0: return 145; // ayn (left half ring), as the opening quote
  case 0xB1: return 'l'; // l with stroke
  case 0xB2: return 248; // o with stroke
  case 0xB3: return 'd'; // d with stroke
  case 0xB4: return 254; // small thorn
  case 0xB5: return 230; // ae
  case 0xB6: return 156; // oe
  case 0xB7: return '"'; // hard sign (double prime)
  case 0xB8: return 'i'; // dotless i
  case 0xB9: return 163; // pound sign
  case 0xBA: return 240; // small eth
  case 0xBC: return 'o'; // o with horn
  case 0xBD: return 'u'; // u with horn
  case 0xBE: return '?'; // empty box (a character the writer could not name)
  case 0xBF: return '?'; // black box
  case 0xC0: return 176; // degree sign
  case 0xC1: return 'l'; // script small l
  case 0xC2: return 'P'; // sound recording copyright
  case 0xC3: return 169; // copyright sign
  case 0xC4: return '#'; // musical sharp
  case 0xC5: return 191; // inverted question mark
  case 0xC6: return 161; // inverted exclamation mark
  case 0xC7: return 223; // sharp s (the later code)
  case 0xC8: return 128; // euro sign
  case 0xCD: return 'e'; // midline e
  case 0xCE: return 'o'; // midline o
  case 0xCF: return 223; // sharp s
  default: return b;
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

const std::array<unsigned char, 256>& UpperCaseTable() {
  static const ByteTable table = BuildUpperCaseTable();
  return table;
}

char UpperCaseChar(char c) { return static_cast<char>(UpperCaseTable()[Byte(c)]); }

std::string UpperCaseByTable(const std::string& text) { return MapThrough(text, UpperCaseTable()); }

int CompareBytes(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  const int r = common ? std::memcmp(a.data(), b.data(), common) : 0;
  if (r != 0)
    return r < 0 ? -1 : 1;
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string AnsiToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    const char32_t cp = (b >= 0x80 && b <= 0x9F) ? Cp1252High[b - 0x80] : b;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {
// A conversion's result, room for the whole text made and its first `plain`
// bytes, which pass unchanged, copied.
std::string PlainStart(const std::string& text, std::size_t plain) {
  std::string r;
  r.reserve(text.size());
  r.append(text, 0, plain);
  return r;
}
} // namespace

std::string Utf8ToAnsi(const std::string& text) {
  // Most texts are plain ASCII from their start, which passes as it is.
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && Byte(text[i]) < 0x80)
    ++i;
  if (i == n)
    return text;
  std::string r = PlainStart(text, i);
  while (i < n) {
    const unsigned char b = Byte(text[i]);
    if (b < 0x80) {
      r += static_cast<char>(b);
      ++i;
      continue;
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
    if (len == 0) { // a stray continuation byte or an impossible lead
      r += '?';
      ++i;
      continue;
    }
    // One '?' for the longest start of a valid sequence that breaks off.
    std::size_t k = 1;
    for (; k < len && i + k < n; ++k) {
      const unsigned char c = Byte(text[i + k]);
      if (k == 1 ? (c < lo || c > hi) : !IsContinuation(c))
        break;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (k < len) {
      r += '?';
      i += k;
      continue;
    }
    i += len;
    if (cp >= 0x0300 && cp <= 0x036F) {
      // A combining mark after its letter (decomposed text): merged when
      // Windows-1252 has the letter with the mark, dropped otherwise.
      const unsigned char mark = AnselMarkOfCombining(cp);
      const std::vector<Combination>* row = mark ? CombinationsOf(mark) : nullptr;
      if (row && !r.empty()) {
        const char base = r.back();
        const auto hit = std::find_if(row->begin(), row->end(),
                                      [base](const Combination& c) { return c.Base == base; });
        if (hit != row->end())
          r.back() = static_cast<char>(hit->Result);
      }
      continue;
    }
    r += CodePointToAnsi(cp);
  }
  return r;
}

std::string AnselToAnsi(const std::string& text) {
  // Most texts are plain ASCII from their start, which passes as it is.
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && Byte(text[i]) != 0 && Byte(text[i]) < 0xA1)
    ++i;
  if (i == n)
    return text;
  std::string r = PlainStart(text, i);
  for (; i < n; ++i) {
    const unsigned char b = Byte(text[i]);
    if (b == 0)
      break;
    if (b < 0xA1) {
      r += static_cast<char>(b);
      continue;
    }
    const std::vector<Combination>* row = CombinationsOf(b);
    if (!row) {
      r += static_cast<char>(AnselSpacing(b));
      continue;
    }
    // A mark with no letter after it has nothing to mark: its byte would
    // read as an unrelated letter, so it goes.
    if (i + 1 >= n || text[i + 1] == '\0')
      continue;
    const unsigned char next = Byte(text[i + 1]);
    if (CombinationsOf(next)) {
      // Stacked marks: Windows-1252 has no letter with two, so the first is
      // dropped and the second merges with the letter after it.
      continue;
    }
    const char base = next == AnselDotlessI ? 'i' : static_cast<char>(next);
    const auto hit = std::find_if(row->begin(), row->end(),
                                  [base](const Combination& c) { return c.Base == base; });
    if (hit != row->end())
      r += static_cast<char>(hit->Result);
    else
      r += static_cast<char>(next < 0xA1 ? next : AnselSpacing(next)); // the letter without the mark
    ++i;
  }
  return r;
}

const std::array<unsigned char, 256>& AccentTable() {
  static const ByteTable table = BuildAccentTable();
  return table;
}

std::string StripAccents(const std::string& text) { return MapThrough(text, AccentTable()); }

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
  std::string result = std::string(1, UpperCaseChar(name[0])) + "000";
  std::size_t place = 1;
  char previous = '\0'; // no digit yet: the first letter's code is not compared
  for (std::size_t i = 1; i < name.size() && place < 4; ++i) {
    const unsigned char c = Byte(UpperCaseChar(name[i]));
    const char code = codes[c >= 'A' && c <= 'Z' ? c - 'A' + 1 : 0];
    const char current = code == '9' ? previous : code;
    if (current != previous && current != '0')
      result[place++] = current;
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
