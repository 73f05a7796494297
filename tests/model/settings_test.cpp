/*
 * Exercises the option store against real files in a temporary folder, checking both the values it
 * returns and the exact bytes it leaves on disk. The fixture points the XDG variables into that
 * folder, then opens the ini, initialises the options and sets the program folder, in that order.
 * Tests change options through WOptions or plant files directly, flush, and compare the resulting
 * text. Open ini, cached options and program folder are shared by the whole process, so a test
 * that imitates a restart has to close the ini and start again, and teardown has to undo what the
 * next test would inherit.
 */
#include "model/settings.h"

#include "platform/ini_file.h"
#include "platform/user_dirs.h"
#include "tests/support/process_limits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so "\n" and "\r\n" stay distinguishable in the comparisons. A file that
// cannot be opened gives an empty string, the same as an empty file; tests that care about the
// difference use fs::exists.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content of the file. The stream closes when the function returns, so the text
// is on disk before the code under test looks for it.
void Spit(const fs::path& path, const std::string& content) {
  // The settings and data folders may not exist yet when a test plants a file in them.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// Every test gets fresh configuration, data and program folders.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a named, writable
    // string rather than a temporary.
    std::string pattern = (fs::temp_directory_path() / "qm-settings-XXXXXX").string();
    // A failure here ends SetUp and skips the test body, but TearDown still runs; root_ is then
    // empty and the removal there finds nothing to delete.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    // Only the program folder is made here. The settings and data folders are left to the code
    // under test, so the tests also cover their creation.
    fs::create_directories(root_ / "program");
    // Must come after the two setenv calls, because opening the ini takes its location from the
    // environment.
    Start();
  }
  void TearDown() override {
    // Closing writes out changes that still wait, so it has to come before the folder is removed;
    // the other way round it could create files again under the deleted root.
    CloseIniFile();
    // An empty name returns to the executable's own folder, so the next test does not inherit a
    // path that is about to disappear.
    WOptions::SetProgramDir("");
    std::error_code ec;
    // The overload with an error code reports a failed cleanup through ec instead of throwing out
    // of TearDown.
    fs::remove_all(root_, ec);
  }
  // The calls the program makes at start.
  void Start() {
    // The ini must be open before options are read. After these first two calls values come from
    // that file, not from what an earlier test left in memory.
    OpenIniFile();
    WOptions::InitOptions();
    WOptions::SetProgramDir((root_ / "program").string());
  }
  fs::path IniPath() const { return root_ / "config" / "quillomar" / "quillomar.ini"; }
  fs::path DataFile(const char* name) const { return root_ / "data" / "quillomar" / name; }

  // Fills all ten places and blanks those without a name, so nothing from an earlier list remains.
  // Five names, for example, go to options 27 to 31, and 32 to 36 become empty. Names after the
  // tenth are ignored.
  void SetRecent(const std::vector<std::string>& names) {
    // Stepping from File1 by index relies on File1 to File10 having consecutive numbers, which the
    // table test pins.
    for (int i = 0; i < 10; ++i)
      WOptions::SetOption(WOptions::File1 + i, i < static_cast<int>(names.size()) ? names[i] : "");
  }
  // Returns ten entries, blanks included, so expected lists must be padded to ten with empty
  // strings.
  std::vector<std::string> Recent() {
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back(WOptions::GetOption(WOptions::File1 + i));
    return names;
  }

  fs::path root_;
};

