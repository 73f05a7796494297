// The widths every view gives the columns of its grids: the fixed ones,
// the ones read from options (each option set to a value of its own, so
// that two options read the other way round show), the ones stored back
// when the window closes, and the column that follows the grid's width.
#include <gtest/gtest.h>

#include <QApplication>
#include <QList>

#include "model/settings.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/grid.h"
#include "ui/views/family_view.h"
#include "ui/views/general_view.h"
#include "ui/views/individual_view.h"
#include "ui/views/islands_view.h"
#include "ui/views/sources_view.h"
#include "ui/views/view_page.h"

namespace {

QList<int> Widths(const WGrid* grid, int count) {
  QList<int> widths;
  for (int c = 0; c < count; ++c) widths << grid->ColumnWidth(c);
  return widths;
}

struct ViewColumnWidths : ::testing::Test {
  WTestEnvironment env;
};

TEST_F(ViewColumnWidths, FixedWidthsOfTheIndividualGeneralAndIslandsGrids) {
  TIndividualPage individual;
  EXPECT_EQ(Widths(individual.GridIndividual(), 6).mid(0, 4), (QList<int>{14, 14, 130, 80}));
  EXPECT_EQ(individual.GridIndividual()->ColumnWidth(5), 30);
  TGeneralPage general;
  EXPECT_EQ(general.InfoGridHeader()->ColumnWidth(0), 120);
  EXPECT_EQ(Widths(general.InfoGridSubmitter(), 2), (QList<int>{70, 200}));
  EXPECT_EQ(Widths(general.InfoGridStats(), 2), (QList<int>{70, 200}));
  TIslandsPage islands;
  EXPECT_EQ(Widths(islands.IslandGrid(), 4), (QList<int>{40, 60, 60, 450}));
}

TEST_F(ViewColumnWidths, TheIndividualGridsInformationColumnFollowsItsWidth) {
  TIndividualPage page;
  for (int width : {700, 1000, 520}) {
    page.resize(width, 500);
    page.show();
    QApplication::processEvents();
    const int grid = page.GridIndividual()->width();
    ASSERT_GT(grid, 298) << width;
    EXPECT_EQ(page.GridIndividual()->ColumnWidth(4), grid - 298) << width;
    // The other columns keep their widths.
    EXPECT_EQ(Widths(page.GridIndividual(), 4), (QList<int>{14, 14, 130, 80})) << width;
  }
}

TEST_F(ViewColumnWidths, FamilyAndSourceGridsReadAndStoreTheirOwnOptions) {
  const int family[6] = {WOptions::FamCol1, WOptions::FamCol2, WOptions::FamCol3,
                         WOptions::FamCol4, WOptions::FamCol5, WOptions::FamCol6};
  for (int c = 0; c < 6; ++c) WOptions::SetOptionInt(family[c], 31 + c);
  // Columns 0-4 from SrcCol1-SrcCol5, column 5 from SrcCol9, 6-8 from SrcCol6-SrcCol8.
  const int sources[9] = {WOptions::SrcCol1, WOptions::SrcCol2, WOptions::SrcCol3, WOptions::SrcCol4, WOptions::SrcCol5,
                          WOptions::SrcCol9, WOptions::SrcCol6, WOptions::SrcCol7, WOptions::SrcCol8};
  for (int c = 0; c < 9; ++c) WOptions::SetOptionInt(sources[c], 51 + c);

  WViewLists lists;
  TFamilyPage familyPage;
  EXPECT_EQ(Widths(familyPage.FamilyGroupGrid(), 6), (QList<int>{31, 32, 33, 34, 35, 36}));
  TSourcesPage sourcesPage;
  sourcesPage.ApplyColumnWidths(lists);
  EXPECT_EQ(Widths(sourcesPage.SrcGrid(), 9), (QList<int>{51, 52, 53, 54, 55, 56, 57, 58, 59}));

  // The user widens every column; closing the window keeps each width.
  for (int c = 0; c < 6; ++c) familyPage.FamilyGroupGrid()->setColumnWidth(c, 71 + c);
  for (int c = 0; c < 9; ++c) sourcesPage.SrcGrid()->setColumnWidth(c, 81 + c);
  familyPage.StoreColumnWidths(lists);
  sourcesPage.StoreColumnWidths(lists);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(WOptions::GetOptionInt(family[c]), 71 + c) << "family column " << c;
  for (int c = 0; c < 9; ++c) EXPECT_EQ(WOptions::GetOptionInt(sources[c]), 81 + c) << "source column " << c;
}

} // namespace
