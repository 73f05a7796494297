// The date buttons of the date conditions and the date picker dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolButton>

#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/date_buttons.h"
#include "ui/dialogs/date_pick_dialog.h"

// Drives the date button control and the date picker dialog from code and compares the texts,
// dates and positions they show. The fixture sets up the environment and a host whose today is 24
// Aug 1965, so a widget given no date starts from that day. The button tests send mouse events or
// call the double-click handlers, while the picker tests call the dialog's own methods and read
// its label, calendar and year scale back. PrintTo makes a failed comparison print a QString as
// text; googletest finds it by argument-dependent lookup, so it must stay in the global namespace
// with QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace {

using qmtest::FixedHost;

// googletest builds a new fixture for each test, so a test may change the host's date without
// affecting the next. The widgets are locals of the test bodies and are gone before host and env
// are destroyed.
struct DateFixture : ::testing::Test {
  WTestEnvironment env;
  FixedHost host{{1965, 8, 24}};
};

using DateButtonsTest = DateFixture;

void SendMouse(QWidget* w, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  // The fifth argument is the set of buttons held after the event, so a release has none left
  // while a press or double-click still has its own.
  QMouseEvent event(type, at, w->mapToGlobal(at), button,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
  // sendEvent delivers at once and takes no ownership, so the event can live on the stack and the
  // effects can be checked as soon as this returns.
  QApplication::sendEvent(w, &event);
}

void Click(QWidget* w, Qt::MouseButton button) {
  SendMouse(w, QEvent::MouseButtonPress, button);
  SendMouse(w, QEvent::MouseButtonRelease, button);
}

TEST_F(DateButtonsTest, ShowTodayFromTheClock) {
  WDateButtons buttons;
  EXPECT_EQ(buttons.DayButton()->text(), "24");
  EXPECT_EQ(buttons.MonthButton()->text(), "Aug");
  EXPECT_EQ(buttons.YearButton()->text(), "1965");
  EXPECT_EQ(buttons.GetDisplayText(), "24 Aug 1965");
  EXPECT_EQ(buttons.size(), QSize(69, 22));
}

TEST_F(DateButtonsTest, LeftClickStepsBackRightClickForward) {
  struct Case {
    const char* start;
    int part; // 0 day, 1 month, 2 year
    Qt::MouseButton button;
    const char* expected;
  } cases[] = {
      {"1 MAR 2000", 0, Qt::LeftButton, "29 Feb 2000"},
      {"28 FEB 1999", 0, Qt::RightButton, "1 Mar 1999"},
      {"15 JAN 2000", 1, Qt::LeftButton, "15 Dec 1999"},
      {"15 DEC 1999", 1, Qt::RightButton, "15 Jan 2000"},
      {"15 JAN 2000", 2, Qt::LeftButton, "15 Jan 1999"},
      {"15 JAN 2000", 2, Qt::RightButton, "15 Jan 2001"},
      // A part the date lacks cannot be stepped.
      {"AUG 1965", 0, Qt::LeftButton, "Aug 1965"},
      {"1965", 1, Qt::RightButton, "1965"},
  };
  for (const Case& c : cases) {
    WDateButtons buttons;
    buttons.SetDateText(c.start);
    int changed = 0;
    // Connected after the start date is set, so only what the click emits is counted.
    QObject::connect(&buttons, &WDateButtons::Changed, [&] { ++changed; });
    QToolButton* target = c.part == 0 ? buttons.DayButton() : c.part == 1 ? buttons.MonthButton() : buttons.YearButton();
    Click(target, c.button);
    EXPECT_EQ(buttons.GetDisplayText(), c.expected) << c.start << " part " << c.part;
    // Changed comes once per click even in the last two rows, where the part is missing and the
    // text stays as it was.
    EXPECT_EQ(changed, 1) << c.start;
  }
}

TEST_F(DateButtonsTest, MissingPartsShowAsUnderscores) {
  WDateButtons buttons;
  buttons.SetDateText("1965");
  EXPECT_EQ(buttons.DayButton()->text(), "__");
  EXPECT_EQ(buttons.MonthButton()->text(), "___");
  EXPECT_EQ(buttons.YearButton()->text(), "1965");
}

TEST_F(DateButtonsTest, DoubleClickTakesThePartAwayAndGivesItBack) {
  WDateButtons buttons;
  buttons.SetDate(24, 8, 1965);
  buttons.DayDblClick();
  EXPECT_EQ(buttons.GetDay(), 0);
  EXPECT_EQ(buttons.GetDisplayText(), "Aug 1965");
  EXPECT_EQ(buttons.DayButton()->text(), "__");
  buttons.DayDblClick();
  EXPECT_EQ(buttons.GetDisplayText(), "24 Aug 1965");

  // Without its month a day cannot stand: it goes with the month, and
  // comes back with its own double-click once the month is back.
  buttons.MonthDblClick();
  EXPECT_EQ(buttons.GetMonth(), 0);
  EXPECT_EQ(buttons.MonthButton()->text(), "___");
  EXPECT_EQ(buttons.GetDisplayText(), "1965");
  // With the month away this changes nothing, yet the remembered 24 must survive it, because the
  // last double-click below brings it back.
  buttons.DayDblClick();
  EXPECT_EQ(buttons.GetDisplayText(), "1965");
  buttons.MonthDblClick();
  EXPECT_EQ(buttons.GetDisplayText(), "Aug 1965");
  buttons.DayDblClick();
  EXPECT_EQ(buttons.GetDisplayText(), "24 Aug 1965");
}

TEST_F(DateButtonsTest, MouseDoubleClickStepsOnceThenToggles) {
  // The platform delivers a click before the double-click; the release that
  // ends the double-click is no second step.
  WDateButtons buttons;
  buttons.SetDate(24, 8, 1965);
  int changed = 0;
    QObject::connect(&buttons, &WDateButtons::Changed, [&] { ++changed; });
  QWidget* day = buttons.DayButton();
  Click(day, Qt::LeftButton);
  SendMouse(day, QEvent::MouseButtonDblClick, Qt::LeftButton);
  SendMouse(day, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(buttons.GetDisplayText(), "Aug 1965");
  // One change is the first click's step from 24 to 23, the other is the double-click removing the
  // day; a third would mean the closing release had stepped too.
  EXPECT_EQ(changed, 2);
  // The day is missing now, so this click has nothing to step. The double-click then restores 23,
  // the value at the time it was removed, not the original 24.
  Click(day, Qt::LeftButton);
  SendMouse(day, QEvent::MouseButtonDblClick, Qt::LeftButton);
  SendMouse(day, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(buttons.GetDisplayText(), "23 Aug 1965");
}

using DatePickTest = DateFixture;

TEST_F(DatePickTest, RefreshShowsTheDateEverywhere) {
  TdlgDatePick dlg;
  EXPECT_EQ(dlg.windowTitle(), "Date Dialog Box");
  EXPECT_EQ(dlg.DateLabel()->text(), "24 Aug 1965");
  // The dialog takes year, month, day, while WDateButtons::SetDate takes day, month, year; all are
  // plain numbers, so a swapped call would still compile.
  dlg.SetDate(1850, 3, 9);
  EXPECT_EQ(dlg.DateLabel()->text(), "9 Mar 1850");
  EXPECT_EQ(dlg.DateEdit()->text(), "9 Mar 1850");
  EXPECT_EQ(dlg.CalendarWidget()->selectedDate(), QDate(1850, 3, 9));
  // Five labels 50 years apart span 200 years with the date's year in the middle: 1850 - 100 =
  // 1750 up to 1850 + 100 = 1950.
  const char* scale[5] = {"1750", "1800", "1850", "1900", "1950"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(dlg.ScaleLabel(i)->text(), scale[i]);
  EXPECT_EQ(dlg.YearBar()->value(), 100);
  EXPECT_EQ(dlg.MovingYearLabel()->text(), "1850");
  // Position 100 of 200 on a 322-pixel scale from x = 47.
  EXPECT_EQ(dlg.YearLineWidget()->x(), 208);
}

TEST_F(DatePickTest, MissingDayOrMonthShowsAsTheFirstButIsKept) {
  TdlgDatePick dlg;
  dlg.SetDate(1965, 8, 0);
  EXPECT_EQ(dlg.CalendarWidget()->selectedDate(), QDate(1965, 8, 1));
  EXPECT_EQ(dlg.GetDay(), 0);
  dlg.SetDate(1965, 0, 0);
  EXPECT_EQ(dlg.CalendarWidget()->selectedDate(), QDate(1965, 1, 1));
  EXPECT_EQ(dlg.GetMonth(), 0);
  EXPECT_EQ(dlg.GetYear(), 1965);
}

TEST_F(DatePickTest, TypedDateOnOK) {
  struct Case {
    const char* typed;
    bool accepted;
    int day, month, year;
  } cases[] = {
      {"1965", true, 1, 1, 1965},
      {"Mar 1801", true, 1, 3, 1801},
      {"7 Oct 1923", true, 7, 10, 1923},
      {"hello", false, 24, 8, 1965},
      {"", false, 24, 8, 1965},
  };
  for (const Case& c : cases) {
    // env outlives the rows, so a message from an earlier row would otherwise be counted again.
    env.prompts.Messages.clear();
    TdlgDatePick dlg;
    dlg.DateEdit()->setText(c.typed);
    dlg.butOKClick();
    EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted) << c.typed;
    EXPECT_EQ(env.prompts.Messages,
              c.accepted ? QStringList() : QStringList{"Invalid date format.  please try again"})
        << c.typed;
    // A typed date has its missing parts filled with 1, unlike the zeros SetDate keeps. Refused
    // text leaves the starting 24 Aug 1965 in place.
    EXPECT_EQ(dlg.GetDay(), c.day) << c.typed;
    EXPECT_EQ(dlg.GetMonth(), c.month) << c.typed;
    EXPECT_EQ(dlg.GetYear(), c.year) << c.typed;
  }
}

TEST_F(DatePickTest, LeavingTheFieldTakesAValidDateOnly) {
  TdlgDatePick dlg;
  dlg.DateEdit()->setText("hello");
  dlg.edtDateExit();
  EXPECT_EQ(dlg.DateLabel()->text(), "24 Aug 1965");
  dlg.DateEdit()->setText("1900");
  dlg.edtDateExit();
  EXPECT_EQ(dlg.DateLabel()->text(), "1 Jan 1900");
}

TEST_F(DatePickTest, DraggingTheYearThumbRecentresOnRelease) {
  TdlgDatePick dlg;
  // The bar's middle, 100, stands for the base year 1965, so position 200 gives 1965 + (200 - 100)
  // = 2065.
  dlg.ScrollYearScroll(TdlgDatePick::ScrollThumbTrack, 200);
  EXPECT_TRUE(dlg.Dragging());
  EXPECT_EQ(dlg.GetYear(), 2065);
  EXPECT_EQ(dlg.MovingYearLabel()->text(), "2065");
  EXPECT_EQ(dlg.YearLineWidget()->x(), 47 + 322);
  EXPECT_EQ(dlg.ScaleLabel(4)->text(), "2065"); // the scale stays while dragging
  // Position 150 would give 2015 if it were taken.
  dlg.ScrollYearScroll(TdlgDatePick::ScrollThumbPosition, 150); // does nothing
  EXPECT_EQ(dlg.GetYear(), 2065);
  // Ending the drag makes 2065 the new base: the bar returns to 100 and the scale runs from 1965
  // to 2165, with the year itself unchanged.
  dlg.ScrollYearScroll(TdlgDatePick::ScrollEnd, 200);
  EXPECT_FALSE(dlg.Dragging());
  EXPECT_EQ(dlg.GetYear(), 2065);
  EXPECT_EQ(dlg.BaseYear(), 2065);
  EXPECT_EQ(dlg.ScaleLabel(0)->text(), "1965");
  EXPECT_EQ(dlg.ScaleLabel(4)->text(), "2165");
  EXPECT_EQ(dlg.YearBar()->value(), 100);
  EXPECT_EQ(dlg.DateLabel()->text(), "24 Aug 2065");
}

TEST_F(DatePickTest, ButtonsStepTheDate) {
  TdlgDatePick dlg;
  dlg.SetDate(2000, 3, 1);
  dlg.StepDays(-1);
  EXPECT_EQ(dlg.DateLabel()->text(), "29 Feb 2000");
  dlg.StepMonths(1);
  EXPECT_EQ(dlg.DateLabel()->text(), "29 Mar 2000");
  dlg.StepYears(-1);
  EXPECT_EQ(dlg.DateLabel()->text(), "29 Mar 1999");
  dlg.SetDate(2001, 1, 31);
  dlg.sbMonthClick(2); // a day the month lacks becomes its last
  EXPECT_EQ(dlg.DateLabel()->text(), "28 Feb 2001");
  // Set on the calendar widget itself, so the new day can reach the dialog only through the
  // calendar's selection signal.
  dlg.CalendarWidget()->setSelectedDate(QDate(2001, 2, 14));
  EXPECT_EQ(dlg.GetDay(), 14);
  // Changed after the dialog was built, so GoToToday has to ask the host again and cannot reuse
  // the day it started with.
  host.TodayValue = {2026, 12, 15};
  dlg.GoToToday();
  EXPECT_EQ(dlg.DateLabel()->text(), "15 Dec 2026");
}

} // namespace
