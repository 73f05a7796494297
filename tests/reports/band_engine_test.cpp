// The band engine: page header and footer on every page, the repeated
// column header, memos that grow and move to the next page, bands taller
// than a page, label cutting and alignment.
#include "output/reports/band_engine.h"
#include "tests/reports/report_test_app.h"

#include <gtest/gtest.h>

namespace {
class BandEngineTest : public ::testing::Test {
protected:
  void SetUp() override {
    ReportTestApp();
    engine.SetPageHeader([](int page) {
      WBand band(45);
      band.AddLabel(0, 8, 720, 20, "Header " + std::to_string(page), Arial10());
      return band;
    });
    engine.SetPageFooter([](int page) {
      WBand band(35);
      band.AddLabel(0, 6, 720, 14, "Page " + std::to_string(page), Arial10());
      return band;
    });
  }
  static WReportFont Arial10() { return WReportFont{}; }
  static WBand Row(const std::string& text, float height = 20) {
    WBand band(height);
    band.AddLabel(0, 0, 720, 14, text, Arial10());
    return band;
  }

  WReportDocument document;
  WReportMeasure measure;
  WBandEngine engine{document, measure};
};

TEST_F(BandEngineTest, RowsFillPagesBetweenHeaderAndFooterOnEveryPage) {
  // Body 960 = 45 header + 35 footer + 880 for rows: 44 rows of 20 a page.
  for (int i = 1; i <= 100; ++i)
    engine.Print(Row("Row " + std::to_string(i)));
  engine.Finish();
  ASSERT_EQ(document.PageCount(), 3);
  for (int page = 0; page < 3; ++page) {
    const std::string n = std::to_string(page + 1);
    ASSERT_NE(FindText(document, page, "Header " + n), nullptr) << page;
    const WDrawItem* footer = FindText(document, page, "Page " + n);
    ASSERT_NE(footer, nullptr) << page;
    EXPECT_FLOAT_EQ(footer->Y, 1056 - 48 - 35 + 6);
  }
  const WDrawItem* first = FindText(document, 0, "Row 1");
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->X, 48);
  EXPECT_FLOAT_EQ(first->Y, 48 + 45);
  EXPECT_NE(FindText(document, 0, "Row 44"), nullptr);
  EXPECT_NE(FindText(document, 1, "Row 45"), nullptr);
  EXPECT_NE(FindText(document, 2, "Row 100"), nullptr);
}

TEST_F(BandEngineTest, AnEmptyReportHasOnePageWithHeaderAndFooter) {
  engine.Finish();
  ASSERT_EQ(document.PageCount(), 1);
  EXPECT_EQ(PageTexts(document, 0), (std::vector<std::string>{"Header 1", "Page 1"}));
}

TEST_F(BandEngineTest, ColumnHeaderRepeatsOnEveryPage) {
  WBand columns(20);
  columns.AddLabel(0, 0, 100, 14, "Name", Arial10());
  engine.SetColumnHeader(columns);
  for (int i = 1; i <= 60; ++i)
    engine.Print(Row("Row " + std::to_string(i)));
  engine.Finish();
  ASSERT_EQ(document.PageCount(), 2);
  for (int page = 0; page < 2; ++page) {
    const WDrawItem* heading = FindText(document, page, "Name");
    ASSERT_NE(heading, nullptr) << page;
    EXPECT_FLOAT_EQ(heading->Y, 48 + 45);
  }
  // 860 units under the column header: 43 rows on the first page.
  EXPECT_NE(FindText(document, 0, "Row 43"), nullptr);
  EXPECT_NE(FindText(document, 1, "Row 44"), nullptr);
  EXPECT_FLOAT_EQ(FindText(document, 1, "Row 44")->Y, 48 + 45 + 20);
}

