#include "readers/ansi_code_page.h"

#include <cstdlib>
#include <string>

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    c = Upper(c);
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// The number its digits spell, -1 when it has another character or none.
int DigitsValue(std::string_view v) {
  if (v.empty())
    return -1;
  int n = 0;
  for (char c : v) {
    if (c < '0' || c > '9')
      return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

} // namespace

int WindowsCodePageOfName(std::string_view name) {
  std::string s = UpperAscii(Trim(name));
  std::string_view v = s;
  // The longest prefix first: "WINDOWS" before "WIN".
  for (std::string_view prefix : {"WINDOWS", "WIN", "ANSI", "CP", "MS"}) {
    if (v.substr(0, prefix.size()) == prefix) {
      v.remove_prefix(prefix.size());
      break;
    }
  }
  while (!v.empty() && (v.front() == '-' || v.front() == '_' || v.front() == ' '))
    v.remove_prefix(1);
  const int page = v.size() == 4 ? DigitsValue(v) : -1;
  return page >= 1250 && page <= 1258 ? page : 0;
}

int CharSetCodePageOfName(std::string_view name) {
  if (const int page = WindowsCodePageOfName(name))
    return page;
  const std::string s = UpperAscii(Trim(name));
  if (s == "MACINTOSH" || s == "MACROMAN" || s == "MAC-ROMAN" || s == "MAC ROMAN" || s == "X-MAC-ROMAN")
    return 10000;
  if (s == "KOI8-R" || s == "KOI8R" || s == "KOI8_R")
    return 20866;
  if (s == "KOI8-U" || s == "KOI8U" || s == "KOI8_U")
    return 21866;
  std::string_view v = s;
  if (v.substr(0, 3) != "ISO")
    return 0;
  v.remove_prefix(3);
  if (!v.empty() && (v.front() == '-' || v.front() == '_' || v.front() == ' '))
    v.remove_prefix(1);
  if (v.substr(0, 4) != "8859")
    return 0;
  v.remove_prefix(4);
  if (v.empty() || !(v.front() == '-' || v.front() == '_' || v.front() == ' '))
    return 0;
  v.remove_prefix(1);
  const int part = v.size() <= 2 ? DigitsValue(v) : -1;
  // There is no part 12 (it was to be Devanagari, and never came).
  if (part < 1 || part > 16 || part == 12)
    return 0;
  return 28590 + part;
}

int CodePageOfLanguage(std::string_view language) {
  struct Row {
    const char* Name;
    int CodePage;
  };
  // GEDCOM's language names (with their usual spellings) and the ISO 639
  // codes a locale gives.
  static const Row kRows[] = {
      {"POLISH", 1250},     {"PL", 1250},   {"CZECH", 1250},      {"CS", 1250},      {"SLOVAK", 1250},
      {"SK", 1250},         {"HUNGARIAN", 1250}, {"HU", 1250},    {"SLOVENIAN", 1250}, {"SLOVENE", 1250},
      {"SL", 1250},         {"CROATIAN", 1250}, {"HR", 1250},     {"ROMANIAN", 1250}, {"RO", 1250},
      {"ALBANIAN", 1250},   {"SQ", 1250},
      {"RUSSIAN", 1251},    {"RU", 1251},   {"UKRAINIAN", 1251},  {"UK", 1251},      {"BELARUSIAN", 1251},
      {"BELORUSIAN", 1251}, {"BE", 1251},   {"BULGARIAN", 1251},  {"BG", 1251},      {"SERBIAN", 1251},
      {"SERB", 1251},       {"SR", 1251},   {"MACEDONIAN", 1251}, {"MK", 1251},
      {"GREEK", 1253},      {"EL", 1253},
      {"TURKISH", 1254},    {"TR", 1254},
      {"HEBREW", 1255},     {"HE", 1255},   {"IW", 1255},
      {"ARABIC", 1256},     {"AR", 1256},   {"PERSIAN", 1256},    {"FA", 1256},      {"URDU", 1256},
      {"UR", 1256},
      {"ESTONIAN", 1257},   {"ET", 1257},   {"LATVIAN", 1257},    {"LV", 1257},      {"LITHUANIAN", 1257},
      {"LT", 1257},
      {"VIETNAMESE", 1258}, {"VI", 1258},
  };
  const std::string key = UpperAscii(Trim(language));
  for (const Row& row : kRows)
    if (key == row.Name)
      return row.CodePage;
  return 0;
}

int UserAnsiCodePage() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value)
      continue;
    // The first set variable decides, as it does for the locale itself.
    std::string_view v(value);
    const std::size_t end = v.find_first_of("_.@-");
    const int page = CodePageOfLanguage(v.substr(0, end));
    return page ? page : 1252;
  }
  return 1252;
}

int AnsiCodePageOf(int namedCodePage, std::string_view headerLanguage) {
  if (namedCodePage)
    return namedCodePage;
  if (const int page = CodePageOfLanguage(headerLanguage))
    return page;
  return UserAnsiCodePage();
}
