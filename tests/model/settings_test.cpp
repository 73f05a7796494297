#include "model/settings.h"

#include "platform/ini_file.h"
#include "platform/user_dirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Spit(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// Every test gets fresh configuration, data and program folders.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qm-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    fs::create_directories(root_ / "program");
    Start();
  }
  void TearDown() override {
    CloseIniFile();
    WOptions::SetProgramDir("");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // The calls the program makes at start.
  void Start() {
    OpenIniFile();
    WOptions::InitOptions();
    WOptions::SetProgramDir((root_ / "program").string());
  }
  fs::path IniPath() const { return root_ / "config" / "quillomar" / "quillomar.ini"; }
  fs::path DataFile(const char* name) const { return root_ / "data" / "quillomar" / name; }

  void SetRecent(const std::vector<std::string>& names) {
    for (int i = 0; i < 10; ++i)
      WOptions::SetOption(WOptions::File1 + i, i < static_cast<int>(names.size()) ? names[i] : "");
  }
  std::vector<std::string> Recent() {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back(WOptions::GetOption(WOptions::File1 + i));
    return names;
  }

  fs::path root_;
};

TEST_F(SettingsTest, TableKeepsItsNumbering) {
  struct Row {
    int n;
    const char* section;
    const char* key;
    const char* defaultValue;
  } rows[] = {
      {1, "General", "UseLDS", "F"},          {13, "General", "FindDlg", "3"},
      {16, "Internet", "YearRange", "0"},     {27, "General", "File1", ""},
      {36, "General", "File10", ""},          {52, "SelfExtract", "sendmsg", "sendmsg.txt"},
      {69, "General", "DesColumns", "65,67,19,59,60"},
      {71, "General", "DesGenLimit", "32"},   {75, "Printing", "DesColW", "36"},
      {88, "General", "IslandColumns", "1,2,7,65,67,19,18,54,55"},
      {119, "Help", "IH25", "T"},             {121, "General", "HLCol", "65535"},
      {127, "TMG", "TMGEngage", "F"},         {134, "General", "QFind", "1"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(WOptions::OptionSection(r.n), r.section) << r.n;
    EXPECT_EQ(WOptions::OptionKey(r.n), r.key) << r.n;
    EXPECT_EQ(WOptions::OptionDefault(r.n), r.defaultValue) << r.n;
  }
  EXPECT_EQ(WOptions::DesGenLimit, 71);
  EXPECT_EQ(WOptions::QFind, WOptions::OptionCount);

  // Two options sharing a section and key would overwrite each other.
  std::set<std::string> seen;
  for (int n = 1; n <= WOptions::OptionCount; ++n)
    EXPECT_TRUE(seen.insert(WOptions::OptionSection(n) + "/" + WOptions::OptionKey(n)).second) << n;
}

TEST_F(SettingsTest, FlushWritesOnlyOptionsReadOrSet) {
  EXPECT_EQ(WOptions::GetOption(WOptions::DesGenLimit), "32");
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::DesGenLimit), 32);
  EXPECT_FALSE(fs::exists(IniPath())); // nothing is written before the flush
  WOptions::WriteOptionsToIni();
  EXPECT_EQ(Slurp(IniPath()), "[General]\nDesGenLimit=32\n");

  WOptions::SetOptionBool(WOptions::TMGEngage, true);
  WOptions::WriteOptionsToIni();
  EXPECT_EQ(Slurp(IniPath()), "[General]\nDesGenLimit=32\n\n[TMG]\nTMGEngage=T\n");

  // A flush that changes nothing leaves the file alone.
  Spit(IniPath(), Slurp(IniPath()) + "; marker\n");
  WOptions::WriteOptionsToIni();
  EXPECT_NE(Slurp(IniPath()).find("; marker"), std::string::npos);

  // The next run reads the values back.
  CloseIniFile();
  Start();
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::TMGEngage));
}

