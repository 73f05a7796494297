/*
 * Checks that the host in use supplies today's date: the system's by default, an installed
 * object's own while one is set, and the default again after null.
 */
#include "model/host.h"

#include <gtest/gtest.h>

#include <ctime>
#include <typeinfo>

namespace {
struct FixedClock : WHost {
  WCalendarDay Today() const override { return {1999, 12, 31}; }
};
} // namespace

TEST(Host, DefaultReadsTheLocalDateAndAnInstalledHostIsUsed) {
  // The default host's today is the system's local date.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::time_t before = std::time(nullptr);
    const WCalendarDay now = Host().Today();
    if (std::time(nullptr) / 86400 != before / 86400) continue; // midnight passed in between
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(now.Year, local.tm_year + 1900);
    EXPECT_EQ(now.Month, local.tm_mon + 1);
    EXPECT_EQ(now.Day, local.tm_mday);
    break;
  }

  FixedClock clock;
  SetHost(&clock);
  EXPECT_EQ(&Host(), &clock);
  // The installed host is a local of this test, so it must be taken out before the function ends
  // and destroys it.
  SetHost(nullptr);
  EXPECT_NE(&Host(), &clock);
  EXPECT_EQ(typeid(Host()), typeid(WHost)) << "null restores the default host";
}
