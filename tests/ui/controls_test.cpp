// The shared grid, the selection button and the Windows-1252 conversion.
#include <memory>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <QHelpEvent>
#include <QToolTip>

#include <QAction>
#include <QImage>
#include <QPainter>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <QLabel>
#include <QMenu>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "model/text_measure.h"
#include "model/wait.h"

#include "tests/support/drawn_image.h"
#include "tests/ui/qt_app.h"
#include "tests/ui/text_rows.h"
#include "ui/services/ansi_text.h"
#include "ui/controls/grid.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/controls/owner_list.h"
#include "ui/controls/qt_wait_display.h"
#include "ui/controls/selection_button.h"
#include "ui/controls/wait_dialog.h"
#include "ui/services/qt_text_measure.h"

namespace {

TEST(AnsiText, Utf8BothWaysInEveryScript) {
  // The model's texts are UTF-8: every script comes through whole, both ways.
  for (const char* utf8 : {"Łukasz Wiśniewski", "Antonín Dvořák", "Иван Петров", "Γιώργος Παπαδόπουλος",
                           "דוד כהן", "泽东 毛", "Nguyễn Minh Khai", "€ Šárka Œhlenschläger Ÿ", "𝔄 beyond the BMP"}) {
    const QString text = AnsiToQString(utf8);
    EXPECT_EQ(text, QString::fromUtf8(utf8)) << utf8;
    EXPECT_EQ(QStringToAnsi(text), utf8) << utf8;
  }
  // A malformed sequence shows as U+FFFD, and nothing else changes.
  EXPECT_EQ(AnsiToQString("Ren\xE9 \xC5"), QString::fromUtf8("Ren\uFFFD \uFFFD"));
  // A decomposed text typed in is composed, as the model's texts are.
  EXPECT_EQ(QStringToAnsi(QString::fromUtf8("L\u0301o\u0301dz\u0301")), "Ĺódź");
}

TEST(AnsiText, SavedTextsOfEarlierRunsKeepTheirLetters) {
  const struct {
    std::string bytes;
    const char* shown; // UTF-8
  } cases[] = {
      {"Łukasz Wiśniewski", "Łukasz Wiśniewski"}, // UTF-8 as it is
      {"Ren\xE9 \x80 \x8A\x9F", "René € ŠŸ"},    // Windows-1252 bytes, not valid UTF-8
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SavedTextToQString(c.bytes), QString::fromUtf8(c.shown)) << c.shown;
}

TEST(QtTextMeasure, FitsUtf8TextToAColumn) {
  TestApp();
  const QFont font = GridFont(8);
  const WQtTextMeasure measure(font);
  const std::string text = "Hélène /Dvořák/ Иван";
  EXPECT_EQ(measure.TextWidth(text), QFontMetrics(font).horizontalAdvance(AnsiToQString(text)));
  const int full = measure.TextWidth(text);
  EXPECT_EQ(FitTextToWidth(text, full + 1, measure), text);
  const std::string cut = FitTextToWidth(text, full / 2, measure);
  EXPECT_LT(measure.TextWidth(cut), full / 2);
  EXPECT_EQ(text.rfind(cut, 0), 0u);
  EXPECT_GT(cut.size(), 1u);
  EXPECT_EQ(AnsiToQString(cut).toStdString(), cut) << "cut between characters";
}

class TableSource : public WGridSource {
public:
  int rows = 3;
  bool hasData = true;
  int GridRowCount() const override { return rows; }
  int GridColumnCount() const override { return 2; }
  QString GridHeaderText(int c) const override { return c == 0 ? "Type" : "Date"; }
  QString GridCellText(int r, int c) const override {
    return QString("r%1c%2").arg(r).arg(c);
  }
  WCellColors GridCellColors(int r, int c) const override {
    if (r == 2 && c == 1) return {65535, 255}; // yellow on red
    return {};
  }
  bool GridHasData() const override { return hasData; }
};

TEST(Grid, AsksTheSourceAndKeepsTheSelectionClipped) {
  TestApp();
  TableSource source;
  WGrid grid;
  grid.SetSource(&source);
  EXPECT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Date");
  EXPECT_EQ(grid.Model().index(1, 0).data().toString(), "r2c0");
  EXPECT_EQ(grid.Model().index(1, 1).data(Qt::BackgroundRole).value<QColor>(),
            QColor(255, 255, 0));
  EXPECT_EQ(grid.Model().index(1, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));

  QList<int> selected;
  QObject::connect(&grid, &WGrid::RowSelected, [&](int row) { selected << row; });
  grid.SelectRow(3);
  EXPECT_EQ(grid.SelectedRow(), 3);
  EXPECT_EQ(selected, QList<int>{3});

  source.rows = 2; // fewer rows after a refresh: the selection is clipped
  grid.Refresh();
  EXPECT_EQ(grid.SelectedRow(), 2);
  source.hasData = false; // nothing to draw: the cells answer nothing
  grid.Refresh();
  EXPECT_FALSE(grid.Model().index(0, 0).data().isValid());
}

// A page that is its own source is torn down before its grids: a grid still
// shown then (its header measured while the window closes) must ask nothing
// of the source that is gone. Two grids share one source; one outlives it,
// the other goes first and is forgotten by it.
TEST(Grid, AGridThatOutlivesItsSourceAsksNothingOfIt) {
  TestApp();
  WGrid outliving;
  outliving.show();
  {
    auto source = std::make_unique<TableSource>();
    auto first = std::make_unique<WGrid>();
    first->SetSource(source.get());
    outliving.SetSource(source.get());
    first.reset(); // the source forgets a grid that went first
    EXPECT_EQ(outliving.RowCount(), 3);
  }
  EXPECT_EQ(outliving.RowCount(), 0);
  EXPECT_FALSE(outliving.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
  outliving.hide();
  QImage image(outliving.size(), QImage::Format_RGB32);
  outliving.render(&image);
  // A copied source starts with no grids of its own.
  TableSource original;
  WGrid shown;
  shown.SetSource(&original);
  { TableSource copy = original; }
  EXPECT_EQ(shown.RowCount(), 3);
}

TEST(Grid, DrawsTheSelectedRowFrameAndTheHeaderEdge) {
  TestApp();
  TableSource source;
  WGrid grid;
  grid.resize(200, 120);
  grid.SetSource(&source);
  grid.SetColumnWidths({60, 60});
  grid.SelectRow(1);
  grid.show();
  QImage image(grid.size(), QImage::Format_RGB32);
  grid.render(&image);
  const QRect cell = grid.visualRect(grid.Model().index(0, 0));
  const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
  // Black frame along the top of the selected row, and its left edge.
  EXPECT_EQ(QColor(image.pixel(origin + QPoint(cell.left() + 30, cell.top()))), QColor(Qt::black));
  EXPECT_EQ(QColor(image.pixel(origin + QPoint(cell.left(), cell.top() + 5))), QColor(Qt::black));
  // An unselected row: white fill, silver line on the right edge.
  const QRect below = grid.visualRect(grid.Model().index(1, 0));
  EXPECT_EQ(QColor(image.pixel(origin + QPoint(below.right(), below.top() + 5))),
            QColor(192, 192, 192));
  // The header: white line along its top, grey along its bottom.
  const int headerBottom = grid.horizontalHeader()->height() - 1;
  EXPECT_EQ(QColor(image.pixel(10, 0 + grid.frameWidth())), QColor(Qt::white));
  EXPECT_EQ(QColor(image.pixel(10, headerBottom + grid.frameWidth())), QColor(128, 128, 128));
}

TEST(Grid, TabStopListsAreParsedOnceAndBounded) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<int> stops;
  };
  const Case cases[] = {
      {"", true, {}},           {"60", true, {60}},     {"60, 120", true, {60, 120}},
      {"6x", false, {}},        {"60,,90", false, {}},  {"-", false, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> stops{1, 2};
    EXPECT_EQ(ParseTabStops(c.text, stops), c.ok) << c.text;
    EXPECT_EQ(stops, c.stops) << c.text;
  }
  std::string many;
  for (int i = 1; i <= 150; ++i) many += (i > 1 ? "," : "") + std::to_string(i);
  std::vector<int> stops;
  EXPECT_TRUE(ParseTabStops(many, stops));
  EXPECT_EQ(stops.size(), 100u);
}

// A source with the widened features: a sorted column, a tabbed cell and
// a cell drawn as coloured runs.
class RichSource : public TableSource {
public:
  std::vector<int> stops{60};
  WSortMark mark = WSortMark::Up;
  QString GridCellText(int r, int c) const override {
    return r == 1 && c == 0 ? QString("A\tB") : TableSource::GridCellText(r, c);
  }
  WSortMark GridSortMark(int c) const override { return c == 0 ? mark : WSortMark::None; }
  const std::vector<int>* GridCellTabStops(int r, int c) const override {
    return r == 1 && c == 0 ? &stops : nullptr;
  }
  bool GridCellRuns(int r, int c, WCellRuns& runs) const override {
    if (r != 2 || c != 0) return false;
    runs.Left = 10;
    runs.Runs = {{"1 - ", {kWinWhite, kWinBlack}}, {"WWW", {255, kWinWhite}}}; // red run
    return true;
  }
};

// The first x in [from, to) on line y whose pixel is darker than mid grey.
int FirstDark(const QImage& image, int y, int from, int to) {
  for (int x = from; x < to; ++x)
    if (qGray(image.pixel(x, y)) < 128) return x;
  return -1;
}

// The grid over the source, 300 x 120 with the column widths, drawn.
QImage DrawnGrid(WGrid& grid, const WGridSource& source, const QList<int>& widths) {
  grid.resize(300, 120);
  grid.SetSource(&source);
  grid.SetColumnWidths(widths);
  grid.show();
  QImage image(grid.size(), QImage::Format_RGB32);
  grid.render(&image);
  return image;
}

// The last x in the rectangle whose pixel is darker than mid grey; -1 none.
int LastDark(const QImage& image, const QRect& r) {
  int last = -1;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) last = std::max(last, x);
  return last;
}

