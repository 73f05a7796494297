// The side panel's directory page: where it is, how it moves, what it lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/ui/qt_app.h"
#include "ui/panels/directory_panel.h"

namespace {

QStringList Texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

void Touch(const QString& path) {
  QFile f(path);
  f.open(QIODevice::WriteOnly);
}

TEST(DirectoryPanel, ShowsThePathDownToTheFolderAndMovesAlongIt) {
  TestApp();
  QTemporaryDir tmp;
  const QString base = QDir(tmp.path()).canonicalPath();
  QDir().mkpath(base + "/family/old");
  QDir().mkpath(base + "/family/new");
  Touch(base + "/family/Tree.GED");
  Touch(base + "/family/notes.txt");
  Touch(base + "/family/old/first.ged");

  TDirectoryPanel panel;
  ASSERT_TRUE(panel.SetDirectory(base + "/family"));
  QListWidget* dirs = panel.DirectoryList();
  // Root first, each folder a step further in, the current one selected,
  // then its subfolders.
  const QStringList texts = Texts(dirs);
  ASSERT_GE(texts.size(), 4);
  EXPECT_EQ(texts.first(), panel.Drive());
  const int current = dirs->currentRow();
  ASSERT_GE(current, 1);
  EXPECT_EQ(texts[current].trimmed(), "family");
  EXPECT_TRUE(dirs->item(current)->font().bold());
  EXPECT_EQ(texts.mid(current + 1).replaceInStrings(QRegularExpression("^ +"), ""),
            (QStringList{"new", "old"}));
  EXPECT_GT(texts[current + 1].indexOf('n'), texts[current].indexOf('f'));
  EXPECT_EQ(panel.FileNames(), QStringList{"Tree.GED"}); // the mask ignores case

  // Into a subfolder, then back up by its parent's entry.
  emit dirs->itemActivated(dirs->item(current + 2));
  EXPECT_EQ(panel.Directory(), base + "/family/old");
  EXPECT_EQ(panel.FileNames(), QStringList{"first.ged"});
  const int up = dirs->currentRow() - 1;
  emit dirs->itemActivated(dirs->item(up));
  EXPECT_EQ(panel.Directory(), base + "/family");

  // A file chosen in the list is named with its full path.
  QStringList chosen;
  QObject::connect(&panel, &TDirectoryPanel::FileChosen, [&](const QString& path) { chosen << path; });
  emit panel.FileList()->itemClicked(panel.FileList()->item(0));
  EXPECT_EQ(chosen, QStringList{base + "/family/Tree.GED"});

  // A folder that cannot be entered changes nothing.
  EXPECT_FALSE(panel.SetDirectory(base + "/missing"));
  EXPECT_EQ(panel.Directory(), base + "/family");
}

} // namespace
