#include "ui/services/qt_host.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "ui/services/ansi_text.h"
#include "ui/controls/qt_wait_display.h"
#include "ui/services/prompt_service.h"

void WQtHost::PumpMessages() { QCoreApplication::processEvents(); }

void WQtHost::ShowMessage(const std::string& text) {
  Prompts().ShowMessage(QApplication::activeWindow(), AnsiToQString(text));
}

void WQtHost::ShowWarning(const std::string& text) {
  Prompts().ShowError(QApplication::activeWindow(), AnsiToQString(text));
}

int WQtHost::ScreenPixelsPerInch() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 96;
  return static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
}

namespace {
WQtHost qt_host;
} // namespace

void InstallQtHooks() {
  SetHost(&qt_host);
  SetWaitDisplay(&QtWaitDisplay());
  // Text measuring needs no installing: callers hand FitTextToWidth a
  // WQtTextMeasure over the font they draw with.
}
