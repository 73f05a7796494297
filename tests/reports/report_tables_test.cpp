// The Descendants, List, Highlighted List and Islands reports: row texts,
// grey rows, markers, columns continued on further lines, empty files.
#include "model/analysis/highlight_group.h"
#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "output/reports/report_tables.h"
#include "tests/reports/report_test_app.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

using qmtest::FakeCollection;
using qmtest::ScopedOption;

namespace {
// Members are built in the order they are declared, so the application exists before the name
// options are changed. The comma expression lets a void function run inside a member's
// initialiser.
class ReportTablesTest : public ::testing::Test {
protected:
  // First, so that the options below start from a fresh settings file.
  const bool app = (ReportTestApp(), true);
  qmtest::DefaultNameOptions names;
  // Display names without the record number, for readable expectations.
  ScopedOption plainNames{WOptions::FNValueFlag, "F"};
};

std::vector<std::string> TextsOf(const std::vector<WReportLine>& lines) {
  std::vector<std::string> texts;
  for (const auto& line : lines)
    texts.push_back(line.Text);
  return texts;
}

// Root has three marriages, and his line is repeated for each with its place, [1 of 3] to [3 of
// 3], followed by that marriage's children. Level 2 is indented by two blanks and each deeper
// level by three more: 2, 5, then 8 for Great at level 4.
TEST_F(ReportTablesTest, DescendantLinesIndentMarriagesAndRepeats) {
  FakeCollection c;
  const auto root = c.Person("Root /R/", 'M').Number;
  std::int32_t wives[3];
  for (int i = 0; i < 3; ++i)
    wives[i] = c.Person("Wife" + std::to_string(i + 1) + " /W/", 'F').Number;
  const auto kid = c.Person("Kid /R/", 'M').Born("1900").Number;
  const auto other = c.Person("Other /R/", 'F').Born("1905").Number;
  const auto spouse = c.Person("Spouse /S/", 'F').Number;
  const auto grandchild = c.Person("Grand /R/", 'M').Number;
  const auto great = c.Person("Great /R/", 'F').Number;
  c.Family(root, wives[0]).Child(kid);
  // Kid's own marriage and descendants are expected under the first family only; the second shows
  // him as DUPLICATED, without Spouse, Grand or Great.
  c.Family(root, wives[1]).Child(kid).Child(other); // the kid again
  c.Family(root, wives[2]);
  c.Family(kid, spouse).Child(grandchild);
  // The 0 leaves the family without a second partner: Grand's line has no + part, yet his child
  // still follows at the next level.
  c.Family(grandchild, 0).Child(great);

  TReportDesForm form;
  form.SetDesOptions(8, 32, false, 36, false, false);
  form.SetReportCollection(&c);
  form.SetReportIndividual(root);
  EXPECT_EQ(form.GetReportTitle(), "Descendants of Root /R/");
  EXPECT_EQ(TextsOf(form.BuildLines()), (std::vector<std::string>{
                                            "1 - Root /R/ + Wife1 /W/ [1 of 3]",
                                            "  2 - Kid /R/ + Spouse /S/",
                                            "     3 - Grand /R/",
                                            "        4 - Great /R/",
                                            "1 - Root /R/ + Wife2 /W/ [2 of 3]",
                                            "  2 - Kid /R/ (DUPLICATED)",
                                            "  2 - Other /R/",
                                            "1 - Root /R/ + Wife3 /W/ [3 of 3]",
                                        }));
}

TEST_F(ReportTablesTest, DescendantColumnsContinueOnFurtherLines) {
  FakeCollection c;
  const auto root = c.Person("John /Smith/", 'M').Born("1900").Number;
  WListColumns columns(&c, "DesList");
  // Column 7 is asked for twice and gives the name in both cells. Widths are set by positions
  // counted from 1, while the labels below are indexed from 0.
  columns.SetColumnSpec("7,10,7");
  for (int i = 1; i <= 3; ++i)
    columns.SetColumnWidth(i, 150);
  TReportDesForm form;
  form.SetDesOptions(8, 32, false, 36, true, false);
  form.SetReportCollection(&c);
  form.SetDesColumns(&columns);
  form.SetReportIndividual(root);
  const auto& labels = form.Columns();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_FLOAT_EQ(labels[0].X, 360);
  EXPECT_FLOAT_EQ(labels[1].X, 517);
  // 674 + 150 + 7 passes 720: the third starts a second line.
  EXPECT_FLOAT_EQ(labels[2].X, 360);
  // The second line of cells begins 15 down, and two such lines make the row height of 30.
  EXPECT_FLOAT_EQ(labels[2].CellTop, 15);
  EXPECT_FLOAT_EQ(labels[2].HeadingTop, 14);
  EXPECT_FLOAT_EQ(form.RowHeight(), 30);
  const auto lines = form.BuildLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Cells, (std::vector<std::string>{"Smith, John", "1900", "Smith, John"}));
  const WReportDocument doc = form.Prepare();
  EXPECT_NE(FindText(doc, 0, "Descendants"), nullptr);
  EXPECT_NE(FindText(doc, 0, "1900"), nullptr);
}

