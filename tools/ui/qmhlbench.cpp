// qmhlbench FILE [CONDITIONS] [--runs N]
//
// Opens the file in the viewer's main window (offscreen unless a display is
// chosen), shows the List tab, then, N times (default 5): applies the
// condition string through the Highlighting page as a user's change does
// (the group computed behind the wait window, the navigator and the view
// shown refreshed) and draws the window; switches to the Highlighted tab
// and draws it; and back. Prints, per run, the seconds of applying and
// redrawing the List tab, of filling and drawing the Highlighted tab, and
// the highlighted count; then the best total. While no view is registered
// on the List page, the Highlighted list is built here as that view builds
// it (a highlighted-list iterator over the window's group, and the colours
// of one screen of rows).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabBar>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/analysis/highlight_group_interface.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/settings.h"
#include "ui/conditions/condition_editor.h"
#include "ui/window/main_window.h"
#include "ui/panels/highlighting_panel.h"
#include "ui/services/qt_host.h"
#include "ui/window/viewer_profile.h"
#include "tools/ui/bench_window.h"

namespace {

// What the Highlighted view reads when the List page has no view yet.
int BuildHighlightedList(TDiziAppForm& w) {
  if (!w.HighlightGroup) return 0;
  WColHLIterator list(std::string(), w.HighlightGroup.get(), w.OpenCollection.get(),
                      w.OpenCollection->GetIndividualCount());
  std::uint32_t sink = 0;
  for (int r = 1; r <= std::min(40, list.Count()); ++r) sink += RowColorOf(w.HighlightGroup.get(), list.IndividualAt(r));
  (void)sink;
  return list.Count();
}

} // namespace

int main(int argc, char** argv) {
  WBenchApplication app(argc, argv);
  QStringList& args = app.Args;
  const int runs = std::max(1, TakeFlagValue(args, "--runs", QStringLiteral("5")).toInt());
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: qmhlbench FILE [CONDITIONS] [--runs N]\n");
    return 2;
  }
  const QString file = QFileInfo(args[0]).absoluteFilePath();
  const std::string conditions =
      args.size() > 1 ? args[1].toStdString() : std::string("+39:BEF 1800;A;+17:M;O;+29:1SMITH");
  PrepareBenchOptions();

  TDiziAppForm w(WViewerProfile::Quillomar(), {});
  w.resize(1280, 1000);
  w.show();
  w.FormShow();
  if (!w.OpenGenealogyFile(file, 0) || !w.OpenCollection) {
    std::fprintf(stderr, "qmhlbench: cannot open %s\n", qPrintable(file));
    return 1;
  }
  const int listTab = TabOf(w, PageList);
  const int hlTab = TabOf(w, PageHighlighted);
  w.MenuTabClick(listTab);
  w.grab();
  WHLGuiColMan& editor = *w.HighlightingPage()->Editor();
  std::printf("%s\t%d individuals\t%s\n", qPrintable(file), w.OpenCollection->GetIndividualCount(),
              conditions.c_str());
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer t;
    t.start();
    editor.SetHLStrings(conditions);
    w.HighlightingPage()->HLGuiManChange();
    w.grab();
    const double apply = static_cast<double>(t.nsecsElapsed()) / 1e9;
    t.restart();
    w.MenuTabClick(hlTab);
    int count = w.Page(PageList) ? -1 : BuildHighlightedList(w);
    w.grab();
    const double highlighted = static_cast<double>(t.nsecsElapsed()) / 1e9;
    w.MenuTabClick(listTab);
    if (count < 0) count = BuildHighlightedList(w); // counted outside the timing
    std::printf("run %d\tapply+List %.3f s\tHighlighted %.3f s\ttotal %.3f s\t%d highlighted\n", run + 1, apply,
                highlighted, apply + highlighted, count);
    best = std::min(best, apply + highlighted);
  }
  std::printf("best total %.3f s\n", best);
  w.close();
  CloseIniFile();
  return 0;
}
