#pragma once
// Opening a written file in the desktop's viewer for its type, noticing
// when there is none.
#include <QString>
#include <functional>

class QProcess;

// Starts `program` (the desktop's opener) on the file and returns at once.
// When the opener cannot be started, crashes or ends with a non-zero status
// (no viewer for the type), `failed` runs from the event loop, however long
// the opener took to give up; not when the file went to the desktop's
// default application for its type, which then ended with a failure of its
// own. The viewer is never stopped by this program.
// Answers the opener's process, which deletes itself once it has ended and
// `failed` has run; null when it could not be started (`failed` has then
// already run).
QProcess* OpenInDefaultViewer(const QString& file, std::function<void()> failed,
                              const QString& program = QStringLiteral("xdg-open"));
