// The command-line tools as a user runs them: what is no regular file is
// refused before it is opened (so nothing waits on a pipe), no tool writes
// over its own input, the readers' warnings reach standard error, qmmakese
// builds only from a GEDCOM file with records and leaves nothing when it
// fails, and no tool leaves anything in the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

#include "tests/support/paf_sample.h"
#include "tests/support/paf_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

namespace fs = std::filesystem;
using qmtest::Bytes;

const std::string kSample = QM_SOURCE_DIR "/samples/tarnwick.ged";

struct ToolRun {
  int Status = -1; // 124: the tool did not end within the minute it was given
  std::string Out, Err;
};

std::string Quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Text(const std::string& path) {
  const Bytes b = qmtest::ReadBytes(path);
  return std::string(b.begin(), b.end());
}

class ToolsTest : public ::testing::Test {
protected:
  qmtest::ScratchDir dir{"qmtools"};
  fs::path tmp = dir.Path() / "tmp";
  void SetUp() override { fs::create_directory(tmp); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir.PathOf(name);
    qmtest::WriteBytes(path, Bytes(text.begin(), text.end()));
    return path;
  }
  std::string Pipe(const std::string& name) {
    const std::string path = dir.PathOf(name);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  // Runs a tool in the scratch folder with its own temporary folder and no
  // runtime folder (as on a system without a session), under a umask of
  // 002; a tool that blocks is ended after a minute and shows as status 124.
  ToolRun Tool(const std::string& program, const std::vector<std::string>& args) {
    std::string command = "cd " + Quoted(dir.Path().string()) + " && umask 002 && env -u XDG_RUNTIME_DIR TMPDIR=" + Quoted(tmp.string()) +
                          " timeout 60 " + Quoted(program);
    for (const std::string& a : args) command += " " + Quoted(a);
    command += " >" + Quoted(dir.PathOf("out.txt")) + " 2>" + Quoted(dir.PathOf("err.txt"));
    ToolRun r;
    const int status = std::system(command.c_str());
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = Text(dir.PathOf("out.txt"));
    r.Err = Text(dir.PathOf("err.txt"));
    fs::remove(dir.PathOf("out.txt"));
    fs::remove(dir.PathOf("err.txt"));
    return r;
  }
};

TEST_F(ToolsTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const std::string ged = Pipe("pipe.ged");
  const std::string paf = Pipe("pipe.paf");
  const std::string folder = dir.PathOf("folder.paf");
  fs::create_directory(folder);
  fs::create_directory(dir.Path() / "tmg");
  const std::string project = qmtest::WriteTmgProject((dir.Path() / "tmg").string(), qmtest::TmgSampleProject(4));
  const std::string table = (dir.Path() / "tmg" / (qmtest::TmgFileBase("family", '$') + ".dbf")).string();
  fs::remove(table);
  ASSERT_EQ(::mkfifo(table.c_str(), 0600), 0);
  const std::string pipe = "This is a named pipe, not a file.";
  struct Case {
    std::string program;
    std::vector<std::string> args;
    std::string named; // the file the message names
    std::string why;
  } cases[] = {
      {QM_QMLOAD_PATH, {ged}, ged, pipe},
      {QM_QMLOAD_PATH, {paf}, paf, pipe},
      {QM_QMLOAD_PATH, {project}, table, pipe},
      // A PAF file that cannot be read is not of an unknown format.
      {QM_QMLOAD_PATH, {folder}, folder, "This is a folder, not a file."},
      {QM_QMMAKESE_PATH, {ged, "out"}, ged, pipe},
      {QM_QMMAKESE_PATH, {folder, "out"}, folder, "This is a folder, not a file."},
#ifdef QM_QMREPORT_PATH
      {QM_QMREPORT_PATH, {ged, "general", "pdf", "out.pdf"}, ged, pipe},
      {QM_QMREPORT_PATH, {paf, "general", "pdf", "out.pdf"}, paf, pipe},
      {QM_QMREPORT_PATH, {project, "general", "pdf", "out.pdf"}, table, pipe},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args[0]);
    const ToolRun r = Tool(c.program, c.args);
    EXPECT_EQ(r.Status, 1);
    const std::string said = r.Out + r.Err;
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
    EXPECT_NE(said.find(c.why), std::string::npos) << said;
    EXPECT_EQ(said.find("Unknown PAF file format"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(dir.Path() / "out"));
    EXPECT_FALSE(fs::exists(dir.Path() / "out.pdf"));
  }
}

// A question is no failure: --help prints the usage on standard output and
// --version the version, both with status 0.
TEST_F(ToolsTest, HelpAndVersionAnswerWithSuccess) {
  std::vector<std::pair<std::string, std::string>> tools{{QM_QMLOAD_PATH, "qmload"}};
#ifdef QM_QMREPORT_PATH
  tools.emplace_back(QM_QMREPORT_PATH, "qmreport");
#endif
  for (const auto& [path, name] : tools) {
    const ToolRun help = Tool(path, {"--help"});
    EXPECT_EQ(help.Status, 0) << name;
    EXPECT_EQ(help.Out.rfind("usage: " + name, 0), 0u) << name << ": " << help.Out;
    EXPECT_EQ(help.Err, "") << name;
    const ToolRun version = Tool(path, {"--version"});
    EXPECT_EQ(version.Status, 0) << name;
    EXPECT_EQ(version.Out, name + " 1.07\n") << name;
  }
}

TEST_F(ToolsTest, NoToolWritesOverItsInput) {
  const std::string family = Write("family.ged", Text(kSample));
  fs::create_hard_link(family, dir.PathOf("other-name.ged"));
  const std::string refusal = " is the file being read (";
  struct Case {
    std::string program;
    std::vector<std::string> args;
  };
  // Each writer built in this configuration.
  const std::vector<Case> cases = {
#ifdef QM_HAVE_QMSE
      {QM_QMMAKESE_PATH, {family, family}},
      {QM_QMMAKESE_PATH, {family, dir.PathOf("other-name.ged")}},
      {QM_QMMAKESE_PATH, {"family.ged", "./family.ged"}},
#endif
#ifdef QM_QMREPORT_PATH
      {QM_QMREPORT_PATH, {family, "general", "pdf", family}},
      {QM_QMREPORT_PATH, {family, "list", "rtf", dir.PathOf("other-name.ged")}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program + " " + c.args.back());
    const ToolRun r = Tool(c.program, c.args);
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(refusal), std::string::npos) << r.Err;
    EXPECT_EQ(Text(family), Text(kSample));
  }
}

