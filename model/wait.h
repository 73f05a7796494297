#pragma once
// The wait window, busy cursor and cancel flag as the model sees them.
//
// Long work runs on the one thread; while it runs the user sees a small
// "Please Wait..." window, which nests: only the outermost show and hide
// create and remove it. The nesting, the delayed appearance and the cancel
// flag live here; the user interface draws the window by installing a
// WWaitDisplay. Without one nothing is shown, which is what tests and
// headless tools want.
#include <cstdint>
#include <string>

// An opaque window of the user interface (the owner disabled while the wait
// window shows). The model never looks inside it.
using WWindowHandle = void*;

// What the user interface implements; every operation does nothing here.
class WWaitDisplay {
public:
  virtual ~WWaitDisplay() = default;
  // Create the (still hidden) wait window.
  virtual void CreateWaitWindow() {}
  // Remove the wait window; also stops a pending show timer.
  virtual void DestroyWaitWindow() {}
  virtual void SetWaitMessage(const std::string& message) { (void)message; }
  // Cancellable: show, enable and focus the Cancel button; otherwise
  // disable and hide it. The height in pixels comes with it.
  virtual void SetWaitCancellable(bool cancellable, std::int32_t height) {
    (void)cancellable;
    (void)height;
  }
  // Show and repaint the wait window now, over the window it waits for
  // (the owner or the window that was active; null when there was none).
  virtual void ShowWaitWindow(WWindowHandle over) { (void)over; }
  // Start the one-shot show timer; when it fires, call WaitShowTimerTimer.
  virtual void StartShowTimer(std::int32_t milliseconds) { (void)milliseconds; }
  virtual void StopShowTimer() {}
  // The window that is active now (remembered when no owner is given).
  virtual WWindowHandle ActiveWindow() { return nullptr; }
  virtual void EnableWindow(WWindowHandle window, bool enabled) {
    (void)window;
    (void)enabled;
  }
  // The hourglass on (true) or the default cursor (false).
  virtual void SetScreenCursorBusy(bool busy) { (void)busy; }
};

// The display in force; never null (a do-nothing display until one is set).
WWaitDisplay& WaitDisplay();
// Installs a display (not owned); null restores the do-nothing one.
void SetWaitDisplay(WWaitDisplay* display);

// Delay before a wait window appears: shorter work never shows it.
inline constexpr std::int32_t WaitShowDelayMs = 250;

// Starts one nesting level. Only the outermost call sets the message,
// remembers the owner (or the active window) and shows the window, at once
// (showNow) or after the delay. The Cancel button follows every call;
// a cancellable call clears the cancel flag.
void ShowWaitDialog(const std::string& message, bool showNow, bool cancellable,
                    WWindowHandle owner = nullptr);
// Ends one nesting level; the outermost removes the window and enables the
// remembered window again. A hide without a show does nothing.
void HideWaitDialog();
// The show timer fired: disable the remembered window, show the wait window.
void WaitShowTimerTimer();
// The Cancel button was pressed.
void CancelWait();
// The process-wide cancel flag, tested by the loaders between records; it
// keeps its value until the next cancellable show clears it.
bool WaitCancelled();
// Clears the cancel flag: a loader calls it as its load starts, so that a
// flag left set by an earlier cancelled load cannot end this one.
void ClearWaitCancelled();

// Busy-cursor depth + 1 (on) or - 1 (off); the hourglass shows while the
// depth is above 0.
void SetBusyCursor(bool on);

// The progress values the main window's busy timer reads; nothing in the
// program changes them.
std::int32_t GetProgressCount();
bool GetProgressDone();

// Introspection for the user interface and tests.
std::int32_t WaitDepth();
std::int32_t BusyCursorDepth();
bool WaitWindowExists();

// Shows a wait level for the lifetime of the object, so an exception still
// ends its level.
class WWaitScope {
public:
  WWaitScope(const std::string& message, bool cancellable = false,
             WWindowHandle owner = nullptr);
  ~WWaitScope();
  WWaitScope(const WWaitScope&) = delete;
  WWaitScope& operator=(const WWaitScope&) = delete;
};

// The hourglass for the lifetime of the object.
class WBusyCursorScope {
public:
  WBusyCursorScope();
  ~WBusyCursorScope();
  WBusyCursorScope(const WBusyCursorScope&) = delete;
  WBusyCursorScope& operator=(const WBusyCursorScope&) = delete;
};