TEST(Grid, DrawsTabStopsRunsAndSortMarks) {
  TestApp();
  RichSource source;
  WGrid grid;
  QImage image = DrawnGrid(grid, source, {200, 60});
  const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
  // Row 1: "A" at 3 pixels, "B" at 60 + 3; nothing in between.
  const QRect cell = grid.visualRect(grid.Model().index(0, 0)).translated(origin);
  bool darkBetween = false;
  int bAt = -1;
  for (int y = cell.top() + 2; y < cell.bottom(); ++y) {
    if (FirstDark(image, y, cell.left() + 20, cell.left() + 62) >= 0) darkBetween = true;
    const int x = FirstDark(image, y, cell.left() + 62, cell.left() + 80);
    if (x >= 0 && (bAt < 0 || x < bAt)) bAt = x;
  }
  EXPECT_FALSE(darkBetween);
  EXPECT_GE(bAt, cell.left() + 63);
  EXPECT_LE(bAt, cell.left() + 65);
  // Row 2: the second run sits on red after the black prefix.
  const QRect runs = grid.visualRect(grid.Model().index(1, 0)).translated(origin);
  const int prefix = QFontMetrics(grid.font()).horizontalAdvance("1 - ");
  EXPECT_EQ(QColor(image.pixel(runs.left() + 3 + 10 + prefix + 2, runs.top() + 2)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(runs.left() + 3 + 5, runs.top() + 2)), QColor(Qt::white));
  // The sort arrow 5 pixels after the caption, 3 down; its widest line at the bottom.
  const int arrowLeft = grid.frameWidth() + 3 + QFontMetrics(grid.font()).horizontalAdvance("Type") + 5;
  const int arrowBottom = grid.frameWidth() + 3 + 4;
  EXPECT_LT(qGray(image.pixel(arrowLeft, arrowBottom)), 128);
  EXPECT_GT(qGray(image.pixel(arrowLeft, grid.frameWidth() + 3)), 128); // the tip is one pixel wide
  source.mark = WSortMark::Down;
  grid.Refresh();
  grid.render(&image);
  EXPECT_LT(qGray(image.pixel(arrowLeft, grid.frameWidth() + 3)), 128);
  EXPECT_GT(qGray(image.pixel(arrowLeft, arrowBottom)), 128);
}

