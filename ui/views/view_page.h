#pragma once
// The one view pattern. A tab view is a TViewPage: a widget that draws its
// own grids (it is their WGridSource) and is filled by one call,
// FillPage, from the shared view context the main window hands it. The
// window creates the pages, registers each under its notebook page number
// and routes refreshes to the page shown; it holds no view's logic.
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class WABSCollection;
class WHighlightGroup;
class WListColumns;
class WColSortIterator;
class WColHLIterator;
class WIslandIterator;
class WSourceIterator;
class WDesIterator;

// The subject of the Family and Pedigree views: the individual shown and
// the spouse family on screen. The two views share it.
struct WFamilySubject {
  int CurrentSubject = 0;
  std::vector<int> SpouseFamilies; // position k-1 holds spouse family k
  int CurrentSpouseFamily = 1;     // 1-based position shown
  int SubjectSpouseFamilyCount() const { return static_cast<int>(SpouseFamilies.size()); }
  // The family number at the current position; 0 when none.
  int CurrentFamily() const;
  // Takes the subject's spouse families and shows the first; 0 clears.
  void SetSubject(WABSCollection* collection, int individual);
  // "Next Spouse": the following family, back to the first after the last.
  void NextSpouseFamily();
};

// The individual lists and column sets of the views, owned by the main
// window (the reports and the text copy read the same lists), rebuilt by
// the views when their page is stale.
struct WViewLists {
  WViewLists();
  ~WViewLists();
  std::unique_ptr<WListColumns> ListColumns, DesListColumns, IslandListColumns;
  std::unique_ptr<WColSortIterator> ListSortIterator;
  std::unique_ptr<WColHLIterator> ListHLIterator;
  WColSortIterator* ListIterator = nullptr; // the one of the two in use
  std::unique_ptr<WDesIterator> DesIterator;
  std::unique_ptr<WIslandIterator> IslandIterator;
  std::unique_ptr<WSourceIterator> SourceIterator;
  // The four sorted lists the find dialogs search (custom ID, surname,
  // full name, file ID), made on first use.
  std::unique_ptr<WColSortIterator> CustomIDFindList, SurnameFindList, FullNameFindList, IDFindList;
  // Frees every list built on the collection (the column sets stay, and
  // are rebound to the next file).
  void FreeLists();
};

// Everything a view reads when it is filled. The pointers belong to the
// main window and stay valid for the call.
struct WViewContext {
  WABSCollection* Collection = nullptr;   // the open file; null when none
  WHighlightGroup* Highlighter = nullptr; // null without conditions
  int Active = 0;                         // the navigator's individual
  bool Loading = false;                   // a file is being read
  bool RawDataMode = false;
  bool HighlightedMode = false;           // page 5 shows the Highlighted list
  std::array<bool, 15>* PageStale = nullptr;
  WViewLists* Lists = nullptr;
  WFamilySubject* Subject = nullptr;
  // File statistics written by the opening of a file (General view).
  QString StatsFileName, StatsImporting;
};

// The page-level step of the Family and Pedigree fills. Without a file the
// subject is cleared (NoFile); with one, the active individual becomes the
// subject (Taken), unless it is 0 or the file has no such record
// (Unchanged: the page stays as it is).
enum class WSubjectFill { NoFile, Unchanged, Taken };
WSubjectFill TakeActiveSubject(const WViewContext& context, WFamilySubject& subject);

class TViewPage : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;

  // The page refresh (the full one of the page shown).
  virtual void FillPage(const WViewContext& context) = 0;
  // The light refresh after the navigator moves, the options or the
  // highlighting change; the full fill unless the page says otherwise.
  virtual void FillPageLight(const WViewContext& context) { FillPage(context); }
  // Grid fonts and row heights (ApplyFontSizes).
  virtual void SetFontSizes(int points, int rowHeight) {
    (void)points;
    (void)rowHeight;
  }
  // Record text instead of grids (raw-data mode).
  virtual void SetRawDataMode(bool raw) { (void)raw; }
  // The page's own arrangement for the notebook's size (TabControlResize).
  virtual void ArrangePage(int width, int height) {
    (void)width;
    (void)height;
  }
  // A new file: selections, subjects and rows of the old one are dropped.
  virtual void ForgetSelections() {}
  // Column widths between the page's grids and the options or column sets
  // (at start, before a columns dialog, at the end).
  virtual void ApplyColumnWidths(WViewLists& lists) { (void)lists; }
  virtual void StoreColumnWidths(WViewLists& lists) { (void)lists; }
  // Options the page shows and applies, for the open file's kind.
  virtual void ApplyOptions(int fileKind) { (void)fileKind; }

signals:
  // The user chose an individual (double-click, "+" button): the main
  // window moves the navigator.
  void IndividualChosen(int individual);
  // The navigator's own moves, for "+" buttons that walk up a line.
  void FatherChosen();
  void MotherChosen();
  // An option the page shows changed: the window refreshes the page.
  void OptionChanged();
  // The page wants a light refresh of the window (a repaint-only option).
  void LightRefreshWanted();
  // A side-panel page the view wants open (the Highlighted list opens the
  // highlighting page).
  void LeftPanelWanted(int tag);
  // The quick-help topic of the page, shown once.
  void QuickHelpWanted(int topic);
};

// Helper: a view's quick "no file" test.
inline bool HasFile(const WViewContext& context) { return context.Collection && !context.Loading; }
