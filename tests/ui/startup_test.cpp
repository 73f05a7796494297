// Program start-up: arguments, the splash and the first-run dialog.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QThread>
#include <stdexcept>

#include "model/settings.h"
#include "platform/errors.h"
#include "ui/application.h"
#include "tests/ui/qt_app.h"
#include "ui/splash.h"
#include "ui/startup.h"

namespace {

TEST(StartUp, ArgumentsAreMadeAbsoluteAndCounted) {
  TestApp();
  const QString cwd = QDir::currentPath();
  EXPECT_EQ(AbsoluteArguments({"a.ged", "-x", "/abs/b.ged", "sub/../c.ged"}),
            (QStringList{cwd + "/a.ged", "-x", "/abs/b.ged", cwd + "/c.ged"}));
  EXPECT_TRUE(ShouldShowSplash({}));
  EXPECT_FALSE(ShouldShowSplash({"-x"})); // dash arguments still count
  EXPECT_FALSE(ShouldShowSplash({"/abs/b.ged"}));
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

TEST(StartUp, SplashClosesAtTheFirstTickPastTheDelay) {
  TestApp();
  QPointer<TSplashScreen> splash = ShowSplash("Quillomar");
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->AppTitleLabel()->text(), "Quillomar V1.07");
  EXPECT_EQ(splash->size(), QSize(402, 251));
  EXPECT_TRUE(splash->TimerControl()->isActive());
  EXPECT_EQ(splash->TimerControl()->interval(), 1000);
  splash->TimerControlTimer(); // too early: stays
  EXPECT_FALSE(SplashClosed());
  QThread::msleep(kSplashCloseDelay + 50);
  splash->TimerControlTimer();
  EXPECT_TRUE(SplashClosed());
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
