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

// A Windows colour value (0x00BBGGRR) as a QColor.
QColor WinColorToQColor(std::uint32_t color);
constexpr std::uint32_t kWinWhite = 16777215;
constexpr std::uint32_t kWinBlack = 0;

struct WCellColors {
  std::uint32_t Back = kWinWhite;
  std::uint32_t Text = kWinBlack;
};

// What a grid asks for. Rows are numbered from 1 (the header is not a row).
class WGridSource {
public:
  virtual ~WGridSource() = default;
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
};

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

// Draws one data cell: fill, text 3 pixels in at the top, and the selected
// row's black frame or the silver column line.
class WGridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

// The header row: button face with a raised edge, caption 3 pixels in.
class WGridHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit WGridHeader(QWidget* parent = nullptr);

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class WGrid : public QTableView {
  Q_OBJECT
public:
  explicit WGrid(QWidget* parent = nullptr);
  void SetSource(const WGridSource* source);
  // Asks the source again and repaints; the selected row is kept, clipped
  // to the new row count.
  void Refresh();
  // Grid font (family "Arial" through its metric twin) and row height.
  void SetGridFont(int pointSize);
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

signals:
  void RowSelected(int row);
  void RowActivated(int row); // double-click or Enter

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  WGridModel model_;
  WGridDelegate delegate_;
  WGridHeader* header_;
  int row_height_ = 14;
  int last_selected_ = 0;
  bool reloading_ = false;
};

// The font every grid uses: "Arial" on Windows, its metric-compatible twin
// here.
QFont GridFont(int pointSize);
