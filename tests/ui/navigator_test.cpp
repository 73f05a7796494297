// The navigator: moves, history, the F/M/S buttons, the spouse menu and
// the highlighted walk, over a small family declared in the test.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <set>

#include "model/islands.h"
#include "tests/support/drawn_image.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/selection_button.h"
#include "ui/services/highlighter.h"
#include "ui/window/navigator.h"

namespace {

using qmtest::FakeCollection;

// 1 John + 2 Mary -> 3 Ann (born 1930, has a child), 4 Bob (no birth year)
// 1 John + (no wife) -> 5 Carl (1940)
// 3 Ann + 6 Tom & Jerry -> 7 Dan
struct Family {
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  Family() {
    c.Person("John /Smith/", 'M').Born("1 JAN 1900", "Leeds");
    c.Person("Mary /Jones/", 'F');
    c.Person("Ann /Smith/", 'F').Born("1930");
    c.Person("Bob /Smith/", 'M');
    c.Person("Carl /Smith/", 'M').Born("1940");
    c.Person("Tom & Jerry /Roe/", 'M');
    c.Person("Dan /Roe/", 'M');
    c.Family(1, 2).Married("1925").Child(4).Child(3);
    c.Family(1, 0).Child(5);
    c.Family(6, 3).Child(7);
  }
};

class SetHighlighter : public WHighlightGroup {
public:
  std::set<int> on;
  bool IsHighlighted(std::int32_t i) override { return on.count(i) != 0; }
  std::uint32_t HighlightBackColor() const override { return 65535; }
  std::uint32_t HighlightTextColor() const override { return 0; }
};

class NavigatorTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  Family fam;
  WIndScroll nav;
  int changes = 0;
  void SetUp() override {
    nav.resize(400, 41);
    QObject::connect(&nav, &WIndScroll::Changed, [this] { ++changes; });
    nav.AttachCollection(&fam.c);
  }
};

TEST_F(NavigatorTest, CaptionAndParentButtons) {
  EXPECT_EQ(nav.GetActiveIndividual(), 1);
  EXPECT_EQ(nav.CaptionText(), " 1 - John /Smith/ [I1], 1 JAN 1900, Leeds");
  EXPECT_TRUE(nav.CaptionHint().startsWith("Name :John /Smith/ [I1]"));
  EXPECT_FALSE(nav.FatherButton()->isEnabled()); // no parents
  nav.GoToFather(); // does nothing
  EXPECT_EQ(nav.GetActiveIndividual(), 1);
  changes = 0;
  nav.SetActiveIndividual(7);
  EXPECT_EQ(changes, 1); // once per move
  EXPECT_TRUE(nav.FatherButton()->isEnabled());
  EXPECT_EQ(nav.FatherButton()->toolTip(), "Tom & Jerry /Roe/ [I6]");
  nav.GoToMother();
  EXPECT_EQ(nav.GetActiveIndividual(), 3);
  nav.GoToFather();
  EXPECT_EQ(nav.GetActiveIndividual(), 1);
  nav.SetActiveIndividual(99); // past the end: brought into range
  EXPECT_EQ(nav.GetActiveIndividual(), 7);
  nav.SetActiveIndividual(1);
  nav.SetActiveIndividual(0); // ignored
  nav.SetActiveIndividual(-4);
  EXPECT_EQ(nav.GetActiveIndividual(), 1);
}

TEST_F(NavigatorTest, BackAndForwardHistory) {
  nav.SetActiveIndividual(2); // A
  nav.SetActiveIndividual(3); // B
  nav.SetActiveIndividual(4); // C
  ASSERT_TRUE(nav.CanGoBack());
  EXPECT_FALSE(nav.CanGoForward());
  nav.GoBack();
  EXPECT_EQ(nav.GetActiveIndividual(), 3);
  nav.GoBack();
  EXPECT_EQ(nav.GetActiveIndividual(), 2);
  nav.GoForward();
  EXPECT_EQ(nav.GetActiveIndividual(), 3);
  nav.GoForward();
  EXPECT_EQ(nav.GetActiveIndividual(), 4);
  EXPECT_FALSE(nav.CanGoForward());
  nav.GoBack();
  EXPECT_TRUE(nav.CanGoForward());
  nav.UserScroll(QAbstractSlider::SliderSingleStepAdd); // a user scroll clears forward
  EXPECT_EQ(nav.GetActiveIndividual(), 4);
  EXPECT_FALSE(nav.CanGoForward());
  nav.GoBack();
  EXPECT_EQ(nav.GetActiveIndividual(), 3);
}

