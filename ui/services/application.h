#pragma once
// The viewer's application object. No exception may cross the Qt event
// loop: one that leaves an event handler is shown in a message box with its
// text, and the loop goes on.
#include <QApplication>
#include <QIcon>
#include <functional>

// The program's icon, in every size the resources hold.
QIcon ProgramIcon();

// Also gives every window of the program its icon, and ends the program as
// File > Exit does when the session ends it (SIGTERM at logout or shutdown,
// SIGHUP when its terminal goes, SIGINT for Ctrl+C): settings written,
// temporary files removed.
class WApplication : public QApplication {
  Q_OBJECT
public:
  WApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// What those signals do, once the event loop hears of them: a load or sort
// running is cancelled, open dialogs close and then every window, each as
// its close button would.
void CloseAllAsExitDoes();

// Whether the session has asked the program to end (CloseAllAsExitDoes has
// run). A question asked before the window, or while the window is being
// made, closes as No and returns; the program then makes no window and
// runs no event loop, since the loop's quit had no loop to end yet.
bool ExitAsked();
// QApplication::exec(), or 0 at once where the end was asked before it.
int RunEventLoop();

// Runs a handler's body and shows the text of any exception that leaves it,
// for code paths that are not reached through WApplication::notify (tests,
// calls made before the loop runs). Returns false when one was caught.
bool RunGuarded(const std::function<void()>& body);

// Shows the text of the exception being handled (inside a catch block).
void ReportCurrentException();
