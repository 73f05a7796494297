#pragma once
// The difference between two dates in days, and from that in whole years,
// months and days: the ages shown everywhere in the viewer. A difference
// is exact only between two complete plain dates; otherwise it is
// approximate and its year text carries a leading "~".
#include <cstdint>
#include <string>

class WDate;
struct WDateParts;

class WDateDiff {
public:
  WDateDiff() = default;

  // date1 minus date2 (callers pass the earlier date first, so the days
  // come out negative; only their absolute value is used). False, with 0
  // days, when either date is missing, has no date, did not parse or has
  // no year.
  bool CalcDateDiff(const WDate* date1, const WDate* date2);
  bool CalcDateDiff(const WDate& date1, const WDate& date2) {
    return CalcDateDiff(&date1, &date2);
  }
  // The same of the two dates' parts.
  bool CalcDateDiff(const WDateParts& date1, const WDateParts& date2);

  // Whole years, the whole months after them, the whole days after those.
  int GetDiffYears() const;
  int GetDiffMonths() const;
  int GetDiffDays() const;
  // The years in decimal, "~" in front when the difference is approximate.
  std::string GetDiffYearsText() const;

  std::int32_t GetDays() const { return days_; }
  bool IsExact() const { return exact_; }

private:
  std::int32_t days_ = 0;
  bool exact_ = false;
};
