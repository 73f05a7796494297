// qmviewbench FILE [--runs N] [--root I] [--kinds 7,10,...]
//             [--only list|islands|descendants|scroll|header] [--paths headless,handler,qtest,xdotool]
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
//                Descendants grids, each drawn; the slowest of the 20;
//   header       the List tab of the window's own columns sorted by its
//                "Surname, Given" header, timed from the press on the
//                header to the sorted list painted, along each path of
//                --paths in turn in every run (default headless,handler,
//                qtest, and xdotool too on a display): "headless" calls the
//                page's click handler with a host that never runs the event
//                loop (the sort as the tools without a window make it),
//                "handler" calls it as the window does, "qtest" presses
//                and releases the mouse on the header section through
//                QTest, "xdotool" has the X server click it. Before each timed click the file is read
//                again and the list sorted by the Index header (untimed),
//                so every click is a fresh file's first sort by name.
//                Per path: wall and processor seconds (best and median),
//                the sort's own keys and order seconds, the requests to
//                let the event loop run that reached the window's host
//                (past any throttle of the click's own), the loop's passes
//                while the sort ran, the widgets painted and the windows
//                updated per click.
// Before each run of "list", "islands" and "descendants" the file is
// reloaded (not timed), so nothing computed by an earlier run is reused.
// Prints every run and the best of the runs.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/islands.h"
#include "model/settings.h"
#include "ui/controls/grid.h"
#include "ui/window/column_specs.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/services/qt_host.h"
#include "ui/window/viewer_profile.h"
#include "ui/views/descendants_view.h"
#include "ui/views/islands_view.h"
#include "ui/views/list_view.h"
#include "tools/tool_host.h"
#include "tools/ui/bench_window.h"
#include "ui/browser/web_engine_browser.h"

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

// The requests to let the loop run that reach the window's host.
class WCountingHost : public WQtHost {
public:
  long Pumps = 0;
  void PumpMessages() override {
    ++Pumps;
    WQtHost::PumpMessages();
  }
};

// Watches one click: when the press reached the header, when the sort's
// handler had returned, the paints of any widget meanwhile, and whether the
// grid was painted after the sort.
class WClickWatch : public QObject {
public:
  QWidget* HeaderViewport = nullptr;
  QWidget* GridViewport = nullptr;
  bool Armed = false;
  bool Pressed = false;
  bool Sorted = false;
  bool PaintedAfterSort = false;
  long Paints = 0;
  long Flushes = 0;
  long Passes = 0; // of the event loop while the sort ran
  double PressWall = 0, PressCpu = 0;
  QElapsedTimer Clock;
  void Arm() {
    Armed = true;
    Pressed = Sorted = PaintedAfterSort = false;
    Paints = Flushes = Passes = 0;
  }
  void MarkPressed() {
    if (Pressed) return;
    Pressed = true;
    PressWall = Seconds(Clock);
    PressCpu = ProcessSeconds();
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!Armed) return false;
    if (event->type() == QEvent::MouseButtonPress && watched == HeaderViewport) MarkPressed();
    if (event->type() == QEvent::Paint && Pressed) {
      ++Paints;
      if (watched == GridViewport && Sorted) PaintedAfterSort = true;
    }
    if (event->type() == QEvent::UpdateRequest && Pressed && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
      ++Flushes;
    return false;
  }
};

struct WClickResult {
  double Wall = 0, Cpu = 0, Keys = 0, Order = 0;
  long Pumps = 0, Passes = 0, Paints = 0, Flushes = 0;
};

} // namespace