TEST_F(SettingsTest, LoadsEachOptionOnceFromTheIniFile) {
  Spit(IniPath(), "[general]\nfontsize = 10\nLastDir=\nCustom=kept\n[Other]\nx=1\n");
  CloseIniFile();
  Start();
  EXPECT_EQ(WOptions::GetOption(WOptions::FontSize), "10");
  EXPECT_EQ(WOptions::GetOption(WOptions::LastDir), ""); // present and empty: not the default

  // Changes made by someone else after the first read are not seen, and
  // the flush writes the cached value over them.
  IniWriteString("General", "FontSize", "12");
  EXPECT_EQ(WOptions::GetOption(WOptions::FontSize), "10");
  WOptions::WriteOptionsToIni();
  EXPECT_EQ(IniReadString("General", "FontSize", ""), "10");
  EXPECT_EQ(IniReadString("General", "Custom", ""), "kept");
  EXPECT_EQ(IniReadInteger("Other", "x", 0), 1);
}

TEST_F(SettingsTest, TypedReadsNeverRaise) {
  struct Case {
    const char* value;
    bool asBool;
    int asInt; // FontSize: its default 8 stands in for anything not a number
  } cases[] = {
      {"T", true, 8},     {"t", false, 8},   {"True", false, 8}, {"F", false, 8},
      {"", false, 8},     {"12", false, 12}, {"-3", false, -3},  {"+4", false, 4},
      {"0x10", false, 8}, {"9x", false, 8},  {"99999999999", false, 8},
  };
  for (const Case& c : cases) {
    WOptions::SetOption(WOptions::FontSize, c.value);
    EXPECT_EQ(WOptions::GetOptionBool(WOptions::FontSize), c.asBool) << c.value;
    EXPECT_EQ(WOptions::GetOptionInt(WOptions::FontSize), c.asInt) << c.value;
  }
  WOptions::SetOption(WOptions::LastUpdate, "never"); // no number to fall back on
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::LastUpdate), 0);

  // Option numbers outside the table answer quietly.
  WOptions::SetOption(0, "x");
  WOptions::SetOption(WOptions::OptionCount + 1, "x");
  EXPECT_EQ(WOptions::GetOption(0), "");
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::OptionCount + 1), 0);
  EXPECT_EQ(WOptions::GetOptionDate(-1).Year, 0);
}

TEST_F(SettingsTest, DatesReadOnlyWhenTheyAreRealDays) {
  struct Case {
    const char* value;
    int year, month, day; // all 0 for no date
  } cases[] = {
      {"20240229", 2024, 2, 29}, {"19991231", 1999, 12, 31}, {"20230229", 0, 0, 0},
      {"2024021", 0, 0, 0},      {"202402290", 0, 0, 0},     {"", 0, 0, 0},
      {"20241301", 0, 0, 0},     {"20240400", 0, 0, 0},      {"20240431", 0, 0, 0},
      {"00000101", 0, 0, 0},     {"2024-2-1", 0, 0, 0},      {"abcdefgh", 0, 0, 0},
      {"+2024011", 0, 0, 0},     {"1900022 ", 0, 0, 0},
  };
  for (const Case& c : cases) {
    WOptions::SetOption(WOptions::LastUpdate, c.value);
    WCalendarDay d = WOptions::GetOptionDate(WOptions::LastUpdate);
    EXPECT_EQ(d.Year, c.year) << c.value;
    EXPECT_EQ(d.Month, c.month) << c.value;
    EXPECT_EQ(d.Day, c.day) << c.value;
  }
  WOptions::SetOptionDate(WOptions::LastUpdate, {2007, 3, 9});
  EXPECT_EQ(WOptions::GetOption(WOptions::LastUpdate), "20070309");
  WOptions::SetOptionDate(WOptions::LastUpdate, {2007, 2, 30});
  EXPECT_EQ(WOptions::GetOption(WOptions::LastUpdate), "");
}

TEST_F(SettingsTest, AddRecentFileMovesOrInsertsAtTheFront) {
  // An existing entry moves to the front; one that differs only in case is
  // another file (paths are case-sensitive) and stays.
  SetRecent({"/a/one.ged", "/a/two.ged", "/a/x.ged", "/a/four.ged", "/A/X.GED"});
  WOptions::AddRecentFile("/a/x.ged");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"/a/x.ged", "/a/one.ged", "/a/two.ged",
                                                "/a/four.ged", "/A/X.GED", "", "", "", "", ""}));

  // A new name pushes the tenth entry out.
  std::vector<std::string> full;
  for (int i = 1; i <= 10; ++i) full.push_back("/f" + std::to_string(i));
  SetRecent(full);
  WOptions::AddRecentFile("/new");
  std::vector<std::string> expected{"/new"};
  expected.insert(expected.end(), full.begin(), full.end() - 1);
  EXPECT_EQ(Recent(), expected);
}

