// The Islands tab and the Islands side panel over small hand-made files:
// nothing shown until the islands are computed, the rows and counts,
// choosing islands, sorting the member list, a new file, and applying an
// island to the whole window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/header_sort_pumps.h"
#include "tests/ui/qt_app.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/panels/islands_panel.h"
#include "ui/services/view_positions.h"
#include "ui/views/islands_view.h"

namespace {

using qmtest::FakeCollection;
using qmtest::ScopedOption;

// Three islands: the Moss family of four (two families), the Ash couple,
// and Zed alone. Numbers: 1 Zed, 2 Abe Moss, 3 Cat Moss, 4 Bob Ash,
// 5 Eve Ash, 6 Dan Moss, 7 Ann Bell.
void Populate(FakeCollection& c) {
  c.Person("Zed /Lone/", 'M');
  const int abe = c.Person("Abe /Moss/", 'M').Number;
  const int cat = c.Person("Cat /Moss/", 'F').Number;
  const int bob = c.Person("Bob /Ash/", 'M').Number;
  const int eve = c.Person("Eve /Ash/", 'F').Number;
  const int dan = c.Person("Dan /Moss/", 'M').Number;
  const int ann = c.Person("Ann /Bell/", 'F').Number;
  c.Family(abe, cat).Child(dan);
  c.Family(bob, eve);
  c.Family(dan, ann);
}

struct IslandsFixture {
  WTestEnvironment env;
  ScopedOption names{WOptions::FNValueFlag, "F"};
  ScopedOption witnesses{WOptions::IslandWit, "F"};
  FakeCollection c;
  WViewLists lists;
  std::array<bool, 15> stale{};
  IslandsFixture() {
    Populate(c);
    lists.IslandListColumns = std::make_unique<WListColumns>(&c, "IslandList");
    lists.IslandListColumns->SetColumnSpec("1,7");
    stale.fill(true);
  }
  WViewContext Context(WABSCollection* collection) {
    WViewContext context;
    context.Collection = collection;
    context.Active = 1;
    context.PageStale = &stale;
    context.Lists = &lists;
    return context;
  }
  WViewContext Context() { return Context(&c); }
};

QStringList Row(const WGrid* grid, int row) {
  QStringList out;
  const WGridSource* source = const_cast<WGrid*>(grid)->Model().Source();
  for (int col = 0; col < source->GridColumnCount(); ++col) out << source->GridCellText(row, col);
  return out;
}

std::vector<int> Members(const TIslandsPage& page) {
  std::vector<int> out;
  for (int r = 1; r <= page.MemberSource().GridRowCount(); ++r) out.push_back(page.MemberSource().IndividualAt(r));
  return out;
}

QStringList Headers(const WGridSource& source) {
  QStringList out;
  for (int col = 0; col < source.GridColumnCount(); ++col) out << source.GridHeaderText(col);
  return out;
}

TEST(IslandsView, NothingIsShownUntilCalculateWhenCalcIslandsIsOff) {
  IslandsFixture f;
  ScopedOption calc(WOptions::CalcIslands, "F");
  TIslandsPage page;
  page.resize(700, 500);
  page.FillPage(f.Context());
  EXPECT_FALSE(CollectionAnalysis(f.c).IslandsCalculated()) << "the page itself computes nothing";
  EXPECT_FALSE(page.IslandSource().GridHasData());
  EXPECT_EQ(page.IslandGrid()->RowCount(), 1);
  EXPECT_EQ(Row(page.IslandGrid(), 1), QStringList({"", "", "", ""}));
  EXPECT_TRUE(page.IslandsFoundLabel()->text().isEmpty());
  EXPECT_EQ(page.IslandGridInd()->RowCount(), 0);
  EXPECT_EQ(page.SelectedIslandRow(), 0);

  // "Calculate": the forced count, then the page refresh.
  EXPECT_FALSE(UpdateIslandCounts(&f.c, false, false, nullptr));
  EXPECT_TRUE(UpdateIslandCounts(&f.c, false, true, nullptr));
  page.FillPage(f.Context());
  EXPECT_EQ(page.IslandsFoundLabel()->text(), "3 islands");
  EXPECT_EQ(page.IslandGrid()->RowCount(), 3);
  EXPECT_EQ(page.SelectedIslandRow(), 1) << "the biggest island's members follow at once";
  EXPECT_EQ(Members(page), (std::vector<int>{2, 3, 6, 7}));
  EXPECT_EQ(page.IslandIndividualsLabel()->text(), "4 Individuals");
}

TEST(IslandsView, RowsCountsAndCaptions) {
  IslandsFixture f;
  ScopedOption calc(WOptions::CalcIslands, "T");
  TIslandsPage page;
  page.FillPage(f.Context());
  EXPECT_EQ(Headers(page.IslandSource()), QStringList({"  #", "# Inds", "# Fams", "1st individual in Island"}));
  EXPECT_EQ(page.IslandGrid()->ColumnWidth(3), 450);
  EXPECT_EQ(page.IslandsFoundLabel()->text(), "3 islands");
  // Biggest first; the first individual is the island's lowest number
  // (the fake gives names as written in the file).
  EXPECT_EQ(Row(page.IslandGrid(), 1), QStringList({"1", "4", "2", "Abe /Moss/"}));
  EXPECT_EQ(Row(page.IslandGrid(), 2), QStringList({"2", "2", "1", "Bob /Ash/"}));
  EXPECT_EQ(Row(page.IslandGrid(), 3), QStringList({"3", "1", "0", "Zed /Lone/"}));
  EXPECT_EQ(IslandCountText(1234), "1,234 islands");

  // Without a file: one empty row, no counts.
  page.FillPage(f.Context(nullptr));
  EXPECT_EQ(page.IslandGrid()->RowCount(), 1);
  EXPECT_FALSE(page.IslandSource().GridHasData());
  EXPECT_TRUE(page.IslandsFoundLabel()->text().isEmpty());
  EXPECT_TRUE(page.IslandIndividualsLabel()->text().isEmpty());

  // Everybody connected: one island of everyone.
  FakeCollection one;
  const int a = one.Person("A /B/", 'M').Number;
  const int b = one.Person("C /B/", 'F').Number;
  one.Family(a, b).Child(one.Person("D /B/").Number).Child(one.Person("E /B/").Number);
  f.lists.IslandListColumns->SetColumnsCollection(&one);
  f.stale.fill(true);
  page.FillPage(f.Context(&one));
  EXPECT_EQ(page.IslandsFoundLabel()->text(), "1 islands");
  EXPECT_EQ(Row(page.IslandGrid(), 1).mid(0, 3), QStringList({"1", "4", "1"}));
}

TEST(IslandsView, ChoosingIslandsSortingAndMoves) {
  IslandsFixture f;
  ScopedOption calc(WOptions::CalcIslands, "T");
  TIslandsPage page;
  std::vector<int> chosen;
  QObject::connect(&page, &TViewPage::IndividualChosen, [&](int n) { chosen.push_back(n); });
  page.FillPage(f.Context());
  ASSERT_EQ(Members(page), (std::vector<int>{2, 3, 6, 7}));

  // Sort by name (Bell, Moss Abe, Moss Cat, Moss Dan), then reversed.
  page.MemberHeaderClicked(1);
  EXPECT_EQ(Members(page), (std::vector<int>{7, 2, 3, 6}));
  EXPECT_EQ(page.MemberSource().GridSortMark(1), WSortMark::Up);
  page.MemberHeaderClicked(1);
  EXPECT_EQ(Members(page), (std::vector<int>{6, 3, 2, 7}));
  EXPECT_EQ(page.MemberSource().GridSortMark(1), WSortMark::Down);
  EXPECT_EQ(page.MemberSource().GridSortMark(0), WSortMark::None);

  // Another island: a new member list, still sorted by name, descending.
  page.IslandGrid()->SelectRow(2);
  EXPECT_EQ(page.SelectedIslandRow(), 2);
  EXPECT_EQ(Members(page), (std::vector<int>{5, 4}));
  EXPECT_EQ(page.IslandIndividualsLabel()->text(), "2 Individuals");
  EXPECT_EQ(f.lists.IslandListColumns->GetSortIterator(), f.lists.IslandIterator.get());
  // The same row again keeps the list it has.
  const WIslandIterator* members = f.lists.IslandIterator.get();
  page.SelectIslandRow(2);
  EXPECT_EQ(f.lists.IslandIterator.get(), members);

  // Double-clicks: the island's first individual, a member.
  emit page.IslandGrid()->RowActivated(2);
  emit page.IslandGridInd()->RowActivated(1);
  EXPECT_EQ(chosen, (std::vector<int>{4, 5}));
}

TEST(IslandsView, AStalePageOrANewFileStartsAtTheBiggestIsland) {
  IslandsFixture f;
  ScopedOption calc(WOptions::CalcIslands, "T");
  TIslandsPage page;
  page.FillPage(f.Context());
  page.IslandGrid()->SelectRow(3);
  ASSERT_EQ(Members(page), (std::vector<int>{1}));
  // A refresh that is not stale keeps the choice.
  page.FillPage(f.Context());
  EXPECT_EQ(page.SelectedIslandRow(), 3);

  // The window's opening of another file: lists freed, pages emptied,
  // selections forgotten, the column set bound anew, every page stale.
  FakeCollection other;
  Populate(other);
  other.Person("Fay /Ash/", 'F');
  other.Family(4, 8); // Bob's second wife: the Ash island has three
  f.lists.FreeLists();
  page.FillPage(f.Context(nullptr));
  page.ForgetSelections();
  f.lists.IslandListColumns->SetColumnsCollection(&other);
  f.stale.fill(true);
  page.FillPage(f.Context(&other));
  EXPECT_FALSE(f.stale[6]);
  EXPECT_EQ(page.IslandGrid()->SelectedRow(), 1);
  EXPECT_EQ(page.SelectedIslandRow(), 1);
  EXPECT_EQ(Members(page), (std::vector<int>{2, 3, 6, 7}));
  EXPECT_EQ(Row(page.IslandGrid(), 2), QStringList({"2", "3", "2", "Bob /Ash/"}));
}

// ------------------------------------------------------ in the window

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

struct WindowFixture {
  WTestEnvironment env;
  std::unique_ptr<TDiziAppForm> w;
  explicit WindowFixture(const char* calcIslands) {
    WOptions::SetOption(WOptions::CalcIslands, calcIslands);
    w = std::make_unique<TDiziAppForm>(WViewerProfile::Quillomar(), QStringList());
    w->FormShow();
  }
  void ShowIslandsTab() { w->MenuTabClick(8); }
};

TEST(IslandsWindow, CalculateFillsThePageAndThePanelWhenCalcIslandsIsOff) {
  WindowFixture f("F");
  ASSERT_TRUE(f.w->OpenGenealogyFile(kSample, 0));
  f.ShowIslandsTab();
  f.w->ShowLeftPanelPage(2, false);
  TIslandsPage* page = f.w->IslandsPage();
  TIslandsPanel* panel = f.w->IslandsPanel();
  ASSERT_EQ(f.w->NBMain()->currentWidget(), page);
  EXPECT_FALSE(page->IslandSource().GridHasData());
  EXPECT_FALSE(panel->Source().GridHasData());
  EXPECT_TRUE(page->IslandsFoundLabel()->text().isEmpty());
  EXPECT_TRUE(panel->IslandCountLabel()->text().isEmpty());
  f.w->IdleUpdate();
  QAction* calculate = f.w->Action("ActCalculateIslands");
  ASSERT_NE(calculate, nullptr);
  EXPECT_TRUE(calculate->isEnabled());
  EXPECT_FALSE(page->CalculateButton()->isHidden());
  EXPECT_EQ(page->CalculateButton()->palette().color(QPalette::ButtonText), QColor(Qt::red));

  page->CalculateButton()->click();
  EXPECT_TRUE(page->IslandSource().GridHasData());
  EXPECT_EQ(page->IslandsFoundLabel()->text(), "2 islands"); // the sample's two unrelated families
  EXPECT_EQ(panel->IslandCountLabel()->text(), page->IslandsFoundLabel()->text());
  EXPECT_EQ(page->SelectedIslandRow(), 1);
  EXPECT_GT(page->IslandGridInd()->RowCount(), 0);
  f.w->IdleUpdate();
  EXPECT_FALSE(calculate->isEnabled()) << "the islands are computed";
  EXPECT_EQ(page->CalculateButton()->palette().color(QPalette::ButtonText), QColor(Qt::black));
  EXPECT_TRUE(panel->UseIslandsBox()->isEnabled());
}

TEST(IslandsWindow, CalcIslandsOnHidesCalculateAndComputesOnShowing) {
  WindowFixture f("T");
  ASSERT_TRUE(f.w->OpenGenealogyFile(kSample, 0));
  f.ShowIslandsTab();
  TIslandsPage* page = f.w->IslandsPage();
  EXPECT_TRUE(page->CalculateButton()->isHidden());
  EXPECT_TRUE(f.w->IslandsPanel()->CalculateButton()->isHidden());
  EXPECT_TRUE(page->IslandSource().GridHasData());
  EXPECT_EQ(page->IslandsFoundLabel()->text(), "2 islands"); // the sample's two unrelated families
}

TEST(IslandsWindow, UseIslandsRestrictsTheWindowToTheChosenIsland) {
  ScopedOption witnesses(WOptions::IslandWit, "F");
  WindowFixture f("T");
  ASSERT_TRUE(f.w->OpenGenealogyFile(kSample, 0));
  f.w->ShowLeftPanelPage(2, false);
  TIslandsPanel* panel = f.w->IslandsPanel();
  WABSCollection* c = f.w->OpenCollection.get();
  WCollectionAnalysis& analysis = CollectionAnalysis(*c);
  ASSERT_EQ(analysis.GetIslandCount(), 2) << "the Tarnwick family and the Kjær family";
  const int whole = c->GetIndividualCount();

  // Rows chosen while the box is unchecked change nothing.
  panel->IslandsGrid()->SelectRow(2);
  EXPECT_FALSE(analysis.IslandSelected());
  EXPECT_EQ(ViewCountOf(c), whole);

  f.w->IdleUpdate(); // the box is enabled once the islands are computed
  panel->UseIslandsBox()->click();
  EXPECT_EQ(panel->UseIslandsBox()->text(), "Use Island (2)");
  EXPECT_EQ(ViewCountOf(c), analysis.GetIslandSize(2));
  EXPECT_EQ(f.w->ChosenIslandRow, 2);
  // Another row while one is applied: that island replaces it.
  panel->IslandsGrid()->SelectRow(1);
  EXPECT_EQ(panel->UseIslandsBox()->text(), "Use Island (1)");
  EXPECT_TRUE(analysis.IslandSelected());
  EXPECT_EQ(ViewCountOf(c), analysis.GetIslandSize(1));
  EXPECT_EQ(f.w->IndScroll()->GetActiveIndividual(), ViewToIndividualOf(c, 1));

  panel->UseIslandsBox()->click();
  EXPECT_EQ(panel->UseIslandsBox()->text(), "Use Islands");
  EXPECT_EQ(ViewCountOf(c), whole);

  // A choice lasts until another file is opened.
  panel->UseIslandsBox()->click();
  ASSERT_TRUE(analysis.IslandSelected());
  const QString copy = QDir(f.env.Path()).filePath("copy.ged");
  QFile::copy(kSample, copy);
  ASSERT_TRUE(f.w->OpenGenealogyFile(copy, 0));
  EXPECT_FALSE(panel->UseIslandsBox()->isChecked());
  EXPECT_EQ(panel->UseIslandsBox()->text(), "Use Islands");
  EXPECT_EQ(f.w->ChosenIslandRow, -1);
  EXPECT_EQ(ViewCountOf(f.w->OpenCollection.get()), whole);
}

// One island of 10,000: each person the father of the next. Everyone is a
// Zed but individual 7777, an Abel.
QString WriteOneIslandOfTenThousand(WTestEnvironment& env) {
  constexpr int kPeople = 10000;
  const auto n = [](int i) { return QByteArray::number(i); };
  QByteArray text = "0 HEAD\n1 CHAR ASCII\n";
  for (int i = 1; i <= kPeople; ++i) {
    text += "0 @I" + n(i) + "@ INDI\n1 NAME Given" + n(i) + (i == 7777 ? " /Abel/\n" : " /Zed/\n");
    if (i > 1) text += "1 FAMC @F" + n(i - 1) + "@\n";
    if (i < kPeople) text += "1 FAMS @F" + n(i) + "@\n";
  }
  for (int i = 1; i < kPeople; ++i) text += "0 @F" + n(i) + "@ FAM\n1 HUSB @I" + n(i) + "@\n1 CHIL @I" + n(i + 1) + "@\n";
  text += "0 TRLR\n";
  return env.WriteFile(QStringLiteral("one-island.ged"), text);
}

// A click on the member list's header, pressed and released on the section
// as a user's mouse does: the island's members are sorted by that column,
// and the sort's requests to let the message loop run reach the window's
// host only as often as time has passed.
TEST(IslandsWindow, AMemberHeaderClickLetsTheLoopRunOnlyAsTimePasses) {
  WindowFixture f("T");
  WOptions::SetOptionBool(WOptions::SortFirstColumn, false);
  f.w->resize(1000, 700);
  f.w->show();
  ASSERT_TRUE(f.w->OpenGenealogyFile(WriteOneIslandOfTenThousand(f.env), 0));
  WListColumns& columns = *f.w->Lists.IslandListColumns;
  columns.SetColumnSpec("1,7");
  f.ShowIslandsTab();
  qmtest::ExpectTheHeaderSortThrottled(*f.w->IslandsPage()->IslandGridInd(), columns);
  f.w->close();
}

} // namespace
