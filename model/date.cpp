#include "model/date.h"

#include "model/host.h"
#include "model/text_utils.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaxTokens = 15;
constexpr std::size_t kMaxTokenChars = 7;
constexpr long kMaxFieldValue = 65535; // day, month and year are 16-bit

struct Token {
  std::string Chars;
  bool Numeric = true;
  bool Truncated = false; // characters past the seventh were dropped
};

bool IsSeparator(char c) { return c == ' ' || c == '/' || c == '-'; }

// The calendar escape ("@#DJ" ...) that a calendar word of GEDCOM 7 stands
// for ("JULIAN 1401" is "@#DJULIAN@ 1401"); null for any other word.
const char* CalendarWordEscape(std::string_view word) {
  if (word == "GREGORIAN") return "@#DG";
  if (word == "JULIAN") return "@#DJ";
  if (word == "HEBREW") return "@#DH";
  if (word == "FRENCH_R") return "@#DF";
  return nullptr;
}

// Splits the text at blanks, "/" and "-" (runs of separators count as one;
// separators at the ends open no empty token). A calendar escape such as
// "@#DFRENCH R@" is one token up to its closing "@", blanks included, and
// so is a calendar word.
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  Token current;
  bool open = false;
  std::size_t start = 0; // where the open token starts in the text
  auto append = [&](char c, std::size_t at) {
    if (!open) start = at;
    open = true;
    if (c < '0' || c > '9') current.Numeric = false;
    if (current.Chars.size() < kMaxTokenChars)
      current.Chars.push_back(c);
    else
      current.Truncated = true;
  };
  auto close = [&](std::size_t at) {
    if (open && !current.Numeric)
      if (const char* escape = CalendarWordEscape(std::string_view(text).substr(start, at - start))) {
        current.Chars = escape;
        current.Truncated = false;
      }
    if (open && tokens.size() < kMaxTokens) tokens.push_back(current);
    current = Token();
    open = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!open && c == '@' && i + 1 < text.size() && text[i + 1] == '#') {
      const std::size_t end = text.find('@', i + 2);
      if (end != std::string::npos) {
        for (std::size_t k = i; k <= end; ++k) append(text[k], k);
        i = end;
        continue;
      }
    }
    if (IsSeparator(c))
      close(i);
    else
      append(c, i);
  }
  close(text.size());
  return tokens;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

int QualifierOf(const std::string& t) {
  struct Word {
    const char* Plain;
    const char* Dotted;
    int Code;
  };
  static const Word words[] = {
      {"BEF", "BEF.", 1}, {"AFT", "AFT.", 2}, {"BET", "BET.", 3},
      {"ABT", "ABT.", 6}, {"EST", "EST.", 7}, {"CIR", "CIR.", 8},
      {"CAL", "CAL.", 9}, {"INT", "INT.", 10},
  };
  for (const Word& w : words)
    if (t == w.Plain || StartsWith(t, w.Dotted)) return w.Code;
  if (StartsWith(t, "FROM")) return 4;
  if (t == "TO") return 5;
  if (t == "AND") return 11;
  return 0;
}

int CalendarEscapeOf(const std::string& t) {
  static const char* const escapes[] = {"@#DG", "@#DJ", "@#DH",
                                        "@#DF", "@#DR", "@#DU"};
  for (int i = 0; i < 6; ++i)
    if (StartsWith(t, escapes[i])) return i;
  return -1;
}

int MonthOf(const std::string& t, int calendar) {
  if (calendar == WDate::CalendarGregorian || calendar == WDate::CalendarJulian) {
    static const char* const shortNames[] = {"JAN", "FEB", "MAR", "APR",
                                             "MAY", "JUN", "JUL", "AUG",
                                             "SEP", "OCT", "NOV", "DEC"};
    // May has no four-letter form: it is only ever "MAY".
    static const char* const longNames[] = {"JANU", "FEBR", "MARC", "APRI",
                                            nullptr, "JUNE", "JULY", "AUGU",
                                            "SEPT", "OCTO", "NOVE", "DECE"};
    for (int i = 0; i < 12; ++i) {
      if (t == shortNames[i]) return i + 1;
      if (longNames[i] && t.size() >= 4 && t.compare(0, 4, longNames[i]) == 0)
        return i + 1;
    }
  } else if (calendar == WDate::CalendarHebrew) {
    static const char* const names[] = {"TSH", "CSH", "KSL", "TVT", "SHV",
                                        "ADR", "ADS", "NSN", "IYR", "SVN",
                                        "TMZ", "AAV", "ELL"};
    for (int i = 0; i < 13; ++i)
      if (t == names[i]) return i + 1;
  } else if (calendar == WDate::CalendarFrench) {
    static const char* const names[] = {"VEND", "BRUM", "FRIM", "NIVO", "PLUV",
                                        "VENT", "GERM", "FLOR", "PRAI", "MESS",
                                        "THER", "FRUC", "COMP"};
    for (int i = 0; i < 13; ++i)
      if (t.size() >= 4 && t.compare(0, 4, names[i]) == 0) return i + 1;
  }
  return 0;
}

