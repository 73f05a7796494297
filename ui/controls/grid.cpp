#include "ui/controls/grid.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>

namespace {
const QColor kButtonFace(240, 240, 240);
const QColor kEdgeShadow(128, 128, 128);
const QColor kSilver(192, 192, 192);
constexpr int kTextInset = 3;
} // namespace

QColor WinColorToQColor(std::uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QFont GridFont(int pointSize) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize > 0 ? pointSize : 8);
  return font;
}

void WGridModel::SetSource(const WGridSource* source) {
  source_ = source;
  Reload();
}

void WGridModel::Reload() {
  const int rows = source_ ? std::max(0, source_->GridRowCount()) : 0;
  const int columns = source_ ? std::max(0, source_->GridColumnCount()) : 0;
  if (rows != rows_ || columns != columns_) {
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
    return;
  }
  if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
  if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

int WGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int WGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : columns_;
}

QVariant WGridModel::data(const QModelIndex& index, int role) const {
  if (!source_ || !index.isValid() || index.row() >= rows_ || index.column() >= columns_)
    return {};
  if (!source_->GridHasData()) return {};
  const int row = index.row() + 1;
  switch (role) {
  case Qt::DisplayRole:
    return source_->GridCellText(row, index.column());
  case Qt::BackgroundRole:
    return WinColorToQColor(source_->GridCellColors(row, index.column()).Back);
  case Qt::ForegroundRole:
    return WinColorToQColor(source_->GridCellColors(row, index.column()).Text);
  default:
    return {};
  }
}

QVariant WGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !source_) return {};
  if (section < 0 || section >= columns_) return {};
  return source_->GridHeaderText(section);
}

void WGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
  const QRect r = option.rect;
  painter->save();
  const QVariant back = index.data(Qt::BackgroundRole);
  painter->fillRect(r, back.isValid() ? back.value<QColor>() : QColor(Qt::white));
  const QVariant text = index.data(Qt::DisplayRole);
  if (!text.isValid()) { // no data to draw: the row stays plain white
    painter->restore();
    return;
  }
  const QVariant fore = index.data(Qt::ForegroundRole);
  painter->setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
  painter->setFont(option.font);
  const QRect textRect = r.adjusted(kTextInset, 1, 0, 0);
  painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    text.toString());

  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  const bool selected = view && view->currentIndex().isValid() &&
                        view->currentIndex().row() == index.row();
  const int lastColumn = index.model()->columnCount() - 1;
  if (selected) {
    painter->setPen(Qt::black);
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (index.column() == 0) painter->drawLine(r.topLeft(), r.bottomLeft());
    if (index.column() == lastColumn) painter->drawLine(r.topRight(), r.bottomRight());
  } else {
    painter->setPen(kSilver);
    painter->drawLine(r.topRight(), r.bottomRight());
  }
  painter->restore();
}

WGridHeader::WGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMinimumSectionSize(4);
  setStretchLastSection(false);
}

void WGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  painter->save();
  painter->fillRect(rect, kButtonFace);
  painter->setPen(Qt::white);
  painter->drawLine(rect.topLeft(), rect.topRight());
  painter->drawLine(rect.topLeft(), rect.bottomLeft());
  painter->setPen(kEdgeShadow);
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->setPen(Qt::black);
  painter->setFont(font());
  const QString caption =
      model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString()
              : QString();
  painter->drawText(rect.adjusted(kTextInset, 1, -1, -1),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
  painter->restore();
}

WGrid::WGrid(QWidget* parent) : QTableView(parent), header_(new WGridHeader(this)) {
  setHorizontalHeader(header_);
  verticalHeader()->hide();
  setShowGrid(false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setItemDelegate(&delegate_);
  setModel(&model_);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
  SetGridFont(8);
  SetRowHeight(14);
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex&) {
            if (reloading_) return;
            const int row = current.isValid() ? current.row() + 1 : 0;
            if (row == last_selected_) return;
            last_selected_ = row;
            viewport()->update();
            if (row > 0) emit RowSelected(row);
          });
  // A double-click, never the platform's "activate" (a single click on
  // some desktops), which would move the navigator on every click.
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit RowActivated(index.row() + 1);
  });
}

void WGrid::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SelectedRow() > 0) {
    emit RowActivated(SelectedRow());
    return;
  }
  QTableView::keyPressEvent(event);
}

void WGrid::SetSource(const WGridSource* source) {
  reloading_ = true;
  model_.SetSource(source);
  reloading_ = false;
  Refresh();
}

void WGrid::Refresh() {
  const int keep = last_selected_;
  reloading_ = true;
  model_.Reload();
  reloading_ = false;
  const int rows = model_.rowCount();
  if (keep > 0 && rows > 0) {
    const int row = std::min(keep, rows);
    reloading_ = true;
    setCurrentIndex(model_.index(row - 1, 0));
    reloading_ = false;
    last_selected_ = row;
  } else if (rows == 0) {
    last_selected_ = 0;
  }
  viewport()->update();
  header_->viewport()->update();
}

void WGrid::SetGridFont(int pointSize) {
  const QFont font = GridFont(pointSize);
  setFont(font);
  header_->setFont(font);
}

void WGrid::SetRowHeight(int pixels) {
  row_height_ = std::max(4, pixels);
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(row_height_);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  header_->setFixedHeight(row_height_ + 2);
}

void WGrid::SetColumnWidths(const QList<int>& widths) {
  for (int i = 0; i < widths.size(); ++i) setColumnWidth(i, std::max(1, widths[i]));
}

int WGrid::SelectedRow() const { return last_selected_; }

void WGrid::SelectRow(int row) {
  const int rows = model_.rowCount();
  if (rows <= 0) return;
  row = std::clamp(row, 1, rows);
  setCurrentIndex(model_.index(row - 1, 0));
}
