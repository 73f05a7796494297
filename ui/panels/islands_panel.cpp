/*
 * Lists the islands of the open file and applies the chosen one to the collection's analysis. The
 * grid source holds the collection and its loading flag, which the handlers check before they
 * reach the analysis. A new choice goes into the analysis first and IslandChoiceChanged follows,
 * so listeners find it in place. chosen_row_ refers to a variable owned outside, which must
 * outlive the panel.
 */
#include "ui/panels/islands_panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/islands.h"
#include "ui/services/application.h"
#include "ui/controls/grid.h"
#include "ui/services/model_access.h"

void ShowCalculateState(QToolButton* button, bool enabled) {
  button->setEnabled(enabled);
  // Set only when it differs: every idle moment asks again.
  QPalette pal = button->palette();
  // Without a group argument this sets the colour for all groups, so the disabled colour has to be
  // written after it.
  pal.setColor(QPalette::ButtonText, enabled ? Qt::red : Qt::black);
  pal.setColor(QPalette::Disabled, QPalette::ButtonText, Qt::black);
  if (pal != button->palette()) button->setPalette(pal);
}

TIslandsPanel::TIslandsPanel(int& chosenRow, QWidget* parent)
    : QWidget(parent), chosen_row_(chosenRow), count_(new QLabel(this)), calculate_(new QToolButton(this)),
      use_(new QCheckBox(QStringLiteral("Use Islands"), this)), grid_(new WGrid(this)) {
  setObjectName(QStringLiteral("panIslands"));
  count_->setObjectName(QStringLiteral("labIslandCount"));
  calculate_->setObjectName(QStringLiteral("sbLeftPanelCalcIslands"));
  calculate_->setText(QStringLiteral("Calculate"));
  use_->setObjectName(QStringLiteral("cbUseIslands"));
  grid_->setObjectName(QStringLiteral("gridLeftIslands"));
  source_.Columns = 3;
  grid_->SetSource(&source_);
  grid_->SetColumnWidths({34, 52, 46});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(3);
  auto* row = new QHBoxLayout;
  row->addWidget(calculate_);
  row->addWidget(count_, 1);
  layout->addLayout(row);
  layout->addWidget(use_);
  layout->addWidget(grid_, 1);
  ShowCalculateState(calculate_, false);
  use_->setEnabled(false);

  connect(calculate_, &QToolButton::clicked, this, [this] { emit CalculateWanted(); });
  // Uses clicked, which setChecked() does not emit, so ClearChoice can uncheck the box without
  // running UseIslandsClicked.
  connect(use_, &QCheckBox::clicked, this, [this](bool on) { RunGuarded([this, on] { UseIslandsClicked(on); }); });
  connect(grid_, &WGrid::RowSelected, this, [this](int r) { RunGuarded([this, r] { SelectRow(r); }); });
}

void TIslandsPanel::SetCollection(WABSCollection* collection, bool loading) {
  source_.Collection = collection;
  source_.Loading = loading;
  ShowIslandCounts();
}

void TIslandsPanel::FollowCollection(WABSCollection* collection, bool loading) {
  // A calculation finished elsewhere changes neither the pointer nor the loading flag; the count
  // is what reveals it.
  if (collection == source_.Collection && loading == source_.Loading &&
      ComputedIslandCount(collection, loading) == shown_count_)
    return;
  SetCollection(collection, loading);
}

void TIslandsPanel::ShowIslandCounts() {
  const int n = source_.IslandCount();
  shown_count_ = n;
  // Zero is a real count and is shown. With a negative count the label keeps its text while a file
  // is present and is cleared only without one.
  if (n >= 0)
    count_->setText(IslandCountText(n));
  else if (!source_.Collection)
    count_->clear();
  grid_->Refresh();
}

void TIslandsPanel::ClearChoice() {
  chosen_row_ = -1;
  use_->setChecked(false);
  use_->setText(QStringLiteral("Use Islands"));
  SetCollection(nullptr, false);
}

// Needs a collection and a row from 1 to the island count; the callers check both.
void TIslandsPanel::ApplyIsland(int row) {
  WCollectionAnalysis& analysis = CollectionAnalysis(*source_.Collection);
  // Selecting while another island is applied would only clear that one:
  // the new island replaces it.
  analysis.ClearIslandSelection();
  analysis.SelectIsland(row);
  use_->setText(QStringLiteral("Use Island (%1)").arg(row));
}

void TIslandsPanel::SelectRow(int row) {
  if (!source_.Collection || source_.Loading || !use_->isChecked() || row == chosen_row_) return;
  if (row >= 1 && row <= source_.IslandCount()) {
    // Disabled while the listeners refresh the window, so no other row can be picked meanwhile.
    // Disabling takes the keyboard focus away, hence setFocus() afterwards.
    grid_->setEnabled(false);
    ApplyIsland(row);
    emit IslandChoiceChanged();
    grid_->setEnabled(true);
    grid_->setFocus();
  }
  // Written after the signal, so listeners still read the former row. A row outside the range
  // applies nothing but is recorded too.
  chosen_row_ = row;
}

// Does not compare with chosen_row_, because SelectRow records nothing while the box is unchecked.
// After applying island 4, unchecking, picking row 2 and checking again, row 2 is applied and
// stored.
void TIslandsPanel::UseIslandsClicked(bool checked) {
  if (!source_.Collection || source_.Loading) return;
  const int row = grid_->SelectedRow();
  if (checked) {
    if (row >= 1 && row <= source_.IslandCount()) ApplyIsland(row);
  } else {
    use_->setText(QStringLiteral("Use Islands"));
    CollectionAnalysis(*source_.Collection).ClearIslandSelection();
  }
  emit IslandChoiceChanged();
  chosen_row_ = row;
}

void TIslandsPanel::UpdateActions() {
  const bool file = source_.Collection && !source_.Loading;
  // The file test comes first, so the analysis is not reached without a collection or during
  // loading.
  const bool calculated = file && CollectionAnalysis(*source_.Collection).IslandsCalculated();
  ShowCalculateState(calculate_, file && !WOptions::GetOptionBool(WOptions::CalcIslands) && !calculated);
  use_->setEnabled(calculated);
}

void TIslandsPanel::ApplyOptions() { calculate_->setVisible(!WOptions::GetOptionBool(WOptions::CalcIslands)); }
