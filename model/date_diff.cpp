#include "model/date_diff.h"

#include "model/date.h"

namespace {

// Years and months are counted in ten-thousandths of a day so that the
// mean year (365.25 days) and month (30.4275 days) divide exactly and the
// result is the same on every machine.
constexpr long long kUnitsPerDay = 10000;
constexpr long long kUnitsPerYear = 3652500;
constexpr long long kUnitsPerMonth = 304275;

bool Usable(const WDateParts& date) {
  return date.HasDate && date.Parsed && date.Year != 0;
}

} // namespace

bool WDateDiff::CalcDateDiff(const WDate* date1, const WDate* date2) {
  days_ = 0;
  exact_ = false;
  if (date1 == nullptr || date2 == nullptr) return false;
  return CalcDateDiff(date1->GetParts(), date2->GetParts());
}

bool WDateDiff::CalcDateDiff(const WDateParts& date1, const WDateParts& date2) {
  days_ = 0;
  exact_ = false;
  if (!Usable(date1) || !Usable(date2)) return false;
  const bool exact = date1.Day != 0 && date2.Day != 0 && date1.Plain && date2.Plain;
  if (exact) {
    // Both end days count: a life from 1 Jan 1900 to 1 Jan 1901 is 366 days.
    days_ = WDate::DayNumberOf(date1.Year, date1.Month, date1.Day, 2) -
            WDate::DayNumberOf(date2.Year, date2.Month, date2.Day, 2) - 1;
    exact_ = true;
  } else {
    const int precision = date1.Month != 0 && date2.Month != 0 ? 1 : 0;
    days_ = WDate::DayNumberOf(date1.Year, date1.Month, date1.Day, precision) -
            WDate::DayNumberOf(date2.Year, date2.Month, date2.Day, precision);
  }
  return true;
}

namespace {
long long Units(std::int32_t days) {
  const long long a = days < 0 ? -static_cast<long long>(days) : days;
  return a * kUnitsPerDay;
}
} // namespace

int WDateDiff::GetDiffYears() const {
  return static_cast<int>(Units(days_) / kUnitsPerYear);
}

int WDateDiff::GetDiffMonths() const {
  return static_cast<int>(Units(days_) % kUnitsPerYear / kUnitsPerMonth);
}

int WDateDiff::GetDiffDays() const {
  return static_cast<int>(Units(days_) % kUnitsPerYear % kUnitsPerMonth /
                          kUnitsPerDay);
}

std::string WDateDiff::GetDiffYearsText() const {
  std::string text = std::to_string(GetDiffYears());
  return exact_ ? text : "~" + text;
}
