// The File Search page: the folder check, a search with and without
// conditions, clicking results, the log, Stop, and the window closing
// in the middle of a search.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>

#include "ui/conditions/condition_editor.h"
#include "ui/controls/elided_label.h"
#include "ui/window/main_window.h"
#include "ui/panels/file_search_panel.h"

#include "tests/ui/qt_app.h"

namespace {

namespace fs = std::filesystem;

// Writes `count` women numbered from 1 and then one man numbered count + 1. With a count of 2 the
// file holds women I1 and I2 and man I3, so a search for women must find exactly `count` people
// and pass over the last one.
void WriteWomen(const fs::path& path, int count, const char* surname) {
  std::ofstream out(path, std::ios::binary);
  out << "0 HEAD\n1 CHAR ANSI\n";
  for (int i = 1; i <= count; ++i) out << "0 @I" << i << "@ INDI\n1 NAME Jo /" << surname << "/\n1 SEX F\n";
  out << "0 @I" << count + 1 << "@ INDI\n1 NAME Al /" << surname << "/\n1 SEX M\n0 TRLR\n";
}

// Builds a small tree for each test: a.ged with two women, sub/b.ged with one, and a project file
// sub/broken.tmg that holds nothing but a version line. The panel is wired to recording callbacks
// in place of a main window, so a test can check which files were opened, which people were shown
// and which status texts were sent.
class FileSearchPanel : public testing::Test {
protected:
  void SetUp() override {
    root_ = fs::path(env_.Path().toStdString()) / "tree";
    fs::create_directories(root_ / "sub");
    WriteWomen(root_ / "a.ged", 2, "Ash");
    WriteWomen(root_ / "sub" / "b.ged", 1, "Birch");
    std::ofstream(root_ / "sub" / "broken.tmg") << "TMG Version 4.0\r\n";
    // The link leads from "sub" back to the root of the tree. A search that followed it would meet
    // a.ged again under sub/up, and the exact lists expected below would fail.
    fs::create_directory_symlink("..", root_ / "sub" / "up");
    // The first callback records the path and returns true, which reports the file as opened; the
    // later click tests depend on that.
    panel_.SetHost({[this](const QString& p) {
                      opened_ << p;
                      return true;
                    },
                    [] { return false; }, [this](int n) { shown_.push_back(n); },
                    [this](const QString& t) { status_ << t; }});
    panel_.PathBox()->setEditText(QString::fromStdString(root_.string()));
  }

  // Row texts in display order. File rows hold a path relative to the searched folder, person rows
  // start with three spaces.
  QStringList Lines() const {
    QStringList lines;
    for (int i = 0; i < panel_.ResultList()->count(); ++i) lines << panel_.ResultList()->item(i)->text();
    return lines;
  }

