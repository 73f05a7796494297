#pragma once
// The start-up splash: shown when the program starts without arguments and
// closed by its own timer at the first tick served more than 1500 ms after
// it was shown.
#include <QTimer>
#include <QWidget>

#include <functional>

class QLabel;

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
