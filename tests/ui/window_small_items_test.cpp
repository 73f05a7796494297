// What a user meets around the window: the quick-find field without a
// file, and the look of an error message.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "tests/ui/qt_app.h"
#include "ui/window/main_window.h"
#include "ui/services/prompt_service.h"
#include "ui/window/viewer_profile.h"

namespace {

const QString kSample = QStringLiteral(QM_SOURCE_DIR "/samples/tarnwick.ged");

// With no file open the toolbar's "Find Index:" field takes no typing; with
// one it does.
TEST(FindIndexField, TakesTypingOnlyWithAFileOpen) {
  WTestEnvironment env;
  TDiziAppForm w(WViewerProfile::Quillomar(), {});
  w.resize(1280, 800);
  w.show();
  QApplication::setActiveWindow(&w);
  w.IdleUpdate();
  QLineEdit* field = w.FindField();
  QTest::keyClicks(field, QStringLiteral("smi"));
  EXPECT_EQ(field->text(), QString());
  const QString copy = QDir(env.Path()).filePath("family.ged");
  ASSERT_TRUE(QFile::copy(kSample, copy));
  ASSERT_TRUE(w.OpenGenealogyFile(copy, 0));
  w.IdleUpdate();
  field->setFocus();
  field->selectAll(); // the field shows where the navigator is
  QTest::keyClicks(field, QStringLiteral("smi"));
  EXPECT_EQ(field->text(), QStringLiteral("smi"));
}

// A message that says "Error: ..." comes with the error icon, whichever
// way it is shown; other messages keep the information icon.
TEST(MessageBoxes, AnErrorCarriesTheErrorIcon) {
  WTestEnvironment env;
  WPromptService prompts;
  const struct {
    const char* Text;
    bool Error;
    QMessageBox::Icon Icon;
  } cases[] = {
      {"Error: There is currently no default viewer set up for the file type \"PDF\" your computer.", false,
       QMessageBox::Critical},
      {"Error: starting program x", true, QMessageBox::Critical},
      {"Copy to Clipboard Complete", false, QMessageBox::Information},
  };
  for (const auto& k : cases) {
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&shown] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->icon();
        box->accept();
      }
    });
    if (k.Error) prompts.ShowError(nullptr, QString::fromUtf8(k.Text));
    else prompts.ShowMessage(nullptr, QString::fromUtf8(k.Text));
    EXPECT_EQ(shown, k.Icon) << k.Text;
  }
}

} // namespace
