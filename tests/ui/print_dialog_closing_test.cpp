// Closing the print dialog while a report is laid out behind its wait
// window (the window's close button, or Escape) leaves it open and the work
// whole; once the work is done, closing closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <functional>
#include <memory>
#include <string>

#include "model/analysis/list_columns.h"
#include "model/host.h"
#include "model/wait.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/print_dialog.h"

namespace {

// Lets the window's messages run and, at the first of them, does what the
// user does.
class UserDuringWork : public WHost {
public:
  explicit UserDuringWork(std::function<void()> act) : act_(std::move(act)) {}
  void PumpMessages() override {
    if (Pumps++ == 0) act_();
  }
  int Pumps = 0;

private:
  std::function<void()> act_;
};

TEST(PrintDialogClosing, ClosingWhileAReportIsLaidOutKeepsTheDialog) {
  WTestEnvironment env;
  qmtest::DefaultNameOptions names;
  qmtest::FakeCollection c;
  const std::int32_t john = c.Person("John /Smith/", 'M').Born("1 JAN 1900", "Leeds").Number;
  for (int i = 0; i < 600; ++i)
    c.Person("Person" + std::to_string(i) + " /Many/", 'M').Born("1 JAN 1900", "Leeds, Yorkshire, England");
  WListColumns columns(&c, "List");
  columns.SetColumnSpec("1,7");
  const struct {
    const char* how;
    std::function<void(QDialog&)> close;
  } ways[] = {
      {"close button", [](QDialog& d) { d.close(); }},
      {"Escape", [](QDialog& d) {
         QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
         QApplication::sendEvent(&d, &press);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    TPrintDlg dialog;
    dialog.SetPrintPage(5); // the List report
    dialog.SetPrintSubject(&c, john, 0);
    dialog.SetPrintIterators(nullptr, nullptr);
    dialog.SetPrintFileName(QStringLiteral("/data/family.ged"));
    dialog.SetPrintColumns(&columns, nullptr);
    dialog.SetPrintHighlighter(nullptr);
    dialog.show();
    UserDuringWork user([&] { way.close(dialog); });
    SetHost(&user);
    dialog.butPreviewClick();
    SetHost(nullptr);
    InstallQtHooks();
    EXPECT_GT(user.Pumps, 1) << "the layout went on after the close";
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.isEnabled());
    EXPECT_EQ(WaitDepth(), 0);
    EXPECT_EQ(env.prompts.ModalCount, 1) << "the preview was shown";
    env.prompts.ModalCount = 0;
    way.close(dialog);
    EXPECT_FALSE(dialog.isVisible()) << "idle, it closes";
  }
}

} // namespace
