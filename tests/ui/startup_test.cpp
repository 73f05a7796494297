// Program start-up: arguments, the splash and the first-run dialog.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <csignal>
#include <functional>
#include <stdexcept>

#include "model/settings.h"
#include "platform/errors.h"
#include "ui/services/application.h"
#include "tests/ui/qt_app.h"
#include "ui/start/splash.h"
#include "ui/start/command_line.h"
#include "ui/start/startup.h"

namespace {

TEST(StartUp, ArgumentsAreMadeAbsoluteAndCounted) {
  TestApp();
  const QString cwd = QDir::currentPath();
  EXPECT_EQ(AbsoluteArguments({"a.ged", "-x", "/abs/b.ged", "sub/../c.ged"}),
            (QStringList{cwd + "/a.ged", cwd + "/-x", "/abs/b.ged", cwd + "/c.ged"}));
  EXPECT_TRUE(ShouldShowSplash({}));
  EXPECT_FALSE(ShouldShowSplash({"--"})); // the end of options still counts
  EXPECT_FALSE(ShouldShowSplash({"/abs/b.ged"}));
}

TEST(StartUp, CommandLineOptions) {
  using A = WCommandLine::Action;
  struct Case {
    std::vector<const char*> argv;
    A what;
    std::vector<std::string> files;
    std::string refused;
  };
  const Case cases[] = {
      {{"quillomar"}, A::Run, {}, ""},
      {{"quillomar", "family.ged"}, A::Run, {"family.ged"}, ""},
      {{"quillomar", "--help"}, A::Help, {}, ""},
      {{"quillomar", "a.ged", "--version"}, A::Version, {"a.ged"}, ""},
      {{"quillomar", "-x"}, A::Refuse, {}, "-x"},
      {{"quillomar", "-"}, A::Refuse, {}, "-"},
      {{"quillomar", "--help", "-platform", "xcb"}, A::Refuse, {"xcb"}, "-platform"},
      {{"quillomar", "--", "-x", "--help"}, A::Run, {"-x", "--help"}, ""},
      // Every order of a refusal and a question: a wrong option is refused
      // wherever it stands, and the first wrong one is named.
      {{"quillomar", "-x", "-y"}, A::Refuse, {}, "-x"},
      {{"quillomar", "--frobnicate", "a.ged", "-platform"}, A::Refuse, {"a.ged"}, "--frobnicate"},
      {{"quillomar", "-x", "--version"}, A::Refuse, {}, "-x"},
      {{"quillomar", "--version", "-x"}, A::Refuse, {}, "-x"},
      {{"quillomar", "-x", "--help"}, A::Refuse, {}, "-x"},
      // Only the first "--" ends the options; a second is a file's name.
      {{"quillomar", "--", "--", "a.ged"}, A::Run, {"--", "a.ged"}, ""},
  };
  for (const Case& c : cases) {
    const WCommandLine line = ParseCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "none");
    EXPECT_EQ(line.What, c.what);
    EXPECT_EQ(line.Files, c.files);
    EXPECT_EQ(line.Refused, c.refused);
    EXPECT_EQ(line.ArgumentCount, static_cast<int>(c.argv.size()) - 1);
  }
}

