#pragma once
// Where the pedigree chart puts its 31 ancestor panels, the spouse panel
// and their buttons for a chart area of a given size. Panel k holds
// ancestor k: the subject is 1, the parents of k are 2k and 2k + 1.
#include <QRect>
#include <array>

struct WPedigreeLayout {
  std::array<QRect, 32> Panels{}; // 1..31; slot 0 unused
  QRect Spouse;
  QPoint SpouseButton;            // top-left of the spouse button
  std::array<QPoint, 18> Plus{};  // 1..17: top-left of the "+" buttons
  bool Valid = false;             // false when the area has no size
};

// width, height: the chart area (its height before the 5-pixel margin);
// oneLine and threeLines: the heights of one- and three-line panels;
// buttonHeight: the spouse button's height.
WPedigreeLayout ComputePedigreeLayout(int width, int height, int oneLine, int threeLines,
                                      int buttonHeight);

// The bracket joining panels P and Q (and, with a connector, the line to
// the child panel on the left), as line segments.
struct WPedLine {
  QPoint From, To;
};
void PedigreeBracket(const WPedigreeLayout& layout, int upper, int lower, bool withConnector,
                     std::array<WPedLine, 4>& lines, int& count);
