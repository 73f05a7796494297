#pragma once
// The Islands tab: the islands of the open file (groups of people joined by
// family links), biggest first, in a grid of four columns; below it the
// members of the island chosen there, in a grid whose columns are the
// column set "IslandList", sorted by a header click. The islands are
// computed on demand ("Calculate"), or at once when option CalcIslands is
// on.
#include "ui/controls/grid.h"
#include "ui/views/list_view.h"
#include "ui/views/view_page.h"

class QLabel;
class QPushButton;
class QToolButton;

// Computes the islands of a collection under the wait window when that is
// allowed now: a file is open and not being read, no computation runs,
// and `force` is set or option CalcIslands is on. True when it ran.
bool UpdateIslandCounts(WABSCollection* collection, bool loading, bool force, QWidget* waitParent);

// The text shown for an island count ("1,234 islands").
QString IslandCountText(int count);
// The island count of a file whose islands are computed; -1 otherwise
// (no file, loading, not computed or being computed).
int ComputedIslandCount(WABSCollection* collection, bool loading);

// The rows of the island grid: row r is the r-th biggest island. Data is
// drawn only once the islands are computed and while they are not being
// computed; a file without computed islands shows one empty row.
class WIslandGridSource : public WGridSource {
public:
  WABSCollection* Collection = nullptr;
  bool Loading = false;
  // 4 columns for the Islands tab; the side panel's grid shows the first 3.
  int Columns = 4;
  // ComputedIslandCount of the source's file.
  int IslandCount() const;
  int GridRowCount() const override;
  int GridColumnCount() const override { return Columns; }
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  bool GridHasData() const override;
};

class TIslandsPage : public TViewPage {
  Q_OBJECT
public:
  explicit TIslandsPage(QWidget* parent = nullptr);

  void FillPage(const WViewContext& context) override;
  void SetFontSizes(int points, int rowHeight) override;
  void ForgetSelections() override;
  void ApplyColumnWidths(WViewLists& lists) override;
  void StoreColumnWidths(WViewLists& lists) override;
  void ApplyOptions(int fileKind) override;

  // The counts of the computed islands in the grid and the label.
  void ShowIslandCounts();
  // Choosing island row r: its members in the lower grid, sorted by the
  // set's sorted column. Nothing when r is the island shown already.
  void SelectIslandRow(int row);
  void MemberHeaderClicked(int column);

  int SelectedIslandRow() const { return selected_island_row_; }
  int IslandMemberRow() const { return member_row_; }
  WGrid* IslandGrid() const { return island_grid_; }
  WGrid* IslandGridInd() const { return member_grid_; }
  QLabel* IslandsFoundLabel() const { return islands_found_; }
  QLabel* IslandIndividualsLabel() const { return island_individuals_; }
  QToolButton* CalculateButton() const { return calculate_; }
  QToolButton* ExportButton() const { return export_; }
  QPushButton* ColumnsButton() const { return columns_; }
  // The rows of both grids, for whoever copies or prints the page.
  const WIslandGridSource& IslandSource() const { return island_source_; }
  const WColumnSetSource& MemberSource() const { return member_source_; }

signals:
  void ColumnsWanted(WListColumns* columns);
  void CalculateWanted();
  void ExportWanted();

private:
  WIslandGridSource island_source_;
  WColumnSetSource member_source_;
  WViewLists* lists_ = nullptr;
  int selected_island_row_ = 0;
  int member_row_ = 0;
  QToolButton* calculate_;
  QToolButton* export_;
  QLabel* islands_found_;
  QPushButton* columns_;
  QLabel* island_individuals_;
  WGrid* island_grid_;
  WGrid* member_grid_;
};
