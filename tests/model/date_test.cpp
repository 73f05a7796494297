#include "model/date.h"

#include "model/host.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ParseCase {
  const char* Text;
  bool Parsed;
  int Qualifier, SecondQualifier, Calendar, Day, Month, Year, SecondYear;
  const char* Display;
};

// A date as the derived readers build it: parts filled directly.
class FilledDate : public WDate {
public:
  FilledDate(std::uint8_t qualifier, DateRec first, DateRec second = DateRec()) {
    SetNoDateFlag(false);
    SetQualifierCode(qualifier);
    MutableFirstPart() = first;
    MutableSecondPart() = second;
  }
};

struct FixedClock : WHost {
  WCalendarDay Today() const override { return {2024, 3, 5}; }
};

// A table of near forms of the common ones, then every date of the real
// GEDCOM files.
std::vector<std::string> DateTexts() {
  std::vector<std::string> texts = {"1850", "31", "32", "ABT 1850", "abt 1850", "CAL 12 SEP 1850",
                                    "12 SEP 1850", "0 SEP 1850", "32 SEP 1850", "SEP 12", "SEP 1850",
                                    "12 SEPT 1850", "12 MAY 0999", "12345", "AFT 9999", "INT 1850",
                                    "ABT", "ABT BEF 1850", "1 2 1850", "12 SEP 1850 1851", "MAY 31",
                                    "BEF 01 JAN 1900", "EST 001 JAN 1900"};
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(QM_TESTDATA_DIR) + "/gedcom")) {
    if (entry.path().extension() != ".ged")
      continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      if (line.size() > 7 && line.compare(0, 7, "2 DATE ") == 0)
        texts.push_back(line.substr(7));
    }
  }
  EXPECT_GT(files, 10u) << "the real GEDCOM files of tests/data are missing";
  return texts;
}

// Every date of the real GEDCOM files and a table of near forms read the
// same as the same text with its blanks doubled (runs of separators count as
// one), which the common forms' shortcut does not take.
TEST(DateParse, CommonFormsReadAsTheFullReadingReadsThem) {
  const std::vector<std::string> texts = DateTexts();
  ASSERT_GT(texts.size(), 100u);
  for (const std::string& text : texts) {
    std::string spaced;
    for (const char c : text)
      spaced += c == ' ' ? std::string("  ") : std::string(1, c);
    const WDate a(text);
    const WDate b(spaced);
    const DateRec& p = a.FirstPart();
    const DateRec& q = b.FirstPart();
    ASSERT_EQ(std::vector<int>({a.HasDate(), a.IsParsed(), a.GetQualifier(), a.GetSecondQualifier(), p.Calendar,
                                p.Day, p.Month, p.Year, a.SecondPart().Year}),
              std::vector<int>({b.HasDate(), b.IsParsed(), b.GetQualifier(), b.GetSecondQualifier(), q.Calendar,
                                q.Day, q.Month, q.Year, b.SecondPart().Year}))
        << text;
  }
}

// The parts of a common form read without a date object are those of the
// date its text gives, blanks doubled or not, in either case; any other
// text is left to the full reading.
TEST(DateParse, CommonPartsAreThePartsOfTheDateTheTextGives) {
  std::vector<std::string> texts = DateTexts();
  ASSERT_GT(texts.size(), 100u);
  const std::size_t shared = texts.size();
  for (std::size_t k = 0; k < shared; ++k) {
    std::string spaced, lower;
    for (const char c : texts[k]) {
      spaced += c == ' ' ? std::string("  ") : std::string(1, c);
      lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    texts.push_back(spaced);
    texts.push_back(lower);
  }
  const auto fields = [](const WDateParts& p) {
    return std::vector<int>({p.HasDate, p.HasText, p.Parsed, p.Plain, p.Year, p.Month, p.Day});
  };
  std::size_t read = 0;
  for (const std::string& text : texts) {
    WDateParts parts;
    if (!WDate::ReadCommonParts(text, parts))
      continue;
    ++read;
    ASSERT_EQ(fields(parts), fields(WDate(text).GetParts())) << text;
  }
  EXPECT_GT(read, shared / 2) << "most dates of the files are of the common forms";
  // Read: the common forms with runs of blanks and small letters. Left to
  // the full reading: today's date, a dual year, a four-letter month, a
  // range, a tab or a blank at an end, a text of more than 20 characters.
  for (const char* text : {"bef  1461", "12  Sep 1850", "abt 1850", "CAL 1 JAN 1900", "MAY 1850",
                           "ABT        1 JAN      1900"}) {
    WDateParts parts;
    EXPECT_TRUE(WDate::ReadCommonParts(text, parts)) << text;
  }
  for (const char* text : {"TODAY", "today", "1 JAN 1900/01", "12 SEPT 1850", "BET 1900 AND 1910", "1850\t",
                           " 1850", "1850 ", "", "@#DJULIAN@ 1850", "1 JAN 19000"}) {
    WDateParts parts;
    EXPECT_FALSE(WDate::ReadCommonParts(text, parts)) << text;
  }
}

} // namespace

