// What a row's text draws, compared with the same text drawn alone: a row
// just tall enough shows every pixel row of its ink, a taller one cuts
// nothing, and a row too short or too narrow draws nothing outside itself.
// Latin texts (drawn by the font itself) and texts with letters of other
// scripts (laid out with their fallback fonts), in several fonts in one
// process, as the grids and panels draw them.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QFontDatabase>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <functional>

#include "output/reports/report_measure.h"
#include "output/reports/report_painter.h"
#include "tests/support/drawn_image.h"
#include "tests/ui/qt_app.h"
#include "tests/ui/text_rows.h"
#include "ui/controls/grid.h"
#include "ui/services/bidi_text.h"

namespace {

constexpr int kWidth = 320, kHeight = 120;
constexpr int kLeft = 10, kTop = 30;

QImage White() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Every pixel that is not white counts as ink.
std::pair<int, int> Rows(const QImage& image) { return qmtest::InkRows(image, 0, kWidth - 1, 0, kHeight - 1, 255); }
std::pair<int, int> Columns(const QImage& image) {
  return qmtest::InkColumns(image, 0, kWidth - 1, 0, kHeight - 1, 255);
}

// The text drawn alone on an integer baseline, with nothing to fit into.
QImage DrawnAlone(const QFont& font, const QString& text) {
  QImage image = White();
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(QPointF(kLeft, 70), text);
  painter.end();
  return image;
}

// The pixel rows the text's ink covers when drawn alone.
int InkHeightAlone(const QFont& font, const QString& text) {
  const auto [first, last] = Rows(DrawnAlone(font, text));
  return first < 0 ? 0 : last - first + 1;
}

QImage DrawnInRow(const QFont& font, const QString& text, const QRect& row) {
  QImage image = White();
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  DrawRowText(painter, row, text);
  painter.end();
  return image;
}

struct Font {
  const char* name;
  QFont font;
};

std::vector<Font> Fonts() {
  QFont bold = GridFont(8);
  bold.setBold(true);
  // Small, big and bold, then the small one again after the others.
  return {{"8 pt", GridFont(8)}, {"14 pt", GridFont(14)}, {"8 pt bold", bold}, {"11 pt", GridFont(11)},
          {"8 pt again", GridFont(8)}};
}

// The Latin letters that reach highest and lowest (capitals with accents
// above, letters and a cedilla below), which every Latin row must hold;
// then Latin letters beside Chinese and Cyrillic ones.
const QString kTexts[] = {QString::fromUtf8("\u00C5\u00C9\u00D1gjpqy\u00E7"),
                          QString::fromUtf8("\u00C5g \u6BDB\u5C71 \u0419\u0443")};

TEST(RowText, ARowJustTallEnoughShowsEveryPixelRowOfTheInk) {
  TestApp();
  for (const Font& f : Fonts()) {
    for (const QString& text : kTexts) {
      SCOPED_TRACE(std::string(f.name) + " " + text.toStdString());
      const int height = InkHeightAlone(f.font, text);
      ASSERT_GT(height, 4);
      // Exactly the ink's height: it fills the row from its first pixel row
      // to its last.
      const auto exact = Rows(DrawnInRow(f.font, text, QRect(kLeft, kTop, 250, height)));
      EXPECT_EQ(exact.first, kTop);
      EXPECT_EQ(exact.second, kTop + height - 1);
      // Taller rows cut nothing and keep the ink inside.
      for (int more : {1, 4, 12}) {
        const auto taller = Rows(DrawnInRow(f.font, text, QRect(kLeft, kTop, 250, height + more)));
        EXPECT_GE(taller.first, kTop) << more;
        EXPECT_LE(taller.second, kTop + height + more - 1) << more;
        EXPECT_GE(taller.second - taller.first + 1, height) << more;
      }
    }
  }
}

TEST(RowText, ARowTooShortOrTooNarrowDrawsNothingOutsideIt) {
  TestApp();
  for (const Font& f : Fonts()) {
    for (const QString& text : kTexts) {
      SCOPED_TRACE(std::string(f.name) + " " + text.toStdString());
      const int height = InkHeightAlone(f.font, text);
      for (int less : {1, 2, 3}) {
        const auto ink = Rows(DrawnInRow(f.font, text, QRect(kLeft, kTop, 250, height - less)));
        ASSERT_GE(ink.first, 0) << less;
        EXPECT_GE(ink.first, kTop) << less;
        EXPECT_LE(ink.second, kTop + height - less - 1) << less;
      }
    }
    // Texts a little and a lot wider than their cell, in a row of the
    // font's own height: no ink right of the cell.
    for (const QString& text : {QStringLiteral("WWWWWWWW"), QString::fromUtf8("\u6BDB\u5C71\u6BDB\u5C71\u6BDB\u5C71")}) {
      const int advance = static_cast<int>(QFontMetricsF(f.font).horizontalAdvance(text));
      const int rowHeight = InkHeightAlone(f.font, text) + 6;
      for (const int width : {advance - 3, advance / 2}) {
        SCOPED_TRACE(std::string(f.name) + " " + text.toStdString() + " in " + std::to_string(width));
        const auto ink = Columns(DrawnInRow(f.font, text, QRect(kLeft, kTop, width, rowHeight)));
        ASSERT_GE(ink.first, kLeft);
        EXPECT_LE(ink.second, kLeft + width - 1);
        EXPECT_GE(ink.second, kLeft + width - 8); // drawn up to its cell's edge
      }
    }
  }
}

// A grid in a bigger font grows its rows to the ink of every script's
// letters under the text's one-pixel inset: nothing of a row's text is cut.
TEST(RowText, GrownGridRowsCutNoPixelRowOfTheirText) {
  TestApp();
  qmtest::TextRows rows;
  rows.Texts = {kTexts[0], kTexts[1], QString::fromUtf8("\u00C5\u00C9gjy\u0419\u03A9\u05D3\u6BDB\u5C71")};
  for (int size : {14, 18, 24}) {
    WGrid grid;
    grid.SetGridFont(size);
    grid.SetRowHeight(4);
    grid.SetGridLines(false);
    grid.SetSource(&rows);
    grid.SetColumnWidths({300});
    grid.resize(320, grid.RowHeight() + 2 + 4 * grid.RowHeight());
    grid.show();
    grid.Refresh();
    grid.setCurrentIndex(QModelIndex());
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    grid.viewport()->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int h = grid.RowHeight();
    for (int r = 0; r < rows.Texts.size(); ++r) {
      SCOPED_TRACE("size " + std::to_string(size) + " row " + std::to_string(r + 1));
      const auto ink = qmtest::InkRows(image, 2, 300, r * h, (r + 1) * h - 1, 255);
      ASSERT_GE(ink.first, 0);
      EXPECT_EQ(ink.second - ink.first + 1, InkHeightAlone(GridFont(size), rows.Texts[r]));
    }
  }
}

// The ink's box (width, height) of the columns from left to right; 0 x 0
// when they hold none.
std::pair<int, int> InkBox(const QImage& image, int left, int right) {
  const auto rows = qmtest::InkRows(image, left, right, 0, image.height() - 1);
  const auto columns = qmtest::InkColumns(image, left, right, 0, image.height() - 1);
  if (rows.first < 0) return {0, 0};
  return {columns.second - columns.first + 1, rows.second - rows.first + 1};
}

// The text's own ink box drawn alone in the font.
std::pair<int, int> InkBoxAlone(const QFont& font, const QString& text) {
  return InkBox(DrawnAlone(font, text), 0, kWidth - 1);
}

// A name of Devanagari letters with a number and slashes, whose "[2]"
// stands at the line's left and whose closing "/" is its last glyph.
const QString kDevanagariLine = QString::fromUtf8("[2] \u0936\u0930\u094D\u092E\u093E /\u0930\u093E\u092E/");

// The box (width, height) of the pixels in which two drawings differ by
// more than the faint edge of a glyph set between two pixels.
std::pair<int, int> ChangedBox(const QImage& a, const QImage& b) {
  int left = a.width(), right = -1, top = a.height(), bottom = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) >= 96) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  return right < 0 ? std::pair(0, 0) : std::pair(right - left + 1, bottom - top + 1);
}

