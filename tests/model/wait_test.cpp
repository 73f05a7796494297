/*
 * Runs the wait dialog and busy cursor functions against a display that only records what it is
 * told, so order and nesting can be checked without a window. Each test makes its RecordingDisplay
 * before the first show, and the model's calls then come back to it as log entries or as the
 * latest state. The depths and the cancel flag are held outside the display, so a test has to pair
 * its shows and hides or the next one starts from a wrong depth.
 */
#include "model/wait.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the model asks of the display, one line per call.
class RecordingDisplay : public WWaitDisplay {
public:
  RecordingDisplay() { SetWaitDisplay(this); }
  // Unregisters on the way out, since the display is a local of the test and the model would
  // otherwise keep a pointer to a dead object.
  ~RecordingDisplay() override { SetWaitDisplay(nullptr); }

  void CreateWaitWindow() override { Calls.push_back("create"); }
  void DestroyWaitWindow() override {
    Calls.push_back("destroy");
    Visible = false;
  }
  void SetWaitMessage(const std::string& message) override {
    Message = message;
    Calls.push_back("message " + message);
  }
  // Not logged in Calls, so the expected call lists leave it out; tests read Cancel and Height,
  // which hold the latest values.
  void SetWaitCancellable(bool cancellable, std::int32_t height) override {
    Cancel = cancellable;
    Height = height;
  }
  void ShowWaitWindow(WWindowHandle) override {
    Visible = true;
    Calls.push_back("show");
  }
  void StartShowTimer(std::int32_t ms) override { Calls.push_back("timer " + std::to_string(ms)); }
  void StopShowTimer() override { Calls.push_back("stop timer"); }
  // A member's address serves as the handle: only its identity counts, as EnableWindow compares it
  // to tell the two windows apart.
  WWindowHandle ActiveWindow() override { return &Active; }
  void EnableWindow(WWindowHandle window, bool enabled) override {
    // A handle that is neither window logs as "?", which makes an unexpected one fail the list
    // comparison.
    Calls.push_back(std::string(enabled ? "enable " : "disable ") +
                    (window == &Active ? "active" : window == &Owner ? "owner" : "?"));
  }
  void SetScreenCursorBusy(bool busy) override { Cursor.push_back(busy); }

  int Active = 0, Owner = 0;
  std::vector<std::string> Calls;
  std::vector<bool> Cursor;
  std::string Message;
  bool Cancel = false;
  bool Visible = false;
  std::int32_t Height = 0;
};

using Calls = std::vector<std::string>;

} // namespace

TEST(Wait, ShortWorkNeverShowsTheWindow) {
  RecordingDisplay display;
  ShowWaitDialog("Sorting.  Please Wait...", false, false);
  HideWaitDialog();
  // The 250 ms timer is started but its tick never comes, so there is no "show" and no "disable".
  // With no owner given, the hide enables the active window.
  EXPECT_EQ(display.Calls, (Calls{"create", "message Sorting.  Please Wait...", "timer 250",
                                  "enable active", "destroy"}));
  EXPECT_FALSE(display.Visible);
  EXPECT_EQ(WaitDepth(), 0);
  EXPECT_FALSE(WaitWindowExists());
}

TEST(Wait, TimerShowsTheWindowAndDisablesTheOwner) {
  RecordingDisplay display;
  ShowWaitDialog("Calculating.  Please Wait...", false, false, &display.Owner);
  // Calls the tick by hand instead of waiting 250 ms. The owner is disabled here and not by the
  // show, as the short run above logs no "disable".
  WaitShowTimerTimer();
  EXPECT_TRUE(display.Visible);
  HideWaitDialog();
  EXPECT_EQ(display.Calls,
            (Calls{"create", "message Calculating.  Please Wait...", "timer 250", "disable owner",
                   "stop timer", "show", "enable owner", "destroy"}));
  // A late tick after the window is gone disables nothing.
  display.Calls.clear();
  WaitShowTimerTimer();
  EXPECT_TRUE(display.Calls.empty());
}

