/*
 * Drives a page of two grids: the upper one draws islands through WIslandGridSource, the lower one
 * draws the members of the chosen island through a WColumnSetSource. FillPage copies the context
 * into both sources, has the islands computed if the option allows it, and calls SelectIslandRow
 * when no island is chosen yet. SelectIslandRow creates the member list and hands it to the column
 * set, which sorts it, and to the lower grid's source. That list is owned by WViewLists while set
 * and source hold plain pointers, so both must let go of it before it is replaced.
 */
#include "ui/views/islands_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/services/model_access.h"
#include "ui/services/pump_throttle.h"

bool UpdateIslandCounts(WABSCollection* collection, bool loading, bool force, QWidget* waitParent) {
  if (!collection || loading) return false;
  if (!force && !WOptions::GetOptionBool(WOptions::CalcIslands)) return false;
  WCollectionAnalysis& analysis = CollectionAnalysis(*collection);
  // A repaint or click served while the islands are computed must not
  // start the computation a second time.
  if (analysis.IsCalculatingIslands()) return false;
  WBusyCursorScope busy;
  WWaitScope wait("Calculating Islands.  Please Wait...", false, waitParent);
  // Called for its effect; the number is dropped here and read again through ComputedIslandCount.
  // Cursor and wait window last until the function returns.
  analysis.GetIslandCount();
  return true;
}

QString IslandCountText(int count) {
  return QString::fromStdString(FormatThousands(count)) + QStringLiteral(" islands");
}

// ------------------------------------------------------ the island grid

int ComputedIslandCount(WABSCollection* collection, bool loading) {
  if (!collection || loading) return -1;
  WCollectionAnalysis& analysis = CollectionAnalysis(*collection);
  // Both tests come before GetIslandCount because that call is what sets off the computation in
  // UpdateIslandCounts; a paint that merely asks for the number must not start it.
  if (!analysis.IslandsCalculated() || analysis.IsCalculatingIslands()) return -1;
  return analysis.GetIslandCount();
}

int WIslandGridSource::IslandCount() const { return ComputedIslandCount(Collection, Loading); }

// Both -1 (not computed) and 0 become one row. GridCellText leaves that row blank, since row 1 is
// then above IslandCount().
int WIslandGridSource::GridRowCount() const { return std::max(IslandCount(), 1); }

QString WIslandGridSource::GridHeaderText(int column) const {
  static const char* const captions[4] = {"  #", "# Inds", "# Fams", "1st individual in Island"};
  static const char* const panelCaptions[3] = {" #", "Ind", "Fam"};
  // Columns has to stay at 3 or 4: with 5, column 4 would pass this test and read past the end of
  // captions.
  if (column < 0 || column >= Columns) return {};
  return QString::fromLatin1(Columns == 3 ? panelCaptions[column] : captions[column]);
}

// A count of 0 is data too; only -1 means there is nothing to draw.
bool WIslandGridSource::GridHasData() const { return IslandCount() >= 0; }

QString WIslandGridSource::GridCellText(int row, int column) const {
  // Rows count from 1. The count is -1 without a collection, so this test also protects the
  // dereference of Collection below.
  if (row < 1 || row > IslandCount()) return {};
  WCollectionAnalysis& analysis = CollectionAnalysis(*Collection);
  // The side panel shows plain numbers, the tab thousands separators.
  const auto number = [this](std::int32_t n) {
    return Columns == 3 ? QString::number(n) : QString::fromStdString(FormatThousands(n));
  };
  switch (column) {
  case 0: return QString::number(row);
  case 1: return number(analysis.GetIslandSize(row));
  case 2: return number(analysis.GetIslandMarriageCount(row));
  case 3: {
    const std::int32_t first = analysis.GetIslandFirstIndividual(row);
    // An island that reports no first individual gets an empty cell instead of a name lookup.
    return first > 0 ? AnsiToQString(Collection->GetDisplayNameOf(first)) : QString();
  }
  default: return {};
  }
}

// ------------------------------------------------------------- the page

