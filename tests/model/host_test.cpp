#include "model/host.h"

#include <gtest/gtest.h>

namespace {
struct FixedClock : WHost {
  WCalendarDay Today() const override { return {1999, 12, 31}; }
};
} // namespace

TEST(Host, DefaultsAndInstalledHost) {
  WCalendarDay now = Host().Today();
  EXPECT_GE(now.Year, 2000);
  EXPECT_GE(now.Month, 1);
  EXPECT_LE(now.Month, 12);

  FixedClock clock;
  SetHost(&clock);
  EXPECT_EQ(Host().Today().Year, 1999);
  SetHost(nullptr);
  EXPECT_NE(Host().Today().Year, 1999);
}
