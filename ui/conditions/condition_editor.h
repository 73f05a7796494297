#pragma once
// The condition editor: up to ten condition rows joined by And/Or toggles,
// turned into one condition string for a highlight group. Two editors use
// it: WHLGuiColMan with all 100 kinds (the highlighting panel) and
// WHLGuiSearchMan with the 77 kinds that make sense across many files (the
// file search, where no collection is open to pick individuals from).
//
// Immediate mode: every change raises OnChange at once; the host sets busy
// while it recalculates, and a change made meanwhile is kept pending (and
// raises OnApply) until the host clears busy, when OnChange runs again.
// Apply mode: busy stays set, so changes only pend (and raise OnApply); the
// Apply button raises OnChange and OnApply and clears the pending change.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "ui/conditions/find_context.h"

class QScrollArea;
class QToolButton;
class WHLGuiBool;
class WHLGuiCond;

class WHLGuiMan : public QWidget {
  Q_OBJECT
public:
  static constexpr int MaxRows = 10;

  ~WHLGuiMan() override;

  // The condition string of the rows (BuildConditionString); empty while a
  // row still shows no condition.
  std::string HLStrings() const { return BuildConditionString(); }
  // Shows the conditions of the text (ShowConditionString).
  void SetHLStrings(const std::string& text) { ShowConditionString(text); }
  std::string BuildConditionString() const;
  // Shows the conditions of the text; a text of more than ten conditions
  // changes nothing. No event.
  void ShowConditionString(const std::string& text);

  // Binds the rows' individual panels to a collection and the four sorted
  // find lists (all may be null).
  void SetCollection(WABSCollection* collection, WColSortIterator* list1, WColSortIterator* list2,
                     WColSortIterator* list3, WColSortIterator* list4);
  // The chooser the individual panels open (the Quick Find dialog).
  void SetIndividualPicker(WHLFindContext::Picker picker);
  const WHLFindContext& FindContext() const { return context_; }

  void SetBusy(bool flag);
  void SetApplyMode(bool flag);
  int GetConditionCount() const { return rows_in_use_; }
  bool HasPendingChanges() const { return apply_mode_ && pending_; }
  bool IsBusy() const { return busy_; }
  bool IsApplyMode() const { return apply_mode_; }

  // The buttons' actions.
  void AddConditionRow();
  void DeleteConditionRow();
  void ApplyClick();

  const std::vector<int>& OfferedKinds() const { return kinds_; }
  WHLGuiCond* ConditionRowAt(int i) const { return conds_[static_cast<std::size_t>(i)]; }
  // And/Or toggle j (1 <= j <= 10) stands between rows j - 1 and j (from
  // 0); the tenth is never shown.
  WHLGuiBool* BoolRowAt(int j) const { return bools_[static_cast<std::size_t>(j - 1)]; }
  QToolButton* AddButton() const { return add_; }
  QToolButton* DeleteButton() const { return delete_; }
  QToolButton* ApplyButton() const { return apply_; }
  QScrollArea* ScrollBox() const { return scroll_; }

signals:
  // The conditions changed: the host recalculates.
  void OnChange();
  // The host should refresh what it shows about the conditions.
  void OnApply();

protected:
  // The subclass hands over its offered kinds (kind 1 first).
  WHLGuiMan(QWidget* parent, std::vector<int> kinds);
  void resizeEvent(QResizeEvent* event) override;

private:
  void ChangeHandler();
  void UpdateButtons();
  void LayoutRows();
  void ScrollIntoView(QWidget* row);

  std::vector<int> kinds_;
  std::array<WHLGuiCond*, MaxRows> conds_{};
  std::array<WHLGuiBool*, MaxRows> bools_{};
  int rows_in_use_ = 0;
  WHLFindContext context_;
  bool busy_ = false;
  bool pending_ = false;
  bool apply_mode_ = false;
  int cond_height_ = 50;
  int bool_height_ = 20;

  QWidget* top_bar_;
  QToolButton* add_;
  QToolButton* delete_;
  QToolButton* apply_;
  QScrollArea* scroll_;
  QWidget* box_;
};

// All 100 kinds, for the highlighting panel.
class WHLGuiColMan : public WHLGuiMan {
  Q_OBJECT
public:
  explicit WHLGuiColMan(QWidget* parent = nullptr);
};

// The 77 kinds of the file search.
class WHLGuiSearchMan : public WHLGuiMan {
  Q_OBJECT
public:
  explicit WHLGuiSearchMan(QWidget* parent = nullptr);
};
