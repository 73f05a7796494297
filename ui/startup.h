#pragma once
// The program's main routine and the pieces of it that tests check.
#include <QStringList>

// The command line after Qt has taken its own options, without the program
// name, with every file argument (one not beginning with "-") made absolute
// against the folder the program was started in.
QStringList AbsoluteArguments(const QStringList& arguments);
// The splash shows only when there are no arguments at all.
bool ShouldShowSplash(const QStringList& arguments);
// Shows the mailing-list dialog on the first run and marks it shown.
void ShowMailingListOnFirstRun();

// Quillomar's main routine; returns the process exit status.
int RunQuillomar(int argc, char** argv);
