/*
 * Turns exceptions that escape Qt event handlers or a body given to RunGuarded into an error
 * prompt, and hands the caller false.
 */
#include "ui/application.h"

#include <exception>

#include "platform/errors.h"
#include "ui/ansi_text.h"
#include "ui/prompt_service.h"

WApplication::WApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool WApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
  }
  return false;
}

bool RunGuarded(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    ReportCurrentException();
  }
  return false;
}

void ReportCurrentException() {
  QString text;
  try {
    // Rethrows the exception in flight to sort it by type, so this may run only inside a catch
    // block; elsewhere it would terminate the program.
    throw;
  } catch (const EQMError& e) {
    text = AnsiToQString(e.Message());
  } catch (const std::exception& e) {
    text = QString::fromLocal8Bit(e.what());
  } catch (...) {
    text = QStringLiteral("Unknown error");
  }
  Prompts().ShowError(QApplication::activeWindow(), text);
}
