// Every row of the date's fixed tables (month names of each calendar, days
// before and in each month, qualifier words, calendar escapes) and the
// bounds of the date reading, each through the common forms' shortcut and
// through the full reading.
#include "model/date.h"
#include "model/date_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kShort[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const kDisplay[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct Fields {
  bool Parsed;
  int Qualifier, Calendar, Day, Month, Year, SecondYear;
};

Fields Read(const std::string& text) {
  const WDate d(text);
  return {d.IsParsed(), d.GetQualifier(), d.FirstPart().Calendar, d.GetDay(),
          d.GetMonth(), d.GetYear(),      d.SecondPart().Year};
}

void ExpectFields(const std::string& text, const Fields& want) {
  const Fields got = Read(text);
  EXPECT_EQ(std::vector<int>({got.Parsed, got.Qualifier, got.Calendar, got.Day, got.Month, got.Year,
                              got.SecondYear}),
            std::vector<int>({want.Parsed, want.Qualifier, want.Calendar, want.Day, want.Month,
                              want.Year, want.SecondYear}))
      << text;
}

} // namespace

TEST(DateTables, GregorianMonthNamesShortAndLongOnBothReadings) {
  // The full English names; their first four letters are what is matched.
  const char* const longNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                   nullptr,   "JUNE",     "JULY",      "AUGUST",
                                   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  for (int m = 1; m <= 12; ++m) {
    const std::string name = kShort[m - 1];
    SCOPED_TRACE(name);
    // "7 JAN 1905" takes the shortcut; doubled blanks take the full reading.
    ExpectFields("7 " + name + " 1905", {true, 0, 0, 7, m, 1905, 0});
    ExpectFields("7  " + name + "  1905", {true, 0, 0, 7, m, 1905, 0});
    ExpectFields(name + " 1905", {true, 0, 0, 0, m, 1905, 0});
    ExpectFields("@#DJULIAN@ 7 " + name + " 1705", {true, 0, 1, 7, m, 1705, 0});
    if (longNames[m - 1] != nullptr)
      ExpectFields(std::string(longNames[m - 1]) + " 1905", {true, 0, 0, 0, m, 1905, 0});
    const WDate date("7 " + name + " 1905");
    EXPECT_EQ(date.GetMonthName(), kDisplay[m - 1]);
    EXPECT_EQ(date.GetDateDisplayText(), std::string("7 ") + kDisplay[m - 1] + " 1905");
    EXPECT_EQ(WDate::MonthAbbreviation(m), kDisplay[m - 1]);
    // A day, month and year built from numbers spell the month in capitals.
    WDate built;
    built.SetDayMonthYear(7, m, 1905);
    EXPECT_EQ(built.GetDateText(), "7 " + name + " 1905");
  }
  // May has no four-letter form, and a name is not matched by its start.
  ExpectFields("MAYB 1905", {false, 0, 0, 0, 0, 0, 0});
  ExpectFields("JA 1905", {false, 0, 0, 0, 0, 0, 0});
  ExpectFields("SEPTX 1905", {true, 0, 0, 0, 9, 1905, 0});
  // Hebrew and French names mean nothing under the Gregorian calendar.
  ExpectFields("7 TSH 1905", {false, 0, 0, 7, 0, 0, 0});
  ExpectFields("7 VEND 1905", {false, 0, 0, 7, 0, 0, 0});
}

TEST(DateTables, HebrewAndFrenchMonthNames) {
  const char* const hebrew[] = {"TSH", "CSH", "KSL", "TVT", "SHV", "ADR", "ADS",
                                "NSN", "IYR", "SVN", "TMZ", "AAV", "ELL"};
  const char* const french[] = {"VENDEMIAIRE", "BRUMAIRE", "FRIMAIRE",  "NIVOSE",   "PLUVIOSE",
                                "VENTOSE",     "GERMINAL", "FLOREAL",   "PRAIRIAL", "MESSIDOR",
                                "THERMIDOR",   "FRUCTIDOR", "COMPLEMENTAIRES"};
  for (int m = 1; m <= 13; ++m) {
    SCOPED_TRACE(m);
    ExpectFields(std::string("@#DHEBREW@ 3 ") + hebrew[m - 1] + " 5760", {true, 0, 2, 3, m, 5760, 0});
    ExpectFields(std::string("@#DFRENCH R@ 3 ") + french[m - 1] + " 11", {true, 0, 3, 3, m, 11, 0});
    // The thirteenth month has no display name.
    const std::string shown = m <= 12 ? std::string("3 ") + kDisplay[m - 1] + " 5760" : "3 5760";
    EXPECT_EQ(WDate(std::string("@#DHEBREW@ 3 ") + hebrew[m - 1] + " 5760").GetDateDisplayText(), shown);
  }
  // Gregorian names under the Roman and undetermined calendars, which have none.
  ExpectFields("@#DROMAN@ 3 MAR 50", {false, 0, 4, 3, 0, 0, 50});
  ExpectFields("@#DUNKNOWN@ 3 MAR 50", {false, 0, 5, 3, 0, 0, 50});
  ExpectFields("@#DGREGORIAN@ 3 MAR 1950", {true, 0, 0, 3, 3, 1950, 0});
}

