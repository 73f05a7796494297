// The info panel and the Family view over small families.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QPushButton>
#include <QToolButton>

#include "model/settings.h"
#include "tests/support/drawn_image.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/views/family_view.h"
#include "ui/views/info_panel_fill.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/window/viewer_profile.h"

namespace {

using qmtest::FakeCollection;

TEST(IndInfoPanel, LinesHeightsAndLDSBox) {
  WTestEnvironment env;
  TIndInfoPanel panel;
  panel.resize(200, 10);
  EXPECT_EQ(panel.LineHeight(), 8 + 5); // font size + 5 at creation
  EXPECT_EQ(panel.height(), 3 * 13 + 4);
  panel.SetPanelFontSize(10);
  EXPECT_EQ(panel.LineHeight(), 16); // + 6 afterwards
  struct Case {
    int lines, expectLines, height;
  };
  const Case cases[] = {{1, 1, 18}, {0, 1, 18}, {4, 1, 18}, {2, 2, 35}, {3, 3, 52}};
  for (const Case& c : cases) {
    panel.SetLinesToShow(c.lines);
    EXPECT_EQ(panel.LinesToShow(), c.expectLines) << c.lines;
    EXPECT_EQ(panel.height(), c.height) << c.lines;
  }
  EXPECT_EQ(panel.LineRect(2), QRect(QPoint(1, 17), QPoint(198, 33)));
  EXPECT_EQ(panel.LDSBox().left(), 200 - 4 * panel.LDSWidth() - 5);
  panel.SetLinesToShow(1);
  panel.SetBirthString("1 JAN 1900"); // stored, not shown on one line
  EXPECT_EQ(panel.BirthString(), "1 JAN 1900");
  panel.SetLDSMarks(true, false, true, false);
  panel.ClearPanel();
  EXPECT_TRUE(panel.NameString().isEmpty());
  EXPECT_FALSE(panel.LDSMark(0));
}

// 1 Hal, married three times: F1 with Ann (2) and seven children, F2 with
// Bea (3) and two, F3 with no wife. Hal's parents are 13 and 14; 14's
// mother is 15. Child 4 has two spouse families, the first with Zoe (16);
// child 5's first family has no spouse, its second has one.
struct Families {
  FakeCollection c;
  Families() {
    c.Person("Hal /Hill/", 'M').Born("1 JAN 1850", "York").Died("1920");
    c.Person("Ann /Ash/", 'F');
    c.Person("Bea /Birch/", 'F');
    for (int i = 0; i < 7; ++i) c.Person("Kid" + std::to_string(i + 1) + " /Hill/", i % 2 ? 'F' : 'M').Born(std::to_string(1871 + i));
    c.Person("Max /Hill/", 'M');   // 11
    c.Person("Nel /Hill/", 'F');   // 12
    c.Person("Pa /Hill/", 'M');    // 13
    c.Person("Ma /Moss/", 'F');    // 14
    c.Person("Gran /Moss/", 'F');  // 15
    c.Person("Zoe /Zed/", 'F');    // 16
    c.Person("Ray /Roe/", 'M');    // 17
    auto& f1 = c.Family(1, 2).Married("1870", "Leeds");
    for (int i = 4; i <= 10; ++i) f1.Child(i);
    c.Family(1, 3).Child(11).Child(12);
    c.Family(1, 0);
    c.Family(13, 14).Child(1);
    c.Family(0, 15).Child(14);
    c.Family(4, 16).Child(17);  // F6: Kid1's first family, with a child
    c.Family(4, 0);             // F7: Kid1's second
    c.Family(5, 0);             // F8: Kid2's first, no spouse
    c.Family(17, 5);            // F9: Kid2's second, with a spouse
  }
};

class FamilyViewTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  Families fam;
  TFamilyPage page;
  WFamilySubject subject;
  std::vector<int> chosen;
  void SetUp() override {
    page.resize(800, 600);
    QObject::connect(&page, &TViewPage::IndividualChosen, [this](int n) { chosen.push_back(n); });
  }
  void Fill(int active, WABSCollection* c) {
    WViewContext context;
    context.Collection = c;
    context.Active = active;
    context.Subject = &subject;
    page.FillPage(context);
  }
  QString Header(int column) {
    return page.FamilyGroupGrid()->Model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  QString Cell(int row, int column) {
    return page.FamilyGroupGrid()->Model().index(row - 1, column).data().toString();
  }
};

// The name line of a person's info panel as drawn, inside its frame.
QImage DrawnNameLine(const std::string& name, const std::string& id) {
  FakeCollection c;
  c.Person(name, 'M').Born("16 OCT 1886").ID = id;
  TIndInfoPanel panel;
  panel.resize(300, panel.height());
  FillInfoPanel(panel, &c, nullptr, 1, WInfoPanelStyle::View);
  QImage image(panel.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  panel.render(&image);
  return image.copy(panel.LineRect(1).adjusted(1, 1, -1, -1));
}

// The panels' name line keeps the name first and its number after it,
// also for a Hebrew name and a number without letters ("[1]"), which would
// otherwise join the name's right-to-left run and stand in front of it.
// Where each is drawn shows as the columns that change with it alone.
TEST(IndInfoPanel, TheNumberStaysAfterARightToLeftName) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  const auto drawn = [](const std::string& name, const std::string& id) { return DrawnNameLine(name, id); };
  const auto changed = [](const QImage& a, const QImage& b) { return qmtest::ChangedColumns(a, b).first; };
  const std::string hebrew = "\u05D3\u05D5\u05D3 /\u05D1\u05DF-\u05D2\u05D5\u05E8\u05D9\u05D5\u05DF/";
  const std::string other = "\u05D3\u05D5\u05D3 /\u05D1\u05DF-\u05E6\u05D1\u05D9/";
  for (const auto& [name, otherName] : {std::pair{hebrew, other}, std::pair{std::string("David /Green/"), std::string("Dov /Green/")}}) {
    const QImage base = drawn(name, "1");
    const int nameAt = changed(base, drawn(otherName, "1"));
    const int numberAt = changed(base, drawn(name, "2"));
    ASSERT_GE(nameAt, 0);
    ASSERT_GE(numberAt, 0);
    EXPECT_LT(nameAt, numberAt) << name;
  }
}

// A right-to-left name keeps its slashes at its own ends, as the name laid
// out alone reads: the closing slash of "דוד /כהן/" is its leftmost glyph,
// so a change of the surname's last letter changes columns to the right of
// where the drawing starts, never its first columns.
TEST(IndInfoPanel, ARightToLeftNameKeepsItsSlashesAtItsEnds) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  const auto drawn = [](const std::string& name) { return DrawnNameLine(name, "1"); };
  const QImage base = drawn("\u05D3\u05D5\u05D3 /\u05DB\u05D4\u05DF/");
  const QImage other = drawn("\u05D3\u05D5\u05D3 /\u05DB\u05D4\u05DD/"); // final nun, final mem
  const auto ink = qmtest::InkColumns(base, 0, base.width() - 1, 0, base.height() - 1);
  const auto changed = qmtest::ChangedColumns(base, other);
  ASSERT_GE(ink.first, 0);
  ASSERT_GE(changed.first, 0);
  EXPECT_GT(changed.first, ink.first + 1); // the slash stands before the changed letter
}

