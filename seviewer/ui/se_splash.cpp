#include "seviewer/ui/se_splash.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

#include "ui/controls/grid.h"

namespace {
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
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("SE_SplashScreen"));
  setFixedSize(402, 251);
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
  for (QLabel* l : {lab_title_, lab_from_, lab_created_}) l->setTextFormat(Qt::PlainText);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->setGeometry(16, 220, 370, 16);
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &TSE_SplashScreen::ProcessTimerTimer);
  timer_.start();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TSE_SplashScreen::ProcessTimerTimer() {
  const int next = progress_->value() + 5;
  progress_->setValue(next > 100 ? 5 : next);
}

void TSE_SplashScreen::paintEvent(QPaintEvent*) {
  // The picture: a night sky over the same hills as the viewer's splash.
  QPainter p(this);
  QLinearGradient sky(0, 0, 0, height());
  sky.setColorAt(0, QColor(24, 40, 78));
  sky.setColorAt(1, QColor(96, 84, 110));
  p.fillRect(rect(), sky);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 56, 44));
  QPolygon hills;
  hills << QPoint(0, 251) << QPoint(0, 214) << QPoint(90, 190) << QPoint(180, 208) << QPoint(280, 184)
        << QPoint(402, 204) << QPoint(402, 251);
  p.drawPolygon(hills);
  p.setPen(QColor(250, 240, 220));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ShowSESplash(const QString& title) {
  CloseSESplash();
  auto* splash = new TSE_SplashScreen;
  splash->AppTitleLabel()->setText(title + QStringLiteral(" V") + QStringLiteral("1") + QStringLiteral(".") +
                                   QStringLiteral("07"));
  Current() = splash;
  splash->show();
  splash->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetSESplashInfo(const QString& title, const QString& from, const QString& created) {
  TSE_SplashScreen* splash = Current();
  if (!splash) return;
  splash->LabTitle()->setText(title);
  splash->LabFrom()->setText(from);
  splash->LabCreated()->setText(created);
  splash->repaint();
}

void CloseSESplash() {
  delete Current().data();
  Current() = nullptr;
}

TSE_SplashScreen* SESplash() { return Current(); }
