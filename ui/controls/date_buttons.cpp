/*
 * Turns mouse gestures on three flat buttons into changes of one date. The button class sorts the
 * raw events into left clicks, right clicks and double-clicks, and the strip maps these to steps
 * or to taking a part away. Each gesture changes date_ first and then goes through Stepped, which
 * redraws the captions before raising Changed, so a listener finds strip and date in agreement.
 */
#include "ui/controls/date_buttons.h"

#include <QMouseEvent>

WUpDownButton::WUpDownButton(QWidget* parent) : QToolButton(parent) {
  setAutoRaise(true);
  setContextMenuPolicy(Qt::PreventContextMenu);
  setFocusPolicy(Qt::NoFocus);
  // The up-and-down cursor says that both mouse buttons step the value.
  setCursor(Qt::SizeVerCursor);
}

void WUpDownButton::mousePressEvent(QMouseEvent* event) {
  // The base class would ignore a right press and let it travel on to the parent. Accepting it
  // keeps the press here, and the matching release acts.
  if (event->button() == Qt::RightButton) {
    event->accept();
    return;
  }
  QToolButton::mousePressEvent(event);
}

void WUpDownButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    event->accept();
    if (rect().contains(event->position().toPoint())) emit RightClicked();
    return;
  }
  if (after_double_) {
    // The release that ends a double-click is no click of its own: the
    // double-click has acted already.
    after_double_ = false;
    setDown(false);
    event->accept();
    return;
  }
  QToolButton::mouseReleaseEvent(event);
}

void WUpDownButton::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  // Two quick right clicks still step twice, because the second one's release raises RightClicked
  // as usual.
  if (event->button() != Qt::LeftButton) return;
  after_double_ = true;
  emit DoubleClicked();
}

WDateButtons::WDateButtons(QWidget* parent)
    : QWidget(parent), date_("TODAY"), day_(new WUpDownButton(this)), month_(new WUpDownButton(this)),
      year_(new WUpDownButton(this)) {
  setFixedSize(69, 22);
  // The three parts fit their narrow buttons at the grids' size.
  QFont small = font();
  small.setPointSize(8);
  for (QToolButton* b : {static_cast<QToolButton*>(day_), static_cast<QToolButton*>(month_),
                         static_cast<QToolButton*>(year_)})
    b->setFont(small);
  // The widths 16, 24 and 29 add up to the fixed 69.
  day_->setGeometry(0, 0, 16, 22);
  month_->setGeometry(16, 0, 24, 22);
  year_->setGeometry(40, 0, 29, 22);
  connect(day_, &QToolButton::clicked, this, &WDateButtons::DayClick);
  connect(day_, &WUpDownButton::RightClicked, this, &WDateButtons::DayRightClick);
  connect(day_, &WUpDownButton::DoubleClicked, this, &WDateButtons::DayDblClick);
  connect(month_, &QToolButton::clicked, this, &WDateButtons::MonthClick);
  connect(month_, &WUpDownButton::RightClicked, this, &WDateButtons::MonthRightClick);
  connect(month_, &WUpDownButton::DoubleClicked, this, &WDateButtons::MonthDblClick);
  connect(year_, &QToolButton::clicked, this, &WDateButtons::YearClick);
  // The year's DoubleClicked is left unconnected: a year cannot be taken away, and a quick pair of
  // left clicks steps it only once.
  connect(year_, &WUpDownButton::RightClicked, this, &WDateButtons::YearRightClick);
  RefreshCaptions();
}

// Raises no Changed, so a caller can load a date quietly; the double-click handlers call Stepped
// afterwards for that.
void WDateButtons::SetDate(int day, int month, int year) {
  date_.SetDayMonthYear(day, month, year);
  RefreshCaptions();
}

void WDateButtons::SetDateText(const std::string& text) {
  date_.SetDateText(text);
  RefreshCaptions();
}

void WDateButtons::RefreshCaptions() {
  const int day = date_.GetDay();
  const int month = date_.GetMonth();
  day_->setText(day == 0 ? QStringLiteral("__") : QString::number(day));
  month_->setText(month == 0 ? QStringLiteral("___")
                             : QString::fromStdString(WDate::MonthAbbreviation(month)));
  year_->setText(QString::number(date_.GetYear()));
}

void WDateButtons::Stepped() {
  RefreshCaptions();
  emit Changed();
}

void WDateButtons::DayClick() {
  date_.SubtractDays(1);
  Stepped();
}
void WDateButtons::DayRightClick() {
  date_.AddDays(1);
  Stepped();
}
void WDateButtons::MonthClick() {
  date_.SubtractMonths(1);
  Stepped();
}
void WDateButtons::MonthRightClick() {
  date_.AddMonths(1);
  Stepped();
}
void WDateButtons::YearClick() {
  date_.SubtractYears(1);
  Stepped();
}
void WDateButtons::YearRightClick() {
  date_.AddYears(1);
  Stepped();
}

void WDateButtons::DayDblClick() {
  // Qt delivers the first click of a double-click beforehand, so by mouse DayClick has already run
  // and the stepped day is the one remembered.
  if (date_.GetDay() != 0) {
    remembered_day_ = date_.GetDay();
    SetDate(0, date_.GetMonth(), date_.GetYear());
  } else if (date_.GetMonth() != 0) {
    // A day needs a month to stand in.
    SetDate(remembered_day_, date_.GetMonth(), date_.GetYear());
  }
  // The release that ends a double-click brings no click here, so the
  // double-click shows its own result.
  Stepped();
}

// Called on 24 Aug 1965 it leaves 1965 and remembers 24 and 8. The next call brings back Aug 1965
// without the day, which DayDblClick can then restore.
void WDateButtons::MonthDblClick() {
  if (date_.GetMonth() != 0) {
    // A day cannot stand without its month: it goes too, and is remembered.
    remembered_month_ = date_.GetMonth();
    if (date_.GetDay() != 0) remembered_day_ = date_.GetDay();
    SetDate(0, 0, date_.GetYear());
  } else {
    SetDate(0, remembered_month_, date_.GetYear());
  }
  Stepped();
}