// A sorted column narrower than its caption: the caption ends in "..." and
// the arrow still stands inside the column, after the cut caption.
TEST(Grid, ACaptionWiderThanItsColumnKeepsItsSortArrow) {
  TestApp();
  struct LongCaption : RichSource {
    QString GridHeaderText(int c) const override {
      return c == 0 ? QStringLiteral("Father/Mother(M)/Spouse(S)") : RichSource::GridHeaderText(c);
    }
  } source;
  WGrid grid;
  const QImage image = DrawnGrid(grid, source, {100, 60});
  // The Up arrow: a full 9-pixel line at its bottom, a one-pixel tip.
  const int left = grid.frameWidth(), bottom = grid.frameWidth() + 3 + 4, tip = grid.frameWidth() + 3;
  int arrowAt = -1;
  for (int x = left; x + 9 <= left + 100 && arrowAt < 0; ++x) {
    bool line = true;
    for (int k = 0; k < 9; ++k) line = line && qGray(image.pixel(x + k, bottom)) < 128;
    if (line && qGray(image.pixel(x + 4, tip)) < 128 && qGray(image.pixel(x + 3, tip)) > 128) arrowAt = x;
  }
  EXPECT_GT(arrowAt, left + 3);
  EXPECT_LE(arrowAt + 9, left + 100);
}

