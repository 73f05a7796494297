#include "ui/controls/grid.h"
#include "ui/services/open_file_check.h"

#include "model/font_table.h"
#include "output/reports/own_font_pieces.h"
#include "ui/services/bidi_text.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <span>
#include <vector>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>

namespace {
const QColor kButtonFace(240, 240, 240);
const QColor kEdgeShadow(128, 128, 128);
const QColor kSilver(192, 192, 192);
constexpr int kTextInset = 3;
// The sort arrow stands this far after its caption.
constexpr int kArrowGap = 5;
} // namespace

QColor WinColorToQColor(std::uint32_t color) {
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QFont GridFont(int pointSize) {
  QFont font(QString::fromLatin1(FontSubstituteFor("Arial").LocalFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize > 0 ? pointSize : 8);
  return font;
}

namespace {
QPixmap MakeArrow(bool up) {
  // A small solid triangle, 9 by 5 pixels, on a transparent ground.
  QPixmap pixmap(9, 5);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QColor(64, 64, 64));
  for (int line = 0; line < 5; ++line) {
    const int y = up ? line : 4 - line;
    p.drawLine(4 - line, y, 4 + line, y);
  }
  return pixmap;
}
} // namespace

const QPixmap& SortUpPixmap() {
  static const QPixmap pixmap = MakeArrow(true);
  return pixmap;
}

const QPixmap& SortDownPixmap() {
  static const QPixmap pixmap = MakeArrow(false);
  return pixmap;
}

namespace {
// One laid-out line and the extent of its glyphs' ink about the baseline
// (top negative, above it).
struct WInkLine {
  QTextLayout Layout;
  QTextLine Line;
  qreal InkTop = 0, InkBottom = 0;
  WInkLine(const QString& text, const QFont& font, QPaintDevice* device) : Layout(text, font, device) {
    // As the painter draws a line: left to right from the left edge.
    QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    Layout.setTextOption(option);
    Layout.setCacheEnabled(true);
    Layout.beginLayout();
    Line = Layout.createLine();
    if (Line.isValid()) Line.setLineWidth(1e6);
    Layout.endLayout();
    for (const QGlyphRun& run : Layout.glyphRuns()) {
      const QRawFont raw = run.rawFont();
      for (quint32 glyph : run.glyphIndexes()) {
        const QRectF box = raw.boundingRect(glyph);
        if (box.isEmpty()) continue;
        InkTop = std::min(InkTop, box.top());
        InkBottom = std::max(InkBottom, box.bottom());
      }
    }
  }
};
} // namespace

namespace {
// Letters every grid font draws itself: Latin with its accents, the IPA and
// modifier letters, and the dashes, quotes and ellipsis of cut texts. Their
// ink never reaches past the font's own Latin letters, so it is measured
// once per font rather than for every cell.
bool DrawnByTheFontItself(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x0300 && (u < 0x2010 || u > 0x2027)) return false;
  }
  return true;
}

// A font's line and its Latin letters' ink about the baseline, kept for the
// last few fonts drawn with: the grids and panels draw in a handful of fonts
// (a panel its name in bold and its dates plain).
struct WLatinLine {
  QFont Font;
  int Dpi = -1;
  qreal Ratio = 0;
  qreal Ascent = 0, InkTop = 0, InkBottom = 0;
};

const WLatinLine& LatinLineOf(const QFont& font, QPaintDevice* device) {
  static std::vector<WLatinLine> known;
  const int dpi = device ? device->logicalDpiY() : 0;
  const qreal ratio = device ? device->devicePixelRatioF() : 1.0;
  for (const WLatinLine& line : known)
    if (line.Dpi == dpi && line.Ratio == ratio && line.Font == font) return line;
  // Capitals with accents above them and letters that reach down.
  static const QString probe = QString::fromUtf8("\u00C5\u00C9\u00D1gjpqy\u00E7");
  const WInkLine ink(probe, font, device);
  if (known.size() >= 8) known.erase(known.begin());
  known.push_back(WLatinLine{font, dpi, ratio, QFontMetricsF(font, device).ascent(), ink.InkTop, ink.InkBottom});
  return known.back();
}

