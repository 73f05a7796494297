#include "ui/services/application.h"

#include <QThread>
#include <exception>

#include "platform/errors.h"
#include "ui/services/ansi_text.h"
#include "ui/services/idle_moments.h"
#include "ui/services/prompt_service.h"

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/example.tarnwick.Quillomar.png").arg(size), QSize(size, size));
  return icon;
}

WApplication::WApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setWindowIcon(ProgramIcon());
  // The desktop entry names the program, so a window is matched to its menu entry.
  setDesktopFileName(QStringLiteral("example.tarnwick.Quillomar"));
}

bool WApplication::notify(QObject* receiver, QEvent* event) {
  // Only the window's own thread has idle moments; Qt's worker threads
  // (the network's) deliver their events through here too.
  const bool ours = QThread::currentThread() == thread();
  const bool activity = ours && WIdleMoments::IsActivity(event->type());
  if (ours && WIdleMoments::IsInput(event->type())) WIdleMoments::Instance().InputSeen();
  bool handled = false;
  try {
    handled = QApplication::notify(receiver, event);
  } catch (...) {
    ReportCurrentException();
  }
  // After the handler, not before: what it changed once a dialog of its own
  // had closed still reaches the commands at the next idle moment.
  if (activity) WIdleMoments::Instance().MarkDue();
  return handled;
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
