/*
 * Keeps one replaceable callback for the whole program, created on first use, and asks it.
 */
#include "ui/services/open_file_check.h"

namespace {
std::function<bool()>& Check() {
  static std::function<bool()> check;
  return check;
}
} // namespace

bool OpenFileUnchanged() { return !Check() || Check()(); }

void SetOpenFileCheck(std::function<bool()> check) { Check() = std::move(check); }
