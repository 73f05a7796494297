#pragma once
// File names as the choosers show and take them. A name need not be UTF-8:
// such a byte is shown as U+FFFD, and a name typed with U+FFFD in it is the
// entry shown so. Paths here are in the viewer's own form (PathToQString).
#include <QString>
#include <QStringList>

// A path or name as it is shown: each byte that is not UTF-8 as U+FFFD.
QString ShownPath(const QString& path);

// `name` in `folder`.
QString PathIn(const QString& folder, const QString& name);
// The order of a chooser's names: by name without regard to case, then by
// case.
bool NameBefore(const QString& a, const QString& b);

// True when the name matches one of the file patterns, case-folded ("*" any
// run of letters, "?" any one): the patterns of a chooser's file type or of
// a folder list's mask. A name's byte that is not UTF-8 (a lone surrogate
// here) matches only "*" or "?".
bool NameMatchesAny(const QStringList& foldedPatterns, const QString& name);
// Each pattern of a ';'-separated list, trimmed and case-folded.
QStringList FoldedPatterns(const QString& list);

struct WDialogFileName {
  QString Path;    // in the viewer's own form; empty when refused
  QString Refusal; // why the name names no one file
};
// The file a path typed in a chooser names (absolute, or relative to the
// working folder). Each part of it that holds a U+FFFD is the one entry of
// its folder that is shown so (its bytes); a part that no entry matches is
// kept as given (a new name typed), and one that several match is refused
// rather than guessed.
WDialogFileName PathFromShown(const QString& typed);