TEST(Date, ParsesTextsIntoPartsAndDisplayForm) {
  const std::vector<ParseCase> cases = {
      // text, parsed, qual, qual2, calendar, day, month, year, year2, display
      {"1 JAN 1900", true, 0, 0, 0, 1, 1, 1900, 0, "1 Jan 1900"},
      {"JAN 1900", true, 0, 0, 0, 0, 1, 1900, 0, "Jan 1900"},
      {"1900", true, 0, 0, 0, 0, 0, 1900, 0, "1900"},
      {"15", true, 0, 0, 0, 15, 0, 0, 0, "15 "},
      {"40", true, 0, 0, 0, 0, 0, 40, 0, "40"},
      {"5 1900", true, 0, 0, 0, 0, 5, 1900, 0, "May 1900"},
      // A dual year, after a day and month or alone: the year, and the
      // dual year as the second part's.
      {"1 JAN 1750/51", true, 0, 0, 0, 1, 1, 1750, 51, "1 Jan 1750/51"},
      {"1750/51", true, 0, 0, 0, 0, 0, 1750, 51, "1750/51"},
      {"1693/94", true, 0, 0, 0, 0, 0, 1693, 94, "1693/94"},
      {"1693/4", true, 0, 0, 0, 0, 0, 1693, 0, "1693"},
      {"12/1900", true, 0, 0, 0, 0, 12, 1900, 0, "Dec 1900"},
      {"12/25/1900", true, 0, 0, 0, 25, 12, 1900, 0, "25 Dec 1900"},
      {"25/12/1900", true, 0, 0, 0, 0, 0, 0, 0, ""},
      {"12-25-1900", true, 0, 0, 0, 25, 12, 1900, 0, "25 Dec 1900"},
      // Qualifiers and ranges.
      {"abt 1850", true, 6, 0, 0, 0, 0, 1850, 0, "Abt 1850"},
      {"BEF. 1900", true, 1, 0, 0, 0, 0, 1900, 0, "Bef 1900"},
      {"AFT 3 MAR 1700", true, 2, 0, 0, 3, 3, 1700, 0, "Aft 3 Mar 1700"},
      {"EST 1800", true, 7, 0, 0, 0, 0, 1800, 0, "Est 1800"},
      {"CIR. 1800", true, 8, 0, 0, 0, 0, 1800, 0, "Cir 1800"},
      {"CAL 1800", true, 9, 0, 0, 0, 0, 1800, 0, "Cal 1800"},
      {"INT 1800", true, 10, 0, 0, 0, 0, 1800, 0, "1800"},
      {"BET 1900 AND 1910", true, 3, 11, 0, 0, 0, 1900, 1910, "1900/1910"},
      {"FROM 2 JAN 1900 TO 1910", true, 4, 5, 0, 2, 1, 1900, 1910, "2 Jan 1900/1910"},
      {"ABT", true, 6, 0, 0, 0, 0, 0, 0, "Abt "},
      {"BEFORE 1900", false, 0, 0, 0, 0, 0, 0, 0, "BEFORE 1900"},
      // Calendars; the French escape holds a blank and still counts as one.
      {"@#DHEBREW@ 1 TSH 5760", true, 0, 0, 2, 1, 1, 5760, 0, "1 Jan 5760"},
      {"@#DJULIAN@ 5 MAR 1700", true, 0, 0, 1, 5, 3, 1700, 0, "5 Mar 1700"},
      {"@#DFRENCH R@ 1 VEND 10", true, 0, 0, 3, 1, 1, 10, 0, "1 Jan 10"},
      {"@#DHEBREW@ 1 ELL 5760", true, 0, 0, 2, 1, 13, 5760, 0, "1 5760"},
      // The calendar words of GEDCOM 7 read as the escapes; a word that only
      // begins like one (or shares its first seven letters) is no calendar.
      {"JULIAN 1401", true, 0, 0, 1, 0, 0, 1401, 0, "1401"},
      {"HEBREW 8 NSN 5760", true, 0, 0, 2, 8, 8, 5760, 0, "8 Aug 5760"},
      {"FRENCH_R 1 VEND 10", true, 0, 0, 3, 1, 1, 10, 0, "1 Jan 10"},
      {"gregorian 2 feb 1900", true, 0, 0, 0, 2, 2, 1900, 0, "2 Feb 1900"},
      {"BET JULIAN 1400 AND GREGORIAN 1600", true, 3, 11, 1, 0, 0, 1400, 1600, "1400/1600"},
      {"JULIANA 1401", false, 0, 0, 0, 0, 0, 0, 0, "JULIANA 1401"},
      {"GREGORIANS 1900", false, 0, 0, 0, 0, 0, 0, 0, "GREGORIANS 1900"},
      // Before the common era, as GEDCOM 7 (BCE) and 5.5.1 (B.C.) write it:
      // the year read, the date not parsed.
      {"1401 BCE", false, 0, 0, 0, 0, 0, 1401, 0, "1401 BCE"},
      {"1401 B.C.", false, 0, 0, 0, 0, 0, 1401, 0, "1401 B.C."},
      // A month word the calendar does not know: not parsed, and the second
      // part starts on that word again under the default calendar.
      {"@#DHEBREW@ 1 JAN 5760", false, 0, 0, 2, 1, 0, 0, 5760, "@#DHEBREW@ 1 JAN 5760"},
      {"@#DROMAN@ 1 JAN 50", false, 0, 0, 4, 1, 0, 0, 50, "@#DROMAN@ 1 JAN 50"},
      // Month names.
      {"JANUARY 1900", true, 0, 0, 0, 0, 1, 1900, 0, "Jan 1900"},
      {"SEPTEMBER", true, 0, 0, 0, 0, 9, 0, 0, "Sep "},
      {"JA 1900", false, 0, 0, 0, 0, 0, 0, 0, "JA 1900"},
      {"MAYBE 1900", false, 0, 0, 0, 0, 0, 0, 0, "MAYBE 1900"},
      {"1 JAN 1900 XYZ", false, 0, 0, 0, 1, 1, 1900, 0, "1 JAN 1900 XYZ"},
      // Padding and stray separators.
      {"        1831", true, 0, 0, 0, 0, 0, 1831, 0, "1831"},
      {"BEF  8 JUL 1337", true, 1, 0, 0, 8, 7, 1337, 0, "Bef 8 Jul 1337"},
      {"1900 ", true, 0, 0, 0, 0, 0, 1900, 0, "1900"},
      {"/12//1900/", true, 0, 0, 0, 0, 12, 1900, 0, "Dec 1900"},
      {"   ", true, 0, 0, 0, 0, 0, 0, 0, ""},
      // Numbers too large for their 16-bit field never wrap.
      {"1 JAN 65535", true, 0, 0, 0, 1, 1, 65535, 0, "1 Jan 65535"},
      {"1 JAN 65536", false, 0, 0, 0, 1, 1, 0, 0, "1 JAN 65536"},
      {"12/25/70000", false, 0, 0, 0, 25, 12, 0, 0, "12/25/70000"},
      {"5 70000", false, 0, 0, 0, 0, 5, 0, 0, "5 70000"},
      {"1 JAN 19000000", false, 0, 0, 0, 1, 1, 0, 0, "1 JAN 19000000"},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.Text);
    WDate date(c.Text);
    EXPECT_TRUE(date.HasDate());
    EXPECT_EQ(date.IsParsed(), c.Parsed);
    EXPECT_EQ(date.GetQualifier(), c.Qualifier);
    EXPECT_EQ(date.GetSecondQualifier(), c.SecondQualifier);
    EXPECT_EQ(date.FirstPart().Calendar, c.Calendar);
    EXPECT_EQ(date.GetDay(), c.Day);
    EXPECT_EQ(date.GetMonth(), c.Month);
    EXPECT_EQ(date.GetYear(), c.Year);
    EXPECT_EQ(date.SecondPart().Year, c.SecondYear);
    EXPECT_EQ(date.HasSecondPart(), c.SecondYear != 0);
    EXPECT_EQ(date.GetDateDisplayText(), c.Display);
  }
}

