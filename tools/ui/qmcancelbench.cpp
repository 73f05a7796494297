// qmcancelbench FILE [--runs N]
//
// How soon the viewer's load answers its Cancel button, in each phase of the
// load. File > Open in a main window (offscreen unless a display is chosen),
// the file chosen through the prompt service as a user chooses it. A first
// load, not cancelled, times each phase. Then, N times for each phase, the
// wait window's Cancel button is clicked halfway through that phase: by a
// timer due then, which fires at the load's next turn of the message loop,
// as a user's click is handled. The answer is the time from the moment the
// click was due to the end of File > Open (the window empty again), so it
// includes the wait for that turn. Prints every run, the best, the median
// and the worst of each phase, and the phase each click landed in.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/collection.h"
#include "model/settings.h"
#include "readers/reader_chooser.h"
#include "tools/ui/bench_window.h"
#include "ui/controls/wait_dialog.h"
#include "ui/services/prompt_service.h"
#include "ui/window/main_window.h"
#include "ui/window/viewer_profile.h"

namespace {

// One File > Open of the file the chooser answers; `onPhase` is told each
// phase as it begins, with the seconds since the open began. Seconds is the
// time File > Open took.
struct WOpenRun {
  bool Opened = false;
  double Seconds = 0;
};

WOpenRun OpenOnce(const std::function<void(const std::string&, double)>& onPhase) {
  WViewerProfile profile = WViewerProfile::Quillomar();
  QElapsedTimer t;
  profile.Chooser = [&](const std::string& path, std::string& reason, std::uint8_t kind) {
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path, reason, kind);
    if (c) c->SetLoadPhaseHook([&](const std::string& phase) { onPhase(phase, ::Seconds(t)); });
    return c;
  };
  TDiziAppForm w(profile, {});
  w.resize(1280, 1000);
  w.show();
  w.FormShow();
  QApplication::processEvents();
  t.start();
  w.ActFileOpenExecute();
  WOpenRun run;
  run.Seconds = ::Seconds(t);
  run.Opened = w.OpenCollection != nullptr;
  w.close();
  return run;
}

} // namespace

int main(int argc, char** argv) {
  WBenchApplication app(argc, argv);
  QStringList& args = app.Args;
  const int runs = std::max(1, TakeFlagValue(args, "--runs", QStringLiteral("3")).toInt());
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: qmcancelbench FILE [--runs N]\n");
    return 2;
  }
  const QString file = QFileInfo(args[0]).absoluteFilePath();
  PrepareBenchOptions();
  WOptions::SetOptionBool(WOptions::LoadLastFile, false);
  WChooseTheFile chooser(file);
  SetPrompts(&chooser);

  // The phases in order, with their starts, from a load not cancelled.
  std::vector<std::pair<std::string, double>> phases;
  const WOpenRun whole = OpenOnce([&](const std::string& phase, double at) { phases.emplace_back(phase, at); });
  if (!whole.Opened || phases.empty()) {
    std::fprintf(stderr, "qmcancelbench: the window did not open %s\n", qPrintable(file));
    return 1;
  }
  std::printf("%s\topened in %.3f s\n", qPrintable(file), whole.Seconds);
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const double end = i + 1 < phases.size() ? phases[i + 1].second : whole.Seconds;
    std::printf("  %-17s %.3f - %.3f s\n", phases[i].first.c_str(), phases[i].second, end);
  }

  for (std::size_t i = 0; i < phases.size(); ++i) {
    const std::string& target = phases[i].first;
    const double length = (i + 1 < phases.size() ? phases[i + 1].second : whole.Seconds) - phases[i].second;
    const int halfway = std::max(0, static_cast<int>(length * 500));
    std::vector<double> answers;
    std::map<std::string, int> landed;
    for (int r = 0; r < runs; ++r) {
      double dueAt = -1;
      std::string current;
      // Owned by this run: a click still due when the open has ended is
      // never made into the next one.
      QTimer click;
      click.setSingleShot(true);
      click.setTimerType(Qt::PreciseTimer);
      QObject::connect(&click, &QTimer::timeout, [&] {
        ++landed[current];
        for (QWidget* top : QApplication::topLevelWidgets())
          if (auto* wait = qobject_cast<TWaitDlg*>(top)) wait->ButCancel()->click();
      });
      const WOpenRun run = OpenOnce([&](const std::string& phase, double at) {
        current = phase;
        if (phase != target || dueAt >= 0) return;
        dueAt = at + halfway / 1000.0;
        click.start(halfway);
      });
      if (dueAt < 0) continue;
      answers.push_back(run.Seconds - dueAt);
      // The load ended before its loop turned again: the click came after it.
      if (click.isActive()) ++landed["(after the load)"];
      else if (run.Opened) std::printf("  %s: run %d was not cancelled\n", target.c_str(), r + 1);
    }
    if (answers.empty()) continue;
    std::printf("%-17s click at +%d ms:", target.c_str(), halfway);
    for (double s : answers) std::printf(" %.3f", s);
    std::printf("  best %.3f  median %.3f  worst %.3f s;", *std::min_element(answers.begin(), answers.end()),
                Median(answers), *std::max_element(answers.begin(), answers.end()));
    for (const auto& [phase, count] : landed) std::printf(" %d in %s", count, phase.c_str());
    std::printf("\n");
  }
  SetPrompts(nullptr);
  CloseIniFile();
  return 0;
}
