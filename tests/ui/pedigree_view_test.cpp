// The Pedigree view: the chart's layout for a size, the ancestors, the
// sibling and child lists, and the buttons.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/views/pedigree_view.h"

namespace {

using qmtest::FakeCollection;

// Tests the chart in two steps: first the pure geometry from ComputePedigreeLayout and
// PedigreeBracket, pixel by pixel, then a TPedigreePage filled from a small made-up family. Panels
// are numbered so that the father of panel k is 2k and the mother 2k+1, which gives panels 1 to 31
// for five generations, with the spouse kept apart. In the page tests Fill hands over the
// collection and the active person, and the page's signals end up in counters that the tests read.
TEST(PedigreeLayout, SizesToRectangles) {
  // One-line panels 16 high, three-line 46, the spouse button 23; worked
  // by hand from the chart's rules.
  struct Case {
    int width, height;
    int panel; // 0: the spouse panel
    QRect rect;
  };
  // A person is centred between the parents: at 1000 by 605, panel 2 has its middle at 127+23=150
  // and panel 3 at 427+23=450, so panel 1 has it at 300, which is 277+23.
  const Case cases[] = {
      {1000, 605, 1, QRect(5, 277, 320, 46)},  {1000, 605, 0, QRect(5, 579, 280, 16)},
      {1000, 605, 2, QRect(46, 127, 280, 46)}, {1000, 605, 3, QRect(46, 427, 280, 46)},
      {1000, 605, 4, QRect(140, 70, 280, 16)}, {1000, 605, 7, QRect(140, 520, 280, 16)},
      {1000, 605, 8, QRect(385, 33, 280, 16)}, {1000, 605, 9, QRect(385, 108, 280, 16)},
      {1000, 605, 16, QRect(700, 14, 280, 16)}, {1000, 605, 31, QRect(700, 577, 280, 16)},
      {500, 305, 1, QRect(5, 127, 160, 46)},   {500, 305, 2, QRect(23, 52, 140, 46)},
      {500, 305, 4, QRect(70, 33, 140, 16)},   {500, 305, 16, QRect(350, 7, 140, 16)},
  };
  for (const Case& c : cases) {
    const WPedigreeLayout l = ComputePedigreeLayout(c.width, c.height, 16, 46, 23);
    ASSERT_TRUE(l.Valid);
    EXPECT_EQ(c.panel ? l.Panels[static_cast<size_t>(c.panel)] : l.Spouse, c.rect)
        << c.width << "x" << c.height << " panel " << c.panel;
  }
  const WPedigreeLayout l = ComputePedigreeLayout(1000, 605, 16, 46, 23);
  EXPECT_EQ(l.SpouseButton, QPoint(12, 554));
  // Plus[1] belongs to panel 16 and starts where that panel ends, 700+280=980. Plus[j] goes with
  // panel 15+j, while Plus[17] sits at the spouse panel's right edge.
  EXPECT_EQ(l.Plus[1], QPoint(980, 14));
  EXPECT_EQ(l.Plus[17], QPoint(284, 579));
  // A size with no room for the chart gives Valid false, so callers must test it before they use
  // the rectangles.
  EXPECT_FALSE(ComputePedigreeLayout(0, 605, 16, 46, 23).Valid);
  EXPECT_FALSE(ComputePedigreeLayout(1000, 5, 16, 46, 23).Valid);
  // The fifth generation's bracket and its connector to panel 8's edge.
  std::array<WPedLine, 4> lines;
  int count = 0;
  PedigreeBracket(l, 16, 17, true, lines, count);
  ASSERT_EQ(count, 4);
  // Panel 16 has its middle at 14+8=22 and panel 17 at 60. The two arms join at x 683, and the
  // connector runs at y 41, halfway between them, from panel 8's last pixel column, 385+280-1=664.
  EXPECT_EQ(lines[0].From, QPoint(700, 22));
  EXPECT_EQ(lines[1].From, QPoint(683, 22));
  EXPECT_EQ(lines[1].To, QPoint(683, 60));
  EXPECT_EQ(lines[2].To, QPoint(700, 60));
  EXPECT_EQ(lines[3].From, QPoint(664, 41));
  EXPECT_EQ(lines[3].To, QPoint(683, 41));
  PedigreeBracket(l, 2, 3, false, lines, count);
  // Without the connector there are three lines. The count is set afresh by each call, not added
  // to the 4 from before.
  EXPECT_EQ(count, 3);
}

// 1 with parents 2 and 3 and siblings 4, 5; father's line 2-6-7-8-9-10,
// mother's line 3-11-12-13-14; spouse families with 15 (children 16, 17)
// and 18 (none).
struct Tree {
  // Persons are numbered in the order they are added, so moving a line here changes every number
  // used below.
  FakeCollection c;
  Tree() {
    c.Person("Sam /Oak/", 'M'); // 1
    c.Person("Fred /Oak/", 'M');
    c.Person("Meg /Elm/", 'F');
    c.Person("Sis /Oak/", 'F').Born("ABT 1901");
    c.Person("Bro /Oak/", 'M');
    for (int i = 6; i <= 10; ++i) c.Person("Dad" + std::to_string(i) + " /Oak/", 'M');
    for (int i = 11; i <= 14; ++i) c.Person("Mum" + std::to_string(i) + " /Elm/", 'F');
    c.Person("Wife /Ash/", 'F');  // 15
    c.Person("Kid /Oak/", 'M');   // 16
    c.Person("Kit /Oak/", 'F');   // 17
    c.Person("Wed /Two/", 'F');   // 18
    // Family takes the father, then the mother, with 0 for unknown. Person 1 stands between 4 and
    // 5 to show that the sibling list leaves him out and keeps the order.
    c.Family(2, 3).Child(4).Child(1).Child(5);
    c.Family(6, 0).Child(2);
    c.Family(7, 0).Child(6);
    c.Family(8, 0).Child(7);
    c.Family(9, 0).Child(8);
    // The father's line runs past the chart: person 8 is in panel 16 and his father 9 has no
    // panel, so a "+" is due there. On the mother's side 13 is in panel 31, with 14 beyond.
    c.Family(10, 0).Child(9);
    c.Family(0, 11).Child(3);
    c.Family(0, 12).Child(11);
    c.Family(0, 13).Child(12);
    c.Family(0, 14).Child(13);
    c.Family(1, 15).Child(16).Child(17);
    c.Family(1, 18);
  }
};

class PedigreeViewTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  Tree tree;
  TPedigreePage page;
  WFamilySubject subject;
  int father = 0, mother = 0;
  std::vector<int> chosen;
  void SetUp() override {
    page.resize(900, 600);
    page.show();
    QObject::connect(&page, &TViewPage::FatherChosen, [this] { ++father; });
    QObject::connect(&page, &TViewPage::MotherChosen, [this] { ++mother; });
    QObject::connect(&page, &TViewPage::IndividualChosen, [this](int n) { chosen.push_back(n); });
  }
  // A null collection stands for no open file.
  void Fill(int active, WABSCollection* c) {
    WViewContext context;
    context.Collection = c;
    context.Active = active;
    context.Subject = &subject;
    page.FillPage(context);
  }
};

