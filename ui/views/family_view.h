#pragma once
// The Family tab: the family group of the active individual. The
// individual and the spouse of one spouse family, the parents of both, the
// family's date and place, and a grid of the family's children with their
// sex, birth, death and first spouse; "Next Spouse" steps through the
// spouse families.
#include <QString>
#include <array>
#include <vector>

#include "ui/controls/grid.h"
#include "ui/views/view_page.h"

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TIndInfoPanel;

// One row of the children grid.
struct WChildRow {
  bool ChildHasChildren = false; // the child's first family has a spouse and children
  int ChildNo = 0;
  QString Name, SexText, BirthText, DeathText;
  int ChildSpouseFamilyCount = 0; // 0 unless the first family has a spouse
  int ChildSpouse = 0;
  QString SpouseName;
  WCellColors ChildColors, SpouseColors;
};

class TFamilyPage : public TViewPage, private WGridSource {
  Q_OBJECT
public:
  explicit TFamilyPage(QWidget* parent = nullptr);

  void FillPage(const WViewContext& context) override;
  void SetFontSizes(int points, int rowHeight) override;
  void ArrangePage(int width, int height) override;
  void ForgetSelections() override;
  void ApplyColumnWidths(WViewLists& lists) override;
  void StoreColumnWidths(WViewLists& lists) override;

  // "Next Spouse".
  void NextSpouseClick();
  // A double-click on the children grid at a row and column.
  void ChildGridActivated(int row, int column);

  // Parts, for the main window's text copy and the tests.
  const std::vector<WChildRow>& ChildRows() const { return rows_; }
  int ChildRowCount() const { return static_cast<int>(rows_.size()); }
  bool FamilyGridReady() const { return ready_; }
  WGrid* FamilyGroupGrid() const { return grid_; }
  // 0 subject, 1 spouse, 2 father 1, 3 mother 1, 4 father 2, 5 mother 2.
  TIndInfoPanel* Panel(int k) const { return panels_[static_cast<size_t>(k)]; }
  QToolButton* PlusButton(int k) const { return plus_[static_cast<size_t>(k)]; } // 0-3
  QPushButton* NextSpouseButton() const { return next_spouse_; }
  QLabel* MultipleMarriagesLabel() const { return multiple_; }
  QLabel* MarriageInfoLabel() const { return marriage_info_; }

private:
  int GridRowCount() const override { return static_cast<int>(rows_.size()); }
  int GridColumnCount() const override { return 6; }
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  WCellColors GridCellColors(int row, int column) const override;
  bool GridHasData() const override { return ready_; }

  void resizeEvent(QResizeEvent* event) override;
  void LoadColumnWidths();
  void FillFamilyGroup();
  // The children of a family (0: none), built completely before shown.
  void FillChildRows(int family);
  WChildRow MakeChildRow(int child, QString& error) const;
  void PanelDoubleClicked(int tag);

  WABSCollection* collection_ = nullptr;
  WHighlightGroup* highlighter_ = nullptr;
  WFamilySubject* subject_ = nullptr;
  WFamilySubject own_subject_; // when a context brings none
  std::vector<WChildRow> rows_;
  bool ready_ = false;
  int font_size_ = 8;

  QLabel* active_label_;
  QLabel* spouse_label_;
  QLabel* multiple_;
  QLabel* marriage_info_;
  QPushButton* next_spouse_;
  std::array<TIndInfoPanel*, 6> panels_{};
  std::array<QToolButton*, 4> plus_{};
  std::array<QFrame*, 2> bevels_{};
  WGrid* grid_;
};
