#include "ui/start/startup.h"

#include "ui/dialogs/self_viewing_wizard.h"

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>

#include "model/settings.h"
#include "platform/user_dirs.h"
#include "ui/services/ansi_text.h"
#include "ui/services/application.h"
#include "ui/start/command_line.h"
#include "ui/dialogs/mailing_list_dialog.h"
#include "ui/window/main_window.h"
#include "ui/services/prompt_service.h"
#include "ui/services/qt_host.h"
#include "ui/start/splash.h"
#include "ui/window/viewer_profile.h"

QStringList AbsoluteArguments(const QStringList& arguments) {
  QStringList out;
  for (const QString& a : arguments)
    out << (a.isEmpty() ? a : QFileInfo(a).absoluteFilePath());
  return out;
}

QStringList CommandLineFiles(const std::vector<std::string>& files) {
  QStringList out;
  for (const std::string& f : files) out << PathToQString(f);
  return AbsoluteArguments(out);
}

bool ShouldShowSplash(const QStringList& arguments) { return arguments.isEmpty(); }

void ShowMailingListOnFirstRun() {
  if (!WOptions::GetOptionBool(WOptions::MailingList)) return;
  TMailingListDialog dialog;
  Prompts().RunModal(&dialog);
  WOptions::SetOptionBool(WOptions::MailingList, false);
}

namespace {

// What "--help" and a refused option print.
const char* const kQuillomarUsage =
    "quillomar [FILE]\n"
    "       quillomar -- FILE\n"
    "Opens a genealogy file (GEDCOM, PAF or TMG) in the Quillomar viewer. Without\n"
    "FILE it opens the file of the last run again, unless \"Reload last file viewed\"\n"
    "is off in Tools > Options (then it starts empty). It opens one file: of more\n"
    "than one, the first. Give a FILE whose name begins with \"-\" after \"--\".\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

} // namespace

namespace {

// Qt's messages while the application object is made: held back, since
// without a display its platform plugin writes several lines and then ends
// the program with an abort, where the user needs one line that says why.
QList<std::pair<QtMsgType, QString>>* heldMessages = nullptr;
QtMessageHandler previousHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    // The one fatal message at this point is the platform's: no display.
    std::fputs("Quillomar shows its files in a window: start it on a desktop, or set DISPLAY\n", stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  if (heldMessages) heldMessages->append({type, message});
  else if (previousHandler) previousHandler(type, context, message);
}

} // namespace

std::unique_ptr<WApplication> MakeApplicationOrSayWhyNot(int& argc, char** argv) {
  QList<std::pair<QtMsgType, QString>> held;
  heldMessages = &held;
  previousHandler = qInstallMessageHandler(HoldMessage);
  auto app = std::make_unique<WApplication>(argc, argv);
  qInstallMessageHandler(previousHandler);
  heldMessages = nullptr;
  // It started after all: what it said is said now, as it would have been.
  for (const auto& [type, message] : held) {
    const QByteArray text = message.toLocal8Bit();
    switch (type) {
    case QtDebugMsg: qDebug("%s", text.constData()); break;
    case QtInfoMsg: qInfo("%s", text.constData()); break;
    case QtWarningMsg: qWarning("%s", text.constData()); break;
    default: qCritical("%s", text.constData()); break;
    }
  }
  return app;
}

int RunQuillomar(int argc, char** argv) {
  const WCommandLine line = ParseCommandLine(argc, argv);
  if (const int status = AnswerCommandLine(line, {"quillomar", "1.07", kQuillomarUsage}); status >= 0) return status;
  // The window shows one file: the user hears which, and that the rest wait.
  if (line.Files.size() > 1) {
    std::string rest;
    for (std::size_t i = 1; i < line.Files.size(); ++i) rest += (i > 1 ? ", " : "") + line.Files[i];
    std::fprintf(stderr, "quillomar: only one file is opened: %s (not opened: %s)\n", line.Files[0].c_str(),
                 rest.c_str());
  }
  QStringList given;
  for (int i = 1; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
  int appArgc = argc > 0 ? 1 : 0;
  const std::unique_ptr<WApplication> app = MakeApplicationOrSayWhyNot(appArgc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillomar"));
  // Made absolute first, before anything could change the directory.
  const QStringList arguments = CommandLineFiles(line.Files);
  InstallQtHooks();
  InstallSelfViewingWizard();

  OpenIniFile("quillomar.ini");
  WOptions::InitOptions();
  if (ShouldShowSplash(given)) ShowSplash(QStringLiteral("Quillomar"));
  ShowMailingListOnFirstRun();
  std::string folder = ExecutableDir().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  WOptions::SetProgramDir(folder);

  return RunMainWindow([&arguments] {
    TDiziAppForm window(WViewerProfile::Quillomar(), arguments);
    // Asked to end during the window's own questions: it is not shown.
    if (ExitAsked()) return;
    window.show();
    RunEventLoop();
  });
}

int RunMainWindow(const std::function<void()>& createAndRun) {
  try {
    // Asked to end while a question before the window was up: no window.
    if (!ExitAsked()) createAndRun();
  } catch (const EInOutError&) {
    Prompts().ShowError(nullptr, QStringLiteral("Error with I/O"));
  } catch (const std::exception& e) {
    // Any other error ends the program without the final flush.
    Prompts().ShowError(nullptr, QString::fromLocal8Bit(e.what()));
    return 1;
  }
  WOptions::WriteOptionsAtEnd();
  return 0;
}
