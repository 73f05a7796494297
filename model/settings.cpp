#include "model/settings.h"

#include "model/host.h"
#include "platform/fd_io.h"
#include "platform/install_layout.h"
#include "platform/ini_file.h"
#include "platform/user_dirs.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

struct OptionRow {
  const char* section;
  const char* key;
  const char* defaultValue;
};

// Numbered from 1: row n-1 is option n.
constexpr std::array<OptionRow, WOptions::OptionCount> kOptions = {{
    {"General", "UseLDS", "F"},
    {"General", "FirstTime107", "T"},
    {"General", "MailingList", "T"},
    {"General", "GEDAssoc", "T"},
    {"Printing", "Ped_Single", "T"},
    {"Printing", "List_Grey", "F"},
    {"Printing", "List_Divider", "F"},
    {"Printing", "List_HL", "F"},
    {"Printing", "HL_Grey", "F"},
    {"Printing", "HL_Divider", "F"},
    {"Printing", "Island_Grey", "F"},
    {"Printing", "Island_Divider", "F"},
    {"General", "FindDlg", "3"},
    {"General", "FindInList", "F"},
    {"General", "Finddir", ""},
    {"Internet", "YearRange", "0"},
    {"Internet", "UseYear", "T"},
    {"Internet", "MatchAll", "T"},
    {"General", "SrcCol1", "40"},
    {"General", "SrcCol2", "12"},
    {"General", "SrcCol3", "12"},
    {"General", "SrcCol4", "12"},
    {"General", "SrcCol5", "150"},
    {"General", "SrcCol6", "150"},
    {"General", "SrcCol7", "150"},
    {"General", "SrcCol8", "150"},
    {"General", "File1", ""},
    {"General", "File2", ""},
    {"General", "File3", ""},
    {"General", "File4", ""},
    {"General", "File5", ""},
    {"General", "File6", ""},
    {"General", "File7", ""},
    {"General", "File8", ""},
    {"General", "File9", ""},
    {"General", "File10", ""},
    {"General", "OpenLastFile", "T"},
    {"General", "LastTab", "0"},
    {"General", "LastID", "1"},
    {"General", "LastPanel", "0"},
    {"General", "LastPanelWidth", "150"},
    {"General", "LastPanelState", "T"},
    {"General", "LastDrive", ""},
    {"General", "LastDir", ""},
    {"General", "HLManual", "F"},
    {"SelfExtract", "Name", ""},
    {"SelfExtract", "Email", ""},
    {"SelfExtract", "Addr1", ""},
    {"SelfExtract", "Addr2", ""},
    {"SelfExtract", "Addr3", ""},
    {"SelfExtract", "BNRadio", "0"},
    {"SelfExtract", "sendmsg", "sendmsg.txt"},
    {"SelfExtract", "Title", ""},
    {"SelfExtract", "Phone", ""},
    {"SelfExtract", "AllowExtract", "F"},
    {"SelfExtract", "Dir", ""},
    {"SelfExtract", "Web", ""},
    {"General", "FamCol1", "10"},
    {"General", "FamCol2", "200"},
    {"General", "FamCol3", "25"},
    {"General", "FamCol4", "75"},
    {"General", "FamCol5", "75"},
    {"General", "FamCol6", "200"},
    {"General", "FontSize", "8"},
    {"General", "GridHeight", "14"},
    {"General", "HLText", "T"},
    {"General", "FHCOpen", "T"},
    {"General", "AutoSearch", "T"},
    {"General", "DesColumns", "65,67,19,59,60"},
    {"General", "DesNameCol", "400"},
    {"General", "DesGenLimit", "32"},
    {"General", "DesShowLines", "T"},
    {"General", "DesRepDups", "F"},
    {"General", "DesIndent", "8"},
    {"Printing", "DesColW", "36"},
    {"Printing", "DesPC", "T"},
    {"Printing", "DesDLines", "F"},
    {"General", "CheckUpdates", "T"},
    {"General", "LastUpdate", ""},
    {"General", "UpdatePeriod", "30"},
    {"General", "AgeCalcCB", "T"},
    {"General", "ShowHlPanel", "T"},
    {"General", "ShowIndHint", "T"},
    {"General", "LoadLastFile", "T"},
    {"General", "LEGCacheNames", "F"},
    {"General", "SortFirstColumn", "T"},
    {"Printing", "SaveToFileDir", ""},
    {"General", "IslandColumns", "1,2,7,65,67,19,18,54,55"},
    {"General", "FNValueFlag", "T"},
    {"General", "FNValue", "1"},
    {"Printing", "IndNotes", "T"},
    {"General", "OpenDir", ""},
    {"Printing", "ViewSaved", "T"},
    {"Help", "DispInitHelp", "T"},
    {"Help", "IH1", "T"},
    {"Help", "IH2", "T"},
    {"Help", "IH3", "T"},
    {"Help", "IH4", "T"},
    {"Help", "IH5", "T"},
    {"Help", "IH6", "T"},
    {"Help", "IH7", "T"},
    {"Help", "IH8", "T"},
    {"Help", "IH9", "T"},
    {"Help", "IH10", "T"},
    {"Help", "IH11", "T"},
    {"Help", "IH12", "T"},
    {"Help", "IH13", "T"},
    {"Help", "IH14", "T"},
    {"Help", "IH15", "T"},
    {"Help", "IH16", "T"},
    {"Help", "IH17", "T"},
    {"Help", "IH18", "T"},
    {"Help", "IH19", "T"},
    {"Help", "IH20", "T"},
    {"Help", "IH21", "T"},
    {"Help", "IH22", "T"},
    {"Help", "IH23", "T"},
    {"Help", "IH24", "T"},
    {"Help", "IH25", "T"},
    {"General", "CalcIslands", "T"},
    {"General", "HLCol", "65535"},
    {"General", "HLTCol", "0"},
    {"General", "NameSlash", "T"},
    {"General", "NameUpper", "F"},
    {"General", "PreSuf", "T"},
    {"TMG", "TMGTagSent", "T"},
    {"TMG", "TMGEngage", "F"},
    {"General", "Chrono", "T"},
    {"General", "IslandWit", "T"},
    {"General", "SrcCol9", "150"},
    {"General", "SrcCol10", "150"},
    {"General", "SrcCol11", "150"},
    {"General", "IndMod", "T"},
    {"General", "QFind", "1"},
}};