TEST_F(SettingsTest, TableKeepsItsNumbering) {
  // The whole table, row by row: a wrong section, key or default anywhere
  // reads or writes another entry than the one a user's file holds.
  struct Row {
    // The expected number as a literal, kept apart from the constant so that renumbering the
    // constants cannot pass unnoticed.
    int n;
    int constant; // the name the code uses for the option
    const char* section;
    const char* key;
    // Defaults are compared as text, whatever type the option is later read as: "T", "40" and
    // "65,67,19,59,60" are all plain strings here.
    const char* defaultValue;
  } rows[] = {
      {1, WOptions::UseLDS, "General", "UseLDS", "F"},
      {2, WOptions::FirstTime107, "General", "FirstTime107", "T"},
      {3, WOptions::MailingList, "General", "MailingList", "T"},
      {4, WOptions::GEDAssoc, "General", "GEDAssoc", "T"},
      {5, WOptions::Ped_Single, "Printing", "Ped_Single", "T"},
      {6, WOptions::List_Grey, "Printing", "List_Grey", "F"},
      {7, WOptions::List_Divider, "Printing", "List_Divider", "F"},
      {8, WOptions::List_HL, "Printing", "List_HL", "F"},
      {9, WOptions::HL_Grey, "Printing", "HL_Grey", "F"},
      {10, WOptions::HL_Divider, "Printing", "HL_Divider", "F"},
      {11, WOptions::Island_Grey, "Printing", "Island_Grey", "F"},
      {12, WOptions::Island_Divider, "Printing", "Island_Divider", "F"},
      {13, WOptions::FindDlg, "General", "FindDlg", "3"},
      {14, WOptions::FindInList, "General", "FindInList", "F"},
      {15, WOptions::Finddir, "General", "Finddir", ""},
      {16, WOptions::YearRange, "Internet", "YearRange", "0"},
      {17, WOptions::UseYear, "Internet", "UseYear", "T"},
      {18, WOptions::MatchAll, "Internet", "MatchAll", "T"},
      {19, WOptions::SrcCol1, "General", "SrcCol1", "40"},
      {20, WOptions::SrcCol2, "General", "SrcCol2", "12"},
      {21, WOptions::SrcCol3, "General", "SrcCol3", "12"},
      {22, WOptions::SrcCol4, "General", "SrcCol4", "12"},
      {23, WOptions::SrcCol5, "General", "SrcCol5", "150"},
      {24, WOptions::SrcCol6, "General", "SrcCol6", "150"},
      {25, WOptions::SrcCol7, "General", "SrcCol7", "150"},
      {26, WOptions::SrcCol8, "General", "SrcCol8", "150"},
      {27, WOptions::File1, "General", "File1", ""},
      {28, WOptions::File2, "General", "File2", ""},
      {29, WOptions::File3, "General", "File3", ""},
      {30, WOptions::File4, "General", "File4", ""},
      {31, WOptions::File5, "General", "File5", ""},
      {32, WOptions::File6, "General", "File6", ""},
      {33, WOptions::File7, "General", "File7", ""},
      {34, WOptions::File8, "General", "File8", ""},
      {35, WOptions::File9, "General", "File9", ""},
      {36, WOptions::File10, "General", "File10", ""},
      {37, WOptions::OpenLastFile, "General", "OpenLastFile", "T"},
      {38, WOptions::LastTab, "General", "LastTab", "0"},
      {39, WOptions::LastID, "General", "LastID", "1"},
      {40, WOptions::LastPanel, "General", "LastPanel", "0"},
      {41, WOptions::LastPanelWidth, "General", "LastPanelWidth", "150"},
      {42, WOptions::LastPanelState, "General", "LastPanelState", "T"},
      {43, WOptions::LastDrive, "General", "LastDrive", ""},
      {44, WOptions::LastDir, "General", "LastDir", ""},
      {45, WOptions::HLManual, "General", "HLManual", "F"},
      {46, WOptions::Name, "SelfExtract", "Name", ""},
      {47, WOptions::Email, "SelfExtract", "Email", ""},
      {48, WOptions::Addr1, "SelfExtract", "Addr1", ""},
      {49, WOptions::Addr2, "SelfExtract", "Addr2", ""},
      {50, WOptions::Addr3, "SelfExtract", "Addr3", ""},
      {51, WOptions::BNRadio, "SelfExtract", "BNRadio", "0"},
      {52, WOptions::sendmsg, "SelfExtract", "sendmsg", "sendmsg.txt"},
      {53, WOptions::Title, "SelfExtract", "Title", ""},
      {54, WOptions::Phone, "SelfExtract", "Phone", ""},
      {55, WOptions::AllowExtract, "SelfExtract", "AllowExtract", "F"},
      {56, WOptions::Dir, "SelfExtract", "Dir", ""},
      {57, WOptions::Web, "SelfExtract", "Web", ""},
      {58, WOptions::FamCol1, "General", "FamCol1", "10"},
      {59, WOptions::FamCol2, "General", "FamCol2", "200"},
      {60, WOptions::FamCol3, "General", "FamCol3", "25"},
      {61, WOptions::FamCol4, "General", "FamCol4", "75"},
      {62, WOptions::FamCol5, "General", "FamCol5", "75"},
      {63, WOptions::FamCol6, "General", "FamCol6", "200"},
      {64, WOptions::FontSize, "General", "FontSize", "8"},
      {65, WOptions::GridHeight, "General", "GridHeight", "14"},
      {66, WOptions::HLText, "General", "HLText", "T"},
      {67, WOptions::FHCOpen, "General", "FHCOpen", "T"},
      {68, WOptions::AutoSearch, "General", "AutoSearch", "T"},
      {69, WOptions::DesColumns, "General", "DesColumns", "65,67,19,59,60"},
      {70, WOptions::DesNameCol, "General", "DesNameCol", "400"},
      {71, WOptions::DesGenLimit, "General", "DesGenLimit", "32"},
      {72, WOptions::DesShowLines, "General", "DesShowLines", "T"},
      {73, WOptions::DesRepDups, "General", "DesRepDups", "F"},
      {74, WOptions::DesIndent, "General", "DesIndent", "8"},
      {75, WOptions::DesColW, "Printing", "DesColW", "36"},
      {76, WOptions::DesPC, "Printing", "DesPC", "T"},
      {77, WOptions::DesDLines, "Printing", "DesDLines", "F"},
      {78, WOptions::CheckUpdates, "General", "CheckUpdates", "T"},
      {79, WOptions::LastUpdate, "General", "LastUpdate", ""},
      {80, WOptions::UpdatePeriod, "General", "UpdatePeriod", "30"},
      {81, WOptions::AgeCalcCB, "General", "AgeCalcCB", "T"},
      {82, WOptions::ShowHlPanel, "General", "ShowHlPanel", "T"},
      {83, WOptions::ShowIndHint, "General", "ShowIndHint", "T"},
      {84, WOptions::LoadLastFile, "General", "LoadLastFile", "T"},
      {85, WOptions::LEGCacheNames, "General", "LEGCacheNames", "F"},
      {86, WOptions::SortFirstColumn, "General", "SortFirstColumn", "T"},
      {87, WOptions::SaveToFileDir, "Printing", "SaveToFileDir", ""},
      {88, WOptions::IslandColumns, "General", "IslandColumns", "1,2,7,65,67,19,18,54,55"},
      {89, WOptions::FNValueFlag, "General", "FNValueFlag", "T"},
      {90, WOptions::FNValue, "General", "FNValue", "1"},
      {91, WOptions::IndNotes, "Printing", "IndNotes", "T"},
      {92, WOptions::OpenDir, "General", "OpenDir", ""},
      {93, WOptions::ViewSaved, "Printing", "ViewSaved", "T"},
      {94, WOptions::DispInitHelp, "Help", "DispInitHelp", "T"},
      {95, WOptions::IH1, "Help", "IH1", "T"},
      {96, WOptions::IH2, "Help", "IH2", "T"},
      {97, WOptions::IH3, "Help", "IH3", "T"},
      {98, WOptions::IH4, "Help", "IH4", "T"},
      {99, WOptions::IH5, "Help", "IH5", "T"},
      {100, WOptions::IH6, "Help", "IH6", "T"},
      {101, WOptions::IH7, "Help", "IH7", "T"},
      {102, WOptions::IH8, "Help", "IH8", "T"},
      {103, WOptions::IH9, "Help", "IH9", "T"},
      {104, WOptions::IH10, "Help", "IH10", "T"},
      {105, WOptions::IH11, "Help", "IH11", "T"},
      {106, WOptions::IH12, "Help", "IH12", "T"},
      {107, WOptions::IH13, "Help", "IH13", "T"},
      {108, WOptions::IH14, "Help", "IH14", "T"},
      {109, WOptions::IH15, "Help", "IH15", "T"},
      {110, WOptions::IH16, "Help", "IH16", "T"},
      {111, WOptions::IH17, "Help", "IH17", "T"},
      {112, WOptions::IH18, "Help", "IH18", "T"},
      {113, WOptions::IH19, "Help", "IH19", "T"},
      {114, WOptions::IH20, "Help", "IH20", "T"},
      {115, WOptions::IH21, "Help", "IH21", "T"},
      {116, WOptions::IH22, "Help", "IH22", "T"},
      {117, WOptions::IH23, "Help", "IH23", "T"},
      {118, WOptions::IH24, "Help", "IH24", "T"},
      {119, WOptions::IH25, "Help", "IH25", "T"},
      {120, WOptions::CalcIslands, "General", "CalcIslands", "T"},
      {121, WOptions::HLCol, "General", "HLCol", "65535"},
      {122, WOptions::HLTCol, "General", "HLTCol", "0"},
      {123, WOptions::NameSlash, "General", "NameSlash", "T"},
      {124, WOptions::NameUpper, "General", "NameUpper", "F"},
      {125, WOptions::PreSuf, "General", "PreSuf", "T"},
      {126, WOptions::TMGTagSent, "TMG", "TMGTagSent", "T"},
      {127, WOptions::TMGEngage, "TMG", "TMGEngage", "F"},
      {128, WOptions::Chrono, "General", "Chrono", "T"},
      {129, WOptions::IslandWit, "General", "IslandWit", "T"},
      {130, WOptions::SrcCol9, "General", "SrcCol9", "150"},
      {131, WOptions::SrcCol10, "General", "SrcCol10", "150"},
      {132, WOptions::SrcCol11, "General", "SrcCol11", "150"},
      {133, WOptions::IndMod, "General", "IndMod", "T"},
      {134, WOptions::QFind, "General", "QFind", "1"},
  };
  // EXPECT rather than ASSERT lets one run report all wrong rows instead of stopping at the first.
  for (const Row& r : rows) {
    EXPECT_EQ(r.constant, r.n) << r.key;
    EXPECT_EQ(WOptions::OptionSection(r.n), r.section) << r.n;
    EXPECT_EQ(WOptions::OptionKey(r.n), r.key) << r.n;
    EXPECT_EQ(WOptions::OptionDefault(r.n), r.defaultValue) << r.n;
  }
  // Together with the loop below this proves the rows are complete: as many rows as options,
  // numbered 1, 2, 3 and so on, leaves no option without a row and no row listed twice. A new
  // option therefore needs a row here.
  ASSERT_EQ(std::size(rows), static_cast<std::size_t>(WOptions::OptionCount));
  for (std::size_t i = 0; i < std::size(rows); ++i) ASSERT_EQ(rows[i].n, static_cast<int>(i + 1));

  // Two options sharing a section and key would overwrite each other.
  std::set<std::string> seen;
  // The second member of the insert result is false when the pair is already in the set, so a
  // failure prints the later of the two clashing numbers.
  for (int n = 1; n <= WOptions::OptionCount; ++n)
    EXPECT_TRUE(seen.insert(WOptions::OptionSection(n) + "/" + WOptions::OptionKey(n)).second) << n;
}

