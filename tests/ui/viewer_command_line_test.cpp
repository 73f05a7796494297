// The built viewer's command line as a user at a terminal meets it: what
// "--help" says about starting without a file matches the option that
// decides it, and a second file on the line is named as not opened.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "tests/ui/qt_app.h"
#include "ui/dialogs/options_dialog.h"

namespace {

const QString kQuillomar = QStringLiteral(QM_QUILLOMAR_PATH);
const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

// The viewer started with a scratch home of its own, as on a first run.
class ViewerCommandLine : public ::testing::Test {
protected:
  QTemporaryDir home;
  QProcess viewer;
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("TMPDIR"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    viewer.setProcessEnvironment(env);
  }
  void TearDown() override {
    if (viewer.state() != QProcess::NotRunning) {
      viewer.kill();
      viewer.waitForFinished();
    }
  }
};

TEST_F(ViewerCommandLine, HelpSaysTheLastFileOpensAgainUnderItsOption) {
  TestApp();
  WTestEnvironment env;
  TOptionsDlg dialog;
  const QString option = dialog.cbLoadLastFile->text().remove(QLatin1Char('&'));
  viewer.start(kQuillomar, {QStringLiteral("--help")});
  ASSERT_TRUE(viewer.waitForFinished());
  EXPECT_EQ(viewer.exitCode(), 0);
  const QString help = QString::fromUtf8(viewer.readAllStandardOutput()).simplified();
  EXPECT_TRUE(help.contains(QStringLiteral("Without FILE it opens the file of the last run again")))
      << help.toStdString();
  EXPECT_TRUE(help.contains(QLatin1Char('"') + option + QLatin1Char('"'))) << option.toStdString();
  EXPECT_FALSE(help.contains(QStringLiteral("starts empty. ")));
}

TEST_F(ViewerCommandLine, ASecondFileIsNamedAsNotOpened) {
  const QString second = home.filePath(QStringLiteral("second.ged"));
  const QString third = home.filePath(QStringLiteral("third.ged"));
  viewer.start(kQuillomar, {kSample, second, third});
  ASSERT_TRUE(viewer.waitForStarted());
  // Said before the window opens; the viewer then runs on with the first.
  QByteArray said;
  viewer.setReadChannel(QProcess::StandardError);
  while (!said.contains('\n') && viewer.waitForReadyRead()) said += viewer.readAllStandardError();
  EXPECT_EQ(QString::fromUtf8(said.left(said.indexOf('\n') + 1)),
            QStringLiteral("quillomar: only one file is opened: %1 (not opened: %2, %3)\n").arg(kSample, second, third));
  EXPECT_EQ(viewer.state(), QProcess::Running);
}

} // namespace