// The value of an all-digit token; more than 7 digits counts as too large
// for any field (the dropped digits must not shrink the number).
long NumberOf(const Token& t) {
  if (t.Truncated) return kMaxFieldValue + 1;
  return std::strtol(t.Chars.c_str(), nullptr, 10);
}

bool IsNumber(const Token& t) {
  return t.Numeric && !t.Chars.empty();
}

class Parser {
public:
  Parser(const std::vector<Token>& tokens, bool& notParsed)
      : tokens_(tokens), notParsed_(notParsed) {}

  std::size_t Remaining() const { return tokens_.size() - pos_; }
  bool AtQualifier(int& code) const {
    if (pos_ >= tokens_.size()) return false;
    code = QualifierOf(tokens_[pos_].Chars);
    return code != 0;
  }
  void Advance() { ++pos_; }

  void ParsePart(DateRec& part) {
    part = DateRec();
    if (pos_ < tokens_.size()) {
      const int calendar = CalendarEscapeOf(tokens_[pos_].Chars);
      if (calendar >= 0) {
        part.Calendar = static_cast<std::uint8_t>(calendar);
        ++pos_;
      }
    }
    if (Remaining() >= 3 && IsNumber(tokens_[pos_]) &&
        IsNumber(tokens_[pos_ + 1]) && IsNumber(tokens_[pos_ + 2])) {
      // Month, day, year as in 12/25/1900.
      const long month = NumberOf(tokens_[pos_]);
      const long day = NumberOf(tokens_[pos_ + 1]);
      const long year = NumberOf(tokens_[pos_ + 2]);
      if (month < 1 || month > 12) return;
      part.Month = static_cast<std::uint16_t>(month);
      if (day < 1 || day > 31) return;
      part.Day = static_cast<std::uint16_t>(day);
      if (year > kMaxFieldValue) {
        notParsed_ = true;
        return;
      }
      part.Year = static_cast<std::uint16_t>(year);
      pos_ += 3;
      return;
    }
    if (Remaining() >= 2 && IsNumber(tokens_[pos_]) &&
        IsNumber(tokens_[pos_ + 1])) {
      // A year and its dual year as in 1693/94: the year alone, the dual
      // year left to the second part (as after a day and a month).
      if (NumberOf(tokens_[pos_]) >= 32) {
        const long year = NumberOf(tokens_[pos_]);
        if (year > kMaxFieldValue) {
          notParsed_ = true;
          return;
        }
        part.Year = static_cast<std::uint16_t>(year);
        ++pos_;
        return;
      }
      // Month and year as in 5 1900.
      const long month = NumberOf(tokens_[pos_]);
      const long year = NumberOf(tokens_[pos_ + 1]);
      if (month < 1 || month > 12) return;
      part.Month = static_cast<std::uint16_t>(month);
      if (year > kMaxFieldValue) {
        notParsed_ = true;
        return;
      }
      part.Year = static_cast<std::uint16_t>(year);
      pos_ += 2;
      return;
    }
    while (pos_ < tokens_.size()) {
      const Token& t = tokens_[pos_];
      if (QualifierOf(t.Chars) != 0) return;
      if (IsNumber(t)) {
        const long n = NumberOf(t);
        std::uint16_t* field;
        if (n >= 32)
          field = &part.Year;
        else if (part.Day == 0)
          field = &part.Day;
        else if (part.Month != 0)
          field = &part.Year;
        else if (n < 13)
          field = &part.Month;
        else
          field = &part.Year;
        if (*field != 0) return;
        if (n > kMaxFieldValue) {
          notParsed_ = true;
          return;
        }
        *field = static_cast<std::uint16_t>(n);
      } else {
        if (part.Month != 0) return;
        const int month = MonthOf(t.Chars, part.Calendar);
        if (month == 0) {
          notParsed_ = true;
          return;
        }
        part.Month = static_cast<std::uint16_t>(month);
      }
      ++pos_;
    }
  }

private:
  const std::vector<Token>& tokens_;
  bool& notParsed_;
  std::size_t pos_ = 0;
};