TEST_F(ToolsTest, ReaderWarningsGoToStandardError) {
  // A PAF 4 file whose header points at no counts page.
  qmtest::PafSample s = qmtest::MakePafSample(4);
  qmtest::Put32(s.File, 1736, 0);
  const std::string paf = dir.PathOf("damaged.paf");
  qmtest::WriteBytes(paf, s.File);
  const ToolRun load = Tool(QM_QMLOAD_PATH, {paf});
  EXPECT_EQ(load.Status, 1);
  EXPECT_EQ(load.Out.rfind(paf + "\t", 0), 0u) << load.Out; // the file's line is still printed
  EXPECT_EQ(load.Err, "qmload: " + paf + ": Invalid PAF 4 File\n");
#ifdef QM_QMREPORT_PATH
  const ToolRun report = Tool(QM_QMREPORT_PATH, {paf, "general", "pdf", dir.PathOf("r.pdf")});
  EXPECT_EQ(report.Status, 1);
  EXPECT_EQ(report.Err, "qmreport: " + paf + ": Invalid PAF 4 File\n");
  EXPECT_TRUE(fs::exists(dir.PathOf("r.pdf")));
#endif
  // A sound file warns of nothing.
  const ToolRun clean = Tool(QM_QMLOAD_PATH, {kSample});
  EXPECT_EQ(clean.Status, 0);
  EXPECT_EQ(clean.Err, "");
}

TEST_F(ToolsTest, QmmakeseBuildsOnlyFromAGedcomFileWithRecordsAndLeavesNothingOnFailure) {
  qmtest::PafSample s = qmtest::MakePafSample(5);
  const std::string paf = dir.PathOf("family.paf");
  qmtest::WriteBytes(paf, s.File);
  Bytes noise(4096);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
  qmtest::WriteBytes(dir.PathOf("noise.ged"), noise);
  struct Case {
    std::string source;
    std::string why;
  } cases[] = {
      {Write("empty.ged", ""), "The file is empty."},
      // Plainly no GEDCOM text: the reader refuses these before reading a record.
      {dir.PathOf("noise.ged"), "noise.ged: Unknown file format"},
      {paf, "family.paf: Unknown file format"},
      {Write("lone.tmg", "TMG Version 4.0\r\n"), "lone.tmg: Unknown file format"},
      {Write("header.ged", "0 HEAD\n1 CHAR ASCII\n0 TRLR\n"), " is not a GEDCOM file with any records"},
      {dir.PathOf("missing.ged"), "The file does not exist."},
  };
  const std::string out = Write("QM-family", "an earlier file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const ToolRun r = Tool(QM_QMMAKESE_PATH, {c.source, out});
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.why), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out.find("Finished"), std::string::npos) << r.Out;
    EXPECT_EQ(Text(out), "an earlier file");
  }
  // Nothing but the files the test made is in the folder.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"QM-family", "empty.ged", "family.paf", "header.ged", "lone.tmg",
                                             "noise.ged", "tmp"}));
}