int main(int argc, char** argv) {
  // On a display, the window as the viewer makes it, its Internet tab's
  // browser included (the engine cannot start offscreen).
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool onDisplay = std::getenv("DISPLAY") && !(platform && std::string(platform) == "offscreen");
  if (onDisplay) InstallWebEngineBrowser();
  WBenchApplication app(argc, argv);
  QStringList& args = app.Args;
  const int runs = std::max(1, TakeFlagValue(args, "--runs", QStringLiteral("5")).toInt());
  const int root = std::max(1, TakeFlagValue(args, "--root", QStringLiteral("1")).toInt());
  const QStringList kinds = TakeFlagValue(args, "--kinds", QStringLiteral("7,10,19,27,28,38")).split(QLatin1Char(','));
  const QString only = TakeFlagValue(args, "--only", QString());
  const QStringList paths =
      TakeFlagValue(args, "--paths", onDisplay ? QStringLiteral("headless,handler,qtest,xdotool")
                                               : QStringLiteral("headless,handler,qtest"))
          .split(QLatin1Char(','));
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: qmviewbench FILE [--runs N] [--root I] [--kinds 7,10,...] "
                         "[--only list|islands|descendants|scroll|header] [--paths headless,handler,qtest,xdotool]\n");
    return 2;
  }
  const QString file = QFileInfo(args[0]).absoluteFilePath();
  PrepareBenchOptions();
  WCountingHost host;
  SetHost(&host);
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
  if (wanted("header")) {
    // The window's own columns, as a user first sees them.
    w.Lists.ListColumns->SetColumnSpec(kDefaultListColumns);
    reload();
    w.MenuTabClick(TabOf(w, PageList));
    w.grab();
    WListColumns& columns = *w.Lists.ListColumns;
    int surname = -1, index = -1;
    for (int c = 1; c <= columns.GetColumnCount(); ++c) {
      if (columns.GetColumnKind(c) == 7 && surname < 0) surname = c - 1;
      if (columns.GetColumnKind(c) == 1 && index < 0) index = c - 1;
    }
    if (surname < 0 || index < 0) {
      std::fprintf(stderr, "qmviewbench: the List columns have no Index or Surname, Given column\n");
      return 1;
    }
    WGrid* grid = list->ListIndGrid();
    WClickWatch watch;
    watch.HeaderViewport = grid->Header()->viewport();
    watch.GridViewport = grid->viewport();
    watch.Clock.start();
    app.installEventFilter(&watch);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &watch, [&watch] {
      if (watch.Armed && watch.Pressed && !watch.Sorted) ++watch.Passes;
    });
    // After the page's own handler: the sort and the grid's refresh are done.
    QObject::connect(grid, &WGrid::HeaderClicked, &watch, [&watch] { watch.Sorted = true; });
    const auto sectionCentre = [grid](int column) {
      const WGridHeader* header = grid->Header();
      return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    };
    const auto click = [&](const QString& path) {
      // Untimed: the file read again and the List tab shown, sorted by
      // Index, as a user first sees it; the timed click then sorts anew.
      reload();
      w.MenuTabClick(TabOf(w, PageList));
      list->HeaderClicked(index);
      w.grab();
      QApplication::processEvents();
      WClickResult r;
      const long pumpsBefore = host.Pumps;
      WColSortIterator* iterator = list->Source().Iterator;
      if (!iterator) return r;
      const WSortTimes before = iterator->GetLastSortTimes();
      watch.Arm();
      if (path == QLatin1String("handler")) {
        watch.MarkPressed();
        list->HeaderClicked(surname);
        watch.Sorted = true;
      } else if (path == QLatin1String("headless")) {
        // The handler with a host that never lets the loop run: the sort
        // as a tool without a window makes it, then one paint.
        WHost quiet;
        SetHost(&quiet);
        watch.MarkPressed();
        list->HeaderClicked(surname);
        watch.Sorted = true;
        SetHost(&host);
      } else if (path == QLatin1String("qtest")) {
        QTest::mouseClick(watch.HeaderViewport, Qt::LeftButton, Qt::NoModifier, sectionCentre(surname));
      } else {
        const QPoint at = watch.HeaderViewport->mapToGlobal(sectionCentre(surname));
        QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                            QString::number(at.y()), QStringLiteral("click"),
                                                            QStringLiteral("1")});
      }
      QElapsedTimer limit;
      limit.start();
      while (!watch.PaintedAfterSort && limit.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      r.Wall = Seconds(watch.Clock) - watch.PressWall;
      r.Cpu = ProcessSeconds() - watch.PressCpu;
      watch.Armed = false;
      const WSortTimes& after = iterator->GetLastSortTimes();
      r.Keys = after.Keys;
      r.Order = after.Order;
      if (after.Keys == before.Keys && after.Order == before.Order)
        std::printf("  (%s: the list was not sorted)\n", qPrintable(path));
      r.Pumps = host.Pumps - pumpsBefore;
      r.Paints = watch.Paints;
      r.Flushes = watch.Flushes;
      r.Passes = watch.Passes;
      if (!watch.PaintedAfterSort) std::printf("  (%s: no paint after the sort)\n", qPrintable(path));
      return r;
    };
    std::map<QString, std::vector<WClickResult>> results;
    for (int run = 0; run < runs; ++run) {
      for (const QString& path : paths) {
        const WClickResult r = click(path);
        results[path].push_back(r);
        std::printf("header %-8s run %d  wall %.3f  cpu %.3f  keys %.3f  order %.3f  pumps %ld  loop passes %ld  "
                    "paints %ld  window updates %ld\n",
                    qPrintable(path), run + 1, r.Wall, r.Cpu, r.Keys, r.Order, r.Pumps, r.Passes, r.Paints, r.Flushes);
        std::fflush(stdout);
      }
    }
    for (const QString& path : paths) {
      std::vector<double> wall, cpu, sort;
      for (const WClickResult& r : results[path]) {
        wall.push_back(r.Wall);
        cpu.push_back(r.Cpu);
        sort.push_back(r.Keys + r.Order);
      }
      std::printf("header %-8s wall best %.3f median %.3f  cpu best %.3f median %.3f  sort best %.3f median %.3f\n",
                  qPrintable(path), *std::min_element(wall.begin(), wall.end()), Median(wall),
                  *std::min_element(cpu.begin(), cpu.end()), Median(cpu), *std::min_element(sort.begin(), sort.end()),
                  Median(sort));
    }
    std::fflush(stdout);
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
