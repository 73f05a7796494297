/*
 * Paints up to three text lines inside a black frame and keeps the panel's height tied to its font
 * and line count. The setters only store values and ask for a repaint; a change of font or line
 * count also goes through Layout, which fixes the height. LineRect and LDSBox give the geometry,
 * and the room functions derived from them serve both the painting and the test for cut lines, so
 * a tooltip with the whole texts appears just when the painted text is shortened.
 */
#include "ui/controls/ind_info_panel.h"
#include <QStringList>
#include <QToolTip>
#include <QHelpEvent>

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "model/text_measure.h"
#include "ui/services/bidi_text.h"
#include "ui/controls/grid.h"

TIndInfoPanel::TIndInfoPanel(QWidget* parent) : QWidget(parent) {
  // With large fonts 7 * 1.25 = 8.75 rounds to 9 pixels per letter, so the box of four letters
  // grows with it.
  lds_width_ = IsLargeFonts() ? static_cast<int>(std::lround(7 * 1.25)) : 7;
  setFont(GridFont(font_size_));
  line_height_ = font_size_ + 5;
  Layout();
}

void TIndInfoPanel::SetLinesToShow(int lines) {
  if (lines < 1 || lines > 3) return;
  lines_ = lines;
  Layout();
}

// Must run after a change of font or line count. The line height only grows here, so a caller that
// wants smaller lines resets line_height_ first, as SetPanelFontSize does.
void TIndInfoPanel::Layout() {
  // A line (h + 1 pixels) holds the letters of every script; it grows only
  // where some would not fit.
  QFont bold = font();
  bold.setBold(true);
  line_height_ = std::max(line_height_, RowInkHeight(bold) - 1);
  const int h = line_height_;
  // Lines share the frame's border rows: with h = 13 the heights are 15, 29 and 43 for one, two
  // and three lines.
  setFixedHeight(lines_ == 1 ? h + 2 : lines_ == 2 ? 2 * h + 3 : 3 * h + 4);
  update();
}

QSize TIndInfoPanel::sizeHint() const { return QSize(150, height()); }

// With h = 13 the lines cover rows 0-13, 14-27 and 28-41, and in a three-line panel row 42 is left
// for the bottom frame. The fixed heights in Layout rest on the same sums, so change both
// together. A line below 1 counts as 1, above 3 as 3.
QRect TIndInfoPanel::LineRect(int line) const {
  const int h = line_height_;
  const int top = line <= 1 ? 0 : line == 2 ? h + 1 : 2 * h + 2;
  const int bottom = line <= 1 ? h + 1 : line == 2 ? 2 * h + 2 : 3 * h + 3;
  return QRect(QPoint(1, top), QPoint(width() - 2, bottom - 1));
}

// With 7-pixel letters and a width of 150 the box runs from x = 117 to 148, just inside the right
// frame.
QRect TIndInfoPanel::LDSBox() const {
  const int L = lds_width_;
  return QRect(QPoint(width() - 4 * L - 5, 1), QPoint(width() - 2, LineRect(1).bottom() - 1));
}

void TIndInfoPanel::SetNameString(const QString& text) {
  name_ = text;
  update();
}

QString TIndInfoPanel::NameString() const { return WithoutDirectionMarks(name_); }

// The text is kept even when its line is hidden, so it appears once SetLinesToShow makes room;
// only a visible line needs a repaint.
void TIndInfoPanel::SetBirthString(const QString& text) {
  birth_ = text;
  if (lines_ > 1) update();
}

void TIndInfoPanel::SetDeathString(const QString& text) {
  death_ = text;
  if (lines_ > 2) update();
}

void TIndInfoPanel::SetUseLDS(bool on) {
  use_lds_ = on;
  update();
}

void TIndInfoPanel::SetLDSMarks(bool baptism, bool endowment, bool sealedToParents, bool sealedToSpouse) {
  marks_[0] = baptism;
  marks_[1] = endowment;
  marks_[2] = sealedToParents;
  marks_[3] = sealedToSpouse;
  update();
}

void TIndInfoPanel::ClearPanel() {
  name_.clear();
  birth_.clear();
  death_.clear();
  for (bool& m : marks_) m = false;
  update();
}

void TIndInfoPanel::SetPanelFontSize(int points) {
  // Zero or a negative size falls back to 8 points.
  font_size_ = points > 0 ? points : 8;
  setFont(GridFont(font_size_));
  // Sets the height afresh, since Layout by itself would keep the height of a larger earlier font.
  line_height_ = font_size_ + 6;
  Layout();
}

