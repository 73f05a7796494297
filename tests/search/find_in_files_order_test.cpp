// The order of a search over sibling folders: a folder's files in name
// order (letter case aside, then capitals first), then each subfolder in
// name order, searched whole before its next sibling.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/host.h"
#include "search/find_in_files.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

void WriteGedcom(const fs::path& path) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ann /Smith/\n0 TRLR\n";
}

TEST(FindInFilesOrder, SiblingFoldersInNameOrderEachWholeBeforeTheNext) {
  qmtest::ScratchDir dir("qmfindorder");
  const fs::path root = dir.Path() / "tree";
  // Written in another order than the one expected.
  for (const char* f : {"Gamma/x.ged", "same.ged", "b.ged", "Beta/y.ged", "alpha/Zed/z.ged", "SAME.ged",
                        "alpha/k.ged", "A.ged", "alpha/beta2/q.ged", "e.ged", "D.ged", "c.ged"})
    WriteGedcom(root / f);
  WHost host;
  SetHost(&host);
  WFileSearch search;
  std::vector<std::string> lines;
  WFileSearchHooks hooks;
  hooks.LineAdded = [&](const std::string& l) { lines.push_back(l); };
  search.Run(root.string(), true, "", WFileSearch::DefaultMasks, hooks);
  SetHost(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"A.ged", "b.ged", "c.ged", "D.ged", "e.ged", "SAME.ged", "same.ged",
                                             "alpha/k.ged", "alpha/beta2/q.ged", "alpha/Zed/z.ged", "Beta/y.ged",
                                             "Gamma/x.ged"}));
}

} // namespace