TEST_F(BandEngineTest, AMemoThatDoesNotFitMovesToTheNextPageWhole) {
  for (int i = 1; i <= 40; ++i)
    engine.Print(Row("Row " + std::to_string(i))); // 800 of 880 used
  std::string text;
  for (int i = 0; i < 12; ++i)
    text += "line" + std::to_string(i) + "\r\n";
  WBand memo(16);
  memo.AddMemo(0, 0, 720, 16, text, Arial10());
  const float height = engine.BandHeight(memo);
  EXPECT_GT(height, 80); // it grew beyond what is left on the page
  engine.Print(memo);
  engine.Print(Row("After"));
  engine.Finish();
  ASSERT_EQ(document.PageCount(), 2);
  EXPECT_EQ(FindText(document, 0, "line0"), nullptr);
  const WDrawItem* first = FindText(document, 1, "line0");
  const WDrawItem* last = FindText(document, 1, "line11");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_FLOAT_EQ(first->Y, 48 + 45);
  EXPECT_GT(last->Y, first->Y);
  const WDrawItem* after = FindText(document, 1, "After");
  ASSERT_NE(after, nullptr);
  EXPECT_NEAR(after->Y, 48 + 45 + height, 0.01);
}

TEST_F(BandEngineTest, MemosWrapAtBlanksAndBreakLongWords) {
  WBand band(16);
  band.AddMemo(0, 0, 60, 16, "aaa bbb ccc " + std::string(40, 'x'), Arial10());
  engine.Print(band);
  engine.Finish();
  const auto texts = PageTexts(document, 0);
  // Header, the wrapped lines, footer; no line wider than the memo.
  ASSERT_GE(texts.size(), 5u);
  std::string joined;
  for (std::size_t i = 1; i + 1 < texts.size(); ++i) {
    EXPECT_LE(measure.TextWidth(WReportFont{}, texts[i]), 60.0) << texts[i];
    joined += texts[i];
  }
  // Nothing is lost: the lines hold every character but the blanks the
  // wraps took.
  EXPECT_EQ(joined, "aaa bbbccc" + std::string(40, 'x'));
  EXPECT_EQ(texts[1], "aaa bbb");
}

// In Courier New (Liberation Mono) every character is 0.6 em wide, 8 units
// at 10 points (a little more as the font engine rounds), so a width of 60 holds seven characters and the breaks can
// be worked out by hand.
TEST_F(BandEngineTest, WrappingBreaksAtBlanksThenBetweenCharacters) {
  const WReportFont mono{"Courier New"};
  ASSERT_NEAR(measure.TextWidth(mono, "abcdefg"), 56.0, 0.2);
  ASSERT_GT(measure.TextWidth(mono, "abcdefgh"), 60.0);
  const struct {
    std::string Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"", {""}},
      {"short", {"short"}},
      {"aaa bbb ccc " + std::string(40, 'x'),
       {"aaa bbb", "ccc", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxxxx", "xxxxx"}},
      {"abcdefghijklmnop qr", {"abcdefg", "hijklmn", "op qr"}},
      {"abcdefghijklmn", {"abcdefg", "hijklmn"}},
      {"ab\r\ncd\ref\ngh", {"ab", "cd", "ef", "gh"}},
      {"a  b", {"a  b"}},
  };
  for (const auto& c : cases) EXPECT_EQ(measure.WrapText(mono, c.Text, 60), c.Lines) << c.Text;
  // A word of many lines: every line but the last holds seven characters.
  const std::string word(70001, 'w');
  const auto lines = measure.WrapText(mono, word, 60);
  ASSERT_EQ(lines.size(), 10001u);
  EXPECT_EQ(lines.front(), std::string(7, 'w'));
  EXPECT_EQ(lines[9999], std::string(7, 'w'));
  EXPECT_EQ(lines.back(), "w");
  EXPECT_EQ(measure.FitText(mono, word, 60), std::string(7, 'w'));
  EXPECT_EQ(measure.FitText(mono, "abc", 60), "abc");
  EXPECT_EQ(measure.FitText(mono, "abcdefgh", 3), "");
}

TEST_F(BandEngineTest, ABandTallerThanAPageContinuesOnTheNextPages) {
  std::string text;
  for (int i = 0; i < 120; ++i)
    text += "n" + std::to_string(i) + "\r";
  WBand band(16);
  band.AddMemo(0, 0, 720, 16, text, Arial10());
  engine.Print(band);
  engine.Finish();
  ASSERT_GE(document.PageCount(), 2);
  EXPECT_NE(FindText(document, 0, "n0"), nullptr);
  EXPECT_NE(FindText(document, document.PageCount() - 1, "n119"), nullptr);
  // Nothing runs into a footer.
  for (int page = 0; page < document.PageCount(); ++page)
    for (const WDrawItem& item : document.Pages[static_cast<std::size_t>(page)].Items) {
      if (item.Type == WDrawItem::TextItem && item.Text[0] == 'n') {
        EXPECT_LE(item.Y + item.H, 1056 - 48 - 35 + 0.01) << item.Text;
      }
    }
}

TEST_F(BandEngineTest, LabelsAreCutToTheirWidthAndAligned) {
  WBand band(20);
  band.AddLabel(0, 0, 30, 14, "A long text that cannot fit", Arial10());
  band.AddLabel(100, 0, 200, 14, "Right", Arial10(), WTextAlign::Right);
  band.AddLabel(300, 0, 200, 14, "", Arial10());
  band.Color = ColorLightGrey;
  engine.Print(band);
  engine.Finish();
  const auto texts = PageTexts(document, 0);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_LT(texts[1].size(), std::string("A long text that cannot fit").size());
  EXPECT_EQ(std::string("A long text that cannot fit").rfind(texts[1], 0), 0u);
  EXPECT_LE(measure.TextWidth(WReportFont{}, texts[1]), 30.0);
  const WDrawItem* right = FindText(document, 0, "Right");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->Align, WTextAlign::Right);
  EXPECT_FLOAT_EQ(right->X, 148);
  EXPECT_FLOAT_EQ(right->W, 200);
  // The band colour is a filled box across the band, drawn first.
  bool filled = false;
  for (const WDrawItem& item : document.Pages[0].Items)
    if (item.Type == WDrawItem::BoxItem && item.Fill == ColorLightGrey) {
      filled = true;
      EXPECT_FLOAT_EQ(item.W, 720);
      EXPECT_FLOAT_EQ(item.H, 20);
    }
  EXPECT_TRUE(filled);
}

