// Building a self-viewing file: the trailer's bytes, the file's layout, the
// progress lines, and that every failure ends the build without "Finished".
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "output/compress/self_viewer_trailer.h"
#include "output/selfview/qm_make_se.h"
#include "seviewer/expander.h"
#include "seviewer/file_range.h"
#include "seviewer/trailer_reader.h"

#include "tests/support/rewrite_in_tick.h"
#include "tests/support/process_limits.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

TEST(SelfViewerTrailer, BytesAtTheirOffsets) {
  SelfViewerTrailer t;
  t.ArchiveOffset = 0x01020304;
  t.BlockCount = 7;
  t.FirstIndividual = -2;
  t.AllowExtract = 1;
  t.Created = 45292.75; // 31 Dec 2023, 18:00
  t.FileName = "family.ged";
  t.Title = std::string(40, 't'); // longer than its 32 bytes
  t.Phone = "555";
  t.Message = std::string(2000, 'm');
  t.Mark = SelfViewerTrailer::GedcomMark;
  const auto b = t.Encode();
  ASSERT_EQ(b.size(), 1497u);
  EXPECT_EQ(Get32(&b[0]), 0x01020304u);
  EXPECT_EQ(Get32(&b[4]), 7u);
  EXPECT_EQ(Get32(&b[8]), 0xFFFFFFFEu);
  EXPECT_EQ(b[12], 1);
  double created = 0;
  std::memcpy(&created, &b[13], 8);
  EXPECT_EQ(created, 45292.75);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[21])), "family.ged");
  EXPECT_TRUE(std::all_of(b.begin() + 21 + 10, b.begin() + 85, [](std::uint8_t c) { return c == 0; }));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[85]), 31), std::string(31, 't'));
  EXPECT_EQ(b[85 + 31], 0);
  EXPECT_EQ(b[437], '5');
  // The message keeps its first 1023 characters and a zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[469]), 1023), std::string(1023, 'm'));
  EXPECT_EQ(b[469 + 1023], 0);
  EXPECT_EQ((Bytes{b[1493], b[1494], b[1495], b[1496]}), (Bytes{0xEF, 0xBE, 0xAD, 0xDE}));
  // Every text field not set is all zeros.
  for (std::size_t at : {117u, 181u, 245u, 309u, 373u})
    EXPECT_TRUE(std::all_of(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 64,
                            [](std::uint8_t c) { return c == 0; }))
        << at;

  const SelfViewerTrailer back = SelfViewerTrailer::Decode(b.data());
  EXPECT_EQ(back.Title, std::string(31, 't'));
  EXPECT_EQ(back.Message.size(), 1023u);
  EXPECT_EQ(back.FirstIndividual, -2);
}

class BuilderTest : public ::testing::Test {
protected:
  qmtest::ScratchDir Scratch{"qmbuild"};
  const fs::path& Dir = Scratch.Path();

  void SetUp() override {
    fs::create_directory(Dir / "tmp");
    const char* old = std::getenv("TMPDIR");
    OldTmp = old ? old : "";
    HadTmp = old != nullptr;
    // The builder's temporary archive goes here, so the test sees it go.
    setenv("TMPDIR", (Dir / "tmp").c_str(), 1);
    Stub = PathOf("qmse");
    Write(Stub, Bytes{'#', '!', 's', 't', 'u', 'b', 0, 1, 2, 3, 0xFF});
    Report.AddLine = [this](const std::string& line) { Lines.push_back(line); };
    Report.ShowErrorBox = [this](const std::string& text) { Boxes.push_back(text); };
  }
  void TearDown() override {
    if (HadTmp) setenv("TMPDIR", OldTmp.c_str(), 1);
    else unsetenv("TMPDIR");
  }
  std::string PathOf(const std::string& name) const { return Scratch.PathOf(name); }
  static void Write(const std::string& path, const Bytes& bytes) { qmtest::WriteBytes(path, bytes); }
  static Bytes Read(const std::string& path) { return qmtest::ReadBytes(path); }
  bool Finished() const {
    for (const auto& l : Lines)
      if (l.rfind("Finished", 0) == 0) return true;
    return false;
  }
  void Prepare(WQMMakeSE& make, const std::string& source, const std::string& output) {
    make.SetSenderInfo("royal92.ged", "Royal Families", "A. Sender", "a@example.org", "1 Lane",
                       "Town", "https://example.org", "555-0100", std::string(2000, 'x'));
    make.SetViewOptions(17, true);
    make.SetSourceFile(source);
    make.SetOutputFile(output);
    make.SetStubFile(Stub);
    make.SetClock([] { return 45000.25; });
  }

  std::string Stub;
  std::string OldTmp;
  bool HadTmp = false;
  WSelfViewerReport Report;
  std::vector<std::string> Lines;
  std::vector<std::string> Boxes;
};

