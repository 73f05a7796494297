#pragma once
// Qt's file dialogs and folder lists read names as UTF-8 only: a byte that
// is not UTF-8 shows in them as U+FFFD, and the name they answer for such a
// file names no file at all. These turn a path of the viewer's own form
// (PathToQString) into the one such a dialog shows, and the one it answers
// back into the file it came from.
#include <QString>

// A path as Qt's dialogs show it: each byte that is not UTF-8 as U+FFFD.
QString PathForQtDialog(const QString& path);

struct WDialogFileName {
  QString Path;    // in the viewer's own form; empty when refused
  QString Refusal; // why the name names no one file
};
// The file a path answered by a Qt dialog names. Each part of it that holds
// a U+FFFD is the one entry of its folder that Qt shows so (its bytes); a
// part that no entry matches is kept as given (a new name typed), and one
// that several match is refused rather than guessed.
WDialogFileName PathFromQtDialog(const QString& answered);
