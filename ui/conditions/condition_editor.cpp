/*
 * Builds an editor whose rows and And/Or toggles are turned into one condition string and back.
 * The rows and toggles are all made once in the constructor; adding, deleting and loading show,
 * hide and refill them and move rows_in_use_, the count that the layout, the buttons and the
 * string building go by. A change in a row or toggle runs through ChangeHandler, which raises
 * OnChange at once or keeps the change pending, depending on busy_ and apply_mode_.
 */
#include "ui/conditions/condition_editor.h"

#include <QComboBox>
#include <QMetaMethod>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "model/analysis/highlight_string.h"
#include "model/text_measure.h"
#include "ui/conditions/condition_row.h"
#include "ui/services/prompt_service.h"

namespace {
QToolButton* BarButton(QWidget* parent, const QString& caption, int left) {
  auto* b = new QToolButton(parent);
  b->setText(caption);
  b->setGeometry(left, 3, 45, 19);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}
} // namespace

WHLGuiMan::WHLGuiMan(QWidget* parent, std::vector<int> kinds) : QWidget(parent), kinds_(std::move(kinds)) {
  const bool large = IsLargeFonts();
  cond_height_ = large ? 56 : 50;
  bool_height_ = large ? 24 : 20;

  // The rows are small: their controls use the grids' 8-point size.
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  top_bar_ = new QWidget(this);
  add_ = BarButton(top_bar_, QStringLiteral("Add"), 3);
  delete_ = BarButton(top_bar_, QStringLiteral("Delete"), 3 + 45 + 2);
  apply_ = BarButton(top_bar_, QStringLiteral("Apply"), 3 + 2 * (45 + 2));
  connect(add_, &QToolButton::clicked, this, &WHLGuiMan::AddConditionRow);
  connect(delete_, &QToolButton::clicked, this, &WHLGuiMan::DeleteConditionRow);
  connect(apply_, &QToolButton::clicked, this, &WHLGuiMan::ApplyClick);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // LayoutRows sizes the box itself, so the scroll area must not stretch it to the viewport.
  scroll_->setWidgetResizable(false);
  // Made without a parent because setWidget hands its ownership to the scroll area.
  box_ = new QWidget;
  scroll_->setWidget(box_);

  // Rows and toggles alternate down the box. With heights 50 and 20, row 0 is at 1, bools_[0] at
  // 51 and row 1 at 71, so bools_[i] lies below row i and is what BoolRowAt(i + 1) returns.
  for (int i = 0; i < MaxRows; ++i) {
    auto* b = new WHLGuiBool(box_, bool_height_);
    b->move(1, cond_height_ * (i + 1) + i * bool_height_ + 1);
    b->hide();
    connect(b, &WHLGuiBool::Changed, this, &WHLGuiMan::ChangeHandler);
    bools_[static_cast<std::size_t>(i)] = b;
    auto* c = new WHLGuiCond(box_, &kinds_, cond_height_);
    c->move(1, i * cond_height_ + i * bool_height_ + 1);
    c->hide();
    c->SetFindContext(&context_);
    connect(c, &WHLGuiCond::Changed, this, &WHLGuiMan::ChangeHandler);
    conds_[static_cast<std::size_t>(i)] = c;
  }
  UpdateButtons();
  LayoutRows();
}

WHLGuiMan::~WHLGuiMan() = default;

void WHLGuiMan::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  top_bar_->setGeometry(0, 0, width(), 24);
  scroll_->setGeometry(0, 24, width(), std::max(0, height() - 24));
  LayoutRows();
}

void WHLGuiMan::LayoutRows() {
  // The box is as high as the rows in use, so the scroll bar appears only
  // when they do not fit.
  const int n = rows_in_use_;
  // Three rows at heights 50 and 20 need 3 * 50 + 2 * 20 + 2 = 192 pixels. No rows is a case of
  // its own, as the formula would give a negative height.
  const int boxHeight = n == 0 ? 0 : n * cond_height_ + (n - 1) * bool_height_ + 2;
  const bool barNeeded = boxHeight > scroll_->viewport()->height() && scroll_->height() > 0 &&
                         boxHeight > scroll_->height();
  // Leaves 20 pixels for the scroll bar when the box is too high, otherwise 2.
  const int rowWidth = std::max(0, width() - (barNeeded ? 20 : 2));
  box_->resize(rowWidth + 1, boxHeight);
  for (int i = 0; i < n; ++i) {
    WHLGuiCond* c = conds_[static_cast<std::size_t>(i)];
    c->resize(rowWidth, c->height());
    if (i > 0) BoolRowAt(i)->resize(rowWidth, BoolRowAt(i)->height());
  }
}

