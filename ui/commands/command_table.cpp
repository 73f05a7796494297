/*
 * Holds the commands, menus and toolbar as constant tables and decides from a state snapshot
 * whether a rule lets its command run. The two layouts refer to commands by name, and FindCommand
 * resolves such a name to its row. Each table is built on the first call and then shared, so
 * references and row pointers stay valid until the program's static objects are destroyed. A name
 * must be spelled the same in the command table and in the layouts.
 */
#include "ui/commands/command_table.h"

#include "model/collection.h"

// A pure function of its arguments, so it can be asked again for each row whenever the state
// changes.
bool CommandEnabled(WCommandRule rule, const WCommandState& s) {
  switch (rule) {
  case WCommandRule::Always: return true;
  case WCommandRule::FileOpen: return s.FileOpen;
  // FileOpen is tested along with the kind, so a kind left in the state after a file closes
  // enables nothing. With FileOpen true and another FileKind, ActToolRaw is off while ActReLoad
  // stays on.
  case WCommandRule::GedcomOpen: return s.FileOpen && s.FileKind == FileKindGEDCOM;
  case WCommandRule::GedcomIslands: return s.FileOpen && s.FileKind == FileKindGEDCOM && s.IslandsCalculated;
  case WCommandRule::HistoryBack: return s.CanGoBack;
  case WCommandRule::HistoryForward: return s.CanGoForward;
  // True here means no objection from the table, not that the feature is ready.
  case WCommandRule::Feature: return true;
  }
  // Reached only by a value without a case. The switch has no default, so compilers can warn when
  // a new rule is not handled; until it is, its commands stay disabled.
  return false;
}

const std::vector<WCommandSpec>& CommandTable() {
  using R = WCommandRule;
  // Where a command has a toolbar row and a menu row, only the menu row carries the shortcut:
  // ActMenuFileOpen has Ctrl+O and ActFileOpen has none. Qt treats one key on two enabled actions
  // as ambiguous and triggers neither. The tab commands run in step with the function keys,
  // MenuTab1 on F2 up to MenuTab10 on F11, so a tab put in between shifts the keys after it.
  static const std::vector<WCommandSpec> table = {
      // File
      {"ActFileOpen", "&Open", "", "Open File", R::Always},
      {"ActMenuFileOpen", "&Open", "Ctrl+O", "", R::Always},
      {"ActReLoad", "&Reload", "", "Reload the Genealogy File", R::FileOpen},
      {"ActToolPrint", "Print", "", "Print", R::FileOpen},
      {"ActMenuPrint", "Print", "Ctrl+P", "", R::FileOpen},
      {"FileExit1", "E&xit", "", "", R::Always},
      // Edit
      {"ActToolClipBoard", "Copy to Clipboard", "", "Copy to Clipboard", R::FileOpen},
      {"ActMenuClipboard", "Copy To Clipboard", "Ctrl+C", "", R::FileOpen},
      {"ActToolFindNext", "Find Next", "", "Find next item", R::FileOpen},
      {"ActToolFindPrev", "Find Previous", "", "Find previous item", R::FileOpen},
      {"ActMenuFindNext", "Find Next", "Ctrl+N", "", R::FileOpen},
      {"ActMenuFindPrev", "Find Previous", "Ctrl+Shift+N", "", R::FileOpen},
      {"ActNextHighlighted", "Next Highlighted Individual", "Ctrl+H", "", R::Always},
      {"ActPrevHighlighted", "Previous Highlighted Individual", "Ctrl+Shift+H", "", R::Always},
      {"ActToolQuickFind", "Quick Find", "", "Quick Find", R::FileOpen},
      {"ActMenuQuickFind", "Quick Find...", "Ctrl+Q", "", R::FileOpen},
      {"ActToolFind", "Advanced Find", "", "Advanced Find", R::FileOpen},
      {"ActMenuFind", "Advanced Find ...", "Ctrl+F", "", R::FileOpen},
      {"ActToolFindIndex", "Find type", "", "Select type of item to search", R::FileOpen},
      // Navigation
      {"GoBack", "Back", "", "Go back to previous individual", R::HistoryBack},
      {"GoForward", "Forward", "", "Go forward to previous individual", R::HistoryForward},
      // View: side panels (toolbar buttons and menu items) and tabs
      {"ActLeftDir", "Dir", "", "File Directory", R::Always},
      {"actLeftSearch", "Search", "", "File Search Panel", R::Always},
      {"ActLeftHL", "Highlight", "", "Highlighting Panel", R::FileOpen},
      {"ActLeftIsland", "Islands", "", "Islands Panel", R::FileOpen},
      {"ActMenuLeftDir", "Directory Panel", "", "", R::Always},
      {"ActMenuLeftSearch", "File Search Panel", "", "", R::Always},
      {"ActMenuHL", "Highlighting Panel", "", "", R::FileOpen},
      {"ActMenuIsland", "Islands Panel", "", "", R::FileOpen},
      {"MenuTab1", "General Tab", "F2", "", R::Always},
      {"MenuTab2", "Individual Tab", "F3", "", R::Always},
      {"MenuTab3", "Family Tab", "F4", "", R::Always},
      {"MenuTab4", "Pedigree Tab", "F5", "", R::Always},
      {"MenuTab5", "Descendants Tab", "F6", "", R::Always},
      {"MenuTab6", "List Tab", "F7", "", R::Always},
      {"MenuTab7", "Highlighted Tab", "F8", "", R::Always},
      {"MenuTab8", "Islands Tab", "F9", "", R::Always},
      {"MenuTab9", "Sources Tab", "F10", "", R::Always},
      {"MenuTab10", "Internet Tab", "F11", "", R::Always},
      {"ActToolRaw", "Show RAW GEDCOM data", "", "Show RAW GEDCOM data", R::GedcomOpen},
      // Tools
      {"Options1", "Options...", "", "", R::Always},
      {"ActToolCompress", "Self-Viewing", "", "Create a Self-Viewing GEDCOM file (For GEDCOM files only)",
       R::GedcomOpen},
      {"ActMenuSelfX", "Make Self-Viewing GEDCOM", "", "", R::GedcomOpen},
      {"ActMenuCheckUpdates", "Check for Updates", "", "", R::Always},
      {"ActExportIslands", "Export Islands", "", "", R::GedcomIslands},
      // Help
      {"MenuUserManual", "User Manual", "", "", R::Always},
      {"ResetQuickHelpDialogBoxes1", "Reset Quick Help Dialog Boxes", "", "", R::Always},
      {"MakeaSuggestion1", "Make a Suggestion", "", "", R::Always},
      {"HelpAbout1", "&About...", "", "", R::Always},
  };
  return table;
}

