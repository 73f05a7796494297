#include "ui/services/application.h"

#include <QSocketNotifier>
#include <QThread>
#include <QWidget>
#include <cerrno>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include "model/wait.h"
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

namespace {

// The handler only writes a byte into this pipe (all a signal handler may
// safely do); the event loop reads it like any other input, so nothing runs
// and nothing polls until a signal comes.
int gExitPipe[2] = {-1, -1};
bool gExitAsked = false;

void OnExitSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t put = ::write(gExitPipe[1], &byte, 1);
  errno = saved;
}

void CatchExitSignals(QObject* owner) {
  if (gExitPipe[0] >= 0 || ::pipe2(gExitPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  auto* notifier = new QSocketNotifier(gExitPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char drained[64];
    while (::read(gExitPipe[0], drained, sizeof drained) > 0) {
    }
    CloseAllAsExitDoes();
  });
  struct sigaction action {};
  action.sa_handler = OnExitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction before {};
    // A signal the starter meant to be ignored (nohup) stays ignored.
    if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

} // namespace

WApplication::WApplication(int& argc, char** argv) : QApplication(argc, argv) {
  setWindowIcon(ProgramIcon());
  // The desktop entry names the program, so a window is matched to its menu entry.
  setDesktopFileName(QStringLiteral("example.tarnwick.Quillomar"));
  CatchExitSignals(this);
}

bool ExitAsked() { return gExitAsked; }

int RunEventLoop() { return gExitAsked ? 0 : QApplication::exec(); }

void CloseAllAsExitDoes() {
  gExitAsked = true;
  // A load or sort under way ends first; the window's close waits for it.
  CancelWait();
  // Each modal dialog, from the top: a question closes as No or Cancel.
  for (int guard = 0; guard < 32; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->close()) break;
  }
  QApplication::closeAllWindows();
  // A window still on the screen closes once its work ends (its close was
  // deferred) and the program ends then; with none left, also one never
  // shown yet (qmse while it unpacks), the program ends when the work in
  // hand returns to the event loop.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible()) return;
  QCoreApplication::quit();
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
