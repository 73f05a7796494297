#pragma once
// A compact strip of three buttons showing a date's day, month and year.
// A left click steps the part back by one, a right click forward; a
// double-click on the day or month takes that part away (and gives it back
// on the next double-click), so a condition can ask for a month or a year
// alone.
#include <QToolButton>
#include <QWidget>
#include <string>

#include "model/date.h"

// A flat button that reports right clicks and double-clicks; its context
// menu never shows.
class WUpDownButton : public QToolButton {
  Q_OBJECT
public:
  explicit WUpDownButton(QWidget* parent = nullptr);

signals:
  void RightClicked();
  void DoubleClicked();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  bool after_double_ = false;
};

class WDateButtons : public QWidget {
  Q_OBJECT
public:
  // Shows today's date (from the host's clock).
  explicit WDateButtons(QWidget* parent = nullptr);

  void SetDate(int day, int month, int year);
  void SetDateText(const std::string& text);
  int GetDay() const { return date_.GetDay(); }
  int GetMonth() const { return date_.GetMonth(); }
  int GetYear() const { return date_.GetYear(); }
  std::string GetDisplayText() const { return date_.GetDateDisplayText(); }
  const WDate& Date() const { return date_; }

  // The mouse actions; each refreshes the captions and raises Changed().
  void DayClick();
  void DayRightClick();
  void MonthClick();
  void MonthRightClick();
  void YearClick();
  void YearRightClick();
  // Takes the day (month) away, remembering it, or gives the remembered one
  // back when there is none.
  void DayDblClick();
  void MonthDblClick();

  QToolButton* DayButton() const { return day_; }
  QToolButton* MonthButton() const { return month_; }
  QToolButton* YearButton() const { return year_; }

signals:
  void Changed();

private:
  void RefreshCaptions();
  void Stepped();

  WDate date_;
  int remembered_day_ = 0;
  int remembered_month_ = 0;
  WUpDownButton* day_;
  WUpDownButton* month_;
  WUpDownButton* year_;
};
