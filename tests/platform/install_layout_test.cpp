// Where the programs find the stub, their data and their icon, in an
// installed tree laid out as the package lays it out (bin/, libexec/quillomar/,
// share/quillomar/, share/icons/) under any prefix, and in a build tree,
// which keeps the stub beside the programs.
#include "platform/install_layout.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "x";
}

TEST(InstallLayout, AnInstalledTreeUnderAnyPrefix) {
  qmtest::ScratchDir dir("qm-layout");
  for (const fs::path& prefix : {dir.Path() / "usr", dir.Path() / "opt" / "quillomar" / "usr" / "local"}) {
    SCOPED_TRACE(prefix.string());
    const fs::path bin = prefix / "bin";
    Touch(bin / "quillomar");
    Touch(prefix / "libexec" / "quillomar" / "qmse");
    fs::create_directories(prefix / "share" / "quillomar");
    EXPECT_TRUE(IsInstalledProgramFolder(bin));
    EXPECT_EQ(StubProgramPath(bin), prefix / "libexec" / "quillomar" / "qmse");
    EXPECT_EQ(InstalledDataFolder(bin), prefix / "share" / "quillomar");
    EXPECT_EQ(ShippedFilesFolder(bin), prefix / "share" / "quillomar");
    EXPECT_EQ(ProgramIconPath(bin),
              prefix / "share" / "icons" / "hicolor" / "scalable" / "apps" / "example.tarnwick.Quillomar.svg");
    // The stub is named where it belongs also when it is missing, so that
    // the message about it names the installed path.
    fs::remove(prefix / "libexec" / "quillomar" / "qmse");
    EXPECT_EQ(StubProgramPath(bin), prefix / "libexec" / "quillomar" / "qmse");
    EXPECT_TRUE(IsInstalledProgramFolder(bin));
  }
}

TEST(InstallLayout, ABuildTreeKeepsEverythingBesideItsPrograms) {
  qmtest::ScratchDir dir("qm-layout");
  const fs::path bin = dir.Path() / "build" / "bin";
  Touch(bin / "quillomar");
  Touch(bin / "qmse");
  // The manual is copied into a data folder beside bin/, as installed.
  fs::create_directories(dir.Path() / "build" / "share" / "quillomar" / "manual");
  EXPECT_FALSE(IsInstalledProgramFolder(bin));
  EXPECT_EQ(StubProgramPath(bin), bin / "qmse");
  EXPECT_EQ(ShippedFilesFolder(bin), bin);
  EXPECT_EQ(ProgramIconPath(bin), fs::path(QM_SOURCE_DIR) / "data" / "icons" / "example.tarnwick.Quillomar.svg");
  // Without a data folder it is no installed tree either.
  const fs::path bare = dir.Path() / "bare" / "bin";
  Touch(bare / "quillomar");
  EXPECT_FALSE(IsInstalledProgramFolder(bare));
  EXPECT_EQ(ShippedFilesFolder(bare), bare);
}

} // namespace
