#pragma once
// The program's settings: a thin layer over the one process-wide ini file,
// and WOptions, the numbered options read from it on first use and written
// back as a whole. Option values are process-wide; every option read or set
// since start is written again at each flush.
#include "model/host.h"
#include "platform/errors.h"

#include <optional>
#include <string>
#include <vector>

class WIniFile;

// A settings text file that cannot be created, read or written raises
// EInOutError (platform/errors.h).

// --- The ini layer ---------------------------------------------------------
// The ini file lives in the user's configuration folder under the given
// name; the self-viewing viewer opens "QMSE.ini". OpenIniFile frees any file
// object there is first. The access functions open the last named file
// ("quillomar.ini" unless another was opened) when none is open.
//
// The writes are held in memory and the file is written only when its
// content changed, by the options' flushes below and by CloseIniFile (the
// program's end). A write that fails is shown once per run, through the
// host's message, with the file's name and the system's reason; the
// settings stay in memory and the file is tried again only at the end. A
// failure at the end is always shown, saying that the run's settings are
// lost (the settings file, when there is one, stays as it was).
void OpenIniFile(const std::string& fileName = "quillomar.ini");
void CloseIniFile();
std::string IniReadString(const std::string& section, const std::string& key,
                          const std::string& defaultValue);
void IniWriteString(const std::string& section, const std::string& key, const std::string& value);
int IniReadInteger(const std::string& section, const std::string& key, int defaultValue);
void IniWriteInteger(const std::string& section, const std::string& key, int value);
// The open ini file object itself (opened as above when none is), for
// callers that need more than single values.
WIniFile& CurrentIniFile();

// --- The numbered options ----------------------------------------------------
class WOptions {
public:
  WOptions() = delete;

  static constexpr int OptionCount = 134;

  // Option numbers by key; every other part of the program names options
  // by these. The numbering is fixed: options nobody reads keep their place.
  enum : int {
    UseLDS = 1,
    FirstTime107 = 2,
    MailingList = 3,
    GEDAssoc = 4,
    Ped_Single = 5,
    List_Grey = 6,
    List_Divider = 7,
    List_HL = 8,
    HL_Grey = 9,
    HL_Divider = 10,
    Island_Grey = 11,
    Island_Divider = 12,
    FindDlg = 13,
    FindInList = 14,
    Finddir = 15,
    YearRange = 16,
    UseYear = 17,
    MatchAll = 18,
    SrcCol1 = 19,
    SrcCol2 = 20,
    SrcCol3 = 21,
    SrcCol4 = 22,
    SrcCol5 = 23,
    SrcCol6 = 24,
    SrcCol7 = 25,
    SrcCol8 = 26,
    File1 = 27,
    File2 = 28,
    File3 = 29,
    File4 = 30,
    File5 = 31,
    File6 = 32,
    File7 = 33,
    File8 = 34,
    File9 = 35,
    File10 = 36,
    OpenLastFile = 37,
    LastTab = 38,
    LastID = 39,
    LastPanel = 40,
    LastPanelWidth = 41,
    LastPanelState = 42,
    LastDrive = 43,
    LastDir = 44,
    HLManual = 45,
    Name = 46,
    Email = 47,
    Addr1 = 48,
    Addr2 = 49,
    Addr3 = 50,
    BNRadio = 51,
    sendmsg = 52,
    Title = 53,
    Phone = 54,
    AllowExtract = 55,
    Dir = 56,
    Web = 57,
    FamCol1 = 58,
    FamCol2 = 59,
    FamCol3 = 60,
    FamCol4 = 61,
    FamCol5 = 62,
    FamCol6 = 63,
    FontSize = 64,
    GridHeight = 65,
    HLText = 66,
    FHCOpen = 67,
    AutoSearch = 68,
    DesColumns = 69,
    DesNameCol = 70,
    DesGenLimit = 71,
    DesShowLines = 72,
    DesRepDups = 73,
    DesIndent = 74,
    DesColW = 75,
    DesPC = 76,
    DesDLines = 77,
    CheckUpdates = 78,
    LastUpdate = 79,
    UpdatePeriod = 80,
    AgeCalcCB = 81,
    ShowHlPanel = 82,
    ShowIndHint = 83,
    LoadLastFile = 84,
    LEGCacheNames = 85,
    SortFirstColumn = 86,
    SaveToFileDir = 87,
    IslandColumns = 88,
    FNValueFlag = 89,
    FNValue = 90,
    IndNotes = 91,
    OpenDir = 92,
    ViewSaved = 93,
    DispInitHelp = 94,
    IH1 = 95,
    IH2 = 96,
    IH3 = 97,
    IH4 = 98,
    IH5 = 99,
    IH6 = 100,
    IH7 = 101,
    IH8 = 102,
    IH9 = 103,
    IH10 = 104,
    IH11 = 105,
    IH12 = 106,
    IH13 = 107,
    IH14 = 108,
    IH15 = 109,
    IH16 = 110,
    IH17 = 111,
    IH18 = 112,
    IH19 = 113,
    IH20 = 114,
    IH21 = 115,
    IH22 = 116,
    IH23 = 117,
    IH24 = 118,
    IH25 = 119,
    CalcIslands = 120,
    HLCol = 121,
    HLTCol = 122,
    NameSlash = 123,
    NameUpper = 124,
    PreSuf = 125,
    TMGTagSent = 126,
    TMGEngage = 127,
    Chrono = 128,
    IslandWit = 129,
    SrcCol9 = 130,
    SrcCol10 = 131,
    SrcCol11 = 132,
    IndMod = 133,
    QFind = 134,
  };