const WCommandSpec* FindCommand(std::string_view name) {
  // The comparison is by content and case-sensitive, so "actLeftSearch" is found but
  // "ActLeftSearch" is not.
  for (const WCommandSpec& c : CommandTable())
    if (name == c.Name) return &c;
  // Layout entries that are not commands, such as "-", "LastFiles" and "QuickFindType", also end
  // here, so a caller walking a layout must handle them before using the result.
  return nullptr;
}

const std::vector<WMenuSpec>& MainMenuLayout() {
  // Items appear in the order written. Menu rows are used here rather than their toolbar twins,
  // which keeps the shortcuts beside the menu texts.
  static const std::vector<WMenuSpec> menus = {
      {"&File", {"ActMenuFileOpen", "ActMenuPrint", "-", "LastFiles", "-", "FileExit1"}},
      {"Edit",
       {"ActMenuClipboard", "-", "ActMenuFindNext", "ActMenuFindPrev", "-", "ActNextHighlighted",
        "ActPrevHighlighted", "-", "ActMenuQuickFind", "ActMenuFind"}},
      {"View",
       {"ActMenuLeftDir", "ActMenuLeftSearch", "ActMenuHL", "ActMenuIsland", "-", "MenuTab1", "MenuTab2",
        "MenuTab3", "MenuTab4", "MenuTab5", "MenuTab6", "MenuTab7", "MenuTab8", "MenuTab9", "MenuTab10"}},
      {"Tools", {"Options1", "-", "ActMenuSelfX", "-", "ActMenuCheckUpdates"}},
      {"&Help",
       {"MenuUserManual", "ResetQuickHelpDialogBoxes1", "-", "MakeaSuggestion1", "-", "HelpAbout1"}},
  };
  return menus;
}

const std::vector<const char*>& ToolbarLayout() {
  // Uses the toolbar rows of paired commands, the ones that carry hints.
  static const std::vector<const char*> bar = {
      "ActFileOpen", "-", "GoBack", "GoForward", "-", "ActToolPrint", "-", "ActToolClipBoard", "-",
      "ActLeftDir", "actLeftSearch", "ActLeftHL", "ActLeftIsland", "-", "ActToolRaw", "-", "ActToolQuickFind",
      "ActToolFind", "QuickFindType", "QuickFindField", "ActToolFindPrev", "ActToolFindNext", "-",
      "ActToolCompress", "-", "ActReLoad"};
  return bar;
}