TEST_F(FamilyViewTest, SpouseCyclingChildRowsAndPanels) {
  Fill(1, &fam.c);
  EXPECT_EQ(page.MultipleMarriagesLabel()->text(), "(1 of 3)");
  EXPECT_TRUE(page.NextSpouseButton()->isVisibleTo(&page));
  EXPECT_EQ(page.Panel(0)->NameString(), "Hal /Hill/ [I1]");
  EXPECT_EQ(page.Panel(0)->BirthString(), "1 JAN 1850, York");
  EXPECT_EQ(page.Panel(0)->DeathString(), "1920");
  EXPECT_EQ(page.Panel(1)->Tag(), 2);
  EXPECT_EQ(page.Panel(2)->Tag(), 13);
  EXPECT_EQ(page.Panel(3)->Tag(), 14);
  EXPECT_EQ(page.Panel(4)->Tag(), 0); // Ann has no parents: silver
  EXPECT_EQ(page.Panel(4)->PanelColor(), QColor(192, 192, 192));
  EXPECT_EQ(page.MarriageInfoLabel()->text(), "1870, Leeds");
  // "+" beside a parent with parents of its own: Ma (mother 15), not Pa.
  EXPECT_FALSE(page.PlusButton(0)->isVisibleTo(&page));
  EXPECT_TRUE(page.PlusButton(1)->isVisibleTo(&page));
  EXPECT_EQ(Header(1), "Children (7)");
  ASSERT_EQ(page.ChildRowCount(), 7);
  // Kid1: a first family with a spouse and a child, two families in all.
  EXPECT_EQ(Cell(1, 0), "+");
  EXPECT_EQ(Cell(1, 1), "Kid1 /Hill/ [I4]");
  EXPECT_EQ(Cell(1, 2), "M");
  EXPECT_EQ(Cell(1, 3), "1871");
  EXPECT_EQ(Cell(1, 5), "(1 of 2) Zoe /Zed/ [I16]");
  // Kid2: its first family has no spouse, so no "+" and no spouse at all.
  EXPECT_EQ(Cell(2, 0), "");
  EXPECT_EQ(Cell(2, 5), "");

  page.NextSpouseClick();
  EXPECT_EQ(page.MultipleMarriagesLabel()->text(), "(2 of 3)");
  EXPECT_EQ(Header(1), "Children (2)"); // rows 3-7 are gone
  EXPECT_EQ(page.FamilyGroupGrid()->RowCount(), 2);
  EXPECT_EQ(page.Panel(1)->Tag(), 3);
  page.NextSpouseClick();
  EXPECT_EQ(page.MultipleMarriagesLabel()->text(), "(3 of 3)");
  EXPECT_EQ(page.Panel(1)->Tag(), 0); // no wife
  EXPECT_EQ(Header(1), "Children (0)");
  page.NextSpouseClick();
  EXPECT_EQ(page.MultipleMarriagesLabel()->text(), "(1 of 3)");
  // A refresh for the individual starts at the first family again.
  page.NextSpouseClick();
  Fill(1, &fam.c);
  EXPECT_EQ(page.MultipleMarriagesLabel()->text(), "(1 of 3)");
  // One family only: no counter, no button.
  Fill(4, &fam.c);
  EXPECT_EQ(page.MultipleMarriagesLabel()->text(), "(1 of 2)");
  Fill(11, &fam.c);
  EXPECT_EQ(page.MultipleMarriagesLabel()->text(), "");
  EXPECT_FALSE(page.NextSpouseButton()->isVisibleTo(&page));
}

