#pragma once
// F1 opens the manual at the help context of the part of the window that
// has the keyboard: the nearest widget from the focus outwards that carries
// one (a dialog its own; in the main window the toolbar or the navigator),
// as the form's Help does; with none, the manual's contents.
class QWidget;

// Gives `window` its F1 key; `context` (when above 0) is the window's own
// help context.
void InstallHelpKey(QWidget* window, int context = 0);
// Gives a part of a window a help context of its own.
void SetHelpContext(QWidget* part, int context);
// The help context F1 opens from `focus` inside `window`; 0 for none.
int HelpContextAt(const QWidget* focus, const QWidget* window);
