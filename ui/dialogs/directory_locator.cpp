#include "ui/dialogs/directory_locator.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"
#include "ui/services/prompt_service.h"

#include <sys/stat.h>

TdlgDirectoryLocator::TdlgDirectoryLocator(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgDirectoryLocator"));
  setWindowTitle(QStringLiteral("Directory Locator"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  DriveComboBox = new QComboBox(this);
  DriveComboBox->setObjectName(QStringLiteral("DriveComboBox"));
  QStringList roots = {QDir::rootPath(), QDir::homePath()};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    if (volume.isValid() && volume.isReady() && !roots.contains(root) && !root.startsWith(QLatin1String("/proc")) &&
        !root.startsWith(QLatin1String("/sys")) && !root.startsWith(QLatin1String("/dev")) &&
        !root.startsWith(QLatin1String("/run")))
      roots << root;
  }
  for (const QString& root : roots) DriveComboBox->addItem(QDir::toNativeSeparators(root), root);

  model_ = new QFileSystemModel(this);
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setRootPath(QDir::rootPath());
  DirectoryListBox = new QTreeView(this);
  DirectoryListBox->setObjectName(QStringLiteral("DirectoryListBox"));
  DirectoryListBox->setModel(model_);
  DirectoryListBox->setHeaderHidden(true);
  for (int column = 1; column < model_->columnCount(); ++column) DirectoryListBox->hideColumn(column);
  DirectoryListBox->setMinimumSize(300, 320);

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
  connect(DirectoryListBox->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            if (!index.isValid()) return;
            current_ = model_->filePath(index);
            SelectDriveOf(current_);
          });
  // The folders are read in the background: once the current folder's
  // parent is read, bring it into sight again.
  connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
    if (current_.startsWith(folder)) ShowCurrent();
  });
  // The rows are sorted after they are read, which moves them.
  connect(model_, &QAbstractItemModel::layoutChanged, this, [this] {
    if (!scrolled_by_user_) DirectoryListBox->scrollTo(DirectoryListBox->currentIndex(), QAbstractItemView::PositionAtCenter);
  });
  connect(DirectoryListBox->verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { scrolled_by_user_ = true; });
  connect(DriveComboBox, &QComboBox::activated, this,
          [this](int item) { SetLocatorDirectory(DriveComboBox->itemData(item).toString()); });
  SetLocatorDirectory(QDir::homePath());
}

void TdlgDirectoryLocator::SetLocatorDirectory(const QString& path) {
  // The folder is looked for by its bytes, and shown as the list shows it.
  struct stat st {};
  if (path.isEmpty() || ::stat(QStringToPath(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return;
  current_ = QDir::cleanPath(QFileInfo(PathForQtDialog(path)).absoluteFilePath());
  ShowCurrent();
  SelectDriveOf(current_);
}

void TdlgDirectoryLocator::ShowCurrent() {
  const QModelIndex index = model_->index(current_);
  if (!index.isValid()) return;
  // The folders above open too, so the current one is in sight.
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) DirectoryListBox->expand(up);
  DirectoryListBox->setCurrentIndex(index);
  DirectoryListBox->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TdlgDirectoryLocator::SelectDriveOf(const QString& path) {
  // The longest root the folder lies under.
  int best = -1;
  qsizetype length = -1;
  for (int i = 0; i < DriveComboBox->count(); ++i) {
    const QString root = DriveComboBox->itemData(i).toString();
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
  QTimer::singleShot(0, this, [this] { ShowCurrent(); });
}

bool RunDirectoryLocator(QWidget* parent, QString& folder) {
  TdlgDirectoryLocator dialog(parent);
  dialog.SetLocatorDirectory(folder);
  if (Prompts().RunModal(&dialog) != QDialog::Accepted) return false;
  // The list shows a name that is not UTF-8 as Qt reads it: the folder
  // chosen is the one of its bytes.
  const WDialogFileName chosen = PathFromQtDialog(dialog.GetLocatorDirectory());
  if (!chosen.Refusal.isEmpty()) {
    Prompts().ShowError(parent, chosen.Refusal);
    return false;
  }
  folder = chosen.Path;
  return true;
}
