#include "model/date_diff.h"

#include "model/date.h"

#include <gtest/gtest.h>

#include <string>

TEST(DateDiff, DifferencesOfDatePairs) {
  struct Case {
    const char* Date1;
    const char* Date2;
    int Days;
    bool Exact;
    int Years, Months, DaysAfter;
    const char* YearsText;
  };
  const Case cases[] = {
      // Exact: both end days count.
      {"1 JAN 1900", "1 JAN 1901", -366, true, 1, 0, 0, "1"},
      {"1 JAN 1900", "31 DEC 1900", -365, true, 0, 11, 30, "0"},
      {"1 JAN 1900", "1 JAN 1902", -731, true, 2, 0, 0, "2"},
      {"1 MAR 1900", "1 MAR 1904", -1462, true, 4, 0, 1, "4"},
      {"5 MAY 1900", "5 MAY 1900", -1, true, 0, 0, 1, "0"},
      // The other way round the exact case gives one day less.
      {"1 JAN 1901", "1 JAN 1900", 364, true, 0, 11, 29, "0"},
      // Long spans stay exact (no overflow in the fine units).
      {"1 JAN 1300", "1 JAN 1950", -237408, true, 649, 11, 26, "649"},
      // Approximate: no day subtracted, precision by what both dates have.
      {"1850", "1900", -18262, false, 49, 11, 30, "~49"},
      {"1 JAN 1850", "ABT 1900", -18262, false, 49, 11, 30, "~49"},
      {"MAR 1850", "JAN 1900", -18203, false, 49, 10, 1, "~49"},
      {"BET 1900 AND 1910", "1 JAN 1950", -18262, false, 49, 11, 30, "~49"},
      {"1 JAN 1899", "1 JAN 1900/1901", -365, false, 0, 11, 30, "~0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Date1) + " / " + c.Date2);
    WDate d1(c.Date1), d2(c.Date2);
    WDateDiff diff;
    EXPECT_TRUE(diff.CalcDateDiff(d1, d2));
    EXPECT_EQ(diff.GetDays(), c.Days);
    EXPECT_EQ(diff.IsExact(), c.Exact);
    EXPECT_EQ(diff.GetDiffYears(), c.Years);
    EXPECT_EQ(diff.GetDiffMonths(), c.Months);
    EXPECT_EQ(diff.GetDiffDays(), c.DaysAfter);
    EXPECT_EQ(diff.GetDiffYearsText(), c.YearsText);
  }
}

TEST(DateDiff, RefusesDatesItCannotSubtract) {
  const std::pair<const char*, const char*> pairs[] = {
      {"XYZ", "1900"}, {"1900", "XYZ"},     {"", "1900"},
      {"1900", ""},    {"1 JAN", "1 JAN 1900"}, {"1 JAN 1900", "15"},
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(std::string(a) + " / " + b);
    WDate d1(a), d2(b);
    WDateDiff diff;
    ASSERT_TRUE(diff.CalcDateDiff(WDate("1 JAN 1900"), WDate("1 JAN 1950")));
    EXPECT_FALSE(diff.CalcDateDiff(d1, d2));
    EXPECT_EQ(diff.GetDays(), 0);
    EXPECT_FALSE(diff.IsExact());
    EXPECT_EQ(diff.GetDiffYears(), 0);
    EXPECT_EQ(diff.GetDiffYearsText(), "~0");
  }
  WDate dated("1900");
  WDateDiff diff;
  EXPECT_FALSE(diff.CalcDateDiff(nullptr, &dated));
  EXPECT_FALSE(diff.CalcDateDiff(&dated, nullptr));
  EXPECT_EQ(WDateDiff().GetDays(), 0);
}
