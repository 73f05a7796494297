#pragma once
// The program's main routine and the pieces of it that tests check.
#include <QStringList>

#include <functional>

// The command line after Qt has taken its own options, without the program
// name, with every file argument (one not beginning with "-") made absolute
// against the folder the program was started in.
QStringList AbsoluteArguments(const QStringList& arguments);
// The application's command line (Qt's own options already taken out by the
// application object), without the program name, made absolute.
QStringList ProgramArguments();
// The splash shows only when there are no arguments at all.
bool ShouldShowSplash(const QStringList& arguments);
// Shows the mailing-list dialog on the first run and marks it shown.
void ShowMailingListOnFirstRun();

// Runs the main window and its message loop. An input/output error that
// escapes is reported as "Error with I/O" and the options are written back
// as at a normal end; any other error is reported and ends the program
// without that write. Returns the process exit status.
int RunMainWindow(const std::function<void()>& createAndRun);

// Quillomar's main routine; returns the process exit status.
int RunQuillomar(int argc, char** argv);
