#pragma once
// The "Islands" page of the side panel: the island count, "Calculate", the
// "Use Islands" box and a grid of the islands (number, people, families).
// With the box checked, choosing a row restricts the whole window to that
// island; unchecking it shows the whole file again.
#include <QWidget>

#include "ui/views/islands_view.h"

class QCheckBox;
class QLabel;
class QToolButton;
class WABSCollection;
class WGrid;

class TIslandsPanel : public QWidget {
  Q_OBJECT
public:
  // `chosenRow` is the window's record of the row last applied (-1: none).
  explicit TIslandsPanel(int& chosenRow, QWidget* parent = nullptr);

  // The open file (null when none) and whether it is being read.
  void SetCollection(WABSCollection* collection, bool loading);
  // The same at an idle moment: shown again only when the file, its
  // loading or its island count changed since they were last shown, since
  // showing them redraws the whole grid.
  void FollowCollection(WABSCollection* collection, bool loading);
  // The count label and the grid, from the computed islands.
  void ShowIslandCounts();
  // The file is gone: no island is applied, the box is unchecked.
  void ClearChoice();
  // Choosing a grid row (applied only while "Use Islands" is checked).
  void SelectRow(int row);
  // "Use Islands" clicked, with the box's new state.
  void UseIslandsClicked(bool checked);
  // Enabling of the two commands (the idle update); "Calculate" is red
  // while it can be used.
  void UpdateActions();
  // Option CalcIslands hides "Calculate".
  void ApplyOptions();

  QLabel* IslandCountLabel() const { return count_; }
  QToolButton* CalculateButton() const { return calculate_; }
  QCheckBox* UseIslandsBox() const { return use_; }
  WGrid* IslandsGrid() const { return grid_; }
  const WIslandGridSource& Source() const { return source_; }

signals:
  void CalculateWanted();
  // The island applied to the window changed (or was cleared): the window
  // resets its navigator and find state and refreshes every view.
  void IslandChoiceChanged();

private:
  // Restricts the collection to the island at a position.
  void ApplyIsland(int row);

  int& chosen_row_;
  WIslandGridSource source_;
  int shown_count_ = -1; // the island count last shown; -1 none
  QLabel* count_;
  QToolButton* calculate_;
  QCheckBox* use_;
  WGrid* grid_;
};

// Paints a "Calculate" button's caption red while it can be used.
void ShowCalculateState(QToolButton* button, bool enabled);