TEST_F(SettingsTest, FlushWritesOnlyOptionsReadOrSet) {
  // A plain read is enough to mark an option for writing: nobody sets DesGenLimit, yet its default
  // of 32 appears in the file after the flush, while untouched options stay out.
  EXPECT_EQ(WOptions::GetOption(WOptions::DesGenLimit), "32");
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::DesGenLimit), 32);
  EXPECT_FALSE(fs::exists(IniPath())); // nothing is written before the flush
  WOptions::WriteOptionsToIni();
  EXPECT_EQ(Slurp(IniPath()), "[General]\nDesGenLimit=32\n");

  WOptions::SetOptionBool(WOptions::TMGEngage, true);
  WOptions::WriteOptionsToIni();
  // Comparing the whole text also fixes the layout: one blank line between sections and none at
  // the end.
  EXPECT_EQ(Slurp(IniPath()), "[General]\nDesGenLimit=32\n\n[TMG]\nTMGEngage=T\n");

  // A flush that changes nothing leaves the file alone.
  Spit(IniPath(), Slurp(IniPath()) + "; marker\n");
  // The marker went into the file behind the ini layer's back, after loading. Finding it
  // afterwards shows that the file was not rewritten from memory.
  WOptions::WriteOptionsToIni();
  EXPECT_NE(Slurp(IniPath()).find("; marker"), std::string::npos);

  // The next run reads the values back.
  CloseIniFile();
  // Without the restart the read below could be answered from memory and would say nothing about
  // the file.
  Start();
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::TMGEngage));
}

