#include "platform/qt/file_viewer.h"

#include "platform/desktop_association.h"

#include <QMimeDatabase>
#include <QObject>
#include <QProcess>

namespace {
// xdg-open ends with 4 both when the desktop's own opener found no program
// and when the program it handed the file to (and waited for, under a bare
// window manager) ended with a failure of its own; that second end, after
// the viewer showed the file, is no missing viewer. The type had a viewer
// when the desktop names a default application for it.
bool HandedOver(const QString& file, int code) {
  if (code != 4) return false;
  const QString type = QMimeDatabase().mimeTypeForFile(file).name();
  return !DesktopDefaultApplication(type.toStdString()).empty();
}
} // namespace

QProcess* OpenInDefaultViewer(const QString& file, std::function<void()> failed, const QString& program) {
  // Not owned by anything: a QProcess kills its child when destroyed, and an
  // opener that shows the viewer itself must outlive the window that asked
  // (and the program). It deletes itself once the opener ends.
  auto* process = new QProcess;
  process->setProgram(program);
  process->setArguments({file});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::finished, process, [process, failed, file](int code, QProcess::ExitStatus status) {
    if ((status != QProcess::NormalExit || (code != 0 && !HandedOver(file, code))) && failed) failed();
    process->deleteLater();
  });
  process->start();
  if (!process->waitForStarted(-1)) {
    delete process;
    if (failed) failed();
    return nullptr;
  }
  return process;
}