// The forms most dates take, read without splitting the text into tokens:
// an optional BEF, AFT, ABT, EST, CIR or CAL, then a year of 32 or more with
// up to four digits, a month and such a year, or a day 1-31, a month and
// such a year, single blanks between, upper case. False for every other
// text, which the full reading then takes; where it answers true, the
// qualifier and the first part are those the full reading gives.
bool ParseCommonForm(std::string_view t, std::uint8_t& qualifier, DateRec& part) {
  if (t.empty() || t.size() > 20) return false;
  std::string_view words[4];
  int count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= t.size(); ++i) {
    if (i == t.size() || t[i] == ' ') {
      if (i == start || count == 4) return false;
      words[count++] = t.substr(start, i - start);
      start = i + 1;
    } else if (!((t[i] >= 'A' && t[i] <= 'Z') || (t[i] >= '0' && t[i] <= '9'))) {
      return false;
    }
  }
  // Of the full reading's qualifiers only those that stand alone before one
  // date (no BET ... AND, FROM ... TO or INT with its text).
  // Three letters as one number, to be found among the words' numbers.
  const auto word3 = [](std::string_view w) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(w[0])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(w[1])) << 8 | static_cast<unsigned char>(w[2]);
  };
  constexpr auto kWord = [](const char (&w)[4]) {
    return static_cast<std::uint32_t>(w[0]) << 16 | static_cast<std::uint32_t>(w[1]) << 8 | static_cast<std::uint32_t>(w[2]);
  };
  int at = 0;
  std::uint8_t code = 0;
  if (words[0].size() == 3) {
    switch (word3(words[0])) {
    case kWord("BEF"): code = 1; break;
    case kWord("AFT"): code = 2; break;
    case kWord("ABT"): code = 6; break;
    case kWord("EST"): code = 7; break;
    case kWord("CIR"): code = 8; break;
    case kWord("CAL"): code = 9; break;
    default: break;
    }
    at = code != 0 ? 1 : 0;
  }
  const auto number = [](std::string_view w, long& value) {
    if (w.empty() || w.size() > 4) return false;
    value = 0;
    for (const char c : w) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  // The three-letter month names of the full reading.
  const auto month = [&word3, &kWord](std::string_view w) {
    if (w.size() != 3) return 0;
    switch (word3(w)) {
    case kWord("JAN"): return 1;
    case kWord("FEB"): return 2;
    case kWord("MAR"): return 3;
    case kWord("APR"): return 4;
    case kWord("MAY"): return 5;
    case kWord("JUN"): return 6;
    case kWord("JUL"): return 7;
    case kWord("AUG"): return 8;
    case kWord("SEP"): return 9;
    case kWord("OCT"): return 10;
    case kWord("NOV"): return 11;
    case kWord("DEC"): return 12;
    default: return 0;
    }
  };
  long day = 0;
  long year = 0;
  int mon = 0;
  switch (count - at) {
  case 1:
    if (!number(words[at], year)) return false;
    break;
  case 2:
    mon = month(words[at]);
    if (mon == 0 || !number(words[at + 1], year)) return false;
    break;
  case 3:
    if (words[at].size() > 2 || !number(words[at], day) || day < 1 || day > 31) return false;
    mon = month(words[at + 1]);
    if (mon == 0 || !number(words[at + 2], year)) return false;
    break;
  default:
    return false;
  }
  if (year < 32) return false;
  qualifier = code;
  part.Day = static_cast<std::uint16_t>(day);
  part.Month = static_cast<std::uint16_t>(mon);
  part.Year = static_cast<std::uint16_t>(year);
  return true;
}

const char* const kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr",
                                           "May", "Jun", "Jul", "Aug",
                                           "Sep", "Oct", "Nov", "Dec"};

