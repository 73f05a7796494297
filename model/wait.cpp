/*
 * Turns nested show and hide requests into calls on the installed display. The show that brings
 * the depth to 1 remembers a window and either shows the wait window or starts a timer, whose tick
 * disables the remembered window first. The hide that finds the depth at 1 enables that window
 * again and removes the wait window. The busy cursor keeps its own depth, and the cancel flag
 * outlives the window. The scope classes tie each level to an object's lifetime.
 */
#include "model/wait.h"

#include "model/text_measure.h"

namespace {

WWaitDisplay quiet_display;
WWaitDisplay* current_display = &quiet_display;

// Process-wide wait state: one thread, so plain variables.
bool window_exists = false;
std::int32_t wait_depth = 0;
WWindowHandle remembered_window = nullptr;
bool wait_cancelled = false;
std::int32_t busy_depth = 0;
std::int32_t progress_count = 0;
bool progress_done = false;

constexpr std::int32_t CancellableHeight = 90;
constexpr std::int32_t PlainHeight = 57;

} // namespace

WWaitDisplay& WaitDisplay() { return *current_display; }

void SetWaitDisplay(WWaitDisplay* display) {
  current_display = display ? display : &quiet_display;
}

void ShowWaitDialog(const std::string& message, bool showNow, bool cancellable,
                    WWindowHandle owner) {
  WWaitDisplay& display = WaitDisplay();
  if (!window_exists) {
    display.CreateWaitWindow();
    window_exists = true;
  }
  std::int32_t height = cancellable ? CancellableHeight : PlainHeight;
  if (cancellable)
    wait_cancelled = false;
  // The division comes last, so 90 gives 450 / 4 = 112 and 57 gives 285 / 4 = 71.
  if (IsLargeFonts())
    height = height * 5 / 4; // 1.25 times, truncated
  display.SetWaitCancellable(cancellable, height);

  ++wait_depth;
  if (wait_depth != 1)
    return;
  remembered_window = owner ? owner : display.ActiveWindow();
  display.SetWaitMessage(message);
  if (showNow)
    display.ShowWaitWindow(remembered_window);
  else
    display.StartShowTimer(WaitShowDelayMs);
}

void HideWaitDialog() {
  // The depth is tested before it is lowered: 1 means that this call ends the last level.
  if (window_exists && wait_depth == 1) {
    WWaitDisplay& display = WaitDisplay();
    display.EnableWindow(remembered_window, true);
    display.DestroyWaitWindow();
    window_exists = false;
    remembered_window = nullptr;
  }
  // An unmatched hide must not push the depth to -1, because the next show would then reach 0
  // instead of 1 and return before showing anything.
  if (wait_depth > 0)
    --wait_depth;
}

void WaitShowTimerTimer() {
  // A timer that outlived its window (a late tick) must not disable the
  // owner with nothing left to enable it again.
  if (!window_exists || wait_depth == 0)
    return;
  WWaitDisplay& display = WaitDisplay();
  display.EnableWindow(remembered_window, false);
  // Stopping at the first tick keeps the timer one-shot even if the display's timer repeats.
  display.StopShowTimer();
  display.ShowWaitWindow(remembered_window);
}

void CancelWait() { wait_cancelled = true; }

bool WaitCancelled() { return wait_cancelled; }

void ClearWaitCancelled() { wait_cancelled = false; }

// A surplus off is ignored, so it cannot cancel a later on. After two ons and one off the depth is
// 1 and the hourglass stays.
void SetBusyCursor(bool on) {
  if (on)
    ++busy_depth;
  else if (busy_depth > 0)
    --busy_depth;
  WaitDisplay().SetScreenCursorBusy(busy_depth > 0);
}

std::int32_t GetProgressCount() { return progress_count; }

bool GetProgressDone() { return progress_done; }

std::int32_t WaitDepth() { return wait_depth; }

std::int32_t BusyCursorDepth() { return busy_depth; }

bool WaitWindowExists() { return window_exists; }

// Passes false for showNow, so the window waits for the show timer.
WWaitScope::WWaitScope(const std::string& message, bool cancellable, WWindowHandle owner) {
  ShowWaitDialog(message, false, cancellable, owner);
}

WWaitScope::~WWaitScope() { HideWaitDialog(); }

WBusyCursorScope::WBusyCursorScope() { SetBusyCursor(true); }

WBusyCursorScope::~WBusyCursorScope() { SetBusyCursor(false); }
