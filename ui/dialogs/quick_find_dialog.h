#pragma once
// The "Quick Find" dialog: picks one individual by its index number, with
// a digits-only field, a scroll bar over all individuals, arrow and page
// keys, "Father" and "Mother" buttons and a "Spouse(s)" menu of the
// individual's spouses and their children; "Advanced Find" opens the find
// dialog and takes its choice.
#include <QDialog>
#include <vector>

#include "ui/dialogs/find_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class TIndInfoPanel;
class WSelectionButton;

class TdlgQuickFind : public QDialog {
  Q_OBJECT
public:
  TdlgQuickFind(QWidget* owner, const WFindLists& lists, WHighlightGroup* group, WABSCollection* collection);

  void SetSelectedIndex(int individual);
  int GetSelectedIndex() const { return quick_index_; }
  int QuickStep() const { return quick_step_; }

  // The four keys of the field: Up, Page Up, Down, Page Down.
  void SearchKey(int key);
  void SpousesBeforeShow();
  void SpouseChosen(int item);
  void FatherClick();
  void MotherClick();
  void AdvancedFindClick();

  // Parts, for the tests.
  QLineEdit* SearchEdit() const { return search_; }
  QScrollBar* ScrollBar() const { return scroll_; }
  QLabel* SelectedLabel() const { return selected_; }
  QLabel* CountLabel() const { return count_; }
  TIndInfoPanel* SelectedPanel() const { return panel_; }
  QPushButton* FatherButton() const { return father_; }
  QPushButton* MotherButton() const { return mother_; }
  WSelectionButton* SpousesButton() const { return spouses_; }
  QPushButton* AdvancedButton() const { return advanced_; }
  QPushButton* OKButton() const { return ok_; }
  const std::vector<int>& SpouseEntries() const { return spouse_entries_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowQuickSelection();
  void EnableControls(bool on);
  void SearchChanged();
  void Forward(int step);
  void Back(int step);
  int FieldValue() const;
  int Count() const;

  WFindLists lists_;
  WHighlightGroup* group_;
  WABSCollection* collection_;
  int quick_index_ = 0;
  int quick_step_ = 1;
  bool showing_ = false;
  std::vector<int> spouse_entries_;

  QLineEdit* search_;
  QLabel* selected_;
  QLabel* count_;
  QScrollBar* scroll_;
  TIndInfoPanel* panel_;
  QPushButton* father_;
  QPushButton* mother_;
  WSelectionButton* spouses_;
  QPushButton* advanced_;
  QPushButton* ok_;
};
