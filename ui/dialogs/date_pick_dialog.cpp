/*
 * Keeps one date in date_ and redraws the caption, edit field, calendar and year scale from it.
 * Handlers work out a new date and end in SetDate, which stores it and calls RefreshForm. The year
 * bar holds an offset from base_year_, with 100 as its middle: while dragging_ is set, the scale
 * and base_year_ stay frozen, and a ScrollEnd clears the flag and recentres the scale on the year
 * reached. YearBarFilter supplies that ScrollEnd, because the bar's own actions do not include
 * one.
 */
#include "ui/dialogs/date_pick_dialog.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "model/host.h"
#include "model/text_measure.h"
#include "ui/services/ansi_text.h"
#include "ui/services/prompt_service.h"

namespace {
// The year scale: position 0 of the bar is at x = 47, position 200 at
// x = 47 + 322 (before the large-font scale factor).
constexpr int kScaleLeft = 47;
// 322 pixels carry 200 years, 1.61 each, so the middle position 100 falls at x = 47 + 161 = 208.
constexpr int kScaleWidth = 322;
constexpr int kBarTop = 318;

// Years the date steps can reach.
int ClampYear(int year) { return std::clamp(year, 1, 65535); }

// "24 Aug 1965"; a missing day or month is left out, so that the text reads
// back as the same date.
QString DateCaption(const WDate& date) {
  QString text;
  if (date.GetDay() != 0) text += QString::number(date.GetDay()) + QLatin1Char(' ');
  // MonthAbbreviation is asked for real months only; day 0, month 8, year 1965 gives "Aug 1965".
  if (date.GetMonth() >= 1 && date.GetMonth() <= 12)
    text += QString::fromStdString(WDate::MonthAbbreviation(date.GetMonth())) + QLatin1Char(' ');
  text += QString::number(date.GetYear());
  return text;
}

QToolButton* MakeButton(QWidget* parent, const QString& caption, const QString& hint, QRect at) {
  auto* b = new QToolButton(parent);
  b->setText(caption);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setGeometry(at);
  return b;
}

// Turns the year bar's mouse release into the end of a scroll, and a wheel
// turn into one line step followed by an end.
class YearBarFilter : public QObject {
public:
  explicit YearBarFilter(TdlgDatePick* dialog) : QObject(dialog), dialog_(dialog) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Events also arrive while the bar is being destroyed, when it is no
    // longer a scroll bar: look at the event first, then the object.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::Wheel) return false;
    auto* bar = qobject_cast<QScrollBar*>(watched);
    if (bar == nullptr) return false;
    if (type == QEvent::MouseButtonRelease) {
      // The filter sees the release before the bar does. The position is read now, but the
      // ScrollEnd is queued, so that it recentres the bar after the bar has done its own work on
      // the release.
      const int position = bar->sliderPosition();
      QMetaObject::invokeMethod(dialog_, [d = dialog_, position] {
        d->ScrollYearScroll(TdlgDatePick::ScrollEnd, position);
      }, Qt::QueuedConnection);
      return false;
    }
    if (event->type() == QEvent::Wheel) {
      const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (delta != 0) {
        // Turning the wheel up goes one year back, whatever the size of the delta. With base year
        // 1965 and the bar at 100, position becomes 99 and the year 1964; the ScrollEnd below then
        // makes 1964 the new base and puts the bar back at 100.
        const int position = std::clamp(bar->value() + (delta > 0 ? -1 : 1), 0, 200);
        dialog_->ScrollYearScroll(delta > 0 ? TdlgDatePick::ScrollLineUp : TdlgDatePick::ScrollLineDown,
                                  position);
        dialog_->ScrollYearScroll(TdlgDatePick::ScrollEnd, position);
      }
      // Consumed, even with no vertical turn, so that the bar does not scroll a second time by
      // itself.
      return true;
    }
    return false;
  }

private:
  TdlgDatePick* dialog_;
};
} // namespace

