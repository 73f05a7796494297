#include "seviewer/ui/se_startup.h"

#include <QApplication>

#include "model/settings.h"
#include "platform/user_dirs.h"
#include "seviewer/embedded_gedcom.h"
#include "seviewer/ui/se_splash.h"
#include "seviewer/ui/se_window.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "ui/prompt_service.h"
#include "ui/qt_host.h"
#include "ui/startup.h"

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

int RunQmse(int argc, char** argv) {
  WApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillomar"));
  InstallQtHooks();
  return RunSelfViewer();
}
