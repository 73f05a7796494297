/*
 * Shows a drive box over a folder tree and keeps the chosen folder in current_. The tree is filled
 * lazily: ReadSubfolders lists a folder when it is first expanded or when ShowCurrent walks
 * through it. A folder set from code or from the drive box goes through SetLocatorDirectory, which
 * checks and normalises it and then selects it in the tree; a selection in the tree writes
 * current_ and updates the drive box. RunDirectoryLocator wraps this in one modal call.
 */
#include "ui/dialogs/directory_locator.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/folders.h"
#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"
#include "ui/services/prompt_service.h"

namespace {
constexpr int kPathRole = Qt::UserRole;     // the folder's path, in the viewer's own form
constexpr int kReadRole = Qt::UserRole + 1; // its subfolders are listed
} // namespace

TdlgDirectoryLocator::TdlgDirectoryLocator(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDirectoryLocator"));
  setWindowTitle(QStringLiteral("Directory Locator"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  DriveComboBox = new QComboBox(this);
  DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
  // These two are offered whatever the volume list says; a mounted volume is added only if it is
  // ready, not yet listed and not under one of the system prefixes below.
  QStringList roots = {QDir::rootPath(), QDir::homePath()};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (volume.isValid() && volume.isReady() && !roots.contains(root) && !root.startsWith(QLatin1String("/proc")) &&
        !root.startsWith(QLatin1String("/sys")) && !root.startsWith(QLatin1String("/dev")) &&
        !root.startsWith(QLatin1String("/run")))
      roots << root;
  }
  // The text is for display; later code reads the root from the item data.
  for (const QString& root : roots) DriveComboBox->addItem(QDir::toNativeSeparators(root), root);

  DirectoryListBox = new QTreeWidget(this);
  DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
  DirectoryListBox->setHeaderHidden(true);
  DirectoryListBox->setMinimumSize(300, 320);
  // The only top-level item; ShowCurrent starts each walk from it.
  auto* root = new QTreeWidgetItem(DirectoryListBox, {QStringLiteral("/")});
  root->setData(0, kPathRole, QStringLiteral("/"));
  root->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
  // Shows the arrow although no child has been read yet. Without it the folder could not be opened
  // by mouse, and opening is what triggers the reading.
  root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(DriveComboBox);
  layout->addWidget(DirectoryListBox);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(DirectoryListBox, &QTreeWidget::itemExpanded, this, &TdlgDirectoryLocator::ReadSubfolders);
  connect(DirectoryListBox, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    current_ = item->data(0, kPathRole).toString();
    // Sets the box by index, which does not raise activated, so the box does not send the tree
    // back to the drive's root.
    SelectDriveOf(current_);
  });
  connect(DriveComboBox, &QComboBox::activated, this,
          [this](int item) { SetLocatorDirectory(DriveComboBox->itemData(item).toString()); });
  SetLocatorDirectory(QDir::homePath());
}

void TdlgDirectoryLocator::SetLocatorDirectory(const QString& path) {
  if (path.isEmpty() || !IsFolder(QStringToPath(path))) return;
  // ShowCurrent compares whole paths, so the path must be absolute and free of "..", double
  // slashes and a final slash: "/home/x/../y/" becomes "/home/y".
  current_ = QDir::cleanPath(QDir::current().absoluteFilePath(path));
  ShowCurrent();
  SelectDriveOf(current_);
}

// Lists a folder once. The flag is kept on the item, so later expansions reuse the children, and
// folders created afterwards do not appear in this dialog.
void TdlgDirectoryLocator::ReadSubfolders(QTreeWidgetItem* item) {
  if (item->data(0, kReadRole).toBool()) return;
  item->setData(0, kReadRole, true);
  const QString folder = item->data(0, kPathRole).toString();
  QStringList names;
  for (const WFolderEntry& entry : FolderEntries(QStringToPath(folder)))
    if (entry.Folder) names << PathToQString(entry.Name);
  std::sort(names.begin(), names.end(), NameBefore);
  const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
  for (const QString& name : names) {
    auto* child = new QTreeWidgetItem(item, {ShownPath(name)});
    child->setIcon(0, icon);
    // The full path is stored beside the shown text, because ShownPath may not give back the name
    // itself.
    child->setData(0, kPathRole, PathIn(folder, name));
    child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  }
  // Now that the children are known, a folder without subfolders loses its arrow.
  item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TdlgDirectoryLocator::ShowCurrent() {
  // Down from the root, each folder on the way opened, to the current one.
  QTreeWidgetItem* item = DirectoryListBox->topLevelItem(0);
  // "/home/x" gives the steps "home" and "x"; "/" gives none, so the root item itself is selected.
  const QStringList steps = current_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  QString path;
  for (const QString& step : steps) {
    path += QLatin1Char('/') + step;
    // Must come before the search, since the expansion that would otherwise read the children
    // happens only after a match.
    ReadSubfolders(item);
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < item->childCount() && !next; ++i)
      if (item->child(i)->data(0, kPathRole).toString() == path) next = item->child(i);
    // A step missing from the tree ends the walk, and the deepest folder found is selected. If
    // that changes the selection, current_ follows it.
    if (!next) break;
    item->setExpanded(true);
    item = next;
  }
  DirectoryListBox->setCurrentItem(item);
  DirectoryListBox->scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void TdlgDirectoryLocator::SelectDriveOf(const QString& path) {
  // The longest root the folder lies under.
  int best = -1;
  qsizetype length = -1;
  for (int i = 0; i < DriveComboBox->count(); ++i) {
    const QString root = DriveComboBox->itemData(i).toString();
    // The added slash keeps "/home/xy" from counting as a folder under "/home/x". For
    // "/home/x/docs" both "/" and "/home/x" match, and the longer one wins.
    const bool under = path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
    if (under && root.size() > length) {
      best = i;
      length = root.size();
    }
  }
  if (best >= 0) DriveComboBox->setCurrentIndex(best);
}

void TdlgDirectoryLocator::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Repeated once the event loop runs, when the tree has its real size and the scroll to the
  // centre can work.
  QTimer::singleShot(0, this, [this] { ShowCurrent(); });
}

bool RunDirectoryLocator(QWidget* parent, QString& folder) {
  TdlgDirectoryLocator dialog(parent);
  // If folder is empty or does not exist, the dialog stays on the home folder chosen by its
  // constructor.
  dialog.SetLocatorDirectory(folder);
  if (Prompts().RunModal(&dialog) != QDialog::Accepted) return false;
  folder = dialog.GetLocatorDirectory();
  return true;
}