TEST(Date, StoresTextUpperCased) {
  EXPECT_EQ(WDate("abt 1850").GetDateText(), "ABT 1850");
  // Windows-1252 letters fold too (e with acute to E with acute).
  EXPECT_EQ(WDate("été").GetDateText(), "ÉTÉ");
}

TEST(Date, EmptyTextHasNoDate) {
  WDate date("");
  EXPECT_FALSE(date.HasDate());
  EXPECT_TRUE(date.IsParsed());
  EXPECT_EQ(date.GetYear(), 0);
  EXPECT_EQ(date.GetQualifier(), 0);
  EXPECT_EQ(date.GetDateText(), "");
  EXPECT_EQ(date.GetDateDisplayText(), "");
  EXPECT_EQ(date.GetMonthName(), "");
  EXPECT_EQ(date.DayNumber(2), 0);

  // Setting a text again replaces everything the earlier one left.
  WDate reused("ABT 1 JAN 1900 XYZ");
  reused.SetDateText("1900");
  EXPECT_TRUE(reused.IsParsed());
  EXPECT_EQ(reused.GetQualifier(), 0);
  EXPECT_EQ(reused.GetDay(), 0);
  reused.SetDateText("");
  EXPECT_FALSE(reused.HasDate());
  EXPECT_EQ(reused.GetYear(), 0);
}

