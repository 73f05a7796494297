/*
 * Lays out a fixed-size window with a message and a Cancel button, and turns both the button and
 * Escape into CancelPressed. It neither starts its timer nor closes itself; whoever runs the wait
 * does that and reacts to the signal.
 */
#include "ui/controls/wait_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/controls/grid.h"

TWaitDlg::TWaitDlg(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint),
      lab_msg_(new QLabel(this)), but_cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
  setWindowTitle(QStringLiteral("Working..."));
  setModal(false);
  QFont font = GridFont(12);
  // The pixel size replaces the point size from GridFont, so the text keeps fitting the fixed
  // 24-pixel label.
  font.setPixelSize(16);
  font.setBold(true);
  lab_msg_->setFont(font);
  lab_msg_->setAlignment(Qt::AlignCenter);
  lab_msg_->setGeometry(8, 6, 273, 24);
  but_cancel_->setGeometry(107, 35, 75, 25);
  connect(but_cancel_, &QPushButton::clicked, this, &TWaitDlg::CancelPressed);
  show_timer_.setInterval(ShowDelay);
  show_timer_.setSingleShot(true);
  setFixedSize(292, 61);
}

void TWaitDlg::SetCancellable(bool cancellable, int height) {
  but_cancel_->setVisible(cancellable);
  but_cancel_->setEnabled(cancellable);
  // The Windows heights include the caption; the client area is what we size.
  setFixedSize(292, std::max(36, height - 26));
  if (cancellable) but_cancel_->setFocus();
}

void TWaitDlg::closeEvent(QCloseEvent* event) {
  // Only the owner of the wait ends it.
  event->ignore();
}

void TWaitDlg::keyPressEvent(QKeyEvent* event) {
  // Escape stops here because QDialog would otherwise close the window while the work goes on.
  if (event->key() == Qt::Key_Escape) {
    if (but_cancel_->isVisible()) emit CancelPressed();
    return;
  }
  QDialog::keyPressEvent(event);
}
