/*
 * Joins a column set and a sorted list of individuals into a grid source, and builds the page that
 * shows everyone in view or only the highlighted. A cell is worked out when it is asked for: the
 * row leads through Iterator to an individual, and the column set returns that individual's text.
 * The source owns neither object; the lists live in WViewLists, and TListPage::FillPage replaces
 * them there. It therefore clears the pointers to an old list before freeing it, and calls
 * TakeColumns once the set has its collection. Set columns count from 1 and grid columns from 0,
 * hence the shifts by one throughout.
 */
#include "ui/views/list_view.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "model/wait.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"
#include "ui/services/pump_throttle.h"
#include "ui/services/view_positions.h"

// ------------------------------------------------- the column-set source

void ColumnSetTabStops(const WListColumns* columns, std::vector<std::vector<int>>& stops,
                       std::vector<bool>& tabbed) {
  // A null set gives n = 0, which empties both vectors.
  const int n = columns ? columns->GetColumnCount() : 0;
  stops.assign(static_cast<size_t>(n), {});
  tabbed.assign(static_cast<size_t>(n), false);
  for (int c = 0; c < n; ++c) {
    if (const WTabStops* t = columns->GetColumnTabStops(c + 1)) {
      // A column may be marked although its Count is 0; it then has an empty list of stops rather
      // than none.
      tabbed[static_cast<size_t>(c)] = true;
      // At most three stops are taken: a Count of 5 still gives 3 entries.
      for (int k = 0; k < t->Count && k < 3; ++k) stops[static_cast<size_t>(c)].push_back(t->Stops[k]);
    }
  }
}

void PrepareFamilyGraph(const WListColumns* columns) {
  if (!columns || !columns->GetColumnsCollection()) return;
  for (int c = 1; c <= columns->GetColumnCount(); ++c) {
    switch (columns->GetColumnKind(c)) {
    // A new column kind that reads the family links has to be added here; otherwise the first
    // paint of its cells would do the reading.
    case 27: case 28: case 61: case 62: case 63: case 64:
      // Called only so that the links get read; the result is not used. One reading serves every
      // such column, so the search ends at the first.
      CollectionAnalysis(*columns->GetColumnsCollection()).Graph();
      return;
    default: break;
    }
  }
}

// The stops are copies, so this has to run again after Columns points to another set or the set's
// columns change; until then GridCellTabStops answers for the old layout.
void WColumnSetSource::TakeColumns() {
  ColumnSetTabStops(Columns, stops_, tabbed_);
  PrepareFamilyGraph(Columns);
}

int WColumnSetSource::GridRowCount() const {
  return Iterator && HasFile ? std::max(0, Iterator->Count()) : 0;
}

int WColumnSetSource::GridColumnCount() const { return Columns ? Columns->GetColumnCount() : 0; }

QString WColumnSetSource::GridHeaderText(int column) const {
  if (!Columns) return {};
  // GetColumnCaption wants a place for the sort mark; the value is ignored here, and GridSortMark
  // makes the same call to get it.
  std::int32_t mark = 1;
  return AnsiToQString(Columns->GetColumnCaption(column + 1, false, mark));
}

WSortMark WColumnSetSource::GridSortMark(int column) const {
  if (!Columns || !SortMarks) return WSortMark::None;
  std::int32_t mark = 1;
  Columns->GetColumnCaption(column + 1, false, mark);
  // A mark of 2 is drawn as Up and 3 as Down; the starting value 1 and anything else give no mark.
  return mark == 2 ? WSortMark::Up : mark == 3 ? WSortMark::Down : WSortMark::None;
}