TEST(Date, OverlongTextIsBounded) {
  // More tokens than are kept: the extra ones are ignored.
  std::string manyTokens;
  for (int i = 0; i < 200; ++i) manyTokens += "1 ";
  WDate many(manyTokens);
  EXPECT_TRUE(many.IsParsed());
  EXPECT_EQ(many.GetYear(), 1);
  EXPECT_EQ(many.SecondPart().Year, 1);

  // Tokens 16 onwards are never read, so a bad word there does no harm.
  WDate late("1 JAN 1900 1 1 1 1 1 1 1 1 1 1 1 1 XYZ");
  EXPECT_TRUE(late.IsParsed());
  EXPECT_EQ(late.GetYear(), 1900);

  const std::string longWord(5000, 'x');
  WDate word(longWord);
  EXPECT_FALSE(word.IsParsed());
  EXPECT_EQ(word.GetDateText(), std::string(5000, 'X'));

  // An escape that never closes ends at the next blank like any token,
  // rather than swallowing the rest of the text.
  WDate unclosed("@#DJULIAN 1 JAN 1900");
  EXPECT_TRUE(unclosed.IsParsed());
  EXPECT_EQ(unclosed.FirstPart().Calendar, WDate::CalendarJulian);
  EXPECT_EQ(unclosed.GetYear(), 1900);
}

TEST(Date, TodayComesFromTheHostClock) {
  FixedClock clock;
  SetHost(&clock);
  WDate today("TODAY");
  WDate lower("today");
  SetHost(nullptr);
  EXPECT_TRUE(today.HasDate());
  EXPECT_TRUE(today.IsParsed());
  EXPECT_EQ(today.GetDateText(), "5 MAR 2024");
  EXPECT_EQ(today.GetDay(), 5);
  EXPECT_EQ(today.GetMonth(), 3);
  EXPECT_EQ(today.GetYear(), 2024);
  // Only the exact upper-case word means today.
  EXPECT_FALSE(lower.IsParsed());
}

