#pragma once
// A left click in the middle of a widget or of a header's section, sent as
// the press and release a user's mouse gives it.
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QWidget>

namespace qmtest {

// Presses and releases the left button at `at` in w.
inline void LeftClickAt(QWidget* w, const QPointF& at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, w->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
}

inline void LeftClick(QWidget* w) { LeftClickAt(w, QPointF(w->width() / 2.0, w->height() / 2.0)); }

// The click in the middle of a header section, on the header's viewport.
inline void LeftClickSection(QHeaderView* header, int section) {
  QWidget* viewport = header->viewport();
  LeftClickAt(viewport, QPointF(header->sectionViewportPosition(section) + header->sectionSize(section) / 2.0,
                                viewport->height() / 2.0));
}

} // namespace qmtest