TEST_F(NavigatorTest, SpouseMenuOneEntryPerPerson) {
  nav.BuildSpouseMenu();
  // Family 1 (its children declared Bob, Ann), then family 2 without a wife.
  const std::vector<int>& entries = nav.SpouseMenuEntries();
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[0], 2);
  EXPECT_EQ(entries[3], 0);
  EXPECT_EQ(entries[4], 5);
  WSelectionButton* s = nav.SpouseButton();
  EXPECT_EQ(s->ItemText(1), "Spouse: Mary /Jones/ [I2]");
  EXPECT_EQ(s->ItemText(4), "Spouse: <No Given Name>");
  EXPECT_EQ(s->ItemText(5), "      1940 Carl /Smith/ [I5]");
  EXPECT_EQ(s->CaptionText(), "S"); // kept when an item is chosen
  // Children in birth order; the one with children of her own is marked
  // "< "; no birth year gives eight blanks.
  EXPECT_EQ(s->ItemText(2), "   < 1930 Ann /Smith/ [I3]");
  EXPECT_EQ(s->ItemText(3), "              Bob /Smith/ [I4]");
  s->ChooseItem(5);
  EXPECT_EQ(nav.GetActiveIndividual(), 5);
  // A name holding "&" and ";" stays one literal entry.
  nav.SetActiveIndividual(3);
  nav.BuildSpouseMenu();
  EXPECT_EQ(s->ItemText(1), "Spouse: Tom & Jerry /Roe/ [I6]");
  EXPECT_EQ(s->SelectableCount(), 2);
}

// A family of 600 children: the menu stops at 500 people, the spouse first,
// and every one of them can be reached on the screen.
TEST(Navigator, SpouseMenuOfAVeryLargeFamilyStopsAt500) {
  WTestEnvironment env;
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  const int father = c.Person("Big /Family/", 'M').Number;
  const int mother = c.Person("Many /Births/", 'F').Number;
  auto& family = c.Family(father, mother);
  for (int i = 0; i < 600; ++i) family.Child(c.Person(QString("Child%1 /Family/").arg(i).toStdString(), 'M').Number);
  WIndScroll nav;
  nav.resize(400, 41);
  nav.AttachCollection(&c);
  nav.SetActiveIndividual(father);
  nav.BuildSpouseMenu();
  const std::vector<int>& entries = nav.SpouseMenuEntries();
  ASSERT_EQ(entries.size(), 500u);
  EXPECT_EQ(entries.front(), mother);
  EXPECT_EQ(nav.SpouseButton()->SelectableCount(), 500);
  // One column that scrolls, no wider than one entry, no taller than the screen.
  QMenu* menu = nav.SpouseButton()->Menu();
  const QList<QAction*> actions = menu->actions();
  EXPECT_EQ(menu->actionGeometry(actions.last()).x(), menu->actionGeometry(actions.first()).x());
  menu->popup(QPoint(0, 0));
  EXPECT_LE(menu->frameGeometry().height(), menu->screen()->availableGeometry().height());
  EXPECT_LE(menu->frameGeometry().width(), 2 * menu->actionGeometry(actions.first()).width());
  menu->hide();
}

TEST_F(NavigatorTest, HighlightedWalkStopsAtTheEnds) {
  SetHighlighter h;
  h.on = {3, 6};
  EXPECT_FALSE(nav.NextHighlightedButton()->isEnabled());
  nav.NextHighlighted(); // without a highlighter: nothing
  EXPECT_EQ(nav.GetActiveIndividual(), 1);
  nav.AttachHighlighter(&h);
  EXPECT_TRUE(nav.NextHighlightedButton()->isEnabled());
  nav.NextHighlighted();
  EXPECT_EQ(nav.GetActiveIndividual(), 3);
  nav.NextHighlighted();
  EXPECT_EQ(nav.GetActiveIndividual(), 6);
  nav.NextHighlighted(); // no wrap-around
  EXPECT_EQ(nav.GetActiveIndividual(), 6);
  nav.PrevHighlighted();
  EXPECT_EQ(nav.GetActiveIndividual(), 3);
  nav.PrevHighlighted();
  EXPECT_EQ(nav.GetActiveIndividual(), 3);
  nav.AttachHighlighter(nullptr);
}

TEST(Navigator, WithoutCollectionOrIndividuals) {
  WTestEnvironment env;
  WIndScroll nav;
  nav.GoToIndividual(3);
  nav.GoBack();
  EXPECT_EQ(nav.CaptionText(), "");
  EXPECT_FALSE(nav.ScrollBar()->isEnabled());
  EXPECT_FALSE(nav.FatherButton()->isEnabled());
  FakeCollection empty;
  nav.AttachCollection(&empty);
  EXPECT_FALSE(nav.ScrollerEnabled());
  EXPECT_EQ(nav.CaptionText(), "");
  nav.GoToFather();
  nav.BuildSpouseMenu();
  EXPECT_TRUE(nav.SpouseMenuEntries().empty());
}

