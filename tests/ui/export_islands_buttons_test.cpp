// The island export dialog's buttons clicked as a user clicks them: the
// three selection buttons, and closing the dialog while it writes (Cancel,
// or the window's own close), which keeps it open and ends the export
// before the next island; once it is idle, Cancel closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "model/host.h"
#include "readers/gedcom/ged_collection.h"
#include "tests/ui/left_click.h"
#include "tests/ui/qt_app.h"
#include "ui/dialogs/export_islands_dialog.h"

namespace {

namespace fs = std::filesystem;

// Three islands, biggest first: the Smith couple, then Ann /Lee/ and
// Bo /Orr/ on their own.
std::string ThreeIslands() {
  std::string text = "0 HEAD\n1 CHAR ANSI\n";
  const char* const names[] = {"Al /Smith/", "Bea /Smith/", "Ann /Lee/", "Bo /Orr/"};
  for (int i = 0; i < 4; ++i) {
    text += "0 @I" + std::to_string(i + 1) + "@ INDI\n1 NAME " + names[i] + "\n";
    if (i < 2) text += "1 FAMS @F1@\n";
  }
  return text + "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n0 TRLR\n";
}

// Lets the window's messages run as the export does, and on the export's
// second look at them does what the user does then.
class UserAtSecondIsland : public WHost {
public:
  UserAtSecondIsland(WHost& outer, std::function<void()> act) : outer_(outer), act_(std::move(act)) {}
  void PumpMessages() override {
    outer_.PumpMessages();
    if (++pumps_ == 2) act_();
  }
  int pumps_ = 0;

private:
  WHost& outer_;
  std::function<void()> act_;
};

QPushButton* ButtonOf(QWidget& dialog, const QString& caption) {
  for (QPushButton* b : dialog.findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

std::set<std::string> GedcomFilesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == ".ged") names.insert(e.path().filename().string());
  return names;
}

// The dialog over a file of the three islands, shown.
struct ThreeIslandDialog {
  WTestEnvironment env;
  fs::path root{env.Path().toStdString()};
  std::string source = (root / "family.ged").string();
  bool written = (std::ofstream(source, std::ios::binary) << ThreeIslands(), true);
  WGEDCollection collection{source};
  bool opened = collection.Open();
  TExportIslandDialog dialog{nullptr, QString::fromStdString(source), &collection};
};

TEST(ExportIslandsButtons, ClosingWhileItWritesEndsTheExportAndKeepsTheDialog) {
  for (const bool byCancelButton : {true, false}) {
    SCOPED_TRACE(byCancelButton ? "Cancel button" : "window closed");
    ThreeIslandDialog f;
    ASSERT_TRUE(f.opened);
    TExportIslandDialog& dialog = f.dialog;
    const fs::path& root = f.root;
    dialog.BaseNameEdit()->setText("out");
    dialog.show();
    QPushButton* cancel = ButtonOf(dialog, QStringLiteral("Cancel"));
    ASSERT_TRUE(cancel);

    WHost& outer = Host();
    UserAtSecondIsland user(outer, [&] {
      if (byCancelButton) {
        EXPECT_TRUE(cancel->isEnabled()) << "Cancel stays usable while the export runs";
        qmtest::LeftClick(cancel);
      } else {
        dialog.close();
      }
    });
    SetHost(&user);
    dialog.ExportButtonExecute();
    SetHost(&outer);

    EXPECT_EQ(user.pumps_, 2) << "the export stopped at the second island";
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    EXPECT_FALSE(dialog.IsExporting());
    // The biggest island was written; the second and third were not.
    EXPECT_EQ(GedcomFilesIn(root), (std::set<std::string>{"family.ged", "out-Al  Smith.ged"}));

    // Idle again, Cancel closes it.
    qmtest::LeftClick(cancel);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

TEST(ExportIslandsButtons, SelectAllNoneAndReverseTickTheirIslands) {
  ThreeIslandDialog f;
  ASSERT_TRUE(f.opened);
  TExportIslandDialog& dialog = f.dialog;
  dialog.show();
  QTreeWidget* list = dialog.IslandList();
  ASSERT_EQ(list->topLevelItemCount(), 3);
  const auto ticks = [list] {
    std::string t;
    for (int i = 0; i < list->topLevelItemCount(); ++i) t += list->topLevelItem(i)->checkState(0) == Qt::Checked ? 'x' : '-';
    return t;
  };
  qmtest::LeftClick(ButtonOf(dialog, QStringLiteral("Select None")));
  EXPECT_EQ(ticks(), "---");
  EXPECT_FALSE(dialog.ExportButton()->isEnabled());
  list->topLevelItem(1)->setCheckState(0, Qt::Checked);
  qmtest::LeftClick(ButtonOf(dialog, QStringLiteral("Reverse")));
  EXPECT_EQ(ticks(), "x-x");
  qmtest::LeftClick(ButtonOf(dialog, QStringLiteral("Select All")));
  EXPECT_EQ(ticks(), "xxx");
  EXPECT_TRUE(dialog.ExportButton()->isEnabled());
}

} // namespace
