#include "ui/services/pump_throttle.h"

#include <QElapsedTimer>

namespace {
std::function<std::int64_t()>& Clock() {
  static std::function<std::int64_t()> clock;
  return clock;
}

std::int64_t Now() {
  if (Clock()) return Clock()();
  static QElapsedTimer since;
  if (!since.isValid()) since.start();
  return since.elapsed();
}
} // namespace

void SetPumpThrottleClock(std::function<std::int64_t()> clock) { Clock() = std::move(clock); }

WPumpThrottle::WPumpThrottle() : outer_(Host()) { SetHost(this); }

WPumpThrottle::~WPumpThrottle() {
  // Another throttle or host put in force meanwhile keeps its place.
  if (&Host() == this) SetHost(&outer_);
}

void WPumpThrottle::PumpMessages() {
  if (passed_ && Now() < next_pass_) return;
  outer_.PumpMessages();
  passed_ = true;
  next_pass_ = Now() + PumpThrottleIntervalMs;
}
