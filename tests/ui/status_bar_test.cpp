// The status bar: its panels with and without a file, the import, clear
// and busy timers driven by their own ticks, and the flash message.
#include <gtest/gtest.h>

#include <QLabel>
#include <QEventLoop>
#include <QStatusBar>
#include <QTimer>

#include "model/wait.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/controls/flash_message.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/window/viewer_profile.h"

namespace {

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

// Counts large enough to need separators.
class BigCounts : public qmtest::FakeCollection {
public:
  std::int32_t GetIndividualCount() override { return 12345; }
  std::int32_t GetMarriageCount() override { return 1234567; }
  std::int32_t GetNoteCount() override { return 999; }
  std::int32_t GetSourceCount() override { return 1000; }
};

// Runs the loop until the object sends the signal (true) or the guard
// time passes (false); the test waits for the event, not for a time.
template <typename Signal>
bool WaitFor(const typename QtPrivate::FunctionPointer<Signal>::Object* sender, Signal signal) {
  QEventLoop loop;
  bool fired = false;
  QObject::connect(sender, signal, &loop, [&] {
    fired = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  return fired;
}

class StatusBarTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  std::unique_ptr<TDiziAppForm> w = std::make_unique<TDiziAppForm>(WViewerProfile::Quillomar(), QStringList{});

  QString Panel(int n) const { return w->StatusPanel(n)->text(); }
  QStringList Counts() const { return {Panel(1), Panel(2), Panel(3), Panel(4)}; }
  QString Write(const QString& name, const QByteArray& bytes) { return env.WriteFile(name, bytes); }
};

TEST_F(StatusBarTest, PanelsWithoutAFileAfterALoadAndAfterAFailedOne) {
  for (int n = 0; n < 5; ++n) EXPECT_TRUE(Panel(n).isEmpty()) << n;
  // Without a collection the import tick writes nothing.
  w->ImportTimerTimer();
  EXPECT_TRUE(Panel(1).isEmpty());

  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  EXPECT_EQ(Counts(), (QStringList{"I: 31", "F: 10", "N: 1", "S: 3"}));
  EXPECT_TRUE(Panel(0).isEmpty());
  EXPECT_FALSE(w->ImportTimer()->isActive());
  EXPECT_TRUE(w->ClearStatusTimer()->isActive());
  EXPECT_EQ(w->ClearStatusTimer()->interval(), 3000);

  // A file the chooser refuses empties the counts.
  const QString junk = Write("junk.ftw", "not a family file");
  EXPECT_FALSE(w->OpenGenealogyFile(junk, 0));
  EXPECT_EQ(Counts(), (QStringList{"", "", "", ""}));
  EXPECT_TRUE(w->ClearStatusTimer()->isActive());
}

TEST_F(StatusBarTest, CountsUseCommasAndTmgHasNoNotes) {
  auto big = std::make_unique<BigCounts>();
  big->Kind() = FileKindGEDCOM;
  w->OpenCollection = std::move(big);
  w->ImportTimerTimer();
  EXPECT_EQ(Counts(), (QStringList{"I: 12,345", "F: 1,234,567", "N: 999", "S: 1,000"}));
  static_cast<BigCounts*>(w->OpenCollection.get())->Kind() = FileKindTMG;
  w->ImportTimerTimer();
  EXPECT_EQ(Panel(3), "N: N/A");
  w->OpenCollection.reset();
}

TEST_F(StatusBarTest, ACountTooLongForItsPanelWidensItAndASmallerFileNarrowsItAgain) {
  // A count cut at its panel's edge would read as another number.
  auto big = std::make_unique<BigCounts>();
  big->Kind() = FileKindGEDCOM;
  w->OpenCollection = std::move(big);
  w->ImportTimerTimer();
  QLabel* families = w->StatusPanel(2);
  ASSERT_EQ(families->text(), "F: 1,234,567");
  EXPECT_GT(families->width(), 70);
  EXPECT_GE(families->contentsRect().width(), families->fontMetrics().horizontalAdvance(families->text()));
  w->OpenCollection.reset();
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  const int widths[] = {70, 70, 70, 80};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(w->StatusPanel(n)->width(), widths[n - 1]) << n;
}

TEST_F(StatusBarTest, ImportTicksDuringALoadAndPanelZeroIsClearedAfterIt) {
  // A load long enough to let the loop run; the first tick comes at once.
  const QString path = env.WriteLongGedcom();
  TDiziAppForm::WStatusTimings fast;
  fast.ImportFirst = 0;
  fast.Import = 0;
  fast.ClearStatus = 20;
  w->SetStatusTimings(fast);

  QStringList seen;
  QObject::connect(w->ImportTimer(), &QTimer::timeout, w.get(), [&] {
    if (!w->Loading) return;
    seen << Panel(0);
    CancelWait(); // the user gives up: the load ends without a file
  });
  EXPECT_FALSE(w->OpenGenealogyFile(path, 0));
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_EQ(seen.front(), "(Analyzing - Please Wait...)");
  EXPECT_EQ(w->OpenCollection, nullptr);
  EXPECT_FALSE(w->ImportTimer()->isActive());
  // What the load left in panel 0 stays until the clear timer's one tick.
  EXPECT_EQ(Panel(0), "(Analyzing - Please Wait...)");
  EXPECT_EQ(Counts(), (QStringList{"", "", "", ""}));
  ASSERT_TRUE(w->ClearStatusTimer()->isActive());
  ASSERT_TRUE(WaitFor(w->ClearStatusTimer(), &QTimer::timeout));
  EXPECT_TRUE(Panel(0).isEmpty());
  EXPECT_FALSE(w->ClearStatusTimer()->isActive());
}

TEST_F(StatusBarTest, ALoadPaintsTheWindowOnlyOnceItHasLastedTheWaitWindowsDelay) {
  // The main area is disabled for the whole load; the window's paint is
  // held back until the load has lasted as long as the wait window waits,
  // so a short load is never seen torn down or disabled, and it paints
  // once at the end, however the load ends.
  const QString path = env.WriteLongGedcom();
  w->resize(800, 600);
  w->show();
  QCoreApplication::processEvents();
  QWidget* area = w->PanMainArea();
  QTimer* hold = w->findChild<QTimer*>(QStringLiteral("PaintHoldTimer"));
  ASSERT_NE(hold, nullptr);
  class PaintCounter : public QObject {
  public:
    int Paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++Paints;
      return false;
    }
  } counter;
  for (QWidget* widget : area->findChildren<QWidget*>()) widget->installEventFilter(&counter);
  area->installEventFilter(&counter);
  for (int delay : {60000, 0}) {
    TDiziAppForm::WStatusTimings timings;
    timings.ImportFirst = 0;
    timings.Import = 0;
    timings.PaintHold = delay;
    w->SetStatusTimings(timings);
    int ticks = 0, disabledTicks = 0;
    counter.Paints = 0;
    QMetaObject::Connection tick = QObject::connect(w->ImportTimer(), &QTimer::timeout, w.get(), [&] {
      if (!w->Loading) return;
      if (!area->isEnabled()) ++disabledTicks;
      if (++ticks == 5) CancelWait();
    });
    EXPECT_FALSE(w->OpenGenealogyFile(path, 0)) << delay;
    QObject::disconnect(tick);
    const int paintsWhileLoading = counter.Paints;
    EXPECT_EQ(ticks, 5) << delay;
    EXPECT_EQ(disabledTicks, 5) << delay;
    if (delay) {
      EXPECT_EQ(paintsWhileLoading, 0);
    } else {
      EXPECT_GT(paintsWhileLoading, 0); // the disabled look, once the delay has passed
    }
    EXPECT_FALSE(hold->isActive()) << delay;
    // After the load the window paints again, enabled.
    QCoreApplication::processEvents();
    EXPECT_GT(counter.Paints, paintsWhileLoading) << delay;
    EXPECT_TRUE(area->isEnabled()) << delay;
  }
  // A file that opens ends the hold too, and later changes paint.
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  EXPECT_FALSE(hold->isActive());
  counter.Paints = 0;
  QCoreApplication::processEvents();
  EXPECT_GT(counter.Paints, 0);
}

TEST_F(StatusBarTest, BusyTimerShowsTheProgressCountWhileACalculationRuns) {
  ASSERT_TRUE(w->OpenGenealogyFile(kSample, 0));
  w->ClearStatusTimerTimer();
  TDiziAppForm::WStatusTimings fast;
  fast.Busy = 0;
  w->SetStatusTimings(fast);
  w->StartBusyTimer();
  w->StartBusyTimer(); // nested: the outer stop ends it
  ASSERT_TRUE(w->BusyTimer()->isActive());
  ASSERT_TRUE(WaitFor(w->BusyTimer(), &QTimer::timeout));
  EXPECT_EQ(Panel(0), "0"); // nothing advances the shared count
  w->StopBusyTimer();
  EXPECT_TRUE(w->BusyTimer()->isActive());
  w->StopBusyTimer();
  EXPECT_FALSE(w->BusyTimer()->isActive());
  // The number it left goes with the clear timer.
  EXPECT_TRUE(w->ClearStatusTimer()->isActive());
  w->StopBusyTimer(); // one stop too many changes nothing
  EXPECT_FALSE(w->BusyTimer()->isActive());
}

TEST_F(StatusBarTest, PanelsOneToFourKeepTheirWidthsAndPanelZeroTakesTheRest) {
  w->show();
  w->resize(1000, 600);
  QCoreApplication::processEvents();
  const int bar = w->statusBar()->width();
  const int before = w->StatusPanel(0)->width();
  w->resize(w->width() + 200, 600);
  QCoreApplication::processEvents();
  ASSERT_EQ(w->statusBar()->width(), bar + 200);
  const int widths[] = {70, 70, 70, 80};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(w->StatusPanel(n)->width(), widths[n - 1]) << n;
  EXPECT_EQ(w->StatusPanel(0)->width(), before + 200);
  // A hint shown in the bar never hides a panel.
  w->statusBar()->showMessage(QStringLiteral("hint"));
  EXPECT_TRUE(w->StatusPanel(0)->isVisible());
}

TEST_F(StatusBarTest, AFlashMessageShowsOnceOverTheWindowAndGoesByItself) {
  w->resize(800, 600);
  w->show();
  ShowFlashMessage(w.get(), QStringLiteral("Copy to Clipboard Complete"));
  TFlashDialog* flash = CurrentFlashMessage();
  ASSERT_NE(flash, nullptr);
  // A child of the window, not a window of its own, centred on it.
  EXPECT_EQ(flash->parentWidget(), w.get());
  EXPECT_FALSE(flash->isWindow());
  EXPECT_TRUE(flash->isVisible());
  EXPECT_EQ(flash->Text(), "Copy to Clipboard Complete");
  EXPECT_EQ(flash->geometry().center(), w->rect().center());
  EXPECT_EQ(flash->KillTimer()->interval(), 500);
  EXPECT_TRUE(flash->KillTimer()->isSingleShot());

  // A second one while it shows is ignored.
  ShowFlashMessage(w.get(), QStringLiteral("Other"));
  EXPECT_EQ(CurrentFlashMessage(), flash);
  EXPECT_EQ(flash->Text(), "Copy to Clipboard Complete");

  ASSERT_TRUE(WaitFor(flash, &QObject::destroyed));
  EXPECT_EQ(CurrentFlashMessage(), nullptr);
  ShowFlashMessage(w.get(), QStringLiteral("Again"));
  ASSERT_NE(CurrentFlashMessage(), nullptr);
  EXPECT_EQ(CurrentFlashMessage()->Text(), "Again");
}

} // namespace
