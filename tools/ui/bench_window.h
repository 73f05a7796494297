#pragma once
// Shared by the window benchmarks: a scratch config folder, the options
// that keep first-use dialogs, the association prompt and update checks
// away, and the tab of a notebook page.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

#include "model/settings.h"
#include "ui/window/main_window.h"
#include "ui/services/prompt_service.h"
#include "ui/services/qt_host.h"

#include <algorithm>
#include <vector>

// Seconds since the timer started.
inline double Seconds(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e9; }

// Made before the application: offscreen unless a display is chosen, and
// the config and data folders in a scratch folder, removed after it.
struct WBenchScratchFolders {
  QTemporaryDir Scratch;
  WBenchScratchFolders() {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_CONFIG_HOME", QDir(Scratch.path()).filePath("config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", QDir(Scratch.path()).filePath("data").toLocal8Bit().constData(), 1);
    QDir().mkpath(QDir(Scratch.path()).filePath("config/quillomar"));
  }
};

// A window benchmark's application, over its scratch folders; Args is the
// command line without the program's name.
class WBenchApplication : private WBenchScratchFolders, public QApplication {
public:
  WBenchApplication(int& argc, char** argv) : QApplication(argc, argv), Args(arguments()) { Args.removeFirst(); }
  QStringList Args;
};

// After the application is made: the hooks and the options of a quiet run.
inline void PrepareBenchOptions() {
  InstallQtHooks();
  OpenIniFile("quillomar.ini");
  WOptions::InitOptions();
  WOptions::SetOptionBool(WOptions::MailingList, false);
  WOptions::SetOptionBool(WOptions::CheckUpdates, false);
  WOptions::SetOptionBool(WOptions::DispInitHelp, false);
  WOptions::SetOptionBool(WOptions::GEDAssoc, false);
}

// The value after `flag` on the command line, taken out of `args` with
// the flag; `fallback` when the flag or its value is missing.
inline QString TakeFlagValue(QStringList& args, const char* flag, const QString& fallback) {
  const qsizetype at = args.indexOf(QString::fromLatin1(flag));
  if (at < 0 || at + 1 >= args.size()) return fallback;
  const QString value = args[at + 1];
  args.remove(at, 2);
  return value;
}

// The 1-based tab that shows a notebook page; 0 when none does.
inline int TabOf(TDiziAppForm& w, int page) {
  const auto& pages = w.TabPages();
  for (std::size_t i = 0; i < pages.size(); ++i)
    if (pages[i] == page) return static_cast<int>(i) + 1;
  return 0;
}

// Answers the open-file chooser with the file, as a user picks it.
class WChooseTheFile : public WPromptService {
public:
  explicit WChooseTheFile(QString file) : file_(std::move(file)) {}
  QString ChooseOpenFile(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
    return file_;
  }

private:
  QString file_;
};

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  if (n == 0) return 0;
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