// A cell text wider than its column ends in "..." inside the cell and
// shows whole in the tooltip; a text that fits has none.
TEST(Grid, ACutCellTextIsElidedAndWholeInItsTooltip) {
  TestApp();
  struct LongDate : TableSource {
    QString GridCellText(int r, int c) const override {
      return r == 1 && c == 1 ? QStringLiteral("FROM 1945 TO 1985") : TableSource::GridCellText(r, c);
    }
  } source;
  WGrid grid;
  const QImage image = DrawnGrid(grid, source, {100, 60});
  const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
  const QRect cell = grid.visualRect(grid.Model().index(0, 1)).translated(origin);
  // The last text pixel stays clear of the cell's right edge.
  const int rightmost = LastDark(image, QRect(QPoint(cell.left() + 3, cell.top() + 1), QPoint(cell.right() - 2, cell.bottom() - 1)));
  EXPECT_GT(rightmost, cell.left() + 20);
  EXPECT_LT(rightmost, cell.right() - 1);
  const auto tipAt = [&](int row, int column) {
    const QRect r = grid.visualRect(grid.Model().index(row, column));
    QHelpEvent help(QEvent::ToolTip, r.center(), grid.viewport()->mapToGlobal(r.center()));
    QApplication::sendEvent(grid.viewport(), &help);
    const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return tip;
  };
  // (A tooltip hides on a timer of its own: the one that fits is asked first.)
  EXPECT_EQ(tipAt(0, 0), "");
  EXPECT_EQ(tipAt(0, 1), "FROM 1945 TO 1985");
}

// An info panel too narrow for its lines (a pedigree panel at 1024 x 700)
// ends them in "..." and, without a hint of its own, shows them whole in
// its tooltip; a panel with a hint keeps the hint.
TEST(IndInfoPanel, CutLinesAreElidedAndWholeInTheTooltip) {
  TestApp();
  TIndInfoPanel panel;
  panel.SetLinesToShow(3);
  panel.resize(110, panel.height());
  panel.SetNameString(QStringLiteral("Ann /Brown/ [1]"));
  panel.SetBirthString(QStringLiteral("1 JAN 1900, Leeds, Yorkshire, England"));
  panel.show();
  EXPECT_TRUE(panel.AnyLineCut());
  QImage image(panel.size(), QImage::Format_RGB32);
  panel.render(&image);
  const QRect line = panel.LineRect(2);
  EXPECT_LT(LastDark(image, QRect(QPoint(4, line.top() + 1), QPoint(panel.width() - 2, line.bottom() - 1))), panel.width() - 2);
  const auto tip = [&] {
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), panel.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&panel, &help);
    const QString text = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    return text;
  };
  // (A tooltip hides on a timer of its own: the panel that fits is asked first.)
  panel.resize(400, panel.height());
  EXPECT_FALSE(panel.AnyLineCut());
  EXPECT_EQ(tip(), "");
  panel.resize(110, panel.height());
  EXPECT_EQ(tip(), "Ann /Brown/ [1]\n1 JAN 1900, Leeds, Yorkshire, England");
  panel.setToolTip(QStringLiteral("the family group"));
  EXPECT_EQ(tip(), "the family group");
}

// On a screen scaled by 1.5 a panel placed between two screen pixels still
// shows its whole black frame (the Family tab's spouse and parent panels).
TEST(IndInfoPanel, TheFrameShowsAtAHalfPixelOnAScaledScreen) {
  TestApp();
  TIndInfoPanel panel;
  panel.SetLinesToShow(3);
  panel.resize(100, panel.height());
  for (int top : {2, 3}) {
    QImage image(QSize(160, 100), QImage::Format_RGB32);
    image.setDevicePixelRatio(1.5);
    image.fill(Qt::white);
    QPainter painter(&image);
    panel.render(&painter, QPoint(5, top));
    painter.end();
    // The device rows the panel's first logical row covers.
    bool topEdge = false;
    for (int y = static_cast<int>(top * 1.5); y <= static_cast<int>(top * 1.5 + 1.5) && !topEdge; ++y)
      topEdge = qGray(image.pixel(60, y)) < 128;
    EXPECT_TRUE(topEdge) << top;
  }
}