// Where the baseline stands in a row: the font's own place, raised so ink
// reaching down does not pass the row's bottom, never so high that ink above
// the line passes its top.
qreal BaselineIn(const QRect& rect, qreal ascent, qreal inkTop, qreal inkBottom) {
  const qreal top = rect.top();
  const qreal bottom = rect.top() + rect.height();
  const qreal baseline = std::min(top + ascent, std::floor(bottom - inkBottom));
  return std::max(baseline, std::ceil(top - inkTop));
}

// Laid-out lines drawn side by side from the row's left, on one baseline
// placed for the ink of them all; nothing when one could not be laid out.
template <class InkLines>
void DrawInkLines(QPainter& painter, const QRect& rect, qreal ascent, const InkLines& lines) {
  qreal inkTop = 0, inkBottom = 0;
  for (const WInkLine& ink : lines) {
    if (!ink.Line.isValid()) return;
    inkTop = std::min(inkTop, ink.InkTop);
    inkBottom = std::max(inkBottom, ink.InkBottom);
  }
  const qreal baseline = BaselineIn(rect, ascent, inkTop, inkBottom);
  painter.save();
  painter.setClipRect(rect, Qt::IntersectClip);
  qreal x = rect.left();
  for (const WInkLine& ink : lines) {
    ink.Line.draw(&painter, QPointF(x, baseline - ink.Line.ascent()));
    x += ink.Line.horizontalAdvance();
  }
  painter.restore();
}
} // namespace

void DrawRowText(QPainter& painter, const QRect& rect, const QString& text, bool knownToFitItsWidth) {
  if (text.isEmpty() || rect.isEmpty()) return;
  const WLatinLine& line = LatinLineOf(painter.font(), painter.device());
  if (DrawnByTheFontItself(text)) {
    const qreal baseline = BaselineIn(rect, line.Ascent, line.InkTop, line.InkBottom);
    // A clip makes every glyph dearer to draw: set it only for a text that
    // reaches past its room.
    const bool fits = baseline + line.InkBottom <= rect.top() + rect.height() && baseline + line.InkTop >= rect.top() &&
                      (knownToFitItsWidth ||
                       QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text) <= rect.width());
    if (fits) {
      painter.drawText(QPointF(rect.left(), baseline), text);
      return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawText(QPointF(rect.left(), baseline), text);
    painter.restore();
    return;
  }
  // Laid out in pieces where its neutrals meet letters the font lacks, so
  // that they keep the row's font; the pieces stand side by side. Most
  // such texts (Greek, Cyrillic, a script the font holds) are one piece,
  // laid out where it stands.
  const QString ordered = FieldOrderedLine(text);
  const std::vector<qsizetype> cuts = OwnFontCuts(ordered, painter.font());
  if (cuts.empty()) {
    const WInkLine whole(ordered, painter.font(), painter.device());
    DrawInkLines(painter, rect, line.Ascent, std::span<const WInkLine, 1>(&whole, 1));
    return;
  }
  // A layout is neither copied nor moved: the pieces stay where they are made.
  std::deque<WInkLine> pieces;
  for (std::size_t k = 0; k <= cuts.size(); ++k)
    pieces.emplace_back(OwnFontPiece(ordered, cuts, k), painter.font(), painter.device());
  DrawInkLines(painter, rect, line.Ascent, pieces);
}

int RowInkHeight(const QFont& font) {
  // Capitals with accents, descenders, and the letters of the scripts the
  // files hold most often; measured once per font, since every panel and
  // grid asks when it is laid out.
  static QHash<QString, int> known;
  const QString key = font.key();
  if (const auto it = known.constFind(key); it != known.cend()) return *it;
  static const QString probe = QString::fromUtf8("\u00C5\u00C9gjy\u0419\u03A9\u05D3\u6BDB\u5C71\u4E2D");
  WInkLine ink(probe, font, nullptr);
  const int height = static_cast<int>(std::ceil(ink.InkBottom - ink.InkTop));
  known.insert(key, height);
  return height;
}