// Order of two equal-day dates by their qualifiers; rows and columns are
// none, BEF, AFT, ABT, EST, CIR, CAL.
int QualifierIndex(int q) {
  switch (q) {
  case 0: return 0;
  case 1: return 1;
  case 2: return 2;
  case 6: return 3;
  case 7: return 4;
  case 8: return 5;
  case 9: return 6;
  default: return -1;
  }
}

constexpr int kQualifierOrder[7][7] = {
    {0, 1, -1, 1, 1, 1, 1},        // none
    {-1, 0, -1, -1, -1, -1, -1},   // BEF
    {1, 1, 0, 1, 1, 1, 1},         // AFT
    {-1, 1, -1, 0, 0, 0, 0},       // ABT
    {-1, 1, -1, 0, 0, 1, 1},       // EST
    {-1, 1, -1, 0, -1, 0, 1},      // CIR
    {-1, 1, -1, 0, -1, -1, 0},     // CAL
};

// One month on or back, rolling the year at the ends; a date without a
// year keeps none. False when the year would leave 1..65535.
bool NextMonth(DateRec& part, bool hasYear) {
  if (part.Month < 12) {
    ++part.Month;
    return true;
  }
  if (hasYear) {
    if (part.Year >= kMaxFieldValue) return false;
    ++part.Year;
  }
  part.Month = 1;
  return true;
}

bool PreviousMonth(DateRec& part, bool hasYear) {
  if (part.Month > 1) {
    --part.Month;
    return true;
  }
  if (hasYear) {
    if (part.Year <= 1) return false;
    --part.Year;
  }
  part.Month = 12;
  return true;
}

} // namespace

WDate::WDate(const std::string& text) { SetDateText(text); }

void WDate::ClearAll() {
  qualifier_ = 0;
  secondQualifier_ = 0;
  first_ = DateRec();
  second_ = DateRec();
  text_.clear();
  valueSize_ = std::string::npos;
  noDate_ = false;
  notParsed_ = false;
}

void WDate::SetDateText(const std::string& text) {
  ClearAll();
  if (text.empty()) {
    noDate_ = true;
    return;
  }
  if (text == "TODAY") {
    const WCalendarDay today = Host().Today();
    std::string formatted = std::to_string(today.Day) + " " +
                            MonthAbbreviation(today.Month) + " ";
    std::string year = std::to_string(today.Year);
    if (today.Year >= 0 && year.size() < 4) year.insert(0, 4 - year.size(), '0');
    formatted += year;
    text_ = UpperCaseByTable(formatted);
    if (today.Day >= 1 && today.Day <= 31 && today.Month >= 1 &&
        today.Month <= 12 && today.Year >= 1 && today.Year <= kMaxFieldValue) {
      first_.Day = static_cast<std::uint16_t>(today.Day);
      first_.Month = static_cast<std::uint16_t>(today.Month);
      first_.Year = static_cast<std::uint16_t>(today.Year);
    } else {
      // A clock that gives no calendar day: read what it gave as a text.
      Parse();
    }
    return;
  }
  text_ = UpperCaseByTable(text);
  Parse();
}

void WDate::SetDateText(const std::string& text, const std::string& phrase) {
  if (phrase.empty()) {
    SetDateText(text);
    return;
  }
  const std::string shown = "(" + phrase + ")";
  if (text.empty()) {
    // What a text of the phrase alone gives, shown in its own letters.
    SetDateText(shown);
    text_ = shown;
    return;
  }
  SetDateText(text);
  valueSize_ = text_.size();
  text_ += " " + shown;
}

void WDate::Parse() {
  if (ParseCommonForm(text_, qualifier_, first_)) return;
  const std::vector<Token> tokens = Tokenize(text_);
  bool notParsed = false;
  Parser parser(tokens, notParsed);
  int code = 0;
  if (parser.AtQualifier(code)) {
    qualifier_ = static_cast<std::uint8_t>(code);
    parser.Advance();
  }
  // A word the first part could not place stays where it is, so the second
  // part starts on it again (under its own calendar, which may know it).
  parser.ParsePart(first_);
  if (parser.AtQualifier(code)) {
    secondQualifier_ = static_cast<std::uint8_t>(code);
    parser.Advance();
  }
  if (parser.Remaining() > 0) parser.ParsePart(second_);
  notParsed_ = notParsed;
}

