#pragma once
// The Highlighting page of the side panel: the condition editor with all
// 100 kinds, and the road from a change of its conditions to the window's
// highlight group, computed behind a wait window, and to the strip under
// the tab views that says what is highlighted.
//
// The page never computes while a computation or a highlighted list is
// being built (both let the message loop run): a change that arrives then
// waits and is applied when that work ends, so nothing reads a half-built
// highlight list.
#include <QWidget>
#include <memory>
#include <string>

#include "model/analysis/highlight_group_interface.h"

class THighlightTextPanel;
class WHLGroup;
class WABSCollection;
class WColSortIterator;
class WHLGuiColMan;

// The window's highlight group as the views, the navigator and the
// highlighted list see it: the engine's condition group behind a gate that
// answers "not highlighted" while the group is being computed, so a grid
// painted while the wait window lets the loop run never makes the group
// cache an answer from half-prepared rules. The object stays the same for
// the life of the collection; the group inside is rebuilt in place.
class WHighlightGate : public WHighlightGroup {
public:
  explicit WHighlightGate(WABSCollection* collection);
  ~WHighlightGate() override;

  bool IsHighlighted(std::int32_t individual) override;
  void SetConditionString(const std::string& text) override;
  void CalculateHighlights() override;
  std::string GetDescription() override;
  bool IsCalculating() const { return calculating_; }
  WHLGroup& Group() const { return *group_; }

private:
  std::unique_ptr<WHLGroup> group_;
  bool calculating_ = false;
};

// What the page needs of the main window, which holds the highlight group.
class WHighlightingHost {
public:
  virtual ~WHighlightingHost() = default;
  // A file is open.
  virtual bool HighlightFileOpen() = 0;
  // The window's group exists (it is made at the first change after a file
  // opened).
  virtual bool HasHighlightGroup() = 0;
  // Makes the group when there is none, gives it the condition string and
  // computes it.
  virtual void CalculateHighlightGroup(const std::string& conditions) = 0;
  // The group's description; empty without a group.
  virtual std::string HighlightDescription() = 0;
  // The group is computed: the navigator and the views take it.
  virtual void HighlightsChanged() = 0;
};

class THighlightingPanel : public QWidget {
  Q_OBJECT
public:
  THighlightingPanel(WHighlightingHost& host, THighlightTextPanel* text, QWidget* parent = nullptr);

  WHLGuiColMan* Editor() const { return editor_; }
  THighlightTextPanel* TextPanel() const { return text_; }

  // A file was opened: the editor's individual panels look at it and the
  // conditions start again from one empty row.
  void BindFile(WABSCollection* collection, WColSortIterator* list1, WColSortIterator* list2,
                WColSortIterator* list3, WColSortIterator* list4);
  // Option HLManual.
  void SetApplyMode(bool manual);

  // The editor's events.
  void HLGuiManChange();
  void HLGuiColManApply();
  // Refreshes the strip (option HLText, pending changes, the description).
  void UpdateHighlightText();

  // Around building a highlighted list (or anything else that reads the
  // group while the message loop runs): changes made meanwhile wait.
  void BeginHighlightRead();
  void EndHighlightRead();
  bool IsCalculating() const { return calculating_; }
  bool IsReading() const { return readers_ > 0; }

private:
  void RunDeferred();

  WHighlightingHost& host_;
  THighlightTextPanel* text_;
  WHLGuiColMan* editor_;
  bool calculating_ = false;
  int readers_ = 0;
  bool deferred_ = false;
};

// Holds condition changes for its lifetime (BeginHighlightRead and
// EndHighlightRead), so an exception ends the hold too.
class WHighlightReadScope {
public:
  explicit WHighlightReadScope(THighlightingPanel& panel) : panel_(panel) { panel_.BeginHighlightRead(); }
  ~WHighlightReadScope() { panel_.EndHighlightRead(); }
  WHighlightReadScope(const WHighlightReadScope&) = delete;
  WHighlightReadScope& operator=(const WHighlightReadScope&) = delete;

private:
  THighlightingPanel& panel_;
};
