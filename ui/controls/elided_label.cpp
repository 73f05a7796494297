/*
 * Keeps the whole text apart from the text the base label shows, and cuts it afresh whenever the
 * text, size or font changes.
 */
#include "ui/controls/elided_label.h"

#include <QEvent>
#include <QFontMetrics>

WElidedLabel::WElidedLabel(QWidget* parent, Qt::TextElideMode mode) : QLabel(parent), mode_(mode) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  // With the Ignored policy a layout may make the label narrower than its size hint, so a long
  // text cannot force the window wider.
  setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void WElidedLabel::SetFullText(const QString& text) {
  if (text == full_ && !text.isEmpty()) return;
  full_ = text;
  updateGeometry();
  Elide();
}

// Measured on the whole text, since a hint taken from the cut one would never ask for the missing
// room.
QSize WElidedLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(full_) + 2 * margin() + m.left() + m.right(), QLabel::sizeHint().height()};
}

QSize WElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("...")) + 2 * margin() + m.left() + m.right(),
          QLabel::minimumSizeHint().height()};
}

void WElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void WElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) Elide();
}

void WElidedLabel::Elide() {
  const QString shown = fontMetrics().elidedText(full_, mode_, contentsRect().width() - 2 * margin());
  if (shown != text()) setText(shown);
  setToolTip(shown == full_ ? QString() : full_);
}
