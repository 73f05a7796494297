/*
 * Shows one message at a time as a child of the given window and removes it by a single-shot
 * timer.
 */
#include "ui/controls/flash_message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {
// A QPointer, so it turns null by itself when the window is destroyed and takes its child along.
QPointer<TFlashDialog> g_current;
int g_duration = 500;
constexpr int kWidth = 298;
constexpr int kHeight = 40;
} // namespace

TFlashDialog::TFlashDialog(QWidget* window, const QString& text) : QFrame(window) {
  setObjectName(QStringLiteral("FlashMessageDlg"));
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0)); // silver
  pal.setColor(QPalette::WindowText, Qt::black);
  setPalette(pal);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  message_ = new QLabel(text, this);
  message_->setObjectName(QStringLiteral("panMessage"));
  message_->setAlignment(Qt::AlignCenter);
  QFont bold = message_->font();
  bold.setBold(true);
  message_->setFont(bold);
  layout->addWidget(message_);
  // A click on it must not reach what lies beneath while it shows.
  setAttribute(Qt::WA_NoMousePropagation);
  resize(kWidth + 2, kHeight + 2);
  if (window) move((window->width() - width()) / 2, (window->height() - height()) / 2);
  kill_timer_ = new QTimer(this);
  kill_timer_->setObjectName(QStringLiteral("KillTimer"));
  kill_timer_->setSingleShot(true);
  kill_timer_->setInterval(g_duration);
  connect(kill_timer_, &QTimer::timeout, this, [this] {
    hide();
    // Cleared before the deferred deletion, so a new message can show while this one still awaits
    // it.
    g_current = nullptr;
    deleteLater();
  });
}

TFlashDialog::~TFlashDialog() {
  // By now a newer message may be the current one, and that must stay registered.
  if (g_current == this) g_current = nullptr;
}

QString TFlashDialog::Text() const { return message_->text(); }

void ShowFlashMessage(QWidget* window, const QString& text) {
  // A message that arrives while another shows is dropped, not queued.
  if (g_current || !window) return;
  auto* flash = new TFlashDialog(window, text);
  g_current = flash;
  flash->KillTimer()->start();
  flash->show();
  flash->raise();
  // Paints at once, even if the caller keeps the event loop busy afterwards.
  flash->repaint();
}

TFlashDialog* CurrentFlashMessage() { return g_current.data(); }

// Zero or less restores 500. A message already made keeps its interval, which is read in the
// constructor.
void SetFlashDuration(int milliseconds) { g_duration = milliseconds > 0 ? milliseconds : 500; }

int FlashDuration() { return g_duration; }
