/*
 * Lets the user walk through folders and pick a genealogy file. SetDirectory is the one way to
 * change folder: it checks the target, stores it in folder_, sets the root box and calls Fill,
 * which rebuilds both lists from folder_ and patterns_. Activating a folder leads back to
 * SetDirectory, while choosing a file only emits FileChosen with the full path.
 */
#include "ui/panels/directory_panel.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QResizeEvent>
#include <algorithm>
#include <unistd.h>

#include "platform/folders.h"
#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"

TDirectoryPanel::TDirectoryPanel(QWidget* parent)
    : QWidget(parent), drives_(new QComboBox(this)), dirs_(new QListWidget(this)),
      files_(new QListWidget(this)) {
  // Entry 0 must stay "/", because SetDirectory falls back to index 0 when it finds no matching
  // entry.
  drives_->addItem(QStringLiteral("/"));
  drives_->addItem(QDir::homePath());
  drives_->setGeometry(5, 4, 140, 22);
  dirs_->setGeometry(5, 30, 140, 150);
  files_->setGeometry(5, 186, 140, 150);
  connect(drives_, &QComboBox::activated, this,
          [this](int index) { SetDirectory(drives_->itemText(index)); });
  connect(dirs_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // The path is copied out of the item first, since Fill then clears the list and deletes that
    // item.
    SetDirectory(item->data(Qt::UserRole).toString());
  });
  auto choose = [this](QListWidgetItem* item) {
    if (item)
      emit FileChosen(PathIn(folder_, item->data(Qt::UserRole).toString()));
  };
  connect(files_, &QListWidget::itemClicked, this, choose);
  connect(files_, &QListWidget::itemActivated, this, choose);
  // folder_ is still empty here, so Fill only clears the lists; the first real listing comes from
  // SetDirectory with the patterns already in place.
  SetFileMask(QStringLiteral("*.ged;*.paf;*.sub;*.tmg"));
  SetDirectory(QDir::homePath());
}

void TDirectoryPanel::SetFileMask(const QString& mask) {
  patterns_ = FoldedPatterns(mask);
  Fill();
}

bool TDirectoryPanel::SetDirectory(const QString& folder) {
  const QFileInfo info(folder);
  const std::string bytes = QStringToPath(folder);
  // Entering a folder needs execute permission on it. All tests come before folder_ is touched, so
  // a refusal leaves the panel as it was.
  if (folder.isEmpty() || !IsFolder(bytes) || ::access(bytes.c_str(), X_OK) != 0)
    return false;
  folder_ = QDir::cleanPath(info.absoluteFilePath());
  {
    // Blocked so that listeners do not take this adjustment for a choice made in the box.
    const QSignalBlocker block(drives_);
    drives_->setCurrentIndex(std::max(0, drives_->findText(Drive())));
  }
  Fill();
  return true;
}

QString TDirectoryPanel::Drive() const {
  const QString home = QDir::cleanPath(QDir::homePath());
  // The added slash keeps a mere name prefix from matching: with home "/home/a", the folder
  // "/home/ab" belongs to "/".
  const bool underHome = home != QLatin1String("/") &&
                         (folder_ == home || folder_.startsWith(home + QLatin1Char('/')));
  return underHome ? home : QStringLiteral("/");
}

QStringList TDirectoryPanel::FileNames() const {
  QStringList names;
  // Gives the names as displayed, which can differ from the stored ones where a byte is not UTF-8.
  for (int i = 0; i < files_->count(); ++i) names << files_->item(i)->text();
  return names;
}

void TDirectoryPanel::Fill() {
  dirs_->clear();
  files_->clear();
  if (folder_.isEmpty()) return;
  // The list shows where the panel is: the folders from the root box's
  // entry down to the current one, each a step further in, the current one
  // marked, then its subfolders one step further still. Any of them is
  // entered by activating it.
  const QString root = Drive();
  QStringList chain;
  // Climbs from the current folder to the root entry: "/usr/share" under "/" gives "/", "/usr",
  // "/usr/share" at depths 0, 1 and 2, and its subfolders get depth 3, indented by six spaces. The
  // size limit ends the loop if neither stop condition is met.
  for (QString p = folder_; chain.size() < 4096; p = QFileInfo(p).absolutePath()) {
    chain.prepend(p);
    if (p == root || QDir(p).isRoot()) break;
  }
  auto add = [this](const QString& text, const QString& path, int depth) {
    auto* item = new QListWidgetItem(QString(2 * depth, QLatin1Char(' ')) + text, dirs_);
    item->setData(Qt::UserRole, path);
    return item;
  };
  for (int depth = 0; depth < chain.size(); ++depth) {
    const QString& path = chain[depth];
    const QString name = ShownPath(QDir(path).isRoot() || path == root ? path : QFileInfo(path).fileName());
    QListWidgetItem* item = add(name, path, depth);
    if (depth + 1 == chain.size()) {
      QFont bold = item->font();
      bold.setBold(true);
      item->setFont(bold);
      dirs_->setCurrentItem(item);
    }
  }
  // Listed by the names' own bytes, each shown with U+FFFD for a byte that
  // is not UTF-8 and entered or chosen as the very entry shown. The mask
  // matches without regard to case: family files come named "FAMILY.GED"
  // as often as "family.ged".
  QStringList folders, files;
  for (const WFolderEntry& entry : FolderEntries(QStringToPath(folder_))) {
    const QString name = PathToQString(entry.Name);
    if (entry.Folder) folders << name;
    else if (NameMatchesAny(patterns_, name)) files << name;
  }
  std::sort(folders.begin(), folders.end(), NameBefore);
  std::sort(files.begin(), files.end(), NameBefore);
  for (const QString& name : folders) add(ShownPath(name), PathIn(folder_, name), static_cast<int>(chain.size()));
  for (const QString& name : files) {
    auto* item = new QListWidgetItem(ShownPath(name), files_);
    // Files keep the bare name, which is joined to folder_ when chosen; the folder list keeps
    // whole paths.
    item->setData(Qt::UserRole, name);
  }
}

void TDirectoryPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = std::max(1, width() - 10);
  drives_->setFixedWidth(w);
  dirs_->setFixedWidth(w);
  files_->setFixedWidth(w);
  // The file list gets the height left below the folder list: at a panel height of 400 that is 400
  // - 30 - 150 - 6 = 214. With nothing left it is hidden.
  const int h = height() - dirs_->y() - dirs_->height() - 6;
  files_->move(5, dirs_->y() + dirs_->height() + 6);
  if (h <= 0) {
    files_->setFixedHeight(1);
    files_->hide();
  } else {
    files_->setFixedHeight(h);
    files_->show();
  }
}
