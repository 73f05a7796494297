#pragma once
// The Descendants tab: the active individual and its descendants as an
// indented tree in the first column (each person with " + " and the spouse
// through whom the line continues), with further columns from the column
// set "DesList".
#include <vector>

#include "model/analysis/list_columns.h"
#include "ui/controls/grid.h"
#include "ui/views/view_page.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TDescendantsPage : public TViewPage, private WGridSource {
  Q_OBJECT
public:
  explicit TDescendantsPage(QWidget* parent = nullptr);

  void FillPage(const WViewContext& context) override;
  void FillPageLight(const WViewContext& context) override;
  void SetFontSizes(int points, int rowHeight) override;
  void ApplyColumnWidths(WViewLists& lists) override;
  void StoreColumnWidths(WViewLists& lists) override;
  void ForgetSelections() override { selected_row_ = 0; }

  void FillDescendants(int root);
  // The controls from the options, each with its change handling (as the
  // window does when it is first shown).
  void SetDescendantsControls();

  WGrid* DesGrid() const { return grid_; }
  QSpinBox* GenerationsEdit() const { return generations_; }
  QSpinBox* IndentEdit() const { return indent_; }
  QCheckBox* GridBox() const { return show_grid_; }
  QCheckBox* RepeatBox() const { return repeat_; }
  QLabel* GenerationsLabel() const { return generations_label_; }
  QPushButton* ColumnsButton() const { return columns_; }
  int Indent() const { return indent_value_; }

signals:
  void ColumnsWanted(WListColumns* columns);

private:
  int GridRowCount() const override;
  int GridColumnCount() const override;
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  bool GridHasData() const override;
  bool GridCellRuns(int row, int column, WCellRuns& runs) const override;
  QString GridHeaderHint() const override;
  const std::vector<int>* GridCellTabStops(int row, int column) const override;

  void TakeColumns();
  void GenerationsChanged(int value);

  WABSCollection* collection_ = nullptr;
  WHighlightGroup* highlighter_ = nullptr;
  WViewLists* lists_ = nullptr;
  bool loading_ = false;
  int selected_row_ = 0;
  int indent_value_ = 8;
  std::vector<std::vector<int>> stops_;
  std::vector<bool> tabbed_;

  QPushButton* columns_;
  QCheckBox* show_grid_;
  QCheckBox* repeat_;
  QSpinBox* indent_;
  QSpinBox* generations_;
  QLabel* generations_label_;
  WGrid* grid_;
};