TdlgDatePick::TdlgDatePick(QWidget* parent) : QDialog(parent), date_("TODAY") {
  setObjectName(QStringLiteral("dlgDatePick"));
  setWindowTitle(QStringLiteral("Date Dialog Box"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(511, 427);
  // Must be set before the bar and the scale labels are placed, since their x positions are
  // multiplied by it.
  scale_factor_ = IsLargeFonts() ? 1.235 : 1.0;

  Label1 = new QLabel(QStringLiteral("Date (DD MMM YYYY)"), this);
  Label1->setGeometry(10, 8, 160, 16);
  edtDate = new QLineEdit(this);
  edtDate->setGeometry(10, 26, 150, 24);
  edtDate->setToolTip(QStringLiteral("Enter the date here"));
  connect(edtDate, &QLineEdit::editingFinished, this, &TdlgDatePick::edtDateExit);
  labDate = new QLabel(this);
  labDate->setGeometry(180, 22, 220, 30);
  labDate->setToolTip(QStringLiteral("Current Date"));
  QFont big = labDate->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  labDate->setFont(big);

  // The step buttons, previous ones left of the next ones.
  const struct {
    const char* caption;
    const char* hint;
    int days, months, years;
  } steps[6] = {{"<<<", "Previous Year", 0, 0, -1}, {"<<", "Previous Month", 0, -1, 0},
                {"<", "Previous Day", -1, 0, 0},    {">", "Next Day", 1, 0, 0},
                {">>", "Next Month", 0, 1, 0},     {">>>", "Next Year", 0, 0, 1}};
  for (int i = 0; i < 6; ++i) {
    const int x = 76 + i * 60 + (i >= 3 ? 0 : 0);
    QToolButton* b = MakeButton(this, QString::fromLatin1(steps[i].caption),
                                QString::fromLatin1(steps[i].hint), QRect(x, 60, 56, 24));
    // Copied for the lambda, because the steps array is gone by the time a button is clicked. Each
    // row has one non-zero value, so a click makes a single step.
    const int d = steps[i].days, m = steps[i].months, y = steps[i].years;
    connect(b, &QToolButton::clicked, this, [this, d, m, y] {
      if (d) StepDays(d);
      if (m) StepMonths(m);
      if (y) StepYears(y);
    });
  }

  // Jan to Jun left of the calendar, Jul to Dec right of it.
  for (int month = 1; month <= 12; ++month) {
    const int column = month <= 6 ? 10 : 443;
    // July starts again at row 0 in the right column. Row 5 ends at 92 + 170 + 30 = 292, level
    // with the calendar's bottom edge.
    const int row = (month - 1) % 6;
    QToolButton* b = MakeButton(this, QString::fromStdString(WDate::MonthAbbreviation(month)),
                                QStringLiteral("Select this month for the date"),
                                QRect(column, 92 + row * 34, 58, 30));
    b->setProperty("tag", month);
    connect(b, &QToolButton::clicked, this, [this, month] { sbMonthClick(month); });
  }

  Calendar = new QCalendarWidget(this);
  Calendar->setGeometry(76, 92, 359, 200);
  Calendar->setFirstDayOfWeek(Qt::Sunday);
  Calendar->setNavigationBarVisible(false);
  Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  Calendar->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
  connect(Calendar, &QCalendarWidget::selectionChanged, this, &TdlgDatePick::CalendarChange);

  labMovingYear = new QLabel(this);
  labMovingYear->setToolTip(QStringLiteral("Current Year"));
  labMovingYear->setAlignment(Qt::AlignCenter);
  labMovingYear->resize(40, 14);
  YearLine = new QFrame(this);
  YearLine->setFrameShape(QFrame::VLine);
  YearLine->setFrameShadow(QFrame::Sunken);
  YearLine->resize(2, 8);

  ScrollYear = new QScrollBar(Qt::Horizontal, this);
  ScrollYear->setRange(0, 200);
  ScrollYear->setPageStep(10);
  ScrollYear->setSingleStep(1);
  // Keeps the keyboard off the bar: a key step would set dragging_ with no mouse release to end
  // the scroll.
  ScrollYear->setFocusPolicy(Qt::NoFocus);
  ScrollYear->setToolTip(QStringLiteral("Select the year of the date"));
  // The bar overhangs the scale by 16 pixels at each end: at factor 1 it starts at 31 and is 354
  // wide, around a scale from 47 to 369.
  const int barLeft = static_cast<int>(kScaleLeft * scale_factor_) - 16;
  ScrollYear->setGeometry(barLeft, kBarTop, static_cast<int>(kScaleWidth * scale_factor_) + 32, 18);
  connect(ScrollYear, &QScrollBar::actionTriggered, this, [this](int action) {
    ScrollCode code = ScrollThumbTrack;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = ScrollLineDown; break;
    case QAbstractSlider::SliderSingleStepSub: code = ScrollLineUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = ScrollPageDown; break;
    case QAbstractSlider::SliderPageStepSub: code = ScrollPageUp; break;
    case QAbstractSlider::SliderToMinimum: code = ScrollTop; break;
    case QAbstractSlider::SliderToMaximum: code = ScrollBottom; break;
    case QAbstractSlider::SliderMove: code = ScrollThumbTrack; break;
    default: return;
    }
    // At this signal the bar's value() is still the old one; sliderPosition() already holds the
    // new place.
    ScrollYearScroll(code, ScrollYear->sliderPosition());
  });
  ScrollYear->installEventFilter(new YearBarFilter(this));
  for (int i = 0; i < 5; ++i) {
    scale_[static_cast<size_t>(i)] = new QLabel(this);
    QLabel* l = scale_[static_cast<size_t>(i)];
    l->setAlignment(Qt::AlignCenter);
    // The same formula as in MoveYearLine, so the year line meets the labels at positions 0, 50,
    // 100, 150 and 200. Label 1 is centred on 0.25 * 322 + 47 = 127 after truncation.
    const int x = static_cast<int>((i * 50 / 200.0 * kScaleWidth + kScaleLeft) * scale_factor_);
    l->setGeometry(x - 25, kBarTop + 22, 50, 14);
  }
  scale_[1]->setObjectName(QStringLiteral("labq1Year"));

  QToolButton* century1 = MakeButton(this, QStringLiteral("<"), QStringLiteral("Previous Century"),
                                     QRect(barLeft - 26, kBarTop - 1, 24, 20));
  connect(century1, &QToolButton::clicked, this, [this] {
    SetDate(ClampYear(date_.GetYear() - 100), date_.GetMonth(), date_.GetDay());
  });
  const int barRight = ScrollYear->geometry().right();
  QToolButton* century2 = MakeButton(this, QStringLiteral(">"), QStringLiteral("Next Century"),
                                     QRect(barRight + 3, kBarTop - 1, 24, 20));
  connect(century2, &QToolButton::clicked, this, [this] {
    SetDate(ClampYear(date_.GetYear() + 100), date_.GetMonth(), date_.GetDay());
  });
  QToolButton* today = MakeButton(this, QStringLiteral("Go to today"), QStringLiteral("Go to today's date"),
                                  QRect(barRight + 32, kBarTop - 3, 511 - barRight - 40, 24));
  today->setAutoRaise(false);
  connect(today, &QToolButton::clicked, this, &TdlgDatePick::GoToToday);

  butOK = new QPushButton(QStringLiteral("OK"), this);
  butOK->setGeometry(331, 388, 80, 28);
  butOK->setDefault(true);
  connect(butOK, &QPushButton::clicked, this, &TdlgDatePick::butOKClick);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setGeometry(421, 388, 80, 28);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Comes last because it writes to nearly all the widgets made above; it also gives base_year_
  // its first real value.
  RefreshForm();
}

// Takes year, month, day, while SetDayMonthYear takes them the other way round.
void TdlgDatePick::SetDate(int year, int month, int day) {
  date_.SetDayMonthYear(day, month, year);
  RefreshForm();
}

void TdlgDatePick::RefreshForm() {
  // The calendar shows a missing day or month as the first; the date keeps
  // it missing.
  const int year = date_.GetYear();
  const int month = date_.GetMonth() >= 1 && date_.GetMonth() <= 12 ? date_.GetMonth() : 1;
  // Day 0 shows as 1, and day 31 in a 30-day month shows as 30; date_ itself is not changed here.
  const int day = std::clamp(date_.GetDay(), 1, WDate::DaysInMonth(month, year));
  {
    const QSignalBlocker quiet(Calendar);
    const QDate shown(year, month, day);
    // QDate has no year 0; for such a date the calendar keeps the page it had.
    if (shown.isValid()) {
      Calendar->setCurrentPage(year, month);
      Calendar->setSelectedDate(shown);
    }
  }
  const QString caption = DateCaption(date_);
  labDate->setText(caption);
  edtDate->setText(caption);
  // During a scroll the bar position is measured from base_year_, so moving the base or the bar
  // now would make the year jump. At rest, 1965 gives the labels 1865, 1915, 1965, 2015 and 2065.
  if (!dragging_) {
    for (int i = 0; i < 5; ++i) scale_[static_cast<size_t>(i)]->setText(QString::number(year - 100 + i * 50));
    {
      // Setting the slider position raises actionTriggered, which would come back as a
      // ScrollThumbTrack and set dragging_.
      const QSignalBlocker quiet(ScrollYear);
      ScrollYear->setSliderPosition(100);
      ScrollYear->setValue(100);
    }
    MoveYearLine(100);
    base_year_ = year;
  }
}

// Places the line and the year above it for a bar position. The text comes from date_, so the date
// has to be set first.
void TdlgDatePick::MoveYearLine(int position) {
  const double x = (position / 200.0 * kScaleWidth + kScaleLeft) * scale_factor_;
  YearLine->move(static_cast<int>(x), kBarTop - 9);
  labMovingYear->setText(QString::number(date_.GetYear()));
  // The label must fit its text before its width is used for centring.
  labMovingYear->adjustSize();
  labMovingYear->move(static_cast<int>(x - labMovingYear->width() / 2.0), kBarTop - 24);
}

// Every code but ScrollThumbPosition and ScrollEnd is handled alike: the position alone decides
// the year, and the code only tells whether the scroll goes on.
void TdlgDatePick::ScrollYearScroll(ScrollCode code, int position) {
  if (code == ScrollThumbPosition) return;
  // With base year 1965, position 130 gives 1995. With base year 50, position 0 gives -50, which
  // is raised to 1.
  const int year = ClampYear(base_year_ + position - 100);
  if (code == ScrollEnd) {
    // Cleared before SetDate, so that RefreshForm rebuilds the scale around the new year.
    dragging_ = false;
    SetDate(year, date_.GetMonth(), date_.GetDay());
    return;
  }
  dragging_ = true;
  SetDate(year, date_.GetMonth(), date_.GetDay());
  // RefreshForm leaves the line alone while dragging_ is set, so it is moved here.
  MoveYearLine(position);
}

void TdlgDatePick::sbMonthClick(int month) {
  // A day the new month lacks becomes its last day.
  int day = date_.GetDay();
  // The year matters for February: 31 becomes 29 in 1964 and 28 in 1965. A missing day, 0, passes
  // unchanged.
  if (day > WDate::DaysInMonth(month, date_.GetYear())) day = WDate::DaysInMonth(month, date_.GetYear());
  SetDate(date_.GetYear(), month, day);
}

// Only the day number is taken; the month and year stay those of date_, even if the chosen cell
// belongs to a neighbouring month.
void TdlgDatePick::CalendarChange() {
  SetDate(date_.GetYear(), date_.GetMonth(), Calendar->selectedDate().day());
}

// The sign picks the operation, so WDate gets a count that is not negative. SetDate then writes
// the result back unchanged, for the sake of the refresh.
void TdlgDatePick::StepDays(int n) {
  n > 0 ? date_.AddDays(n) : date_.SubtractDays(-n);
  SetDate(date_.GetYear(), date_.GetMonth(), date_.GetDay());
}
void TdlgDatePick::StepMonths(int n) {
  n > 0 ? date_.AddMonths(n) : date_.SubtractMonths(-n);
  SetDate(date_.GetYear(), date_.GetMonth(), date_.GetDay());
}
void TdlgDatePick::StepYears(int n) {
  n > 0 ? date_.AddYears(n) : date_.SubtractYears(-n);
  SetDate(date_.GetYear(), date_.GetMonth(), date_.GetDay());
}

void TdlgDatePick::GoToToday() {
  const WCalendarDay today = Host().Today();
  SetDate(today.Year, today.Month, today.Day);
}

// Parses into a separate WDate first, so text that fails or has no year leaves date_ and the
// widgets as they were.
bool TdlgDatePick::TakeTypedDate() {
  const std::string text = QStringToAnsi(edtDate->text());
  const WDate typed(text);
  if (!typed.IsParsed() || typed.GetYear() == 0) return false;
  date_.SetDateText(text);
  // A typed date is completed, not kept partial: "Aug 1965" becomes 1 Aug 1965, and "1965" becomes
  // 1 Jan 1965.
  const int day = date_.GetDay() == 0 ? 1 : date_.GetDay();
  const int month = date_.GetMonth() == 0 ? 1 : date_.GetMonth();
  SetDate(date_.GetYear(), month, day);
  return true;
}

// The result is dropped on purpose of flow: bad text stays in the field, and only OK complains
// about it, so leaving the field for Cancel shows no message.
void TdlgDatePick::edtDateExit() { TakeTypedDate(); }

// Reads the field again, so the dialog closes with OK only when the text shown is a date with a
// year.
void TdlgDatePick::butOKClick() {
  if (!TakeTypedDate()) {
    Prompts().ShowMessage(this, QStringLiteral("Invalid date format.  please try again"));
    return;
  }
  accept();
}
