#pragma once
// The "Advanced Find" dialog: every individual in view in a grid ordered
// in one of five ways (Index, RIN or REF, Custom ID, "Surname, Name",
// "Name Surname"), a search field that moves the grid to the first match
// as the user types, and the selected individual with its parents and its
// spouses and children. The caller passes a start individual and reads the
// chosen one after OK.
#include <QDialog>
#include <array>
#include <memory>
#include <vector>

#include "ui/controls/grid.h"
#include "ui/controls/owner_list.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TIndInfoPanel;
class WABSCollection;
class WColSortIterator;
class WHighlightGroup;

// The four sorted lists of the caller (kinds 48, 7, 6 and 2). The dialog
// sorts each when its mode is first used; they stay with the caller.
struct WFindLists {
  WColSortIterator* CustomID = nullptr;
  WColSortIterator* Surname = nullptr;
  WColSortIterator* FullName = nullptr;
  WColSortIterator* ID = nullptr;
};

// Find modes.
enum : int { FindModeIndex = 0, FindModeRIN = 1, FindModeCustom = 2, FindModeSurname = 3, FindModeGiven = 4 };

// One line of the marriages list: a spouse or one of that family's children.
struct WMarriageLine {
  bool IsSpouseLine = false;
  int Individual = 0;
};

class TWFindDlg : public QDialog, private WGridSource, private WListSource {
  Q_OBJECT
public:
  TWFindDlg(QWidget* owner, const WFindLists& lists, WHighlightGroup* group, WABSCollection* collection);
  ~TWFindDlg() override;

  void SetSelectedIndex(int individual) { selected_ = individual; }
  int GetSelectedIndex() const { return selected_; }

  // The showing: the mode of option FindDlg, the start individual's row.
  void FormShow();
  void SetFindMode(int mode);
  int FindMode() const { return mode_; }
  // The search for the field's text in the current mode.
  void Search();
  void OKClick();
  // Up and Down in the search field move the grid.
  void SearchKey(int key);
  // The grid row moved to the row of an individual (marriages list,
  // parent panels); nothing for 0.
  void MoveToIndividual(int individual);

  // Parts, for the tests.
  WGrid* IndGrid() const { return grid_; }
  QLineEdit* SearchEdit() const { return search_; }
  QPushButton* SearchButton() const { return search_button_; }
  QRadioButton* ModeButton(int mode) const { return modes_[static_cast<size_t>(mode)]; }
  QLabel* CountLabel() const { return count_; }
  QLabel* MarriagesLabel() const { return marriages_label_; }
  TIndInfoPanel* IndividualPanel() const { return panels_[0]; }
  TIndInfoPanel* FatherPanel() const { return panels_[1]; }
  TIndInfoPanel* MotherPanel() const { return panels_[2]; }
  WOwnerList* MarriagesList() const { return marriages_; }
  const std::vector<WMarriageLine>& MarriageLines() const { return lines_; }
  int CurrentRow() const { return grid_->SelectedRow(); }
  WColSortIterator* FindDlgList() const { return list_; }

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int GridRowCount() const override;
  int GridColumnCount() const override { return 4; }
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  WCellColors GridCellColors(int row, int column) const override;
  bool GridHasData() const override { return list_ != nullptr; }

  int ListCount() const override { return static_cast<int>(lines_.size()); }
  QString ListItemText(int index) const override;
  WCellColors ListItemColors(int index) const override;
  bool ListItemParts(int index, int width, std::vector<WListPart>& parts) const override;

  void RowSelected(int row);
  void ShowSearchText();
  void ShowSelectedIndividual();
  void FillMarriages(int individual);
  int ViewCount() const;

  WFindLists lists_;
  WHighlightGroup* group_;
  WABSCollection* collection_;
  std::unique_ptr<WColSortIterator> index_list_;
  WColSortIterator* list_ = nullptr;
  int mode_ = -1;
  int selected_ = -1;
  bool auto_search_ = true;
  bool searching_ = false;
  bool shown_ = false;
  int name_offset_ = 42;
  std::vector<WMarriageLine> lines_;

  std::array<QRadioButton*, 5> modes_{};
  QLineEdit* search_;
  QPushButton* search_button_;
  WGrid* grid_;
  QLabel* count_;
  std::array<TIndInfoPanel*, 3> panels_{};
  QLabel* marriages_label_;
  WOwnerList* marriages_;
};