void WHLGuiMan::ScrollIntoView(QWidget* row) {
  if (row != nullptr) scroll_->ensureWidgetVisible(row, 0, 0);
}

void WHLGuiMan::UpdateButtons() {
  add_->setEnabled(rows_in_use_ < MaxRows);
  delete_->setEnabled(rows_in_use_ > 0);
  apply_->setEnabled(pending_);
  apply_->setVisible(apply_mode_);
  if (apply_mode_) {
    QPalette p = apply_->palette();
    p.setColor(QPalette::ButtonText, pending_ ? Qt::red : Qt::black);
    apply_->setPalette(p);
  }
}

void WHLGuiMan::ChangeHandler() {
  // With nothing connected to OnChange the change is neither raised nor marked pending here; only
  // the buttons are refreshed.
  if (isSignalConnected(QMetaMethod::fromSignal(&WHLGuiMan::OnChange))) {
    // Tested first: apply mode keeps busy_ set, so its changes pend here as well.
    if (busy_) {
      pending_ = true;
      emit OnApply();
    } else if (apply_mode_) {
      pending_ = true;
    } else {
      emit OnChange();
    }
  }
  UpdateButtons();
}

void WHLGuiMan::SetBusy(bool flag) {
  // Ignored in apply mode, where busy_ has to stay set for changes to pend.
  if (apply_mode_) return;
  busy_ = flag;
  if (!flag && pending_) {
    // Cleared before the handler runs: OnChange may make the host busy again, and a change that
    // pends meanwhile must not be wiped afterwards.
    pending_ = false;
    ChangeHandler();
  }
}

void WHLGuiMan::SetApplyMode(bool flag) {
  // Switching in either direction drops a pending change without raising a signal.
  pending_ = false;
  busy_ = flag;
  apply_mode_ = flag;
  UpdateButtons();
}

void WHLGuiMan::ApplyClick() {
  // pending_ is untouched while OnChange is raised and already false when OnApply goes out, so a
  // host asking HasPendingChanges can get different answers in the two handlers.
  emit OnChange();
  pending_ = false;
  emit OnApply();
  UpdateButtons();
}

void WHLGuiMan::AddConditionRow() {
  if (rows_in_use_ >= MaxRows) {
    Prompts().ShowMessage(this, QStringLiteral("Too many conditions.  Max = %1").arg(MaxRows));
    return;
  }
  // rows_in_use_ is still the old count: with two rows shown, toggle 2 appears and conds_[2]
  // becomes the third row.
  if (rows_in_use_ > 0) BoolRowAt(rows_in_use_)->show();
  WHLGuiCond* row = conds_[static_cast<std::size_t>(rows_in_use_)];
  // A row taken into use again starts as a plain condition; the And/Or
  // before it keeps its value.
  row->ClearNegate();
  row->SetHLCondStr(std::string());
  row->show();
  ++rows_in_use_;
  pending_ = true;
  UpdateButtons();
  // The box must have grown before ScrollIntoView, or the new row would lie outside the area that
  // can be scrolled.
  LayoutRows();
  row->KindList()->setFocus();
  ScrollIntoView(row);
  ChangeHandler();
}

void WHLGuiMan::DeleteConditionRow() {
  if (rows_in_use_ == 0) {
    Prompts().ShowMessage(this, QStringLiteral("No more conditions."));
    return;
  }
  // The last row is hidden, not destroyed. Going from three rows to two hides toggle 2 and
  // conds_[2].
  --rows_in_use_;
  if (rows_in_use_ > 0) BoolRowAt(rows_in_use_)->hide();
  conds_[static_cast<std::size_t>(rows_in_use_)]->hide();
  if (rows_in_use_ > 0) ScrollIntoView(conds_[static_cast<std::size_t>(rows_in_use_ - 1)]);
  pending_ = true;
  UpdateButtons();
  ChangeHandler();
  LayoutRows();
}

