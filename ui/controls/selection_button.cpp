/*
 * Builds a popup menu from a text or a list and keeps the number of the item chosen. Numbers count
 * from 1 and skip separators; an item's number is its place in selectable_ plus one, so the menu
 * and that vector must be filled and emptied together. A click announces BeforeShow and then opens
 * the menu; picking an entry goes through ChooseItem, which emits ItemChange.
 */
#include "ui/controls/selection_button.h"

#include <QAction>
#include <QMenu>

// "a;;b;" gives "a", "" and "b"; an empty text gives no pieces at all.
QStringList SplitItemText(const QString& text) {
  QStringList pieces = text.split(QLatin1Char(';'));
  if (!pieces.isEmpty() && pieces.last().isEmpty()) pieces.removeLast();
  return pieces;
}

namespace {
// "&" in a name is shown as it stands, never as a keyboard mark.
QString Literal(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return out;
}
} // namespace

WSelectionButton::WSelectionButton(QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)) {
  // A long menu (hundreds of children) scrolls in one column of the
  // screen's height instead of spreading into columns past its edge.
  menu_->setStyleSheet(QStringLiteral("QMenu { menu-scrollable: 1; }"));
  setAutoRaise(false);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  connect(this, &QToolButton::clicked, this, &WSelectionButton::PopUp);
}

WSelectionButton::~WSelectionButton() { Clear(); }

// The vector goes first so that it holds no pointers to deleted actions. The chosen number and the
// caption are left as they were.
void WSelectionButton::Clear() {
  selectable_.clear();
  menu_->clear(); // deletes the entries the menu owns
}

void WSelectionButton::SetItemString(const QString& items) {
  item_string_ = items;
  Clear();
  for (const QString& piece : SplitItemText(items)) {
    if (piece == QStringLiteral("-")) {
      menu_->addSeparator();
      continue;
    }
    AddItem(piece);
  }
}

void WSelectionButton::SetItems(const QStringList& items) {
  item_string_ = items.join(QLatin1Char(';'));
  Clear();
  for (const QString& item : items) AddItem(item);
}

void WSelectionButton::AddItem(const QString& caption) {
  auto* action = new QAction(Literal(caption), menu_);
  // Taken before the action is added: in "a;b;-;c" the item "c" gets 3, though it is the fourth
  // entry.
  const int tag = static_cast<int>(selectable_.size()) + 1;
  action->setData(tag);
  connect(action, &QAction::triggered, this, [this, tag] { ChooseItem(tag); });
  menu_->addAction(action);
  selectable_.push_back(action);
}

QString WSelectionButton::ItemText(int n) const {
  if (n < 1 || n > SelectableCount()) return {};
  QString text = selectable_[static_cast<size_t>(n - 1)]->text();
  // Undoes the doubling made for the menu, so "A && B" comes back as "A & B".
  text.replace(QStringLiteral("&&"), QStringLiteral("&"));
  return text;
}

void WSelectionButton::SetCaptionText(const QString& caption) {
  caption_ = caption;
  setText(Literal(caption));
}

// Unlike ChooseItem, this emits no signal and stores even a number out of range.
void WSelectionButton::SetItemSelected(int n) {
  item_selected_ = n;
  if (update_caption_ && n >= 1 && n <= SelectableCount()) SetCaptionText(ItemText(n));
}

void WSelectionButton::ChooseItem(int n) {
  if (n < 1 || n > SelectableCount()) return;
  item_selected_ = n;
  if (update_caption_) SetCaptionText(ItemText(n));
  // Emitted last, so that a listener reads the new number and caption.
  emit ItemChange();
}

void WSelectionButton::PopUp() {
  const QPoint at = mapToGlobal(QPoint(0, 0));
  // Listeners may fill the menu here, which is why emptiness is tested only afterwards.
  emit BeforeShow();
  if (!menu_->isEmpty()) menu_->popup(at);
}