TEST(Date, SetDayMonthYearBuildsAndParsesText) {
  WDate date;
  date.SetDayMonthYear(24, 8, 1965);
  EXPECT_EQ(date.GetDateText(), "24 AUG 1965");
  EXPECT_EQ(date.GetDay(), 24);
  date.SetDayMonthYear(0, 0, 1965);
  EXPECT_EQ(date.GetDateText(), "1965");
  date.SetDayMonthYear(0, 13, 1900);
  EXPECT_EQ(date.GetDateText(), "1900");
  date.SetDayMonthYear(5, 3, 0);
  EXPECT_EQ(date.GetDateText(), "5 MAR 0");
  EXPECT_EQ(date.GetYear(), 0);
  EXPECT_EQ(date.GetMonth(), 3);
  // A year the field cannot hold is refused, not wrapped.
  date.SetDayMonthYear(1, 1, 70000);
  EXPECT_FALSE(date.IsParsed());
  EXPECT_EQ(date.GetYear(), 0);
}

TEST(Date, QualifierLetterAndMonthName) {
  const std::pair<const char*, const char*> letters[] = {
      {"BEF 1900", "b"}, {"AFT 1900", "a"}, {"ABT 1900", "c"}, {"CIR 1900", "c"},
      {"EST 1900", "e"}, {"CAL 1900", ""},  {"BET 1900 AND 1901", ""},
      {"1900", ""},      {"", ""}};
  for (const auto& [text, letter] : letters)
    EXPECT_EQ(WDate(text).GetQualifierLetter(), letter) << text;
  EXPECT_EQ(WDate("1 DEC 1900").GetMonthName(), "Dec");
  EXPECT_EQ(WDate("@#DHEBREW@ ELL 5760").GetMonthName(), "");
}

TEST(Date, DisplayFormOfFilledParts) {
  DateRec bc;
  bc.BC = 1;
  bc.Year = 44;
  EXPECT_EQ(FilledDate(0, bc).GetDateDisplayText(), "44 BC");
  DateRec dual;
  dual.Year = 1711;
  dual.BC = 1;
  EXPECT_EQ(FilledDate(0, bc, dual).GetDateDisplayText(), "44 BC/1711 BC");
  DateRec say;
  say.Year = 1850;
  EXPECT_EQ(FilledDate(WDate::QualSay, say).GetDateDisplayText(), "Say 1850");
  DateRec odd;
  odd.Month = 29; // a code outside 1-12 is left out of the display
  odd.Year = 1850;
  EXPECT_EQ(FilledDate(WDate::QualAFT, odd).GetDateDisplayText(), "Aft 1850");
}

