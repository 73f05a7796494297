#pragma once
// The "Date Dialog Box": a modal date chooser with month buttons, a
// calendar, a year scale over two centuries and a free-text field.
#include <QDialog>
#include <array>

#include "model/date.h"

class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;

class TdlgDatePick : public QDialog {
  Q_OBJECT
public:
  // The codes of a scroll of the year bar, as the bar reports them.
  enum ScrollCode {
    ScrollLineUp,
    ScrollLineDown,
    ScrollPageUp,
    ScrollPageDown,
    ScrollThumbPosition,
    ScrollThumbTrack,
    ScrollTop,
    ScrollBottom,
    ScrollEnd,
  };

  // Starts on today's date.
  explicit TdlgDatePick(QWidget* parent = nullptr);

  void SetDate(int year, int month, int day);
  int GetDay() const { return date_.GetDay(); }
  int GetMonth() const { return date_.GetMonth(); }
  int GetYear() const { return date_.GetYear(); }

  // Handlers, public for the tests.
  void ScrollYearScroll(ScrollCode code, int position);
  void edtDateExit();
  void butOKClick();
  void sbMonthClick(int month);
  void CalendarChange();
  void StepDays(int n);
  void StepMonths(int n);
  void StepYears(int n);
  void GoToToday();

  // Parts, for the tests.
  QLineEdit* DateEdit() const { return edtDate; }
  QLabel* DateLabel() const { return labDate; }
  QCalendarWidget* CalendarWidget() const { return Calendar; }
  QScrollBar* YearBar() const { return ScrollYear; }
  QLabel* MovingYearLabel() const { return labMovingYear; }
  // Left to right: year - 100, - 50, the year, + 50, + 100.
  QLabel* ScaleLabel(int i) const { return scale_[static_cast<size_t>(i)]; }
  QFrame* YearLineWidget() const { return YearLine; }
  int BaseYear() const { return base_year_; }
  bool Dragging() const { return dragging_; }

private:
  void RefreshForm();
  void MoveYearLine(int position);
  // The edit field's text as a date with a year, else false.
  bool TakeTypedDate();

  WDate date_;
  bool dragging_ = false;
  int base_year_ = 0;
  double scale_factor_ = 1.0;

  QLabel* Label1;
  QLineEdit* edtDate;
  QLabel* labDate;
  QCalendarWidget* Calendar;
  QScrollBar* ScrollYear;
  std::array<QLabel*, 5> scale_{};
  QFrame* YearLine;
  QLabel* labMovingYear;
  QPushButton* butOK;
};