bool ParseTabStops(const std::string& text, std::vector<int>& stops) {
  stops.clear();
  if (text.empty()) return true;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    bool ok = !item.empty() && item.size() <= 9;
    size_t digits = item[0] == '-' || item[0] == '+' ? 1 : 0;
    if (ok && digits == item.size()) ok = false;
    for (size_t i = digits; ok && i < item.size(); ++i) ok = item[i] >= '0' && item[i] <= '9';
    if (!ok) {
      stops.clear();
      return false;
    }
    if (stops.size() < 100) stops.push_back(std::stoi(item));
    start = end + 1;
  }
  return true;
}

void DrawTabbedText(QPainter& painter, const QRect& rect, int left, const QString& text,
                    const std::vector<int>& stops) {
  const QStringList parts = text.split(QLatin1Char('\t'));
  const QFontMetrics metrics(painter.font());
  int next = rect.left() + left; // where a part without a stop of its own goes
  for (int k = 0; k < parts.size(); ++k) {
    int x = next;
    if (k == 0) x = rect.left() + left;
    else if (static_cast<size_t>(k) <= stops.size()) x = rect.left() + left + stops[static_cast<size_t>(k - 1)];
    DrawRowText(painter, QRect(x, rect.top(), std::max(0, rect.right() - x + 1), rect.height()), parts[k]);
    next = x + metrics.horizontalAdvance(parts[k] + QLatin1Char(' '));
  }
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

namespace {
// A cell's whole text, as drawn in a cell `width` pixels wide: one that
// does not fit ends in "..." rather than in the middle of a letter.
QString CellTextShown(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.elidedText(text, Qt::ElideRight, width - kTextInset - 1);
}
} // namespace

bool WGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                              const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
  // A cut text shows whole in the tooltip; cells drawn at tab stops or as
  // runs, and texts that fit, show none.
  const auto* model = qobject_cast<const WGridModel*>(index.model());
  const WGridSource* source = model ? model->Source() : nullptr;
  const QString text = index.data(Qt::DisplayRole).toString();
  WCellRuns runs;
  const bool plain = source && !source->GridCellTabStops(index.row() + 1, index.column()) &&
                     !source->GridCellRuns(index.row() + 1, index.column(), runs);
  if (plain && CellTextShown(QFontMetrics(option.font), text, option.rect.width()) != text) {
    QToolTip::showText(event->globalPos(), text, view, option.rect);
  } else {
    QToolTip::hideText();
  }
  return true;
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
  painter->setFont(option.font);
  const auto* model = qobject_cast<const WGridModel*>(index.model());
  const WGridSource* source = model ? model->Source() : nullptr;
  const int row = index.row() + 1;
  const QRect textRect = r.adjusted(kTextInset, 1, 0, 0);
  WCellRuns runs;
  if (source && source->GridCellRuns(row, index.column(), runs)) {
    painter->fillRect(r, WinColorToQColor(runs.Fill));
    const QFontMetrics metrics(option.font);
    int x = textRect.left() + runs.Left;
    for (const WTextRun& run : runs.Runs) {
      const int width = metrics.horizontalAdvance(run.Text);
      const QRect runRect(x, r.top(), width, r.height());
      painter->fillRect(runRect.intersected(r), WinColorToQColor(run.Colors.Back));
      painter->setPen(WinColorToQColor(run.Colors.Text));
      DrawRowText(*painter, QRect(x, textRect.top(), width + 1, textRect.height()), run.Text, true);
      x += width;
    }
  } else {
    const QVariant fore = index.data(Qt::ForegroundRole);
    painter->setPen(fore.isValid() ? fore.value<QColor>() : QColor(Qt::black));
    const std::vector<int>* stops = source ? source->GridCellTabStops(row, index.column()) : nullptr;
    if (stops)
      DrawTabbedText(*painter, r.adjusted(0, 1, 0, 0), kTextInset, text.toString(), *stops);
    else
      DrawRowText(*painter, textRect, CellTextShown(QFontMetrics(option.font), text.toString(), r.width()), true);
  }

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
  } else if (grid_lines_) {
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
  const WSortMark mark = source_ ? source_->GridSortMark(logicalIndex) : WSortMark::None;
  const QString caption = ShownCaption(logicalIndex, rect.width());
  DrawRowText(*painter, rect.adjusted(kTextInset, 1, -1, -1), caption);
  if (mark != WSortMark::None) {
    const int x = rect.left() + kTextInset + QFontMetrics(font()).horizontalAdvance(caption) + kArrowGap;
    painter->drawPixmap(x, rect.top() + 3, mark == WSortMark::Up ? SortUpPixmap() : SortDownPixmap());
  }
  painter->restore();
}

