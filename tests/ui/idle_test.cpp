// The window at rest: with nothing happening the event loop sleeps (no
// update handlers run over and over, no timer ticks on without work), and
// what the commands show still follows every change made without input.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <string>

#include "model/host.h"
#include "model/islands.h"
#include "model/wait.h"
#include "tests/ui/qt_app.h"
#include "ui/conditions/condition_editor.h"
#include "ui/conditions/condition_options.h"
#include "ui/conditions/condition_row.h"
#include "ui/controls/selection_button.h"
#include "ui/services/idle_moments.h"
#include "ui/window/main_window.h"
#include "ui/services/model_access.h"
#include "ui/window/navigator.h"
#include "ui/panels/highlighting_panel.h"
#include "ui/panels/islands_panel.h"
#include "ui/views/islands_view.h"
#include "ui/window/viewer_profile.h"

namespace {

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

// Runs the loop, giving it no input, until the idle handlers have run once.
// False when they had not run when the guard ran out.
bool RunUntilIdle() {
  QEventLoop loop;
  bool ran = false;
  bool guardRanOut = false;
  QObject::connect(&WIdleMoments::Instance(), &WIdleMoments::BecameIdle, &loop, [&] {
    ran = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, [&] {
    guardRanOut = true;
    loop.quit();
  });
  loop.exec();
  return ran && !guardRanOut;
}

struct WRest {
  int IdleRuns = 0;
  int Wakeups = 0;
};

// Runs the loop for `ms` milliseconds with no input and counts how often
// the idle handlers ran and how often the loop woke from a wait.
WRest Rest(int ms) {
  QEventLoop loop;
  WRest rest;
  QObject::connect(&WIdleMoments::Instance(), &WIdleMoments::BecameIdle, &loop, [&] { ++rest.IdleRuns; });
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &loop,
                   [&] { ++rest.Wakeups; });
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return rest;
}

// The timers of the application's windows that still run, by name or by
// their owner's class. The status message panel is cleared once, 3 s after
// a load; that timer stops itself then.
std::string RunningTimers() {
  QStringList running;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QTimer* t : top->findChildren<QTimer*>())
      if (t->isActive() && t->objectName() != QLatin1String("ClearStatusTimer"))
        running << (t->objectName().isEmpty() ? QString::fromLatin1(t->parent()->metaObject()->className())
                                              : t->objectName());
  return running.join(QLatin1Char(' ')).toStdString();
}

struct IdleTest : ::testing::Test {
  WTestEnvironment env;
  std::unique_ptr<TDiziAppForm> w;

  void Open(const QStringList& args) {
    w = std::make_unique<TDiziAppForm>(WViewerProfile::Quillomar(), args);
    w->show();
    w->FormShow();
  }
  bool Enabled(const char* name) const { return w->Action(QString::fromLatin1(name))->isEnabled(); }
  // Row 0 of the highlighting editor asks for women (kind 17 with "F").
  void HighlightWomen() {
    WHLGuiColMan& editor = *w->HighlightingPage()->Editor();
    const auto& kinds = editor.OfferedKinds();
    editor.ConditionRowAt(0)->ChooseEntry(static_cast<int>(std::find(kinds.begin(), kinds.end(), 17) - kinds.begin()));
    auto* sex = static_cast<WHLOptSex*>(editor.ConditionRowAt(0)->OptionPanel());
    sex->List()->setCurrentIndex(1);
    emit sex->List()->activated(1);
  }
};

TEST_F(IdleTest, AWindowLeftAloneSleeps) {
  // Each state the window can be left in; a loop kept awake by its own
  // idle handlers wakes thousands of times in a fraction of a second.
  struct Case {
    const char* name;
    QStringList args;
    std::function<void(IdleTest&)> setUp;
    int restMs = 250;
  };
  const Case cases[] = {
      {"no file", {}, [](IdleTest&) {}},
      {"sample on General", {kSample}, [](IdleTest&) {}, 1000},
      {"sample on Pedigree", {kSample}, [](IdleTest& t) { t.w->MenuTabClick(4); }},
      {"sample on Highlighted", {kSample}, [](IdleTest& t) { t.w->MenuTabClick(7); }},
      {"sample on Islands", {kSample}, [](IdleTest& t) { t.w->MenuTabClick(8); }},
      {"sample on Internet", {kSample}, [](IdleTest& t) { t.w->MenuTabClick(10); }},
      {"islands panel after Calculate", {kSample},
       [](IdleTest& t) {
         t.w->ShowLeftPanelPage(2, false);
         t.w->ActCalculateIslandsExecute();
       }},
      {"highlighting panel with a condition", {kSample},
       [](IdleTest& t) {
         t.w->ShowLeftPanelPage(3, false);
         t.HighlightWomen();
       }},
  };
  for (const Case& c : cases) {
    Open(c.args);
    c.setUp(*this);
    ASSERT_TRUE(RunUntilIdle()) << c.name;
    Rest(150); // the views' own deferred layout and painting
    const WRest rest = Rest(c.restMs);
    // The end of the rest before and of this one.
    EXPECT_LE(rest.IdleRuns, 3) << c.name;
    EXPECT_LE(rest.Wakeups, 5) << c.name;
    EXPECT_EQ(RunningTimers(), "") << c.name;
    w.reset();
  }
}

