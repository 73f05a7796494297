// PAF date fields decoded into model dates: the bit fields of PAF 3 and 4,
// the day numbers and kinds of PAF 5, status words and qualifiers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "readers/paf/paf_date.h"
#include "tests/support/paf_sample.h"

namespace {

using qmtest::Bytes;

WPafDate Date34(const Bytes& b) {
  std::array<std::uint8_t, 6> a {};
  std::memcpy(a.data(), b.data(), 6);
  return WPafDate(a);
}

WPafDate Date5(const Bytes& b) {
  std::array<std::uint8_t, 12> a {};
  std::memcpy(a.data(), b.data(), 12);
  return WPafDate(a, nullptr);
}

TEST(PafDate, Paf34Fields) {
  struct Case {
    Bytes Field;
    const char* Text;
    int Qualifier;
    bool Parsed;
  } cases[] = {
      {qmtest::Paf34Date(5, 3, 1850, 3), "Abt 5 Mar 1850", WDate::QualABT, true},
      {qmtest::Paf34Date(0, 0, 1900, 1), "Aft 1900", WDate::QualAFT, true},
      {qmtest::Paf34Date(0, 7, 1900, 2), "Bef Jul 1900", WDate::QualBEF, true},
      {qmtest::Paf34Date(1, 1, 1800, 4), "Cal 1 Jan 1800", WDate::QualCAL, true},
      {qmtest::Paf34Date(1, 1, 1800, 6), "Est 1 Jan 1800", WDate::QualEST, true},
      {qmtest::Paf34Date(1, 1, 1800, 5), "1 Jan 1800", WDate::QualNone, true},
      {qmtest::Paf34Date(10, 2, 1710, 0, 1), "10 Feb 1710/1711", WDate::QualNone, true},
      {qmtest::Paf34StatusDate(29), "SUBMITTED", WDate::QualNone, false},
      {qmtest::Paf34StatusDate(17), "COMPLETED", WDate::QualNone, false},
      {qmtest::Paf34StatusDate(13), "BIC", WDate::QualNone, false},
      {qmtest::Paf34StatusDate(25), "PRE-1970", WDate::QualNone, false},
      {Bytes(6, 0), "", WDate::QualNone, true},
  };
  for (const Case& k : cases) {
    WPafDate d = Date34(k.Field);
    EXPECT_EQ(d.GetDateText(), k.Text);
    EXPECT_EQ(d.GetQualifier(), k.Qualifier) << k.Text;
    EXPECT_EQ(d.IsParsed(), k.Parsed) << k.Text;
    EXPECT_TRUE(d.HasDate()) << k.Text;
  }
  // Every status word of the table, by its month field (bytes 2-5 are the
  // field shifted left by 3); the codes between them are no status.
  const struct {
    int monthCode;
    const char* word;
  } words[] = {{13, "BIC"},      {15, "CHILD"},    {16, "CLEARED"},   {17, "COMPLETED"}, {23, "INFANT"},
               {25, "PRE-1970"}, {26, "STILLBORN"}, {27, "UNCLEARED"}, {29, "SUBMITTED"}};
  for (const auto& w : words) {
    WPafDate d = Date34(qmtest::Paf34StatusDate(w.monthCode));
    EXPECT_EQ(d.GetDateText(), w.word) << w.monthCode;
    EXPECT_FALSE(d.IsParsed()) << w.monthCode;
  }
  for (int monthCode : {14, 18, 19, 20, 21, 22, 24, 28, 30, 31})
    EXPECT_TRUE(Date34(qmtest::Paf34StatusDate(monthCode)).IsParsed()) << monthCode;
  // A status code with a modifier is no status: after, and a month field of
  // 29 that the text leaves out.
  Bytes odd = qmtest::Paf34StatusDate(29);
  odd[4] = 1;
  qmtest::Put16(odd, 0, 1900 << 3);
  WPafDate d = Date34(odd);
  EXPECT_EQ(d.GetDateText(), "Aft 1900");
  EXPECT_EQ(d.GetMonth(), 29);
  EXPECT_EQ(Date34(qmtest::Paf34Date(10, 2, 1710, 0, 1)).SecondPart().Year, 1711);
}

TEST(PafDate, Paf5DayNumbersAndKinds) {
  struct Case {
    Bytes Field;
    const char* Text;
    int Qualifier;
    bool Parsed;
  } cases[] = {
      {qmtest::Paf5DayDate(2299160), "4 Oct 1582", WDate::QualNone, true}, // the last Julian day
      {qmtest::Paf5DayDate(2299161), "15 Oct 1582", WDate::QualNone, true},
      {qmtest::Paf5DayDate(2451545), "1 Jan 2000", WDate::QualNone, true},
      {qmtest::Paf5DayDate(2451545, 0, 0x20), "Jan 2000", WDate::QualNone, true},
      {qmtest::Paf5DayDate(2451545, 0, 0x60), "2000", WDate::QualNone, true},
      {qmtest::Paf5DayDate(2451545, 1), "Abt 1 Jan 2000", WDate::QualABT, true},
      {qmtest::Paf5DayDate(2451545, 2), "Aft 1 Jan 2000", WDate::QualAFT, true},
      {qmtest::Paf5DayDate(2451545, 3), "Bef 1 Jan 2000", WDate::QualBEF, true},
      {qmtest::Paf5DayDate(2451545, 4), "Est 1 Jan 2000", WDate::QualEST, true},
      {qmtest::Paf5DayDate(2451545, 5), "Cal 1 Jan 2000", WDate::QualCAL, true},
      {qmtest::Paf5DayDate(1721424), "1 Jan 1", WDate::QualNone, true},
      // Astronomical year 0 is 1 BC; the year before it 2 BC.
      {qmtest::Paf5DayDate(1721423), "31 Dec 1 BC", WDate::QualNone, true},
      {qmtest::Paf5DayDate(1721058), "1 Jan 1 BC", WDate::QualNone, true},
      {qmtest::Paf5DayDate(1720693), "1 Jan 2 BC", WDate::QualNone, true},
      {qmtest::Paf5DualDate(qmtest::JulianDayNumber(1710, 2, 10), qmtest::JulianDayNumber(1711, 2, 10)), "10 Feb 1710/1711",
       WDate::QualNone, true},
      {qmtest::Paf5StatusDate(5), "COMPLETED", WDate::QualNone, false},
      {qmtest::Paf5StatusDate(19), "INPROCESS", WDate::QualNone, false},
      {qmtest::Paf5StatusDate(12), "NOTMARRIED", WDate::QualNone, false},
  };
  for (const Case& k : cases) {
    WPafDate d = Date5(k.Field);
    EXPECT_EQ(d.GetDateText(), k.Text);
    EXPECT_EQ(d.GetQualifier(), k.Qualifier) << k.Text;
    EXPECT_EQ(d.IsParsed(), k.Parsed) << k.Text;
    EXPECT_TRUE(d.HasDate()) << k.Text;
  }
  // Every status word of the table, by its code.
  const char* const words[] = {"BIC",       "CANCELLED", "CHILD",      "CLEARED",  "COMPLETED", "DEAD",    "DECEASED",
                               "DONE",      "DNS",       "DNSCAN",     "INFANT",   "NOTMARRIED", "PRE-1970", "STILLBORN",
                               "SUBMITTED", "UNCLEARED", "QUALIFIED",  "DONTDOIT", "INPROCESS"};
  for (int code = 1; code <= 19; ++code) {
    WPafDate d = Date5(qmtest::Paf5StatusDate(code));
    EXPECT_EQ(d.GetDateText(), words[code - 1]) << code;
    EXPECT_FALSE(d.IsParsed()) << code;
  }
  EXPECT_EQ(Date5(qmtest::Paf5DayDate(1721423)).FirstPart().BC, 1);
  EXPECT_EQ(qmtest::JulianDayNumber(2000, 1, 1), 2451545); // the generator's own day numbers agree
}

// A field with neither a text nor any part is no date: it must not count in
// "has a date" tests and sorts.
TEST(PafDate, Paf5EmptyFieldsAreNoDate) {
  Bytes none(12, 0);
  Bytes unknownKind(12, 0);
  unknownKind[0] = 7;
  Bytes badStatus = qmtest::Paf5StatusDate(20);
  Bytes allMissing = qmtest::Paf5DayDate(2451545, 0, 0xE0);
  Bytes textWithoutFile = qmtest::Paf5TextDate(5000);
  for (const Bytes* b : {&none, &unknownKind, &badStatus, &allMissing, &textWithoutFile}) {
    WPafDate d = Date5(*b);
    EXPECT_FALSE(d.HasDate());
    EXPECT_EQ(d.GetDateText(), "");
    EXPECT_EQ(d.CompareDate(Date5(qmtest::Paf5DayDate(2451545))), -2);
  }
}

} // namespace
