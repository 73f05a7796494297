/*
 * Shows the items of a WListSource without copying them: the model keeps only the row count and
 * asks the source for text and colours when the view needs them. The delegate paints from those
 * answers, and reaches through the model to the source for items drawn in pieces. When the
 * source's contents change, Refresh must be called so that the count and the screen follow.
 * Double-click and Enter both end in ItemActivated with the row.
 */
#include "ui/controls/owner_list.h"
#include "ui/services/bidi_text.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr int kTextInset = 3;
}

// The source is not owned: it must outlive its use here or be replaced, since later painting calls
// into it.
void WListModel::SetSource(const WListSource* source) {
  source_ = source;
  Reload();
}

// A changed count resets the model, which also clears the view's current item. With the same count
// only the contents are reported as changed, so the selection stays on its row, whatever that row
// now shows.
void WListModel::Reload() {
  const int rows = source_ ? std::max(0, source_->ListCount()) : 0;
  if (rows != rows_) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
    return;
  }
  if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
}

int WListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

// While the source has no data each role gives an invalid value, which the delegate takes as a
// blank white row.
QVariant WListModel::data(const QModelIndex& index, int role) const {
  if (!source_ || !index.isValid() || index.row() >= rows_ || !source_->ListHasData()) return {};
  switch (role) {
  case Qt::DisplayRole:
    return source_->ListItemText(index.row());
  case Qt::BackgroundRole:
    return WinColorToQColor(source_->ListItemColors(index.row()).Back);
  case Qt::ForegroundRole:
    return WinColorToQColor(source_->ListItemColors(index.row()).Text);
  default:
    return {};
  }
}

void WListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  const QRect r = option.rect;
  painter->save();
  const QVariant back = index.data(Qt::BackgroundRole);
  painter->fillRect(r, back.isValid() ? back.value<QColor>() : QColor(Qt::white));
  const QVariant text = index.data(Qt::DisplayRole);
  // Leaves before the frame is drawn, so a row without text stays plain even when it is the
  // current one.
  if (!text.isValid()) {
    painter->restore();
    return;
  }
  const QVariant fore = index.data(Qt::ForegroundRole);
  painter->setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
  painter->setFont(option.font);
  const auto* model = qobject_cast<const WListModel*>(index.model());
  std::vector<WListPart> parts;
  if (model && model->Source() && model->Source()->ListItemParts(index.row(), r.width(), parts)) {
    // Each part ends where a later part begins, so a long name never runs
    // under the pieces drawn right of it.
    for (size_t k = 0; k < parts.size(); ++k) {
      int right = r.width();
      // In a row 200 wide, parts at 3 and 120 get 117 and 80 pixels. A part whose successor does
      // not start further right runs to the row's edge.
      if (k + 1 < parts.size() && parts[k + 1].X > parts[k].X) right = parts[k + 1].X;
      painter->drawText(QRect(r.left() + parts[k].X, r.top(), std::max(0, right - parts[k].X), r.height()),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FieldOrderedLine(parts[k].Text));
    }
  } else {
    painter->drawText(r.adjusted(kTextInset, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      FieldOrderedLine(text.toString()));
  }
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  // The frame follows the view's current item, the same one SelectedIndex reports, not the
  // selected state in the style option.
  if (view && view->currentIndex().isValid() && view->currentIndex().row() == index.row()) {
    painter->setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so it is
    // shrunk to stay inside the row.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

QSize WListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  (void)index;
  return QSize(option.rect.width(), item_height_);
}

WOwnerList::WOwnerList(QWidget* parent) : QListView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Lets the view measure one item for all, which holds because the delegate gives the same height
  // for each row.
  setUniformItemSizes(true);
  // The view does not take ownership of the delegate or the model; both are members of this list.
  setItemDelegate(&delegate_);
  setModel(&model_);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
  SetListFont(8);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit ItemActivated(index.row());
  });
}

// Enter is consumed only when an item is selected; otherwise it gets the list view's usual
// handling.
void WOwnerList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SelectedIndex() >= 0) {
    emit ItemActivated(SelectedIndex());
    return;
  }
  QListView::keyPressEvent(event);
}

void WOwnerList::SetSource(const WListSource* source) {
  model_.SetSource(source);
  viewport()->update();
}

void WOwnerList::Refresh() {
  model_.Reload();
  viewport()->update();
}

void WOwnerList::SetListFont(int pointSize) { setFont(GridFont(pointSize)); }

// Heights below 4 pixels are raised to 4. Row positions depend on the height, so the layout is
// redone as well.
void WOwnerList::SetItemHeight(int pixels) {
  delegate_.SetItemHeight(std::max(4, pixels));
  model_.Reload();
  doItemsLayout();
}

int WOwnerList::SelectedIndex() const {
  return currentIndex().isValid() ? currentIndex().row() : -1;
}

// An index out of range is ignored and the present selection stays.
void WOwnerList::SelectIndex(int index) {
  if (index >= 0 && index < model_.rowCount()) setCurrentIndex(model_.index(index));
}

// Ten items of 13 pixels need 10 * 13 + 4 = 134, so a list 133 high overflows and one 134 high
// does not.
bool WOwnerList::Overflows() const { return Count() * ItemHeight() + 4 > height(); }
