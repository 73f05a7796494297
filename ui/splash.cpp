#include "ui/splash.h"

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

void SetSplashClock(std::function<qint64()> clock) { splash_clock = std::move(clock); }

bool SplashClosed() { return splash_closed; }

TSplashScreen::TSplashScreen(const QString& title)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      title_label_(new QLabel(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(402, 251);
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
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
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
  // The picture: an evening sky over a line of hills.
  QPainter p(this);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(38, 60, 98));
  sky.setColorAt(1, QColor(150, 110, 80));
  p.fillRect(rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(52, 70, 48));
  QPolygon hills;
  hills << QPoint(0, 251) << QPoint(0, 200) << QPoint(90, 170) << QPoint(180, 195)
        << QPoint(280, 160) << QPoint(402, 190) << QPoint(402, 251);
  p.drawPolygon(hills);
  p.setPen(QColor(250, 240, 220));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

TSplashScreen* ShowSplash(const QString& title) {
  auto* splash = new TSplashScreen(title + QStringLiteral(" V") + QStringLiteral("1") +
                                   QStringLiteral(".") + QStringLiteral("07"));
  splash->show();
  splash->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return splash;
}