// Four people in record order, of whom the condition marks the two Smiths, Ann and Cat. The list
// and the group are made in SetUp, after the people, because both depend on how many there are.
class ListFixture : public ReportTablesTest {
protected:
  void SetUp() override {
    ReportTablesTest::SetUp();
    for (const char* name : {"Ann /Smith/", "Bob /Jones/", "Cat /Smith/", "Dan /Brown/"})
      c.Person(name, 'U');
    columns.SetColumnSpec("1,7");
    list = std::make_unique<WColSortIterator>(std::string(), &c, c.GetIndividualCount());
    // The group sizes its answers by the individuals there are.
    group = std::make_unique<WHLGroup>(&c);
    group->SetConditionString("+29:2SMITH");
    group->CalculateHighlights();
  }
  // The form gets plain pointers, so columns, list and group stay the fixture's and must outlive
  // it. The false given with the highlighter keeps the title that was set.
  std::unique_ptr<TReportListForm> ListReport(bool grey, bool star) {
    auto form = std::make_unique<TReportListForm>();
    form->SetListOptions(grey, false, star);
    form->SetReportTitle("List");
    form->SetListHighlighter(group.get(), false);
    form->SetReportCollection(&c);
    form->SetListColumns(&columns, list.get());
    return form;
  }
  // Declared before the columns, list and group that point to it, so it is built first and
  // destroyed last.
  FakeCollection c;
  WListColumns columns{&c, "List"};
  std::unique_ptr<WColSortIterator> list;
  std::unique_ptr<WHLGroup> group;
};

// Grey goes by position, starting with the first row, and the star by the highlighted person. Here
// both fall on rows 0 and 2, since Ann and Cat come first and third.
TEST_F(ListFixture, RowsGreyOddRowsAndStarHighlighted) {
  auto form = ListReport(true, true);
  EXPECT_EQ(form->GetReportTitle(), "List");
  const auto lines = form->BuildLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].Cells, (std::vector<std::string>{"1", "Smith, Ann"}));
  EXPECT_EQ(lines[3].Cells, (std::vector<std::string>{"4", "Brown, Dan"}));
  EXPECT_EQ(TextsOf(lines), (std::vector<std::string>{"*", "", "*", ""}));
  EXPECT_EQ(lines[0].Color, ColorLightGrey);
  EXPECT_EQ(lines[1].Color, ColorWhite);
  EXPECT_EQ(lines[2].Color, ColorLightGrey);
  EXPECT_EQ(lines[3].Color, ColorWhite);

  // No star without the flag; no grey without the flag.
  const auto plain = ListReport(false, false)->BuildLines();
  EXPECT_EQ(TextsOf(plain), (std::vector<std::string>(4, "")));
  EXPECT_EQ(plain[0].Color, ColorWhite);

  // A list sorted descending prints from its end.
  list->SetAscending(false);
  // The first cell is the person's number and not a count of rows: Dan, number 4, now comes first.
  EXPECT_EQ(ListReport(false, false)->BuildLines()[0].Cells[0], "4");
}

// With true, the title is built from the group's description and replaces the one set before.
// Without a group there is nothing to describe, so the set title stays.
TEST_F(ListFixture, HighlightedTitleNamesTheConditions) {
  TReportListForm form;
  form.SetReportTitle("Highlighted List");
  form.SetListHighlighter(group.get(), true);
  EXPECT_EQ(form.GetReportTitle(), "Individuals: " + group->GetDescription());
  TReportListForm without;
  without.SetReportTitle("Highlighted List");
  without.SetListHighlighter(nullptr, true);
  EXPECT_EQ(without.GetReportTitle(), "Highlighted List");
}