TEST_F(IdleTest, CommandsFollowChangesMadeWithoutInput) {
  Open({});
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(Enabled("ActReLoad"));
  EXPECT_TRUE(Enabled("ActFileOpen"));

  // A file opened by the program, not by a click.
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  ASSERT_TRUE(RunUntilIdle());
  for (const char* n : {"ActReLoad", "ActToolPrint", "ActMenuClipboard", "ActLeftHL", "ActToolRaw", "ActMenuSelfX"})
    EXPECT_TRUE(Enabled(n)) << n;
  EXPECT_TRUE(w->QuickFindTypeButton()->isEnabled());
  EXPECT_FALSE(Enabled("ActExportIslands"));
  EXPECT_FALSE(w->IslandsPage()->ExportButton()->isEnabled());
  EXPECT_FALSE(Enabled("GoBack"));

  // The navigator's history and the islands, computed by the program.
  w->IndScroll()->SetActiveIndividual(3);
  w->UpdateIslandCounts(true);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(Enabled("GoBack"));
  EXPECT_TRUE(Enabled("ActExportIslands"));
  EXPECT_TRUE(w->IslandsPage()->ExportButton()->isEnabled());
  EXPECT_FALSE(w->IslandsPanel()->CalculateButton()->isEnabled());
  EXPECT_TRUE(w->IslandsPanel()->UseIslandsBox()->isEnabled());

  // A long file read over the open one and cancelled: while it reads (the
  // loop is pumped, never idle) nothing that needs a file can be pressed,
  // and afterwards no file is open.
  class CancellingHost : public WHost {
  public:
    explicit CancellingHost(TDiziAppForm& w) : w_(w) {}
    int Pumps = 0;
    QStringList EnabledWhileReading;
    void PumpMessages() override {
      if (Pumps++ == 0)
        for (const char* n : {"ActReLoad", "ActToolPrint", "ActToolRaw", "ActExportIslands", "ActMenuSelfX"})
          if (w_.Action(QString::fromLatin1(n))->isEnabled()) EnabledWhileReading << n;
      CancelWait();
    }

  private:
    TDiziAppForm& w_;
  };
  CancellingHost host(*w);
  SetHost(&host);
  const bool opened = w->OpenGenealogyFile(env.WriteLongGedcom(), 0);
  SetHost(nullptr);
  InstallQtHooks();
  ASSERT_GT(host.Pumps, 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(host.EnabledWhileReading.join(' ').toStdString(), "");
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_FALSE(Enabled("ActReLoad"));
  EXPECT_FALSE(Enabled("ActExportIslands"));

  // A file that is refused (Family Tree Maker's) closes the one that was open.
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_TRUE(Enabled("ActReLoad"));
  const QString bad = env.WriteFile(QStringLiteral("family.ftw"), "0 HEAD\n");
  EXPECT_FALSE(w->OpenGenealogyFile(bad, 0));
  ASSERT_EQ(w->OpenCollection, nullptr);
  ASSERT_TRUE(RunUntilIdle());
  for (const char* n : {"ActReLoad", "ActToolPrint", "ActMenuClipboard", "ActLeftHL", "ActToolRaw", "ActMenuSelfX",
                        "ActExportIslands", "ActCalculateIslands"})
    EXPECT_FALSE(Enabled(n)) << n;
  EXPECT_FALSE(w->QuickFindTypeButton()->isEnabled());
  EXPECT_FALSE(w->IslandsPanel()->UseIslandsBox()->isEnabled());
  EXPECT_FALSE(w->IslandsPage()->ExportButton()->isEnabled());
  EXPECT_TRUE(Enabled("ActFileOpen"));
  EXPECT_TRUE(Enabled("ActLeftDir"));
}

TEST_F(IdleTest, TheCaretStopsBlinkingWhenNobodyTypesAndBlinksAgainAtTheNextKey) {
  const int flash = QApplication::cursorFlashTime();
  ASSERT_GT(flash, 0);
  WIdleMoments& moments = WIdleMoments::Instance();
  moments.RestCaret();
  EXPECT_EQ(QApplication::cursorFlashTime(), 0);
  QLineEdit field;
  field.show();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  QApplication::sendEvent(&field, &key);
  EXPECT_EQ(field.text(), "a");
  EXPECT_EQ(QApplication::cursorFlashTime(), flash);
}

} // namespace