QString WGridHeader::FullCaption(int logicalIndex) const {
  return model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

QString WGridHeader::ShownCaption(int logicalIndex, int width) const {
  // A caption wider than its column ends in "..." and keeps room for the
  // sort arrow, which would otherwise fall outside the column.
  const bool sorted = source_ && source_->GridSortMark(logicalIndex) != WSortMark::None;
  const int arrow = sorted ? kArrowGap + SortUpPixmap().width() + 1 : 0;
  return QFontMetrics(font()).elidedText(FullCaption(logicalIndex), Qt::ElideRight,
                                         std::max(0, width - kTextInset - 1 - arrow));
}

bool WGridHeader::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    QString hint = source_ ? source_->GridHeaderHint() : QString();
    if (hint.isEmpty()) {
      // A cut caption shows whole in the tooltip.
      const int section = logicalIndexAt(help->pos());
      if (section >= 0 && ShownCaption(section, sectionSize(section)) != FullCaption(section))
        hint = FullCaption(section);
    }
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, this);
    return true;
  }
  return QHeaderView::event(event);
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
  connect(header_, &QHeaderView::sectionClicked, this, [this](int column) {
    // A header click sorts: none over a file that changed on disk, and one
    // that saw the file change is told at once.
    if (column < 0 || column >= model_.columnCount() || !OpenFileUnchanged()) return;
    emit HeaderClicked(column);
    OpenFileUnchanged();
  });
}

void WGrid::SetGridLines(bool on) {
  delegate_.SetGridLines(on);
  viewport()->update();
}

int WGrid::TopRow() const {
  const int rows = model_.rowCount();
  return rows > 0 ? std::min(rows, verticalScrollBar()->value() + 1) : 0;
}

void WGrid::SetTopRow(int row) {
  verticalScrollBar()->setValue(std::max(0, row - 1));
}

int WGrid::VisibleRowCount() const { return std::max(0, viewport()->height() / row_height_); }

int WGrid::ColumnAtHeader(const QPoint& point) const {
  if (point.y() < 0 || point.y() >= header_->height()) return -1;
  const int columns = model_.columnCount();
  if (columns <= 0) return -1;
  const int x = point.x() + horizontalOffset();
  int right = 0;
  for (int c = 0; c < columns; ++c) {
    right += columnWidth(c);
    if (right > x) return c;
  }
  return columns - 1;
}

void WGrid::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SelectedRow() > 0) {
    emit RowActivated(SelectedRow());
    return;
  }
  QTableView::keyPressEvent(event);
}

WGridSource::~WGridSource() {
  const std::vector<WGrid*> grids = std::move(grids_);
  grids_.clear();
  for (WGrid* grid : grids) grid->DetachSource();
}

WGrid::~WGrid() {
  if (const WGridSource* source = model_.Source()) std::erase(source->grids_, this);
}

// The source is going away: forget it without asking it anything and without
// raising RowSelected (the page that owned it is being torn down).
void WGrid::DetachSource() {
  header_->SetSource(nullptr);
  reloading_ = true;
  model_.SetSource(nullptr);
  reloading_ = false;
}

void WGrid::SetSource(const WGridSource* source) {
  if (const WGridSource* old = model_.Source(); old != source) {
    if (old) std::erase(old->grids_, this);
    if (source) source->grids_.push_back(this);
  }
  header_->SetSource(source);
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
  SetRowHeight(requested_row_height_);
}

void WGrid::SetRowHeight(int pixels) {
  requested_row_height_ = pixels;
  // The height asked for, unless the letters of some script would not fit
  // under the text's 1-pixel inset: then just as much more as they need.
  row_height_ = std::max({4, pixels, RowInkHeight(font()) + 1});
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
