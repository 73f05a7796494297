// The island export dialog: the list and its ticks, the example name, the
// export with its collisions and its error question, and the island
// restriction put back however the export ends.
#include <gtest/gtest.h>


#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <tuple>

#include "model/islands.h"
#include "readers/gedcom/ged_collection.h"
#include "ui/controls/elided_label.h"
#include "ui/dialogs/export_islands_dialog.h"

#include "tests/ui/qt_app.h"

namespace {

namespace fs = std::filesystem;

// Four islands: the Smith couple (two people, one family), two lone
// people both called Ann /Lee/, and Bo /Q?x/.
const char* const kFixture =
    "0 HEAD\n1 CHAR ANSI\n"
    "0 @I1@ INDI\n1 NAME Al /Smith/\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bea /Smith/\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Lee/\n"
    "0 @I4@ INDI\n1 NAME Ann /Lee/\n"
    "0 @I5@ INDI\n1 NAME Bo /Q?x/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
    "0 TRLR\n";

class ExportIslandsDialog : public testing::Test {
protected:
  void SetUp() override {
    root_ = fs::path(env_.Path().toStdString());
    source_ = (root_ / "family.ged").string();
    std::ofstream(source_, std::ios::binary) << kFixture;
    collection_ = std::make_unique<WGEDCollection>(source_);
    ASSERT_TRUE(collection_->Open());
    dialog_ = std::make_unique<TExportIslandDialog>(nullptr, QString::fromStdString(source_), collection_.get());
  }

  // The island position of an individual.
  int IslandOf(int i) { return CollectionAnalysis(*collection_).GetIslandRankOf(i); }

