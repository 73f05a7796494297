// A family file cut or rewritten by another program while it is open: the
// reads of its last records do not end the process, the collection reports
// the change, and no record shows what the file holds now.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/collection.h"
#include "model/settings.h"
#include "model/wait.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/reader_chooser.h"
#include "tests/readers/paf_fixture.h"
#include "tests/support/rewrite_in_tick.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

using namespace qmtest;

// What the other program writes in place: a family of its own whose every
// name and line carries this word, so that a read of it shows.
constexpr const char* kOther = "Intruder";

enum class Change { CutToHalf, CutToZero, RewriteShorter };
const Change kChanges[] = {Change::CutToHalf, Change::CutToZero, Change::RewriteShorter};

const char* Name(Change change) {
  switch (change) {
  case Change::CutToHalf: return "cut to half";
  case Change::CutToZero: return "cut to zero";
  case Change::RewriteShorter: return "rewritten shorter";
  }
  return "";
}

// The other family's text, a third of `size` long, written over the file
// in place (the same file, as an editor that saves by rewriting does).
void Apply(Change change, const std::string& path) {
  const auto size = std::filesystem::file_size(path);
  if (change == Change::CutToHalf) {
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size / 2)), 0);
  } else if (change == Change::CutToZero) {
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  } else {
    std::string text = "0 HEAD\r\n";
    for (int i = 1; text.size() < size / 3; ++i)
      text += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME " + kOther + " /" + kOther + "/\r\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
}

// Every individual's name and birth, and every family's children, as the
// views and the navigator ask for them.
std::string ReadNames(WABSCollection& c) {
  std::string all;
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    if (auto ind = c.GetIndividual(i)) all += ind->GetDisplayName() + "|" + ind->GetVitalDatePlaceText(1, 1) + "\n";
    (void)c.HasChildren(i);
  }
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f)
    if (auto m = c.GetMarriage(f)) all += m->GetMarriageDatePlaceText() + "\n";
  return all;
}

// Opens, loads, reads once (the names are the file's), changes the file,
// reads the last records again without asking first (the reads past the
// cut must not kill the process), then asks: the change is reported, and
// from then on nothing of the new content is read.
void CheckChange(const std::string& path, Change change, const std::string& what) {
  SCOPED_TRACE(what + ", " + Name(change));
  std::string reason;
  std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
  ASSERT_TRUE(c) << reason;
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  ASSERT_GT(c->GetIndividualCount(), 100);
  EXPECT_FALSE(c->CheckFileChanged());
  const std::string before = ReadNames(*c);
  ASSERT_EQ(before.find(kOther), std::string::npos);

  Apply(change, path);
  if (change != Change::RewriteShorter) (void)ReadNames(*c);
  EXPECT_TRUE(c->CheckFileChanged());
  EXPECT_TRUE(c->CheckFileChanged()); // it stays changed
  const std::string after = ReadNames(*c);
  EXPECT_EQ(after.find(kOther), std::string::npos);
}

