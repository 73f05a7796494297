// The List and Highlighted views and the Descendants view over small
// families: rows, counts, sorting and its marks, the navigator moves, the
// descendant tree's runs and its controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/host.h"
#include "model/individual_lists.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/services/highlighter.h"
#include "ui/views/descendants_view.h"
#include "ui/views/list_view.h"

namespace {

using qmtest::FakeCollection;

class EvenGroup : public WHighlightGroup {
public:
  bool IsHighlighted(std::int32_t i) override { return i % 2 == 0; }
};

struct ListFixture {
  WTestEnvironment env;
  FakeCollection c;
  WViewLists lists;
  std::array<bool, 15> stale{};
  ListFixture() {
    const char* const names[] = {"Cat /Moss/", "Abe /Zed/", "Bob /Ash/", "Dan /Moss/", "Eve /Bell/"};
    for (const char* n : names) c.Person(n, 'U');
    lists.ListColumns = std::make_unique<WListColumns>(&c, "List");
    lists.ListColumns->SetColumnSpec("1,7");
    stale.fill(true);
  }
  WViewContext Context(bool highlighted, WHighlightGroup* group = nullptr, int active = 1) {
    WViewContext context;
    context.Collection = &c;
    context.Active = active;
    context.HighlightedMode = highlighted;
    context.Highlighter = group;
    context.PageStale = &stale;
    context.Lists = &lists;
    return context;
  }
};

std::vector<int> Column0(WGrid* grid) {
  std::vector<int> out;
  for (int r = 0; r < grid->RowCount(); ++r) out.push_back(grid->Model().index(r, 0).data().toInt());
  return out;
}

TEST(ListView, RowsSortingMarksAndMoves) {
  ListFixture f;
  WOptions::SetOptionBool(WOptions::SortFirstColumn, false);
  TListPage page;
  page.resize(600, 400);
  std::vector<int> chosen;
  QObject::connect(&page, &TViewPage::IndividualChosen, [&](int n) { chosen.push_back(n); });
  page.FillPage(f.Context(false));
  EXPECT_EQ(page.ListCountLab()->text(), "5 Individuals");
  EXPECT_EQ(Column0(page.ListIndGrid()), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(f.stale[5]);
  EXPECT_EQ(f.lists.ListIterator, f.lists.ListSortIterator.get());
  // Surname, given: Ash, Bell, Moss (Cat), Moss (Dan), Zed; then reversed.
  page.HeaderClicked(1);
  EXPECT_EQ(Column0(page.ListIndGrid()), (std::vector<int>{3, 5, 1, 4, 2}));
  EXPECT_EQ(page.Source().GridSortMark(1), WSortMark::Up);
  EXPECT_EQ(page.Source().GridSortMark(0), WSortMark::None);
  page.HeaderClicked(1);
  EXPECT_EQ(Column0(page.ListIndGrid()), (std::vector<int>{2, 4, 1, 5, 3}));
  EXPECT_EQ(page.Source().GridSortMark(1), WSortMark::Down);
  // The order survives a rebuild of the list.
  f.stale.fill(true);
  page.FillPage(f.Context(false));
  EXPECT_EQ(Column0(page.ListIndGrid()), (std::vector<int>{2, 4, 1, 5, 3}));
  emit page.ListIndGrid()->RowActivated(2);
  EXPECT_EQ(chosen, std::vector<int>{4});
  // "Move to Active Individual in List".
  page.FindInListClicked(true);
  EXPECT_TRUE(WOptions::GetOptionBool(WOptions::FindInList));
  page.FillPage(f.Context(false, nullptr, 5));
  EXPECT_EQ(page.ListIndGrid()->SelectedRow(), 4);
  EXPECT_NE(page.Source().GridHeaderHint().indexOf("Column 2: "), -1);
}

TEST(ListView, HighlightedListWithAndWithoutGroup) {
  ListFixture f;
  TListPage page;
  int panel = -1;
  QObject::connect(&page, &TViewPage::LeftPanelWanted, [&](int tag) { panel = tag; });
  WOptions::SetOptionBool(WOptions::ShowHlPanel, true);
  page.FillPage(f.Context(true));
  EXPECT_EQ(page.ListIndGrid()->RowCount(), 0);
  EXPECT_TRUE(page.ListCountLab()->text().isEmpty());
  EXPECT_EQ(panel, 3);
  EvenGroup group;
  f.stale.fill(true);
  page.FillPage(f.Context(true, &group));
  EXPECT_EQ(Column0(page.ListIndGrid()), (std::vector<int>{2, 4}));
  EXPECT_EQ(page.ListCountLab()->text(), "2 Individuals");
  // Every row matches, so the list is drawn on white.
  EXPECT_EQ(page.ListIndGrid()->Model().index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
  // The List tab itself shows the highlight colours.
  WOptions::SetOptionInt(WOptions::HLCol, 255);
  page.FillPage(f.Context(false, &group));
  EXPECT_EQ(page.ListIndGrid()->Model().index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
}

// 1 with wives 2 (child 4) and 3 (child 5); the half-siblings 4 and 5
// marry and have 6, who is reached through both.
struct DesFixture {
  WTestEnvironment env;
  FakeCollection c;
  WViewLists lists;
  DesFixture() {
    c.Person("Rob /Root/", 'M');
    c.Person("Wia /One/", 'F');
    c.Person("Wib /Two/", 'F');
    c.Person("Son /Root/", 'M');
    c.Person("Dau /Root/", 'F');
    c.Person("Gra /Root/", 'M');
    c.Family(1, 2).Child(4);
    c.Family(1, 3).Child(5);
    c.Family(4, 5).Child(6);
    lists.DesListColumns = std::make_unique<WListColumns>(&c, "DesList");
    lists.DesListColumns->SetColumnSpec("1");
  }
  WViewContext Context(int active) {
    WViewContext context;
    context.Collection = &c;
    context.Active = active;
    context.Lists = &lists;
    return context;
  }
};

QString RunsText(const WGridSource& s, int row, int& left, std::vector<WTextRun>& runs) {
  WCellRuns cell;
  if (!s.GridCellRuns(row, 0, cell)) return {};
  left = cell.Left;
  runs = cell.Runs;
  QString text;
  for (const WTextRun& r : cell.Runs) text += r.Text;
  return text;
}

// Counts the times long work lets the message loop run.
struct CountingHost : WHost {
  int Pumps = 0;
  void PumpMessages() override { ++Pumps; }
};

TEST(ListView, AncestorCountsAreReadyBeforeTheGridPaints) {
  // The family links are read once, letting the loop run every few hundred
  // records; a paint that did this would paint again inside itself.
  WTestEnvironment env;
  FakeCollection c;
  for (int i = 0; i < 1200; ++i) c.Person("A /B/", 'U');
  c.Family(1, 2).Child(3);
  WViewLists lists;
  lists.ListColumns = std::make_unique<WListColumns>(&c, "List");
  lists.ListColumns->SetColumnSpec("1,27");
  std::array<bool, 15> stale{};
  stale.fill(true);
  WViewContext context;
  context.Collection = &c;
  context.Active = 1;
  context.PageStale = &stale;
  context.Lists = &lists;
  WOptions::SetOptionBool(WOptions::SortFirstColumn, false);
  TListPage page;
  page.resize(400, 300);
  page.FillPage(context);
  WHost& before = Host();
  CountingHost counting;
  SetHost(&counting);
  page.ListIndGrid()->grab();
  SetHost(&before);
  EXPECT_EQ(counting.Pumps, 0);
  EXPECT_EQ(page.Source().GridCellText(3, 1), "2"); // Ann's parents
}

// Paints the page's grid whenever long work lets the loop run, as the
// window does, and notes whether the grid's list could be a freed one.
struct PaintingHost : WHost {
  TListPage* Page = nullptr;
  const WViewLists* Lists = nullptr;
  int Pumps = 0, StaleReads = 0;
  void PumpMessages() override {
    ++Pumps;
    const WColSortIterator* shown = Page->Source().Iterator;
    if (shown && shown != Lists->ListHLIterator.get() && shown != Lists->ListSortIterator.get()) ++StaleReads;
    Page->ListIndGrid()->grab();
  }
};

TEST(ListView, ARebuiltHighlightedListIsNeverPaintedFromTheOldOne) {
  // New conditions rebuild the highlighted list behind the wait window;
  // the grid repaints meanwhile and must not read the list being replaced.
  WTestEnvironment env;
  FakeCollection c;
  for (int i = 0; i < 600; ++i) c.Person("A /B/", 'U');
  WViewLists lists;
  lists.ListColumns = std::make_unique<WListColumns>(&c, "List");
  lists.ListColumns->SetColumnSpec("1,7");
  std::array<bool, 15> stale{};
  stale.fill(true);
  EvenGroup group;
  WViewContext context;
  context.Collection = &c;
  context.Active = 1;
  context.HighlightedMode = true;
  context.Highlighter = &group;
  context.PageStale = &stale;
  context.Lists = &lists;
  WOptions::SetOptionBool(WOptions::ShowHlPanel, false);
  TListPage page;
  page.resize(400, 300);
  page.FillPage(context);
  ASSERT_EQ(page.ListCountLab()->text(), "300 Individuals");
  WHost& before = Host();
  PaintingHost painting;
  painting.Page = &page;
  painting.Lists = &lists;
  SetHost(&painting);
  stale[13] = true; // the conditions changed
  page.FillPage(context);
  SetHost(&before);
  EXPECT_GT(painting.Pumps, 0);
  EXPECT_EQ(painting.StaleReads, 0);
  EXPECT_EQ(page.ListCountLab()->text(), "300 Individuals");
}

TEST(DescendantsView, TreeRunsDuplicatesAndSpouseCounters) {
  DesFixture f;
  WOptions::SetOptionBool(WOptions::DesRepDups, false);
  WOptions::SetOptionInt(WOptions::DesGenLimit, 0);
  WOptions::SetOptionInt(WOptions::DesIndent, 32);
  TDescendantsPage page;
  page.SetDescendantsControls();
  EXPECT_EQ(page.GenerationsLabel()->text(), "Show ALL Generations");
  page.FillPage(f.Context(1));
  const auto& source = static_cast<const WGridSource&>(*page.DesGrid()->Model().Source());
  int left = 0;
  std::vector<WTextRun> runs;
  std::vector<QString> rows;
  for (int r = 1; r <= page.DesGrid()->RowCount(); ++r) rows.push_back(RunsText(source, r, left, runs));
  const std::vector<QString> expected = {
      "1 - Rob /Root/ [I1] + Wia /One/ [I2] [1 of 2]",
      "2 - Son /Root/ [I4] + Dau /Root/ [I5]",
      "3 - Gra /Root/ [I6]",
      "1 - Rob /Root/ [I1] + Wib /Two/ [I3] [2 of 2]",
      "2 - Dau /Root/ [I5] + Son /Root/ [I4]",
      "3 - Gra /Root/ [I6] (DUPLICATED)",
  };
  EXPECT_EQ(rows, expected);
  RunsText(source, 6, left, runs);
  EXPECT_EQ(left, 2 * 32); // generation number 2 times the indent
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[3].Colors.Back, 0x00FFFF00u); // aqua
  // Son, Gra and Dau are expanded; Gra's second row only repeats him.
  EXPECT_EQ(source.GridHeaderText(0), "Descendants (3 individuals)");
  EXPECT_EQ(source.GridHeaderText(1), "Index");
  // With repeats on, the person is expanded each time.
  page.RepeatBox()->setChecked(true);
  page.FillPage(f.Context(1));
  EXPECT_EQ(RunsText(source, 6, left, runs), "3 - Gra /Root/ [I6]");
  EXPECT_EQ(source.GridHeaderText(0), "Descendants (4 individuals)"); // Gra twice
  // A generation limit of one: the root's two rows and its two children.
  page.GenerationsEdit()->setValue(1);
  EXPECT_EQ(page.GenerationsLabel()->text(), "Show 1 Generations");
  page.FillPage(f.Context(1));
  EXPECT_EQ(page.DesGrid()->RowCount(), 4);
  EXPECT_EQ(source.GridHeaderText(0), "Descendants (2 individuals)");
  // Without a file: the header with no count and no rows.
  WViewContext none;
  none.Lists = &f.lists;
  page.FillPage(none);
  EXPECT_EQ(source.GridHeaderText(0), "Descendants (0)");
  EXPECT_EQ(page.DesGrid()->RowCount(), 0);
}

} // namespace
