#include "ui/start/splash.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "ui/controls/grid.h"

namespace {
qint64 SteadyMilliseconds() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  return clock.elapsed();
}
std::function<qint64()> splash_clock;
qint64 Now() { return splash_clock ? splash_clock() : SteadyMilliseconds(); }

bool shown = false;
qint64 shown_at = 0;
bool splash_closed = false;
} // namespace

void PlaceSplash(QWidget& splash) {
  splash.setFixedSize(kSplashWidth, kSplashHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    splash.move(area.center() - QPoint(kSplashWidth / 2, kSplashHeight / 2));
  }
}

void PaintSplashPicture(QPainter& p, const QRect& area, const WSplashPicture& picture) {
  QLinearGradient sky(0, 0, 0, area.height());
  sky.setColorAt(0, picture.SkyTop);
  sky.setColorAt(1, picture.SkyBottom);
  p.fillRect(area, sky);
  p.setPen(Qt::NoPen);
  p.setBrush(picture.Hills);
  QPolygon hills;
  hills << QPoint(0, kSplashHeight) << QPoint(0, picture.Ridge[0]) << QPoint(90, picture.Ridge[1])
        << QPoint(180, picture.Ridge[2]) << QPoint(280, picture.Ridge[3]) << QPoint(kSplashWidth, picture.Ridge[4])
        << QPoint(kSplashWidth, kSplashHeight);
  p.drawPolygon(hills);
  p.setPen(QColor(250, 240, 220));
  p.setBrush(Qt::NoBrush);
  p.drawRect(area.adjusted(0, 0, -1, -1));
}

void ShowSplashNow(QWidget& splash) {
  splash.show();
  splash.repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetSplashClock(std::function<qint64()> clock) { splash_clock = std::move(clock); }

bool SplashClosed() { return splash_closed; }

TSplashScreen::TSplashScreen(const QString& title)
    : QWidget(nullptr, kSplashFlags), title_label_(new QLabel(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  PlaceSplash(*this);
  auto* maker = new QLabel(QStringLiteral("Tarnwick Software"), this);
  QFont makerFont = GridFont(12);
  makerFont.setItalic(true);
  maker->setFont(makerFont);
  maker->setStyleSheet(QStringLiteral("color: #f4ead2;"));
  maker->setGeometry(24, 24, 354, 24);
  QFont titleFont = GridFont(26);
  titleFont.setBold(true);
  title_label_->setFont(titleFont);
  title_label_->setStyleSheet(QStringLiteral("color: white;"));
  title_label_->setGeometry(24, 150, 354, 48);
  title_label_->setText(title);
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &TSplashScreen::TimerControlTimer);
}

void TSplashScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  shown = true;
  shown_at = Now();
  splash_closed = false;
  timer_.start();
}

void TSplashScreen::TimerControlTimer() {
  if (!shown || Now() - shown_at <= kSplashCloseDelay) return;
  timer_.stop();
  splash_closed = true;
  close(); // frees the window (delete on close)
}

void TSplashScreen::paintEvent(QPaintEvent*) {
  // An evening sky over a line of hills.
  QPainter p(this);
  PaintSplashPicture(p, rect(), {QColor(38, 60, 98), QColor(150, 110, 80), QColor(52, 70, 48), {200, 170, 195, 160, 190}});
}

TSplashScreen* ShowSplash(const QString& title) {
  auto* splash = new TSplashScreen(title + QStringLiteral(" V") + QStringLiteral("1") +
                                   QStringLiteral(".") + QStringLiteral("07"));
  ShowSplashNow(*splash);
  return splash;
}
