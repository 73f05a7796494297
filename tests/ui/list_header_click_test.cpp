// A click on the List's header in the window, pressed and released on the
// header section as a user's mouse does, over a file of 10,000 people: the
// list is sorted by that column, and the sort's requests to let the message
// loop run reach the window's host only as often as time has passed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "model/analysis/list_columns.h"
#include "model/host.h"
#include "model/settings.h"
#include "tests/ui/left_click.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/grid.h"
#include "ui/services/pump_throttle.h"
#include "ui/views/list_view.h"
#include "ui/window/main_window.h"
#include "ui/window/viewer_profile.h"

namespace {

// The window's host as long work sees it: counts the requests, runs nothing.
struct CountingHost : WHost {
  int Pumps = 0;
  void PumpMessages() override { ++Pumps; }
};

// Everyone is a Zed but individual 7777, an Abel.
QString WriteTenThousand(WTestEnvironment& env) {
  QByteArray text = "0 HEAD\n1 CHAR ASCII\n";
  for (int i = 1; i <= 10000; ++i)
    text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Given" + QByteArray::number(i) +
            (i == 7777 ? " /Abel/\n" : " /Zed/\n");
  text += "0 TRLR\n";
  return env.WriteFile(QStringLiteral("ten-thousand.ged"), text);
}

// Presses and releases the left button in the middle of a header section.
void ClickHeader(WGrid& grid, int column) { qmtest::LeftClickSection(grid.Header(), column); }

TEST(ListHeaderClick, SortsAndLetsTheLoopRunOnlyAsTimePasses) {
  WTestEnvironment env;
  WOptions::SetOptionBool(WOptions::SortFirstColumn, false);
  TDiziAppForm w(WViewerProfile::Quillomar(), {});
  w.resize(1000, 700);
  w.show();
  w.FormShow();
  ASSERT_TRUE(w.OpenGenealogyFile(WriteTenThousand(env), 0));
  w.Lists.ListColumns->SetColumnSpec("1,7");
  w.MenuTabClick(6); // List
  auto* list = static_cast<TListPage*>(w.Page(PageList));
  WGrid& grid = *list->ListIndGrid();
  ASSERT_EQ(grid.RowCount(), 10000);
  ASSERT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Surname, Given");

  // The sort of the model alone: at least one request for every 50 keys it
  // builds, 200 for 10,000 people.
  CountingHost model;
  SetHost(&model);
  w.Lists.ListColumns->SortByColumn(2);
  const int modelPumps = model.Pumps;
  EXPECT_GE(modelPumps, 200);
  InstallQtHooks();
  w.Lists.ListColumns->SortByColumn(1); // back to Index order

  struct Case {
    const char* what;
    std::int64_t msPerRead; // how far the clock moves each time it is read
    int expectedPumps;      // -1: every request of the model's sort
  };
  for (const Case& c : {Case{"no time passes: the first request only", 0, 1},
                        Case{"the interval passes at every request: all of them", PumpThrottleIntervalMs, -1}}) {
    SCOPED_TRACE(c.what);
    std::int64_t now = 0;
    SetPumpThrottleClock([&now, &c] { return now += c.msPerRead; });
    CountingHost window;
    SetHost(&window);
    ClickHeader(grid, 1);
    SetHost(nullptr);
    InstallQtHooks();
    SetPumpThrottleClock({});
    EXPECT_EQ(window.Pumps, c.expectedPumps < 0 ? modelPumps : c.expectedPumps);
    // Sorted by the column clicked: the one Abel first.
    EXPECT_EQ(grid.Model().data(grid.Model().index(0, 1), Qt::DisplayRole).toString(), "Abel, Given7777");
    EXPECT_EQ(grid.Model().data(grid.Model().index(0, 0), Qt::DisplayRole).toString(), "7777");
    // Index order again, so that the next click sorts anew.
    ClickHeader(grid, 0);
    ASSERT_EQ(grid.Model().data(grid.Model().index(0, 0), Qt::DisplayRole).toString(), "1");
  }
  // The window's own host is in force again after each click.
  EXPECT_NE(dynamic_cast<WQtHost*>(&Host()), nullptr);
  w.close();
}

} // namespace
