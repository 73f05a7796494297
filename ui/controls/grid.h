#pragma once
// The one grid of the viewer. Every grid of every view is a WGrid: a table
// view, a model that asks a data source for the cells on screen, and one
// delegate that draws the system's grid look. Views differ only in the
// source they give it (columns and cell texts).
#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdint>
#include <vector>

// A Windows colour value (0x00BBGGRR) as a QColor.
QColor WinColorToQColor(std::uint32_t color);
constexpr std::uint32_t kWinWhite = 16777215;
constexpr std::uint32_t kWinBlack = 0;

struct WCellColors {
  std::uint32_t Back = kWinWhite;
  std::uint32_t Text = kWinBlack;
};

// One run of a cell drawn in pieces (the Descendants tree): its text on
// its own colours, drawn right after the previous run.
struct WTextRun {
  QString Text;
  WCellColors Colors;
};

// A cell drawn as runs: the first starts `Left` pixels in from the usual
// 3-pixel inset; the rest of the cell is filled with `Fill`.
struct WCellRuns {
  int Left = 0;
  std::vector<WTextRun> Runs;
  std::uint32_t Fill = kWinWhite;
};

// Sort marks of a header cell.
enum class WSortMark { None, Up, Down };

class WGrid;

// What a grid asks for. Rows are numbered from 1 (the header is not a row);
// columns from 0. A source that goes away first tells the grids showing it,
// so a grid that outlives its source (a page's header still being measured
// while the page is torn down) asks nothing of it.
class WGridSource {
public:
  WGridSource() = default;
  WGridSource(const WGridSource&) {}
  WGridSource& operator=(const WGridSource&) { return *this; }
  virtual ~WGridSource();
  virtual int GridRowCount() const = 0;
  virtual int GridColumnCount() const = 0;
  virtual QString GridHeaderText(int column) const = 0;
  virtual QString GridCellText(int row, int column) const = 0;
  virtual WCellColors GridCellColors(int row, int column) const {
    (void)row;
    (void)column;
    return {};
  }
  // False while there is nothing to draw (no file, a file being read):
  // every data row is then plain white.
  virtual bool GridHasData() const { return true; }
  // The arrow drawn after a header caption (the sorted column).
  virtual WSortMark GridSortMark(int column) const {
    (void)column;
    return WSortMark::None;
  }
  // The hint shown while the mouse is over the header row; empty: none.
  virtual QString GridHeaderHint() const { return {}; }
  // Pixel offsets at which the tab-separated parts of a cell are drawn
  // (part k at offset k + 3; part 0 at 3). Null: the text is drawn whole.
  // Sources parse their stops when they are filled, never while painting.
  virtual const std::vector<int>* GridCellTabStops(int row, int column) const {
    (void)row;
    (void)column;
    return nullptr;
  }
  // True when the cell is drawn as coloured runs instead of its text.
  virtual bool GridCellRuns(int row, int column, WCellRuns& runs) const {
    (void)row;
    (void)column;
    (void)runs;
    return false;
  }

private:
  friend class WGrid;
  mutable std::vector<WGrid*> grids_; // the grids showing this source
};

// Draws a text split at tabs at the given stops, from `left`: part 0 at
// left, part k at left + stop k. Parts beyond the stops follow the part
// before them, one space apart.
void DrawTabbedText(QPainter& painter, const QRect& rect, int left, const QString& text,
                    const std::vector<int>& stops);
// Parses a header row's tab-stop list ("60,120"): comma-separated decimal
// pixel offsets, at most 100. False, with the stops cleared, when an entry
// is not a decimal integer.
bool ParseTabStops(const std::string& text, std::vector<int>& stops);

class WGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit WGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetSource(const WGridSource* source);
  const WGridSource* Source() const { return source_; }
  // Asks the source again: the row count, then every cell on screen.
  void Reload();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  const WGridSource* source_ = nullptr;
  int rows_ = 0;
  int columns_ = 0;
};