TEST(Date, CompareDateOrdersAndIsAntisymmetric) {
  struct Case {
    const char* A;
    const char* B;
    int Expected;
  };
  const Case cases[] = {
      {"1900", "ABT 1900", 1},
      {"BEF 1900", "1900", -1},
      {"1 JAN 1900", "JAN 1900", 1},
      {"1899", "1900", -1},
      {"JAN 1900", "FEB 1900", -1},
      {"31 DEC 1899", "1900", -1},
      {"2 JAN 1900", "1 JAN 1900", 1},
      {"AFT 1900", "1900", 1},
      {"AFT 1900", "BEF 1900", 1},
      {"ABT 1900", "EST 1900", 0},
      {"ABT 1900", "CAL 1900", 0},
      {"EST 1900", "CIR 1900", 1},
      {"CIR 1900", "CAL 1900", 1},
      {"EST 1900", "CAL 1900", 1},
      {"ABT 1900", "BEF 1900", 1},
      {"BET 1900 AND 1910", "1900", 0},
      {"INT 1900", "BEF 1900", 0},
      {"FROM 1900", "AFT 1900", 0},
      {"1 JAN 1900", "1 JAN 1900", 0},
      // Parsed dates sort after unparsed ones; unparsed ones by their bytes.
      {"1900", "XYZ", 1},
      {"ABC", "ABD", -1},
      {"AB", "ABC", -1},
      {"ÉTÉ", "ZZZ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + c.B);
    WDate a(c.A), b(c.B);
    EXPECT_EQ(a.CompareDate(b), c.Expected);
    EXPECT_EQ(b.CompareDate(a), -c.Expected);
  }

  // Every pair of qualifiers on the same day answers opposite ways round.
  const char* qualifiers[] = {"", "BEF ", "AFT ", "BET ", "FROM ", "TO ", "ABT ",
                              "EST ", "CIR ", "CAL ", "INT "};
  for (const char* q1 : qualifiers)
    for (const char* q2 : qualifiers) {
      WDate a(std::string(q1) + "5 MAY 1900"), b(std::string(q2) + "5 MAY 1900");
      EXPECT_EQ(a.CompareDate(b), -b.CompareDate(a)) << q1 << "/" << q2;
    }
}

TEST(Date, CompareDateWithoutADateOnEitherSide) {
  WDate none(""), dated("1900"), unparsed("XYZ");
  EXPECT_EQ(none.CompareDate(dated), -2);
  EXPECT_EQ(dated.CompareDate(none), -2);
  EXPECT_EQ(unparsed.CompareDate(none), -2);
  EXPECT_EQ(none.CompareDate(none), -2);
  EXPECT_EQ(dated.CompareDate(nullptr), -2);
}

TEST(Date, DayNumberByPrecision) {
  struct Case {
    const char* Text;
    int P0, P1, P2;
  };
  const Case cases[] = {
      {"1 JAN 1", 0, 0, 1},
      {"1 MAR 2000", 730120, 730179, 730180}, // leap year: the leap day counts
      {"1 MAR 1900", 693595, 693654, 693655}, // century, no leap day
      {"28 FEB 1900", 693595, 693626, 693654},
      {"1900", 693595, 693595, 693595},
      {"MAR", -364, -305, -305}, // no year: the leading terms truncate to 0
  };
  for (const Case& c : cases) {
    WDate date(c.Text);
    EXPECT_EQ(date.DayNumber(0), c.P0) << c.Text;
    EXPECT_EQ(date.DayNumber(1), c.P1) << c.Text;
    EXPECT_EQ(date.DayNumber(2), c.P2) << c.Text;
  }
}

TEST(Date, DayMonthAndYearSteps) {
  enum Op { AddD, SubD, AddM, SubM, AddY, SubY };
  struct Case {
    const char* Text;
    Op Step;
    int N;
    bool Ok;
    int Day, Month, Year;
  };
  const Case cases[] = {
      {"28 FEB 1900", AddD, 1, true, 1, 3, 1900},
      {"28 FEB 2000", AddD, 1, true, 29, 2, 2000},
      {"29 FEB 2000", AddD, 1, true, 1, 3, 2000},
      {"1 MAR 2000", SubD, 1, true, 29, 2, 2000},
      {"1 MAR 1900", SubD, 1, true, 28, 2, 1900},
      {"31 DEC 1899", AddD, 1, true, 1, 1, 1900},
      {"1 JAN 1900", SubD, 1, true, 31, 12, 1899},
      {"1 JAN 1900", AddD, -1, true, 31, 12, 1899},
      {"1 JAN 1900", AddD, 365, true, 1, 1, 1901},
      {"1 JAN 2000", AddD, 366, true, 1, 1, 2001},
      {"1 JAN 2000", SubD, 0, true, 1, 1, 2000},
      {"31 JAN 1901", AddM, 1, true, 28, 2, 1901},
      {"31 JAN 2000", AddM, 1, true, 29, 2, 2000},
      {"31 MAR 1901", SubM, 1, true, 28, 2, 1901},
      {"15 DEC 1900", AddM, 1, true, 15, 1, 1901},
      {"JAN 1900", SubM, 1, true, 0, 12, 1899},
      {"JAN 1900", AddM, 24, true, 0, 1, 1902},
      {"29 FEB 2000", AddY, 1, true, 29, 2, 2001},
      {"1900", AddY, 5, true, 0, 0, 1905},
      {"1900", SubY, 5, true, 0, 0, 1895},
      {"1 JAN", SubD, 1, true, 31, 12, 0}, // no year to carry
      // Refused steps change nothing.
      {"JAN 1900", AddD, 1, false, 0, 1, 1900},
      {"15", AddD, 1, false, 15, 0, 0},
      {"15", SubD, 1, false, 15, 0, 0},
      {"1900", AddM, 1, false, 0, 0, 1900},
      {"15", AddY, 1, false, 15, 0, 0},
      {"1 JAN 1", SubD, 1, false, 1, 1, 1},
      {"31 DEC 65535", AddD, 1, false, 31, 12, 65535},
      {"1 1", SubM, 1, false, 0, 1, 1},
      {"1900", SubY, 1900, false, 0, 0, 1900},
      {"1900", AddY, INT_MAX, false, 0, 0, 1900},
      {"1 JAN 1900", SubD, INT_MIN, false, 1, 1, 1900},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " step " + std::to_string(c.Step) + " by " +
                 std::to_string(c.N));
    WDate date(c.Text);
    bool ok = false;
    switch (c.Step) {
    case AddD: ok = date.AddDays(c.N); break;
    case SubD: ok = date.SubtractDays(c.N); break;
    case AddM: ok = date.AddMonths(c.N); break;
    case SubM: ok = date.SubtractMonths(c.N); break;
    case AddY: ok = date.AddYears(c.N); break;
    case SubY: ok = date.SubtractYears(c.N); break;
    }
    EXPECT_EQ(ok, c.Ok);
    EXPECT_EQ(date.GetDay(), c.Day);
    EXPECT_EQ(date.GetMonth(), c.Month);
    EXPECT_EQ(date.GetYear(), c.Year);
  }

  WDate none("");
  EXPECT_FALSE(none.AddDays(1));
  EXPECT_FALSE(none.AddMonths(1));
  EXPECT_FALSE(none.AddYears(1));

  // Without a year the steps run round the same year for ever and end.
  WDate noYear("1 JAN");
  EXPECT_TRUE(noYear.AddDays(366));
  EXPECT_EQ(noYear.GetDay(), 1);
  EXPECT_EQ(noYear.GetMonth(), 1);
  EXPECT_TRUE(noYear.AddDays(INT_MAX));
  EXPECT_EQ(noYear.GetYear(), 0);
  EXPECT_TRUE(noYear.SubtractMonths(INT_MAX));
  EXPECT_EQ(noYear.GetYear(), 0);
}

