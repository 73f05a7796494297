#pragma once
// Opening a written file in the desktop's viewer for its type, noticing
// when there is none.
#include <QString>

// Runs `program` (the desktop's opener) on the file and waits up to
// `waitMs` for its answer, painting meanwhile. False when the opener cannot
// be started, fails or ends with a non-zero status (no viewer for the
// type); true when it succeeds or is still running when the wait ends (an
// opener that runs the viewer itself in the foreground). The viewer is
// never stopped by this program.
bool OpenInDefaultViewer(const QString& file, const QString& program = QStringLiteral("xdg-open"),
                         int waitMs = 3000);
