#pragma once
// The model's wait display drawn with Qt: the TWaitDlg window, the owner
// window disabled while it shows, and the busy cursor.
#include <QPointer>
#include <QWidget>

#include "model/wait.h"

#include "ui/controls/wait_dialog.h"

class WQtWaitDisplay : public WWaitDisplay {
public:
  ~WQtWaitDisplay() override;
  void CreateWaitWindow() override;
  void DestroyWaitWindow() override;
  void SetWaitMessage(const std::string& message) override;
  void SetWaitCancellable(bool cancellable, std::int32_t height) override;
  void ShowWaitWindow(WWindowHandle over) override;
  void StartShowTimer(std::int32_t milliseconds) override;
  void StopShowTimer() override;
  WWindowHandle ActiveWindow() override;
  void EnableWindow(WWindowHandle window, bool enabled) override;
  void SetScreenCursorBusy(bool busy) override;

  TWaitDlg* Window() const { return dialog_; }

private:
  QPointer<TWaitDlg> dialog_;
  bool busy_ = false;
};

// The display installed by InstallQtHooks.
WQtWaitDisplay& QtWaitDisplay();
