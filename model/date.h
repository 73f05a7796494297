#pragma once
// A genealogical date as a family file gives it: a free text such as
// "ABT 1850", "BET 1 JAN 1900 AND 1910", "@#DJULIAN@ 5 MAR 1700" or
// "12/25/1900", parsed into a qualifier and up to two date parts.
//
// Readers with binary date fields (PAF, TMG) derive from WDate and fill the
// parts directly through the protected setters instead of parsing a text.
#include <cstdint>
#include <string>
#include <string_view>

// One part of a date.
struct DateRec {
  std::uint8_t BC = 0;       // 1 = before Christ (set only by derived readers)
  std::uint8_t Calendar = 0; // see WDate::Calendar*
  std::uint16_t Day = 0;     // 0 = none
  std::uint16_t Month = 0;   // 0 = none, 1-12, 13 for a thirteenth month
  std::uint16_t Year = 0;    // 0 = none
  std::int32_t Value = 0;    // cleared when a part is parsed
  std::string Text;          // cleared when a part is parsed
};

// The fields of a date that the difference of two dates reads (WDateDiff),
// in a few bytes, for walks that reckon an age for every individual.
struct WDateParts {
  bool HasDate = false; // as WDate::HasDate
  bool HasText = false; // the stored text is not empty
  bool Parsed = false;  // as WDate::IsParsed
  bool Plain = false;   // no qualifier and no second part
  std::uint16_t Year = 0, Month = 0, Day = 0; // the first part's
};

class WDate {
public:
  // Qualifier codes of a whole date and of the word between two parts.
  enum : std::uint8_t {
    QualNone = 0,
    QualBEF = 1,
    QualAFT = 2,
    QualBET = 3,
    QualFROM = 4,
    QualTO = 5,
    QualABT = 6,
    QualEST = 7,
    QualCIR = 8,
    QualCAL = 9,
    QualINT = 10,
    QualAND = 11,
    QualSay = 12, // only ever set by the TMG reader
  };
  // Calendars of a part (from the "@#D..." escapes).
  enum : std::uint8_t {
    CalendarGregorian = 0,
    CalendarJulian = 1,
    CalendarHebrew = 2,
    CalendarFrench = 3,
    CalendarRoman = 4,
    CalendarUnknown = 5,
  };

  // The date of the text; an empty text gives "no date". "TODAY" (exactly)
  // gives today's date from Host().Today().
  explicit WDate(const std::string& text = std::string());
  virtual ~WDate() = default;
  WDate(const WDate&) = default;
  WDate& operator=(const WDate&) = default;

  // Replaces the date by the one the text gives (see the constructor).
  void SetDateText(const std::string& text);
  // The date of the text alone, with a phrase shown beside it in its own
  // letters: "1 JAN 1800 (some phrase)". A phrase without a text is shown
  // as "(phrase)", a date that does not parse. An empty phrase adds nothing.
  void SetDateText(const std::string& text, const std::string& phrase);
  // Builds "d MMM yyyy" (day left out when 0, month when not 1-12; the year
  // always, "0" included) and parses it.
  void SetDayMonthYear(int day, int month, int year);

  // The stored text, upper case, as parsed, and the phrase beside it.
  const std::string& GetDateText() const { return text_; }
  // The stored text without its phrase: parsed again, it gives this date.
  std::string GetDateValueText() const { return text_.substr(0, valueSize_); }
  // A form built from the parts ("Abt 1850", "1 Jan 1750/51", "1900/1910");
  // the stored text when there is no date or it did not parse.
  std::string GetDateDisplayText() const;

  // First part's fields; 0 without a date.
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  // "Jan".."Dec" for months 1-12, else empty.
  std::string GetMonthName() const;
  // Qualifier code of the whole date; 0 without a date.
  int GetQualifier() const;
  // Code of the qualifier between the two parts (AND, TO); 0 without a date.
  int GetSecondQualifier() const;
  // "b" BEF, "a" AFT, "c" ABT and CIR, "e" EST, otherwise empty.
  std::string GetQualifierLetter() const;

  bool HasDate() const { return !noDate_; }
  bool IsParsed() const { return !notParsed_; }
  // The second part has a year.
  bool HasSecondPart() const { return second_.Year != 0; }

  const DateRec& FirstPart() const { return first_; }
  const DateRec& SecondPart() const { return second_; }
  WDateParts GetParts() const;
  // The parts of the date SetDateText(text) gives, for the common forms its
  // reading takes without splitting the text (an optional BEF, AFT, ABT,
  // EST, CIR or CAL, then a year, a month and a year, or a day, a month and
  // a year; blanks between, letters of either case); false for every other
  // text, which the caller then reads whole.
  static bool ReadCommonParts(std::string_view text, WDateParts& parts);

  // -1, 0 or 1 as this date sorts before, with or after the other; -2 when
  // either side lacks a date (or other is null).
  int CompareDate(const WDate* other) const;
  int CompareDate(const WDate& other) const { return CompareDate(&other); }
  // The order CompareDate gives two parsed dates of the same year, month and
  // day by their qualifier codes: -1, 0 or 1.
  static int CompareQualifiers(int a, int b);
  // The order CompareDate gives two parsed dates by their first parts and
  // qualifier codes: -1, 0 or 1.
  static int CompareParsed(const DateRec& a, int qualifierA, const DateRec& b, int qualifierB);

  // Day count of the first part: precision 0 counts to the year (and the
  // leap day when the month is March or later), 1 adds the month, 2 the day.
  // 0 without a date.
  std::int32_t DayNumber(int precision) const;
  // The same of a date's first part.
  static std::int32_t DayNumberOf(int year, int month, int day, int precision);

  // Calendar steps on the first part. Each answers false and changes
  // nothing when the date lacks the field it steps (a day step also needs
  // a month) or when the steps would carry the year out of 1..65535.
  // A negative count steps the other way.
  bool AddDays(int n);
  bool SubtractDays(int n);
  bool AddMonths(int n);
  bool SubtractMonths(int n);
  bool AddYears(int n);
  bool SubtractYears(int n);

  // Set the first part's day or month when there is a date (a value that
  // does not fit the field is ignored); the stored text is left as it is.
  WDate& SetDay(int value);
  WDate& SetMonth(int value);

  // Fixed English month abbreviation "Jan".."Dec"; empty outside 1-12.
  static std::string MonthAbbreviation(int month);
  // Days in the month of the year (Gregorian leap rule); 31 outside 1-12.
  static int DaysInMonth(int month, int year);
  static bool IsLeapYear(int year);

protected:
  // For readers that fill the parts directly.
  DateRec& MutableFirstPart() { return first_; }
  DateRec& MutableSecondPart() { return second_; }
  void SetQualifierCode(std::uint8_t code) { qualifier_ = code; }
  void SetSecondQualifierCode(std::uint8_t code) { secondQualifier_ = code; }
  void SetNoDateFlag(bool noDate) { noDate_ = noDate; }
  void SetNotParsedFlag(bool notParsed) { notParsed_ = notParsed; }
  void SetStoredText(const std::string& text) {
    text_ = text;
    valueSize_ = std::string::npos;
  }
  // Clears qualifiers, both parts and both flags, and empties the text.
  void ClearAll();

private:
  void Parse();
  bool StepDays(long long n);
  bool StepMonths(long long n);
  bool ShiftYears(long long n);

  std::uint8_t qualifier_ = 0;
  std::uint8_t secondQualifier_ = 0;
  DateRec first_;
  DateRec second_;
  std::string text_;
  std::size_t valueSize_ = std::string::npos; // text_'s part before the phrase
  bool noDate_ = true;
  bool notParsed_ = false;
};