TEST_F(BandEngineTest, TextIsMeasuredAtTheFontsOwnSize) {
  // Arial's digits (and Liberation Sans's, metric for metric) are 1139/2048
  // of the em; 10 points are 13.33 units, 12 points 16. A measure at a
  // rounded pixel size comes out about 3% short of what the printer draws.
  const std::string digits = "0123456789";
  EXPECT_NEAR(measure.TextWidth(WReportFont{}, digits), 10 * 1139.0 / 2048 * 40 / 3, 0.2);
  WReportFont bold12;
  bold12.Points = 12;
  bold12.Bold = true;
  EXPECT_NEAR(measure.TextWidth(bold12, digits), 10 * 1139.0 / 2048 * 16, 0.2);
  const std::vector<double> positions = measure.CharPositions(WReportFont{}, digits);
  ASSERT_EQ(positions.size(), 11u);
  EXPECT_NEAR(positions[5], 5 * 1139.0 / 2048 * 40 / 3, 0.2);
}

TEST_F(BandEngineTest, KeepWithNextMovesAGroupHeaderWithItsFirstRow) {
  for (int i = 1; i <= 43; ++i)
    engine.Print(Row("Row " + std::to_string(i))); // 860 of 880 used
  engine.PrintKeepWithNext(Row("Group", 15), Row("First"));
  engine.Finish();
  ASSERT_EQ(document.PageCount(), 2);
  EXPECT_EQ(FindText(document, 0, "Group"), nullptr);
  EXPECT_NE(FindText(document, 1, "Group"), nullptr);
  EXPECT_NE(FindText(document, 1, "First"), nullptr);
}

TEST_F(BandEngineTest, FixedBandsTakeOnePageEachAndStopAtTheFooter) {
  WBand chart(945);
  chart.AddLabel(0, 0, 100, 14, "Top", Arial10());
  chart.AddLabel(0, 930, 100, 14, "Beyond", Arial10());
  engine.SetPageHeader(nullptr);
  engine.PrintFixed(chart);
  engine.PrintFixed(chart);
  engine.Finish();
  ASSERT_EQ(document.PageCount(), 2);
  EXPECT_NE(FindText(document, 1, "Top"), nullptr);
  EXPECT_EQ(FindText(document, 0, "Beyond"), nullptr);
  EXPECT_NE(FindText(document, 1, "Page 2"), nullptr);
}
} // namespace
