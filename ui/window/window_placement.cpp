/*
 * Carries a window's rectangle and show state between runs. Loading reads the stored integers,
 * corrects them against the available area of the window's screen and only then applies them to
 * the widget; saving takes the widget's state and writes it without correction. A stored rectangle
 * may therefore be off screen, and the check on loading has to deal with it.
 */
#include "ui/window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "model/settings.h"

namespace {
const char* const kSection = "General";

// On a 1920 x 1080 screen at 0,0 the steps are 240 and 135, giving 240,135 to 1679,944 inclusive,
// or 1440 x 810.
QRect DefaultNormal(const QRect& screen) {
  const int top = screen.height() / 8;
  const int left = screen.width() / 8;
  return QRect(QPoint(screen.left() + left, screen.top() + top),
               QPoint(screen.left() + 7 * left - 1, screen.top() + 7 * top - 1));
}

QRect AvailableScreen(const QWidget* window) {
  const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}
} // namespace

WWindowPlacement SanitisePlacement(const WWindowPlacement& read, const QRect& screen) {
  WWindowPlacement p = read;
  // Minimized, hidden and the other show states come back as normal.
  p.ShowCmd = read.ShowCmd == 3 ? 3 : 1;
  QRect r = read.Normal.normalized();
  // The size is tested on the rectangle as read, because normalized() would turn swapped edges
  // into a positive size. At least 50 pixels must overlap the screen in both directions.
  const bool usable = read.Normal.width() > 0 && read.Normal.height() > 0 &&
                      r.intersected(screen).width() >= 50 && r.intersected(screen).height() >= 50;
  if (!usable) r = DefaultNormal(screen);
  // Shrinking must precede the moves: once the rectangle fits, pulling in its right or bottom edge
  // cannot push the left or top edge out again.
  if (r.width() > screen.width()) r.setWidth(screen.width());
  if (r.height() > screen.height()) r.setHeight(screen.height());
  if (r.left() < screen.left()) r.moveLeft(screen.left());
  if (r.top() < screen.top()) r.moveTop(screen.top());
  if (r.right() > screen.right()) r.moveRight(screen.right());
  if (r.bottom() > screen.bottom()) r.moveBottom(screen.bottom());
  p.Normal = r;
  return p;
}

WWindowPlacement ReadWindowPlacement(const QRect& screen) {
  WWindowPlacement p;
  p.ShowCmd = IniReadInteger(kSection, "ShowCmd", 3);
  p.MinX = IniReadInteger(kSection, "MinX", -1);
  p.MinY = IniReadInteger(kSection, "MinY", -1);
  p.MaxX = IniReadInteger(kSection, "MaxX", 0);
  p.MaxY = IniReadInteger(kSection, "MaxY", 0);
  const int top = IniReadInteger(kSection, "Top", screen.height() / 8);
  const int left = IniReadInteger(kSection, "Left", screen.width() / 8);
  // With no keys stored, a height of 1080 gives Top 135 and Bottom 945, matching DefaultNormal for
  // a screen at 0,0.
  const int bottom = IniReadInteger(kSection, "Bottom", 7 * top);
  const int right = IniReadInteger(kSection, "Right", 7 * left);
  // Windows rectangles exclude their right and bottom edges.
  p.Normal = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  return p;
}

void WriteWindowPlacement(const WWindowPlacement& p) {
  IniWriteInteger(kSection, "ShowCmd", p.ShowCmd);
  IniWriteInteger(kSection, "MinX", p.MinX);
  IniWriteInteger(kSection, "MinY", p.MinY);
  IniWriteInteger(kSection, "MaxX", p.MaxX);
  IniWriteInteger(kSection, "MaxY", p.MaxY);
  IniWriteInteger(kSection, "Top", p.Normal.top());
  IniWriteInteger(kSection, "Left", p.Normal.left());
  // QRect's bottom() is the last row inside, so 944 is stored as 945 and reading subtracts the one
  // again.
  IniWriteInteger(kSection, "Bottom", p.Normal.bottom() + 1);
  IniWriteInteger(kSection, "Right", p.Normal.right() + 1);
}

void LoadWindowPlacement(QWidget* window, bool useMinimizedPosition) {
  if (!window) return;
  // The minimized position has no meaning on this desktop; the flag is
  // kept for the callers' sake.
  (void)useMinimizedPosition;
  const QRect screen = AvailableScreen(window);
  const WWindowPlacement p = SanitisePlacement(ReadWindowPlacement(screen), screen);
  // The normal rectangle is set before the maximized state, so that the window has it to return
  // to.
  window->setGeometry(p.Normal);
  if (p.ShowCmd == 3)
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
  else
    window->setWindowState(window->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

void SaveWindowPlacement(QWidget* window) {
  if (!window) return;
  WWindowPlacement p;
  p.ShowCmd = window->isMaximized() ? 3 : 1;
  // While maximized or minimized, geometry() is not the rectangle to restore, so the normal one is
  // stored.
  p.Normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry()
                                                            : window->geometry();
  if (!p.Normal.isValid()) p.Normal = window->geometry();
  WriteWindowPlacement(p);
}