TEST(Wait, NestedCallsKeepTheOuterMessageAndWindow) {
  RecordingDisplay display;
  // The first flag shows the window at once, so the log has "show" and no timer; the second makes
  // the wait cancellable.
  ShowWaitDialog("Reading.  Please Wait...", true, true);
  EXPECT_TRUE(display.Cancel);
  EXPECT_EQ(display.Height, 90);
  ShowWaitDialog("Sorting.  Please Wait...", false, false);
  EXPECT_EQ(display.Message, "Reading.  Please Wait...");
  EXPECT_FALSE(display.Cancel); // the inner call hides the button
  EXPECT_EQ(display.Height, 57);
  EXPECT_EQ(WaitDepth(), 2);
  // Lowers the depth from 2 to 1 only; the window goes with the outermost hide.
  HideWaitDialog();
  EXPECT_TRUE(WaitWindowExists());
  EXPECT_TRUE(display.Visible);
  HideWaitDialog();
  EXPECT_FALSE(WaitWindowExists());
  EXPECT_FALSE(display.Visible);
  EXPECT_EQ(display.Calls, (Calls{"create", "message Reading.  Please Wait...", "show",
                                  "enable active", "destroy"}));
}

TEST(Wait, HideWithoutShowAndScopes) {
  RecordingDisplay display;
  // Hides at depth 0 must change nothing: a depth of -2 would swallow the next two shows.
  HideWaitDialog();
  HideWaitDialog();
  EXPECT_EQ(WaitDepth(), 0);
  EXPECT_TRUE(display.Calls.empty());
  try {
    WWaitScope outer("Saving to File.  Please Wait...");
    WWaitScope inner("Sorting.  Please Wait...");
    EXPECT_EQ(WaitDepth(), 2);
    // Thrown with both scopes open, so only their destructors, run as the stack unwinds, can bring
    // the depth from 2 back to 0.
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(WaitDepth(), 0);
  EXPECT_FALSE(WaitWindowExists());
}

TEST(Wait, CancelFlagLivesUntilTheNextCancellableShow) {
  RecordingDisplay display;
  ShowWaitDialog("Reading.  Please Wait...", false, true);
  EXPECT_FALSE(WaitCancelled());
  CancelWait();
  EXPECT_TRUE(WaitCancelled());
  HideWaitDialog();
  EXPECT_TRUE(WaitCancelled());
  ShowWaitDialog("Sorting.  Please Wait...", false, false);
  EXPECT_TRUE(WaitCancelled()); // only a cancellable show clears it
  HideWaitDialog();
  ShowWaitDialog("Reading.  Please Wait...", false, true);
  EXPECT_FALSE(WaitCancelled());
  HideWaitDialog();
}

TEST(Wait, LargeFontsEnlargeTheWindow) {
  qmtest::FixedHost host({2000, 1, 1}, 120);
  RecordingDisplay display;
  ShowWaitDialog("Reading.  Please Wait...", false, true);
  EXPECT_EQ(display.Height, 112); // 90 x 1.25, truncated
  ShowWaitDialog("Sorting.  Please Wait...", false, false);
  EXPECT_EQ(display.Height, 71); // 57 x 1.25, truncated
  HideWaitDialog();
  HideWaitDialog();
}

TEST(BusyCursor, NestsAndNeverGoesNegative) {
  RecordingDisplay display;
  SetBusyCursor(true);
  SetBusyCursor(true);
  SetBusyCursor(false);
  EXPECT_EQ(BusyCursorDepth(), 1);
  // The third entry comes from the call with false: it lowers the depth from 2 to 1, and the
  // cursor is still reported busy.
  EXPECT_EQ(display.Cursor, (std::vector<bool>{true, true, true}));
  SetBusyCursor(false);
  SetBusyCursor(false); // unbalanced: the depth stays 0
  EXPECT_EQ(BusyCursorDepth(), 0);
  {
    // Also proves the clamp above: from a depth of -1 this scope would only reach 0 and the cursor
    // would not turn busy.
    WBusyCursorScope busy;
    EXPECT_EQ(display.Cursor.back(), true);
  }
  EXPECT_EQ(display.Cursor.back(), false);
  EXPECT_EQ(GetProgressCount(), 0);
  EXPECT_FALSE(GetProgressDone());
}