TEST(Date, SetDayAndMonthChangeTheFirstPart) {
  WDate date("24 AUG 1965");
  date.SetDay(0);
  EXPECT_EQ(date.GetDateDisplayText(), "Aug 1965");
  date.SetDay(24).SetMonth(9);
  EXPECT_EQ(date.GetDateDisplayText(), "24 Sep 1965");
  EXPECT_EQ(date.GetDateText(), "24 AUG 1965");
  date.SetDay(70000); // does not fit: ignored
  EXPECT_EQ(date.GetDay(), 24);

  WDate none("");
  none.SetDay(5).SetMonth(5);
  EXPECT_EQ(none.GetDay(), 0);
  EXPECT_EQ(none.GetMonth(), 0);
}

TEST(DateTest, APhraseStandsBesideTheDateItDoesNotChange) {
  WDate d;
  d.SetDateText("abt 1850", "Near the river");
  EXPECT_EQ(d.GetDateText(), "ABT 1850 (Near the river)");
  EXPECT_EQ(d.GetDateValueText(), "ABT 1850");
  EXPECT_TRUE(d.IsParsed());
  EXPECT_EQ(d.CompareDate(WDate("ABT 1850")), 0);
  EXPECT_EQ(d.CompareDate(WDate("1851")), -1);
  // The value text parses to the same date again.
  const WDate again(d.GetDateValueText());
  EXPECT_EQ(again.GetYear(), 1850);
  EXPECT_EQ(again.GetQualifier(), WDate::QualABT);
  // A phrase alone is a text that names no date it could read.
  d.SetDateText("", "Before the war");
  EXPECT_EQ(d.GetDateText(), "(Before the war)");
  EXPECT_EQ(d.GetDateValueText(), "(Before the war)");
  EXPECT_TRUE(d.HasDate());
  EXPECT_FALSE(d.IsParsed());
  // A new text drops the old phrase.
  d.SetDateText("1900");
  EXPECT_EQ(d.GetDateText(), "1900");
  EXPECT_EQ(d.GetDateValueText(), "1900");
  d.SetDateText("1900", "");
  EXPECT_EQ(d.GetDateText(), "1900");
}