// Draws one data cell: fill, text 3 pixels in at the top (whole, split at
// tab stops or as coloured runs), and the selected row's black frame or
// the silver column line (the lines only while grid lines are on).
class WGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // The whole text of a cell cut short by its column.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  void SetGridLines(bool on) { grid_lines_ = on; }
  bool GridLines() const { return grid_lines_; }

private:
  bool grid_lines_ = true;
};

// The two small arrows of a sorted column.
const QPixmap& SortUpPixmap();
const QPixmap& SortDownPixmap();

// The header row: button face with a raised edge, caption 3 pixels in,
// and the sort arrow 5 pixels after the caption, 3 down.
class WGridHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit WGridHeader(QWidget* parent = nullptr);
  void SetSource(const WGridSource* source) { source_ = source; }

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  bool event(QEvent* event) override;

private:
  QString FullCaption(int logicalIndex) const;
  // The caption as drawn in a section `width` pixels wide.
  QString ShownCaption(int logicalIndex, int width) const;
  const WGridSource* source_ = nullptr;
};

class WGrid : public QTableView {
  Q_OBJECT
public:
  explicit WGrid(QWidget* parent = nullptr);
  ~WGrid() override;
  void SetSource(const WGridSource* source);
  // Asks the source again and repaints; the selected row is kept, clipped
  // to the new row count.
  void Refresh();
  // Grid font (family "Arial" through its metric twin) and row height.
  void SetGridFont(int pointSize);
  // The row height in pixels; taller only where the font's letters of some
  // script would not fit in it.
  void SetRowHeight(int pixels);
  int RowHeight() const { return row_height_; }
  void SetColumnWidths(const QList<int>& widths);
  int ColumnWidth(int column) const { return columnWidth(column); }

  // The selected row, 1-based; 0 when none.
  int SelectedRow() const;
  // Selects a row (clipped to 1..row count) and raises RowSelected when the
  // selection changes.
  void SelectRow(int row);
  int RowCount() const { return model_.rowCount(); }
  WGridModel& Model() { return model_; }

  // The silver column lines and the selected row's frame.
  void SetGridLines(bool on);
  bool GridLines() const { return delegate_.GridLines(); }
  // Scrolling by rows: the first row on screen (1-based) and how many
  // whole rows the grid shows.
  int TopRow() const;
  void SetTopRow(int row);
  int VisibleRowCount() const;
  // The column under a point of the grid's own coordinates: -1 below the
  // header row; past the last column, the last column.
  int ColumnAtHeader(const QPoint& point) const;
  WGridHeader* Header() const { return header_; }

signals:
  void RowSelected(int row);
  void RowActivated(int row); // double-click or Enter
  // A click on the header row, with its column (0-based). Clicks on data
  // rows never raise it.
  void HeaderClicked(int column);

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  WGridModel model_;
  WGridDelegate delegate_;
  WGridHeader* header_;
  int row_height_ = 14;
  int requested_row_height_ = 14;
  int last_selected_ = 0;
  bool reloading_ = false;
  friend class WGridSource;
  void DetachSource();
};

// The font every grid uses: "Arial" on Windows, its metric-compatible twin
// here.
QFont GridFont(int pointSize);

// Draws one line of text at the top of a row, clipped to it. The baseline
// stands where the painter's font puts it, unless the glyphs that draw the
// text (from whichever font was found for each script: a Chinese font's
// line is far taller than its letters) would pass the row's bottom; the
// line is then raised as far as they need, never above the row's top.
// `knownToFitItsWidth`: the caller has cut the text to the rect's width
// already, so it is not measured again.
void DrawRowText(QPainter& painter, const QRect& rect, const QString& text, bool knownToFitItsWidth = false);
// The height of ink, in pixels, that a row in the font must hold for the
// letters of every script the installed fonts draw (their accents and
// descenders included).
int RowInkHeight(const QFont& font);