constexpr int kFirstRecent = WOptions::File1;
constexpr int kLastRecent = WOptions::File10;

struct OptionCache {
  std::array<std::string, WOptions::OptionCount> values;
  std::array<unsigned char, WOptions::OptionCount> flags{}; // 1 once read or set
  // What the ini object was last given for each option: an option whose
  // value has not changed since costs no search of a large ini.
  std::array<std::string, WOptions::OptionCount> handed;
  std::array<bool, WOptions::OptionCount> wasHanded{};
};

// How the settings file's writes went this run.
struct IniWriteState {
  std::chrono::steady_clock::time_point lastWrite{};
  bool failed = false;   // a write failed: the next try is at the end
  bool reported = false; // and the user was told
};

IniWriteState& WriteState() {
  static IniWriteState state;
  return state;
}

enum class IniFlush { Now, WhenDue, AtEnd };

OptionCache& Cache() {
  static OptionCache cache;
  return cache;
}

std::unique_ptr<WIniFile>& IniObject() {
  static std::unique_ptr<WIniFile> ini;
  return ini;
}

std::string& IniName() {
  static std::string name = "quillomar.ini";
  return name;
}

std::string& ProgramDirText() {
  static std::string folder;
  return folder;
}

bool ValidOption(int n) { return n >= 1 && n <= WOptions::OptionCount; }

// Recent-file names are native paths: on this system they are case-sensitive
// and not Windows-1252 text, so two names are the same file only byte for byte.
bool SameFileName(const std::string& a, const std::string& b) { return a == b; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool ValidDate(const WCalendarDay& d) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (d.Year < 1 || d.Year > 9999 || d.Month < 1 || d.Month > 12 || d.Day < 1) return false;
  int last = kDays[d.Month - 1] + ((d.Month == 2 && IsLeapYear(d.Year)) ? 1 : 0);
  return d.Day <= last;
}