TEST_F(FamilyViewTest, DoubleClicksAndPlusButtonsChooseIndividuals) {
  Fill(1, &fam.c);
  page.ChildGridActivated(1, 1); // the child
  page.ChildGridActivated(1, 5); // its spouse
  page.ChildGridActivated(1, 3); // a date: nothing
  page.ChildGridActivated(9, 1); // past the children: nothing
  page.PlusButton(1)->click();   // beside Ma
  EXPECT_EQ(chosen, (std::vector<int>{4, 16, 14}));
}

TEST_F(FamilyViewTest, BeforeTheFirstFillAndWithoutAFile) {
  EXPECT_FALSE(page.FamilyGridReady());
  EXPECT_FALSE(page.FamilyGroupGrid()->Model().index(0, 1).data().isValid());
  Fill(1, nullptr);
  EXPECT_TRUE(page.FamilyGridReady());
  EXPECT_EQ(Header(1), "Children (0)");
  EXPECT_EQ(page.ChildRowCount(), 0);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(page.Panel(k)->PanelColor(), QColor(192, 192, 192)) << k;
  EXPECT_EQ(subject.CurrentSubject, 0);
}

TEST_F(FamilyViewTest, AMissingChildFamilyIsReportedOnceAndTheRowsStayWhole) {
  // Kid3's only spouse family is a number the file does not hold.
  fam.c.PersonData(6)->SpouseFamilies.push_back(99);
  Fill(1, &fam.c);
  EXPECT_EQ(env.prompts.Messages, QStringList{"Error getting pointer to Marriage 99"});
  ASSERT_EQ(page.ChildRowCount(), 7);
  EXPECT_EQ(Cell(3, 1), "Kid3 /Hill/ [I6]");
  EXPECT_EQ(Cell(3, 5), "");
  EXPECT_EQ(Cell(7, 1), "Kid7 /Hill/ [I10]"); // the rows after it are all there
}

TEST_F(FamilyViewTest, GridHidesWhenItHasNoRoom) {
  Fill(1, &fam.c);
  page.ArrangePage(800, 600);
  EXPECT_TRUE(page.FamilyGroupGrid()->isVisibleTo(&page));
  page.ArrangePage(800, 150); // less than the space above the grid
  EXPECT_FALSE(page.FamilyGroupGrid()->isVisibleTo(&page));
  page.ArrangePage(800, 600);
  EXPECT_TRUE(page.FamilyGroupGrid()->isVisibleTo(&page));
  EXPECT_EQ(page.FamilyGroupGrid()->width(), 800 - 18);
  EXPECT_EQ(page.Panel(2)->x(), 400 + 9);
  EXPECT_EQ(page.Panel(2)->width(), 400 - 20);
}

// In a window 1280 pixels wide the "+" buttons beside the right-hand
// parents' panels lie wholly inside the page that shows them.
TEST(FamilyViewInWindow, PlusButtonsStayInsideThePage) {
  WTestEnvironment env;
  TDiziAppForm w(WViewerProfile::Quillomar(), QStringList{});
  w.FormShow();
  ASSERT_TRUE(w.OpenGenealogyFile(QStringLiteral(QM_TESTDATA_DIR "/gedcom/public/royal92.ged"), 0));
  w.resize(1280, 900);
  w.show();
  w.IndScroll()->SetActiveIndividual(828); // Henry VIII: both his and his spouse's parents have parents
  w.NBMain()->setCurrentIndex(PageFamily);
  w.RefreshActiveView();
  auto* page = qobject_cast<TFamilyPage*>(w.NBMain()->currentWidget());
  ASSERT_NE(page, nullptr);
  QApplication::processEvents(); // the layouts settle
  const QRect visible = w.NBMain()->contentsRect();
  int shown = 0;
  for (int k = 0; k < 4; ++k) {
    QToolButton* plus = page->PlusButton(k);
    if (!plus->isVisible()) continue;
    ++shown;
    const QRect at(plus->mapTo(w.NBMain(), QPoint(0, 0)), plus->size());
    EXPECT_TRUE(visible.contains(at)) << k << ": " << at.right() << " past " << visible.right();
  }
  EXPECT_GE(shown, 3);
}

} // namespace
