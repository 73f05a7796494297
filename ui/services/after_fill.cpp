#include "ui/services/after_fill.h"

#include <deque>
#include <utility>

#include "ui/services/application.h"

namespace {
int g_depth = 0;
bool g_flushing = false;
std::deque<std::function<void()>> g_waiting;

void RunWaiting() {
  if (g_flushing) return; // the outer run takes what is added meanwhile
  g_flushing = true;
  while (!g_waiting.empty() && g_depth == 0) {
    std::function<void()> action = std::move(g_waiting.front());
    g_waiting.pop_front();
    RunGuarded(action);
  }
  g_flushing = false;
}
} // namespace

WFillScope::WFillScope() { ++g_depth; }

WFillScope::~WFillScope() {
  if (--g_depth == 0) RunWaiting();
}

bool FillRunning() { return g_depth > 0; }

void RunAfterFill(std::function<void()> action) {
  if (!action) return;
  // Behind whatever waits already, so they keep the order they came in.
  if (g_depth > 0 || !g_waiting.empty()) {
    g_waiting.push_back(std::move(action));
    if (g_depth == 0) RunWaiting();
    return;
  }
  RunGuarded(action);
}

int WaitingAfterFill() { return static_cast<int>(g_waiting.size()); }