// Digits only: a sign or blank inside "yyyymmdd" is as malformed as a letter.
int DigitsValue(const std::string& text, size_t from, size_t count) {
  int value = 0;
  for (size_t i = from; i < from + count; ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::filesystem::path OptionFileName(int n) { return std::filesystem::path(kOptions[n - 1].defaultValue); }

} // namespace

// --- The ini layer -----------------------------------------------------------

namespace {

// Writes the held content when it changed and the time has come.
void FlushIniFile(IniFlush when) {
  WIniFile* ini = IniObject().get();
  if (!ini || !ini->HasUnwrittenChanges()) return;
  IniWriteState& state = WriteState();
  if (state.failed && when != IniFlush::AtEnd) return;
  const auto now = std::chrono::steady_clock::now();
  if (when == IniFlush::WhenDue && state.lastWrite != std::chrono::steady_clock::time_point{} &&
      now - state.lastWrite < std::chrono::milliseconds(WOptions::IniWriteInterval))
    return;
  try {
    ini->UpdateFile();
    state.lastWrite = now;
  } catch (const EIniFileError& e) {
    state.failed = true;
    if (when == IniFlush::AtEnd) {
      // The last try: the user learns that this run's settings are gone,
      // also when told of the failure before.
      Host().ShowMessage(e.Message() + "\r\nThe settings changed in this run could not be kept.");
      return;
    }
    if (state.reported) return;
    state.reported = true;
    Host().ShowMessage(e.Message() + "\r\nThe settings are kept until the program ends, and written then if they can be.");
  }
}

} // namespace

void OpenIniFile(const std::string& fileName) {
  CloseIniFile();
  IniName() = fileName;
  WriteState() = IniWriteState{};
  IniObject() = std::make_unique<WIniFile>(UserIniPath(fileName));
  // Held: the flushes write the file, never each single change.
  IniObject()->BeginUpdate();
}

void CloseIniFile() {
  FlushIniFile(IniFlush::AtEnd);
  IniObject().reset();
  Cache().wasHanded.fill(false);
}

WIniFile& CurrentIniFile() {
  if (!IniObject()) OpenIniFile(IniName());
  return *IniObject();
}

std::string IniReadString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
  return CurrentIniFile().ReadString(section, key, defaultValue);
}

void IniWriteString(const std::string& section, const std::string& key, const std::string& value) {
  CurrentIniFile().WriteString(section, key, value);
}

int IniReadInteger(const std::string& section, const std::string& key, int defaultValue) {
  return CurrentIniFile().ReadInteger(section, key, defaultValue);
}

void IniWriteInteger(const std::string& section, const std::string& key, int value) {
  CurrentIniFile().WriteInteger(section, key, value);
}

// --- WOptions ----------------------------------------------------------------

std::string WOptions::OptionSection(int n) { return ValidOption(n) ? kOptions[n - 1].section : ""; }
std::string WOptions::OptionKey(int n) { return ValidOption(n) ? kOptions[n - 1].key : ""; }
std::string WOptions::OptionDefault(int n) {
  return ValidOption(n) ? kOptions[n - 1].defaultValue : "";
}

void WOptions::InitOptions() { Cache().flags.fill(0); }

namespace {
// The value of a valid option, read once into the cache.
const std::string& CachedOption(int n) {
  OptionCache& cache = Cache();
  size_t i = static_cast<size_t>(n - 1);
  if (cache.flags[i] == 0) {
    const OptionRow& row = kOptions[i];
    cache.values[i] = IniReadString(row.section, row.key, row.defaultValue);
    cache.flags[i] = 1;
  }
  return cache.values[i];
}
} // namespace

std::string WOptions::GetOption(int n) {
  if (!ValidOption(n)) return "";
  return CachedOption(n);
}

// Asked for every name a list shows or sorts: compared in place.
bool WOptions::GetOptionBool(int n) { return ValidOption(n) && CachedOption(n) == "T"; }

int WOptions::GetOptionInt(int n) {
  if (!ValidOption(n)) return 0;
  if (std::optional<int> value = WIniFile::ParseInteger(GetOption(n))) return *value;
  return WIniFile::ParseInteger(kOptions[n - 1].defaultValue).value_or(0);
}

WCalendarDay WOptions::GetOptionDate(int n) {
  std::string text = GetOption(n);
  if (text.size() != 8) return {};
  WCalendarDay date{DigitsValue(text, 0, 4), DigitsValue(text, 4, 2), DigitsValue(text, 6, 2)};
  return ValidDate(date) ? date : WCalendarDay{};
}

void WOptions::SetOption(int n, const std::string& value) {
  if (!ValidOption(n)) return;
  size_t i = static_cast<size_t>(n - 1);
  Cache().values[i] = value;
  Cache().flags[i] = 1;
}

void WOptions::SetOptionBool(int n, bool flag) { SetOption(n, flag ? "T" : "F"); }

void WOptions::SetOptionInt(int n, int value) { SetOption(n, std::to_string(value)); }

