#pragma once
// One row of the condition editor (a kind list with a negate button and the
// kind's option panel under it) and the And/Or toggle between two rows.
#include <QWidget>
#include <string>
#include <vector>

#include "model/analysis/highlight_string.h"

class QComboBox;
class QFrame;
class QToolButton;
class WHLABSOption;
struct WHLFindContext;

class WHLGuiCond : public QWidget {
  Q_OBJECT
public:
  // `kinds`: the offered kinds in display order (not owned; kind 1 first).
  WHLGuiCond(QWidget* parent, const std::vector<int>* kinds, int height);

  // "+2", "-17:F", "+21:12^3": sign, kind and, with an option, ":" and the
  // option panel's parameter.
  std::string HLCondStr() const;
  // Shows the condition of the text: sign, kind (the first entry when the
  // kind is not offered) and the parameter in the new option panel. An
  // empty text selects the first entry and keeps the sign. No Changed().
  void SetHLCondStr(const std::string& text);
  // The row as the engine's condition-string builder takes it.
  WHLConditionRow ConditionRow() const;

  int Kind() const;
  bool Negated() const { return negated_; }
  // Clears the sign without an event (a row taken into use again).
  void ClearNegate();
  void SetFindContext(const WHLFindContext* context);

  // The user's actions.
  void NegateClick();
  void ChooseEntry(int index);

  QComboBox* KindList() const { return combo_; }
  QToolButton* NegateButton() const { return negate_; }
  WHLABSOption* OptionPanel() const { return option_; }

signals:
  void Changed();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void FillKindList();
  void BuildOptionPanel(int kind);
  void SetNegateCaption();

  const std::vector<int>* kinds_;
  const WHLFindContext* context_ = nullptr;
  bool negated_ = false;
  int filled_for_ = -1; // the negation the kind list holds the captions of, -1 none yet
  QToolButton* negate_;
  QComboBox* combo_;
  WHLABSOption* option_ = nullptr;
};

class WHLGuiBool : public QWidget {
  Q_OBJECT
public:
  WHLGuiBool(QWidget* parent, int height);

  // True for And.
  bool BoolValue() const { return value_; }
  // Sets the value and the caption without an event.
  void SetBoolValue(bool value);
  void Click();
  QToolButton* Button() const { return button_; }

signals:
  void Changed();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  bool value_ = true;
  QToolButton* button_;
  QFrame* left_;
  QFrame* right_;
};