// "[2]" and the closing "/" of the line as `draw` draws it at `left`: the
// same ink as the font draws them alone (the Devanagari letters' fallback
// font draws them taller and wider). The slash is what the line without it
// lacks.
void ExpectTheFontsOwnNeutrals(const std::function<QImage(const QString&)>& draw, int left, const QFont& font) {
  const QImage drawn = draw(kDevanagariLine);
  const int numberEnd = left + static_cast<int>(QFontMetricsF(font).horizontalAdvance(QStringLiteral("[2]")));
  const auto number = InkBox(drawn, left, numberEnd);
  const auto numberAlone = InkBoxAlone(font, QStringLiteral("[2]"));
  ASSERT_GT(numberAlone.second, 4);
  EXPECT_NEAR(number.first, numberAlone.first, 1);
  EXPECT_NEAR(number.second, numberAlone.second, 1);
  const auto slash = ChangedBox(drawn, draw(kDevanagariLine.chopped(1)));
  const auto slashAlone = InkBoxAlone(font, QStringLiteral("/"));
  EXPECT_NEAR(slash.first, slashAlone.first, 1);
  EXPECT_NEAR(slash.second, slashAlone.second, 1);
}

// Brackets, digits and slashes beside Devanagari letters keep the row's
// font, in a grid's row and on a painted report page.
TEST(RowText, NeutralsBesideDevanagariKeepTheRowsFont) {
  TestApp();
  for (const int size : {8, 14}) {
    SCOPED_TRACE(size);
    const QFont font = GridFont(size);
    ASSERT_FALSE(QRawFont::fromFont(font).supportsCharacter(U'\u0936')) << "the grid font holds Devanagari";
    ASSERT_TRUE(QRawFont::fromFont(font, QFontDatabase::Devanagari).supportsCharacter(U'\u0936'))
        << "no Devanagari font installed";
    ExpectTheFontsOwnNeutrals(
        [&font](const QString& text) { return DrawnInRow(font, text, QRect(kLeft, kTop, 300, 60)); }, kLeft, font);
    // As a panel gets a name: the number and the name each isolated.
    ExpectTheFontsOwnNeutrals(
        [&font](const QString& text) {
          return DrawnInRow(font, IsolatedRun(text.left(4)) + IsolatedRun(text.mid(4)), QRect(kLeft, kTop, 300, 60));
        },
        kLeft, font);
  }
  WReportDocument document;
  document.Fonts.push_back(WReportFont{"Arial", 12});
  ExpectTheFontsOwnNeutrals(
      [&document](const QString& text) {
        WDrawItem item;
        item.X = kLeft;
        item.Y = kTop;
        item.W = 300;
        item.H = 30;
        item.Text = text.toStdString();
        document.Pages = {WReportPage{{item}}};
        QImage page = White();
        QPainter painter(&page);
        PaintReportPage(painter, document, 0, 1.0);
        return page;
      },
      kLeft, ReportQFont(document.Fonts[0]));
}
} // namespace
