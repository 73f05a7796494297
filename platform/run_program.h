#pragma once
// Running a helper program of the desktop (the MIME database updaters) and
// waiting for it. The program is found on PATH and gets an argument list;
// nothing goes through a shell. Its output is discarded.
#include <string>
#include <vector>

// The program's exit status, or -1 when it could not be started (not
// installed) or did not end normally.
int RunProgram(const std::string& program, const std::vector<std::string>& arguments);
