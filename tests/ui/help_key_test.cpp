// F1 opens the manual at the help context of the form (or the part of the
// main window) that has the keyboard, as its Help does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <memory>

#include "model/analysis/list_columns.h"
#include "platform/qt/help_service.h"
#include "readers/gedcom/ged_collection.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/export_islands_dialog.h"
#include "ui/dialogs/list_columns_dialog.h"
#include "ui/dialogs/options_dialog.h"
#include "ui/dialogs/self_viewing_wizard.h"
#include "ui/window/main_window.h"
#include "ui/window/navigator.h"
#include "ui/window/viewer_profile.h"

namespace {

// Records what the manual is asked for: a context, or -1 for the contents.
class RecordingHelp : public WHelpService {
public:
  std::vector<int> Asked;
  WHelpResult ShowContext(int context) override {
    Asked.push_back(context);
    return WHelpResult::Opened;
  }
  WHelpResult ShowTopic(const QString& topic) override {
    Asked.push_back(topic == QLatin1String("MainTopic") ? -1 : -2);
    return WHelpResult::Opened;
  }
};

// F1 pressed where the keyboard is in a shown, active window.
void PressF1In(QWidget& window, QWidget* focus = nullptr) {
  window.show();
  QApplication::setActiveWindow(&window);
  if (focus) focus->setFocus();
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
  QTest::keyClick(target, Qt::Key_F1);
}

class HelpKeyTest : public ::testing::Test {
protected:
  WTestEnvironment env;
  RecordingHelp help;
  void SetUp() override { SetHelp(&help); }
  void TearDown() override { SetHelp(nullptr); }
};

TEST_F(HelpKeyTest, EachDialogOpensItsOwnPage) {
  qmtest::FakeCollection c;
  c.Kind() = 1;
  c.Person("Ann /Smith/", 'F');
  WListColumns set{&c, "List"};
  set.SetColumnSpec("1,2,7");
  const std::string source = QDir(env.Path()).filePath("family.ged").toStdString();
  env.WriteFile("family.ged", "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Smith/\n0 TRLR\n");
  WGEDCollection gedcom{source};
  ASSERT_TRUE(gedcom.Open());
  const struct {
    const char* Form;
    std::function<std::unique_ptr<QWidget>()> Make;
    int Context;
  } cases[] = {
      {"Options", [] { return std::make_unique<TOptionsDlg>(); }, 2040},
      {"List Columns", [&] { return std::make_unique<TdlgListColumns>(nullptr, set); }, 2050},
      {"the wizard",
       [&] {
         WSelfViewingRequest request;
         request.Collection = &gedcom;
         request.Individual = 1;
         request.FileName = QString::fromStdString(source);
         return std::make_unique<TdlgCreateSelfX>(nullptr, request);
       },
       2000},
      {"Export Islands",
       [&] { return std::make_unique<TExportIslandDialog>(nullptr, QString::fromStdString(source), &gedcom); }, 1700},
  };
  for (const auto& k : cases) {
    help.Asked.clear();
    std::unique_ptr<QWidget> form = k.Make();
    PressF1In(*form);
    EXPECT_EQ(help.Asked, std::vector<int>{k.Context}) << k.Form;
  }
}

// In the main window the toolbar and the navigator have pages of their own;
// elsewhere F1 opens the contents, as Help > User Manual does.
TEST_F(HelpKeyTest, TheMainWindowsPartsOpenTheirPages) {
  TDiziAppForm w(WViewerProfile::Quillomar(), {});
  w.resize(1280, 800);
  auto* bar = w.findChild<QToolBar*>(QStringLiteral("MainToolBar"));
  ASSERT_NE(bar, nullptr);
  bar->setFocusPolicy(Qt::StrongFocus);
  QWidget* navigator = w.findChild<WIndScroll*>(QStringLiteral("IndScroll"));
  ASSERT_NE(navigator, nullptr);
  navigator->setFocusPolicy(Qt::StrongFocus);
  QWidget* tabs = w.NBMain();
  tabs->setFocusPolicy(Qt::StrongFocus);
  const struct {
    const char* Part;
    QWidget* Focus;
    int Context;
  } cases[] = {{"the toolbar", bar, 2060}, {"the navigator", navigator, 2070}, {"a tab", tabs, -1}};
  for (const auto& k : cases) {
    help.Asked.clear();
    PressF1In(w, k.Focus);
    ASSERT_EQ(QApplication::focusWidget(), k.Focus) << k.Part;
    EXPECT_EQ(help.Asked, std::vector<int>{k.Context}) << k.Part;
  }
}

} // namespace