  // The fixed table; "" for numbers outside 1..OptionCount.
  static std::string OptionSection(int n);
  static std::string OptionKey(int n);
  static std::string OptionDefault(int n);

  // Marks every option unread, so each is loaded again on first use.
  static void InitOptions();

  // Values of unknown option numbers read as "" / false / 0 / no date;
  // writes to them are ignored.
  static std::string GetOption(int n);
  // True only for the exact text "T".
  static bool GetOptionBool(int n);
  // An optional sign and decimal digits; any other value (including an
  // empty one) gives the option's default number, or 0 when that is none.
  static int GetOptionInt(int n);
  // "yyyymmdd" forming a real calendar date; anything else is no date
  // (all fields 0). Never raises.
  static WCalendarDay GetOptionDate(int n);

  static void SetOption(int n, const std::string& value);
  static void SetOptionBool(int n, bool flag);
  static void SetOptionInt(int n, int value);
  // Stored as "yyyymmdd"; no date (or an impossible one) is stored as "".
  static void SetOptionDate(int n, const WCalendarDay& date);

  // Writes every option read or set since InitOptions, in number order,
  // and the file at once when its content changed. Never raises.
  static void WriteOptionsToIni();
  // The flush of the idle moments: the same, but the file is written at
  // most once every IniWriteInterval milliseconds. True when a change waits
  // for a later call (or the end) to be written.
  static bool WriteOptionsToIniWhenDue();
  // The program's end: every option handed over, the file written a last
  // time and closed (CloseIniFile).
  static void WriteOptionsAtEnd();
  static constexpr int IniWriteInterval = 1000;

  // The recent-files list, options File1..File10, most recent first. Names
  // are native paths on a case-sensitive file system, so they match only
  // byte for byte (/a/x.ged and /A/X.GED are two files).
  static void AddRecentFile(const std::string& fileName);
  static void RemoveRecentFile(const std::string& fileName);

  // The text file named by option n's default (not its value): the user's
  // copy in the data folder, else the copy in the program folder; each line
  // followed by CR LF. No value when neither file exists. Raises
  // EInOutError when a file that exists cannot be read.
  static std::optional<std::string> ReadOptionTextFile(int n);
  // Creates or replaces the user's copy in the data folder, each line
  // followed by a line break. Raises EInOutError on failure.
  static void WriteOptionTextFile(int n, const std::vector<std::string>& lines);

  // The program's folder with its trailing separator. Until it is set it is
  // the executable's folder.
  static void SetProgramDir(const std::string& folder);
  static std::string GetProgramDir();
};
