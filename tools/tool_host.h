#pragma once
// What every command-line tool does around its work. A tool has no window:
// the messages and warnings the readers show the user (a damaged PAF file's
// "Invalid PAF 4 File", say) go to standard error, named by the tool and
// the file being read, and are counted so that the exit status can tell a
// clean run from one the reader complained about. And, as the viewer does
// at start, scratch files that a killed run left behind are swept first.
#include <cstdio>
#include <ctime>
#include <string>

#include "model/host.h"
#include "platform/temp_files.h"

// Processor seconds of the whole process (user and system, every thread),
// which other programs on shared processors disturb less than the wall
// clock.
inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A message box's text on one line: each line break (CR LF, CR or LF)
// reads as one blank.
inline std::string OneLine(const std::string& text) {
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    line += ' ';
  }
  return line;
}

class WToolHost : public WHost {
public:
  explicit WToolHost(std::string tool) : tool_(std::move(tool)) {
    DeleteStaleTempFiles();
    SetHost(this);
  }
  ~WToolHost() override { SetHost(nullptr); }
  WToolHost(const WToolHost&) = delete;
  WToolHost& operator=(const WToolHost&) = delete;

  // The file the messages that follow are about.
  void SetSubject(const std::string& file) { subject_ = file; }
  // How many messages and warnings were shown so far.
  int Shown() const { return shown_; }

  void ShowMessage(const std::string& text) override { Print(text); }
  void ShowWarning(const std::string& text) override { Print(text); }

private:
  void Print(const std::string& text) {
    ++shown_;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s%s\n", tool_.c_str(), subject_.empty() ? "" : (subject_ + ": ").c_str(),
                 OneLine(text).c_str());
  }
  std::string tool_;
  std::string subject_;
  int shown_ = 0;
};
