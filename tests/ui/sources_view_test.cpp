// The Sources view: the grid's rows and count, sorting by a header click
// with the details following the row, the repository memo and raw mode.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/views/sources_view.h"

namespace {

using qmtest::FakeCollection;
using qmtest::FakeSourceData;

class SourcesViewTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  FakeCollection c;
  TSourcesPage page;
  WViewLists lists;
  std::array<bool, 15> stale{};
  void SetUp() override {
    page.resize(900, 600);
    const std::int32_t plain = c.AddRepo("Plain Archive");
    qmtest::FakeRepoData county{"County Office", qmtest::FakeAddressData{}};
    county.Address->City = "York";
    county.Address->Country = "England";
    const std::int32_t office = c.AddRepo(county);
    // Source 1 "Cc" with a line break in its title and a repository with
    // an address; 2 "Aa" with note and text; 3 "Bb" with a bare repository.
    FakeSourceData s1;
    s1.Title = "Cc\r";
    s1.Abbreviation = "C.";
    s1.Author = "Ann";
    s1.Publication = "Leeds Press";
    s1.CallNumber = "CN 7";
    s1.Repo = office;
    s1.RecordText = "0 @S1@ SOUR";
    c.AddSource(s1);
    FakeSourceData s2;
    s2.Title = "Aa";
    s2.Abbreviation = "A.";
    s2.Note = qmtest::Lines{"note 1", "note 2"};
    s2.Text = qmtest::Lines{"text"};
    c.AddSource(s2);
    FakeSourceData s3;
    s3.Title = "Bb";
    s3.Repo = plain;
    c.AddSource(s3);
  }
  void Fill(WABSCollection* collection) {
    stale.fill(true);
    WViewContext context;
    context.Collection = collection;
    context.PageStale = &stale;
    context.Lists = &lists;
    page.FillPage(context);
  }
  QString Cell(int row, int column) {
    return page.SrcGrid()->Model().index(row - 1, column).data().toString();
  }
  QString Title() { return page.ValueLabel(0)->text(); }
};

TEST_F(SourcesViewTest, RowsCountAndHeaders) {
  Fill(&c);
  EXPECT_EQ(page.LabSourceFound()->text(), "3 Sources");
  ASSERT_EQ(page.SrcGrid()->RowCount(), 3);
  const char* headers[9] = {"  #", "N", "T", "R", "Title", "Abbreviation", "Author", "Publication",
                            "Call Number"};
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(page.SrcGrid()->Model().headerData(k, Qt::Horizontal, Qt::DisplayRole).toString(), headers[k]);
  // Natural order, the carriage return drawn as a blank.
  EXPECT_EQ(Cell(1, 0), "1");
  EXPECT_EQ(Cell(1, 4), "Cc ");
  EXPECT_EQ(Cell(1, 3), "Y");
  EXPECT_EQ(Cell(1, 1), "");
  EXPECT_EQ(Cell(2, 1), "Y");
  EXPECT_EQ(Cell(2, 2), "Y");
  EXPECT_EQ(Cell(2, 5), "A.");
  // Every column of the first row, each from its own field.
  const char* const first[9] = {"1", "", "", "Y", "Cc ", "C.", "Ann", "Leeds Press", "CN 7"};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(Cell(1, k), first[k]) << k;
  // The first row's details are shown at the fill, title flattened: title,
  // abbreviation, author, publication, call number.
  const char* const details[5] = {"Cc ", "C.", "Ann", "Leeds Press", "CN 7"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(page.ValueLabel(k)->text(), details[k]) << k;
}

TEST_F(SourcesViewTest, NoSourcesAndNoFile) {
  FakeCollection empty;
  empty.Person("Ann /Roe/");
  Fill(&empty);
  EXPECT_EQ(page.LabSourceFound()->text(), "0 Sources");
  EXPECT_EQ(page.SrcGrid()->RowCount(), 1); // a two-row grid, the data row empty
  EXPECT_EQ(Cell(1, 0), "");
  Fill(&c);
  Fill(nullptr);
  EXPECT_EQ(page.LabSourceFound()->text(), "");
  EXPECT_EQ(page.SrcGrid()->RowCount(), 1);
  EXPECT_EQ(Cell(1, 4), "");
}

TEST_F(SourcesViewTest, NoteCaptionFollowsTheFileKind) {
  // A TMG project's notes are its construction sentences; the caption goes
  // back when a file of another kind follows.
  const std::pair<int, const char*> cases[] = {
      {FileKindTMG, "Construction Sentence"}, {FileKindGEDCOM, "Note"}, {FileKindTMG, "Construction Sentence"},
      {FileKindPAF, "Note"}};
  for (const auto& [kind, caption] : cases) {
    page.ApplyOptions(kind);
    EXPECT_EQ(page.GroupBox(0)->title(), caption) << kind;
  }
}

TEST_F(SourcesViewTest, TitleSortTogglesAndDetailsFollowTheRow) {
  Fill(&c);
  page.SrcGrid()->SelectRow(1);
  EXPECT_EQ(Title(), "Cc ");
  page.HeaderClicked(4);
  EXPECT_EQ(page.SrcGrid()->Model().headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Title");
  EXPECT_EQ(Cell(1, 4), "Aa");
  EXPECT_EQ(Cell(3, 4), "Cc ");
  EXPECT_EQ(Title(), "Aa"); // row 1 now holds source 2
  EXPECT_EQ(page.MemoSrcNote()->toPlainText(), "note 1\nnote 2");
  EXPECT_EQ(page.MemoSrcText()->toPlainText(), "text");
  page.HeaderClicked(4);
  EXPECT_EQ(Cell(1, 4), "Cc ");
  EXPECT_EQ(Cell(3, 4), "Aa");
  EXPECT_EQ(Title(), "Cc ");
  EXPECT_TRUE(page.MemoSrcNote()->toPlainText().isEmpty());
}

TEST_F(SourcesViewTest, RepositoryMemo) {
  Fill(&c);
  struct Case {
    int row;
    const char* memo;
  };
  const Case cases[] = {{1, "County Office\nYork, England"}, {3, "Plain Archive"}, {2, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row);
    page.SrcGrid()->SelectRow(k.row);
    EXPECT_EQ(page.MemoSrcRepo()->toPlainText(), k.memo);
  }
}

TEST_F(SourcesViewTest, RawModeChangesOnlyTheRawMemo) {
  Fill(&c);
  page.SrcGrid()->SelectRow(3);
  EXPECT_EQ(Title(), "Bb");
  page.SetRawDataMode(true);
  page.SrcGrid()->SelectRow(1);
  EXPECT_EQ(page.MemoSrcRaw()->toPlainText(), "0 @S1@ SOUR");
  EXPECT_EQ(Title(), "Bb");
  page.SetRawDataMode(false);
  page.SrcGrid()->SelectRow(2);
  EXPECT_EQ(Title(), "Aa");
}

} // namespace
