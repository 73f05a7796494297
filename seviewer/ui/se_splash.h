#pragma once
// The self-viewing viewer's loading splash: shown from start until the
// carried GEDCOM file is open, with the sender's title, name and creation
// date once the trailer is read, and a progress bar that steps while the
// archive expands. One exists at a time.
#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

class TSE_SplashScreen : public QWidget {
  Q_OBJECT
public:
  TSE_SplashScreen();
  QLabel* AppTitleLabel() const { return title_; }
  QLabel* LabTitle() const { return lab_title_; }
  QLabel* LabFrom() const { return lab_from_; }
  QLabel* LabCreated() const { return lab_created_; }
  QProgressBar* Progress() const { return progress_; }
  QTimer* ProcessTimer() { return &timer_; }
  // One tick: 5 more, from 0 again once past 100.
  void ProcessTimerTimer();

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QLabel* title_;
  QLabel* lab_title_;
  QLabel* lab_from_;
  QLabel* lab_created_;
  QProgressBar* progress_;
  QTimer timer_;
};

// Creates the splash with title + " V1.07", shows and paints it.
void ShowSESplash(const QString& title);
// Fills the three value labels when the splash exists.
void SetSESplashInfo(const QString& title, const QString& from, const QString& created);
// Puts the splash in front of the main window, which is shown while it
// loads: a window manager keeps a transient window above its parent, and
// without one the raise stacks it over the window just mapped. Nothing when
// there is no splash.
void KeepSESplashAbove(QWidget& window);
// Frees the splash; nothing when there is none.
void CloseSESplash();
// The splash shown now, or null.
TSE_SplashScreen* SESplash();
