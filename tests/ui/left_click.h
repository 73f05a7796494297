#pragma once
// A left click in the middle of a widget, sent as the press and release a
// user's mouse gives it.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace qmtest {

inline void LeftClick(QWidget* w) {
  const QPointF at(w->width() / 2.0, w->height() / 2.0);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
}

} // namespace qmtest
