// The date parser under the fuzzer: each input is a date text, parsed,
// shown, compared, counted in days, stepped and subtracted.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/date.h"
#include "model/date_diff.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  WDate date(text);
  std::size_t sink = date.GetDateDisplayText().size() + date.GetMonthName().size() + date.GetQualifierLetter().size();
  static const WDate reference("ABT 12 MAR 1850");
  sink += static_cast<std::size_t>(date.CompareDate(reference) + reference.CompareDate(date));
  sink += static_cast<std::size_t>(date.CompareDate(date));
  for (int precision = 0; precision <= 2; ++precision) sink += static_cast<std::size_t>(date.DayNumber(precision));
  WDateDiff diff;
  if (diff.CalcDateDiff(reference, date)) sink += diff.GetDiffYearsText().size();
  WDate stepped(date);
  stepped.AddDays(40);
  stepped.SubtractMonths(13);
  stepped.AddYears(5);
  sink += stepped.GetDateDisplayText().size();
  // A second text after the first: the parser's state must not carry over.
  WDate again(date);
  again.SetDateText(text.substr(size / 2));
  sink += again.GetDateDisplayText().size();
  return sink == 0xFFFFFFFF ? 1 : 0;
}
