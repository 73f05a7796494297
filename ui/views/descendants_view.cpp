/*
 * Shows an individual's descendants in a grid without keeping rows of its own: the list lives in
 * the iterator of the shared view lists. FillPage takes over the context and passes the root to
 * FillDescendants, which rebuilds the list, takes the column layout and refreshes the grid; the
 * grid then asks for its texts and runs through the Grid methods. The generation limit and the
 * repeat setting travel through the options, so a control stores its value before it signals a
 * change. Colours and indent are read while cells are drawn and need no rebuild.
 */
#include "ui/views/descendants_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/analysis/list_columns.h"
#include "model/individual_lists.h"
#include "model/wait.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"
#include "ui/views/list_view.h"

namespace {
constexpr std::uint32_t kAqua = 0x00FFFF00; // Windows colour: blue and green
}

TDescendantsPage::TDescendantsPage(QWidget* parent) : TViewPage(parent) {
  setObjectName(QStringLiteral("DescendantsPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("panDesTop"));
  auto* row = new QHBoxLayout(top);
  row->setContentsMargins(3, 2, 3, 2);
  columns_ = new QPushButton(QStringLiteral("Columns"), top);
  columns_->setObjectName(QStringLiteral("SpeedButton14"));
  columns_->setToolTip(QStringLiteral("Change the columns displays in the list"));
  columns_->setEnabled(false); // until a file is shown
  show_grid_ = new QCheckBox(QStringLiteral("Grid"), top);
  show_grid_->setObjectName(QStringLiteral("cbDesShowGrid"));
  repeat_ = new QCheckBox(QStringLiteral("Repeat Individuals"), top);
  repeat_->setObjectName(QStringLiteral("cbDesShowDup"));
  indent_ = new QSpinBox(top);
  indent_->setObjectName(QStringLiteral("DesIndentSpinEdit"));
  indent_->setRange(1, 32);
  generations_ = new QSpinBox(top);
  generations_->setObjectName(QStringLiteral("DesGenSpinEdit"));
  generations_->setRange(0, 255);
  generations_label_ = new QLabel(QStringLiteral("Generations"), top);
  generations_label_->setObjectName(QStringLiteral("LabDesGen"));
  row->addWidget(columns_);
  row->addWidget(show_grid_);
  row->addWidget(repeat_);
  row->addWidget(new QLabel(QStringLiteral("Indent:"), top));
  row->addWidget(indent_);
  row->addWidget(generations_);
  row->addWidget(generations_label_);
  row->addStretch(1);
  layout->addWidget(top);
  grid_ = new WGrid(this);
  grid_->setObjectName(QStringLiteral("DesGrid"));
  grid_->SetSource(this);
  layout->addWidget(grid_, 1);

  // The handlers are connected only after the ranges are set. setRange(1, 32) moves a fresh spin
  // box from 0 to 1, and a handler connected earlier would store that 1 as the user's indent.
  connect(columns_, &QPushButton::clicked, this, [this] {
    if (lists_ && lists_->DesListColumns) emit ColumnsWanted(lists_->DesListColumns.get());
  });
  connect(generations_, &QSpinBox::valueChanged, this, [this](int v) { RunGuarded([this, v] { GenerationsChanged(v); }); });
  connect(show_grid_, &QCheckBox::toggled, this, [this](bool on) {
    WOptions::SetOptionBool(WOptions::DesShowLines, on);
    grid_->SetGridLines(on);
  });
  // Repeating individuals changes which rows the list holds, so this asks for more than the light
  // refresh that the indent below gets by with.
  connect(repeat_, &QCheckBox::toggled, this, [this](bool on) {
    WOptions::SetOptionBool(WOptions::DesRepDups, on);
    emit OptionChanged();
  });
  // The indent is used only by GridCellRuns when a row is drawn. The list stays valid, and a light
  // refresh is enough.
  connect(indent_, &QSpinBox::valueChanged, this, [this](int v) {
    indent_value_ = std::min(v, 32);
    WOptions::SetOptionInt(WOptions::DesIndent, indent_value_);
    emit LightRefreshWanted();
  });
  connect(grid_, &WGrid::RowSelected, this, [this](int r) { selected_row_ = r; });
  connect(grid_, &WGrid::RowActivated, this, [this](int r) {
    // Rows are 1-based with the header at 0, and a row without an individual gives 0; neither may
    // raise the signal.
    if (!collection_ || !lists_ || !lists_->DesIterator || r <= 0) return;
    const int i = lists_->DesIterator->GetDesRow(r).Individual;
    if (i > 0) emit IndividualChosen(i);
  });
  // Only the drawing value is taken here. The spin box receives it in SetDescendantsControls, with
  // its signal blocked.
  indent_value_ = std::clamp(WOptions::GetOptionInt(WOptions::DesIndent), 1, 32);
}

void TDescendantsPage::SetDescendantsControls() {
  // Setting a value that is already there raises no change: run each
  // handler once by hand so the label and the options always follow.
  const int generations = std::clamp(WOptions::GetOptionInt(WOptions::DesGenLimit), 0, 255);
  {
    const QSignalBlocker block(generations_);
    generations_->setValue(generations);
  }
  GenerationsChanged(generations);
  const int indent = std::clamp(WOptions::GetOptionInt(WOptions::DesIndent), 1, 32);
  {
    const QSignalBlocker block(indent_);
    indent_->setValue(indent);
  }
  indent_value_ = indent;
  WOptions::SetOptionInt(WOptions::DesIndent, indent);
  // Both blockers last to the end of the method. The grid lines are therefore applied by hand, and
  // the repeat box raises no OptionChanged; the one from GenerationsChanged above is the only one
  // sent here.
  const QSignalBlocker blockGrid(show_grid_);
  show_grid_->setChecked(WOptions::GetOptionBool(WOptions::DesShowLines));
  grid_->SetGridLines(show_grid_->isChecked());
  const QSignalBlocker blockRepeat(repeat_);
  repeat_->setChecked(WOptions::GetOptionBool(WOptions::DesRepDups));
}

// A limit of 0 means no limit: 0 shows "Show ALL Generations", 3 shows "Show 3 Generations". The
// option is stored before the signal because FillDescendants reads the limit from the options, not
// from the spin box.
void TDescendantsPage::GenerationsChanged(int value) {
  generations_label_->setText(value != 0 ? QStringLiteral("Show %1 Generations").arg(value)
                                         : QStringLiteral("Show ALL Generations"));
  WOptions::SetOptionInt(WOptions::DesGenLimit, value);
  emit OptionChanged();
}

void TDescendantsPage::SetFontSizes(int points, int rowHeight) {
  grid_->SetGridFont(points);
  grid_->SetRowHeight(rowHeight);
}

// The tree column has a width option of its own; the columns of the set follow from grid column 1,
// which is the offset passed on. A stored width of 0 is raised to 1.
void TDescendantsPage::ApplyColumnWidths(WViewLists& lists) {
  grid_->setColumnWidth(0, std::max(1, WOptions::GetOptionInt(WOptions::DesNameCol)));
  if (lists.DesListColumns) ApplyGridWidths(*grid_, *lists.DesListColumns, 1);
}

void TDescendantsPage::StoreColumnWidths(WViewLists& lists) {
  if (grid_->Model().columnCount() < 1) return;
  WOptions::SetOptionInt(WOptions::DesNameCol, grid_->ColumnWidth(0));
  // The widths are stored only while the grid still shows this column set: a set of 4 columns
  // needs a grid of 5. After a change of the set and before the next refresh the counts can
  // differ, and widths would land on the wrong columns.
  if (lists.DesListColumns && grid_->Model().columnCount() == lists.DesListColumns->GetColumnCount() + 1)
    StoreGridWidths(*grid_, *lists.DesListColumns, 1);
}

// Leaves the list as it is and only redraws it, with the new highlighter.
void TDescendantsPage::FillPageLight(const WViewContext& context) {
  highlighter_ = context.Highlighter;
  grid_->Refresh();
}

void TDescendantsPage::FillPage(const WViewContext& context) {
  lists_ = context.Lists;
  highlighter_ = context.Highlighter;
  loading_ = context.Loading;
  columns_->setEnabled(context.Collection && !context.Loading);
  if (!context.Collection || context.Loading) {
    // Dropping the collection first makes GridRowCount return 0 and the cell methods return
    // nothing, so rows still held by the iterator are no longer shown.
    collection_ = nullptr;
    FillDescendants(0);
    return;
  }
  if (context.Active <= 0) return;
  collection_ = context.Collection;
  FillDescendants(context.Active);
  emit QuickHelpWanted(6);
}

// Must run again whenever the column set may have changed, because GridCellTabStops answers from
// the stops_ and tabbed_ filled here.
void TDescendantsPage::TakeColumns() {
  ColumnSetTabStops(lists_ ? lists_->DesListColumns.get() : nullptr, stops_, tabbed_);
  PrepareFamilyGraph(lists_ ? lists_->DesListColumns.get() : nullptr);
}

void TDescendantsPage::FillDescendants(int root) {
  if (!lists_) {
    grid_->Refresh();
    return;
  }
  // The iterator is created on first use and belongs to the shared lists, not to the page.
  if (!lists_->DesIterator) lists_->DesIterator = std::make_unique<WDesIterator>();
  // Taken before the refresh, to be compared with the count after it. If the set grew from 3 to 4
  // columns, the grid goes from 4 to 5 and needs its widths applied anew; with an equal count the
  // user's current widths stay.
  const int columnsBefore = grid_->Model().columnCount();
  {
    WBusyCursorScope busy;
    if (lists_->DesListColumns) {
      lists_->DesListColumns->SetColumnsCollection(collection_);
      lists_->DesListColumns->SetReferenceIndividual(root);
    }
    // Without a collection nothing is rebuilt; the row count is 0 in that case anyway.
    if (collection_) {
      lists_->DesIterator->SetDesCollection(collection_);
      lists_->DesIterator->BuildDescendantList(root, WOptions::GetOptionInt(WOptions::DesGenLimit),
                                               WOptions::GetOptionBool(WOptions::DesRepDups));
    }
  }
  // The tab stops must be in place before the refresh, since the grid asks for them when it draws.
  TakeColumns();
  grid_->Refresh();
  if (grid_->Model().columnCount() != columnsBefore) ApplyColumnWidths(*lists_);
}

int TDescendantsPage::GridRowCount() const {
  return collection_ && lists_ && lists_->DesIterator ? std::max(0, lists_->DesIterator->Count()) : 0;
}

int TDescendantsPage::GridColumnCount() const {
  // The extra column is the tree. Grid column 1 is thus column 1 of the set, and captions and
  // texts can be asked for by the grid's own column number.
  return 1 + (lists_ && lists_->DesListColumns ? lists_->DesListColumns->GetColumnCount() : 0);
}

QString TDescendantsPage::GridHeaderText(int column) const {
  if (column == 0) {
    if (lists_ && lists_->DesIterator && collection_)
      return QStringLiteral("Descendants (%1 individuals)").arg(lists_->DesIterator->GetDescendantCount());
    return QStringLiteral("Descendants (0)");
  }
  if (!lists_ || !lists_->DesListColumns) return {};
  std::int32_t mark = 1;
  return AnsiToQString(lists_->DesListColumns->GetColumnCaption(column, false, mark));
}

QString TDescendantsPage::GridHeaderHint() const {
  return lists_ && lists_->DesListColumns
             ? AnsiToQString(lists_->DesListColumns->GetColumnsText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
             : QString();
}

bool TDescendantsPage::GridHasData() const { return collection_ && !loading_; }

QString TDescendantsPage::GridCellText(int row, int column) const {
  if (!collection_ || !lists_ || !lists_->DesIterator) return {};
  const WDesRow r = lists_->DesIterator->GetDesRow(row);
  if (r.Individual <= 0) return {};
  if (column == 0) return QStringLiteral(" "); // drawn as runs
  if (!lists_->DesListColumns) return {};
  // The row's family index goes along because one person can have several rows, one for each
  // spouse family.
  return AnsiToQString(lists_->DesListColumns->GetColumnText(column, r.Individual, r.FamilyIndex));
}

const std::vector<int>* TDescendantsPage::GridCellTabStops(int, int column) const {
  // Unlike the column set, the stop lists count from 0, so grid column 1 uses entry 0. The tree
  // column gives -1 and has no stops.
  const int c = column - 1;
  return c >= 0 && c < static_cast<int>(tabbed_.size()) && tabbed_[static_cast<size_t>(c)]
             ? &stops_[static_cast<size_t>(c)]
             : nullptr;
}

// Builds the tree cell from separately coloured pieces, so that each name carries its own
// highlight. With indent 8, a person of generation 2 in the first of two families starts at 16 and
// reads "3 - Name + Spouse [1 of 2]"; generations count from 0 but are shown from 1.
bool TDescendantsPage::GridCellRuns(int row, int column, WCellRuns& runs) const {
  if (column != 0 || !collection_ || !lists_ || !lists_->DesIterator) return false;
  const WDesRow r = lists_->DesIterator->GetDesRow(row);
  if (r.Individual <= 0) return false;
  auto person = collection_->GetIndividual(r.Individual);
  if (!person) return false;
  runs.Left = indent_value_ * r.Generation;
  const WCellColors plain;
  runs.Runs.push_back({QStringLiteral("%1 - ").arg(r.Generation + 1), plain});
  runs.Runs.push_back({AnsiToQString(person->GetDisplayName()),
                       {RowColorOf(highlighter_, r.Individual), TextColorOf(highlighter_, r.Individual)}});
  // A repeated person gets the mark in place of the spouse, even when the row has a family.
  if (r.Repeated) {
    runs.Runs.push_back({QStringLiteral(" "), plain});
    runs.Runs.push_back({QStringLiteral("(DUPLICATED)"), {kAqua, kWinBlack}});
  } else if (r.FamilyCount != 0 && r.Spouse != 0) {
    QString spouse = AnsiToQString(collection_->GetDisplayNameOf(r.Spouse));
    if (r.FamilyCount > 1) spouse += QStringLiteral(" [%1 of %2]").arg(r.FamilyIndex).arg(r.FamilyCount);
    runs.Runs.push_back({QStringLiteral(" + "), plain});
    runs.Runs.push_back({spouse, {RowColorOf(highlighter_, r.Spouse), TextColorOf(highlighter_, r.Spouse)}});
  }
  return true;
}