std::string BigGedcom(const std::string& path) {
  std::string text = "0 HEAD\r\n1 CHAR ANSI\r\n";
  for (int i = 1; i <= 4000; ++i)
    text += "0 @I" + std::to_string(i) + "@ INDI\r\n1 NAME Anna" + std::to_string(i) +
            " /Smith/\r\n1 BIRT\r\n2 DATE 12 MAR 1850\r\n2 PLAC Leeds\r\n";
  text += "0 TRLR\r\n";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(FileChangedOnDisk, GedcomCutOrRewritten) {
  for (Change change : kChanges) {
    ScratchDir dir("qmchanged");
    CheckChange(BigGedcom(dir.PathOf("family.ged")), change, "GEDCOM");
  }
}

TEST(FileChangedOnDisk, PafCutOrRewritten) {
  for (int version : {3, 5}) {
    for (Change change : kChanges) {
      ScratchDir dir("qmchanged");
      PafSampleOptions options;
      options.FillerFamilies = 600;
      const std::string path = dir.PathOf("family.paf");
      WriteBytes(path, MakePafSample(version, options).File);
      RecordingMessages messages;
      CheckChange(path, change, "PAF " + std::to_string(version));
    }
  }
}

TEST(FileChangedOnDisk, TmgTableOrMemoCutOrRewritten) {
  // The people table, the names table and the names' memo file.
  for (const char* suffix : {"$.dbf", "N.dbf", "N.fpt"}) {
    for (Change change : kChanges) {
      ScratchDir dir("qmchanged");
      const std::string project = WriteTmgProject(dir.Path().string(), TmgSampleProject(3000));
      const std::string file = dir.PathOf(TmgFileBase("family", suffix[0]) + (suffix + 1));
      ASSERT_TRUE(std::filesystem::exists(file)) << file;
      ASSERT_GT(std::filesystem::file_size(file), 3u * 4096u) << file;
      // The project file itself is read at the open only.
      std::string reason;
      std::unique_ptr<WABSCollection> c = OpenCollectionForFile(project, reason);
      ASSERT_TRUE(c) << reason;
      ASSERT_TRUE(c->Open());
      c->AfterOpen();
      SCOPED_TRACE(std::string("TMG ") + suffix + ", " + Name(change));
      EXPECT_FALSE(c->CheckFileChanged());
      ASSERT_EQ(ReadNames(*c).find(kOther), std::string::npos);
      Apply(change, file);
      if (change != Change::RewriteShorter) (void)ReadNames(*c);
      EXPECT_TRUE(c->CheckFileChanged());
      EXPECT_EQ(ReadNames(*c).find(kOther), std::string::npos);
    }
  }
}

// Rewritten in place at once after the load, with the same length and time
// (as within one tick of the file system's clock): the change is reported
// all the same, and nothing of the new bytes is read.
TEST(FileChangedOnDisk, SameSizeRewriteWithinTheClockTick) {
  // Written by write calls, or through a shared mapping (no write call at all).
  const struct {
    const char* kind;
    WRewriteBy by;
  } cases[] = {{"GEDCOM", WRewriteBy::Write},          {"GEDCOM", WRewriteBy::SharedMapping},
               {"PAF 5", WRewriteBy::Write},           {"PAF 5", WRewriteBy::SharedMapping},
               {"TMG names table", WRewriteBy::Write}, {"TMG names table", WRewriteBy::SharedMapping}};
  for (const auto& [kind, by] : cases) {
    SCOPED_TRACE(std::string(kind) + (by == WRewriteBy::Write ? " by write" : " through a shared mapping"));
    ScratchDir dir("qmchanged");
    std::string open, changed;
    if (kind[0] == 'G') {
      open = changed = BigGedcom(dir.PathOf("family.ged"));
    } else if (kind[0] == 'P') {
      PafSampleOptions options;
      options.FillerFamilies = 600;
      open = changed = dir.PathOf("family.paf");
      WriteBytes(open, MakePafSample(5, options).File);
    } else {
      open = WriteTmgProject(dir.Path().string(), TmgSampleProject(3000));
      changed = dir.PathOf(TmgFileBase("family", 'N') + ".dbf");
    }
    RecordingMessages messages;
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(open, reason);
    ASSERT_TRUE(c) << reason;
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    ASSERT_EQ(ReadNames(*c).find(kOther), std::string::npos);
    ASSERT_TRUE(RewriteWithinTheClockTick(changed, kOther, by));
    EXPECT_TRUE(c->CheckFileChanged());
    EXPECT_EQ(ReadNames(*c).find(kOther), std::string::npos);
  }
}

// A file of couples, each with a child; every husband has a second wife, so
// that the spouse families are put in order at the load's end. Its link
// lines: three of individuals and three of families per family.
std::string LinkedGedcom(const std::string& path, int couples) {
  std::string text = "0 HEAD\n1 CHAR ANSI\n";
  auto person = [&text](int n, const std::string& links) {
    text += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME Anna" + std::to_string(n) + " /Smith/\n" + links;
  };
  for (int k = 1; k <= couples; ++k) {
    const std::string f = "@F" + std::to_string(2 * k - 1) + "@", g = "@F" + std::to_string(2 * k) + "@";
    person(4 * k, "1 FAMS " + f + "\n1 FAMS " + g + "\n");
    person(4 * k + 1, "1 FAMS " + f + "\n");
    person(4 * k + 2, "1 FAMS " + g + "\n");
    person(4 * k + 3, "1 FAMC " + f + "\n");
    text += "0 " + f + " FAM\n1 HUSB @I" + std::to_string(4 * k) + "@\n1 WIFE @I" + std::to_string(4 * k + 1) +
            "@\n1 CHIL @I" + std::to_string(4 * k + 3) + "@\n1 MARR\n2 DATE 1880\n";
    text += "0 " + g + " FAM\n1 HUSB @I" + std::to_string(4 * k) + "@\n1 WIFE @I" + std::to_string(4 * k + 2) +
            "@\n1 MARR\n2 DATE 1870\n";
  }
  text += "0 TRLR\n";
  std::ofstream(path, std::ios::binary) << text;
  return text;
}

// The link lines of individuals and of families in text[0, end).
std::pair<std::int64_t, std::int64_t> LinkLinesBefore(const std::string& text, std::size_t end) {
  std::int64_t individuals = 0, families = 0;
  for (std::size_t at = text.find("\n1 "); at != std::string::npos && at < end; at = text.find("\n1 ", at + 1)) {
    const std::string tag = text.substr(at + 3, 4);
    if (tag == "FAMS" || tag == "FAMC") ++individuals;
    else if (tag == "HUSB" || tag == "WIFE" || tag == "CHIL") ++families;
  }
  return {individuals, families};
}

const char* const kGedcomPhases[] = {"scan", "labels", "individual links", "family links", "spouse order"};

// The file cut at the start of each phase of its load: the load ends (not
// as a cancel), the change is reported, and the link passes read no line
// past the cut but the one that found it (a zeroed line's label would be
// searched for through the rest of the view, line after line).
TEST(FileChangedDuringLoad, GedcomCutAtEachPhase) {
  for (int phase = 0; phase < 5; ++phase) {
    for (Change change : {Change::CutToHalf, Change::CutToZero}) {
      SCOPED_TRACE(std::string(kGedcomPhases[phase]) + ", " + Name(change));
      ScratchDir dir("qmcutload");
      const std::string path = dir.PathOf("family.ged");
      const std::string text = LinkedGedcom(path, 1500);
      const auto [allIndividual, allFamily] = LinkLinesBefore(text, text.size());
      std::string reason;
      std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
      ASSERT_TRUE(c) << reason;
      c->SetLoadPhaseHook([&](const std::string& name) {
        if (name == kGedcomPhases[phase]) Apply(change, path);
      });
      ClearWaitCancelled();
      EXPECT_TRUE(c->Open());
      c->AfterOpen();
      EXPECT_TRUE(c->CheckFileChanged());
      const std::size_t cut = change == Change::CutToHalf ? text.size() / 2 : 0;
      const auto [beforeIndividual, beforeFamily] = LinkLinesBefore(text, cut);
      // A pass done before the cut read all its lines; one after it those
      // before the cut and one more.
      const std::int64_t most = (phase >= 3 ? allIndividual : beforeIndividual) +
                                (phase >= 4 ? allFamily : beforeFamily) + 1;
      EXPECT_LE(dynamic_cast<WGEDCollection&>(*c).LoadPhases().LinkLinesRead, most);
      EXPECT_EQ(ReadNames(*c).find("Anna"), std::string::npos);
    }
  }
}

// Zeros written over the middle third of the file in place, as each phase
// of its load begins: the size stays and no read faults, yet the load ends
// at once and reports the change. The link passes after the write read no
// line (each line of the run, its label searched to the run's end, made
// the load quadratic).
TEST(FileChangedDuringLoad, GedcomZeroedInPlaceAtEachPhase) {
  for (int phase = 0; phase < 5; ++phase) {
    SCOPED_TRACE(kGedcomPhases[phase]);
    ScratchDir dir("qmzeroload");
    const std::string path = dir.PathOf("family.ged");
    const std::string text = LinkedGedcom(path, 1500);
    const auto [allIndividual, allFamily] = LinkLinesBefore(text, text.size());
    // Written a while ago, so that the write's new time shows.
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
    ASSERT_TRUE(c) << reason;
    c->SetLoadPhaseHook([&](const std::string& name) {
      if (name != kGedcomPhases[phase]) return;
      const std::string zeros(text.size() / 3, '\0');
      const int fd = ::open(path.c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(::pwrite(fd, zeros.data(), zeros.size(), static_cast<off_t>(text.size() / 3)),
                static_cast<ssize_t>(zeros.size()));
      ::close(fd);
    });
    ClearWaitCancelled();
    EXPECT_TRUE(c->Open());
    c->AfterOpen();
    EXPECT_FALSE(WaitCancelled());
    EXPECT_TRUE(c->CheckFileChanged());
    const std::int64_t most = (phase >= 3 ? allIndividual : 0) + (phase >= 4 ? allFamily : 0);
    EXPECT_LE(dynamic_cast<WGEDCollection&>(*c).LoadPhases().LinkLinesRead, most);
    EXPECT_EQ(ReadNames(*c).find("Anna"), std::string::npos);
  }
}

// Cancel pressed as each phase begins ends the load there: the link
// passes after it read nothing, and the load answers cancelled (the spouse
// order, after the load proper, leaves the flag for the window to see).
TEST(FileChangedDuringLoad, CancelEndsEveryPhase) {
  ScratchDir dir("qmcutload");
  const std::string path = dir.PathOf("family.ged");
  const std::string text = LinkedGedcom(path, 300);
  const auto [individualLines, familyLines] = LinkLinesBefore(text, text.size());
  const std::int64_t readUpTo[] = {0, 0, 0, individualLines, individualLines + familyLines};
  for (int phase = 0; phase < 5; ++phase) {
    SCOPED_TRACE(kGedcomPhases[phase]);
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
    ASSERT_TRUE(c) << reason;
    c->SetLoadPhaseHook([&](const std::string& name) {
      if (name == kGedcomPhases[phase]) CancelWait();
    });
    ClearWaitCancelled();
    EXPECT_EQ(c->Open(), phase == 4);
    if (phase == 4) c->AfterOpen();
    EXPECT_TRUE(WaitCancelled());
    ClearWaitCancelled();
    EXPECT_EQ(dynamic_cast<WGEDCollection&>(*c).LoadPhases().LinkLinesRead, readUpTo[phase]);
    EXPECT_FALSE(c->CheckFileChanged());
  }
}

// The PAF and TMG loads cut as each phase begins: each ends and the change
// is reported; nothing of the records is read from then on.
TEST(FileChangedDuringLoad, PafAndTmgCutAtEachPhase) {
  for (const char* phase : {"layout", "deleted records"}) {
    SCOPED_TRACE(std::string("PAF, ") + phase);
    ScratchDir dir("qmcutload");
    PafSampleOptions options;
    options.FillerFamilies = 600;
    const std::string path = dir.PathOf("family.paf");
    WriteBytes(path, MakePafSample(5, options).File);
    RecordingMessages messages;
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
    ASSERT_TRUE(c) << reason;
    c->SetLoadPhaseHook([&](const std::string& name) {
      if (name == phase) Apply(Change::CutToZero, path);
    });
    EXPECT_TRUE(c->Open());
    c->AfterOpen();
    EXPECT_TRUE(c->CheckFileChanged());
  }
  for (const char* phase : {"memo files", "families", "spouse order"}) {
    for (const char* suffix : {"$.dbf", "F.dbf", "G.dbf"}) {
      SCOPED_TRACE(std::string("TMG ") + suffix + ", " + phase);
      ScratchDir dir("qmcutload");
      const std::string project = WriteTmgProject(dir.Path().string(), TmgSampleProject(3000));
      const std::string file = dir.PathOf(TmgFileBase("family", suffix[0]) + (suffix + 1));
      std::string reason;
      std::unique_ptr<WABSCollection> c = OpenCollectionForFile(project, reason);
      ASSERT_TRUE(c) << reason;
      c->SetLoadPhaseHook([&](const std::string& name) {
        if (name == phase) Apply(Change::CutToHalf, file);
      });
      ClearWaitCancelled();
      EXPECT_TRUE(c->Open());
      c->AfterOpen();
      EXPECT_TRUE(c->CheckFileChanged());
      EXPECT_EQ(ReadNames(*c).find(kOther), std::string::npos);
    }
  }
}

// A write before a file was opened is not a change of that open, even while
// an earlier open of the same file (which it did change) is still watched.
TEST(FileChangedOnDisk, AWriteBeforeAnOpenIsNotItsChange) {
  ScratchDir dir("qmchanged");
  const std::string path = BigGedcom(dir.PathOf("family.ged"));
  std::string reason;
  std::unique_ptr<WABSCollection> first = OpenCollectionForFile(path, reason);
  ASSERT_TRUE(first && first->Open()) << reason;
  // The same records, one name changed for one of the same length.
  std::string text;
  {
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t name = text.find("1 NAME ");
  ASSERT_NE(name, std::string::npos);
  text.replace(name + 7, std::string_view(kOther).size(), kOther);
  ASSERT_TRUE(RewriteWithinTheClockTick(path, text));
  std::unique_ptr<WABSCollection> second = OpenCollectionForFile(path, reason);
  ASSERT_TRUE(second && second->Open()) << reason;
  EXPECT_FALSE(second->CheckFileChanged());
  EXPECT_TRUE(first->CheckFileChanged());
  EXPECT_FALSE(second->CheckFileChanged());
  EXPECT_NE(ReadNames(*second).find(kOther), std::string::npos);
}

// A rewrite that keeps the size is seen by its time; a file replaced by a
// rename is another file, and the open view stays the old one's.
TEST(FileChangedOnDisk, SameSizeRewriteSeenAndRenameIgnored) {
  ScratchDir dir("qmchanged");
  const std::string path = BigGedcom(dir.PathOf("family.ged"));
  std::string reason;
  std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason);
  ASSERT_TRUE(c && c->Open());
  const std::string before = ReadNames(*c);

  const std::string copy = dir.PathOf("copy.ged");
  std::filesystem::copy_file(path, copy);
  ASSERT_EQ(::rename(copy.c_str(), path.c_str()), 0);
  EXPECT_FALSE(c->CheckFileChanged());
  EXPECT_EQ(ReadNames(*c), before);

  // Now rewrite the (new) file in place with the same length after opening it.
  std::unique_ptr<WABSCollection> d = OpenCollectionForFile(path, reason);
  ASSERT_TRUE(d && d->Open());
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  std::string same(static_cast<std::size_t>(st.st_size), 'x');
  {
    std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out << same;
  }
  // A filesystem clock coarser than the write could leave the time alone:
  // move it on explicitly, as any later save would.
  struct timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 2, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_TRUE(d->CheckFileChanged());
  EXPECT_EQ(ReadNames(*d).find("xxxx"), std::string::npos);
}

} // namespace
