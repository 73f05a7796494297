#pragma once
// A list's header clicked in the window, pressed and released on the
// section as a user's mouse does, over 10,000 people who are all Zeds but
// individual 7777, an Abel: the list is sorted by that column, and the
// sort's requests to let the message loop run reach the window's host only
// as often as time has passed.
#include <gtest/gtest.h>

#include <cstdint>

#include "model/analysis/list_columns.h"
#include "model/host.h"
#include "tests/ui/left_click.h"
#include "ui/controls/grid.h"
#include "ui/services/pump_throttle.h"
#include "ui/services/qt_host.h"

namespace qmtest {

// The window's host as long work sees it: counts the requests, runs nothing.
struct CountingHost : WHost {
  int Pumps = 0;
  void PumpMessages() override { ++Pumps; }
};

// The grid shows `columns` (Index, "Surname, Given") in Index order.
inline void ExpectTheHeaderSortThrottled(WGrid& grid, WListColumns& columns) {
  const auto cell = [&grid](int row, int column) {
    return grid.Model().data(grid.Model().index(row, column), Qt::DisplayRole).toString();
  };
  ASSERT_EQ(grid.RowCount(), 10000);
  ASSERT_EQ(grid.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Surname, Given");
  ASSERT_EQ(cell(0, 0), "1");

  // The sort of the model alone: at least one request for every 50 keys it
  // builds, 200 for 10,000 people.
  CountingHost model;
  SetHost(&model);
  columns.SortByColumn(2);
  const int modelPumps = model.Pumps;
  EXPECT_GE(modelPumps, 200);
  InstallQtHooks();
  columns.SortByColumn(1); // back to Index order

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
    LeftClickSection(grid.Header(), 1);
    SetHost(nullptr);
    InstallQtHooks();
    SetPumpThrottleClock({});
    EXPECT_EQ(window.Pumps, c.expectedPumps < 0 ? modelPumps : c.expectedPumps);
    // Sorted by the column clicked: the one Abel first.
    EXPECT_EQ(cell(0, 1), "Abel, Given7777");
    EXPECT_EQ(cell(0, 0), "7777");
    // Index order again, so that the next click sorts anew.
    LeftClickSection(grid.Header(), 0);
    ASSERT_EQ(cell(0, 0), "1");
  }
  // The window's own host is in force again after each click.
  EXPECT_NE(dynamic_cast<WQtHost*>(&Host()), nullptr);
}

} // namespace qmtest
