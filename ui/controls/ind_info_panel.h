#pragma once
// A small painted panel showing one individual in up to three lines: the
// name in bold, the birth line and the death line, on the panel's colour
// inside a black frame, with an optional box of four LDS ordinance letters
// at the right of the name line. It shows only what its owner sets; the
// owner reads the individual back from the tag on a double-click.
#include <QColor>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

class TIndInfoPanel : public QWidget {
  Q_OBJECT
public:
  explicit TIndInfoPanel(QWidget* parent = nullptr);

  // Only 1, 2 and 3 are accepted; the height follows.
  void SetLinesToShow(int lines);
  int LinesToShow() const { return lines_; }
  void SetNameString(const QString& text);
  void SetBirthString(const QString& text);
  void SetDeathString(const QString& text);
  // The name as set, without the marks that keep its runs apart.
  QString NameString() const;
  QString BirthString() const { return birth_; }
  QString DeathString() const { return death_; }
  void SetUseLDS(bool on);
  bool UseLDS() const { return use_lds_; }
  // Marks "B" (baptism), "E" (endowment), "P" (sealed to parents), "S"
  // (sealed to spouse).
  void SetLDSMarks(bool baptism, bool endowment, bool sealedToParents, bool sealedToSpouse);
  bool LDSMark(int k) const { return k >= 0 && k < 4 && marks_[k]; }
  // Empties the texts and marks (the colour stays).
  void ClearPanel();
  void SetPanelFontSize(int points);
  void SetPanelColor(const QColor& color);
  void SetPanelTextColor(const QColor& color);
  QColor PanelColor() const { return back_; }
  QColor PanelTextColor() const { return text_; }
  void SetTag(int tag) { tag_ = tag; }
  int Tag() const { return tag_; }

  int LineHeight() const { return line_height_; }
  int LDSWidth() const { return lds_width_; }
  // The rectangle of line 1, 2 or 3.
  QRect LineRect(int line) const;
  QRect LDSBox() const;
  QSize sizeHint() const override;
  // True when a line does not fit the panel and ends in "..." (shown whole
  // in the tooltip when the panel has no hint).
  bool AnyLineCut() const;

signals:
  void DoubleClicked(int tag);

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void Layout();
  static QString Fitted(const QFontMetrics& metrics, const QString& text, int width);
  // The widths the name (line 1, left of the LDS box when there is one) and
  // the date lines are drawn in, from the left inset of 4 pixels.
  int NameRoom() const;
  int LineRoom() const;

  int lines_ = 3;
  int font_size_ = 8;
  int line_height_ = 13;
  int lds_width_ = 7;
  QString name_, birth_, death_;
  bool use_lds_ = false;
  bool marks_[4] = {false, false, false, false};
  QColor back_ = Qt::white;
  QColor text_ = Qt::black;
  int tag_ = 0;
};