using qmtest::InkRows;

// True when every letter of the text has a glyph in the fonts found for it.
bool EveryLetterHasAGlyph(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(10000);
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns())
    for (quint32 glyph : run.glyphIndexes())
      if (glyph == 0) return false;
  return !layout.glyphRuns().isEmpty();
}

// Chinese letters sit on the same line as Latin ones in a row of the
// Part's height: a Chinese font's line is taller than the row, and taking
// its height for the line set its letters about 3 pixels low and cut them
// off in the last row. Seen on a plain screen and on one scaled by 1.5.
TEST(Grid, LettersOfEveryScriptSitOnOneLineInsideTheirRow) {
  TestApp();
  const QString han = QString::fromUtf8("\u6BDB\u5C71");
  ASSERT_TRUE(EveryLetterHasAGlyph(han, GridFont(8))) << "no font for Chinese letters (fonts-noto-cjk)";
  qmtest::TextRows rows;
  rows.Texts = {"H", han, "H " + han};
  for (const qreal scale : {1.0, 1.5}) {
    WGrid grid;
    grid.SetGridFont(8);
    grid.SetRowHeight(14);
    grid.SetSource(&rows);
    grid.SetColumnWidths({180});
    grid.resize(200, grid.RowHeight() + 2 + 3 * grid.RowHeight()); // the last row at the bottom edge
    grid.show();
    grid.Refresh();
    QImage image((grid.size() * scale), QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    grid.viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int h = grid.RowHeight();
    const auto px = [scale](int y) { return static_cast<int>(std::lround(y * scale)); };
    std::pair<int, int> ink[3];
    for (int r = 0; r < 3; ++r) {
      // Between the row's top and bottom lines (a selected row has both),
      // left of its right edge.
      const int top = px(r * h + 1), bottom = px((r + 1) * h - 1) - 1;
      ink[r] = InkRows(image, px(3), px(170), top, bottom);
      SCOPED_TRACE("scale " + std::to_string(scale) + " row " + std::to_string(r + 1));
      ASSERT_GE(ink[r].first, 0);
      EXPECT_LT(ink[r].second, bottom); // not cut at the bottom
    }
    // The Chinese letters' foot stands where the Latin letter's does (a
    // Chinese letter reaches a little below the baseline).
    const int latinFoot = ink[0].second;
    EXPECT_LE(std::abs((ink[1].second - px(h)) - latinFoot), px(2)) << "scale " << scale;
    EXPECT_LE(std::abs((ink[2].second - px(2 * h)) - latinFoot), px(2)) << "scale " << scale;
  }
}

// A row keeps the height asked for where every script's letters fit in it
// (8 points in 14 pixels), and grows just enough where they do not (a
// bigger font left with the small row).
TEST(Grid, ARowGrowsOnlyWhereTheLettersDoNotFit) {
  TestApp();
  WGrid grid;
  grid.SetGridFont(8);
  grid.SetRowHeight(14);
  EXPECT_EQ(grid.RowHeight(), 14);
  grid.SetGridFont(14);
  const int grown = grid.RowHeight();
  EXPECT_GT(grown, 14);
  // Tall enough for a capital with a ring above and a descender below.
  EXPECT_GE(grown, QFontMetrics(GridFont(14)).boundingRect(QString::fromUtf8("\u00C5g")).height());
  grid.SetRowHeight(40);
  EXPECT_EQ(grid.RowHeight(), 40);
  grid.SetGridFont(8);
  grid.SetRowHeight(14);
  EXPECT_EQ(grid.RowHeight(), 14);
}

// The same in the info panels' lines: the bold name line and the date lines.
TEST(IndInfoPanel, ChineseLettersSitOnTheLineOfTheLatinOnes) {
  TestApp();
  const QString han = QString::fromUtf8("\u6BDB\u5C71");
  ASSERT_TRUE(EveryLetterHasAGlyph(han, GridFont(8))) << "no font for Chinese letters (fonts-noto-cjk)";
  const auto drawn = [](const QString& text) {
    TIndInfoPanel panel;
    panel.resize(200, panel.height());
    panel.SetPanelColor(Qt::white);
    panel.SetNameString(text);
    panel.SetBirthString(text);
    QImage image(panel.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    panel.render(&image);
    return std::pair{image, panel.LineRect(2)};
  };
  const auto [latin, line2] = drawn("H");
  const auto [chinese, same] = drawn(han);
  for (const QRect line : {QRect(QPoint(1, 1), QPoint(150, line2.top() - 1)), line2}) {
    const auto h = InkRows(latin, 4, line.right(), line.top(), line.bottom());
    const auto c = InkRows(chinese, 4, line.right(), line.top(), line.bottom());
    ASSERT_GE(h.first, 0);
    ASSERT_GE(c.first, 0);
    EXPECT_LE(std::abs(c.second - h.second), 2) << line.top();
    EXPECT_LT(c.second, line.bottom()) << line.top(); // not cut by the line below
  }
}

TEST(Grid, HeaderClicksNameTheirColumnAndDataClicksNever) {
  TestApp();
  TableSource source;
  source.rows = 40;
  WGrid grid;
  grid.resize(200, 120);
  grid.SetSource(&source);
  grid.SetColumnWidths({60, 60});
  grid.show();
  QList<int> clicked;
  QObject::connect(&grid, &WGrid::HeaderClicked, [&](int c) { clicked << c; });
  auto click = [](QWidget* w, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  };
  click(grid.Header()->viewport(), QPoint(70, 5));
  click(grid.viewport(), QPoint(70, 5)); // a data row
  EXPECT_EQ(clicked, QList<int>{1});
  EXPECT_EQ(grid.ColumnAtHeader(QPoint(10, 2)), 0);
  EXPECT_EQ(grid.ColumnAtHeader(QPoint(190, 2)), 1); // past the columns: the last
  EXPECT_EQ(grid.ColumnAtHeader(QPoint(10, grid.Header()->height() + 1)), -1);
  // Scrolling by rows.
  grid.SetTopRow(12);
  EXPECT_EQ(grid.TopRow(), 12);
  EXPECT_EQ(grid.VisibleRowCount(), grid.viewport()->height() / grid.RowHeight());
}

TEST(Grid, GridLinesOff) {
  TestApp();
  TableSource source;
  WGrid grid;
  grid.resize(200, 120);
  grid.SetSource(&source);
  grid.SetColumnWidths({60, 60});
  grid.SetGridLines(false);
  grid.show();
  QImage image(grid.size(), QImage::Format_RGB32);
  grid.render(&image);
  const QPoint origin = grid.viewport()->mapTo(&grid, QPoint(0, 0));
  const QRect below = grid.visualRect(grid.Model().index(1, 0)).translated(origin);
  EXPECT_EQ(QColor(image.pixel(below.right(), below.top() + 5)), QColor(Qt::white));
}

class NamesSource : public WListSource {
public:
  QStringList names{"Ann", "Bob", "Cy"};
  int ListCount() const override { return static_cast<int>(names.size()); }
  QString ListItemText(int i) const override { return names[i]; }
  WCellColors ListItemColors(int i) const override {
    return i == 1 ? WCellColors{255, kWinWhite} : WCellColors{};
  }
};

TEST(OwnerList, ItemsColoursAndActivation) {
  TestApp();
  NamesSource source;
  WOwnerList list;
  list.resize(120, 80);
  list.SetSource(&source);
  list.SetItemHeight(13);
  list.show();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.SelectedIndex(), -1);
  QImage image(list.viewport()->size(), QImage::Format_RGB32);
  list.viewport()->render(&image);
  EXPECT_EQ(QColor(image.pixel(100, 13 + 6)), QColor(255, 0, 0)); // item 1 on red
  EXPECT_FALSE(list.Overflows());
  QList<int> activated;
  QObject::connect(&list, &WOwnerList::ItemActivated, [&](int i) { activated << i; });
  list.SelectIndex(2);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&list, &enter);
  EXPECT_EQ(activated, QList<int>{2});
  source.names << "Di" << "Ed" << "Flo" << "Gus";
  list.Refresh();
  EXPECT_EQ(list.Count(), 7);
  EXPECT_TRUE(list.Overflows());
}

