// The General view: header rows with their tab stops, the submitter and
// the statistics, raw mode, and the page without a file.
#include <gtest/gtest.h>

#include <QImage>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include "model/collection.h"
#include "readers/reader_chooser.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/views/general_view.h"

namespace {

using qmtest::FakeCollection;

// Fills a TGeneralPage from a WViewContext and reads its grids back through their models, first
// over a fake collection and then over a sample file. Cell takes rows counted from 1 and columns
// from 0, so row 1 is the model's row 0. Both tests fill the same page twice, and the later checks
// depend on what was changed just before the second fill: the collection taken away, or raw mode
// switched on.
QString Cell(WGrid* grid, int row, int column) {
  return grid->Model().index(row - 1, column).data().toString();
}

TEST(GeneralView, HeaderRowsStatsAndNoSubmitter) {
  WTestEnvironment env;
  FakeCollection c;
  c.Person("A /B/");
  c.Person("C /D/");
  // The third field is the list of tab stops. "60" gives one stop; "6x" does not parse, so that
  // row ends up untabbed although its value holds a tab.
  c.HeaderRows = {{"Char Set", "ANSEL", ""}, {"Source", "PAF\t5.2", "60"}, {"Odd", "x\ty", "6x"}};
  TGeneralPage page;
  page.resize(900, 500);
  WViewContext context;
  context.Collection = &c;
  context.StatsFileName = "small.ged";
  context.StatsImporting = "0.010 seconds";
  page.FillPage(context);
  // A stop list that is no list of numbers is reported once, at the fill.
  EXPECT_EQ(env.prompts.Messages, QStringList{"'6x' is not a valid integer value"});
  ASSERT_EQ(page.HeaderRows().size(), 3u);
  EXPECT_FALSE(page.HeaderRows()[0].Tabbed);
  EXPECT_EQ(page.HeaderRows()[1].Stops, std::vector<int>{60});
  EXPECT_FALSE(page.HeaderRows()[2].Tabbed);
  EXPECT_EQ(Cell(page.InfoGridHeader(), 1, 0), "Char Set");
  // The tab character stays in the cell's text; the stops are kept apart, in HeaderRows.
  EXPECT_EQ(Cell(page.InfoGridHeader(), 2, 1), "PAF\t5.2");
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(Cell(page.InfoGridSubmitter(), row, 1), "") << row;
  EXPECT_EQ(Cell(page.InfoGridSubmitter(), 7, 0), "Email");
  // "# Ind" is 2 from the two Person calls above, while the name and the importing time come
  // straight from the context.
  const char* const stats[8][2] = {{"Name", "small.ged"}, {"Size", "1,024"}, {"Date", ""},
                                   {"Importing", "0.010 seconds"}, {"# Ind", "2"}, {"# Fam", "0"},
                                   {"# Notes", "0"}, {"# Srcs", "0"}};
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(Cell(page.InfoGridStats(), row, 0), stats[row - 1][0]);
    EXPECT_EQ(Cell(page.InfoGridStats(), row, 1), stats[row - 1][1]);
  }
  // Painting never reports again.
  page.show();
  // Rendering into an image paints at once, without waiting for the event loop.
  QImage image(page.size(), QImage::Format_RGB32);
  page.render(&image);
  EXPECT_EQ(env.prompts.Messages.size(), 1);
  // Without a file: values empty, captions kept.
  context.Collection = nullptr;
  page.FillPage(context);
  EXPECT_EQ(Cell(page.InfoGridStats(), 5, 0), "# Ind");
  EXPECT_EQ(Cell(page.InfoGridStats(), 5, 1), "");
  // The three header rows of the first fill are gone; one row remains.
  EXPECT_EQ(page.InfoGridHeader()->RowCount(), 1);
}

TEST(GeneralView, SampleSubmitterAndRawMode) {
  WTestEnvironment env;
  std::string reason;
  auto c = OpenCollectionForFile(QM_SOURCE_DIR "/samples/tarnwick.ged", reason);
  ASSERT_TRUE(c && c->Open());
  TGeneralPage page;
  WViewContext context;
  // The context borrows the pointer; c owns the collection and outlives both fills.
  context.Collection = c.get();
  page.FillPage(context);
  auto submitter = c->GetSubmitter();
  ASSERT_TRUE(submitter);
  EXPECT_FALSE(Cell(page.InfoGridSubmitter(), 1, 1).isEmpty());
  EXPECT_EQ(Cell(page.InfoGridSubmitter(), 1, 1).toStdString(), submitter->GetSubmitterName());
  page.SetRawDataMode(true);
  page.FillPage(context);
  EXPECT_EQ(page.NBInfoHeader()->currentIndex(), 1);
  EXPECT_TRUE(page.MemHeaderInformation()->toPlainText().startsWith("0 HEAD"));
  EXPECT_TRUE(page.MemSubmitterInformation()->toPlainText().contains("SUBM"));
}

} // namespace