std::string WHLGuiMan::BuildConditionString() const {
  std::vector<WHLConditionRow> rows;
  for (int i = 0; i < rows_in_use_; ++i) {
    WHLConditionRow row = conds_[static_cast<std::size_t>(i)]->ConditionRow();
    // The last row has no operator after it, so its AndAfter stays as ConditionRow gave it.
    if (i + 1 < rows_in_use_) row.AndAfter = BoolRowAt(i + 1)->BoolValue();
    rows.push_back(std::move(row));
  }
  // The leading :: reaches the free function, which this method's own name hides.
  return ::BuildConditionString(rows);
}

void WHLGuiMan::ShowConditionString(const std::string& text) {
  WHLString parsed;
  parsed.ParseConditions(text);
  const int n = parsed.GetParsedCount();
  if (n > MaxRows) return;
  for (int i = 0; i < MaxRows; ++i) {
    WHLGuiCond* c = conds_[static_cast<std::size_t>(i)];
    if (i < n) {
      c->SetHLCondStr(parsed.GetCondText(i));
      c->show();
    } else {
      c->hide();
    }
    // Toggle i + 1 joins rows i and i + 1: the operator written after
    // condition i.
    WHLGuiBool* b = BoolRowAt(i + 1);
    // With three conditions this holds for i = 0 and 1, showing toggles 1 and 2. At i = 9 it
    // cannot hold, since n is at most 10, so the tenth toggle stays hidden.
    if (i + 1 < n) {
      b->SetBoolValue(parsed.IsAndAfter(i));
      b->show();
    } else {
      b->hide();
    }
  }
  rows_in_use_ = n;
  LayoutRows();
  UpdateButtons();
}

void WHLGuiMan::SetCollection(WABSCollection* collection, WColSortIterator* list1, WColSortIterator* list2,
                              WColSortIterator* list3, WColSortIterator* list4) {
  context_.Collection = collection;
  context_.Lists = {list1, list2, list3, list4};
  // Hidden rows are told as well, so a row added later already has the collection.
  for (WHLGuiCond* c : conds_) c->SetFindContext(&context_);
}

// Replaces the picker inside the shared context_; unlike SetCollection it does not call the rows.
void WHLGuiMan::SetIndividualPicker(WHLFindContext::Picker picker) { context_.PickIndividual = std::move(picker); }

// The kinds are kept in the order written, not by number, and OfferedKinds returns them that way.
WHLGuiColMan::WHLGuiColMan(QWidget* parent)
    : WHLGuiMan(parent, {1,  97, 44, 21, 95, 28, 39, 24, 42, 27, 63, 38, 40, 25, 56, 59, 41, 26, 22, 96,
                         30, 20, 52, 77, 66, 73, 68, 76, 71, 74, 69, 75, 70, 18, 100, 99, 31, 79, 83, 32,
                         80, 84, 35, 33, 81, 85, 34, 82, 86, 72, 67, 12, 2,  3,  8,  9,  4,  5,  6,  7,
                         15, 14, 10, 11, 16, 13, 23, 65, 87, 91, 88, 92, 89, 93, 90, 94, 43, 36, 37, 50,
                         49, 51, 78, 47, 45, 46, 48, 60, 62, 17, 58, 57, 61, 29, 55, 53, 54, 98, 19, 64}) {
  setObjectName(QStringLiteral("HLGuiColMan"));
}

WHLGuiSearchMan::WHLGuiSearchMan(QWidget* parent)
    : WHLGuiMan(parent, {1,  29, 30, 57, 58, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                         17, 18, 19, 20, 97, 59, 98, 39, 24, 40, 25, 41, 26, 42, 27, 28, 31, 79, 83, 32,
                         80, 84, 33, 81, 85, 34, 82, 86, 35, 87, 88, 89, 90, 91, 92, 93, 94, 36, 37, 38,
                         43, 52, 44, 50, 51, 45, 78, 46, 47, 48, 49, 53, 54, 55, 56, 64, 65}) {
  setObjectName(QStringLiteral("HLGuiSearchMan"));
}
