#pragma once
// The self-viewing command's run of its wizard: the wizard installs itself
// as the runner.
#include <QString>
#include <functional>

class QWidget;
class WABSCollection;
class WHighlightGroup;

struct WSelfViewingRequest {
  WABSCollection* Collection = nullptr;
  int Individual = 0;
  QString FileName;
  WHighlightGroup* Highlighter = nullptr;
  // The quick-find dialog over the open file from a start individual: the
  // chosen individual, 0 when cancelled.
  std::function<int(int start)> QuickFind;
};
using WSelfViewingWizardRunner = std::function<void(QWidget* parent, const WSelfViewingRequest& request)>;
void SetSelfViewingWizardRunner(WSelfViewingWizardRunner runner);
bool HaveSelfViewingWizard();
bool RunSelfViewingWizard(QWidget* parent, const WSelfViewingRequest& request);