namespace {
// Builds a strip with the `left` widgets in their given order and `right` at the far edge. The
// callers create the widgets without a parent; setParent hands them to the panel, which deletes
// them with itself.
QWidget* LabelRow(QWidget* parent, const char* name, std::initializer_list<QWidget*> left, QLabel* right) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(panel);
  // The count on the right stays 6 pixels from the panel's edge.
  row->setContentsMargins(3, 2, 6, 2);
  for (QWidget* w : left) {
    w->setParent(panel);
    row->addWidget(w);
  }
  // The stretch takes the spare width, which keeps the label at the right edge when the page is
  // resized.
  row->addStretch(1);
  right->setParent(panel);
  right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(right);
  return panel;
}
} // namespace

TIslandsPage::TIslandsPage(QWidget* parent)
    : TViewPage(parent), calculate_(new QToolButton), export_(new QToolButton), islands_found_(new QLabel),
      columns_(new QPushButton(QStringLiteral("Columns"))), island_individuals_(new QLabel) {
  setObjectName(QStringLiteral("IslandsPage"));
  calculate_->setObjectName(QStringLiteral("sbCalculateIslands"));
  calculate_->setText(QStringLiteral("Calculate"));
  export_->setObjectName(QStringLiteral("sbExportIslands"));
  export_->setText(QStringLiteral("Export Islands"));
  islands_found_->setObjectName(QStringLiteral("labIslandsFound"));
  auto* firstInd = new QLabel(QStringLiteral("Double click on a row to move to 1st individual in island"));
  firstInd->setObjectName(QStringLiteral("labFirstInd"));
  QWidget* top = LabelRow(this, "PanIslandTop", {calculate_, export_, firstInd}, islands_found_);

  columns_->setObjectName(QStringLiteral("SpeedButton15"));
  columns_->setToolTip(QStringLiteral("Change the columns displays in the list"));
  columns_->setEnabled(false); // until a file is shown
  island_individuals_->setObjectName(QStringLiteral("labIslandIndividuals"));
  auto* below = new QLabel(QStringLiteral("Below is a list of Individuals in the selected Island above"));
  QWidget* bottomTop = LabelRow(this, "PanIslandBottomTop", {columns_, below}, island_individuals_);

  island_grid_ = new WGrid(this);
  island_grid_->setObjectName(QStringLiteral("IslandGrid"));
  // The grid gets the address of a member of the page, so what FillPage later changes in the
  // source shows at the next Refresh without setting it again.
  island_grid_->SetSource(&island_source_);
  island_grid_->SetColumnWidths({40, 60, 60, 450});
  island_grid_->Header()->setSectionResizeMode(QHeaderView::Fixed);
  member_grid_ = new WGrid(this);
  member_grid_->setObjectName(QStringLiteral("IslandGridInd"));
  member_grid_->SetSource(&member_source_);

  auto* bottom = new QWidget(this);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  bottomLayout->setSpacing(0);
  bottomLayout->addWidget(bottomTop);
  bottomLayout->addWidget(member_grid_, 1);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->setObjectName(QStringLiteral("IslandSplitter"));
  split->setChildrenCollapsible(false);
  split->addWidget(island_grid_);
  split->addWidget(bottom);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(split, 1);

  connect(calculate_, &QToolButton::clicked, this, [this] { emit CalculateWanted(); });
  connect(export_, &QToolButton::clicked, this, [this] { emit ExportWanted(); });
  connect(columns_, &QPushButton::clicked, this, [this] {
    // The set is looked up at the time of the click, because each FillPage may bring other lists.
    if (lists_ && lists_->IslandListColumns) emit ColumnsWanted(lists_->IslandListColumns.get());
  });
  connect(island_grid_, &WGrid::RowSelected, this, [this](int r) { RunGuarded([this, r] { SelectIslandRow(r); }); });
  connect(island_grid_, &WGrid::RowActivated, this, [this](int) {
    // The row that comes with the signal is not used: the jump goes to the island last taken by
    // SelectIslandRow. A count of -1 also covers a missing collection, so the dereference below
    // needs a file.
    if (island_source_.IslandCount() < 0 || selected_island_row_ <= 0) return;
    const int first = CollectionAnalysis(*island_source_.Collection).GetIslandFirstIndividual(selected_island_row_);
    if (first > 0) emit IndividualChosen(first);
  });
  connect(member_grid_, &WGrid::RowSelected, this, [this](int r) { member_row_ = r; });
  connect(member_grid_, &WGrid::RowActivated, this, [this](int r) {
    // Without a file, or for row 0 and below, the individual is 0 and no signal goes out.
    const int i = member_source_.HasFile && r > 0 ? member_source_.IndividualAt(r) : 0;
    if (i > 0) emit IndividualChosen(i);
  });
  connect(member_grid_, &WGrid::HeaderClicked, this,
          [this](int c) { RunGuarded([this, c] { MemberHeaderClicked(c); }); });
}