TEST(SelectionButton, ItemsSeparatorsAndCaption) {
  TestApp();
  WSelectionButton button;
  button.SetItemString("a;b;-;c");
  EXPECT_EQ(button.Menu()->actions().size(), 4);
  EXPECT_TRUE(button.Menu()->actions().at(2)->isSeparator());
  int changed = 0;
  QObject::connect(&button, &WSelectionButton::ItemChange, [&] { ++changed; });
  button.Menu()->actions().at(3)->trigger(); // "c"
  EXPECT_EQ(button.ItemSelected(), 3);
  EXPECT_EQ(changed, 1);

  button.SetItemString("a;b;-;c"); // the same text twice: one set of entries
  EXPECT_EQ(button.Menu()->actions().size(), 4);

  button.SetUpdateCaption(true);
  button.SetItemString("=;<;<=;>;>=");
  button.SetItemSelected(1);
  EXPECT_EQ(button.CaptionText(), "=");
  button.SetItemSelected(99); // out of range: the caption is not read from outside
  EXPECT_EQ(button.CaptionText(), "=");
}

TEST(SelectionButton, EmptyPiecesLongListsAndAmpersands) {
  TestApp();
  WSelectionButton button;
  button.SetItemString("a;;b;");
  ASSERT_EQ(button.SelectableCount(), 3); // no empty last entry
  EXPECT_EQ(button.ItemText(2), "");
  QStringList many;
  for (int i = 0; i < 700; ++i) many << QString("Child %1").arg(i);
  button.SetItemString(many.join(';')); // far more than the old fixed table
  EXPECT_EQ(button.SelectableCount(), 700);
  button.SetUpdateCaption(true);
  button.SetItemString("Tom & Jerry");
  button.ChooseItem(1);
  EXPECT_EQ(button.CaptionText(), "Tom & Jerry");
  EXPECT_EQ(button.text(), "Tom && Jerry"); // shown literally, not as a keyboard mark
}

} // namespace

