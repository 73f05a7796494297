#pragma once
// The start-up splash: shown when the program starts without arguments and
// closed by its own timer at the first tick served more than 1500 ms after
// it was shown.
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;
class QPainter;

// What the viewer's splash and the self-viewing viewer's share: a frameless
// 402 x 251 window kept on top and centred on the screen, and its picture,
// a sky over a line of hills. The ridge gives the hills' heights from left
// to right at x = 0, 90, 180, 280 and 402.
constexpr int kSplashWidth = 402;
constexpr int kSplashHeight = 251;
struct WSplashPicture {
  QColor SkyTop;
  QColor SkyBottom;
  QColor Hills;
  int Ridge[5];
};
constexpr Qt::WindowFlags kSplashFlags = Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
// Gives a splash its size and puts it in the middle of the screen.
void PlaceSplash(QWidget& splash);
void PaintSplashPicture(QPainter& p, const QRect& area, const WSplashPicture& picture);
// Shows a splash and paints it at once, before the program goes on.
void ShowSplashNow(QWidget& splash);

class TSplashScreen : public QWidget {
  Q_OBJECT
public:
  explicit TSplashScreen(const QString& title);
  QLabel* AppTitleLabel() const { return title_label_; }
  QTimer* TimerControl() { return &timer_; }
  // One tick of the close timer (public so tests can drive it).
  void TimerControlTimer();

protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* title_label_;
  QTimer timer_;
};

// Creates, shows and paints the splash at once; returns without waiting.
// The splash frees itself when it closes.
TSplashScreen* ShowSplash(const QString& title);
// True once the splash has closed itself.
bool SplashClosed();
// Milliseconds the splash stays at least (1500).
constexpr int kSplashCloseDelay = 1500;
// The tick count the splash measures its time with: milliseconds of a
// steady clock. Tests install their own; an empty function restores it.
void SetSplashClock(std::function<qint64()> clock);