void TIslandsPage::SetFontSizes(int points, int rowHeight) {
  member_grid_->SetGridFont(points);
  member_grid_->SetRowHeight(rowHeight);
}

void TIslandsPage::ForgetSelections() {
  // Row 0 stands for no choice. SelectIslandRow returns early for the row it already shows, so
  // only this reset lets the same row number be loaded again, and FillPage picks an island itself
  // when it finds 0.
  selected_island_row_ = 0;
  member_row_ = 0;
}

void TIslandsPage::ApplyColumnWidths(WViewLists& lists) {
  if (lists.IslandListColumns) ApplyGridWidths(*member_grid_, *lists.IslandListColumns);
}

void TIslandsPage::StoreColumnWidths(WViewLists& lists) {
  // With a different number of columns the grid's widths belong to another layout, and storing
  // them would spoil the set's own.
  if (lists.IslandListColumns && member_grid_->Model().columnCount() == lists.IslandListColumns->GetColumnCount())
    StoreGridWidths(*member_grid_, *lists.IslandListColumns);
}

void TIslandsPage::ApplyOptions(int fileKind) {
  // With the option on, FillPage computes the islands itself and the button has nothing to add.
  calculate_->setVisible(!WOptions::GetOptionBool(WOptions::CalcIslands));
  // The export writes GEDCOM only; its command's rule governs it later.
  export_->setEnabled(fileKind == FileKindGEDCOM);
}

void TIslandsPage::ShowIslandCounts() {
  // There are three outcomes: a count of 0 or more is written, a missing collection clears the
  // label, and a file whose count is -1 leaves the label as it stands.
  const int n = island_source_.IslandCount();
  if (n >= 0)
    islands_found_->setText(IslandCountText(n));
  else if (!island_source_.Collection)
    islands_found_->clear();
  island_grid_->Refresh();
}

