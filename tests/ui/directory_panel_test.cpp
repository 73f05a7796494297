// The side panel's directory page: where it is, how it moves, what it lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

#include "tests/ui/qt_app.h"
#include "ui/panels/directory_panel.h"
#include "ui/services/ansi_text.h"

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

// Names that are not UTF-8 (copied from an old disk): listed by their
// bytes, shown with U+FFFD, matched by the mask as the chooser matches
// them, and entered or chosen as the very entry shown.
TEST(DirectoryPanel, ListsAndOpensNamesThatAreNotUtf8) {
  TestApp();
  QTemporaryDir tmp;
  const std::string top = QDir(tmp.path()).canonicalPath().toStdString();
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::create_directory(top + "/d\xe9p\xf4t"));
  for (const char* name : {"/caf\xe9.GED", "/plain.ged", "/notes\xe9.txt", "/d\xe9p\xf4t/\xe9t\xe9.sub"})
    std::ofstream(top + name) << "0 HEAD\n";

  TDirectoryPanel panel;
  ASSERT_TRUE(panel.SetDirectory(PathToQString(top)));
  EXPECT_EQ(panel.FileNames(), (QStringList{QString::fromUtf8("caf\uFFFD.GED"), "plain.ged"}));
  QStringList chosen;
  QObject::connect(&panel, &TDirectoryPanel::FileChosen, [&](const QString& path) { chosen << path; });
  emit panel.FileList()->itemClicked(panel.FileList()->item(0));
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(QStringToPath(chosen[0]), top + "/caf\xe9.GED");

  QListWidget* dirs = panel.DirectoryList();
  const int current = dirs->currentRow();
  ASSERT_EQ(dirs->count(), current + 2);
  EXPECT_EQ(dirs->item(current + 1)->text().trimmed(), QString::fromUtf8("d\uFFFDp\uFFFDt"));
  emit dirs->itemActivated(dirs->item(current + 1));
  EXPECT_EQ(QStringToPath(panel.Directory()), top + "/d\xe9p\xf4t");
  EXPECT_EQ(panel.FileNames(), QStringList{QString::fromUtf8("\uFFFDt\uFFFD.sub")});
  emit panel.FileList()->itemActivated(panel.FileList()->item(0));
  ASSERT_EQ(chosen.size(), 2);
  EXPECT_EQ(QStringToPath(chosen[1]), top + "/d\xe9p\xf4t/\xe9t\xe9.sub");
}

} // namespace
