#pragma once
// What the model needs from the program that hosts it. The model never
// includes Qt: the user interface installs its own WHost at start; tests
// install none (the defaults do nothing or read the system clock) or a
// recording fake.
#include <string>

struct WCalendarDay {
  int Year = 0;
  int Month = 0; // 1..12
  int Day = 0;   // 1..31
};

class WHost {
public:
  virtual ~WHost() = default;
  // Lets the message loop run during long work on the one thread.
  virtual void PumpMessages() {}
  // "Today" for dates and ages; the default reads the system clock.
  virtual WCalendarDay Today() const;
  // A message or warning the user should see (the host decides how).
  virtual void ShowMessage(const std::string& text) { (void)text; }
  virtual void ShowWarning(const std::string& text) { (void)text; }
  // The screen's logical horizontal resolution in dots per inch.
  virtual int ScreenPixelsPerInch() const { return 96; }
};

// The host in force; never null (a default host until one is installed).
WHost& Host();
// Installs a host (not owned); null restores the default.
void SetHost(WHost* host);