void TIndInfoPanel::SetPanelColor(const QColor& color) {
  back_ = color;
  update();
}

void TIndInfoPanel::SetPanelTextColor(const QColor& color) {
  text_ = color;
  update();
}

QString TIndInfoPanel::Fitted(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.elidedText(text, Qt::ElideRight, width);
}

// For a width of 150 the name gets 145 pixels, or 112 when the LDS box with 7-pixel letters starts
// at x = 117. Never negative, even in a very narrow panel.
int TIndInfoPanel::NameRoom() const {
  const int nameRight = use_lds_ ? LDSBox().left() - 1 : width() - 1;
  return std::max(0, nameRight - 4);
}

int TIndInfoPanel::LineRoom() const { return std::max(0, width() - 5); }

// Elides each shown line as paintEvent does and compares the result with the full text. The name
// is measured in bold because it is drawn in bold; the plain font would miss some cuts.
bool TIndInfoPanel::AnyLineCut() const {
  QFont bold = font();
  bold.setBold(true);
  return Fitted(QFontMetrics(bold), name_, NameRoom()) != name_ ||
         (lines_ > 1 && Fitted(fontMetrics(), birth_, LineRoom()) != birth_) ||
         (lines_ > 2 && Fitted(fontMetrics(), death_, LineRoom()) != death_);
}

bool TIndInfoPanel::event(QEvent* event) {
  // Without a hint of its own, a panel whose lines are cut shows them whole.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    const auto* help = static_cast<QHelpEvent*>(event);
    if (AnyLineCut()) {
      // The name leads even when only a date line is cut; hidden or empty lines are left out.
      QStringList lines{name_};
      if (lines_ > 1 && !birth_.isEmpty()) lines << birth_;
      if (lines_ > 2 && !death_.isEmpty()) lines << death_;
      QToolTip::showText(help->globalPos(), lines.join(QLatin1Char('\n')), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QWidget::event(event);
}

// The order matters: background, texts, the LDS box over the name line, and the frame last so that
// nothing covers it.
void TIndInfoPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), back_);
  p.setFont(font());
  p.setPen(text_);
  auto drawLine = [&](int line, const QString& text) {
    const QRect r = LineRect(line);
    const QRect room(4, r.top(), LineRoom(), r.height());
    DrawRowText(p, room, Fitted(p.fontMetrics(), text, room.width()), true);
  };
  if (lines_ > 1) drawLine(2, birth_);
  if (lines_ > 2) drawLine(3, death_);
  // The name line, bold.
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  DrawRowText(p, QRect(4, 0, NameRoom(), LineRect(1).bottom() + 1), Fitted(p.fontMetrics(), name_, NameRoom()), true);
  p.setFont(font());
  if (use_lds_) {
    const QRect box = LDSBox();
    const int L = lds_width_;
    p.fillRect(box, back_);
    QFont letters = font();
    letters.setPointSize(8);
    p.setFont(letters);
    const char* const names[4] = {"B", "E", "P", "S"};
    // A letter has a fixed place, so an unset mark leaves a gap: with L = 7 they start 2, 9, 16
    // and 23 pixels into the box.
    for (int k = 0; k < 4; ++k)
      if (marks_[k])
        p.drawText(QRect(box.left() + k * L + 2, box.top() - 1, L + 2, box.height() + 2),
                   Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(names[k]));
    p.setFont(font());
    p.setPen(Qt::black);
    // With a single line the divider goes one pixel lower to meet the frame, and no bottom line is
    // drawn; otherwise the box gets its own bottom line.
    p.drawLine(box.left(), box.top(), box.left(), box.bottom() + (lines_ == 1 ? 1 : 0));
    if (lines_ > 1) p.drawLine(box.left(), box.bottom(), box.right(), box.bottom());
  }
  // The frame as four filled strips: a 1-pixel line drawn on the edge of a
  // panel that starts between two screen pixels (scaled screens) falls
  // outside the panel and is lost.
  const int w = width(), h = height();
  p.fillRect(QRect(0, 0, w, 1), Qt::black);
  p.fillRect(QRect(0, h - 1, w, 1), Qt::black);
  p.fillRect(QRect(0, 0, 1, h), Qt::black);
  p.fillRect(QRect(w - 1, 0, 1, h), Qt::black);
}

void TIndInfoPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  emit DoubleClicked(tag_);
  event->accept();
}