TEST(DateTables, QualifierWordsDisplayPrefixesAndLetters) {
  struct Case {
    const char* Word;
    int Code;
    const char* Prefix;
    const char* Letter;
  };
  const Case cases[] = {
      {"BEF", 1, "Bef ", "b"},  {"BEF.", 1, "Bef ", "b"}, {"AFT", 2, "Aft ", "a"},
      {"AFT.", 2, "Aft ", "a"}, {"BET", 3, "", ""},       {"BET.", 3, "", ""},
      {"FROM", 4, "", ""},      {"FROMX", 4, "", ""},     {"TO", 5, "", ""},
      {"ABT", 6, "Abt ", "c"},  {"ABT.", 6, "Abt ", "c"}, {"EST", 7, "Est ", "e"},
      {"EST.", 7, "Est ", "e"}, {"CIR", 8, "Cir ", "c"},  {"CIR.", 8, "Cir ", "c"},
      {"CAL", 9, "Cal ", ""},   {"CAL.", 9, "Cal ", ""},  {"INT", 10, "", ""},
      {"INT.", 10, "", ""},     {"AND", 11, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Word);
    // One blank takes the shortcut where it applies, two the full reading.
    for (const char* gap : {" ", "  "}) {
      const WDate date(std::string(c.Word) + gap + "4 JUN 1905");
      EXPECT_TRUE(date.IsParsed());
      EXPECT_EQ(date.GetQualifier(), c.Code);
      EXPECT_EQ(date.GetDay(), 4);
      EXPECT_EQ(date.GetMonth(), 6);
      EXPECT_EQ(date.GetYear(), 1905);
      EXPECT_EQ(date.GetDateDisplayText(), std::string(c.Prefix) + "4 Jun 1905");
      EXPECT_EQ(date.GetQualifierLetter(), c.Letter);
    }
  }
  // Near words are no qualifiers.
  for (const char* word : {"BEFX", "TO.", "ANDX", "ABOUT", "CA"})
    EXPECT_FALSE(WDate(std::string(word) + " 1905").IsParsed()) << word;
  // The word between two parts.
  const WDate between("BET 1900 AND 1910"), from("FROM 1900 TO 1910");
  EXPECT_EQ(between.GetSecondQualifier(), WDate::QualAND);
  EXPECT_EQ(from.GetSecondQualifier(), WDate::QualTO);
}

TEST(DateTables, CalendarEscapes) {
  const std::pair<const char*, int> escapes[] = {
      {"@#DGREGORIAN@", 0}, {"@#DJULIAN@", 1}, {"@#DHEBREW@", 2},
      {"@#DFRENCH R@", 3},  {"@#DROMAN@", 4},  {"@#DUNKNOWN@", 5},
  };
  for (const auto& [escape, calendar] : escapes) {
    const WDate date(std::string(escape) + " 1805");
    EXPECT_TRUE(date.IsParsed()) << escape;
    EXPECT_EQ(date.FirstPart().Calendar, calendar) << escape;
    EXPECT_EQ(date.GetYear(), 1805) << escape;
  }
}

// Days before each month in a common year, and the days of each month.
TEST(DateTables, DaysBeforeAndInEachMonth) {
  const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int length[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(kShort[m - 1]);
    for (const int year : {1901, 1904}) {
      const WDate monthOnly(std::string(kShort[m - 1]) + " " + std::to_string(year));
      EXPECT_EQ(monthOnly.DayNumber(1) - monthOnly.DayNumber(0), before[m - 1]) << year;
    }
    // An age from New Year's Day to the first of the month counts both days.
    WDateDiff exact;
    ASSERT_TRUE(exact.CalcDateDiff(WDate("1 JAN 1901"), WDate(std::string("1 ") + kShort[m - 1] + " 1901")));
    EXPECT_EQ(exact.GetDays(), -(before[m - 1] + 1));
    // Months alone: the plain difference of the days before them.
    WDateDiff approximate;
    ASSERT_TRUE(approximate.CalcDateDiff(WDate(std::string(kShort[m - 1]) + " 1901"), WDate("DEC 1901")));
    EXPECT_EQ(approximate.GetDays(), before[m - 1] - 334);

    // The last day of the month steps to the first of the next and back.
    for (const int year : {1901, 1904}) {
      const int last = length[m - 1] + (m == 2 && year == 1904 ? 1 : 0);
      const std::string lastDay = std::to_string(last) + " " + kShort[m - 1] + " " + std::to_string(year);
      WDate forward(lastDay);
      ASSERT_TRUE(forward.AddDays(1));
      const int nextMonth = m == 12 ? 1 : m + 1;
      EXPECT_EQ(std::vector<int>({forward.GetDay(), forward.GetMonth(), forward.GetYear()}),
                std::vector<int>({1, nextMonth, m == 12 ? year + 1 : year}))
          << lastDay;
      EXPECT_EQ(forward.DayNumber(2), WDate(lastDay).DayNumber(2) + 1) << lastDay;
      ASSERT_TRUE(forward.SubtractDays(1));
      EXPECT_EQ(std::vector<int>({forward.GetDay(), forward.GetMonth()}), std::vector<int>({last, m}));
      // One day earlier stays in the month.
      WDate inside(std::to_string(last - 1) + " " + kShort[m - 1] + " " + std::to_string(year));
      ASSERT_TRUE(inside.AddDays(1));
      EXPECT_EQ(std::vector<int>({inside.GetDay(), inside.GetMonth()}), std::vector<int>({last, m}));
      // A month on from the 31st cuts the day to the month's length.
      WDate cut(std::string("31 ") + kShort[(m + 10) % 12] + " " + std::to_string(m == 1 ? year - 1 : year));
      ASSERT_TRUE(cut.AddMonths(1));
      EXPECT_EQ(std::vector<int>({cut.GetDay(), cut.GetMonth()}), std::vector<int>({last, m}));
    }
  }
}