TEST_F(SettingsTest, LoadsEachOptionOnceFromTheIniFile) {
  // Lower-case names and blanks around the equals sign check that lookups ignore case and trim.
  // Custom and the section Other belong to no option.
  Spit(IniPath(), "[general]\nfontsize = 10\nLastDir=\nCustom=kept\n[Other]\nx=1\n");
  // SetUp opened the ini before this file existed, so it has to be opened again. No option has
  // been touched yet, so closing has nothing to write over the planted text.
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
  // The flush changes only the entries of options it holds; keys and sections outside the table
  // survive it.
  EXPECT_EQ(IniReadString("General", "Custom", ""), "kept");
  EXPECT_EQ(IniReadInteger("Other", "x", 0), 1);
}

TEST_F(SettingsTest, TypedReadsNeverRaise) {
  struct Case {
    // A boolean is true for exactly "T"; "t" and "True" are false. A number must fill the whole
    // text and fit an int: "+4" gives 4, while "9x", "0x10" and 99999999999 fall back to the
    // default.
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
  // The fallback runs in steps: "never" is not a number, the default of LastUpdate is empty and is
  // no number either, so the result is 0.
  WOptions::SetOption(WOptions::LastUpdate, "never"); // no number to fall back on
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::LastUpdate), 0);

  // Option numbers outside the table answer quietly.
  WOptions::SetOption(0, "x");
  WOptions::SetOption(WOptions::OptionCount + 1, "x");
  // The answer is empty and not "x", so the write to number 0 above was dropped rather than
  // stored. Valid numbers run from 1 to OptionCount.
  EXPECT_EQ(WOptions::GetOption(0), "");
  EXPECT_EQ(WOptions::GetOptionInt(WOptions::OptionCount + 1), 0);
  EXPECT_EQ(WOptions::GetOptionDate(-1).Year, 0);
}

