/*
 * Keeps a single runner for the wizard and passes each request on to it; until one is set, running
 * does nothing and answers false.
 */
#include "ui/commands/self_viewing_command.h"

namespace {
WSelfViewingWizardRunner& WizardRunner() {
  static WSelfViewingWizardRunner runner;
  return runner;
}
} // namespace

void SetSelfViewingWizardRunner(WSelfViewingWizardRunner runner) { WizardRunner() = std::move(runner); }
bool HaveSelfViewingWizard() { return static_cast<bool>(WizardRunner()); }

bool RunSelfViewingWizard(QWidget* parent, const WSelfViewingRequest& request) {
  if (!WizardRunner()) return false;
  WizardRunner()(parent, request);
  return true;
}
