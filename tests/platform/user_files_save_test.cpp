// A save of many files at once (the page files of a report): every file is
// written in a scratch folder beside the targets and all are renamed over
// them only when each was written; a page left missing or empty keeps every
// old file as it was and leaves no scratch folder behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/user_file.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::size_t EntriesIn(const fs::path& folder) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(folder)) (void)e, ++n;
  return n;
}

TEST(UserFilesSave, AllPagesOrNone) {
  const struct {
    const char* what;
    int leftOut;    // the page not written (0-based), -1 for none
    bool leftEmpty; // written as an empty file rather than not at all
  } cases[] = {{"every page", -1, false}, {"page 2 empty", 1, true}, {"page 3 missing", 2, false},
               {"page 1 empty", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qmtest::ScratchDir dir("qmsavepages");
    std::vector<fs::path> targets;
    for (int i = 1; i <= 3; ++i) {
      targets.push_back(dir.Path() / ("report" + std::to_string(i) + ".jpg"));
      std::ofstream(targets.back(), std::ios::binary) << "old page " << i;
    }
    WUserFilesSave save(targets);
    ASSERT_EQ(save.Open(), "");
    for (int i = 0; i < 3; ++i) {
      if (i == c.leftOut && !c.leftEmpty) continue;
      std::ofstream out(save.WritePath(targets[static_cast<std::size_t>(i)]), std::ios::binary);
      if (i != c.leftOut) out << "new page " << i + 1;
    }
    const std::string reason = save.Commit();
    if (c.leftOut < 0) {
      EXPECT_EQ(reason, "");
    } else {
      const std::string name = targets[static_cast<std::size_t>(c.leftOut)].string();
      EXPECT_EQ(reason.rfind(name + ": ", 0), 0u) << reason;
      if (c.leftEmpty) EXPECT_EQ(reason, name + ": the file was not written.");
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Read(targets[static_cast<std::size_t>(i)]),
                (c.leftOut < 0 ? "new page " : "old page ") + std::to_string(i + 1))
          << i;
    EXPECT_EQ(EntriesIn(dir.Path()), 3u) << "no scratch folder is left";
  }
}

// A save onto a symbolic link keeps the link and replaces the file it names,
// in another folder as well: a single file and the pages of a report.
TEST(UserFilesSave, ASaveOntoASymbolicLinkReplacesTheFileItNames) {
  qmtest::ScratchDir dir("qmsavelink");
  fs::create_directories(dir.Path() / "reports");
  const fs::path real = dir.Path() / "reports" / "family.htm";
  const fs::path link = dir.Path() / "family.htm";
  std::ofstream(real, std::ios::binary) << "old report";
  fs::create_symlink(real, link);

  EXPECT_EQ(SaveUserFile(link, "new report"), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::read_symlink(link), real);
  EXPECT_EQ(Read(real), "new report");

  WUserFilesSave save({link});
  ASSERT_EQ(save.Open(), "");
  std::ofstream(save.WritePath(link), std::ios::binary) << "newer report";
  EXPECT_EQ(save.Commit(), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(real), "newer report");
  EXPECT_EQ(EntriesIn(dir.Path()), 2u) << "no scratch file or folder is left";
  EXPECT_EQ(EntriesIn(dir.Path() / "reports"), 1u) << "no scratch file or folder is left";
}

// The last check is asked once every page is written, before any is put in
// place: a no keeps every old page and leaves nothing behind, and is no
// failure.
TEST(UserFilesSave, TheLastCheckComesBeforeAnyPageIsPutInPlace) {
  for (const bool agreed : {true, false}) {
    SCOPED_TRACE(agreed ? "agreed" : "declined");
    qmtest::ScratchDir dir("qmsavepages");
    const std::vector<fs::path> targets{dir.Path() / "report.bmp", dir.Path() / "report-2.bmp"};
    for (const fs::path& t : targets) std::ofstream(t, std::ios::binary) << "old";
    bool asked = false;
    WUserFilesSave save(targets, {}, [&] {
      asked = true;
      // Everything is written; nothing is in place yet.
      for (const fs::path& t : targets) {
        EXPECT_EQ(Read(save.WritePath(t)), "new");
        EXPECT_EQ(Read(t), "old");
      }
      return agreed;
    });
    ASSERT_EQ(save.Open(), "");
    for (const fs::path& t : targets) std::ofstream(save.WritePath(t), std::ios::binary) << "new";
    EXPECT_EQ(save.Commit(), "");
    EXPECT_TRUE(asked);
    EXPECT_EQ(save.Declined(), !agreed);
    for (const fs::path& t : targets) EXPECT_EQ(Read(t), agreed ? "new" : "old");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
  }
}

// A name that is not UTF-8 (Latin-1 "café", its page file beside it) is
// written as the bytes given, by a writer that can only be handed UTF-8
// names: the scratch copies are named so that it can.
TEST(UserFilesSave, ANameThatIsNotUtf8IsKeptAsItsBytes) {
  qmtest::ScratchDir dir("qmsavepages");
  const std::vector<fs::path> targets{dir.Path() / "caf\xe9.bmp", dir.Path() / "caf\xe9-2.bmp"};
  WUserFilesSave save(targets);
  ASSERT_EQ(save.Open(), "");
  for (const fs::path& t : targets) {
    const std::string scratch = save.WritePath(t).string();
    EXPECT_EQ(scratch.find('\xe9'), std::string::npos) << scratch;
    std::ofstream(scratch, std::ios::binary) << t.filename().string();
  }
  EXPECT_EQ(save.Commit(), "");
  for (const fs::path& t : targets) EXPECT_EQ(Read(t), t.filename().string());
  EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

} // namespace
