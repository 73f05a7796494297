#pragma once
// The programs' command line, read before the application object exists so
// that "--help" and "--version" answer without a window or a display.
// "--help" and "--version" print to standard output and end with status 0;
// any other argument that starts with "-" is refused with the usage on
// standard error and status 2; "--" ends the options, so a file whose name
// starts with "-" can still be given after it.
#include <string>
#include <vector>

struct WCommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action What = Action::Run;
  // The arguments that are not options, in order.
  std::vector<std::string> Files;
  // The refused option (Refuse only).
  std::string Refused;
  // How many arguments followed the program name, options included.
  int ArgumentCount = 0;
};

WCommandLine ParseCommandLine(int argc, const char* const* argv);

// What a program tells its user about itself.
struct WProgramUsage {
  const char* Name;    // "quillomar"
  const char* Version; // "1.07"
  const char* Text;    // the usage lines after "usage: "
};

// Prints what the command line asked for and answers the exit status, or -1
// when the program is to run.
int AnswerCommandLine(const WCommandLine& line, const WProgramUsage& usage);