void WDate::SetDayMonthYear(int day, int month, int year) {
  std::string text;
  if (day != 0) text += std::to_string(day) + " ";
  if (month >= 1 && month <= 12)
    text += UpperCaseByTable(MonthAbbreviation(month)) + " ";
  text += std::to_string(year);
  SetDateText(text);
}

std::string WDate::GetDateDisplayText() const {
  if (noDate_ || notParsed_) return text_;
  std::string out;
  switch (qualifier_) {
  case QualBEF: out = "Bef "; break;
  case QualAFT: out = "Aft "; break;
  case QualABT: out = "Abt "; break;
  case QualEST: out = "Est "; break;
  case QualCIR: out = "Cir "; break;
  case QualCAL: out = "Cal "; break;
  case QualSay: out = "Say "; break;
  default: break;
  }
  if (first_.Day != 0) out += std::to_string(first_.Day) + " ";
  if (first_.Month >= 1 && first_.Month <= 12)
    out += MonthAbbreviation(first_.Month) + " ";
  if (first_.Year != 0) out += std::to_string(first_.Year);
  if (first_.BC == 1) out += " BC";
  if (second_.Year != 0) {
    out += "/" + std::to_string(second_.Year);
    if (second_.BC == 1) out += " BC";
  }
  return out;
}

int WDate::GetYear() const { return noDate_ ? 0 : first_.Year; }
int WDate::GetMonth() const { return noDate_ ? 0 : first_.Month; }
int WDate::GetDay() const { return noDate_ ? 0 : first_.Day; }
std::string WDate::GetMonthName() const { return MonthAbbreviation(GetMonth()); }
int WDate::GetQualifier() const { return noDate_ ? 0 : qualifier_; }
int WDate::GetSecondQualifier() const { return noDate_ ? 0 : secondQualifier_; }

std::string WDate::GetQualifierLetter() const {
  switch (GetQualifier()) {
  case QualBEF: return "b";
  case QualAFT: return "a";
  case QualABT:
  case QualCIR: return "c";
  case QualEST: return "e";
  default: return std::string();
  }
}

int WDate::CompareDate(const WDate* other) const {
  if (other == nullptr || noDate_ || other->noDate_) return -2;
  const bool parsed = !notParsed_;
  const bool otherParsed = !other->notParsed_;
  if (parsed && otherParsed) return CompareParsed(first_, qualifier_, other->first_, other->qualifier_);
  if (parsed) return 1;
  if (otherParsed) return -1;
  return CompareBytes(text_, other->text_);
}

int WDate::CompareParsed(const DateRec& a, int qualifierA, const DateRec& b, int qualifierB) {
  if (a.Year != b.Year) return a.Year < b.Year ? -1 : 1;
  if (a.Month != b.Month) return a.Month < b.Month ? -1 : 1;
  if (a.Day != b.Day) return a.Day < b.Day ? -1 : 1;
  return CompareQualifiers(qualifierA, qualifierB);
}

int WDate::CompareQualifiers(int a, int b) {
  const int row = QualifierIndex(a);
  const int column = QualifierIndex(b);
  if (row < 0 || column < 0) return 0;
  return kQualifierOrder[row][column];
}

std::int32_t WDate::DayNumber(int precision) const {
  if (noDate_) return 0;
  return DayNumberOf(first_.Year, first_.Month, first_.Day, precision);
}

std::int32_t WDate::DayNumberOf(int year, int month, int day, int precision) {
  static const int daysBefore[] = {0,   31,  59,  90,  120, 151,
                                   181, 212, 243, 273, 304, 334};
  const long y = year;
  const int m = month;
  const long prior = y - 1;
  // C++ division truncates toward zero, as the count wants for year 0.
  long n = 365 * prior + prior / 4 - prior / 100 + prior / 400;
  if (m >= 3 && IsLeapYear(static_cast<int>(y))) n += 1;
  if (precision >= 1 && m >= 2 && m <= 12) n += daysBefore[m - 1];
  if (precision >= 2) n += day;
  return static_cast<std::int32_t>(n);
}

WDateParts WDate::GetParts() const {
  WDateParts parts;
  parts.HasDate = !noDate_;
  parts.HasText = !text_.empty();
  parts.Parsed = !notParsed_;
  parts.Plain = qualifier_ == 0 && second_.Year == 0;
  if (!noDate_) {
    parts.Year = first_.Year;
    parts.Month = first_.Month;
    parts.Day = first_.Day;
  }
  return parts;
}