TEST_F(SettingsTest, DatesReadOnlyWhenTheyAreRealDays) {
  struct Case {
    // Accepted is exactly eight digits, year, month, day, naming a day that exists. 29 February
    // passes in 2024 but not in 2023, and 31 April fails. "2024-2-1", "+2024011" and "1900022 "
    // are eight characters long too, so a check of the length alone would not reject them.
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
    // The result is all or nothing: "20240431" has a usable year and month, yet all three fields
    // come back as 0.
    EXPECT_EQ(d.Year, c.year) << c.value;
    EXPECT_EQ(d.Month, c.month) << c.value;
    EXPECT_EQ(d.Day, c.day) << c.value;
  }
  // Month and day are padded to two digits, 3 to "03" and 9 to "09"; otherwise the text would be
  // too short to be read back as a date.
  WOptions::SetOptionDate(WOptions::LastUpdate, {2007, 3, 9});
  EXPECT_EQ(WOptions::GetOption(WOptions::LastUpdate), "20070309");
  // A day that does not exist clears the option instead of leaving the earlier 20070309 in place.
  WOptions::SetOptionDate(WOptions::LastUpdate, {2007, 2, 30});
  EXPECT_EQ(WOptions::GetOption(WOptions::LastUpdate), "");
}

TEST_F(SettingsTest, AddRecentFileMovesOrInsertsAtTheFront) {
  // An existing entry moves to the front; one that differs only in case is
  // another file (paths are case-sensitive) and stays.
  SetRecent({"/a/one.ged", "/a/two.ged", "/a/x.ged", "/a/four.ged", "/A/X.GED"});
  // The name sits in the third place. It moves to the first, the two before it each slip down by
  // one, and the entries behind it keep their places.
  WOptions::AddRecentFile("/a/x.ged");
  EXPECT_EQ(Recent(), (std::vector<std::string>{"/a/x.ged", "/a/one.ged", "/a/two.ged",
                                                "/a/four.ged", "/A/X.GED", "", "", "", "", ""}));

  // A new name pushes the tenth entry out.
  std::vector<std::string> full;
  for (int i = 1; i <= 10; ++i) full.push_back("/f" + std::to_string(i));
  SetRecent(full);
  WOptions::AddRecentFile("/new");
  std::vector<std::string> expected{"/new"};
  // Leaves out the last element, "/f10", so the expected list is "/new" followed by "/f1" to
  // "/f9", ten entries again.
  expected.insert(expected.end(), full.begin(), full.end() - 1);
  EXPECT_EQ(Recent(), expected);
}

