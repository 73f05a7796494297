// Find in files over a small folder tree: with and without subfolders,
// masks, conditions, a damaged file, a link loop, and Stop in the middle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/host.h"
#include "model/wait.h"
#include "search/find_in_files.h"

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct Person {
  const char* surname;
  const char* given;
  char sex;
  const char* birth; // "" for none
};

void WriteGedcom(const fs::path& path, const std::vector<Person>& people) {
  std::ofstream out(path, std::ios::binary);
  out << "0 HEAD\n1 CHAR ANSI\n";
  int n = 0;
  for (const Person& p : people) {
    out << "0 @I" << ++n << "@ INDI\n1 NAME " << p.given << " /" << p.surname << "/\n1 SEX " << p.sex << "\n";
    if (*p.birth) out << "1 BIRT\n2 DATE " << p.birth << "\n2 PLAC Leeds\n";
  }
  out << "0 TRLR\n";
}

// A host that records what would have reached the user.
struct RecordingHost : WHost {
  std::vector<std::string> shown;
  void ShowMessage(const std::string& t) override { shown.push_back(t); }
  void ShowWarning(const std::string& t) override { shown.push_back(t); }
};

class FindInFiles : public testing::Test {
protected:
  void SetUp() override {
    root_ = dir_.Path() / "tree";
    fs::create_directories(root_ / "sub" / "deeper");
    WriteGedcom(root_ / "a.ged", {{"Smith", "Ann", 'F', "1 JAN 1900"}, {"Smith", "Bob", 'M', ""},
                                  {"Jones", "Cat", 'F', ""}});
    WriteGedcom(root_ / "B.GED", {{"Brown", "Dan", 'M', ""}});
    WriteGedcom(root_ / "sub" / "c.ged", {{"Green", "Eve", 'F', "1880"}});
    WriteGedcom(root_ / "sub" / "deeper" / "d.Ged", {{"White", "Fay", 'F', ""}});
    std::ofstream(root_ / "notes.txt") << "not a family file\n";
    // A project whose tables are missing: its reader fails while loading.
    std::ofstream(root_ / "sub" / "broken.tmg") << "TMG Version 4.0\r\n";
    // A link back up the tree and a link to a file: neither is followed.
    fs::create_directory_symlink("..", root_ / "sub" / "loop");
    fs::create_symlink(root_ / "a.ged", root_ / "link.ged");
    SetHost(&outer_);
  }
  void TearDown() override { SetHost(nullptr); }

  std::vector<std::string> Run(bool subfolders, const std::string& conditions,
                               const std::vector<std::string>& masks = WFileSearch::DefaultMasks) {
    std::vector<std::string> lines;
    WFileSearchHooks hooks;
    hooks.LineAdded = [&](const std::string& l) { lines.push_back(l); };
    hooks.Log = [&](const std::string& l) { log_.push_back(l); };
    hooks.Pump = [&] { ++pumps_; };
    search_.Run(root_.string(), subfolders, conditions, masks, hooks);
    EXPECT_FALSE(search_.IsRunning());
    EXPECT_EQ(search_.Results().Count(), static_cast<std::int32_t>(lines.size()));
    return lines;
  }

  qmtest::ScratchDir dir_{"qmfind"};
  fs::path root_;
  RecordingHost outer_;
  WFileSearch search_;
  std::vector<std::string> log_;
  int pumps_ = 0;
};

TEST_F(FindInFiles, WithoutConditionsEveryFileIsListedInOrder) {
  EXPECT_EQ(Run(false, ""), (std::vector<std::string>{"a.ged", "B.GED"}));
  EXPECT_EQ(search_.ItemCount(), 2);
  const std::vector<std::string> all = {"a.ged", "B.GED", "sub/broken.tmg", "sub/c.ged", "sub/deeper/d.Ged"};
  EXPECT_EQ(Run(true, ""), all);
  EXPECT_EQ(search_.ItemCount(), 5);
  std::string path;
  std::int32_t n = 0;
  ASSERT_TRUE(search_.Results().GetFindResult(4, path, n));
  EXPECT_EQ(path, (root_ / "sub" / "c.ged").string());
  EXPECT_EQ(n, -1);
  EXPECT_FALSE(search_.Results().GetFindResult(6, path, n));
  EXPECT_FALSE(search_.Results().GetFindResult(0, path, n));
  // A trailing slash on the folder changes nothing.
  WFileSearchHooks none;
  search_.Run(root_.string() + "/", true, "", WFileSearch::DefaultMasks, none);
  ASSERT_TRUE(search_.Results().GetFindResult(1, path, n));
  EXPECT_EQ(path, (root_ / "a.ged").string());
}

