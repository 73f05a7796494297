#pragma once
// A one-line label that never widens its window: a text longer than the
// room it is given ends in "..." and shows whole in its tooltip.
#include <QLabel>
#include <QString>

class WElidedLabel : public QLabel {
  Q_OBJECT
public:
  explicit WElidedLabel(QWidget* parent = nullptr, Qt::TextElideMode mode = Qt::ElideRight);
  void SetFullText(const QString& text);
  QString FullText() const { return full_; }
  // True while the text shown is shorter than the whole text.
  bool IsElided() const { return text() != full_; }

  // Wide enough for the whole text when there is room; at least only for
  // the "...".
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  void Elide();
  QString full_;
  Qt::TextElideMode mode_;
};