TEST_F(SettingsTest, AddRecentFileWithANameListedTwiceTakesNothingFromOtherOptions) {
  // A hand-edited ini can list one name twice; the places freed at the end
  // must stay empty, not take the column widths stored just before the list.
  std::vector<std::string> names{"/a", "/dup", "/b", "/c", "/dup", "/d", "/e", "/f", "/g", "/h"};
  SetRecent(names);
  WOptions::AddRecentFile("/dup");
  // Both copies of the name are taken out, which leaves eight. With the name put back in front
  // there are nine, so exactly the tenth place is blank.
  EXPECT_EQ(Recent(), (std::vector<std::string>{"/dup", "/a", "/b", "/c", "/d", "/e", "/f", "/g",
                                                "/h", ""}));
  // SrcCol8 is option 26 and File1 is option 27, so a shift running one place past the front of
  // the list would touch this value first. No test step sets it, hence the default.
  EXPECT_EQ(WOptions::GetOption(WOptions::SrcCol8), "150");
}

TEST_F(SettingsTest, RemoveRecentFileClosesTheGap) {
  std::vector<std::string> full;
  for (int i = 1; i <= 10; ++i) full.push_back("/f" + std::to_string(i));
  SetRecent(full);
  // Removing a name that is not listed changes nothing, not even the order.
  WOptions::RemoveRecentFile("/absent");
  EXPECT_EQ(Recent(), full);

  WOptions::RemoveRecentFile("/f1");
  // Taking out the first entry moves the other nine up by one and blanks the tenth place, so the
  // list keeps its fixed length.
  std::vector<std::string> expected(full.begin() + 1, full.end());
  expected.push_back("");
  EXPECT_EQ(Recent(), expected);
}

TEST_F(SettingsTest, OptionTextFilePrefersTheUsersCopy) {
  const int n = WOptions::sendmsg;
  WOptions::SetOption(n, "elsewhere.txt"); // the file is named by the default, not the value
  // With no file in either folder the result has no value, which callers can tell apart from the
  // empty string of an existing but empty file.
  EXPECT_FALSE(WOptions::ReadOptionTextFile(n).has_value());

  // The copy shipped beside the program, in any line-break style.
  Spit(root_ / "program" / "sendmsg.txt", "Hello\nfrom\r\nthe\rsender");
  // The pair "\r\n" counts as one break, not two, and the last line gets a break although the file
  // has none there. The "?" makes a missing file show up as a failed comparison instead of an
  // exception.
  EXPECT_EQ(WOptions::ReadOptionTextFile(n).value_or("?"), "Hello\r\nfrom\r\nthe\r\nsender\r\n");

  // Writing goes to the data folder and is read from there from then on;
  // the program folder is never written.
  WOptions::WriteOptionTextFile(n, {"Dear cousin,", "", "enjoy."});
  // On disk lines end in "\n"; the "\r\n" form is made only on reading. The empty middle line is
  // kept.
  EXPECT_EQ(Slurp(DataFile("sendmsg.txt")), "Dear cousin,\n\nenjoy.\n");
  EXPECT_EQ(WOptions::ReadOptionTextFile(n).value_or("?"), "Dear cousin,\r\n\r\nenjoy.\r\n");
  EXPECT_EQ(Slurp(root_ / "program" / "sendmsg.txt"), "Hello\nfrom\r\nthe\rsender");

  // An empty list still leaves a file behind, and that file wins: the read gives "" and does not
  // fall back to the "Hello" text in the program folder.
  WOptions::WriteOptionTextFile(n, {});
  EXPECT_EQ(WOptions::ReadOptionTextFile(n).value_or("?"), "");

  // Installed, the shipped copy is in the tree's data folder, not in bin/.
  fs::remove(DataFile("sendmsg.txt"));
  const fs::path installed = root_ / "usr" / "bin";
  fs::create_directories(installed);
  // Both candidates exist with different texts, so the result shows which is looked up first: with
  // the program in usr/bin, usr/share/quillomar comes before the program's own folder.
  Spit(installed / "sendmsg.txt", "beside");
  Spit(root_ / "usr" / "share" / "quillomar" / "sendmsg.txt", "shipped");
  WOptions::SetProgramDir(installed.string());
  EXPECT_EQ(WOptions::ReadOptionTextFile(n).value_or("?"), "shipped\r\n");
  WOptions::SetProgramDir((root_ / "program").string());

  // A folder with the target's name blocks the write even for root, whom file permissions would
  // not stop. It can be made because the file was removed above.
  fs::create_directory(DataFile("sendmsg.txt")); // cannot be created as a file
  EXPECT_THROW(WOptions::WriteOptionTextFile(n, {"x"}), EInOutError);
}