TEST_F(FindInFiles, MasksMatchWithoutRegardToCase) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {{"*.ged", "X.GED", true}, {"*.GED", "x.ged", true}, {"*.ged", "x.ged.bak", false},
               {"*.ged", ".ged", true},  {"a?c.*", "ABC.paf", true}, {"a?c.*", "ac.paf", false},
               {"*", "", true},          {"*a*b*c", "xxaxxbxxcxc", true}, {"*.tmg", "tmg", false}};
  for (const Case& c : cases) EXPECT_EQ(FileMaskMatches(c.mask, c.name), c.match) << c.mask << " " << c.name;
  EXPECT_EQ(Run(true, "", {"*.TMG"}), std::vector<std::string>{"sub/broken.tmg"});
}

TEST_F(FindInFiles, WithConditionsOnlyFilesWithMatchesAreListed) {
  const std::vector<std::string> lines = Run(true, "+17:F");
  const std::vector<std::string> expected = {
      "a.ged",     "   Smith, Ann, 1 JAN 1900, Leeds", "   Jones, Cat, ",
      "sub/c.ged", "   Green, Eve, 1880, Leeds",       "sub/deeper/d.Ged", "   White, Fay, "};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(search_.ItemCount(), 4);
  std::string path;
  std::int32_t n = 0;
  ASSERT_TRUE(search_.Results().GetFindResult(3, path, n));
  EXPECT_EQ(path, (root_ / "a.ged").string());
  EXPECT_EQ(n, 3);
  ASSERT_TRUE(search_.Results().GetFindResult(1, path, n));
  EXPECT_EQ(n, -1);
  // The damaged project ended its own search only, in the log and never
  // in a message to the user.
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].rfind("sub/broken.tmg: ", 0), 0u) << log_[0];
  EXPECT_TRUE(outer_.shown.empty());
  EXPECT_EQ(&Host(), &outer_);
}

TEST_F(FindInFiles, StopEndsTheSearchWithinAHundredIndividuals) {
  std::vector<Person> many(350, Person{"Many", "Mo", 'F', ""});
  WriteGedcom(root_ / "big.ged", many);
  WFileSearchHooks hooks;
  std::vector<std::string> lines;
  bool inBig = false;
  hooks.FileFound = [&](const std::string& p) { inBig = fs::path(p).filename() == "big.ged"; };
  hooks.LineAdded = [&](const std::string& l) { lines.push_back(l); };
  // Stop is pressed while the big file is searched (at its first chance).
  hooks.Pump = [&] {
    if (inBig) search_.Stop();
  };
  search_.Run(root_.string(), true, "+17:F", WFileSearch::DefaultMasks, hooks);
  // a.ged's heading and 2 women; big.ged's heading and individuals 1-99.
  EXPECT_EQ(search_.ItemCount(), 2 + 99);
  ASSERT_EQ(lines.size(), 3u + 1u + 99u);
  EXPECT_EQ(lines[3], "big.ged");
  EXPECT_TRUE(search_.IsStopped());
  // A new search starts afresh.
  inBig = false;
  hooks.FileFound = {};
  lines.clear();
  search_.Run(root_.string(), false, "", WFileSearch::DefaultMasks, hooks);
  EXPECT_EQ(lines, (std::vector<std::string>{"a.ged", "B.GED", "big.ged"}));
}

