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

char CodePointToAnsi(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
    return Char(static_cast<unsigned>(cp));
  for (unsigned i = 0; i < 32; ++i)
    if (Cp1252High[i] == cp)
      return Char(0x80 + i);
  return '?';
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
  static const std::vector<Combination> breve = {};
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
  case 0xE6: return &breve;
  case 0xE8: return &diaeresis;
  case 0xE9: return &caron;
  case 0xEA: return &ring;
  case 0xF0: return &cedilla;
  default: return nullptr;
  }
}

unsigned char AnselSpacing(unsigned char b) {
  switch (b) {
  case 0xA2: return 216; // O stroke
  case 0xA3: return 208; // eth
  case 0xA4: return 222; // thorn
  case 0xA5: return 198; // AE
  case 0xA6: return 140; // OE
  case 0xA8: return 183; // middle dot
  case 0xAB: return 177; // plus-minus
  case 0xB2: return 248; // o stroke
  case 0xB4: return 254; // thorn
  case 0xB5: return 230; // ae
  case 0xB6: return 156; // oe
  case 0xB9: return 163; // pound
  case 0xC0: return 176; // degree
  case 0xC3: return 169; // copyright
  case 0xC5: return 191; // inverted question mark
  case 0xC6: return 161; // inverted exclamation mark
  case 0xCF: return 223; // sharp s
  default: return b;
  }
}

constexpr unsigned char AnselDotlessI = 0xB8;

// ---- Files ----

// '*' matches any run of characters, '?' exactly one.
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

std::string Utf8ToAnsi(const std::string& text) {
  std::string r;
  r.reserve(text.size());
  const std::size_t n = text.size();
  std::size_t i = 0;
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
    r += CodePointToAnsi(cp);
    i += len;
  }
  return r;
}

std::string AnselToAnsi(const std::string& text) {
  std::string r;
  r.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char b = Byte(text[i]);
    if (b == 0)
      break;
    if (b <= 0xA1) {
      r += static_cast<char>(b);
      continue;
    }
    const std::vector<Combination>* row = CombinationsOf(b);
    if (!row) {
      r += static_cast<char>(AnselSpacing(b));
      continue;
    }
    if (i + 1 >= n || text[i + 1] == '\0') {
      r += static_cast<char>(b); // a mark with nothing after it stays
      continue;
    }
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
    else if (next == AnselDotlessI)
      r += 'i';
    else
      r += static_cast<char>(AnselSpacing(next)); // the base without the mark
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
