#include "ui/controls/qt_wait_display.h"

#include <QApplication>
#include <QLabel>

#include "ui/services/ansi_text.h"
#include "ui/controls/wait_dialog.h"

WQtWaitDisplay::~WQtWaitDisplay() { delete dialog_.data(); }

void WQtWaitDisplay::CreateWaitWindow() {
  if (dialog_) return;
  // A window of its own, not a child of the main window, so that disabling
  // the main window leaves the Cancel button usable.
  dialog_ = new TWaitDlg(nullptr);
  QObject::connect(dialog_, &TWaitDlg::CancelPressed, [] { CancelWait(); });
  QObject::connect(dialog_->ShowTimer(), &QTimer::timeout, [] { WaitShowTimerTimer(); });
}

void WQtWaitDisplay::DestroyWaitWindow() {
  if (!dialog_) return;
  dialog_->ShowTimer()->stop();
  dialog_->hide();
  dialog_->deleteLater();
  dialog_ = nullptr;
}

void WQtWaitDisplay::SetWaitMessage(const std::string& message) {
  if (dialog_) dialog_->LabMsg()->setText(AnsiToQString(message));
}

void WQtWaitDisplay::SetWaitCancellable(bool cancellable, std::int32_t height) {
  if (dialog_) dialog_->SetCancellable(cancellable, height);
}

namespace {
// The window waited for, when it is still one of the program's windows on
// the screen (the handle may be stale).
QWidget* ShownWindow(WWindowHandle handle) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w == handle) return w->isVisible() ? w : nullptr;
  return nullptr;
}
} // namespace

void WQtWaitDisplay::ShowWaitWindow(WWindowHandle over) {
  if (!dialog_) return;
  // Centred on the window it waits for (a dialog, the main window), not on
  // whatever happens to be active by the time it shows.
  QWidget* waited = ShownWindow(over);
  if (!waited) waited = QApplication::activeWindow();
  if (waited && waited != dialog_) {
    if (!dialog_->testAttribute(Qt::WA_Resized)) dialog_->adjustSize();
    QRect frame = dialog_->frameGeometry();
    frame.moveCenter(waited->frameGeometry().center());
    dialog_->move(frame.topLeft());
  }
  dialog_->show();
  dialog_->raise();
  dialog_->repaint();
}

void WQtWaitDisplay::StartShowTimer(std::int32_t milliseconds) {
  if (!dialog_) return;
  dialog_->ShowTimer()->start(milliseconds);
}

void WQtWaitDisplay::StopShowTimer() {
  if (dialog_) dialog_->ShowTimer()->stop();
}

WWindowHandle WQtWaitDisplay::ActiveWindow() {
  QWidget* w = QApplication::activeWindow();
  if (w == dialog_) return nullptr;
  return w;
}

void WQtWaitDisplay::EnableWindow(WWindowHandle window, bool enabled) {
  // Only a window that still exists is touched: the handle may be stale.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == window) {
      w->setEnabled(enabled);
      return;
    }
  }
}

void WQtWaitDisplay::SetScreenCursorBusy(bool busy) {
  if (busy == busy_) return;
  busy_ = busy;
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

namespace {
WQtWaitDisplay* display = nullptr;
}

WQtWaitDisplay& QtWaitDisplay() {
  if (!display) display = new WQtWaitDisplay;
  return *display;
}
