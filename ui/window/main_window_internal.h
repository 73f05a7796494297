#pragma once
// Tables the main window's source files share (not part of its interface).
namespace mainwindow {

inline constexpr const char* kFindItemsGedcom = "Find Index:;Find REF:;Find Surname:;Find Given:";
inline constexpr const char* kFindItemsOther = "Find Index:;Find RIN:;Find Surname:;Find Given:";

// Side panel pages: title and quick-help topic, by tag.
struct LeftPage {
  const char* title;
  int topic;
};
inline constexpr LeftPage kLeftPages[4] = {{"Directory", 16}, {"File Search", 13}, {"Islands", 15},
                                           {"Highlighting", 14}};

} // namespace mainwindow