TEST_F(BuilderTest, BuiltFileReadsBackAndExpands) {
  const std::string gedcom = std::string(QM_TESTDATA_DIR) + "/gedcom/public/royal92.ged";
  ASSERT_TRUE(fs::exists(gedcom)) << gedcom;
  const std::string output = PathOf("royal.se");
  WQMMakeSE make;
  Prepare(make, gedcom, output);
  ASSERT_TRUE(make.BuildSelfViewer(Report));
  EXPECT_TRUE(Boxes.empty());

  const Bytes file = Read(output);
  const Bytes stub = Read(Stub);
  const std::size_t stubSize = stub.size();
  ASSERT_GT(file.size(), stubSize + 1497);
  EXPECT_TRUE(std::equal(stub.begin(), stub.end(), file.begin()));
  EXPECT_EQ((Bytes(file.end() - 4, file.end())), (Bytes{0xEF, 0xBE, 0xAD, 0xDE}));
  EXPECT_EQ(std::string(file.begin() + static_cast<long>(stubSize),
                        file.begin() + static_cast<long>(stubSize) + 4),
            "KZAR");
  EXPECT_EQ((fs::status(output).permissions() & fs::perms::all),
            fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                fs::perms::others_read | fs::perms::others_exec);

  const std::vector<std::string> expected = {
      "Creating: " + output, "Compressing: " + gedcom, "   Estimated blocks to compress = 1",
      "   Block 1/1 - 100% done"};
  ASSERT_EQ(Lines.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(Lines.begin(), Lines.begin() + 4), expected);
  std::string size = std::to_string(file.size());
  for (std::size_t at = size.size(); at > 3; at -= 3) size.insert(at - 3, ",");
  EXPECT_EQ(Lines[4], "Finished: file size = " + size + " bytes");

  SelfViewerTrailer trailer;
  ASSERT_TRUE(ReadSelfViewerTrailer(output, trailer));
  EXPECT_EQ(trailer, make.GetTrailer());
  EXPECT_EQ(trailer.ArchiveOffset, stubSize);
  EXPECT_EQ(trailer.BlockCount, 1u);
  EXPECT_EQ(trailer.FirstIndividual, 17);
  EXPECT_EQ(trailer.AllowExtract, 1);
  EXPECT_EQ(trailer.Created, 45000.25);
  EXPECT_EQ(trailer.Title, "Royal Families");
  EXPECT_EQ(trailer.Message, std::string(1023, 'x'));
  // The 1497 bytes before the end are exactly the trailer's encoding.
  const auto encoded = trailer.Encode();
  EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), file.end() - 1497));

  // The viewer's way back: copy the archive out, expand it.
  const int fd = ::open(output.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const std::string archive = PathOf("payload.qz");
  ASSERT_TRUE(CopyFileRange(fd, trailer.ArchiveOffset, archive,
                            file.size() - trailer.ArchiveOffset - 1497));
  ::close(fd);
  TExpander expander;
  expander.ExpandFile(archive, PathOf("payload.ged"), trailer.BlockCount);
  EXPECT_TRUE(Read(PathOf("payload.ged")) == Read(gedcom));
  EXPECT_TRUE(fs::is_empty(Dir / "tmp")); // the temporary archive is gone
}

TEST_F(BuilderTest, EmptyGedcomGivesZeroBlocks) {
  const std::string source = PathOf("empty.ged");
  Write(source, {});
  const std::string output = PathOf("empty.se");
  WQMMakeSE make;
  Prepare(make, source, output);
  ASSERT_TRUE(make.BuildSelfViewer(Report));
  const Bytes file = Read(output);
  EXPECT_EQ(file.size(), Read(Stub).size() + 4 + 1497);
  EXPECT_EQ(make.GetTrailer().BlockCount, 0u);
  // 11 stub bytes, the archive's signature and the trailer.
  EXPECT_EQ(Lines, (std::vector<std::string>{"Creating: " + output, "Compressing: " + source,
                                             "   Estimated blocks to compress = 0",
                                             "Finished: file size = 1,512 bytes"}));
}

// Texts given in another encoding (a Latin-1 command line) or too long for
// their field: each field holds UTF-8 that the recipient's viewer shows,
// each stray byte as U+FFFD, cut between characters.
TEST(SelfViewerTexts, EveryFieldHoldsWholeUtf8) {
  WQMMakeSE make;
  const std::string replacement = "\xEF\xBF\xBD";
  make.SetSenderInfo("caf\xe9.ged", std::string(40, '\xe9'), "Ren\xc3\xa9" + std::string(57, 'e') + "\xc3\xa9",
                     "", "", "", "", "", "");
  const SelfViewerTrailer& t = make.GetTrailer();
  EXPECT_EQ(t.FileName, "caf" + replacement + ".ged");
  // Room for 31 bytes: ten replacements, not a part of an eleventh.
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += replacement;
  EXPECT_EQ(t.Title, ten);
  // 63 bytes of room, the 64th the second of the last é's: it is left out whole.
  EXPECT_EQ(t.SenderName, "Ren\xc3\xa9" + std::string(57, 'e'));
  const SelfViewerTrailer back = SelfViewerTrailer::Decode(t.Encode().data());
  EXPECT_EQ(back.Title, ten);
  EXPECT_EQ(back.FileName, t.FileName);
}

