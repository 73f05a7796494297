// The List's number columns widen to the file's numbers when it is opened,
// unless the user gave the column a width of its own.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include "model/analysis/list_columns.h"
#include "model/individual_lists.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/views/list_view.h"

namespace {

using qmtest::FakeCollection;

struct NumberedFile {
  WTestEnvironment env;
  FakeCollection c;
  WViewLists lists;
  std::array<bool, 15> stale{};
  // Sixty individuals with seven-digit numbers; the last has the widest.
  NumberedFile() {
    for (int i = 1; i <= 60; ++i) c.Person("Ann /Roe/", 'F').ID = std::to_string(1000000 + i);
    stale.fill(true);
  }
  TListPage* Page(const char* storedRefWidth) {
    if (storedRefWidth) IniWriteInteger("List", "2", std::atoi(storedRefWidth));
    lists.ListColumns = std::make_unique<WListColumns>(&c, "List");
    lists.ListColumns->SetColumnSpec("1,2,7");
    auto* page = new TListPage;
    page->resize(600, 400);
    WViewContext context;
    context.Collection = &c;
    context.Active = 1;
    context.PageStale = &stale;
    context.Lists = &lists;
    page->FillPage(context);
    return page;
  }
};

TEST(NumberColumns, WidenToTheFilesNumbersUnlessTheUserSetTheWidth) {
  const struct {
    const char* Stored; // the REF column's width in the settings, if any
    bool Widened;
  } cases[] = {{nullptr, true}, {"40", true}, {"44", false}, {"150", false}};
  for (const auto& k : cases) {
    NumberedFile f;
    f.c.Kind() = 1; // GEDCOM: the REF column
    std::unique_ptr<TListPage> page(f.Page(k.Stored));
    WGrid* grid = page->ListIndGrid();
    ASSERT_EQ(grid->Model().index(59, 1).data().toString(), "1000060");
    const int text = QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("1000060"));
    ASSERT_GT(text + 6, 40); // the number does not fit the column's own width
    const int width = grid->ColumnWidth(1);
    if (k.Widened) {
      EXPECT_GE(width, text + 6) << (k.Stored ? k.Stored : "none");
      EXPECT_LE(width, text + 12) << (k.Stored ? k.Stored : "none");
      // The set keeps the width, so it is stored with the others.
      EXPECT_EQ(f.lists.ListColumns->GetColumnWidth(2), width);
    } else {
      EXPECT_EQ(width, std::atoi(k.Stored));
    }
    // Sixty individuals' numbers fit the Index column as it is.
    EXPECT_EQ(grid->ColumnWidth(0), 40);
  }
}

} // namespace