TEST_F(SettingsTest, AddRecentFileWithANameListedTwiceTakesNothingFromOtherOptions) {
  // A hand-edited ini can list one name twice; the places freed at the end
  // must stay empty, not take the column widths stored just before the list.
  std::vector<std::string> names{"/a", "/dup", "/b", "/c", "/dup", "/d", "/e", "/f", "/g", "/h"};
  SetRecent(names);
  WOptions::AddRecentFile("/dup");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"/dup", "/a", "/b", "/c", "/d", "/e", "/f", "/g",
                                                "/h", ""}));
  EXPECT_EQ(WOptions::GetOption(WOptions::SrcCol8), "150");
}

TEST_F(SettingsTest, RemoveRecentFileClosesTheGap) {
  std::vector<std::string> full;
  for (int i = 1; i <= 10; ++i) full.push_back("/f" + std::to_string(i));
  SetRecent(full);
  WOptions::RemoveRecentFile("/absent");
  EXPECT_EQ(Recent(), full);

  WOptions::RemoveRecentFile("/f1");
  std::vector<std::string> expected(full.begin() + 1, full.end());
  expected.push_back("");
  EXPECT_EQ(Recent(), expected);
}

TEST_F(SettingsTest, OptionTextFilePrefersTheUsersCopy) {
  const int n = WOptions::sendmsg;
  WOptions::SetOption(n, "elsewhere.txt"); // the file is named by the default, not the value
  EXPECT_FALSE(WOptions::ReadOptionTextFile(n).has_value());

  // The copy shipped beside the program, in any line-break style.
  Spit(root_ / "program" / "sendmsg.txt", "Hello\nfrom\r\nthe\rsender");
  EXPECT_EQ(WOptions::ReadOptionTextFile(n).value_or("?"), "Hello\r\nfrom\r\nthe\r\nsender\r\n");

  // Writing goes to the data folder and is read from there from then on;
  // the program folder is never written.
  WOptions::WriteOptionTextFile(n, {"Dear cousin,", "", "enjoy."});
  EXPECT_EQ(Slurp(DataFile("sendmsg.txt")), "Dear cousin,\n\nenjoy.\n");
  EXPECT_EQ(WOptions::ReadOptionTextFile(n).value_or("?"), "Dear cousin,\r\n\r\nenjoy.\r\n");
  EXPECT_EQ(Slurp(root_ / "program" / "sendmsg.txt"), "Hello\nfrom\r\nthe\rsender");

  WOptions::WriteOptionTextFile(n, {});
  EXPECT_EQ(WOptions::ReadOptionTextFile(n).value_or("?"), "");

  fs::remove(DataFile("sendmsg.txt"));
  fs::create_directory(DataFile("sendmsg.txt")); // cannot be created as a file
  EXPECT_THROW(WOptions::WriteOptionTextFile(n, {"x"}), EInOutError);
}

TEST_F(SettingsTest, ProgramDirEndsWithASeparator) {
  WOptions::SetProgramDir("/opt/quillomar");
  EXPECT_EQ(WOptions::GetProgramDir(), "/opt/quillomar/");
  WOptions::SetProgramDir("/opt/quillomar/");
  EXPECT_EQ(WOptions::GetProgramDir(), "/opt/quillomar/");
  WOptions::SetProgramDir("");
  EXPECT_EQ(WOptions::GetProgramDir(), ExecutableDir().string() + "/");
}

TEST_F(SettingsTest, SelfViewerUsesItsOwnIniFile) {
  OpenIniFile("QMSE.ini");
  WOptions::InitOptions();
  WOptions::SetOption(WOptions::LastID, "7");
  WOptions::WriteOptionsToIni();
  IniWriteInteger("Placement", "Left", -20);
  EXPECT_EQ(IniReadInteger("Placement", "Left", 0), -20);
  EXPECT_EQ(Slurp(root_ / "config" / "quillomar" / "QMSE.ini"),
            "[General]\nLastID=7\n\n[Placement]\nLeft=-20\n");
  EXPECT_FALSE(fs::exists(IniPath()));

  // With the file closed, the next access opens the same file again.
  CloseIniFile();
  EXPECT_EQ(IniReadString("General", "LastID", ""), "7");
}

} // namespace
