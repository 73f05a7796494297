#pragma once
// "List Columns": which of the 68 column kinds a list shows, and in which
// order. Opened over a column set (read, never changed here); on OK the
// caller reads GetColumnList and gives it to the set.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class WListColumns;

class TdlgListColumns : public QDialog {
  Q_OBJECT
public:
  TdlgListColumns(QWidget* owner, const WListColumns& set);

  // The chosen kinds in order, joined by ","; empty when none.
  std::string GetColumnList() const;

  // The buttons' handlers (also the lists' double-clicks).
  void sbRightClick();
  void sbLeftClick();
  void sbAllRightClick();
  void sbAllLeftClick();
  void sbUpClick();
  void sbDownClick();
  void UpdateColumnButtons();

  QListWidget* lbSource = nullptr;
  QListWidget* lbDest = nullptr;
  QLabel* labSourceCount = nullptr;
  QLabel* labDestCount = nullptr;
  QToolButton *sbRight = nullptr, *sbLeft = nullptr, *sbAllRight = nullptr, *sbAllLeft = nullptr;
  QToolButton *sbUp = nullptr, *sbDown = nullptr;
  QPushButton *butOK = nullptr, *butCancel = nullptr;

private:
  void LoadChosenColumns();
  void FillColumnLists();
  // The display position of the (i + 1)-th available kind; -1 when none.
  int AvailablePositionAt(int i) const;
  static void Reselect(QListWidget* list, int i);

  const WListColumns& set_;
  std::array<bool, 69> available_{}; // by display position 1..68
  std::vector<int> chosen_;          // display positions, in column order
};