QString WColumnSetSource::GridHeaderHint() const {
  return Columns ? AnsiToQString(Columns->GetColumnsText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                 : QString();
}

bool WColumnSetSource::GridHasData() const {
  // False while a sort runs, so that a paint served in the middle of it does not draw rows whose
  // order is still changing.
  return HasFile && !Loading && Iterator && !Iterator->IsSortRunning();
}

int WColumnSetSource::IndividualAt(int row) const { return Iterator ? Iterator->IndividualAt(row) : 0; }

QString WColumnSetSource::GridCellText(int row, int column) const {
  const int i = IndividualAt(row);
  // IndividualAt gives 0 without a list, so a missing list and a row without an individual both
  // end as an empty cell.
  if (i <= 0 || !Columns) return {};
  return AnsiToQString(Columns->GetColumnText(column + 1, i, 1));
}

WCellColors WColumnSetSource::GridCellColors(int row, int) const {
  const int i = IndividualAt(row);
  return {RowColorOf(Highlighter, i), TextColorOf(Highlighter, i)};
}

const std::vector<int>* WColumnSetSource::GridCellTabStops(int, int column) const {
  // Checked against tabbed_, not the set, so a column added since the last TakeColumns gets null
  // instead of reading past the end. The pointer leads into stops_ and holds only until the next
  // TakeColumns.
  return column >= 0 && column < static_cast<int>(tabbed_.size()) && tabbed_[static_cast<size_t>(column)]
             ? &stops_[static_cast<size_t>(column)]
             : nullptr;
}

void StoreGridWidths(const WGrid& grid, WListColumns& columns, int first) {
  // `first` is the grid column that holds the set's column 1: with first = 1, set column 1 is read
  // from grid column 1 and set column 2 from grid column 2.
  for (int c = 0; c < columns.GetColumnCount(); ++c) columns.SetColumnWidth(c + 1, grid.ColumnWidth(c + first));
}

// The reverse of StoreGridWidths, with the same shift. A stored width of 0 or less becomes 1
// pixel, which keeps the column from vanishing.
void ApplyGridWidths(WGrid& grid, const WListColumns& columns, int first) {
  for (int c = 0; c < columns.GetColumnCount(); ++c)
    grid.setColumnWidth(c + first, std::max(1, columns.GetColumnWidth(c + 1)));
}

void WidenNumberColumns(WGrid& grid, WListColumns& columns, int count) {
  const QFontMetrics metrics(grid.font());
  // Numbers grow with the file: its first and last individuals hold the
  // widest of them.
  constexpr int kSampled = 50;
  for (int c = 1; c <= columns.GetColumnCount(); ++c) {
    const int kind = columns.GetColumnKind(c);
    if (kind != 1 && kind != 2) continue;
    // Any other width is taken as the user's choice. A column widened here no longer has the
    // default width either, so later calls leave it alone.
    if (columns.GetColumnWidth(c) != ColumnKindDefaultWidth(kind)) continue;
    int widest = 0;
    const auto measure = [&](int individual) {
      widest = std::max(widest, metrics.horizontalAdvance(AnsiToQString(columns.GetColumnText(c, individual, 0))));
    };
    for (int i = 1; i <= std::min(count, kSampled); ++i) measure(i);
    // Starts after the first block so that nobody is measured twice. With 120 individuals the
    // loops cover 1 to 50 and 71 to 120; with 70 they cover 1 to 50 and 51 to 70; with 30 the
    // second loop does not run.
    for (int i = std::max(kSampled + 1, count - kSampled + 1); i <= count; ++i) measure(i);
    // The cell's text inset on either side and the grid line.
    const int needed = widest + 2 * 3 + 2;
    if (needed <= columns.GetColumnWidth(c)) continue;
    // Set and grid are changed together, so that storing the grid's widths later gives the same
    // value.
    columns.SetColumnWidth(c, needed);
    grid.setColumnWidth(c - 1, needed);
  }
}

void MoveGridToIndividual(WGrid& grid, WColSortIterator* iterator, int individual, int limit) {
  if (!iterator) return;
  const int row = iterator->RowOfIndividual(individual);
  // The individual is not in the list, or its row lies beyond the limit: the grid keeps its
  // position and selection.
  if (row <= 0 || row > limit) return;
  const int visible = grid.VisibleRowCount();
  if (visible < limit) {
    const int top = grid.TopRow();
    // A row in view does not scroll the grid. With top row 10 and 20 visible rows, row 25 is only
    // selected, while row 40 becomes the top row.
    if (!(row >= top && row <= top + visible)) grid.SetTopRow(row);
  } else {
    // The whole list fits, so it is shown from its first row.
    grid.SetTopRow(1);
  }
  grid.SelectRow(row);
}

// ------------------------------------------------------------- the page

TListPage::TListPage(QWidget* parent) : TViewPage(parent) {
  setObjectName(QStringLiteral("ListPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  top_ = new QWidget(this);
  top_->setObjectName(QStringLiteral("ListTSTopPanel"));
  auto* row = new QHBoxLayout(top_);
  row->setContentsMargins(3, 2, 3, 2);
  quick_find_ = new QPushButton(QStringLiteral("Quick Find"), top_);
  quick_find_->setObjectName(QStringLiteral("SpeedButton7"));
  columns_ = new QPushButton(QStringLiteral("Columns"), top_);
  columns_->setObjectName(QStringLiteral("sbListColumns"));
  columns_->setToolTip(QStringLiteral("Change the columns displays in the list"));
  // Off until a file is shown.
  quick_find_->setEnabled(false);
  columns_->setEnabled(false);
  find_in_list_ = new QCheckBox(QStringLiteral("Move to Active Individual in List"), top_);
  find_in_list_->setObjectName(QStringLiteral("cbFindInList"));
  count_ = new QLabel(top_);
  count_->setObjectName(QStringLiteral("ListCountLab"));
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(quick_find_);
  row->addWidget(columns_);
  row->addWidget(find_in_list_);
  row->addStretch(1);
  row->addWidget(count_);
  layout->addWidget(top_);
  grid_ = new WGrid(this);
  grid_->setObjectName(QStringLiteral("ListIndGrid"));
  grid_->SetSource(&source_);
  layout->addWidget(grid_, 1);

  move_to_active_ = WOptions::GetOptionBool(WOptions::FindInList);
  // setChecked does not emit clicked, so FindInListClicked does not run and the option is not
  // written back.
  find_in_list_->setChecked(move_to_active_);
  connect(find_in_list_, &QCheckBox::clicked, this, [this](bool on) { RunGuarded([this, on] { FindInListClicked(on); }); });
  connect(grid_, &WGrid::HeaderClicked, this, [this](int c) { RunGuarded([this, c] { HeaderClicked(c); }); });
  connect(grid_, &WGrid::RowSelected, this, [this](int r) { selected_row_ = r; });
  connect(grid_, &WGrid::RowActivated, this, [this](int r) {
    const int i = source_.HasFile && r > 0 ? source_.IndividualAt(r) : 0;
    if (i > 0) emit IndividualChosen(i);
  });
  connect(quick_find_, &QPushButton::clicked, this, [this] {
    if (!source_.HasFile || !source_.Iterator) return;
    // The search starts at the selected row's individual; with no selection, or when that lookup
    // gives nothing above 0, it starts at individual 1.
    const int start = selected_row_ > 0 ? source_.IndividualAt(selected_row_) : 1;
    emit QuickFindWanted(start > 0 ? start : 1);
  });
  connect(columns_, &QPushButton::clicked, this, [this] {
    if (lists_ && lists_->ListColumns) emit ColumnsWanted(lists_->ListColumns.get());
  });
}

void TListPage::SetFontSizes(int points, int rowHeight) {
  grid_->SetGridFont(points);
  grid_->SetRowHeight(rowHeight);
  count_->setFont(GridFont(points));
}

void TListPage::ArrangePage(int, int) {
  // The count label keeps to the right edge through the row's layout.
}

void TListPage::ApplyColumnWidths(WViewLists& lists) {
  if (lists.ListColumns) ApplyGridWidths(*grid_, *lists.ListColumns);
}

void TListPage::StoreColumnWidths(WViewLists& lists) {
  // Until the grid has taken on the set's columns, its widths say nothing about them and must not
  // be stored.
  if (lists.ListColumns && grid_->Model().columnCount() == lists.ListColumns->GetColumnCount())
    StoreGridWidths(*grid_, *lists.ListColumns);
}

void TListPage::FillPageLight(const WViewContext& context) {
  // The highlighting decides which rows the Highlighted tab has, so that tab needs a full fill. In
  // the plain list it changes only the colors, and new colors with a repaint are enough.
  if (context.HighlightedMode) {
    FillPage(context);
    return;
  }
  source_.Highlighter = context.Highlighter;
  grid_->Refresh();
}

void TListPage::FillPage(const WViewContext& context) {
  emit QuickHelpWanted(context.HighlightedMode ? 8 : 7);
  lists_ = context.Lists;
  active_ = context.Active;
  const bool file = context.Collection && !context.Loading && lists_ && lists_->ListColumns;
  source_.HasFile = file;
  source_.Loading = context.Loading;
  // Both buttons act on the file's list.
  quick_find_->setEnabled(file);
  columns_->setEnabled(file);
  if (!file) {
    source_.Iterator = nullptr;
    if (lists_) source_.Columns = lists_->ListColumns.get();
    count_->clear();
    // The header shows the set's columns without a file too; columns that
    // come with it take the set's widths, as they do with a file.
    const int columnsBefore = grid_->Model().columnCount();
    grid_->Refresh();
    if (source_.Columns && grid_->Model().columnCount() != columnsBefore) ApplyGridWidths(*grid_, *source_.Columns);
    return;
  }
  WViewLists& lists = *lists_;
  WListColumns& columns = *lists.ListColumns;
  // Taken before source_.Columns is changed below. False on the first fill or after a change in
  // the number of columns; the set's widths are then applied further down.
  const bool hadColumns = source_.Columns == &columns && grid_->Model().columnCount() == columns.GetColumnCount();
  source_.Columns = &columns;
  columns.SetColumnsCollection(context.Collection);
  columns.SetReferenceIndividual(context.Active);
  const int page = context.HighlightedMode ? 13 : 5;
  // Each mode has a flag of its own, so rebuilding one list leaves the other marked. The reference
  // lets the reset below reach the shared array.
  bool& stale = (*context.PageStale)[static_cast<size_t>(page)];
  // A list is built when its flag is set or when it does not exist yet. In Highlighted mode a
  // missing list counts only with a highlighter, since without one there is nothing to build.
  if (stale || (context.HighlightedMode ? !lists.ListHLIterator && context.Highlighter : !lists.ListSortIterator)) {
    // The lists are rebuilt with the loop running: nothing painted meanwhile
    // may read the list that is freed here.
    lists.ListIterator = nullptr;
    source_.Iterator = nullptr;
    columns.SetSortIterator(nullptr);
    // Chosen before the new list is handed over, because SetSortIterator sorts the list by the
    // set's sorted column.
    if (!context.HighlightedMode && WOptions::GetOptionBool(WOptions::SortFirstColumn) && columns.GetColumnCount() > 0)
      columns.SortByColumn(1);
    WBusyCursorScope busy;
    const int count = ViewCountOf(context.Collection);
    if (context.HighlightedMode) {
      // Done even without a highlighter: the old matches go, and the page ends up with no rows.
      lists.ListHLIterator.reset();
      if (context.Highlighter) {
        WWaitScope wait("Calculating.  Please Wait...", false, static_cast<QWidget*>(window()));
        lists.ListHLIterator = std::make_unique<WColHLIterator>(std::string(), context.Highlighter,
                                                                context.Collection, count);
      }
    } else {
      // Freed first, so that the old list and its successor never take up memory together.
      lists.ListSortIterator.reset();
      lists.ListSortIterator = std::make_unique<WColSortIterator>(std::string(), context.Collection, count);
    }
  }
  // Without a highlighter the result is null even if a highlighted list from an earlier fill still
  // exists.
  WColSortIterator* iterator = context.HighlightedMode
                                   ? (context.Highlighter ? static_cast<WColSortIterator*>(lists.ListHLIterator.get()) : nullptr)
                                   : lists.ListSortIterator.get();
  // Cleared only after the building: if that throws, the flag stays set and the next fill tries
  // again.
  stale = false;
  // ListIterator remembers which list the column set was last given. Both modes share the set, so
  // a change of tab or a rebuilt list is handed over and sorted, while filling the same tab again
  // does not sort a second time.
  if (iterator != lists.ListIterator) {
    lists.ListIterator = iterator;
    columns.SetSortIterator(iterator);
  }
  // The highlighted list is shown on white: every row matches.
  source_.Highlighter = context.HighlightedMode ? nullptr : context.Highlighter;
  source_.Iterator = iterator;
  source_.TakeColumns();
  if (!hadColumns) {
    // The grid takes on its columns in Refresh, so the widths can only be applied after it.
    grid_->Refresh();
    ApplyGridWidths(*grid_, columns);
  }
  // Done once for each file, as it measures up to 100 texts per number column. The pointer is only
  // compared, not followed.
  if (numbers_fitted_for_ != context.Collection) {
    numbers_fitted_for_ = context.Collection;
    WidenNumberColumns(*grid_, columns, ViewCountOf(context.Collection));
  }
  if (context.HighlightedMode && WOptions::GetOptionBool(WOptions::ShowHlPanel)) emit LeftPanelWanted(3);
  ShowListCount();
}

void TListPage::ShowListCount() {
  const int n = source_.Iterator ? source_.Iterator->Count() : 0;
  // An existing but empty list shows "0 Individuals"; no list at all shows nothing.
  count_->setText(source_.Iterator ? QStringLiteral("%1 Individuals").arg(n) : QString());
  grid_->Refresh();
  // Comes after Refresh so that RowCount matches the new list; as the limit it lets the grid move
  // to any row.
  if (move_to_active_) MoveListToIndividual(active_, grid_->RowCount());
}

void TListPage::MoveListToIndividual(int individual, int limit) {
  if (!source_.HasFile) return;
  MoveGridToIndividual(*grid_, source_.Iterator, individual, limit);
}

void TListPage::HeaderClicked(int column) {
  if (!source_.HasFile || !source_.Columns) return;
  {
    WBusyCursorScope busy;
    WPumpThrottle throttle;
    // The cursor and the throttle end with this block, before the grid is drawn in its new order.
    source_.Columns->SortByColumn(column + 1);
  }
  grid_->Refresh();
  // The sort has given the active individual another row, so the grid follows it there.
  if (move_to_active_) MoveListToIndividual(active_, grid_->RowCount());
}

void TListPage::FindInListClicked(bool on) {
  move_to_active_ = on;
  if (on) MoveListToIndividual(active_, grid_->RowCount());
  // Kept as an option because the constructor reads it for the check box's first state.
  WOptions::SetOptionBool(WOptions::FindInList, on);
}
