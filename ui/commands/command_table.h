#pragma once
// The main window's commands as one table: each action's name, menu text,
// shortcut, hint and enabling rule, the menus and the toolbar that show
// them. The window binds a handler to each name; the idle update walks the
// table and asks CommandEnabled for each action.
#include <cstdint>
#include <string_view>
#include <vector>

enum class WCommandRule {
  Always,
  FileOpen,
  GedcomOpen,
  // A GEDCOM file with its islands calculated.
  GedcomIslands,
  HistoryBack,
  HistoryForward,
  // Decided by the feature that owns the command (the Internet page, the
  // islands view, the file search); the table leaves it alone.
  Feature,
};

struct WCommandState {
  // A file is open and no longer loading.
  bool FileOpen = false;
  std::uint8_t FileKind = 0;
  bool IslandsCalculated = false;
  bool CanGoBack = false;
  bool CanGoForward = false;
};

bool CommandEnabled(WCommandRule rule, const WCommandState& state);

struct WCommandSpec {
  const char* Name;
  // The menu text (with its hot key); also the button's text when it has no icon.
  const char* Text;
  // Qt's portable form ("Ctrl+Shift+N"); empty for none.
  const char* Shortcut;
  // The toolbar button's hint; empty for menu-only commands.
  const char* Hint;
  WCommandRule Rule;
};

// Every command, toolbar and menu actions both (ActToolPrint and
// ActMenuPrint are two rows sharing one handler).
const std::vector<WCommandSpec>& CommandTable();
const WCommandSpec* FindCommand(std::string_view name);

// The main menu: each menu's title and its items, "-" for a separator and
// "LastFiles" where the recent files go.
struct WMenuSpec {
  const char* Title;
  std::vector<const char*> Items;
};
const std::vector<WMenuSpec>& MainMenuLayout();

// The toolbar from the left: command names, "-" for a separator, and
// "QuickFindType" / "QuickFindField" where the quick-find controls go.
const std::vector<const char*>& ToolbarLayout();
