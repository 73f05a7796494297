// Replacing a small file of ours (the key store, the sender message, the
// desktop's lists): the new text lands in the file the name stands for, and
// nothing planted under a name the save might use is ever written through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/fd_io.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  const qmtest::Bytes bytes = qmtest::ReadBytes(p.string());
  return std::string(bytes.begin(), bytes.end());
}

void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Whatever another program (or an attacker) left beside the target under
// the name a save of old used: a link to a precious file, or a file of its
// own. Neither is touched, and the target gets the new text.
TEST(ReplaceFileContents, NeverWritesThroughAPlantedName) {
  for (const bool asLink : {true, false}) {
    SCOPED_TRACE(asLink ? "a link planted" : "a file planted");
    qmtest::ScratchDir dir("qmreplace");
    const fs::path target = dir.Path() / "mimeapps.list";
    const fs::path precious = dir.Path() / "precious.txt";
    const fs::path planted = target.string() + ".new";
    Write(target, "old\n");
    Write(precious, "mine\n");
    if (asLink) fs::create_symlink(precious, planted);
    else Write(planted, "someone else's\n");

    EXPECT_EQ(ReplaceFileContents(target, "new\n"), "");
    EXPECT_EQ(Read(target), "new\n");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Read(precious), "mine\n");
    EXPECT_EQ(Read(planted), asLink ? "mine\n" : "someone else's\n");
    // Nothing else is left beside it.
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dir.Path())) (void)e, ++entries;
    EXPECT_EQ(entries, 3u);
  }
}

// A target that is a link (a dotfiles-managed list) stays a link, and the
// file it points to gets the text; an existing file keeps its mode, a new
// one gets the one asked for.
TEST(ReplaceFileContents, WritesWhereALinkPointsAndKeepsTheMode) {
  qmtest::ScratchDir dir("qmreplace");
  const fs::path dotfiles = dir.Path() / "dotfiles";
  fs::create_directories(dotfiles);
  const fs::path real = dotfiles / "mimeapps.list";
  Write(real, "old\n");
  ::chmod(real.c_str(), 0640);
  const fs::path config = dir.Path() / "config";
  fs::create_directories(config);
  const fs::path link = config / "mimeapps.list";
  fs::create_symlink("../dotfiles/mimeapps.list", link); // relative, as dotfiles tools make them
  const fs::path chained = config / "list-again";
  fs::create_symlink(link, chained);

  EXPECT_EQ(ReplaceFileContents(chained, "new\n", 0644), "");
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(chained));
  EXPECT_EQ(Read(real), "new\n");
  EXPECT_EQ(ModeOf(real), 0640u);

  const fs::path secret = config / "registry.ini";
  Write(secret, "old\n");
  ::chmod(secret.c_str(), 0600);
  EXPECT_EQ(ReplaceFileContents(secret, "new\n", 0644), "");
  EXPECT_EQ(ModeOf(secret), 0600u);

  ::umask(022);
  const fs::path fresh = config / "sub" / "fresh.txt";
  EXPECT_EQ(ReplaceFileContents(fresh, "text\n", 0644), "");
  EXPECT_EQ(Read(fresh), "text\n");
  EXPECT_EQ(ModeOf(fresh), 0644u);

  // A link to a place not there yet: the file is made there.
  const fs::path dangling = config / "dangling";
  fs::create_symlink(dotfiles / "later.txt", dangling);
  EXPECT_EQ(ReplaceFileContents(dangling, "later\n"), "");
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(Read(dotfiles / "later.txt"), "later\n");
}

// A folder in the file's place is not replaced.
TEST(ReplaceFileContents, RefusesWhatIsNotAFile) {
  qmtest::ScratchDir dir("qmreplace");
  const fs::path folder = dir.Path() / "registry.ini";
  fs::create_directories(folder / "inside");
  EXPECT_NE(ReplaceFileContents(folder, "new\n"), "");
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

} // namespace
