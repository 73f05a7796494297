#include "ui/start/command_line.h"

#include <cstdio>

WCommandLine ParseCommandLine(int argc, const char* const* argv) {
  WCommandLine line;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i] ? argv[i] : "";
    ++line.ArgumentCount;
    if (options && a == "--") {
      options = false;
    } else if (options && a == "--help") {
      if (line.What == WCommandLine::Action::Run) line.What = WCommandLine::Action::Help;
    } else if (options && a == "--version") {
      if (line.What == WCommandLine::Action::Run) line.What = WCommandLine::Action::Version;
    } else if (options && !a.empty() && a[0] == '-') {
      // A refusal wins over a help asked beside it: the line was wrong.
      if (line.What != WCommandLine::Action::Refuse) line.Refused = a;
      line.What = WCommandLine::Action::Refuse;
    } else {
      line.Files.push_back(a);
    }
  }
  return line;
}

int AnswerCommandLine(const WCommandLine& line, const WProgramUsage& usage) {
  switch (line.What) {
  case WCommandLine::Action::Run: return -1;
  case WCommandLine::Action::Help:
    std::printf("usage: %s", usage.Text);
    return std::fflush(stdout) == 0 ? 0 : 1;
  case WCommandLine::Action::Version:
    std::printf("%s %s\n", usage.Name, usage.Version);
    return std::fflush(stdout) == 0 ? 0 : 1;
  case WCommandLine::Action::Refuse: break;
  }
  std::fprintf(stderr, "%s: unknown option %s\nusage: %s", usage.Name, line.Refused.c_str(), usage.Text);
  return 2;
}
