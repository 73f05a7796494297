#pragma once
// The small stay-on-top window shown during long work: one bold line and,
// while a file is read, a Cancel button. The nesting rules and the cancel
// flag belong to the model; this is only the window.
#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

class TWaitDlg : public QDialog {
  Q_OBJECT
public:
  // How long a wait goes on before the window shows, in milliseconds.
  static constexpr int ShowDelay = 250;
  explicit TWaitDlg(QWidget* owner);
  QLabel* LabMsg() const { return lab_msg_; }
  QPushButton* ButCancel() const { return but_cancel_; }
  QTimer* ShowTimer() { return &show_timer_; }
  // Height in pixels as the model computes it (caption included).
  void SetCancellable(bool cancellable, int height);

signals:
  void CancelPressed();

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  QLabel* lab_msg_;
  QPushButton* but_cancel_;
  QTimer show_timer_;
};
