#pragma once
// Work that reads much of the open family file at once and does not come
// through a view's fill (a sort started from a column header) asks here
// first. The main window answers: false when the file was cut or rewritten
// on disk since it was opened, and the work is then not started (the window
// says so once, and offers to reload or close the file).
#include <functional>

bool OpenFileUnchanged();
// Installs the window's answer; an empty function answers true.
void SetOpenFileCheck(std::function<bool()> check);
