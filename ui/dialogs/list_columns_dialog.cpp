/*
 * Lets the user pick and order list columns by moving them between a master list and a chosen
 * list. The state is held in available_, a flag per display position, and chosen_, the positions
 * in column order; each position from 1 up is in exactly one of them. The handlers change that
 * state, rebuild both list widgets from it, restore a current row where one is wanted and then
 * refresh the buttons. The widgets are only a view, and GetColumnList reads chosen_ alone.
 */
#include "ui/dialogs/list_columns_dialog.h"
#include "ui/controls/help_key.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "model/analysis/list_columns.h"
#include "ui/services/ansi_text.h"

namespace {
// Display positions run from 1 to this value, so available_ needs one entry more than it, with
// slot 0 unused.
constexpr int kKinds = WListColumns::MaxColumns;

QToolButton* Arrow(QWidget* parent, const QString& name, const QString& text, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setText(text);
  b->setToolTip(hint);
  b->setFixedSize(32, 26);
  return b;
}
} // namespace

// The set is held by reference and asked for captions on every refill, so it must outlive the
// dialog.
TdlgListColumns::TdlgListColumns(QWidget* owner, const WListColumns& set) : QDialog(owner), set_(set) {
  setObjectName(QStringLiteral("dlgListColumns"));
  setWindowTitle(QStringLiteral("List Columns"));
  InstallHelpKey(this, 2050);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  lbSource = new QListWidget(this);
  lbSource->setObjectName(QStringLiteral("lbSource"));
  lbDest = new QListWidget(this);
  lbDest->setObjectName(QStringLiteral("lbDest"));
  for (QListWidget* list : {lbSource, lbDest}) list->setMinimumSize(250, 320);
  labSourceCount = new QLabel(this);
  labDestCount = new QLabel(this);
  for (QLabel* label : {labSourceCount, labDestCount}) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  sbRight = Arrow(this, QStringLiteral("sbRight"), QStringLiteral(">"), QStringLiteral("Move column to the right"));
  sbLeft = Arrow(this, QStringLiteral("sbLeft"), QStringLiteral("<"), QStringLiteral("Move column to the left"));
  sbAllRight = Arrow(this, QStringLiteral("sbAllRight"), QStringLiteral(">>"), QStringLiteral("Move all columns to the right"));
  sbAllLeft = Arrow(this, QStringLiteral("sbAllLeft"), QStringLiteral("<<"), QStringLiteral("Move all columns to the left"));
  sbUp = Arrow(this, QStringLiteral("sbUp"), QString(), QStringLiteral("Move column up in list"));
  sbUp->setArrowType(Qt::UpArrow);
  sbDown = Arrow(this, QStringLiteral("sbDown"), QString(), QStringLiteral("Move column down in list"));
  sbDown->setArrowType(Qt::DownArrow);
  butOK = new QPushButton(QStringLiteral("OK"), this);
  butOK->setDefault(true);
  butCancel = new QPushButton(QStringLiteral("Cancel"), this);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Master List"), this), 0, 0);
  // Shares the cell with the heading; the right alignment keeps the two apart.
  grid->addWidget(labSourceCount, 0, 0, Qt::AlignRight);
  grid->addWidget(new QLabel(QStringLiteral("Columns Displayed"), this), 0, 2);
  grid->addWidget(labDestCount, 0, 2, Qt::AlignRight);
  grid->addWidget(lbSource, 1, 0);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  for (QToolButton* b : {sbRight, sbLeft, sbAllRight, sbAllLeft}) middle->addWidget(b);
  middle->addStretch();
  grid->addLayout(middle, 1, 1);
  grid->addWidget(lbDest, 1, 2);
  auto* side = new QVBoxLayout;
  side->addStretch();
  side->addWidget(sbUp);
  side->addWidget(sbDown);
  side->addStretch();
  grid->addLayout(side, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(butOK);
  buttons->addWidget(butCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(sbRight, &QToolButton::clicked, this, &TdlgListColumns::sbRightClick);
  connect(sbLeft, &QToolButton::clicked, this, &TdlgListColumns::sbLeftClick);
  connect(sbAllRight, &QToolButton::clicked, this, &TdlgListColumns::sbAllRightClick);
  connect(sbAllLeft, &QToolButton::clicked, this, &TdlgListColumns::sbAllLeftClick);
  connect(sbUp, &QToolButton::clicked, this, &TdlgListColumns::sbUpClick);
  connect(sbDown, &QToolButton::clicked, this, &TdlgListColumns::sbDownClick);
  // The handler ignores the item that was clicked and works on the current row, just as the button
  // does.
  connect(lbSource, &QListWidget::itemDoubleClicked, this, &TdlgListColumns::sbRightClick);
  connect(lbDest, &QListWidget::itemDoubleClicked, this, &TdlgListColumns::sbLeftClick);
  // This can also fire while FillColumnLists is clearing a list, when the buttons are judged on
  // half-built contents. That is why the handlers call UpdateColumnButtons again at their end.
  connect(lbSource, &QListWidget::currentRowChanged, this, &TdlgListColumns::UpdateColumnButtons);
  connect(lbDest, &QListWidget::currentRowChanged, this, &TdlgListColumns::UpdateColumnButtons);
  connect(butOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The order matters: the lists are filled from the loaded state, and a row can be selected only
  // once the lists have items.
  LoadChosenColumns();
  FillColumnLists();
  Reselect(lbSource, 0);
  Reselect(lbDest, 0);
  UpdateColumnButtons();
}

void TdlgListColumns::LoadChosenColumns() {
  available_.fill(true);
  chosen_.clear();
  // The set was read from the settings: a kind that is not in the table,
  // or one that is there twice, is left out rather than shown wrongly.
  for (int column = 1; column <= set_.GetColumnCount(); ++column) {
    const int p = WListColumns::DisplayPositionOfKind(set_.GetColumnKind(column));
    // A cleared flag means the position is already chosen, so positions 4, 9, 4 load as 4, 9.
    if (p < 1 || p > kKinds || !available_[static_cast<size_t>(p)]) continue;
    available_[static_cast<size_t>(p)] = false;
    chosen_.push_back(p);
  }
}

// Rebuilds both widgets and so loses their current rows. A handler that wants to keep its place
// must read the row before this call and use Reselect after it.
void TdlgListColumns::FillColumnLists() {
  const auto caption = [this](int p) {
    return AnsiToQString(set_.GetKindCaption(WListColumns::KindAtDisplayPosition(p), true));
  };
  lbSource->clear();
  for (int p = 1; p <= kKinds; ++p)
    if (available_[static_cast<size_t>(p)]) lbSource->addItem(caption(p));
  lbDest->clear();
  for (int p : chosen_) lbDest->addItem(caption(p));
  labSourceCount->setText(QStringLiteral("%1 Items").arg(lbSource->count()));
  labDestCount->setText(QStringLiteral("%1 Items").arg(lbDest->count()));
}

// Turns a row of lbSource into a display position by counting the set flags. With position 3
// already chosen, rows 0, 1 and 2 are positions 1, 2 and 4. This holds only while lbSource is
// filled in ascending position order.
int TdlgListColumns::AvailablePositionAt(int i) const {
  if (i < 0) return -1;
  int seen = 0;
  for (int p = 1; p <= kKinds; ++p)
    if (available_[static_cast<size_t>(p)] && seen++ == i) return p;
  return -1;
}

void TdlgListColumns::Reselect(QListWidget* list, int i) {
  if (list->count() == 0) return;
  if (i < 0) i = 0;
  // After the last of five rows is moved away, row 4 becomes row 3, the new last one.
  if (i >= list->count()) i = list->count() - 1;
  list->setCurrentRow(i);
}

// The dialog works in display positions, but the result is in kinds, so each position is
// translated back here.
std::string TdlgListColumns::GetColumnList() const {
  std::string text;
  for (int p : chosen_) {
    if (!text.empty()) text += ',';
    text += std::to_string(WListColumns::KindAtDisplayPosition(p));
  }
  return text;
}

void TdlgListColumns::sbRightClick() {
  const int i = lbSource->currentRow();
  const int p = AvailablePositionAt(i);
  if (p < 0) return;
  available_[static_cast<size_t>(p)] = false;
  // A moved column goes to the end of the chosen order. Reselecting the same row then lands on the
  // next available column, so repeated clicks move a run of them.
  chosen_.push_back(p);
  FillColumnLists();
  Reselect(lbSource, i);
  UpdateColumnButtons();
}

void TdlgListColumns::sbAllRightClick() {
  // Columns already chosen keep their places and the rest follow in master order: 5, 2 becomes 5,
  // 2, 1, 3, 4 and so on. The flags must be read before they are cleared.
  for (int p = 1; p <= kKinds; ++p)
    if (available_[static_cast<size_t>(p)]) chosen_.push_back(p);
  available_.fill(false);
  FillColumnLists();
  // No row is reselected, so the buttons that need a current row are off until there is one.
  UpdateColumnButtons();
}

void TdlgListColumns::sbLeftClick() {
  const int i = lbDest->currentRow();
  if (i < 0 || i >= static_cast<int>(chosen_.size())) return;
  // Rows of lbDest match the indexes of chosen_ directly. The flag is set before the erase, since
  // the position is read from the entry about to go, and the column returns to its master place.
  available_[static_cast<size_t>(chosen_[static_cast<size_t>(i)])] = true;
  chosen_.erase(chosen_.begin() + i);
  FillColumnLists();
  Reselect(lbDest, i);
  UpdateColumnButtons();
}

void TdlgListColumns::sbAllLeftClick() {
  available_.fill(true);
  chosen_.clear();
  FillColumnLists();
  UpdateColumnButtons();
}

void TdlgListColumns::sbUpClick() {
  const int i = lbDest->currentRow();
  // Covers both no current row (-1) and the first row, which has nothing above it.
  if (i < 1 || i >= static_cast<int>(chosen_.size())) return;
  std::swap(chosen_[static_cast<size_t>(i)], chosen_[static_cast<size_t>(i - 1)]);
  FillColumnLists();
  // The selection follows the moved column, so repeated clicks carry it further up.
  Reselect(lbDest, i - 1);
  UpdateColumnButtons();
}

void TdlgListColumns::sbDownClick() {
  const int i = lbDest->currentRow();
  // The last row has no neighbour below to swap with.
  if (i < 0 || i + 1 >= static_cast<int>(chosen_.size())) return;
  std::swap(chosen_[static_cast<size_t>(i)], chosen_[static_cast<size_t>(i + 1)]);
  FillColumnLists();
  Reselect(lbDest, i + 1);
  UpdateColumnButtons();
}

// Uses the same bounds as the handlers. With three columns chosen and row 2 current, up is enabled
// and down is not.
void TdlgListColumns::UpdateColumnButtons() {
  const int source = lbSource->currentRow();
  const int dest = lbDest->currentRow();
  const int chosen = static_cast<int>(chosen_.size());
  sbRight->setEnabled(source >= 0 && source < lbSource->count());
  // Slot 0 is skipped because fill(true) sets it as well; counting it would keep the button
  // enabled with no column left to move.
  sbAllRight->setEnabled(std::any_of(available_.begin() + 1, available_.end(), [](bool b) { return b; }));
  sbLeft->setEnabled(dest >= 0 && dest < chosen);
  sbUp->setEnabled(dest >= 1 && dest < chosen);
  sbDown->setEnabled(dest >= 0 && dest + 1 < chosen);
  sbAllLeft->setEnabled(chosen > 0);
}