TEST(StartUp, ErrorsEscapingTheMainWindow) {
  struct Case {
    const char* Name;
    std::function<void()> Run;
    int Status;
    QStringList Messages;
    bool Written; // the options written back at the end
  };
  const Case cases[] = {
      {"normal end", [] {}, 0, {}, true},
      {"input/output error", [] { throw EInOutError("Stream read error"); }, 0, {"Error with I/O"}, true},
      {"any other error", [] { throw EQMError("Out of memory"); }, 1, {"Out of memory"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WTestEnvironment env;
    WOptions::SetOptionInt(WOptions::LastID, 42);
    EXPECT_EQ(RunMainWindow(c.Run), c.Status);
    EXPECT_EQ(env.prompts.Messages, c.Messages);
    EXPECT_EQ(env.ReadIni().contains("LastID=42"), c.Written) << env.ReadIni().toStdString();
  }
}

TEST(StartUp, MailingListDialogOnFirstRunOnly) {
  WTestEnvironment env;
  // A first run: no ini file, so MailingList has its default "T".
  CloseIniFile();
  QFile::remove(env.IniPath());
  OpenIniFile("quillomar.ini");
  WOptions::InitOptions();
  ShowMailingListOnFirstRun();
  EXPECT_EQ(env.prompts.ModalCount, 1);
  WOptions::WriteOptionsToIni();
  EXPECT_TRUE(env.ReadIni().contains("MailingList=F"));
  // The next run reads "F" back and shows nothing.
  CloseIniFile();
  OpenIniFile("quillomar.ini");
  WOptions::InitOptions();
  ShowMailingListOnFirstRun();
  EXPECT_EQ(env.prompts.ModalCount, 1);
}

// The first-run question's own modal loop, with the session's SIGTERM
// arriving while it is up (as at a logout before the user answered).
class WTerminatedWhileAsking : public WRecordingPrompts {
public:
  int RunModal(QDialog* dialog) override {
    ++ModalCount;
    ::raise(SIGTERM);
    return dialog->exec();
  }
};

TEST(StartUp, ASignalWhileTheFirstRunQuestionIsUpEndsTheProgramThere) {
  WTestEnvironment env;
  WTerminatedWhileAsking prompts;
  SetPrompts(&prompts);
  CloseIniFile();
  QFile::remove(env.IniPath());
  OpenIniFile("quillomar.ini");
  WOptions::InitOptions();
  ASSERT_FALSE(ExitAsked());
  ShowMailingListOnFirstRun(); // returns once the signal has closed the dialog
  EXPECT_EQ(prompts.ModalCount, 1);
  EXPECT_TRUE(ExitAsked());
  // No window is made, and the event loop does not start.
  bool made = false;
  EXPECT_EQ(RunMainWindow([&made] {
              made = true;
              RunEventLoop();
            }),
            0);
  EXPECT_FALSE(made);
  EXPECT_EQ(RunEventLoop(), 0);
  // The settings are written as at any end: the question is not asked again.
  EXPECT_TRUE(env.ReadIni().contains("MailingList=F"));
  SetPrompts(&env.prompts);
}

TEST(StartUp, SplashClosesAtTheFirstTickPastTheDelay) {
  TestApp();
  qint64 now = 10000;
  SetSplashClock([&now] { return now; });
  QPointer<TSplashScreen> splash = ShowSplash("Quillomar");
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->AppTitleLabel()->text(), "Quillomar V1.07");
  EXPECT_EQ(splash->size(), QSize(402, 251));
  EXPECT_TRUE(splash->TimerControl()->isActive());
  EXPECT_EQ(splash->TimerControl()->interval(), 1000);
  now += 1000; // the first tick, a second after showing: too early
  splash->TimerControlTimer();
  EXPECT_FALSE(SplashClosed());
  now += kSplashCloseDelay - 1000; // exactly the delay: still not more than it
  splash->TimerControlTimer();
  EXPECT_FALSE(SplashClosed());
  EXPECT_TRUE(splash->TimerControl()->isActive());
  now += 1;
  splash->TimerControlTimer();
  EXPECT_TRUE(SplashClosed());
  SetSplashClock({});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(splash); // freed itself
}

// An object whose event handler fails the way a reader or a view might.
class ThrowingObject : public QObject {
public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw EQMError("Error reading the file: damaged record");
    return QObject::event(e);
  }
};

TEST(StartUp, AnExceptionLeavingAHandlerIsShownAndTheLoopGoesOn) {
  WTestEnvironment env;
  ThrowingObject target;
  QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
  QCoreApplication::sendPostedEvents(&target, QEvent::User); // through the application object
  EXPECT_EQ(env.prompts.Messages, QStringList{"Error reading the file: damaged record"});
  EXPECT_FALSE(RunGuarded([] { throw std::runtime_error("disk full"); }));
  EXPECT_EQ(env.prompts.Messages.last(), "disk full");
  EXPECT_TRUE(RunGuarded([] {}));
}

} // namespace
