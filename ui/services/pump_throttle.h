#pragma once
// A sort started from a column header (the List's, the Islands tab's member
// list's) asks to let the message loop run
// every 50 keys it builds and every 200 partitions it orders: over a
// million people that is twenty thousand passes of the loop in about a
// second, each dearer than the steps between them (and far dearer on a busy
// machine or display), although nothing the user sees changes faster than
// a few times a second. While a WPumpThrottle lives, those requests reach
// the host in force at the first of them and afterwards only once
// PumpThrottleIntervalMs have passed since the end of the loop's last
// pass, so the window still answers within that time.
#include <cstdint>
#include <functional>
#include <string>

#include "model/host.h"

inline constexpr std::int64_t PumpThrottleIntervalMs = 10;

class WPumpThrottle : private WHost {
public:
  WPumpThrottle();
  ~WPumpThrottle() override;
  WPumpThrottle(const WPumpThrottle&) = delete;
  WPumpThrottle& operator=(const WPumpThrottle&) = delete;

private:
  void PumpMessages() override;
  WCalendarDay Today() const override { return outer_.Today(); }
  void ShowMessage(const std::string& text) override { outer_.ShowMessage(text); }
  void ShowWarning(const std::string& text) override { outer_.ShowWarning(text); }
  int ScreenPixelsPerInch() const override { return outer_.ScreenPixelsPerInch(); }

  WHost& outer_;
  bool passed_ = false;
  std::int64_t next_pass_ = 0;
};

// The milliseconds the throttles read, on a clock that never goes back;
// an empty function restores the system's monotonic clock.
void SetPumpThrottleClock(std::function<std::int64_t()> clock);
