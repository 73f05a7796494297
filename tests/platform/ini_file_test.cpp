#include "platform/ini_file.h"
#include "platform/user_dirs.h"
#include "tests/support/process_limits.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-ini-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ / "test.ini";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void WriteFile(const std::string& content) const {
    std::ofstream out(path_, std::ios::binary);
    out << content;
  }
  std::string ReadFile() const {
    std::ifstream in(path_, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path dir_;
  fs::path path_;
};

TEST_F(IniFileTest, ReadsWithIniSemantics) {
  WriteFile("orphan=before any section\n"
            "; a comment line\n"
            "[General]\n"
            "  FontSize  =  9  \n"
            "Empty=\n"
            "Twice=first\n"
            "Twice=second\n"
            "no equals sign here\n"
            "Inner=a = b\n"
            "[ Other ]\r\n"
            "FontSize=11\n"
            "[General]\n"
            "Late=ignored\n");
  WIniFile ini(path_);

  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"general", "FONTSIZE", "9"},        // names fold case, value trimmed
      {"General", "Empty", ""},            // present but empty: not the default
      {"General", "Missing", "<default>"}, // missing key
      {"Nowhere", "FontSize", "<default>"},
      {"General", "Twice", "first"},       // first entry wins
      {"General", "Inner", "a = b"},       // split at the first '='
      {"Other", "FontSize", "11"},         // trimmed section name, CR LF line
      {"General", "Late", "<default>"},    // only the first section of a name counts
      {"General", "orphan", "<default>"},  // entries before any section belong to none
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected)
        << c.section << "/" << c.key;

  EXPECT_TRUE(ini.ValueExists("GENERAL", "empty"));
  EXPECT_FALSE(ini.ValueExists("General", "no equals sign here"));
  EXPECT_EQ(ini.ReadSection("General"),
            (std::vector<std::string>{"FontSize", "Empty", "Twice", "Inner"}));
}

TEST_F(IniFileTest, ParsesOnlySignAndDigitsAsIntegers) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  } cases[] = {
      {"12", 12},          {"-5", -5},       {"+7", 7},
      {"007", 7},          {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},      {"2147483648", std::nullopt},
      {"99999999999999999999", std::nullopt}, {"", std::nullopt},
      {"-", std::nullopt}, {"0x10", std::nullopt}, {"$10", std::nullopt},
      {"12abc", std::nullopt}, {"1 2", std::nullopt}, {"1.5", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(WIniFile::ParseInteger(c.text), c.expected) << c.text;

  WriteFile("[S]\nA= 42 \nB=0x10\nC=\n");
  WIniFile ini(path_);
  EXPECT_EQ(ini.ReadInteger("S", "A", -1), 42);
  EXPECT_EQ(ini.ReadInteger("S", "B", -1), -1);
  EXPECT_EQ(ini.ReadInteger("S", "C", -1), -1);
  EXPECT_EQ(ini.ReadInteger("S", "D", -1), -1);
}

TEST_F(IniFileTest, WritesKeepEverythingElseByteForByte) {
  WriteFile("; kept comment\r\n"
            "[General]\r\n"
            "  FontSize = 9\r\n"
            "Name=Ann \xC9lise\r\n"
            "\r\n"
            "[Unknown]\r\n"
            "stray line\r\n");
  WIniFile ini(path_);
  ini.WriteString("general", "fontsize", "10"); // replaces in place, keeps the file's key spelling
  ini.WriteString("General", "GridHeight", "14"); // new key before the blank separator
  ini.WriteString("Help", "IH1", "F");            // new section at the end
  EXPECT_EQ(ReadFile(), "; kept comment\r\n"
                        "[General]\r\n"
                        "FontSize=10\r\n"
                        "Name=Ann \xC9lise\r\n"
                        "GridHeight=14\r\n"
                        "\r\n"
                        "[Unknown]\r\n"
                        "stray line\r\n"
                        "\r\n"
                        "[Help]\r\n"
                        "IH1=F\r\n");

  WIniFile again(path_);
  EXPECT_EQ(again.ReadString("General", "FontSize", ""), "10");
  EXPECT_EQ(again.ReadString("Help", "IH1", ""), "F");
}

TEST_F(IniFileTest, WritesTheFileOnlyWhenTheContentChanges) {
  WriteFile("[General]\nFontSize = 9\n");
  WIniFile ini(path_);
  // Marks the file on disk behind the object's back: a rewrite would lose it.
  WriteFile("[General]\nFontSize = 9\n; marker\n");
  ini.WriteString("General", "FontSize", "9");
  ini.WriteString("General", "FontSize", " 9 ");
  EXPECT_EQ(ReadFile(), "[General]\nFontSize = 9\n; marker\n");

  ini.BeginUpdate();
  ini.WriteString("General", "FontSize", "10");
  ini.WriteInteger("General", "GridHeight", 14);
  EXPECT_EQ(ReadFile(), "[General]\nFontSize = 9\n; marker\n"); // held until EndUpdate
  ini.EndUpdate();
  EXPECT_EQ(ReadFile(), "[General]\nFontSize=10\nGridHeight=14\n");
}

TEST_F(IniFileTest, NewFileAndLineBreaksInValues) {
  WIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("General", "Name", "none"), "none");
  EXPECT_FALSE(fs::exists(path_)); // reading never creates the file
  ini.WriteString("SelfExtract", "Name", "Ann\r\n[General]\nUseLDS=T");
  EXPECT_EQ(ReadFile(), "[SelfExtract]\nName=Ann  [General] UseLDS=T\n");
  WIniFile again(path_);
  EXPECT_FALSE(again.SectionExists("General"));
}

