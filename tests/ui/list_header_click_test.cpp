// A click on the List's header in the window, pressed and released on the
// header section as a user's mouse does, over a file of 10,000 people: the
// list is sorted by that column, and the sort's requests to let the message
// loop run reach the window's host only as often as time has passed.
#include <gtest/gtest.h>

#include "model/analysis/list_columns.h"
#include "model/settings.h"
#include "tests/ui/header_sort_pumps.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/grid.h"
#include "ui/views/list_view.h"
#include "ui/window/main_window.h"
#include "ui/window/viewer_profile.h"

namespace {

// Everyone is a Zed but individual 7777, an Abel.
QString WriteTenThousand(WTestEnvironment& env) {
  QByteArray text = "0 HEAD\n1 CHAR ASCII\n";
  for (int i = 1; i <= 10000; ++i)
    text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Given" + QByteArray::number(i) +
            (i == 7777 ? " /Abel/\n" : " /Zed/\n");
  text += "0 TRLR\n";
  return env.WriteFile(QStringLiteral("ten-thousand.ged"), text);
}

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
  qmtest::ExpectTheHeaderSortThrottled(grid, *w.Lists.ListColumns);
  w.close();
}

} // namespace
