#include "platform/qt/file_viewer.h"

#include <QEventLoop>
#include <QObject>
#include <QProcess>
#include <QTimer>

bool OpenInDefaultViewer(const QString& file, const QString& program, int waitMs) {
  // Not owned by anything: a QProcess kills its child when destroyed, and an
  // opener that shows the viewer itself must outlive this call (and the
  // program). It deletes itself once the opener ends.
  auto* process = new QProcess;
  process->setProgram(program);
  process->setArguments({file});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  enum { Running, Succeeded, Failed } outcome = Running;
  {
    QEventLoop loop;
    QObject scope; // ends the connections below with this block
    QObject::connect(process, &QProcess::finished, &scope, [&](int code, QProcess::ExitStatus status) {
      outcome = status == QProcess::NormalExit && code == 0 ? Succeeded : Failed;
      loop.quit();
    });
    QObject::connect(process, &QProcess::errorOccurred, &scope, [&](QProcess::ProcessError error) {
      if (error != QProcess::FailedToStart) return;
      outcome = Failed;
      loop.quit();
    });
    QTimer::singleShot(waitMs, &scope, [&loop] { loop.quit(); });
    process->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (outcome != Running || process->state() == QProcess::NotRunning) {
    delete process;
    return outcome == Succeeded;
  }
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  return true;
}
