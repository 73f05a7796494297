// qmflash FILE [TEXT] [--hold MS]
//
// Opens the file in the viewer's main window (with settings of its own, so
// no first-use dialog shows) and, once it has loaded, shows a flash message
// (default "Copy to Clipboard Complete") held for MS milliseconds (default
// 10000) instead of half a second, then closes. For looking at where and
// how a flash message and the status bar appear on a real display.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "tools/ui/bench_window.h"
#include "ui/controls/flash_message.h"
#include "ui/window/viewer_profile.h"

int main(int argc, char** argv) {
  WBenchApplication app(argc, argv);
  QStringList& args = app.Args;
  const int hold = std::max(1, TakeFlagValue(args, "--hold", QStringLiteral("10000")).toInt());
  if (args.isEmpty()) {
    std::fprintf(stderr, "usage: qmflash FILE [TEXT] [--hold MS]\n");
    return 2;
  }
  const QString file = QFileInfo(args[0]).absoluteFilePath();
  const QString text = args.size() > 1 ? args[1] : QStringLiteral("Copy to Clipboard Complete");
  PrepareBenchOptions();

  TDiziAppForm w(WViewerProfile::Quillomar(), {file});
  w.resize(1000, 700);
  w.show();
  SetFlashDuration(hold);
  QTimer::singleShot(1000, &w, [&w, text] { ShowFlashMessage(&w, text); });
  QTimer::singleShot(1000 + hold + 500, &app, &QApplication::quit);
  return app.exec();
}
