#pragma once
// The Internet tab: a column of web search services, a strip with the
// names searched (editable), the year and how names match, the embedded
// browser's buttons, and the browser itself, which searches the web for the
// navigator's current individual.
#include <memory>
#include <vector>

#include "ui/views/view_page.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class WBrowser;
class WIndScroll;

class TInternetPage : public TViewPage {
  Q_OBJECT
public:
  TInternetPage(WIndScroll* navigator, QWidget* parent = nullptr);
  ~TInternetPage() override;

  // Makes the embedded browser over the message label; false (the label
  // stays) when none can be made.
  bool CreateBrowser();
  WBrowser* Browser() const { return browser_.get(); }

  // The range list, Use Year and the match buttons from the options.
  void LoadSearchSettings();
  // Fills the names and the year from the current individual, then offers
  // the tab's quick help.
  void FillInternetPage();
  void FillPage(const WViewContext& context) override;
  void SetUseYear(bool ticked);

  // Runs the update handlers of the page's actions.
  void UpdateActions();

  // The service actions and the browser's.
  QAction* Action(const QString& name) const;
  void BuildSearchUrl(int n, QToolButton* button);
  void FamilySearchExecute();
  void NavigateTo(const QString& address);
  void MarkSearchButton(QToolButton* button);
  void ProgressTimerTimer();
  void ActInternetBackExecute();
  void ActInternetForwardExecute();
  void ActInternetStopExecute();
  void ActInternetStartExecute();
  // Browser events.
  void DocumentComplete();
  void CommandStateChange(int command, bool enabled);

  // Parts, for the window and the tests.
  QLineEdit* GivenEdit() const { return given_; }
  QLineEdit* SurnameEdit() const { return surname_; }
  QLineEdit* YearEdit() const { return year_; }
  QCheckBox* UseYearBox() const { return useYear_; }
  QComboBox* YearRangeBox() const { return range_; }
  QRadioButton* MatchAllButton() const { return matchAll_; }
  QRadioButton* MatchAnyButton() const { return matchAny_; }
  QProgressBar* Gauge() const { return gauge_; }
  QTimer* ProgressTimer() const { return progress_; }
  QLabel* NoBrowserLabel() const { return noBrowser_; }
  QToolButton* ServiceButton(const QString& name) const;

private:
  void BuildServices(QWidget* column);
  void BuildStrip(QWidget* strip);
  QToolButton* AddButton(QWidget* parent, const QString& name, QAction* action);
  bool HaveIndividual() const;
  void StopGauge();
  void StartGauge();

  WIndScroll* navigator_;
  std::unique_ptr<WBrowser> browser_;
  QStackedWidget* web_ = nullptr;
  QLabel* noBrowser_ = nullptr;
  QLineEdit* given_ = nullptr;
  QLineEdit* surname_ = nullptr;
  QLineEdit* year_ = nullptr;
  QCheckBox* useYear_ = nullptr;
  QComboBox* range_ = nullptr;
  QRadioButton* matchAny_ = nullptr;
  QRadioButton* matchAll_ = nullptr;
  QProgressBar* gauge_ = nullptr;
  QTimer* progress_ = nullptr;
  std::vector<QToolButton*> services_;
};