TEST_F(ListFixture, ColumnsThatDoNotFitContinueInRowsAndHeadings) {
  columns.SetColumnSpec("7,7,7,7,7");
  for (int i = 1; i <= 5; ++i)
    columns.SetColumnWidth(i, 150);
  for (bool dividers : {false, true}) {
    TReportListForm form;
    form.SetReportTitle("Highlighted List");
    form.SetListHighlighter(group.get(), true);
    form.SetReportCollection(&c);
    form.SetListOptions(false, dividers, false);
    form.SetListColumns(&columns, list.get());
    const auto& labels = form.Columns();
    ASSERT_EQ(labels.size(), 5u);
    // Columns step by 150 + 7 from 5, so the fourth starts at 476 and ends within 720. The fifth
    // would start at 633 and reach 790, so it goes back to 5 on a second line.
    EXPECT_FLOAT_EQ(labels[3].X, 5 + 3 * 157);
    EXPECT_FLOAT_EQ(labels[4].X, 5);
    EXPECT_FLOAT_EQ(labels[4].CellTop, 16);
    EXPECT_FLOAT_EQ(labels[4].HeadingTop, 16);
    // 15, the extra 4 once (by the divider or the second line), and 15.
    EXPECT_FLOAT_EQ(form.RowHeight(), 34) << dividers;
    EXPECT_FLOAT_EQ(form.HeadingHeight(), 34) << dividers;
  }
}

TEST_F(ListFixture, ScreenWidthsScaleWithTheFontSize) {
  columns.SetColumnWidth(1, 140);
  struct Case {
    const char* FontSize;
    float Width;
  } cases[] = {{"8", 140}, {"10", 116}, {"12", 100}};
  for (const auto& k : cases) {
    // Made before the form, so the font size is in force when the columns are laid out. The stored
    // width stays 140; a larger size gives a narrower printed column.
    ScopedOption size(WOptions::FontSize, k.FontSize);
    TReportListForm form;
    form.SetListColumns(&columns, list.get());
    EXPECT_FLOAT_EQ(form.Columns()[0].Width, k.Width) << k.FontSize;
  }
}

TEST_F(ReportTablesTest, AnEmptyFilePrintsHeadingsAndNoRows) {
  FakeCollection empty;
  WListColumns columns(&empty, "List");
  columns.SetColumnSpec("1,7");
  WColSortIterator list(std::string(), &empty, 0);
  TReportListForm form;
  form.SetReportTitle("List");
  form.SetReportCollection(&empty);
  form.SetListColumns(&columns, &list);
  EXPECT_TRUE(form.BuildLines().empty());
  const WReportDocument doc = form.Prepare();
  ASSERT_EQ(doc.PageCount(), 1);
  std::int32_t mark = 0;
  EXPECT_NE(FindText(doc, 0, columns.GetColumnCaption(2, false, mark)), nullptr);
  EXPECT_NE(FindText(doc, 0, "List"), nullptr);
  // The title, the two headings and the footer's four texts: no rows.
  EXPECT_EQ(PageTexts(doc, 0).size(), 1u + 2u + 4u);

  TReportIslandForm islands;
  islands.SetReportCollection(&empty);
  EXPECT_TRUE(islands.BuildLines().empty());
}

// John, Mary and Kid are joined by one family, so their island has 3 people and 1 family; Lone has
// 1 and 0. Lone was added first yet comes second, which shows that size decides the order.
TEST_F(ReportTablesTest, IslandRowsBiggestFirst) {
  FakeCollection c;
  const auto loner = c.Person("Lone /L/").Number;
  const auto john = c.Person("John /S/", 'M').Number;
  const auto mary = c.Person("Mary /S/", 'F').Number;
  c.Family(john, mary).Child(c.Person("Kid /S/").Number);
  TReportIslandForm form;
  form.SetIslandOptions(true, false);
  form.SetReportCollection(&c);
  const auto lines = form.BuildLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Cells, (std::vector<std::string>{"1", "3", "1", "John /S/"}));
  EXPECT_EQ(lines[1].Cells, (std::vector<std::string>{"2", "1", "0", "Lone /L/"}));
  EXPECT_EQ(lines[0].Color, ColorLightGrey);
  EXPECT_EQ(lines[1].Color, ColorWhite);
  (void)loner;
  form.SetReportTitle("Islands");
  const WReportDocument doc = form.Prepare();
  for (const char* text : {"Islands", "#", "Individuals", "Families", "1st individual in island", "Lone /L/"})
    EXPECT_NE(FindText(doc, 0, text), nullptr) << text;
}

// Tabs go without a blank in their place, also two in a row.
TEST(JoinTabbedTextTest, RemovesTabs) {
  EXPECT_EQ(JoinTabbedText("a\tb\t\tc"), "abc");
  EXPECT_EQ(JoinTabbedText(""), "");
}
} // namespace
