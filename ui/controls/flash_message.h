#pragma once
// A short confirmation ("Copy to Clipboard Complete") that shows over the
// middle of the main window and goes away by itself about half a second
// later. It is a child of the window rather than a window of its own, so
// it lands where it should on every desktop. Only one shows at a time.
#include <QFrame>
#include <QString>

class QLabel;
class QTimer;

class TFlashDialog : public QFrame {
  Q_OBJECT
public:
  TFlashDialog(QWidget* window, const QString& text);
  ~TFlashDialog() override;

  QString Text() const;
  QTimer* KillTimer() const { return kill_timer_; }

private:
  QLabel* message_ = nullptr; // panMessage
  QTimer* kill_timer_ = nullptr;
};

// Shows the text over the window; nothing while a flash message shows.
void ShowFlashMessage(QWidget* window, const QString& text);
// The flash message showing now; null when none.
TFlashDialog* CurrentFlashMessage();
// How long a flash message stays (500 ms; tests shorten it).
void SetFlashDuration(int milliseconds);
int FlashDuration();