// The sources take the new context before anything is computed, because paints served during the
// computation read them.
void TIslandsPage::FillPage(const WViewContext& context) {
  lists_ = context.Lists;
  island_source_.Collection = context.Collection;
  island_source_.Loading = context.Loading;
  const bool file = HasFile(context);
  member_source_.HasFile = file && lists_ && lists_->IslandListColumns;
  member_source_.Loading = context.Loading;
  member_source_.Highlighter = context.Highlighter;
  if (lists_) member_source_.Columns = lists_->IslandListColumns.get();
  columns_->setEnabled(file && lists_);
  if (!file || !lists_) {
    // The member list was freed with the file.
    member_source_.Iterator = nullptr;
    // With no row chosen, the next file starts by picking an island afresh.
    selected_island_row_ = 0;
    islands_found_->clear();
    island_individuals_->clear();
    island_grid_->Refresh();
    member_grid_->Refresh();
    return;
  }
  // Not forced: with CalcIslands off this does nothing, and the grid keeps its single empty row
  // until the islands are computed.
  UpdateIslandCounts(context.Collection, context.Loading, false, static_cast<QWidget*>(window()));
  ShowIslandCounts();
  if (context.PageStale) {
    // A reference, so that clearing the flag below reaches the array shared through the context.
    bool& stale = (*context.PageStale)[6];
    if (stale) {
      // A new file or another island choice: the list starts over at the
      // biggest island, and its members are read again.
      selected_island_row_ = 0;
      stale = false;
      // The chosen row was set to 0 first so that a RowSelected sent from here is not dropped as
      // already shown. If SelectIslandRow has run that way, the row is no longer 0 and the test
      // below does not load the members twice.
      island_grid_->SelectRow(1);
    }
  }
  // The members of the island on the grid's current row (the first once
  // the islands are computed).
  if (selected_island_row_ == 0 && island_source_.IslandCount() > 0)
    SelectIslandRow(std::max(island_grid_->SelectedRow(), 1));
  // Read from the owner again, since SelectIslandRow is skipped when an island was already chosen.
  member_source_.Iterator = lists_->IslandIterator.get();
  if (WListColumns* columns = lists_->IslandListColumns.get()) {
    // Compared before Refresh brings the grid to the new column count. Only a changed count, say
    // from 5 to 6, takes the set's widths below; otherwise the widths now in the grid stay.
    const bool hadColumns = member_grid_->Model().columnCount() == columns->GetColumnCount();
    columns->SetColumnsCollection(context.Collection);
    columns->SetReferenceIndividual(context.Active);
    // Has to follow SetColumnsCollection: the family links are prepared from the collection the
    // set holds.
    member_source_.TakeColumns();
    member_grid_->Refresh();
    if (!hadColumns) ApplyGridWidths(*member_grid_, *columns);
  }
  island_grid_->Refresh();
  member_grid_->Refresh();
  emit QuickHelpWanted(9);
}

void TIslandsPage::SelectIslandRow(int row) {
  if (!island_source_.Collection || island_source_.Loading || !lists_) return;
  // Choosing the shown island again would rebuild and sort the same list for nothing.
  if (row == selected_island_row_ || island_source_.IslandCount() < 0) return;
  WBusyCursorScope busy;
  // Set before the sort, which lets the loop run: a second request for this row meanwhile ends at
  // the test above.
  selected_island_row_ = row;
  WListColumns* columns = lists_->IslandListColumns.get();
  // The set lets go of the old list before it is freed.
  if (columns) columns->SetSortIterator(nullptr);
  member_source_.Iterator = nullptr;
  // The assignment frees the previous member list, which is why the set and the source were given
  // null just before.
  lists_->IslandIterator = CollectionAnalysis(*island_source_.Collection).CreateIslandIterator(row);
  WIslandIterator* members = lists_->IslandIterator.get();
  island_individuals_->clear();
  if (members) {
    island_individuals_->setText(QString::fromStdString(FormatThousands(members->Count())) +
                                 QStringLiteral(" Individuals"));
    if (columns) {
      // Sorting lets the loop run: the island list takes no clicks meanwhile.
      // Taking the list sorts it by the set's sorted column.
      const bool focused = island_grid_->hasFocus();
      island_grid_->setEnabled(false);
      // With the list in place the grid knows its row count during the sort, while GridHasData
      // stays false as long as IsSortRunning() is true.
      member_source_.Iterator = members;
      columns->SetSortIterator(members);
      island_grid_->setEnabled(true);
      // Disabling a widget takes the keyboard focus from it, so the focus is given back, but only
      // if the grid had it.
      if (focused) island_grid_->setFocus();
    }
  }
  // Covers the case without a column set, and a null result, which leaves the lower grid with no
  // rows.
  member_source_.Iterator = members;
  // A row of the previous island's list means nothing in the new one.
  member_row_ = 0;
  member_grid_->Refresh();
}

void TIslandsPage::MemberHeaderClicked(int column) {
  if (!member_source_.HasFile || !member_source_.Columns) return;
  {
    WBusyCursorScope busy;
    // As the List's header: the sort's many requests to run the loop reach
    // it only as often as time passes.
    WPumpThrottle throttle;
    // The grid counts columns from 0 and the set from 1, so a click on header 2 sorts by column 3.
    member_source_.Columns->SortByColumn(column + 1);
  }
  member_grid_->Refresh();
}