// qmmakese's own arguments: "--" ends its options (a file named "-x" can
// follow it), what else starts with "-" is refused and never read as a
// file, --first is checked against the file's individuals (the sample has
// 31), and a folder given as OUT is named once in the refusal.
TEST_F(ToolsTest, QmmakeseOptionsAndTheirRefusals) {
  const std::string dashed = Write("-x.ged", Text(kSample));
  const std::string folder = dir.PathOf("out-folder");
  fs::create_directory(folder);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;   // on standard error; empty: the build succeeded
    std::string built;  // the file made, in the scratch folder
  } cases[] = {
      {{"-x", kSample, "made"}, 2, "qmmakese: unknown option -x\nusage: qmmakese GEDCOM [OUT]", ""},
      {{kSample, "made", "-"}, 2, "qmmakese: unknown option -\nusage: qmmakese", ""},
      {{kSample, "made", "third.ged"}, 2,
       "qmmakese: one GEDCOM file and one OUT at the most, not also third.ged\nusage: qmmakese", ""},
      {{"--first", "32", kSample, "made"}, 2, "qmmakese: --first 32: " + kSample + " has 31 individuals\n", ""},
      {{kSample, folder}, 1,
       "qmmakese: Error creating Self-Viewing GEDCOM. Can not create the file " + folder +
           ": This is a folder, not a file.\n",
       ""},
#ifdef QM_HAVE_QMSE
      {{"--first", "31", kSample, "made"}, 0, "", "made"},
      {{"--", "-x.ged"}, 0, "", "QM--x.ged.run"},
      {{"--from", "-me-", "--", "-x.ged", "--made"}, 0, "", "--made"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    const ToolRun r = Tool(QM_QMMAKESE_PATH, c.args);
    EXPECT_EQ(r.Status, c.status) << r.Err;
    if (c.status != 0) {
      EXPECT_EQ(r.Err.substr(0, c.said.size()), c.said);
      EXPECT_EQ(r.Out, "");
      EXPECT_FALSE(fs::exists(dir.PathOf("made")));
    }
    if (!c.built.empty()) {
      EXPECT_TRUE(fs::is_regular_file(dir.PathOf(c.built)));
      fs::remove(dir.PathOf(c.built));
    }
  }
  EXPECT_EQ(Text(dashed), Text(kSample));
  EXPECT_TRUE(fs::is_empty(folder));
}

// Scratch files a killed run left ("twk" + unique part + ".tmp", held by no
// lock) are swept at start, and a normal run leaves nothing behind.
TEST_F(ToolsTest, DumpShowsCodePagesAndDatePhrasesAsWritten) {
  // An old Windows export in its country's code page, named beneath CHAR.
  const std::string ansi = Write("ahnen.ged", "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR ANSI\n2 VERS 1250\n0 @I1@ INDI\n"
                                              "1 NAME Stanis\xB3" "aw /Nowak/\n1 BIRT\n2 DATE 8 MAY 1901\n"
                                              "2 PLAC \xA3\xF3" "d\x9F\n0 TRLR\n");
  const ToolRun a = Tool(QM_QMLOAD_PATH, {ansi, "--dump", "1"});
  EXPECT_EQ(a.Status, 0) << a.Err;
  EXPECT_NE(a.Out.find("Stanisław"), std::string::npos) << a.Out;
  EXPECT_NE(a.Out.find("\nbirth\t8 MAY 1901, Łódź\n"), std::string::npos) << a.Out;
  // GEDCOM 7 date phrases beside their dates.
  const std::string g7 = Write("g7.ged", "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME Jan /Kowal/\n1 BIRT\n"
                                         "2 DATE ABT 1800\n3 PHRASE some phrase\n2 PLAC Kraków\n1 DEAT\n2 DATE\n"
                                         "3 PHRASE after the war\n0 TRLR\n");
  const ToolRun b = Tool(QM_QMLOAD_PATH, {g7, "--dump", "1"});
  EXPECT_EQ(b.Status, 0) << b.Err;
  EXPECT_NE(b.Out.find("\nbirth\tABT 1800 (some phrase), Kraków\ndeath\t(after the war), \n"), std::string::npos)
      << b.Out;
}

TEST_F(ToolsTest, ToolsSweepStaleScratchFilesAndLeaveNothing) {
  struct Case {
    std::string program;
    std::vector<std::string> args;
  } cases[] = {
      {QM_QMLOAD_PATH, {kSample}},
#ifdef QM_HAVE_QMSE
      {QM_QMMAKESE_PATH, {kSample, dir.PathOf("QM-tarnwick")}},
#endif
#ifdef QM_QMREPORT_PATH
      {QM_QMREPORT_PATH, {kSample, "general", "pdf", dir.PathOf("general.pdf")}},
      {QM_QMREPORT_PATH, {kSample, "list", "jpeg", dir.PathOf("list.jpeg")}},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    qmtest::WriteBytes((tmp / "twkAbC123.tmp").string(), Bytes{'x'});
    const ToolRun r = Tool(c.program, c.args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp)) left.push_back(e.path().filename().string());
    EXPECT_TRUE(left.empty()) << left.front();
  }
  // What they wrote has the user's mode for a new file (under umask 002).
#ifdef QM_HAVE_QMSE
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir.PathOf("QM-tarnwick")).permissions()), 0775u);
#endif
#ifdef QM_QMREPORT_PATH
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir.PathOf("general.pdf")).permissions()), 0664u);
#endif
}

} // namespace
