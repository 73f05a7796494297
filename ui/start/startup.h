#pragma once
// The program's main routine and the pieces of it that tests check.
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The files of the command line, each made absolute against the folder the
// program was started in (so that one named "-x", given after "--", no
// longer reads as an option).
QStringList AbsoluteArguments(const QStringList& arguments);
// The command line's files as the window takes them: each name kept as the
// bytes given (ui/ansi_text.h), then made absolute as above.
QStringList CommandLineFiles(const std::vector<std::string>& files);
// The splash shows only when there are no arguments at all.
bool ShouldShowSplash(const QStringList& arguments);
// Shows the mailing-list dialog on the first run and marks it shown.
void ShowMailingListOnFirstRun();

class WApplication;
// The application object; where no window can be shown (no display, or one
// that cannot be opened) the program says so in one line on standard error
// and ends with status 1, instead of Qt's lines and an abort.
std::unique_ptr<WApplication> MakeApplicationOrSayWhyNot(int& argc, char** argv);

// Runs the main window and its message loop. An input/output error that
// escapes is reported as "Error with I/O" and the options are written back
// as at a normal end; any other error is reported and ends the program
// without that write. Returns the process exit status.
int RunMainWindow(const std::function<void()>& createAndRun);

// Quillomar's main routine; returns the process exit status. The command
// line is read first (see ui/start/command_line.h): the files it names are opened,
// and the application object gets none of it, so that a file given after
// "--" is never taken for one of Qt's own options.
int RunQuillomar(int argc, char** argv);