  // Declared before the panel, so the environment is set up before the panel is constructed and
  // outlives it.
  WTestEnvironment env_;
  fs::path root_;
  TFileSearchPanel panel_;
  QStringList opened_, status_;
  std::vector<int> shown_;
};

TEST_F(FileSearchPanel, AMissingFolderIsRefused) {
  const QString missing = QString::fromStdString((root_ / "nowhere").string());
  panel_.PathBox()->setEditText(missing);
  // Editing the text is enough to store the folder; this is checked before the search has had a
  // chance to refuse it.
  EXPECT_EQ(WOptions::GetOption(WOptions::Finddir), missing.toStdString());
  panel_.ActFileSearchButtonExecute();
  EXPECT_EQ(env_.prompts.Messages,
            QStringList{"The directory \r" + missing + "\rdoesn't exist.  Please enter a valid directory."});
  EXPECT_EQ(panel_.ResultList()->count(), 0);
}

TEST_F(FileSearchPanel, ListsFilesAndOpensThemOnClick) {
  panel_.SubfoldersBox()->setChecked(false);
  panel_.ActFileSearchButtonExecute();
  EXPECT_EQ(Lines(), QStringList{"a.ged"});
  panel_.SubfoldersBox()->setChecked(true);
  panel_.ActFileSearchButtonExecute();
  // The second search replaces the first one's rows instead of adding to them. Without conditions
  // the damaged project is listed like the other files.
  EXPECT_EQ(Lines(), (QStringList{"a.ged", "sub/b.ged", "sub/broken.tmg"}));
  EXPECT_EQ(panel_.CountLabel()->FullText(), "3 Items");
  // Idle again: Find on, Stop off, the gauge hidden, the status cleared.
  EXPECT_TRUE(panel_.FindButton()->isEnabled());
  EXPECT_FALSE(panel_.StopButton()->isEnabled());
  EXPECT_FALSE(panel_.Gauge()->isVisibleTo(&panel_));
  EXPECT_TRUE(panel_.SubfoldersBox()->isVisibleTo(&panel_));
  // The status shows the full path, unlike the relative one in the list.
  EXPECT_TRUE(status_.contains(QString::fromStdString((root_ / "sub" / "b.ged").string())));
  EXPECT_EQ(status_.back(), QString());
  // Rows count from 0, so this is sub/b.ged. A file row opens the file without moving to a person,
  // hence the empty shown_.
  panel_.lbFindinFilesClick(1);
  EXPECT_EQ(opened_, QStringList{QString::fromStdString((root_ / "sub" / "b.ged").string())});
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FileSearchPanel, ConditionsListMatchesAndLogReaderErrors) {
  panel_.Editor()->SetHLStrings("+17:F");
  // Checks that the editor took the condition. Had it been dropped, the search would list files
  // alone and the later failures would be misleading.
  ASSERT_EQ(panel_.Editor()->HLStrings(), "+17:F");
  panel_.ActFileSearchButtonExecute();
  EXPECT_EQ(Lines(), (QStringList{"a.ged", "   Ash, Jo, ", "   Ash, Jo, ", "sub/b.ged", "   Birch, Jo, "}));
  // Counts the people and not the file headings: five rows, but 2 + 1 = 3 items.
  EXPECT_EQ(panel_.CountLabel()->FullText(), "3 Items");
  // The damaged project: a line in the log, no message box.
  EXPECT_TRUE(panel_.Log()->toPlainText().startsWith("sub/broken.tmg: ")) << panel_.Log()->toPlainText().toStdString();
  EXPECT_TRUE(env_.prompts.Messages.isEmpty());
  // A person line opens the file and goes to the person; a second person
  // of the same file only moves.
  panel_.lbFindinFilesClick(1);
  panel_.lbFindinFilesClick(2);
  EXPECT_EQ(opened_, QStringList{QString::fromStdString((root_ / "a.ged").string())});
  // These are the people's numbers in the file, not rows. The two agree here because the heading
  // of a.ged takes row 0.
  EXPECT_EQ(shown_, (std::vector<int>{1, 2}));
}

// A freshly added condition is still incomplete, so it blocks Find; with no conditions at all the
// search is allowed.
TEST_F(FileSearchPanel, FindNeedsAWholeCondition) {
  EXPECT_TRUE(panel_.FindButton()->isEnabled());
  panel_.Editor()->AddButton()->click();
  EXPECT_EQ(panel_.Editor()->GetConditionCount(), 1);
  EXPECT_FALSE(panel_.FindButton()->isEnabled());
  panel_.Editor()->DeleteButton()->click();
  EXPECT_TRUE(panel_.FindButton()->isEnabled());
}

TEST_F(FileSearchPanel, StopEndsTheSearch) {
  // Large enough for the search to be still inside this file when the stop arrives.
  WriteWomen(root_ / "big.ged", 400, "Big");
  panel_.Editor()->SetHLStrings("+17:F");
  // Stop is pressed as soon as the big file is being searched.
  panel_.SetHost({{}, {}, {}, [this](const QString& t) {
                    // The zero timer queues the press, so it runs when the search next handles
                    // events and not inside this status callback. The other three callbacks can
                    // stay empty because no result is clicked.
                    if (t.endsWith("big.ged")) QTimer::singleShot(0, &panel_, [this] { panel_.butStopFindClick(); });
                  }});
  panel_.ActFileSearchButtonExecute();
  // a.ged: heading and 2; big.ged: heading and its first 99 women.
  EXPECT_EQ(panel_.ResultList()->count(), 3 + 1 + 99);
  // Two women from a.ged and 99 from big.ged. The files in "sub" are not reached.
  EXPECT_EQ(panel_.CountLabel()->FullText(), "101 Items");
  EXPECT_TRUE(panel_.FindButton()->isEnabled());
  EXPECT_FALSE(panel_.StopButton()->isEnabled());
}

// At the side panel's starting width (150 pixels) a four-digit count
// shows whole, inside the panel.
TEST_F(FileSearchPanel, ACountOfThousandsShowsWholeAtTheStartingWidth) {
  // Together with the two women of a.ged and the one of sub/b.ged this makes 1203.
  WriteWomen(root_ / "big.ged", 1200, "Big");
  panel_.Editor()->SetHLStrings("+17:F");
  panel_.resize(150, 600);
  panel_.show();
  panel_.ActFileSearchButtonExecute();
  WElidedLabel* count = panel_.CountLabel();
  EXPECT_EQ(count->FullText(), "1203 Items");
  // text() is what the label displays and FullText() the uncut string, so equality means that
  // nothing was elided. The width checks after it catch a label that is cut off by its own edge or
  // by the panel's.
  EXPECT_EQ(count->text(), count->FullText());
  EXPECT_GE(count->width(), count->fontMetrics().horizontalAdvance(count->FullText()));
  EXPECT_LE(count->geometry().right(), count->parentWidget()->width());
  // "Search sub-directories" (hidden while the search ran) is whole too.
  QCheckBox* subfolders = panel_.SubfoldersBox();
  EXPECT_TRUE(subfolders->isVisible());
  EXPECT_GE(subfolders->width(), subfolders->sizeHint().width());
  EXPECT_LE(subfolders->geometry().right(), subfolders->parentWidget()->width());
}

// The search call does not return until the search is over, yet it handles events on the way. The
// window can therefore be closed underneath it, and the search has to end itself and come back
// cleanly to its caller.
TEST(FileSearchInWindow, ClosingTheWindowStopsTheSearch) {
  WTestEnvironment env;
  const fs::path root = fs::path(env.Path().toStdString()) / "tree";
  fs::create_directories(root);
  // Starting at 100 gives the names f100 to f129 the same length, so they sort in the order they
  // were written.
  for (int i = 0; i < 30; ++i) WriteWomen(root / ("f" + std::to_string(100 + i) + ".ged"), 1, "W");
  TDiziAppForm w(WViewerProfile::Quillomar(), {});
  w.show();
  auto* page = qobject_cast<TFileSearchPanel*>(w.LeftPanelContent(1));
  ASSERT_NE(page, nullptr);
  page->PathBox()->setEditText(QString::fromStdString(root.string()));
  // Queued before the search starts, so it fires the first time the search lets events through.
  QTimer::singleShot(0, &w, [&w] { w.close(); });
  page->ActFileSearchButtonExecute();
  // Without conditions each file gives one row, so a search that ran to its end would show 30.
  EXPECT_LT(page->ResultList()->count(), 30);
  EXPECT_FALSE(page->IsSearching());
  // Lets any events still queued by the close run before the window's visibility is checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.isVisible());
}

} // namespace