// Stop pressed while the first file of a folder is searched, with and
// without conditions: no later file of the folder, nor any subfolder, is
// opened or listed.
TEST_F(FindInFiles, StopInAFileBeforeOthersOfItsFolderSearchesNoneOfThem) {
  for (const std::string conditions : {std::string(), std::string("+17:F")}) {
    SCOPED_TRACE(conditions);
    WFileSearchHooks hooks;
    std::vector<std::string> found, lines;
    hooks.FileFound = [&](const std::string& p) { found.push_back(fs::path(p).filename().string()); };
    hooks.LineAdded = [&](const std::string& l) { lines.push_back(l); };
    // Pressed at the first moment the loop runs once a.ged is open: the
    // search's own pump, or the reader's while it reads the file.
    const auto stop = [&] {
      if (!found.empty()) search_.Stop();
    };
    hooks.Pump = stop;
    struct StoppingHost : RecordingHost {
      std::function<void()> Pumped;
      void PumpMessages() override { Pumped(); }
    } host;
    host.Pumped = stop;
    SetHost(&host);
    search_.Run(root_.string(), true, conditions, WFileSearch::DefaultMasks, hooks);
    SetHost(&outer_);
    EXPECT_TRUE(search_.IsStopped());
    EXPECT_EQ(found, std::vector<std::string>{"a.ged"});
    // a.ged is listed, with its two women when they are asked for.
    EXPECT_EQ(lines.size(), conditions.empty() ? 1u : 3u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "a.ged");
  }
}

// A Cancel left from an earlier load (the main window's wait window) is not
// the search's: every file is read whole, in every subfolder of a folder
// with several.
TEST_F(FindInFiles, ALeftoverCancelDoesNotCutTheSearchShort) {
  fs::create_directories(root_ / "other");
  fs::create_directories(root_ / "sub" / "more");
  WriteGedcom(root_ / "other" / "x.ged", {{"Gray", "Gil", 'F', ""}});
  WriteGedcom(root_ / "sub" / "more" / "y.ged", {{"Black", "Bea", 'F', ""}, {"Black", "Ben", 'M', ""}});
  CancelWait();
  const std::vector<std::string> lines = Run(true, "+17:F");
  ClearWaitCancelled();
  // Every woman of every file, each under her file's heading.
  std::set<std::string> headings, people;
  for (const std::string& l : lines) (l.rfind("   ", 0) == 0 ? people : headings).insert(l);
  EXPECT_EQ(headings, (std::set<std::string>{"a.ged", "other/x.ged", "sub/c.ged", "sub/deeper/d.Ged",
                                             "sub/more/y.ged"}));
  EXPECT_EQ(people, (std::set<std::string>{"   Smith, Ann, 1 JAN 1900, Leeds", "   Jones, Cat, ",
                                           "   Green, Eve, 1880, Leeds", "   White, Fay, ", "   Gray, Gil, ",
                                           "   Black, Bea, "}));
  EXPECT_EQ(search_.ItemCount(), 6);
  // Without conditions too, every file of every folder is listed.
  const std::vector<std::string> files = Run(true, "");
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()),
            (std::set<std::string>{"a.ged", "B.GED", "other/x.ged", "sub/broken.tmg", "sub/c.ged", "sub/deeper/d.Ged",
                                   "sub/more/y.ged"}));
  EXPECT_EQ(files.size(), 7u);
}

TEST_F(FindInFiles, LongPathsAreKeptWhole) {
  fs::path deep = root_;
  for (int i = 0; i < 6; ++i) deep /= std::string(60, char('p' + i));
  fs::create_directories(deep);
  WriteGedcom(deep / "far.ged", {{"Far", "Al", 'M', ""}});
  const std::vector<std::string> lines = Run(true, "");
  std::string path;
  std::int32_t n = 0;
  for (std::int32_t row = 1; row <= search_.Results().Count(); ++row) {
    ASSERT_TRUE(search_.Results().GetFindResult(row, path, n));
    if (fs::path(path).filename() == "far.ged") break;
  }
  EXPECT_GT(path.size(), 255u);
  EXPECT_EQ(path, (deep / "far.ged").string());
}

TEST(FindInFilesFolder, AMissingFolderIsRefusedWithTheMessage) {
  qmtest::ScratchDir dir("qmfind");
  EXPECT_EQ(WFileSearch::CheckFolder(dir.Path().string()), "");
  const std::string missing = (dir.Path() / "gone").string();
  EXPECT_EQ(WFileSearch::CheckFolder(missing),
            "The directory \r" + missing + "\rdoesn't exist.  Please enter a valid directory.");
  std::ofstream(dir.Path() / "file") << "x";
  EXPECT_NE(WFileSearch::CheckFolder((dir.Path() / "file").string()), "");
  EXPECT_NE(WFileSearch::CheckFolder(""), "");
}

} // namespace