void WOptions::SetOptionDate(int n, const WCalendarDay& date) {
  if (!ValidDate(date)) {
    SetOption(n, "");
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.Year, date.Month, date.Day);
  SetOption(n, text);
}

namespace {
void HandOptionsToIni() {
  WIniFile& ini = CurrentIniFile();
  OptionCache& cache = Cache();
  for (size_t i = 0; i < kOptions.size(); ++i) {
    if (cache.flags[i] != 1 || (cache.wasHanded[i] && cache.handed[i] == cache.values[i])) continue;
    ini.WriteString(kOptions[i].section, kOptions[i].key, cache.values[i]);
    cache.handed[i] = cache.values[i];
    cache.wasHanded[i] = true;
  }
}
} // namespace

void WOptions::WriteOptionsToIni() {
  HandOptionsToIni();
  FlushIniFile(IniFlush::Now);
}

void WOptions::WriteOptionsAtEnd() {
  HandOptionsToIni();
  CloseIniFile();
}

bool WOptions::WriteOptionsToIniWhenDue() {
  HandOptionsToIni();
  FlushIniFile(IniFlush::WhenDue);
  return !WriteState().failed && IniObject() && IniObject()->HasUnwrittenChanges();
}

void WOptions::AddRecentFile(const std::string& fileName) {
  // The name goes first and every other entry keeps its order, with the
  // name's old place closed up (or the tenth entry dropped when it is new).
  // Every earlier place of the name is closed up, so a hand-edited list
  // that holds it twice ends with empty places instead of a gap, and never
  // takes a value from the options that precede the list.
  std::vector<std::string> entries{fileName};
  for (int i = kFirstRecent; i <= kLastRecent; ++i) {
    std::string value = GetOption(i);
    if (!SameFileName(value, fileName)) entries.push_back(std::move(value));
  }
  entries.resize(kLastRecent - kFirstRecent + 1);
  for (int i = kFirstRecent; i <= kLastRecent; ++i)
    SetOption(i, entries[static_cast<size_t>(i - kFirstRecent)]);
}

void WOptions::RemoveRecentFile(const std::string& fileName) {
  int found = 0;
  for (int i = kFirstRecent; i <= kLastRecent && found == 0; ++i)
    if (SameFileName(GetOption(i), fileName)) found = i;
  if (found == 0) return;
  for (int i = found; i < kLastRecent; ++i) SetOption(i, GetOption(i + 1));
  SetOption(kLastRecent, "");
}

std::optional<std::string> WOptions::ReadOptionTextFile(int n) {
  if (!ValidOption(n)) return std::nullopt;
  std::filesystem::path name = OptionFileName(n);
  std::filesystem::path userCopy = UserDataDir() / name;
  std::filesystem::path shippedCopy = ShippedFilesFolder(GetProgramDir()) / name;
  std::error_code ec;
  std::filesystem::path chosen;
  if (std::filesystem::is_regular_file(userCopy, ec))
    chosen = userCopy;
  else if (!GetProgramDir().empty() && std::filesystem::is_regular_file(shippedCopy, ec))
    chosen = shippedCopy;
  else
    return std::nullopt;

  bool unreadable = false;
  const std::optional<std::string> read = ReadFileContents(chosen, unreadable);
  if (!read) throw EInOutError("Cannot read " + chosen.string());
  const std::string& content = *read;

  // Lines end in LF, CR LF or CR; each comes back followed by CR LF.
  std::string text;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find_first_of("\r\n", start);
    if (end == std::string::npos) end = content.size();
    text.append(content, start, end - start);
    text += "\r\n";
    if (end < content.size() && content[end] == '\r' && end + 1 < content.size() &&
        content[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return text;
}

void WOptions::WriteOptionTextFile(int n, const std::vector<std::string>& lines) {
  if (!ValidOption(n)) return;
  std::filesystem::path target = UserDataDir() / OptionFileName(n);
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  // Written beside and renamed over the old file: a failed write (a full
  // disk) leaves the old text whole.
  const std::string reason = ReplaceFileContents(target, text);
  if (!reason.empty()) throw EInOutError("Cannot write " + target.string() + ": " + reason);
}

void WOptions::SetProgramDir(const std::string& folder) {
  std::string text = folder;
  if (!text.empty() && text.back() != '/') text += '/';
  ProgramDirText() = text;
}

std::string WOptions::GetProgramDir() {
  if (!ProgramDirText().empty()) return ProgramDirText();
  std::string folder = ExecutableDir().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}
