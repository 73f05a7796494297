#include "seviewer/ui/se_startup.h"

#include <QApplication>

#include "model/settings.h"
#include "platform/user_dirs.h"
#include "seviewer/embedded_gedcom.h"
#include "seviewer/ui/se_splash.h"
#include "seviewer/ui/se_window.h"
#include "ui/services/application.h"
#include "ui/start/command_line.h"
#include "ui/window/main_window.h"
#include "ui/services/prompt_service.h"
#include "ui/services/qt_host.h"
#include "ui/start/startup.h"

bool HasEmbeddedGedcom(const std::filesystem::path& self) {
  if (EndsWithGedcomMark(self)) return true;
  Prompts().ShowCaptionedMessage(nullptr, SelfViewerCaption(), NoGedcomMessage());
  return false;
}

int RunSelfViewer() {
  OpenIniFile("QMSE.ini");
  WOptions::InitOptions();
  const std::filesystem::path self = SelfExecutablePath();
  if (!HasEmbeddedGedcom(self)) {
    CloseIniFile();
    return 1;
  }
  ShowSESplash(SelfViewerCaption());
  std::string folder = ExecutableDir().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  WOptions::SetProgramDir(folder);
  const int status = RunMainWindow([&self] {
    TDiziAppForm window(SelfViewerProfile(std::make_shared<WSEWindowHooks>(self)), QStringList{});
    // Only the splash shows while the file unpacks; the window comes once
    // it has its file, at its place.
    window.ShowWhenReady();
    QApplication::exec();
  });
  CloseSESplash();
  return status;
}

namespace {

const char* const kQmseUsage =
    "qmse\n"
    "The viewer of a self-viewing GEDCOM file: a copy of qmse with a family file\n"
    "appended shows that file when it is run. qmse on its own holds no file.\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

} // namespace

int RunQmse(int argc, char** argv) {
  const WCommandLine line = ParseCommandLine(argc, argv);
  if (const int status = AnswerCommandLine(line, {"qmse", "1.07", kQmseUsage}); status >= 0) return status;
  // Nothing else of the command line is looked at, not even by Qt.
  int appArgc = argc > 0 ? 1 : 0;
  WApplication app(appArgc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillomar"));
  InstallQtHooks();
  return RunSelfViewer();
}
