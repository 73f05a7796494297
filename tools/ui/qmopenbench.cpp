// qmopenbench FILE [--runs N]
//
// The viewer's own open of a file beside the headless load of it, in turn in
// one process, N times each (default 5):
//   load  the headless load as qmload times it: the reader chooser, Open and
//         AfterOpen;
//   open  File > Open in a fresh main window (offscreen unless a display is
//         chosen, 1280 x 1000; its making is not timed), the file chosen
//         through the prompt service as a user chooses it in the dialog, up
//         to the first page drawn: the events the open left pending handled,
//         the window having painted its views at least once after the file
//         loaded (it paints what the open changed as the open ends; had it
//         not, the window is drawn then). Drawing the whole window again, as
//         a grab of it does, is no part of what a user waits for.
// Prints every run, the best and the median of each, and open / load of the
// medians and of the bests.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/collection.h"
#include "model/settings.h"
#include "readers/reader_chooser.h"
#include "tools/ui/bench_window.h"
#include "ui/window/main_window.h"
#include "ui/services/prompt_service.h"
#include "ui/window/viewer_profile.h"

namespace {


// Notes whether any part of the window was painted once the file had
// loaded.
class PaintAfterLoad : public QObject {
public:
  explicit PaintAfterLoad(const TDiziAppForm& window) : window_(window) {}
  bool Painted() const { return painted_; }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && window_.OpenCollection && !window_.Loading && o->isWidgetType() &&
        static_cast<QWidget*>(o)->window() == &window_)
      painted_ = true;
    return false;
  }

private:
  const TDiziAppForm& window_;
  bool painted_ = false;
};


void PrintRuns(const char* what, const std::vector<double>& runs) {
  std::printf("%-6s", what);
  for (double s : runs) std::printf(" %.3f", s);
  std::printf("  best %.3f  median %.3f s\n", *std::min_element(runs.begin(), runs.end()), Median(runs));
}

} // namespace

int main(int argc, char** argv) {
  WBenchApplication app(argc, argv);
  QStringList& args = app.Args;
  const int runs = std::max(1, TakeFlagValue(args, "--runs", QStringLiteral("5")).toInt());
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: qmopenbench FILE [--runs N]\n");
    return 2;
  }
  const QString file = QFileInfo(args[0]).absoluteFilePath();
  PrepareBenchOptions();
  // Each window starts empty: the file of the last run is not opened again
  // at start.
  WOptions::SetOptionBool(WOptions::LoadLastFile, false);
  WChooseTheFile chooser(file);
  SetPrompts(&chooser);

  std::vector<double> loads, opens;
  std::int32_t individuals = 0;
  for (int r = 0; r < runs; ++r) {
    {
      QElapsedTimer t;
      t.start();
      std::string reason;
      std::unique_ptr<WABSCollection> c = OpenCollectionForFile(file.toStdString(), reason);
      if (!c || !c->Open()) {
        std::fprintf(stderr, "qmopenbench: cannot load %s\n", qPrintable(file));
        return 1;
      }
      c->AfterOpen();
      loads.push_back(Seconds(t));
      individuals = c->GetIndividualCount();
    }
    {
      TDiziAppForm w(WViewerProfile::Quillomar(), {});
      w.resize(1280, 1000);
      w.show();
      w.FormShow();
      QApplication::processEvents();
      PaintAfterLoad paints(w);
      app.installEventFilter(&paints);
      QElapsedTimer t;
      t.start();
      w.ActFileOpenExecute();
      QApplication::processEvents();
      if (!paints.Painted()) w.repaint();
      opens.push_back(Seconds(t));
      app.removeEventFilter(&paints);
      if (!w.OpenCollection) {
        std::fprintf(stderr, "qmopenbench: the window did not open %s\n", qPrintable(file));
        return 1;
      }
      w.close();
    }
  }
  SetPrompts(nullptr);
  std::printf("%s\t%d individuals\n", qPrintable(file), individuals);
  PrintRuns("load", loads);
  PrintRuns("open", opens);
  std::printf("open / load  median %.2f  best %.2f\n", Median(opens) / Median(loads),
              *std::min_element(opens.begin(), opens.end()) / *std::min_element(loads.begin(), loads.end()));
  CloseIniFile();
  return 0;
}
