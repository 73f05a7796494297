/*
 * Draws the loading window and manages its single instance. The free functions share that instance
 * through Current(): ShowSESplash() replaces an earlier one, the updating functions return early
 * when there is none, and CloseSESplash() deletes it. The progress bar runs on a timer and does
 * not measure the work done, so it moves only while events are being processed.
 */
#include "seviewer/ui/se_splash.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QWindow>

#include "ui/controls/grid.h"
#include "ui/start/splash.h"

namespace {
// A QPointer turns null by itself if the widget is destroyed elsewhere, so callers never get a
// dangling splash.
QPointer<TSE_SplashScreen>& Current() {
  static QPointer<TSE_SplashScreen> splash;
  return splash;
}

QLabel* Label(const QString& text, QWidget* parent, const QRect& at, int size, bool bold = false) {
  auto* label = new QLabel(text, parent);
  QFont f = GridFont(size);
  f.setBold(bold);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
  label->setGeometry(at);
  return label;
}
} // namespace

TSE_SplashScreen::TSE_SplashScreen()
    : QWidget(nullptr, kSplashFlags) {
  setObjectName(QStringLiteral("SE_SplashScreen"));
  PlaceSplash(*this);
  auto* maker = Label(QStringLiteral("Tarnwick Software"), this, {16, 12, 370, 20}, 11);
  QFont makerFont = maker->font();
  makerFont.setItalic(true);
  maker->setFont(makerFont);
  title_ = Label(QString(), this, {16, 34, 370, 32}, 14, true);
  Label(QStringLiteral("Loading and uncompressing GEDCOM file.  Please wait..."), this, {16, 76, 370, 18}, 9);
  Label(QStringLiteral("Title:"), this, {16, 104, 70, 18}, 9, true);
  Label(QStringLiteral("From:"), this, {16, 124, 70, 18}, 9, true);
  Label(QStringLiteral("Created:"), this, {16, 144, 70, 18}, 9, true);
  lab_title_ = Label(QString(), this, {90, 104, 296, 18}, 9);
  lab_from_ = Label(QString(), this, {90, 124, 296, 18}, 9);
  lab_created_ = Label(QString(), this, {90, 144, 296, 18}, 9);
  // These labels show texts from the trailer; plain text keeps something like "<b>" visible as
  // typed instead of being taken for markup.
  for (QLabel* l : {lab_title_, lab_from_, lab_created_}) l->setTextFormat(Qt::PlainText);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setGeometry(16, 220, 370, 16);
  // At 5 per tick of 100 ms, the bar goes from 0 to 100 in 20 ticks, about two seconds.
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &TSE_SplashScreen::ProcessTimerTimer);
  timer_.start();
}

void TSE_SplashScreen::ProcessTimerTimer() {
  const int next = progress_->value() + 5;
  // At 100 the next value is 105, so the bar restarts at 5, one step up from empty.
  progress_->setValue(next > 100 ? 5 : next);
}

void TSE_SplashScreen::paintEvent(QPaintEvent*) {
  // A night sky over the same hills as the viewer's splash.
  QPainter p(this);
  PaintSplashPicture(p, rect(), {QColor(24, 40, 78), QColor(96, 84, 110), QColor(40, 56, 44), {214, 190, 208, 184, 204}});
}

void ShowSESplash(const QString& title) {
  // Closing first frees an earlier splash, which has no parent to do so and would be lost once
  // Current() is reassigned.
  CloseSESplash();
  auto* splash = new TSE_SplashScreen;
  splash->AppTitleLabel()->setText(title + QStringLiteral(" V") + QStringLiteral("1") + QStringLiteral(".") +
                                   QStringLiteral("07"));
  Current() = splash;
  ShowSplashNow(*splash);
}

void SetSESplashInfo(const QString& title, const QString& from, const QString& created) {
  TSE_SplashScreen* splash = Current();
  if (!splash) return;
  splash->LabTitle()->setText(title);
  splash->LabFrom()->setText(from);
  splash->LabCreated()->setText(created);
  // repaint() draws at once; update() would wait for the event loop, which the loading code may
  // not reach soon.
  splash->repaint();
}

void KeepSESplashAbove(QWidget& window) {
  TSE_SplashScreen* splash = Current();
  if (!splash) return;
  QWindow* handle = splash->windowHandle();
  // windowHandle() is null until a widget has a native window, so the link is made only when both
  // have one; the raise below happens either way.
  if (handle && window.windowHandle()) handle->setTransientParent(window.windowHandle());
  splash->raise();
  splash->repaint();
}

void CloseSESplash() {
  // Deleting null is harmless, so this may be called repeatedly, as when a prompt has already
  // closed the splash before loading ends.
  delete Current().data();
  Current() = nullptr;
}

TSE_SplashScreen* SESplash() { return Current(); }
