// qmviewbench FILE [--runs N] [--root I] [--kinds 7,10,...] [--only list|islands|descendants|scroll]
//
// Opens the file in the viewer's main window (offscreen unless a display is
// chosen, 1280 x 1000) and measures, N times each (default 5), from opening
// a tab to the drawn window:
//   list K       the List tab filled anew (its list rebuilt, as after
//                opening a file) and sorted by column kind K (the set's
//                sorted column), for each kind of --kinds (default
//                7,10,19,27,28,38);
//   islands      the Islands tab of a freshly loaded file with option
//                CalcIslands on: the islands computed, the biggest island's
//                members listed and sorted, the page drawn;
//   descendants  the Descendants tab of individual --root (default 1);
//   scroll       20 page-down scrolls of the List, Islands member and
//                Descendants grids, each drawn; the slowest of the 20.
// Before each run of "list", "islands" and "descendants" the file is
// reloaded (not timed), so nothing computed by an earlier run is reused.
// Prints every run and the best of the runs.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/analysis/list_columns.h"
#include "model/collection.h"
#include "model/islands.h"
#include "model/settings.h"
#include "ui/controls/grid.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/services/qt_host.h"
#include "ui/window/viewer_profile.h"
#include "ui/views/descendants_view.h"
#include "ui/views/islands_view.h"
#include "ui/views/list_view.h"
#include "tools/ui/bench_window.h"

namespace {

// Runs `body` n times and prints each time and the best.
double Best(const char* what, int runs, const std::function<double()>& body) {
  double best = 1e9;
  std::printf("%-22s", what);
  for (int r = 0; r < runs; ++r) {
    const double s = body();
    std::printf(" %.3f", s);
    best = std::min(best, s);
  }
  std::printf("  best %.3f s\n", best);
  std::fflush(stdout);
  return best;
}

// The slowest of 20 page-down scrolls of a grid, each drawn.
double ScrollGrid(WGrid* grid) {
  double slowest = 0;
  for (int k = 0; k < 20; ++k) {
    const int visible = std::max(1, grid->VisibleRowCount());
    QElapsedTimer t;
    t.start();
    grid->SetTopRow(grid->TopRow() + visible);
    grid->viewport()->repaint();
    slowest = std::max(slowest, Seconds(t));
  }
  return slowest;
}

} // namespace

int main(int argc, char** argv) {
  WBenchApplication app(argc, argv);
  QStringList& args = app.Args;
  const int runs = std::max(1, TakeFlagValue(args, "--runs", QStringLiteral("5")).toInt());
  const int root = std::max(1, TakeFlagValue(args, "--root", QStringLiteral("1")).toInt());
  const QStringList kinds = TakeFlagValue(args, "--kinds", QStringLiteral("7,10,19,27,28,38")).split(QLatin1Char(','));
  const QString only = TakeFlagValue(args, "--only", QString());
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: qmviewbench FILE [--runs N] [--root I] [--kinds 7,10,...] "
                         "[--only list|islands|descendants|scroll]\n");
    return 2;
  }
  const QString file = QFileInfo(args[0]).absoluteFilePath();
  PrepareBenchOptions();
  WOptions::SetOptionBool(WOptions::CalcIslands, true);
  WOptions::SetOptionBool(WOptions::SortFirstColumn, false);

  TDiziAppForm w(WViewerProfile::Quillomar(), {});
  w.resize(1280, 1000);
  w.show();
  w.FormShow();
  if (!w.OpenGenealogyFile(file, 0) || !w.OpenCollection) {
    std::fprintf(stderr, "qmviewbench: cannot open %s\n", qPrintable(file));
    return 1;
  }
  std::printf("%s\t%d individuals\t%d families\n", qPrintable(file), w.OpenCollection->GetIndividualCount(),
              w.OpenCollection->GetMarriageCount());
  const int general = TabOf(w, PageGeneral);
  auto* list = static_cast<TListPage*>(w.Page(PageList));
  auto* islands = static_cast<TIslandsPage*>(w.Page(PageIslands));
  auto* descendants = static_cast<TDescendantsPage*>(w.Page(PageDescendants));
  // A fresh file, the General tab shown, nothing timed.
  auto reload = [&] {
    w.MenuTabClick(general);
    w.ActReLoadExecute();
    QApplication::processEvents();
  };
  auto wanted = [&only](const char* part) { return only.isEmpty() || only == QLatin1String(part); };

  if (wanted("list")) {
    // Every kind in one set, so a run sorts by one column of the set.
    w.Lists.ListColumns->SetColumnSpec(("1," + kinds.join(QLatin1Char(','))).toStdString());
    for (int k = 0; k < kinds.size(); ++k) {
      const std::string label = "list kind " + kinds[k].toStdString();
      Best(label.c_str(), runs, [&] {
        reload();
        // The set's sorted column (no list to sort yet): the new list is
        // sorted by it when the tab fills.
        w.Lists.ListColumns->SortByColumn(k + 2);
        QElapsedTimer t;
        t.start();
        w.MenuTabClick(TabOf(w, PageList));
        w.grab();
        return Seconds(t);
      });
    }
  }
  if (wanted("islands")) {
    Best("islands", runs, [&] {
      reload();
      QElapsedTimer t;
      t.start();
      w.MenuTabClick(TabOf(w, PageIslands));
      w.grab();
      return Seconds(t);
    });
    std::printf("%-22s %s, biggest %d\n", "", qPrintable(islands->IslandsFoundLabel()->text()),
                CollectionAnalysis(*w.OpenCollection).GetIslandSize(1));
  }
  if (wanted("descendants")) {
    Best("descendants", runs, [&] {
      reload();
      w.IndScroll()->SetActiveIndividual(root);
      QApplication::processEvents();
      QElapsedTimer t;
      t.start();
      w.MenuTabClick(TabOf(w, PageDescendants));
      w.grab();
      return Seconds(t);
    });
    std::printf("%-22s %d rows, %d descendants of %d\n", "", descendants->DesGrid()->RowCount(),
                CollectionAnalysis(*w.OpenCollection).CountDescendants(root), root);
  }
  if (wanted("scroll")) {
    w.MenuTabClick(TabOf(w, PageList));
    list->HeaderClicked(1);
    w.grab();
    Best("scroll list", runs, [&] { return ScrollGrid(list->ListIndGrid()); });
    w.MenuTabClick(TabOf(w, PageIslands));
    w.grab();
    Best("scroll island members", runs, [&] {
      islands->IslandGridInd()->SetTopRow(1);
      return ScrollGrid(islands->IslandGridInd());
    });
    w.IndScroll()->SetActiveIndividual(root);
    w.MenuTabClick(TabOf(w, PageDescendants));
    w.grab();
    Best("scroll descendants", runs, [&] {
      descendants->DesGrid()->SetTopRow(1);
      return ScrollGrid(descendants->DesGrid());
    });
  }
  w.close();
  CloseIniFile();
  return 0;
}
