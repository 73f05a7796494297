/*
 * Turns a chart size and panel heights into a rectangle for each ancestor, then into the lines
 * between them. ComputePedigreeLayout must run first, since PedigreeBracket measures its column
 * gap from the finished panels 8 and 16. Both are plain arithmetic without widgets, and an area
 * without size gives an invalid layout of empty rectangles.
 */
#include "ui/views/pedigree_layout.h"

#include <cmath>

namespace {
int Round(double value) { return static_cast<int>(std::lround(value)); }
int Middle(const QRect& r) { return r.top() + r.height() / 2; }
} // namespace

WPedigreeLayout ComputePedigreeLayout(int width, int height, int oneLine, int threeLines,
                                      int buttonHeight) {
  WPedigreeLayout l;
  const int W = width;
  const int H = height - 5;
  if (W <= 0 || H <= 0) return l;
  l.Valid = true;
  const int first = Round(0.32 * W);
  const int V = Round(0.28 * W);
  const int h1 = oneLine;
  const int h2 = threeLines; // panels 2 and 3 show three lines
  l.Panels[1] = QRect(5, H / 2 - threeLines / 2, first, threeLines);
  l.Spouse = QRect(5, H - oneLine - 5, V, oneLine);
  l.SpouseButton = QPoint(12, l.Spouse.top() - buttonHeight - 2);
  // With H = 600 the bands' centres are 150 and 450; panels 2 and 3 start half their height above
  // these.
  for (int k = 0; k < 2; ++k)
    l.Panels[static_cast<size_t>(2 + k)] = QRect(V / 6, Round(H / 4.0 * (2 * k + 1) - h2 / 2), V, h2);
  for (int k = 0; k < 4; ++k)
    l.Panels[static_cast<size_t>(4 + k)] = QRect(V / 2, Round(H / 8.0 * (2 * k + 1) - h1 / 3), V, h1);
  for (int k = 0; k < 8; ++k)
    l.Panels[static_cast<size_t>(8 + k)] =
        QRect(V + V / 4 + V / 8, Round(H / 16.0 * (2 * k + 1) - h1 / 3), V, h1);
  for (int k = 0; k < 16; ++k)
    l.Panels[static_cast<size_t>(16 + k)] =
        QRect(V / 2 + 2 * V, Round(H / 32.0 * (2 * k + 1) - H / 128.0), V, h1);
  for (int j = 1; j <= 16; ++j) {
    const QRect& p = l.Panels[static_cast<size_t>(15 + j)];
    l.Plus[static_cast<size_t>(j)] = QPoint(p.left() + V, p.top());
  }
  l.Plus[17] = QPoint(l.Spouse.left() + V - 1, l.Spouse.top());
  return l;
}

void PedigreeBracket(const WPedigreeLayout& l, int upper, int lower, bool withConnector,
                     std::array<WPedLine, 4>& lines, int& count) {
  const QRect& p = l.Panels[static_cast<size_t>(upper)];
  const QRect& q = l.Panels[static_cast<size_t>(lower)];
  const QRect& p8 = l.Panels[8];
  // The gap between the last two columns sets the arm length for every generation: V = 224 gives
  // 560 - 308 - 224 = 28, so c = 14.
  const int b = l.Panels[16].left() - p8.left() - p8.width();
  const int c = b / 2;
  lines[0] = {QPoint(p.left(), Middle(p)), QPoint(p.left() - c, Middle(p))};
  lines[1] = {QPoint(p.left() - c, Middle(p)), QPoint(q.left() - c, Middle(q))};
  lines[2] = {QPoint(q.left() - c, Middle(q)), QPoint(q.left(), Middle(q))};
  count = 3;
  if (withConnector) {
    const int m = (Middle(p) + Middle(q)) / 2;
    // This x is the last pixel column of panels 8 to 15, so the line meets the child.
    lines[3] = {QPoint(p.left() - b - 1, m), QPoint(p.left() - c, m)};
    count = 4;
  }
}
