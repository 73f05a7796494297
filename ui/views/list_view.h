#pragma once
// The List and Highlighted tabs (one page): every individual in view, or
// only those the highlighting matches, in a grid whose columns are the
// column set "List", sorted by a header click. Also the pieces the
// Descendants and Islands member grids share with it: a column set drawn
// as a grid source.
#include <vector>

#include "model/analysis/list_columns.h"
#include "ui/controls/grid.h"
#include "ui/views/view_page.h"

class QCheckBox;
class QLabel;
class QPushButton;

// A grid source over a column set and an individual list: the header
// captions with the sort mark, the cells with their tab stops, the hint.
class WColumnSetSource : public WGridSource {
public:
  WListColumns* Columns = nullptr;
  WColSortIterator* Iterator = nullptr;
  WHighlightGroup* Highlighter = nullptr; // null: white and black
  bool Loading = false;
  bool HasFile = false;
  bool SortMarks = true;
  // Re-reads the tab stops of the columns (after the set changes).
  void TakeColumns();
  int GridRowCount() const override;
  int GridColumnCount() const override;
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  WCellColors GridCellColors(int row, int column) const override;
  bool GridHasData() const override;
  WSortMark GridSortMark(int column) const override;
  QString GridHeaderHint() const override;
  const std::vector<int>* GridCellTabStops(int row, int column) const override;
  int IndividualAt(int row) const;

private:
  std::vector<std::vector<int>> stops_;
  std::vector<bool> tabbed_;
};

// The tab stops of every column of a set (column 1 at index 0), read once
// when a page is filled; `tabbed` marks the columns that have any.
void ColumnSetTabStops(const WListColumns* columns, std::vector<std::vector<int>>& stops,
                       std::vector<bool>& tabbed);

// The ancestor and descendant counts and generations read the file's
// family links, which are read once, letting the message loop run: a set
// with such a column has them read when its page is filled, so that no
// paint of a cell runs the loop.
void PrepareFamilyGraph(const WListColumns* columns);

// The column widths of a grid to its set and back.
void StoreGridWidths(const WGrid& grid, WListColumns& columns, int firstGridColumn = 0);
void ApplyGridWidths(WGrid& grid, const WListColumns& columns, int firstGridColumn = 0);

// Scrolls a list grid to an individual's row (when within the limit) and
// selects it.
void MoveGridToIndividual(WGrid& grid, WColSortIterator* iterator, int individual, int limit);

// A number column (Index, REF/RIN) still at its kind's own width widens to
// fit the widest number among the file's first and last individuals; a
// width the user set stays.
void WidenNumberColumns(WGrid& grid, WListColumns& columns, int count);

class TListPage : public TViewPage {
  Q_OBJECT
public:
  explicit TListPage(QWidget* parent = nullptr);

  void FillPage(const WViewContext& context) override;
  void FillPageLight(const WViewContext& context) override;
  void SetFontSizes(int points, int rowHeight) override;
  void ArrangePage(int width, int height) override;
  void ForgetSelections() override { selected_row_ = 0; }
  void ApplyColumnWidths(WViewLists& lists) override;
  void StoreColumnWidths(WViewLists& lists) override;

  void HeaderClicked(int column);
  void FindInListClicked(bool on);
  void MoveListToIndividual(int individual, int limit);

  WGrid* ListIndGrid() const { return grid_; }
  QLabel* ListCountLab() const { return count_; }
  QCheckBox* FindInListBox() const { return find_in_list_; }
  QPushButton* ColumnsButton() const { return columns_; }
  QPushButton* QuickFindButton() const { return quick_find_; }
  const WColumnSetSource& Source() const { return source_; }

signals:
  // "Quick Find" with the individual to start from.
  void QuickFindWanted(int start);
  // "Columns" over the set the page shows.
  void ColumnsWanted(WListColumns* columns);

private:
  void ShowListCount();

  WColumnSetSource source_;
  WViewLists* lists_ = nullptr;
  // The file whose numbers the columns were last widened for.
  const WABSCollection* numbers_fitted_for_ = nullptr;
  int active_ = 0;
  int selected_row_ = 0;
  bool move_to_active_ = false;
  QLabel* count_;
  QCheckBox* find_in_list_;
  QPushButton* columns_;
  QPushButton* quick_find_;
  QWidget* top_;
  WGrid* grid_;
};