TEST_F(IniFileTest, DeletesKeysAndSections) {
  WriteFile("[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
  WIniFile ini(path_);
  ini.DeleteKey("A", "X");
  ini.DeleteKey("A", "missing");
  ini.EraseSection("B");
  EXPECT_EQ(ReadFile(), "[A]\ny=2\n[a]\nw=4\n");
  ini.EraseSection("A"); // every section of that name
  EXPECT_EQ(ReadFile(), "");
}

TEST_F(IniFileTest, FailedWriteRaisesKeepsTheOldFileAndStaysPending) {
  WIniFile nowhere(dir_ / "missing-folder" / "x.ini");
  EXPECT_THROW(nowhere.WriteString("S", "K", "v"), EIniFileError);

  // The disk refuses the new text part way (a file size limit holds for
  // root as for anyone).
  WriteFile("[S]\nK=old\n");
  WIniFile ini(path_);
  {
    qmtest::ScopedFileSizeLimit limit(4);
    EXPECT_THROW(ini.WriteString("S", "K", "new"), EIniFileError);
  }
  EXPECT_EQ(ReadFile(), "[S]\nK=old\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
      << "no half-written file is left beside the old one";
  // The change was kept and is written by the next write that succeeds,
  // even one that repeats the same value.
  ini.WriteString("S", "K", "new");
  EXPECT_EQ(ReadFile(), "[S]\nK=new\n");

  // No file can be created beside it.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  {
    qmtest::ScopedFileModesHold modes;
    EXPECT_THROW(ini.WriteString("S", "K", "newer"), EIniFileError);
  }
  fs::permissions(dir_, fs::perms::owner_all);
  EXPECT_EQ(ReadFile(), "[S]\nK=new\n");
  ini.UpdateFile();
  EXPECT_EQ(ReadFile(), "[S]\nK=newer\n");
}

TEST_F(IniFileTest, AnIniThatCouldNotBeReadIsNeverReplaced) {
  WriteFile("[S]\nK=kept\n");
  std::optional<WIniFile> locked;
  fs::permissions(path_, fs::perms::none); // the file is there but cannot be opened
  {
    qmtest::ScopedFileModesHold modes;
    locked.emplace(path_);
  }
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(locked->ReadString("S", "K", "default"), "default");
  // Writing would now succeed, but would throw away what the file holds.
  EXPECT_THROW(locked->WriteString("S", "K", "other"), EIniFileError);
  EXPECT_THROW(locked->WriteString("T", "New", "x"), EIniFileError);
  EXPECT_EQ(ReadFile(), "[S]\nK=kept\n");
}

// A named pipe in the settings file's place is not opened (an ordinary open
// would wait for a writer) and is never replaced by a file.
TEST_F(IniFileTest, APipeInTheIniFilesPlaceIsNeitherReadNorReplaced) {
  ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
  WIniFile ini(path_);
  EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");
  EXPECT_THROW(ini.WriteString("S", "K", "other"), EIniFileError);
  EXPECT_TRUE(fs::is_fifo(path_));
}

// --- the user's folders ----------------------------------------------------

class UserDirsTest : public IniFileTest {
protected:
  void SetUp() override {
    IniFileTest::SetUp();
    Save("XDG_CONFIG_HOME", savedConfig_);
    Save("XDG_DATA_HOME", savedData_);
    Save("HOME", savedHome_);
  }
  void TearDown() override {
    Restore("XDG_CONFIG_HOME", savedConfig_);
    Restore("XDG_DATA_HOME", savedData_);
    Restore("HOME", savedHome_);
    SetExecutableDir({});
    IniFileTest::TearDown();
  }
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot) ::setenv(name, slot->c_str(), 1);
    else ::unsetenv(name);
  }
  std::optional<std::string> savedConfig_, savedData_, savedHome_;
};