// With an island chosen, the bar walks only that island's members.
TEST(Navigator, WalksTheSelectedIslandOnly) {
  WTestEnvironment env;
  FakeCollection c;
  c.Person("Ann /Ash/", 'F');
  c.Person("Ben /Birch/", 'M');
  c.Person("Cid /Ash/", 'M');
  c.Person("Dora /Elm/", 'F');
  c.Person("Eve /Ash/", 'F');
  c.Family(0, 1).Child(3).Child(5); // island {1, 3, 5}
  c.Family(2, 4);                   // island {2, 4}
  WCollectionAnalysis& analysis = CollectionAnalysis(c);
  analysis.CalcIslands();
  analysis.SelectIsland(2); // the smaller island
  ASSERT_EQ(analysis.GetViewCount(), 2);

  WIndScroll nav;
  nav.resize(400, 41);
  nav.AttachCollection(&c);
  EXPECT_EQ(nav.ScrollBar()->maximum(), 2);
  nav.GoToIndividual(4);
  EXPECT_EQ(nav.GetActiveIndividual(), 4);
  nav.UserScroll(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(nav.GetActiveIndividual(), 2);

  analysis.ClearIslandSelection();
  nav.ResetScroller();
  EXPECT_EQ(nav.ScrollBar()->maximum(), 5);
}

// A name in a right-to-left script first must not turn the caption round:
// the line still starts at the bar's left end with the individual's number.
TEST(NavigatorCaption, AHebrewNameFirstStillReadsFromTheLeft) {
  WTestEnvironment env;
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  c.Person("\u05D3\u05D5\u05D3 /\u05DB\u05D4\u05DF/", 'M').Born("1950", "\u05E4\u05DC\u05D5\u05E0\u05E1\u05E7");
  WIndScroll nav;
  nav.resize(600, 41);
  nav.show();
  nav.AttachCollection(&c);
  const QString expected = QString::fromUtf8(" 1 - \u05D3\u05D5\u05D3 /\u05DB\u05D4\u05DF/ [I1], 1950, "
                                             "\u05E4\u05DC\u05D5\u05E0\u05E1\u05E7");
  EXPECT_EQ(nav.CaptionText(), expected);

  QLabel* caption = nullptr;
  for (QLabel* l : nav.findChildren<QLabel*>())
    if (l->text().contains(QChar(0x05D3))) caption = l;
  ASSERT_NE(caption, nullptr);
  ASSERT_GT(caption->width(), 400);
  QImage image(caption->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  caption->render(&image);
  // The columns that hold dark pixels of the text.
  const auto [first, last] = qmtest::InkColumns(image, 0, image.width() - 1, 0, image.height() - 1, 100);
  ASSERT_GE(first, 0);
  EXPECT_LT(first, 20);                   // the text starts at the left end
  EXPECT_LT(last, image.width() / 2 + 40); // and does not reach the right one
}

// The caption of one person as drawn on the bar.
QImage DrawnCaption(const std::string& name, const std::string& date, const std::string& place) {
  FakeCollection c;
  qmtest::DefaultNameOptions names;
  c.Person(name, 'M').Born(date, place).ID = "1"; // a number without letters: "[1]" after the name
  WIndScroll nav;
  nav.resize(700, 41);
  nav.show();
  nav.AttachCollection(&c);
  QLabel* caption = nullptr;
  for (QLabel* l : nav.findChildren<QLabel*>())
    if (!l->text().isEmpty()) caption = l;
  if (!caption) return {};
  QImage image(caption->size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  caption->render(&image);
  return image;
}

using qmtest::ChangedColumns;

// Number, name, date and place keep their order on the bar whatever script
// the name is in: a Hebrew name must not pull the birth day away from its
// month to the front. Where a field is drawn shows as the columns that
// change when only that field changes (the digits are all of one width,
// so a changed day moves nothing else).
TEST(NavigatorCaption, EachFieldKeepsItsPlaceBesideARightToLeftName) {
  WTestEnvironment env;
  const std::string hebrew = "\u05D3\u05D5\u05D3 /\u05D1\u05DF-\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF/";
  const std::string otherHebrew = "\u05D3\u05D5\u05D3 /\u05D1\u05DF-\u05E6\u05D1\u05D9/";
  const std::string place = "\u05E4\u05DC\u05D5\u05E0\u05E1\u05E7";
  for (const std::string& name : {hebrew, std::string("David /Green/")}) {
    const QImage base = DrawnCaption(name, "16 OCT 1886", place);
    ASSERT_FALSE(base.isNull());
    const auto nameAt = ChangedColumns(base, DrawnCaption(name == hebrew ? otherHebrew : "Dov /Green/", "16 OCT 1886", place));
    const auto dayAt = ChangedColumns(base, DrawnCaption(name, "27 OCT 1886", place));
    const auto yearAt = ChangedColumns(base, DrawnCaption(name, "16 OCT 1997", place));
    const auto placeAt = ChangedColumns(base, DrawnCaption(name, "16 OCT 1886", "\u05D7\u05D9\u05E4\u05D4"));
    ASSERT_GE(nameAt.first, 0);
    ASSERT_GE(dayAt.first, 0);
    ASSERT_GE(yearAt.first, 0);
    ASSERT_GE(placeAt.first, 0);
    EXPECT_LT(nameAt.first, dayAt.first) << name;     // the name before the date
    EXPECT_LT(dayAt.second, yearAt.first) << name;    // the day before its year
    EXPECT_LT(yearAt.second, placeAt.first) << name;  // the date before the place
  }
}

} // namespace
