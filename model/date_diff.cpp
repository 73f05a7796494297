#include "model/date_diff.h"

#include "model/date.h"

namespace {

// Years and months are counted in ten-thousandths of a day so that the
// mean year (365.25 days) and month (30.4275 days) divide exactly and the
// result is the same on every machine.
constexpr long long kUnitsPerDay = 10000;
constexpr long long kUnitsPerYear = 3652500;
constexpr long long kUnitsPerMonth = 304275;

bool Usable(const WDate* date) {
  return date != nullptr && date->HasDate() && date->IsParsed() &&
         date->GetYear() != 0;
}

} // namespace

bool WDateDiff::CalcDateDiff(const WDate* date1, const WDate* date2) {
  days_ = 0;
  exact_ = false;
  if (!Usable(date1) || !Usable(date2)) return false;
  const bool exact = date1->GetDay() != 0 && date2->GetDay() != 0 &&
                     date1->GetQualifier() == 0 && date2->GetQualifier() == 0 &&
                     !date1->HasSecondPart() && !date2->HasSecondPart();
  if (exact) {
    // Both end days count: a life from 1 Jan 1900 to 1 Jan 1901 is 366 days.
    days_ = date1->DayNumber(2) - date2->DayNumber(2) - 1;
    exact_ = true;
  } else {
    const int precision = date1->GetMonth() != 0 && date2->GetMonth() != 0 ? 1 : 0;
    days_ = date1->DayNumber(precision) - date2->DayNumber(precision);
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