bool WDate::ReadCommonParts(std::string_view text, WDateParts& parts) {
  // The upper-cased text SetDateText reads; a common form is at most 20
  // letters, digits and blanks, which upper-case as plain ASCII. A run of
  // blanks splits the words as one blank does, so it is read as one.
  char upper[20];
  std::size_t size = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' && size > 0 && upper[size - 1] == ' ') continue;
    if (size == sizeof upper) return false;
    if (c >= 'a' && c <= 'z')
      upper[size++] = static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ')
      upper[size++] = c;
    else
      return false;
  }
  std::uint8_t qualifier = 0;
  DateRec part;
  if (!ParseCommonForm(std::string_view(upper, size), qualifier, part)) return false;
  parts.HasDate = parts.HasText = parts.Parsed = true;
  parts.Plain = qualifier == 0;
  parts.Year = part.Year;
  parts.Month = part.Month;
  parts.Day = part.Day;
  return true;
}

bool WDate::StepDays(long long n) {
  if (noDate_ || first_.Day == 0 || first_.Month == 0) return false;
  DateRec part = first_;
  const bool forward = n >= 0;
  long long count = n < 0 ? -n : n;
  const bool hasYear = part.Year != 0;
  // Without a year the days run round one (leap) year for ever; once any
  // odd day or month has been worked off, whole rounds change nothing.
  constexpr long long kSettle = 70000;
  if (!hasYear && count > kSettle) count = kSettle + (count - kSettle) % 366;
  for (long long i = 0; i < count; ++i) {
    if (forward) {
      if (part.Day >= DaysInMonth(part.Month, part.Year)) {
        if (!NextMonth(part, hasYear)) return false;
        part.Day = 1;
      } else {
        ++part.Day;
      }
    } else {
      if (part.Day > 1) {
        --part.Day;
      } else {
        if (!PreviousMonth(part, hasYear)) return false;
        part.Day = static_cast<std::uint16_t>(DaysInMonth(part.Month, part.Year));
      }
    }
  }
  first_ = part;
  return true;
}

bool WDate::StepMonths(long long n) {
  if (noDate_ || first_.Month == 0) return false;
  DateRec part = first_;
  const bool forward = n >= 0;
  long long count = n < 0 ? -n : n;
  const bool hasYear = part.Year != 0;
  constexpr long long kSettle = 100;
  if (!hasYear && count > kSettle) count = kSettle + (count - kSettle) % 12;
  for (long long i = 0; i < count; ++i) {
    if (!(forward ? NextMonth(part, hasYear) : PreviousMonth(part, hasYear)))
      return false;
    const int length = DaysInMonth(part.Month, part.Year);
    if (part.Day > length) part.Day = static_cast<std::uint16_t>(length);
  }
  first_ = part;
  return true;
}

bool WDate::AddDays(int n) { return StepDays(n); }
bool WDate::SubtractDays(int n) { return StepDays(-static_cast<long long>(n)); }
bool WDate::AddMonths(int n) { return StepMonths(n); }
bool WDate::SubtractMonths(int n) {
  return StepMonths(-static_cast<long long>(n));
}
bool WDate::AddYears(int n) { return ShiftYears(n); }
bool WDate::SubtractYears(int n) { return ShiftYears(-static_cast<long long>(n)); }

bool WDate::ShiftYears(long long n) {
  if (noDate_ || first_.Year == 0) return false;
  const long long year = first_.Year + n;
  if (year < 1 || year > kMaxFieldValue) return false;
  first_.Year = static_cast<std::uint16_t>(year);
  return true;
}

WDate& WDate::SetDay(int value) {
  if (!noDate_ && value >= 0 && value <= kMaxFieldValue)
    first_.Day = static_cast<std::uint16_t>(value);
  return *this;
}

WDate& WDate::SetMonth(int value) {
  if (!noDate_ && value >= 0 && value <= kMaxFieldValue)
    first_.Month = static_cast<std::uint16_t>(value);
  return *this;
}

std::string WDate::MonthAbbreviation(int month) {
  if (month < 1 || month > 12) return std::string();
  return kMonthAbbreviations[month - 1];
}

bool WDate::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int WDate::DaysInMonth(int month, int year) {
  static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  if (month == 2 && IsLeapYear(year)) return 29;
  return lengths[month - 1];
}
