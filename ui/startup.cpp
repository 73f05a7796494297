#include "ui/startup.h"

#include "ui/dialogs/self_viewing_wizard.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "model/settings.h"
#include "platform/user_dirs.h"
#include "ui/ansi_text.h"
#include "ui/application.h"
#include "ui/dialogs/mailing_list_dialog.h"
#include "ui/main_window.h"
#include "ui/prompt_service.h"
#include "ui/qt_host.h"
#include "ui/splash.h"
#include "ui/viewer_profile.h"

QStringList AbsoluteArguments(const QStringList& arguments) {
  QStringList out;
  for (const QString& a : arguments)
    out << (a.startsWith(QLatin1Char('-')) || a.isEmpty() ? a : QFileInfo(a).absoluteFilePath());
  return out;
}

QStringList ProgramArguments() {
  QStringList arguments = QApplication::arguments();
  if (!arguments.isEmpty()) arguments.removeFirst();
  return AbsoluteArguments(arguments);
}

bool ShouldShowSplash(const QStringList& arguments) { return arguments.isEmpty(); }

void ShowMailingListOnFirstRun() {
  if (!WOptions::GetOptionBool(WOptions::MailingList)) return;
  TMailingListDialog dialog;
  Prompts().RunModal(&dialog);
  WOptions::SetOptionBool(WOptions::MailingList, false);
}

int RunQuillomar(int argc, char** argv) {
  WApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillomar"));
  // Made absolute first, before anything could change the directory.
  const QStringList arguments = ProgramArguments();
  InstallQtHooks();
  InstallSelfViewingWizard();

  OpenIniFile("quillomar.ini");
  WOptions::InitOptions();
  if (ShouldShowSplash(arguments)) ShowSplash(QStringLiteral("Quillomar"));
  ShowMailingListOnFirstRun();
  std::string folder = ExecutableDir().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  WOptions::SetProgramDir(folder);

  return RunMainWindow([&arguments] {
    TDiziAppForm window(WViewerProfile::Quillomar(), arguments);
    window.show();
    QApplication::exec();
  });
}

int RunMainWindow(const std::function<void()>& createAndRun) {
  try {
    createAndRun();
  } catch (const EInOutError&) {
    Prompts().ShowError(nullptr, QStringLiteral("Error with I/O"));
  } catch (const std::exception& e) {
    // Any other error ends the program without the final flush.
    Prompts().ShowError(nullptr, QString::fromLocal8Bit(e.what()));
    return 1;
  }
  WOptions::WriteOptionsToIni();
  CloseIniFile();
  return 0;
}
