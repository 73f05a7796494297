// A tool whose input is cut by another program while it works: qmload,
// stopped before its sort, finds the file cut when it goes on, ends with the
// file's error line and status 1, and is not killed by the reads past the cut.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/rewrite_in_tick.h"
#include "tests/support/scratch_dir.h"

namespace {

struct Child {
  pid_t Pid = -1;
  int In = -1;  // the tool's standard input
  int Out = -1; // its standard output
};

Child Start(const std::vector<std::string>& args) {
  int in[2], out[2];
  Child c;
  if (::pipe(in) != 0 || ::pipe(out) != 0) return c;
  c.Pid = ::fork();
  if (c.Pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[1]);
    ::close(out[0]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  c.In = in[1];
  c.Out = out[0];
  return c;
}

// Reads the tool's output up to and including `word`, or to its end.
std::string ReadUntil(int fd, const std::string& word) {
  std::string text;
  char ch;
  while (text.find(word) == std::string::npos && ::read(fd, &ch, 1) == 1) text += ch;
  return text;
}

// Lets the waiting tool go on, reads the rest of what it prints, and
// expects it to end by itself with status 1.
void GoOnToTheEnd(Child& c, std::string& rest) {
  ASSERT_EQ(::write(c.In, "\n", 1), 1);
  rest = ReadUntil(c.Out, "\x01");
  int status = 0;
  ASSERT_EQ(::waitpid(c.Pid, &status, 0), c.Pid);
  ::close(c.In);
  ::close(c.Out);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// 5000 people over some fifty pages.
void WriteFamily(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "0 HEAD\r\n";
  for (int i = 1; i <= 5000; ++i)
    out << "0 @I" << i << "@ INDI\r\n1 NAME Anna" << i << " /Smith/\r\n1 BIRT\r\n2 DATE 12 MAR 1850\r\n";
  out << "0 TRLR\r\n";
}

TEST(ToolFileChanged, QmloadCutBeforeItsSortEndsWithStatusOne) {
  qmtest::ScratchDir dir("qmtoolcut");
  const std::string path = dir.PathOf("family.ged");
  for (const bool toZero : {true, false}) {
    SCOPED_TRACE(toZero ? "cut to zero" : "cut to half");
    WriteFamily(path);
    const auto cut = static_cast<off_t>(toZero ? 0 : std::filesystem::file_size(path) / 2);
    Child c = Start({QM_QMLOAD_PATH, path, "--sort", "1", "--wait-before-sort"});
    ASSERT_GT(c.Pid, 0);
    const std::string loaded = ReadUntil(c.Out, "waiting\n");
    ASSERT_NE(loaded.find(path + "\t1\t5000\t"), std::string::npos) << loaded;
    ASSERT_EQ(::truncate(path.c_str(), cut), 0);
    std::string rest;
    GoOnToTheEnd(c, rest);
    EXPECT_NE(rest.find(path + "\terror\tThe file " + path + " has changed on disk since it was opened."),
              std::string::npos)
        << rest;
    // The sort read the cut file: its result is not printed.
    EXPECT_EQ(rest.find("sort\t"), std::string::npos) << rest;
  }
}

// Cut to zero as each phase of the load begins: the load ends, the file's
// error line is the one line printed for it, and the status is 1.
TEST(ToolFileChanged, QmloadCutAtEachPhaseOfTheLoad) {
  qmtest::ScratchDir dir("qmtoolcut");
  const std::string path = dir.PathOf("family.ged");
  for (const char* phase : {"scan", "labels", "individual links", "family links", "spouse order"}) {
    SCOPED_TRACE(phase);
    WriteFamily(path);
    Child c = Start({QM_QMLOAD_PATH, path, "--dump", "1", "--wait-at-phase", phase});
    ASSERT_GT(c.Pid, 0);
    ASSERT_EQ(ReadUntil(c.Out, "waiting\n"), "waiting\n");
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    std::string rest;
    GoOnToTheEnd(c, rest);
    EXPECT_EQ(rest, path + "\terror\tThe file " + path + " has changed on disk since it was opened.\n");
  }
}

// Rewritten in place as the load begins, with the same length and time (as
// within one tick of the file system's clock): the load ends with the
// file's error all the same.
TEST(ToolFileChanged, QmloadSeesASameSizeRewriteWithinTheClockTick) {
  qmtest::ScratchDir dir("qmtoolcut");
  const std::string path = dir.PathOf("family.ged");
  WriteFamily(path);
  Child c = Start({QM_QMLOAD_PATH, path, "--dump", "1", "--wait-at-phase", "scan"});
  ASSERT_GT(c.Pid, 0);
  ASSERT_EQ(ReadUntil(c.Out, "waiting\n"), "waiting\n");
  ASSERT_TRUE(qmtest::RewriteWithinTheClockTick(path, "0 @I1@ INDI\r\n1 NAME Intruder /Other/\r\n"));
  std::string rest;
  GoOnToTheEnd(c, rest);
  EXPECT_EQ(rest, path + "\terror\tThe file " + path + " has changed on disk since it was opened.\n");
}

} // namespace
