#pragma once
// While a view is being filled, nothing modal may run in the middle of it:
// a quick-help dialog or a message box raised then waits, in the order it
// was raised, and runs as soon as the outermost fill has ended. Outside a
// fill (and with nothing waiting) an action runs at once.
#include <functional>

class WFillScope {
public:
  WFillScope();
  ~WFillScope();
  WFillScope(const WFillScope&) = delete;
  WFillScope& operator=(const WFillScope&) = delete;
};

// True while a fill scope is open.
bool FillRunning();
// Runs the action now, or after the fill (see above).
void RunAfterFill(std::function<void()> action);
// How many actions wait.
int WaitingAfterFill();
