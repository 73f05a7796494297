#include "platform/qt/file_viewer.h"

#include <QObject>
#include <QProcess>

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
  QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
    if ((status != QProcess::NormalExit || code != 0) && failed) failed();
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
