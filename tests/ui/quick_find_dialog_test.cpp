// The quick find dialog: the stepping keys, the digits-only field, the
// controls' enabling and the spouse menu.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/ind_info_panel.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/quick_find_dialog.h"

namespace {

using qmtest::FakeCollection;

std::unique_ptr<FakeCollection> People(int count) {
  auto c = std::make_unique<FakeCollection>();
  for (int i = 1; i <= count; ++i) c->Person("P" + std::to_string(i) + " /Roe/", 'M');
  return c;
}

TEST(QuickFindDialog, SteppingTable) {
  WTestEnvironment env;
  struct Case {
    int count;
    const char* start; // the field before the key ("" empty)
    int key;
    int expected; // the index after the key (0: none chosen)
  };
  const Case cases[] = {
      {250, "249", Qt::Key_PageUp, 250}, {250, "250", Qt::Key_PageUp, 250}, // the step is 2, capped
      {250, "10", Qt::Key_PageDown, 8},  {250, "1", Qt::Key_PageDown, 1},   // never below 1
      {250, "", Qt::Key_Up, 1},          {250, "", Qt::Key_Down, 0},        // empty field
      {250, "1", Qt::Key_Down, 1},       {50, "10", Qt::Key_PageUp, 11},    // step 1 under 200
      {250, "300", Qt::Key_PageDown, 250}, {250, "300", Qt::Key_Down, 250}, // back never passes the count
  };
  for (const Case& c : cases) {
    auto people = People(c.count);
    TdlgQuickFind d(nullptr, {}, nullptr, people.get());
    d.SearchEdit()->setText(QString::fromLatin1(c.start));
    d.SearchKey(c.key);
    EXPECT_EQ(d.GetSelectedIndex(), c.expected) << c.count << " " << c.start << " " << c.key;
  }
  auto people = People(250);
  TdlgQuickFind d(nullptr, {}, nullptr, people.get());
  EXPECT_EQ(d.QuickStep(), 2);
  EXPECT_EQ(d.CountLabel()->text(), "250");
  EXPECT_EQ(d.ScrollBar()->maximum(), 250);
}

TEST(QuickFindDialog, FieldAndControls) {
  WTestEnvironment env;
  FakeCollection c;
  c.Person("Tom /Roe/", 'M');
  c.Person("Ann; Bee /Roe/", 'F'); // a ";" in a name
  c.Person("Kid /Roe/", 'M').Born("1900");
  c.Person("Lone /Roe/", 'M');
  c.Family(1, 2).Child(3);
  c.Family(1, 0);
  TdlgQuickFind d(nullptr, {}, nullptr, &c);
  EXPECT_FALSE(d.OKButton()->isEnabled()); // nothing chosen yet
  d.SetSelectedIndex(3);
  EXPECT_EQ(d.SearchEdit()->text(), "3");
  EXPECT_EQ(d.SelectedPanel()->Tag(), 3);
  EXPECT_TRUE(d.FatherButton()->isEnabled());
  EXPECT_FALSE(d.SpousesButton()->isEnabled()); // no children, no families
  d.FatherClick();
  EXPECT_EQ(d.GetSelectedIndex(), 1);
  EXPECT_EQ(d.ScrollBar()->value(), 1);
  // Typing past the count disables the controls and hides the index.
  d.SearchEdit()->setText("17");
  for (QWidget* w : {static_cast<QWidget*>(d.FatherButton()), static_cast<QWidget*>(d.MotherButton()),
                     static_cast<QWidget*>(d.SpousesButton()), static_cast<QWidget*>(d.ScrollBar()),
                     static_cast<QWidget*>(d.AdvancedButton()), static_cast<QWidget*>(d.OKButton())})
    EXPECT_FALSE(w->isEnabled());
  EXPECT_TRUE(d.SelectedLabel()->isHidden());
  EXPECT_EQ(d.GetSelectedIndex(), 1);
  d.SearchEdit()->setText("1");
  EXPECT_TRUE(d.OKButton()->isEnabled());
  // Pasted text that is not all digits is refused, with no error.
  d.SearchEdit()->selectAll();
  d.SearchEdit()->insert("2x");
  EXPECT_EQ(d.SearchEdit()->text(), "1");
  EXPECT_TRUE(env.prompts.Messages.isEmpty());
  // The spouse menu: one entry per person, whatever the names hold.
  d.SpousesBeforeShow();
  EXPECT_EQ(d.SpouseEntries(), (std::vector<int>{2, 3, 0}));
  ASSERT_EQ(d.SpousesButton()->SelectableCount(), 3);
  EXPECT_EQ(d.SpousesButton()->ItemText(1), "Spouse: Ann; Bee /Roe/ [I2]");
  EXPECT_EQ(d.SpousesButton()->ItemText(2), "      1900 Kid /Roe/ [I3]");
  EXPECT_EQ(d.SpousesButton()->ItemText(3), "Spouse: <No Given Name>");
  d.SpousesButton()->ChooseItem(2);
  EXPECT_EQ(d.GetSelectedIndex(), 3);
  d.SetSelectedIndex(3);
  d.SpouseChosen(3); // the missing spouse: nothing
  EXPECT_EQ(d.GetSelectedIndex(), 3);
}

} // namespace
