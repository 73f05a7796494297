/*
 * Keeps the sign, the kind list and the option panel of a row in step with one condition, and
 * turns it into text and back. The state is the sign plus the list's index: the kind is looked up
 * from the index, and choosing or loading a kind builds its panel anew, while a change of sign
 * only swaps the captions. User actions end in Changed, and edits inside the panel are passed on
 * as that same signal. Loading a text or setting the And/Or value does not raise it, so showing a
 * stored condition is not taken for an edit.
 */
#include "ui/conditions/condition_row.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyle>
#include <QFrame>
#include <QToolButton>
#include <algorithm>
#include <cstdint>

#include "model/analysis/highlight_consts.h"
#include "ui/services/ansi_text.h"
#include "ui/conditions/condition_options.h"

WHLGuiCond::WHLGuiCond(QWidget* parent, const std::vector<int>* kinds, int height)
    : QWidget(parent), kinds_(kinds), negate_(new QToolButton(this)), combo_(new QComboBox(this)) {
  move(1, y());
  resize(width(), height);
  negate_->setGeometry(2, 5, 16, 17);
  negate_->setAutoRaise(true);
  negate_->setFocusPolicy(Qt::NoFocus);
  QFont big = negate_->font();
  big.setPointSize(12);
  negate_->setFont(big);
  combo_->setGeometry(18, 3, std::max(0, width() - 22), 22);
  combo_->setMaxVisibleItems(20);
  // A drop-down list of 20 entries, not a menu over the whole screen.
  combo_->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(negate_, &QToolButton::clicked, this, &WHLGuiCond::NegateClick);
  connect(combo_, &QComboBox::activated, this, &WHLGuiCond::ChooseEntry);
  FillKindList();
  combo_->setCurrentIndex(0);
  SetNegateCaption();
}

void WHLGuiCond::FillKindList() {
  // The captions depend only on the negation (the offered kinds are fixed):
  // a list already holding them is not made again, which a condition string
  // shown at every file's open would otherwise do, captions, widths and all.
  const int filledFor = negated_ ? 1 : 0;
  if (filled_for_ == filledFor) return;
  filled_for_ = filledFor;
  // An index stands for the same kind under both signs, so the choice survives the refill. On the
  // first fill the list is still empty and -1 becomes 0.
  const int selected = std::max(0, combo_->currentIndex());
  const QSignalBlocker quiet(combo_);
  combo_->clear();
  for (int kind : *kinds_) combo_->addItem(AnsiToQString(GetHLCaption(kind, negated_)));
  combo_->setCurrentIndex(std::min(selected, combo_->count() - 1));
  // The list drops down as wide as its longest caption, however narrow the
  // side panel makes the box, so no kind's name is cut in the middle.
  QAbstractItemView* list = combo_->view();
  list->setTextElideMode(Qt::ElideNone);
  list->setMinimumWidth(list->sizeHintForColumn(0) + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        2 * list->frameWidth() + 4);
}

void WHLGuiCond::SetNegateCaption() { negate_->setText(negated_ ? QStringLiteral("-") : QStringLiteral("+")); }

// The list has one entry per element of kinds_, in the same order, so its index also finds the
// kind. With nothing selected the answer is kind 1.
int WHLGuiCond::Kind() const {
  const int index = combo_->currentIndex();
  return index >= 0 && static_cast<std::size_t>(index) < kinds_->size() ? (*kinds_)[static_cast<std::size_t>(index)]
                                                                       : 1;
}

void WHLGuiCond::NegateClick() {
  negated_ = !negated_;
  SetNegateCaption();
  FillKindList();
  emit Changed();
}

void WHLGuiCond::ClearNegate() {
  if (!negated_) return;
  negated_ = false;
  SetNegateCaption();
  FillKindList();
}

void WHLGuiCond::ChooseEntry(int index) {
  if (index < 0 || index >= combo_->count()) return;
  {
    const QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(index);
  }
  BuildOptionPanel(Kind());
  emit Changed();
}

