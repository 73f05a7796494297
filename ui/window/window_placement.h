#pragma once
// The main window's placement in the ini file (section "General"): the
// nine keys the viewer has always written. What is read back is checked: a
// window comes back only as normal or maximized, and on screen.
#include <QRect>

class QWidget;

struct WWindowPlacement {
  int ShowCmd = 3; // 1 normal, 3 maximized (Windows show states)
  int MinX = -1, MinY = -1;
  int MaxX = 0, MaxY = 0;
  QRect Normal; // left, top, right, bottom as stored
};

// Sanitised placement for a screen's available area: ShowCmd becomes 1 or
// 3, and a normal rectangle that is empty or off screen becomes the default
// one (an eighth of the screen in from each edge); one larger than the
// screen is shrunk to it.
WWindowPlacement SanitisePlacement(const WWindowPlacement& read, const QRect& screen);
// The placement stored for a screen (defaults for missing keys).
WWindowPlacement ReadWindowPlacement(const QRect& screen);
void WriteWindowPlacement(const WWindowPlacement& placement);

void LoadWindowPlacement(QWidget* window, bool useMinimizedPosition);
void SaveWindowPlacement(QWidget* window);