TEST_F(BuilderTest, FailuresEndTheBuildAndLeaveNoFile) {
  const std::string source = PathOf("small.ged");
  Write(source, Bytes(100, 'g'));
  const std::string folder = PathOf("folder.ged");
  fs::create_directory(folder);
  const std::string pipe = PathOf("pipe.se");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string box = "Error creating Self-Viewing GEDCOM.\rCan not create the file ";
  struct Case {
    const char* Name;
    std::string Source, Output, Stub;
    std::vector<std::string> FirstLines;
    std::string Why; // the error box's last line, when it has one
  };
  const std::string out = PathOf("out.se");
  const std::string reading = " is the file being read (";
  const Case cases[] = {
      {"no output path", source, "", Stub,
       {"Error Creating: ", "Please review your options for the Self-Viewing GEDCOM file name"}, ""},
      {"no source path", "", out, Stub,
       {"Error Creating: " + out, "Please review your options for the Self-Viewing GEDCOM file name"}, ""},
      {"no stub path", source, out, "",
       {"Error Creating: " + out, "Please review your options for the Self-Viewing GEDCOM file name"}, ""},
      {"output cannot be created", source, PathOf("no/dir/out.se"), Stub,
       {"Error Creating: " + PathOf("no/dir/out.se")}, "No such file or directory"},
      {"output is a pipe", source, pipe, Stub, {"Error Creating: " + pipe}, pipe + ": This is a named pipe, not a file."},
      {"output is the source", source, source, Stub, {"Error Creating: " + source},
       "The file " + source + reading + source + "): it cannot be written over."},
      {"output is the stub", source, Stub, Stub, {"Error Creating: " + Stub},
       "The file " + Stub + reading + Stub + "): it cannot be written over."},
      {"stub missing", source, out, PathOf("missing-stub"), {"Creating: " + out},
       PathOf("missing-stub") + ": The file does not exist."},
      {"source missing", PathOf("missing.ged"), out, Stub,
       {"Creating: " + out, "Compressing: " + PathOf("missing.ged"), "Error Compressing: " + PathOf("missing.ged")},
       PathOf("missing.ged") + ": The file does not exist."},
      {"source is a folder", folder, out, Stub,
       {"Creating: " + out, "Compressing: " + folder, "Error Compressing: " + folder},
       folder + ": This is a folder, not a file."},
  };
  const Bytes stubBytes = Read(Stub);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // An earlier file of the output's name is kept as it was.
    Write(out, Bytes{'o', 'l', 'd'});
    Lines.clear();
    Boxes.clear();
    WQMMakeSE make;
    Prepare(make, c.Source, c.Output);
    make.SetStubFile(c.Stub);
    EXPECT_FALSE(make.BuildSelfViewer(Report));
    EXPECT_EQ(Lines, c.FirstLines);
    EXPECT_FALSE(Finished());
    EXPECT_EQ(Boxes, std::vector<std::string>{box + c.Output + (c.Why.empty() ? "" : "\r" + c.Why)});
    EXPECT_TRUE(fs::is_empty(Dir / "tmp"));
    EXPECT_EQ(Read(out), (Bytes{'o', 'l', 'd'}));
    EXPECT_EQ(Read(source), Bytes(100, 'g'));
    EXPECT_EQ(Read(Stub), stubBytes);
    EXPECT_TRUE(fs::is_fifo(pipe));
    // Nothing but the files the test made is left in the folder.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Dir)) ++entries;
    EXPECT_EQ(entries, 6u); // tmp, qmse, small.ged, folder.ged, pipe.se, out.se
  }
}