void WHLGuiCond::BuildOptionPanel(int kind) {
  // The old panel goes at once, not through deleteLater, so this must not be reached from a signal
  // the panel itself is still sending.
  delete option_;
  option_ = nullptr;
  // A kind has at most one option.
  if (GetHLOptionCount(kind) < 1) return;
  option_ = CreateHLOption(GetHLOptionType(kind, 1), this);
  if (option_ == nullptr) return;
  // bottom() is the last pixel row inside the box: at y 3 and 22 high that is 24, so the panel
  // starts at 27, two pixels below the box.
  option_->setGeometry(combo_->x(), combo_->geometry().bottom() + 1 + 2, combo_->width(), option_->height());
  // A child made after its parent is on screen stays hidden until it is shown explicitly.
  option_->setVisible(true);
  connect(option_, &WHLABSOption::Changed, this, &WHLGuiCond::Changed);
  option_->SetFindContext(context_);
}

void WHLGuiCond::SetFindContext(const WHLFindContext* context) {
  context_ = context;
  if (option_ != nullptr) option_->SetFindContext(context);
}

WHLConditionRow WHLGuiCond::ConditionRow() const {
  WHLConditionRow row;
  row.Negated = negated_;
  row.Kind = Kind();
  if (option_ != nullptr) row.Param = option_->ReadHLString();
  return row;
}

std::string WHLGuiCond::HLCondStr() const {
  const WHLConditionRow row = ConditionRow();
  // The builder leaves a row without a chosen condition out; the row itself
  // still names its placeholder kind.
  if (row.Kind == 1) return negated_ ? "-1" : "+1";
  return BuildConditionString({row});
}

void WHLGuiCond::SetHLCondStr(const std::string& text) {
  const std::vector<std::string> pieces = SplitHLText(text, ':');
  if (pieces.empty()) {
    const QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(0);
    BuildOptionPanel(1);
    return;
  }
  negated_ = !pieces[0].empty() && pieces[0][0] == '-';
  SetNegateCaption();
  FillKindList();
  std::int32_t kind = 0;
  // INT32_MIN has no positive counterpart, so negating it below would overflow. Like a piece that
  // does not parse, it counts as kind 0.
  if (!ParseHLInt(pieces[0], kind) || kind == INT32_MIN) kind = 0;
  kind = kind < 0 ? -kind : kind;
  // With kinds 1, 2 and 17 on offer, "-17:F" sets the sign, finds kind 17 at index 2 and leaves
  // "F" for the panel.
  const auto at = std::find(kinds_->begin(), kinds_->end(), kind);
  const int index = at == kinds_->end() ? 0 : static_cast<int>(at - kinds_->begin());
  {
    const QSignalBlocker quiet(combo_);
    combo_->setCurrentIndex(index);
  }
  // Asks Kind() instead of using the parsed number: for a kind not on offer the list shows its
  // first entry, and the panel must match that.
  BuildOptionPanel(Kind());
  // The parameter is everything after the first ":" (a text may hold ":").
  const std::size_t colon = text.find(':');
  if (option_ != nullptr && colon != std::string::npos) option_->WriteHLString(text.substr(colon + 1));
}

void WHLGuiCond::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  combo_->setGeometry(combo_->x(), 3, std::max(0, width() - combo_->x() - 4), 22);
  if (option_ != nullptr) option_->setGeometry(combo_->x(), option_->y(), combo_->width(), option_->height());
}

WHLGuiBool::WHLGuiBool(QWidget* parent, int height)
    : QWidget(parent), button_(new QToolButton(this)), left_(new QFrame(this)), right_(new QFrame(this)) {
  move(1, y());
  resize(width(), height);
  button_->setAutoRaise(true);
  button_->setFocusPolicy(Qt::NoFocus);
  button_->setText(QStringLiteral("And"));
  for (QFrame* line : {left_, right_}) {
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
  }
  connect(button_, &QToolButton::clicked, this, &WHLGuiBool::Click);
}

void WHLGuiBool::SetBoolValue(bool value) {
  value_ = value;
  button_->setText(value ? QStringLiteral("And") : QStringLiteral("Or"));
}

void WHLGuiBool::Click() {
  SetBoolValue(!value_);
  emit Changed();
}

void WHLGuiBool::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At a width of 100 the button starts at 33 and ends at 68; the lines run from 4 to 29 and from
  // 72 to 97, each 4 pixels clear of the button.
  const int left = width() / 2 - 17;
  button_->setGeometry(left, 1, 35, 18);
  const int mid = height() / 2;
  left_->setGeometry(4, mid, std::max(0, left - 8), 2);
  right_->setGeometry(left + 35 + 4, mid, std::max(0, left - 8), 2);
}