  WTestEnvironment env_;
  fs::path root_;
  std::string source_;
  std::unique_ptr<WGEDCollection> collection_;
  std::unique_ptr<TExportIslandDialog> dialog_;
};

TEST_F(ExportIslandsDialog, ListsAndTicksEveryIsland) {
  EXPECT_EQ(dialog_->TotalLabel()->text(), "4");
  EXPECT_EQ(dialog_->SelectedTotalLabel()->text(), "4");
  QTreeWidget* list = dialog_->IslandList();
  ASSERT_EQ(list->topLevelItemCount(), 4);
  // The biggest island first: the Smiths, 2 people, 1 family.
  EXPECT_EQ(list->topLevelItem(0)->text(1), "2");
  EXPECT_EQ(list->topLevelItem(0)->text(2), "1");
  EXPECT_EQ(list->topLevelItem(0)->text(3), "Al /Smith/ [1]"); // the display name, with the number
  dialog_->SelectNoneClick();
  EXPECT_EQ(dialog_->SelectedTotalLabel()->text(), "0");
  EXPECT_FALSE(dialog_->ExportButton()->isEnabled());
  list->topLevelItem(2)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(dialog_->SelectedTotalLabel()->text(), "1");
  dialog_->ReverseClick();
  EXPECT_EQ(dialog_->SelectedTotalLabel()->text(), "3");
  EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
  dialog_->SelectAllClick();
  EXPECT_EQ(dialog_->SelectedTotalLabel()->text(), "4");
  EXPECT_TRUE(dialog_->ExportButton()->isEnabled());
}

TEST_F(ExportIslandsDialog, TheExampleFollowsTheOptions) {
  const QString dir = QString::fromStdString(root_.string());
  EXPECT_EQ(dialog_->DirectoryEdit()->text(), dir);
  EXPECT_EQ(dialog_->BaseNameEdit()->text(), "family");
  EXPECT_EQ(dialog_->ExampleLabel()->FullText(), dir + "/family-Al  Smith.ged");
  auto* naming = qobject_cast<QGroupBox*>(dialog_->Options()->button(0)->parentWidget());
  ASSERT_NE(naming, nullptr);
  EXPECT_EQ(naming->title(), "Make each new GEDCOM unique by");
  dialog_->Options()->button(0)->click();
  EXPECT_EQ(dialog_->ExampleLabel()->FullText(), dir + "/family-1.ged");
  dialog_->IslandList()->setCurrentItem(dialog_->IslandList()->topLevelItem(IslandOf(5) - 1));
  dialog_->Options()->button(1)->click();
  EXPECT_EQ(dialog_->ExampleLabel()->FullText(), dir + "/family-Bo  Q x.ged");
}

// A base name far longer than the dialog is wide: the example ends in
// "...", shows whole in its tooltip, and the dialog keeps its width.
TEST_F(ExportIslandsDialog, ALongExampleIsElidedAndTheDialogKeepsItsWidth) {
  dialog_->show();
  const int width = dialog_->width();
  const QString base = QString(300, QLatin1Char('x'));
  dialog_->BaseNameEdit()->setText(base);
  QApplication::processEvents();
  WElidedLabel* example = dialog_->ExampleLabel();
  EXPECT_EQ(dialog_->width(), width);
  EXPECT_LE(dialog_->minimumSizeHint().width(), width);
  EXPECT_TRUE(example->FullText().endsWith(base + "-Al  Smith.ged"));
  EXPECT_TRUE(example->text().endsWith(QStringLiteral("\u2026")) || example->text().endsWith(QStringLiteral("...")))
      << example->text().toStdString();
  EXPECT_LE(example->fontMetrics().horizontalAdvance(example->text()), example->contentsRect().width());
  EXPECT_EQ(example->toolTip(), example->FullText());
  dialog_->BaseNameEdit()->setText(QStringLiteral("f"));
  QApplication::processEvents();
  EXPECT_EQ(example->text(), example->FullText());
  EXPECT_TRUE(example->toolTip().isEmpty());
}

TEST_F(ExportIslandsDialog, ExportWritesEveryTickedIsland) {
  dialog_->BaseNameEdit()->clear();
  dialog_->ExportButtonExecute();
  EXPECT_EQ(env_.prompts.Messages.back(), "Please enter a base file name");
  EXPECT_FALSE(fs::exists(root_ / "-Al  Smith.ged"));

  dialog_->BaseNameEdit()->setText("out");
  dialog_->IslandList()->topLevelItem(IslandOf(5) - 1)->setCheckState(0, Qt::Unchecked);
  // The window had an island chosen: it has it again afterwards.
  WCollectionAnalysis& a = CollectionAnalysis(*collection_);
  a.SelectIsland(IslandOf(5));
  dialog_->ExportButtonExecute();
  EXPECT_EQ(a.SelectedIslandPosition(), IslandOf(5));
  EXPECT_EQ(a.GetViewCount(), 1);
  EXPECT_TRUE(dialog_->CompleteLabel()->isVisibleTo(dialog_.get()));
  EXPECT_FALSE(dialog_->IsExporting());

  // The two Ann Lee islands: the later one gets its island number.
  const int second = std::max(IslandOf(3), IslandOf(4));
  EXPECT_TRUE(fs::exists(root_ / "out-Al  Smith.ged"));
  EXPECT_TRUE(fs::exists(root_ / "out-Ann  Lee.ged"));
  EXPECT_TRUE(fs::exists(root_ / ("out-Ann  Lee(" + std::to_string(second) + ").ged")));
  EXPECT_FALSE(fs::exists(root_ / "out-Bo  Q x.ged"));
  WGEDCollection smiths((root_ / "out-Al  Smith.ged").string());
  ASSERT_TRUE(smiths.Open());
  EXPECT_EQ(smiths.GetIndividualCount(), 2);
  EXPECT_EQ(smiths.GetMarriageCount(), 1);

  // Exporting again overwrites the files of the earlier export.
  dialog_->ExportButtonExecute();
  EXPECT_FALSE(fs::exists(root_ / ("out-Ann  Lee(" + std::to_string(second) + ")(" + std::to_string(second) +
                                   ").ged")));
}

// "Exporting Complete" and the progress row come and go without moving the
// list or the options above them, and the names written do not widen it.
TEST_F(ExportIslandsDialog, TheListStaysPutWhileTheProgressRowChanges) {
  dialog_->BaseNameEdit()->setText("a base name long enough to make the file names wider than the dialog");
  dialog_->show();
  const auto places = [this] {
    dialog_->layout()->activate();
    return std::tuple(dialog_->IslandList()->geometry(), dialog_->ExportButton()->geometry(), dialog_->size());
  };
  const auto before = places();
  dialog_->ExportButtonExecute();
  ASSERT_TRUE(dialog_->CompleteLabel()->isVisible());
  EXPECT_EQ(places(), before);
  dialog_->CompleteLabel()->hide(); // as its timer does
  EXPECT_EQ(places(), before);
}

TEST_F(ExportIslandsDialog, AFailedIslandAsksWhetherToGoOn) {
  dialog_->DirectoryEdit()->setText(QString::fromStdString((root_ / "missing").string()));
  env_.prompts.YesNoAnswers = {true, false};
  dialog_->ExportButtonExecute();
  // Asked for the first two islands; No ended the export there.
  ASSERT_EQ(env_.prompts.Messages.size(), 2);
  EXPECT_EQ(env_.prompts.LastCaption, "Export Island Error");
  EXPECT_TRUE(env_.prompts.Messages[0].startsWith("There was an error in exporting island:\r" +
                                                  QString::fromStdString((root_ / "missing").string()) + "/family-"));
  EXPECT_TRUE(env_.prompts.Messages[0].endsWith("\rDo you want to continue exporting the other islands?"));
  EXPECT_FALSE(CollectionAnalysis(*collection_).IslandSelected());
  EXPECT_EQ(CollectionAnalysis(*collection_).GetViewCount(), 5);
  EXPECT_TRUE(dialog_->ExportButton()->isEnabled());
}

} // namespace