// The source cut or rewritten while it is compressed (at its first block),
// and the disk full as the program is written: the build ends with the
// file's error or the system's reason, no "Finished", and the old file of
// the output's name left as it was.
TEST_F(BuilderTest, ACutSourceOrAFullDiskEndsTheBuild) {
  const std::string source = PathOf("big.ged");
  const std::string out = PathOf("out.se");
  const std::string box = "Error creating Self-Viewing GEDCOM.\rCan not create the file " + out + "\r";
  // Three blocks of 614,400 bytes.
  const std::string text = [] {
    std::string t = "0 HEAD\r\n";
    for (int i = 1; t.size() < 1500000; ++i) t += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME Anna /Smith/\r\n";
    return t;
  }();
  enum class Change { CutToHalf, CutToZero, SameSizeRewrite, SameSizeRewriteInTheSameSecond, SameSizeRewriteInTheSameTick, FullDisk };
  struct Case {
    const char* Name;
    Change What;
    std::string Why;
  };
  const Case cases[] = {
      {"cut to half", Change::CutToHalf, "The file " + source + " has changed on disk since it was opened."},
      {"cut to zero", Change::CutToZero, "The file " + source + " has changed on disk since it was opened."},
      {"rewritten, same size", Change::SameSizeRewrite,
       "The file " + source + " has changed on disk since it was opened."},
      // As fast as a program saving over it: the time differs in its
      // fraction of a second only.
      {"rewritten, same size, same second", Change::SameSizeRewriteInTheSameSecond,
       "The file " + source + " has changed on disk since it was opened."},
      // Within the file system's clock tick: the time is as it was.
      {"rewritten, same size, same time", Change::SameSizeRewriteInTheSameTick,
       "The file " + source + " has changed on disk since it was opened."},
      {"disk full", Change::FullDisk, "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream(source, std::ios::binary | std::ios::trunc) << text;
    struct stat written {};
    ASSERT_EQ(::stat(source.c_str(), &written), 0);
    Write(out, Bytes{'o', 'l', 'd'});
    Lines.clear();
    Boxes.clear();
    bool changed = false;
    Report.AddLine = [&](const std::string& line) {
      Lines.push_back(line);
      if (changed || line.rfind("   Block 1/", 0) != 0) return;
      changed = true;
      if (c.What == Change::CutToHalf || c.What == Change::CutToZero) {
        ASSERT_EQ(::truncate(source.c_str(), c.What == Change::CutToHalf ? 750000 : 0), 0);
      }
      if (c.What == Change::SameSizeRewrite) {
        std::fstream f(source, std::ios::binary | std::ios::in | std::ios::out);
        f << std::string(1000, 'x');
        f.close();
        struct stat st {};
        ASSERT_EQ(::stat(source.c_str(), &st), 0);
        struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 2, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
      }
      if (c.What == Change::SameSizeRewriteInTheSameTick) {
        ASSERT_TRUE(qmtest::RewriteWithinTheClockTick(source, "0 @I1@ INDI\r\n"));
      }
      if (c.What == Change::SameSizeRewriteInTheSameSecond) {
        std::fstream f(source, std::ios::binary | std::ios::in | std::ios::out);
        f << std::string(1000, 'x');
        f.close();
        const long nsec = written.st_mtim.tv_nsec == 0 ? 1 : written.st_mtim.tv_nsec - 1;
        struct timespec times[2] = {{0, UTIME_OMIT}, {written.st_mtim.tv_sec, nsec}};
        ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
      }
    };
    WQMMakeSE make;
    Prepare(make, source, out);
    bool built = true;
    if (c.What == Change::FullDisk) {
      // Room for the archive, not for the whole program.
      ASSERT_TRUE(make.BuildSelfViewer(Report));
      const auto whole = fs::file_size(out);
      Write(out, Bytes{'o', 'l', 'd'});
      Lines.clear();
      const qmtest::ScopedFileSizeLimit full(whole - 100);
      built = make.BuildSelfViewer(Report);
    } else {
      built = make.BuildSelfViewer(Report);
    }
    EXPECT_FALSE(built);
    EXPECT_FALSE(Finished());
    EXPECT_EQ(Boxes, std::vector<std::string>{box + c.Why});
    EXPECT_EQ(Read(out), (Bytes{'o', 'l', 'd'}));
    EXPECT_TRUE(fs::is_empty(Dir / "tmp"));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Dir)) ++entries;
    EXPECT_EQ(entries, 4u); // tmp, qmse, big.ged, out.se
  }
}

// The built program gets the mode the user gives a new program: 0777 less
// the umask, and its owner can always run it.
TEST_F(BuilderTest, TheProgramTakesTheUsersModeForANewProgram) {
  const std::string source = PathOf("small.ged");
  Write(source, Bytes(100, 'g'));
  struct Case {
    mode_t Umask;
    unsigned Mode;
  } cases[] = {{022, 0755}, {002, 0775}, {077, 0700}, {0177, 0700}};
  for (const Case& c : cases) {
    const mode_t saved = ::umask(c.Umask);
    WQMMakeSE make;
    const std::string out = PathOf("mode" + std::to_string(c.Umask) + ".se");
    Prepare(make, source, out);
    EXPECT_TRUE(make.BuildSelfViewer(Report));
    ::umask(saved);
    EXPECT_EQ(static_cast<unsigned>(fs::status(out).permissions()), c.Mode) << std::oct << c.Umask;
  }
}

} // namespace
