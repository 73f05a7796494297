// The commands table against the menus, toolbar and enabling rules as
// tabled: every command's rule over {no file, GEDCOM, PAF, TMG} x {islands
// calculated or not} x {history or none}, texts, shortcuts and hints, and the
// menus and toolbar in order.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "model/collection.h"
#include "ui/commands/command_table.h"

namespace {

// Transcribed from the command list: 'A' always, 'O' a file is open,
// 'G' a GEDCOM file is open, 'I' GEDCOM with islands calculated, 'B' / 'F'
// history back / forward.
const std::map<std::string, char> kRules = {
    {"ActFileOpen", 'A'},       {"ActMenuFileOpen", 'A'},   {"ActReLoad", 'O'},
    {"GoBack", 'B'},            {"GoForward", 'F'},         {"ActToolPrint", 'O'},
    {"ActMenuPrint", 'O'},      {"ActToolClipBoard", 'O'},  {"ActMenuClipboard", 'O'},
    {"ActLeftDir", 'A'},        {"actLeftSearch", 'A'},     {"ActMenuLeftDir", 'A'},
    {"ActMenuLeftSearch", 'A'}, {"ActLeftHL", 'O'},         {"ActLeftIsland", 'O'},
    {"ActMenuHL", 'O'},         {"ActMenuIsland", 'O'},     {"ActToolRaw", 'G'},
    {"ActToolQuickFind", 'O'},  {"ActMenuQuickFind", 'O'},  {"ActToolFind", 'O'},
    {"ActMenuFind", 'O'},       {"ActToolFindIndex", 'O'},  {"ActToolFindNext", 'O'},
    {"ActToolFindPrev", 'O'},   {"ActMenuFindNext", 'O'},   {"ActMenuFindPrev", 'O'},
    {"ActToolCompress", 'G'},   {"ActMenuSelfX", 'G'},      {"ActExportIslands", 'I'},
    {"ActMenuCheckUpdates", 'A'}, {"FileExit1", 'A'},       {"HelpAbout1", 'A'},
    {"Options1", 'A'},          {"MakeaSuggestion1", 'A'},  {"MenuUserManual", 'A'},
    {"ResetQuickHelpDialogBoxes1", 'A'}, {"ActNextHighlighted", 'A'}, {"ActPrevHighlighted", 'A'},
    {"MenuTab1", 'A'}, {"MenuTab2", 'A'}, {"MenuTab3", 'A'}, {"MenuTab4", 'A'}, {"MenuTab5", 'A'},
    {"MenuTab6", 'A'}, {"MenuTab7", 'A'}, {"MenuTab8", 'A'}, {"MenuTab9", 'A'}, {"MenuTab10", 'A'},
};

// Kind 0 stands for no file at all, and FileOpen below is derived from it, so an open flag and a
// file kind never contradict each other in the states tried here.
const std::uint8_t kKinds[4] = {0, FileKindGEDCOM, FileKindPAF, FileKindTMG};

// Each command is tried in 4 x 2 x 2 = 16 states. The expected answer is worked out from the
// letter in kRules and not from the table's own rule, so a wrong rule in the table shows as a
// mismatch. A new command needs a letter in kRules before this test can pass.
TEST(CommandTable, EnablingOverFileKindsIslandsAndHistory) {
  std::set<std::string> seen;
  for (const WCommandSpec& c : CommandTable()) {
    // An assertion and not an expectation, because kRules.at below would throw for a name that has
    // no letter.
    ASSERT_TRUE(kRules.count(c.Name)) << c.Name;
    EXPECT_TRUE(seen.insert(c.Name).second) << "twice: " << c.Name;
    const char rule = kRules.at(c.Name);
    for (const std::uint8_t kind : kKinds)
      for (bool islands : {false, true})
        for (bool history : {false, true}) {
          WCommandState s;
          s.FileOpen = kind != 0;
          s.FileKind = kind;
          s.IslandsCalculated = islands;
          // Back and forward take the same value, which lets 'B' and 'F' share one case in the
          // switch below.
          s.CanGoBack = s.CanGoForward = history;
          // Starts as disabled, so a letter the switch does not know expects the command to be off
          // in each state.
          bool expected = false;
          switch (rule) {
          case 'A': expected = true; break;
          case 'O': expected = kind != 0; break;
          case 'G': expected = kind == FileKindGEDCOM; break;
          // Islands alone do not enable the command: with a PAF file and islands calculated the
          // expected answer is still false.
          case 'I': expected = kind == FileKindGEDCOM && islands; break;
          case 'B':
          case 'F': expected = history; break;
          }
          EXPECT_EQ(CommandEnabled(c.Rule, s), expected)
              << c.Name << " kind " << int(kind) << " islands " << islands << " history " << history;
        }
  }
  // The loop has shown that the table's names are unique and all have a letter. Equal sizes then
  // prove the other direction, that no letter in kRules is left without a command.
  EXPECT_EQ(seen.size(), kRules.size());
}

// Checks a selection of commands, not the whole table; MenuTab2, for one, has no row. Where an
// action has both a menu and a toolbar command, the rows show how they differ: ActMenuFileOpen has
// a shortcut and no hint, ActFileOpen a hint and no shortcut. The tab keys run one ahead of the
// tab number at both ends checked, F2 for tab 1 and F11 for tab 10.
TEST(CommandTable, TextsShortcutsAndHints) {
  const struct {
    const char* name;
    const char* text;
    const char* shortcut;
    const char* hint;
  } rows[] = {
      {"ActMenuFileOpen", "&Open", "Ctrl+O", ""},
      {"ActFileOpen", "&Open", "", "Open File"},
      {"ActMenuPrint", "Print", "Ctrl+P", ""},
      {"ActToolPrint", "Print", "", "Print"},
      {"FileExit1", "E&xit", "", ""},
      {"ActMenuClipboard", "Copy To Clipboard", "Ctrl+C", ""},
      {"ActToolClipBoard", "Copy to Clipboard", "", "Copy to Clipboard"},
      {"ActMenuFindNext", "Find Next", "Ctrl+N", ""},
      {"ActMenuFindPrev", "Find Previous", "Ctrl+Shift+N", ""},
      {"ActNextHighlighted", "Next Highlighted Individual", "Ctrl+H", ""},
      {"ActPrevHighlighted", "Previous Highlighted Individual", "Ctrl+Shift+H", ""},
      {"ActMenuQuickFind", "Quick Find...", "Ctrl+Q", ""},
      {"ActMenuFind", "Advanced Find ...", "Ctrl+F", ""},
      {"ActMenuLeftDir", "Directory Panel", "", ""},
      {"ActLeftDir", "Dir", "", "File Directory"},
      {"actLeftSearch", "Search", "", "File Search Panel"},
      {"ActLeftHL", "Highlight", "", "Highlighting Panel"},
      {"ActLeftIsland", "Islands", "", "Islands Panel"},
      {"GoBack", "Back", "", "Go back to previous individual"},
      {"GoForward", "Forward", "", "Go forward to previous individual"},
      {"ActToolRaw", "Show RAW GEDCOM data", "", "Show RAW GEDCOM data"},
      {"ActToolQuickFind", "Quick Find", "", "Quick Find"},
      {"ActToolFind", "Advanced Find", "", "Advanced Find"},
      {"ActToolFindIndex", "Find type", "", "Select type of item to search"},
      {"ActToolFindPrev", "Find Previous", "", "Find previous item"},
      {"ActToolFindNext", "Find Next", "", "Find next item"},
      {"ActToolCompress", "Self-Viewing", "", "Create a Self-Viewing GEDCOM file (For GEDCOM files only)"},
      {"ActReLoad", "&Reload", "", "Reload the Genealogy File"},
      {"MenuTab1", "General Tab", "F2", ""},
      {"MenuTab10", "Internet Tab", "F11", ""},
      {"Options1", "Options...", "", ""},
      {"ActMenuSelfX", "Make Self-Viewing GEDCOM", "", ""},
      {"ActMenuCheckUpdates", "Check for Updates", "", ""},
      {"MenuUserManual", "User Manual", "", ""},
      {"ResetQuickHelpDialogBoxes1", "Reset Quick Help Dialog Boxes", "", ""},
      {"MakeaSuggestion1", "Make a Suggestion", "", ""},
      {"HelpAbout1", "&About...", "", ""},
  };
  for (const auto& r : rows) {
    const WCommandSpec* c = FindCommand(r.name);
    // Stops before the dereferences below when a name is not in the table.
    ASSERT_NE(c, nullptr) << r.name;
    EXPECT_STREQ(c->Text, r.text) << r.name;
    // Compares the characters and not the pointers. A command without a shortcut must hold an
    // empty string, since a null pointer does not equal "" here.
    EXPECT_STREQ(c->Shortcut, r.shortcut) << r.name;
    EXPECT_STREQ(c->Hint, r.hint) << r.name;
  }
}

// Puts one blank between items and none in front, so a whole menu can be compared as one line: the
// items A, - and B give "A - B", and an empty list gives an empty string.
std::string Join(const std::vector<const char*>& items) {
  std::string out;
  for (const char* i : items) out += std::string(out.empty() ? "" : " ") + i;
  return out;
}

TEST(CommandTable, MenusAndToolbarInOrder) {
  const auto& menus = MainMenuLayout();
  // The indexes 0 to 4 below depend on this count, so a different number of menus ends the test
  // here.
  ASSERT_EQ(menus.size(), 5u);
  EXPECT_STREQ(menus[0].Title, "&File");
  // A "-" is a separator. LastFiles marks a place in the menu and is no command, which is why the
  // lookup at the end passes over both.
  EXPECT_EQ(Join(menus[0].Items), "ActMenuFileOpen ActMenuPrint - LastFiles - FileExit1");
  EXPECT_STREQ(menus[1].Title, "Edit");
  EXPECT_EQ(Join(menus[1].Items), "ActMenuClipboard - ActMenuFindNext ActMenuFindPrev - ActNextHighlighted "
                                  "ActPrevHighlighted - ActMenuQuickFind ActMenuFind");
  EXPECT_STREQ(menus[2].Title, "View");
  EXPECT_EQ(Join(menus[2].Items), "ActMenuLeftDir ActMenuLeftSearch ActMenuHL ActMenuIsland - MenuTab1 MenuTab2 "
                                  "MenuTab3 MenuTab4 MenuTab5 MenuTab6 MenuTab7 MenuTab8 MenuTab9 MenuTab10");
  EXPECT_STREQ(menus[3].Title, "Tools");
  EXPECT_EQ(Join(menus[3].Items), "Options1 - ActMenuSelfX - ActMenuCheckUpdates");
  EXPECT_STREQ(menus[4].Title, "&Help");
  EXPECT_EQ(Join(menus[4].Items), "MenuUserManual ResetQuickHelpDialogBoxes1 - MakeaSuggestion1 - HelpAbout1");
  // QuickFindType and QuickFindField stand among the commands but have no letter in kRules, so the
  // command table cannot hold them. The lookup below therefore goes through the menus and leaves
  // the toolbar out.
  EXPECT_EQ(Join(ToolbarLayout()),
            "ActFileOpen - GoBack GoForward - ActToolPrint - ActToolClipBoard - ActLeftDir actLeftSearch ActLeftHL "
            "ActLeftIsland - ActToolRaw - ActToolQuickFind ActToolFind QuickFindType QuickFindField ActToolFindPrev "
            "ActToolFindNext - ActToolCompress - ActReLoad");
  // Ties the two tables together: a menu item whose name is misspelled, or whose command was
  // removed from the command table, is caught here.
  for (const WMenuSpec& m : menus)
    for (const char* item : m.Items) {
      if (std::string(item) != "-" && std::string(item) != "LastFiles") {
        EXPECT_NE(FindCommand(item), nullptr) << item;
      }
    }
}

} // namespace
