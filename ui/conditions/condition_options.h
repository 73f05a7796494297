#pragma once
// The option panels of the condition rows: a small panel under a row's kind
// list that edits the condition's parameter and renders it as the parameter
// text of the kind's option type (see model/analysis/highlight_consts.h).
// Parameter texts are UTF-8, as the engine reads them.
#include <QWidget>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;
class WDateButtons;
class WSelectionButton;
struct WHLFindContext;

class WHLABSOption : public QWidget {
  Q_OBJECT
public:
  explicit WHLABSOption(QWidget* parent);

  // The parameter text.
  virtual std::string ReadHLString() const = 0;
  // The inverse of ReadHLString: shows the parameter a text gives. A part
  // that is not of the panel's form leaves that control as it is.
  virtual void WriteHLString(const std::string& text) = 0;
  // Lays the controls out to the panel's width.
  virtual void ArrangeControls() {}
  virtual void SetFindContext(const WHLFindContext* context) { context_ = context; }
  const WHLFindContext* FindContext() const { return context_; }

signals:
  // After every edit by the user.
  void Changed();

protected:
  void resizeEvent(QResizeEvent* event) override;
  void FireChange() { emit Changed(); }

  const WHLFindContext* context_ = nullptr;
};

// The panel for an option type (1 to 12), or null for a type without one.
WHLABSOption* CreateHLOption(int optionType, QWidget* parent);

// Type 1: "M", "F" or "U".
class WHLOptSex : public WHLABSOption {
  Q_OBJECT
public:
  explicit WHLOptSex(QWidget* parent);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  void ArrangeControls() override;
  QComboBox* List() const { return list_; }

private:
  QComboBox* list_;
};

// The two individual panels: the individual chosen (0 = none), stepped by
// arrows within the individuals in view or chosen in the Quick Find dialog.
class WHLOptIndividualBase : public WHLABSOption {
  Q_OBJECT
public:
  explicit WHLOptIndividualBase(QWidget* parent);
  // Also sets the highest number and chooses individual 1.
  void SetFindContext(const WHLFindContext* context) override;
  void SetIndividual(int n);
  int Individual() const { return individual_; }
  int HighestNumber() const { return highest_; }
  void IndividualClick();
  void NextClick();
  void PrevClick();

protected:
  // Shows individual n (never 0) when the context holds a collection.
  virtual void ShowIndividual(int n) = 0;
  virtual void ShowNone() = 0;

private:
  int individual_ = 0;
  int highest_ = 0;
};

// Type 2: an individual and a number of generations, "12^3".
class WHLOptInd : public WHLOptIndividualBase {
  Q_OBJECT
public:
  explicit WHLOptInd(QWidget* parent);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  QToolButton* IndividualButton() const { return button_; }
  QSpinBox* Generations() const { return gens_; }

protected:
  void ShowIndividual(int n) override;
  void ShowNone() override;
  void ArrangeControls() override;

private:
  QToolButton* button_;
  QToolButton* next_;
  QToolButton* prev_;
  QSpinBox* gens_;
  QLabel* label_;
};

// Types 3 and 6: a mode digit and a text, "1SMITH".
class WHLOptString : public WHLABSOption {
  Q_OBJECT
public:
  WHLOptString(QWidget* parent, const QString& modeList);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  void ArrangeControls() override;
  WSelectionButton* ModeButton() const { return mode_; }
  QLineEdit* Edit() const { return edit_; }
  const QString& ModeList() const { return mode_list_; }

private:
  QString mode_list_;
  WSelectionButton* mode_;
  QLineEdit* edit_;
};

// Type 4: a qualifier and a date, "ABT 24 Aug 1965".
class WHLOptDate : public WHLABSOption {
  Q_OBJECT
public:
  explicit WHLOptDate(QWidget* parent);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  void CalendarClick();
  WSelectionButton* QualifierButton() const { return qualifier_; }
  WDateButtons* DateButtons() const { return date_; }

private:
  QToolButton* calendar_;
  WSelectionButton* qualifier_;
  WDateButtons* date_;
};

// Type 5: an operator digit and a number, "312" for <= 12.
class WHLOptInt : public WHLABSOption {
  Q_OBJECT
public:
  explicit WHLOptInt(QWidget* parent);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  void ArrangeControls() override;
  WSelectionButton* OperatorButton() const { return operator_; }
  QSpinBox* Number() const { return number_; }

private:
  WSelectionButton* operator_;
  QSpinBox* number_;
};

// Type 7: an individual, "12".
class WHLOptIndNoGen : public WHLOptIndividualBase {
  Q_OBJECT
public:
  explicit WHLOptIndNoGen(QWidget* parent);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  QLabel* Label() const { return label_; }

protected:
  void ShowIndividual(int n) override;
  void ShowNone() override;

private:
  QToolButton* find_;
  QToolButton* prev_;
  QToolButton* next_;
  QLabel* label_;
};

// Type 8: an age limit in years, "110".
class WHLOptAgeLimit : public WHLABSOption {
  Q_OBJECT
public:
  explicit WHLOptAgeLimit(QWidget* parent);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  void ArrangeControls() override;
  QSpinBox* Limit() const { return limit_; }

private:
  QSpinBox* limit_;
};

// Types 9 to 12: "1" for any date, n >= 2 for status word n - 1 of the
// ordinance.
class WHLOptLDSDate : public WHLABSOption {
  Q_OBJECT
public:
  WHLOptLDSDate(QWidget* parent, const QString& itemList);
  std::string ReadHLString() const override;
  void WriteHLString(const std::string& text) override;
  void ArrangeControls() override;
  QComboBox* List() const { return list_; }
  const QString& ItemList() const { return item_list_; }

private:
  QString item_list_;
  QComboBox* list_;
};