// A full disk while the sender message is written: the old message stays
// whole, and the error names the file and the system's reason.
TEST_F(SettingsTest, AFailedMessageWriteKeepsTheOldMessage) {
  const int n = WOptions::sendmsg;
  // One line of 6000 letters plus its line break, 6001 bytes on disk.
  const std::string old = std::string(6000, 'o') + "\n";
  WOptions::WriteOptionTextFile(n, {std::string(6000, 'o')});
  ASSERT_EQ(Slurp(DataFile("sendmsg.txt")), old);
  // Stays empty if nothing is thrown, so the comparison of the message below also fails when the
  // exception is missing.
  std::string error;
  {
    // Stands in for the full disk: the new message of 8001 bytes cannot fit under 4096. The inner
    // block lifts the limit before the checks that follow.
    const qmtest::ScopedFileSizeLimit full(4096);
    try {
      WOptions::WriteOptionTextFile(n, {std::string(8000, 'n')});
    } catch (const EInOutError& e) {
      error = e.Message();
    }
  }
  EXPECT_EQ(error, "Cannot write " + DataFile("sendmsg.txt").string() + ": File too large");
  // Writing straight into the existing file would have cut it short before the error came; the
  // full 6001 bytes show that the old text was not touched until the new one was complete.
  EXPECT_EQ(Slurp(DataFile("sendmsg.txt")), old);
  // Nothing of the failed copy is left beside it.
  for (const auto& entry : fs::directory_iterator(DataFile("sendmsg.txt").parent_path()))
    EXPECT_TRUE(entry.path().filename() == "sendmsg.txt" || entry.path().filename().string().rfind("sendmsg", 0) != 0)
        << entry.path();
}

// Callers can append a file name directly to the folder: a separator is added when missing and not
// doubled when present. An empty name selects the folder of the running executable.
TEST_F(SettingsTest, ProgramDirEndsWithASeparator) {
  WOptions::SetProgramDir("/opt/quillomar");
  EXPECT_EQ(WOptions::GetProgramDir(), "/opt/quillomar/");
  WOptions::SetProgramDir("/opt/quillomar/");
  EXPECT_EQ(WOptions::GetProgramDir(), "/opt/quillomar/");
  WOptions::SetProgramDir("");
  EXPECT_EQ(WOptions::GetProgramDir(), ExecutableDir().string() + "/");
}

TEST_F(SettingsTest, SelfViewerUsesItsOwnIniFile) {
  // SetUp already has the default ini open; opening another name switches the options over to it.
  // Nothing was read or set before, so the default file is not created, as the check further down
  // confirms.
  OpenIniFile("QMSE.ini");
  WOptions::InitOptions();
  WOptions::SetOption(WOptions::LastID, "7");
  WOptions::WriteOptionsToIni();
  IniWriteInteger("Placement", "Left", -20);
  // The value can be read back at once although it is not on disk yet, because reads and writes
  // share the ini layer's copy in memory.
  EXPECT_EQ(IniReadInteger("Placement", "Left", 0), -20);
  // No option has changed since the last flush; the entry waiting in the ini layer is enough to
  // make this one write.
  WOptions::WriteOptionsToIni(); // the ini layer's writes wait for a flush
  EXPECT_EQ(Slurp(root_ / "config" / "quillomar" / "QMSE.ini"),
            "[General]\nLastID=7\n\n[Placement]\nLeft=-20\n");
  EXPECT_FALSE(fs::exists(IniPath()));

  // With the file closed, the next access opens the same file again.
  CloseIniFile();
  // The name given to the last open outlives the close. Falling back to the default ini would give
  // an empty string here, since LastID was written only to QMSE.ini.
  EXPECT_EQ(IniReadString("General", "LastID", ""), "7");
}

} // namespace