// The edges between the fields of a part: each number on both sides of the
// edge, through the shortcut (single blanks) and the full reading.
TEST(DateTables, BoundsBetweenDayMonthAndYear) {
  struct Case {
    const char* Text;
    Fields Want;
  };
  const Case cases[] = {
      // 31 is a day, 32 a year: alone, after a qualifier, before or after a month.
      {"31", {true, 0, 0, 31, 0, 0, 0}},
      {"32", {true, 0, 0, 0, 0, 32, 0}},
      {"ABT 31", {true, 6, 0, 31, 0, 0, 0}},
      {"ABT 32", {true, 6, 0, 0, 0, 32, 0}},
      {"JAN 31", {true, 0, 0, 31, 1, 0, 0}},
      {"JAN 32", {true, 0, 0, 0, 1, 32, 0}},
      {"31 JAN", {true, 0, 0, 31, 1, 0, 0}},
      {"32 JAN", {true, 0, 0, 0, 1, 32, 0}},
      {"31 JAN 1905", {true, 0, 0, 31, 1, 1905, 0}},
      {"32 JAN 1905", {true, 0, 0, 0, 1, 32, 1905}},
      {"1 JAN 1905", {true, 0, 0, 1, 1, 1905, 0}},
      {"1 JAN 31", {true, 0, 0, 1, 1, 31, 0}},
      {"1 JAN 32", {true, 0, 0, 1, 1, 32, 0}},
      {"CAL 1 JAN 32", {true, 9, 0, 1, 1, 32, 0}},
      // Month-day-year numbers: month 1-12, day 1-31.
      {"12/31/1905", {true, 0, 0, 31, 12, 1905, 0}},
      {"12/32/1905", {true, 0, 0, 0, 12, 0, 0}},
      {"1/1/1905", {true, 0, 0, 1, 1, 1905, 0}},
      {"1/0/1905", {true, 0, 0, 0, 1, 0, 0}},
      {"0/1/1905", {true, 0, 0, 0, 0, 0, 0}},
      {"13/1/1905", {true, 0, 0, 0, 0, 0, 0}},
      // Month and year numbers: month 1-12.
      {"12 1905", {true, 0, 0, 0, 12, 1905, 0}},
      {"13 1905", {true, 0, 0, 0, 0, 0, 0}},
      {"1 1905", {true, 0, 0, 0, 1, 1905, 0}},
      {"0 1905", {true, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ExpectFields(c.Text, c.Want);
    std::string spaced;
    for (const char ch : std::string(c.Text)) spaced += ch == ' ' ? std::string("  ") : std::string(1, ch);
    ExpectFields(spaced, c.Want);
  }
}

// Equal year, month and day and every pair of the ordered qualifiers.
TEST(DateTables, QualifierOrderOnTheSameDay) {
  const char* const words[] = {"", "BEF ", "AFT ", "ABT ", "EST ", "CIR ", "CAL "};
  const int order[7][7] = {
      {0, 1, -1, 1, 1, 1, 1},      {-1, 0, -1, -1, -1, -1, -1}, {1, 1, 0, 1, 1, 1, 1},
      {-1, 1, -1, 0, 0, 0, 0},     {-1, 1, -1, 0, 0, 1, 1},     {-1, 1, -1, 0, -1, 0, 1},
      {-1, 1, -1, 0, -1, -1, 0},
  };
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 7; ++column) {
      const WDate a(std::string(words[row]) + "9 OCT 1905"), b(std::string(words[column]) + "9 OCT 1905");
      EXPECT_EQ(a.CompareDate(b), order[row][column]) << words[row] << "/" << words[column];
    }
  // Any other qualifier on the same day ties with all of them.
  for (const char* other : {"BET ", "FROM ", "TO ", "INT "})
    for (const char* word : words)
      EXPECT_EQ(WDate(std::string(other) + "9 OCT 1905").CompareDate(WDate(std::string(word) + "9 OCT 1905")), 0)
          << other << "/" << word;
}