TEST_F(PedigreeViewTest, AncestorsListsAndButtons) {
  Fill(1, &tree.c);
  // Pairs of panel and expected person. Person 11, the mother of 3, is in panel 2*3+1=7. Panel 5
  // would hold the unknown mother of 2, so its tag is 0 and it is drawn grey.
  const std::pair<int, int> panels[] = {{1, 1}, {2, 2}, {3, 3}, {4, 6}, {8, 7}, {16, 8}, {7, 11}, {15, 12}, {31, 13}, {5, 0}};
  for (auto [k, person] : panels) EXPECT_EQ(page.Panel(k)->Tag(), person) << k;
  EXPECT_EQ(page.Panel(5)->PanelColor(), QColor(192, 192, 192));
  // "+" beside the fifth generation where a parent is known: 16 (father's
  // side) and 31 (mother's side) only.
  for (int j = 1; j <= 16; ++j)
    EXPECT_EQ(page.PlusButton(j)->isVisibleTo(&page), j == 1 || j == 16) << j;
  page.PlusButton(1)->click();
  page.PlusButton(16)->click();
  EXPECT_EQ(father, 1);
  EXPECT_EQ(mother, 1);
  EXPECT_EQ(page.SiblingsLabel()->text(), "Siblings (2)");
  EXPECT_EQ(page.Siblings(), (std::vector<int>{4, 5}));
  EXPECT_EQ(page.ChildrenLabel()->text(), "Children (2)");
  EXPECT_EQ(page.SpousePanel()->Tag(), 15);
  // The button is offered because person 1 has two spouses. Clicking goes from 15 to 18 and back
  // round to 15, and the children follow the spouse shown.
  EXPECT_TRUE(page.SpouseButton()->isVisibleTo(&page));
  // The sibling list draws the qualifier letter, the year and the name.
  ASSERT_TRUE(page.SiblingsList()->model()->index(0, 0).data().isValid());
  page.SiblingsList()->SelectIndex(1);
  page.SiblingsList()->ItemActivated(1);
  // Row 1 of the list is person 5, the second sibling.
  EXPECT_EQ(chosen, std::vector<int>{5});
  page.SpouseButtonClick();
  EXPECT_EQ(page.SpousePanel()->Tag(), 18);
  EXPECT_EQ(page.ChildrenLabel()->text(), "Children (0)");
  page.SpouseButtonClick();
  EXPECT_EQ(page.SpousePanel()->Tag(), 15);
}

TEST_F(PedigreeViewTest, NoParentsNoFileAndAnOnlyChild) {
  Fill(16, &tree.c); // parents 1 and 15; one sibling
  EXPECT_EQ(page.SiblingsLabel()->text(), "Siblings (1)");
  Fill(10, &tree.c); // no parents at all
  for (int k = 2; k <= 31; ++k) EXPECT_EQ(page.Panel(k)->Tag(), 0) << k;
  for (int j = 1; j <= 16; ++j) EXPECT_FALSE(page.PlusButton(j)->isVisibleTo(&page)) << j;
  EXPECT_EQ(page.SiblingsLabel()->text(), "Siblings (0)");
  // Person 10 has a single family, so there is no other spouse to switch to.
  EXPECT_FALSE(page.SpouseButton()->isVisibleTo(&page));
  Fill(1, nullptr);
  // With no file the siblings caption has no count, while the children's still shows 0.
  EXPECT_EQ(page.SiblingsLabel()->text(), "Siblings");
  EXPECT_EQ(page.ChildrenLabel()->text(), "Children (0)");
  EXPECT_EQ(page.Panel(1)->Tag(), 0);
}

} // namespace
