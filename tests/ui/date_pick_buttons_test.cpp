// The date picker's buttons clicked as a user clicks them: each step,
// century, month and today button changes the date by its own amount.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QToolButton>

#include "tests/support/fake_collection.h"
#include "tests/ui/left_click.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/date_pick_dialog.h"

namespace {

// The one button of the dialog with this hint (and caption, when given).
QToolButton* ButtonOf(QWidget& dlg, const QString& hint, const QString& caption = QString()) {
  QToolButton* found = nullptr;
  int count = 0;
  for (QToolButton* b : dlg.findChildren<QToolButton*>())
    if (b->toolTip() == hint && (caption.isEmpty() || b->text() == caption)) {
      found = b;
      ++count;
    }
  return count == 1 ? found : nullptr;
}

struct DatePickButtons : ::testing::Test {
  WTestEnvironment env;
  qmtest::FixedHost host{{1965, 8, 24}};
};

TEST_F(DatePickButtons, EachStepButtonStepsByItsOwnAmount) {
  const struct {
    const char* hint;
    const char* caption;
    const char* expected; // from 31 Mar 2000
  } cases[] = {
      {"Previous Year", "<<<", "31 Mar 1999"},      {"Previous Month", "<<", "29 Feb 2000"},
      {"Previous Day", "<", "30 Mar 2000"},         {"Next Day", ">", "1 Apr 2000"},
      {"Next Month", ">>", "30 Apr 2000"},          {"Next Year", ">>>", "31 Mar 2001"},
      {"Previous Century", "<", "31 Mar 1900"},     {"Next Century", ">", "31 Mar 2100"},
      {"Go to today's date", "Go to today", "24 Aug 1965"},
  };
  for (const auto& c : cases) {
    TdlgDatePick dlg;
    dlg.SetDate(2000, 3, 31);
    QToolButton* b = ButtonOf(dlg, QString::fromLatin1(c.hint), QString::fromLatin1(c.caption));
    ASSERT_TRUE(b) << c.hint;
    qmtest::LeftClick(b);
    EXPECT_EQ(dlg.DateLabel()->text().toStdString(), c.expected) << c.hint;
  }
}

TEST_F(DatePickButtons, EachMonthButtonChoosesItsMonth) {
  const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // 30 falls to the month's last day in February (2001 is no leap year).
  const char* const expected[] = {"30 Jan 2001", "28 Feb 2001", "30 Mar 2001", "30 Apr 2001",
                                  "30 May 2001", "30 Jun 2001", "30 Jul 2001", "30 Aug 2001",
                                  "30 Sep 2001", "30 Oct 2001", "30 Nov 2001", "30 Dec 2001"};
  for (int m = 0; m < 12; ++m) {
    TdlgDatePick dlg;
    dlg.SetDate(2001, 6, 30);
    QToolButton* b = ButtonOf(dlg, QStringLiteral("Select this month for the date"), QString::fromLatin1(names[m]));
    ASSERT_TRUE(b) << names[m];
    qmtest::LeftClick(b);
    EXPECT_EQ(dlg.DateLabel()->text().toStdString(), expected[m]) << names[m];
  }
}

} // namespace