TEST_F(UserDirsTest, FoldersFollowTheXdgVariablesAndAreCreated) {
  fs::create_directories(dir_ / "home");
  ::setenv("HOME", (dir_ / "home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (dir_ / "cfg").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
  EXPECT_EQ(UserConfigDir(), dir_ / "cfg" / "quillomar");
  EXPECT_EQ(UserDataDir(), dir_ / "data" / "quillomar");
  EXPECT_EQ(UserIniPath("QMSE.ini"), dir_ / "cfg" / "quillomar" / "QMSE.ini");
  EXPECT_TRUE(fs::is_directory(dir_ / "cfg" / "quillomar"));
  EXPECT_TRUE(fs::is_directory(dir_ / "data" / "quillomar"));

  // Unset, empty or relative variables fall back to the home folder.
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(UserConfigDir(), dir_ / "home" / ".config" / "quillomar");
  EXPECT_EQ(UserDataDir(), dir_ / "home" / ".local/share" / "quillomar");
  ::setenv("XDG_CONFIG_HOME", "", 1);
  EXPECT_EQ(UserConfigDir(), dir_ / "home" / ".config" / "quillomar");
  EXPECT_TRUE(fs::is_directory(dir_ / "home" / ".local" / "share" / "quillomar"));
}

// The desktop's data folders: the variable's absolute entries in order,
// and /usr/local/share then /usr/share when it is unset or empty, as the
// base-directory rules give them.
TEST_F(UserDirsTest, DataFoldersFollowXdgDataDirs) {
  std::optional<std::string> saved;
  Save("XDG_DATA_DIRS", saved);
  const std::vector<fs::path> standard = {"/usr/local/share", "/usr/share"};
  const struct {
    const char* value; // null: unset
    std::vector<fs::path> folders;
  } cases[] = {
      {nullptr, standard},
      {"", standard},
      {"/opt/share", {"/opt/share"}},
      {"/a:/b/c:/d", {"/a", "/b/c", "/d"}},
      {"/a::/b:", {"/a", "/b"}},
      {"share:/a:./b:/c", {"/a", "/c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "unset");
    if (c.value) ::setenv("XDG_DATA_DIRS", c.value, 1);
    else ::unsetenv("XDG_DATA_DIRS");
    EXPECT_EQ(XdgDataDirs(), c.folders);
  }
  Restore("XDG_DATA_DIRS", saved);
}

TEST_F(UserDirsTest, ExecutableDirIsTheRunningProgramsFolderUnlessSet) {
  fs::path real = ExecutableDir();
  EXPECT_TRUE(fs::exists(real / "platform_ini_file_test")) << real;
  SetExecutableDir(dir_);
  EXPECT_EQ(ExecutableDir(), dir_);
  SetExecutableDir({});
  EXPECT_EQ(ExecutableDir(), real);
}

} // namespace