namespace {

TEST(WaitWindow, DelayedShowOwnerDisabledAndCancel) {
  TestApp();
  QWidget owner;
  owner.show();
  ShowWaitDialog("Reading.  Please Wait...", false, true, &owner);
  TWaitDlg* dialog = QtWaitDisplay().Window();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->isVisible()); // not before the delay
  EXPECT_TRUE(owner.isEnabled());
  ShowWaitDialog("Sorting.  Please Wait...", false, false); // nested
  EXPECT_FALSE(dialog->ButCancel()->isVisible());
  HideWaitDialog();
  // The show timer is pending: one shot of 250 ms, whose tick is the
  // handler called here.
  ASSERT_TRUE(dialog->ShowTimer()->isActive());
  EXPECT_EQ(dialog->ShowTimer()->interval(), 250);
  EXPECT_TRUE(dialog->ShowTimer()->isSingleShot());
  WaitShowTimerTimer();
  EXPECT_FALSE(dialog->ShowTimer()->isActive());
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->LabMsg()->text(), "Reading.  Please Wait...");
  EXPECT_FALSE(owner.isEnabled());
  ShowWaitDialog("Reading.  Please Wait...", false, true); // Cancel back for the test
  dialog->ButCancel()->click();
  EXPECT_TRUE(WaitCancelled());
  HideWaitDialog();
  HideWaitDialog();
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_EQ(QtWaitDisplay().Window(), nullptr);
  EXPECT_EQ(WaitDepth(), 0);
}

TEST(WaitWindow, ShortWorkNeverShowsIt) {
  TestApp();
  QWidget owner;
  owner.show();
  ShowWaitDialog("Sorting.  Please Wait...", false, false, &owner);
  QPointer<TWaitDlg> dialog = QtWaitDisplay().Window();
  HideWaitDialog();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(owner.isEnabled());
  EXPECT_FALSE(dialog); // destroyed without ever showing
}

// The wait window shows in the middle of the window it waits for (a dialog
// away from the screen's centre), not wherever another window is.
TEST(WaitWindow, ShowsCentredOnTheWindowItWaitsFor) {
  TestApp();
  QWidget waited;
  waited.setGeometry(40, 60, 500, 360);
  waited.show();
  QWidget other; // the active window when the wait window shows
  other.setGeometry(600, 400, 300, 200);
  other.show();
  QApplication::setActiveWindow(&other);
  ShowWaitDialog("Saving to File.  Please Wait...", false, false, &waited);
  WaitShowTimerTimer();
  TWaitDlg* dialog = QtWaitDisplay().Window();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());
  const QPoint offset = dialog->frameGeometry().center() - waited.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
  HideWaitDialog();
}

} // namespace
