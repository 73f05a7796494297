#include "ui/services/idle_moments.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>

WIdleMoments& WIdleMoments::Instance() {
  static QPointer<WIdleMoments> instance;
  if (!instance) instance = new WIdleMoments(QCoreApplication::instance());
  return *instance;
}

WIdleMoments::WIdleMoments(QObject* parent) : QObject(parent) {
  // The dispatcher signals before every wait, also in nested loops (a modal
  // dialog); the long work that pumps messages never waits, so it never
  // runs the handlers half-way.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &WIdleMoments::AboutToBlock);
  caret_timer_.setSingleShot(true);
  caret_timer_.setInterval(CaretRestMs);
  connect(&caret_timer_, &QTimer::timeout, this, &WIdleMoments::RestCaret);
  // From the start too: a program started and left alone rests as well.
  caret_timer_.start();
}

bool WIdleMoments::IsInput(QEvent::Type type) {
  switch (type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::KeyPress:
  case QEvent::Wheel:
  case QEvent::TouchBegin:
  case QEvent::TabletPress:
    return true;
  default:
    return false;
  }
}

void WIdleMoments::InputSeen() {
  if (caret_resting_) {
    caret_resting_ = false;
    QApplication::setCursorFlashTime(flash_time_);
  }
  caret_timer_.start();
}

void WIdleMoments::RestCaret() {
  if (caret_resting_ || QApplication::cursorFlashTime() <= 0) return;
  flash_time_ = QApplication::cursorFlashTime();
  caret_resting_ = true;
  QApplication::setCursorFlashTime(0);
}

bool WIdleMoments::IsActivity(QEvent::Type type) {
  switch (type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::Shortcut:
  case QEvent::Wheel:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel:
  case QEvent::TabletPress:
  case QEvent::TabletRelease:
  case QEvent::Drop:
  case QEvent::Close:
  case QEvent::Timer:
  case QEvent::MetaCall:
  case QEvent::SockAct:
  case QEvent::SockClose:
    return true;
  default:
    // Events of the modules' own (the browser engine's work) count too.
    if (type >= QEvent::User && type <= QEvent::MaxUser) return true;
    // Paints, layout and state-change notices follow from what the
    // handlers did; counting them would wake the handlers again.
    return false;
  }
}

void WIdleMoments::AboutToBlock() {
  if (!due_ || running_) return;
  due_ = false;
  const QScopedValueRollback running(running_, true);
  emit BecameIdle();
}

void RequestIdleUpdate() {
  if (QCoreApplication::instance()) WIdleMoments::Instance().MarkDue();
}
