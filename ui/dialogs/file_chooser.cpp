/*
 * Builds an open or save dialog around one current folder, one chosen file type and a name field.
 * A change of folder goes through SetFolder, which settles on an existing folder, rebuilds the
 * "Look in" steps and calls Fill to read the entries. Each entry carries its real name in item
 * data beside the text shown, and paths for picked entries are built from the data, not the text.
 * Clicks, Return in the list and the default button end in accept, which either enters a folder,
 * reports a problem and stays open, or stores the chosen path and closes. filter_shown_ holds the
 * type the list was filled with and can lag behind the combo box while a change of type is
 * handled.
 */
#include "ui/dialogs/file_chooser.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QShowEvent>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/folders.h"
#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"
#include "ui/services/prompt_service.h"

namespace {
// The item's text may differ from this name, so paths are built from this role and the text is
// used for display and comparison.
constexpr int kNameRole = Qt::UserRole;       // the entry's name, in the viewer's form
constexpr int kFolderRole = Qt::UserRole + 1; // true for a folder

// The text after the last slash: "a/b.ged" gives "b.ged", a name without a slash comes back whole,
// and a path ending in a slash gives an empty string.
QString LastPart(const QString& path) { return path.section(QLatin1Char('/'), -1); }

// "/a/b" gives "/a" and "/a" gives "/". The root is its own parent, so a loop that climbs with
// this must test for "/" itself or it never ends.
QString ParentOf(const QString& folder) {
  const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
  return cut > 0 ? folder.left(cut) : QStringLiteral("/");
}

// The error_code overload does not throw; a path that cannot be examined counts as not existing.
bool Exists(const QString& path) {
  std::error_code ec;
  return std::filesystem::exists(QStringToPath(path), ec);
}

// A name with a dot in it has an extension of its own, as Qt's choosers
// take it ("tarnwick.ged - List"): no suffix is added to it.
bool HasExtension(const QString& name) { return name.contains(QLatin1Char('.')); }
} // namespace

WFileChooser::WFileChooser(QWidget* parent, const QString& caption, WMode mode, const QString& filter,
                           const QString& defaultSuffix)
    : QDialog(parent), mode_(mode), default_suffix_(defaultSuffix) {
  setObjectName(QStringLiteral("fileChooser"));
  setWindowTitle(caption);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Captions and patterns alternate, so i / 2 is the filter's number: parts 0 and 1 make filter 0,
  // parts 2 and 3 filter 1. A last caption without a pattern is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters_.push_back({parts[i], FoldedPatterns(parts[i + 1]), FilterExtension(filter, static_cast<int>(i / 2))});
  }

  look_in_ = new QComboBox(this);
  look_in_->setObjectName(QStringLiteral("lookInCombo"));
  look_in_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  up_ = new QToolButton(this);
  up_->setObjectName(QStringLiteral("toParentButton"));
  up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
  up_->setToolTip(QStringLiteral("Up One Level"));
  entries_ = new QListWidget(this);
  entries_->setObjectName(QStringLiteral("listView"));
  // Lets eventFilter see Return before the list or the default button does.
  entries_->installEventFilter(this);
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("fileNameEdit"));
  types_ = new QComboBox(this);
  types_->setObjectName(QStringLiteral("fileTypeCombo"));
  // Filled before currentIndexChanged is connected below, so FilterChosen does not run during
  // construction; filter_shown_ is set by hand instead.
  for (const WFilter& f : filters_) types_->addItem(f.Name);
  filter_shown_ = filters_.empty() ? -1 : 0;
  buttons_ = new QDialogButtonBox(
      (mode == WMode::Open ? QDialogButtonBox::Open : QDialogButtonBox::Save) | QDialogButtonBox::Cancel, this);
  buttons_->setObjectName(QStringLiteral("buttonBox"));
  buttons_->button(mode == WMode::Open ? QDialogButtonBox::Open : QDialogButtonBox::Save)->setDefault(true);

  auto* lookInLabel = new QLabel(QStringLiteral("Look &in:"), this);
  lookInLabel->setBuddy(look_in_);
  auto* nameLabel = new QLabel(QStringLiteral("File &name:"), this);
  nameLabel->setBuddy(name_);
  auto* typeLabel = new QLabel(QStringLiteral("Files of &type:"), this);
  typeLabel->setBuddy(types_);
  auto* layout = new QGridLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(look_in_);
  top->addWidget(up_);
  layout->addWidget(lookInLabel, 0, 0);
  layout->addLayout(top, 0, 1);
  layout->addWidget(entries_, 1, 0, 1, 2);
  layout->addWidget(nameLabel, 2, 0);
  layout->addWidget(name_, 2, 1);
  layout->addWidget(typeLabel, 3, 0);
  layout->addWidget(types_, 3, 1);
  layout->addWidget(buttons_, 4, 0, 1, 2);
  resize(620, 420);

  connect(buttons_, &QDialogButtonBox::accepted, this, &WFileChooser::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(up_, &QToolButton::clicked, this, [this] { SetFolder(ParentOf(folder_)); });
  // The item data holds the path itself, while the text is its shown form. toString() gives a
  // copy, which stays valid when SetFolder clears the combo box.
  connect(look_in_, &QComboBox::activated, this, [this](int i) { SetFolder(look_in_->itemData(i).toString()); });
  connect(entries_, &QListWidget::itemActivated, this, &WFileChooser::Activate);
  // The item is null when the list loses its current entry, as on a clear. Moving over a folder
  // leaves the name alone, so a name typed for a save survives browsing.
  connect(entries_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item && !item->data(kFolderRole).toBool()) name_->setText(item->text());
  });
  connect(types_, &QComboBox::currentIndexChanged, this, &WFileChooser::FilterChosen);
}

void WFileChooser::showEvent(QShowEvent* event) {
  // Reached with an empty folder when neither SetFolder nor StartSave was called first; the empty
  // argument leads to the home folder.
  if (folder_.isEmpty()) SetFolder(QString());
  // What is typed as the chooser comes up is a name: it replaces the one
  // offered.
  if (!event->spontaneous()) {
    // A show that comes from the window system, such as a restore from the minimised state, skips
    // this and keeps the focus and any selection as they were.
    name_->setFocus(Qt::OtherFocusReason);
    name_->selectAll();
  }
  QDialog::showEvent(event);
}

void WFileChooser::SetFolder(const QString& folder) {
  // Made absolute and cleaned first, because the climb below cuts at slashes and needs a path
  // without ".." or a trailing slash. With only "/a" existing, "/a/b/c" is tried, then "/a/b",
  // then "/a". If even "/" fails, the path becomes empty and the home folder is used.
  QString at = folder.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(folder));
  while (!at.isEmpty() && !IsFolder(QStringToPath(at))) at = at == QLatin1String("/") ? QString() : ParentOf(at);
  if (at.isEmpty()) at = QDir::homePath();
  folder_ = at;
  {
    const QSignalBlocker block(look_in_);
    look_in_->clear();
    // Lists the folder and all those above it, nearest first: "/a/b", "/a", "/". The test for "/"
    // comes after the item is added, so the root is listed too.
    for (QString step = folder_;; step = ParentOf(step)) {
      look_in_->addItem(style()->standardIcon(QStyle::SP_DirIcon), ShownPath(step), step);
      if (step == QLatin1String("/")) break;
    }
    look_in_->setCurrentIndex(0);
  }
  up_->setEnabled(folder_ != QLatin1String("/"));
  Fill();
}

// Reads folder_ afresh and rebuilds the list; call it after a change of folder_ or filter_shown_.
// Folders bypass the filter, and with no filter at all every file is listed.
void WFileChooser::Fill() {
  entries_->clear();
  QStringList folders, files;
  const WFilter* filter = filter_shown_ >= 0 ? &filters_[static_cast<size_t>(filter_shown_)] : nullptr;
  for (const WFolderEntry& entry : FolderEntries(QStringToPath(folder_))) {
    const QString name = PathToQString(entry.Name);
    if (entry.Folder) {
      folders << name;
      continue;
    }
    if (!filter || NameMatchesAny(filter->Patterns, name)) files << name;
  }
  std::sort(folders.begin(), folders.end(), NameBefore);
  std::sort(files.begin(), files.end(), NameBefore);
  const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
  const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const QStringList* names : {&folders, &files})
    for (const QString& name : *names) {
      // The two lists are told apart by address, which also gives the order: folders first, then
      // files.
      const bool isFolder = names == &folders;
      auto* item = new QListWidgetItem(isFolder ? folderIcon : fileIcon, ShownPath(name), entries_);
      item->setData(kNameRole, name);
      item->setData(kFolderRole, isFolder);
    }
}

// "/a/b.ged" splits into folder "/a" and name "b.ged", and "/b.ged" into "/" and "b.ged". A path
// without a slash is all name and starts in the home folder.
void WFileChooser::StartSave(const QString& startPath, int filterIndex) {
  const qsizetype cut = startPath.lastIndexOf(QLatin1Char('/'));
  SetFolder(cut < 0 ? QString() : cut == 0 ? QStringLiteral("/") : startPath.left(cut));
  if (filterIndex >= 0 && filterIndex < types_->count()) {
    // With signals on, FilterChosen would run and rework whatever name is still in the field.
    // Blocked, its other work, setting filter_shown_ and refilling, is done here.
    const QSignalBlocker block(types_);
    types_->setCurrentIndex(filterIndex);
    filter_shown_ = filterIndex;
    Fill();
  }
  QString name = ShownPath(startPath.mid(cut + 1));
  const QString extension = Extension();
  // An extension already there is cut and put back in the filter's own spelling, so with "ged" the
  // name "x.GED" becomes "x.ged", while "x.txt" becomes "x.txt.ged".
  if (!name.isEmpty() && !extension.isEmpty()) {
    const QString tail = QLatin1Char('.') + extension;
    if (name.endsWith(tail, Qt::CaseInsensitive)) name.chop(tail.size());
    name += tail;
  }
  name_->setText(name);
}

int WFileChooser::FilterIndex() const { return types_->currentIndex(); }

// Goes by filter_shown_ and not by the combo box, so that FilterChosen can still ask for the old
// type's extension after the box has changed.
QString WFileChooser::Extension() const {
  return filter_shown_ >= 0 ? filters_[static_cast<size_t>(filter_shown_)].Extension : QString();
}

void WFileChooser::FilterChosen(int index) {
  // On a save, the name keeps its own part and takes the new type's
  // extension in place of the old one's.
  const QString before = Extension();
  // Must stay between the two Extension() calls, which read it: the first gives the old extension,
  // the second the new one.
  filter_shown_ = index;
  const QString after = Extension();
  QString name = name_->text();
  if (mode_ == WMode::Save && !before.isEmpty() && !after.isEmpty() &&
      name.endsWith(QLatin1Char('.') + before, Qt::CaseInsensitive)) {
    // Only the extension is cut and its dot stays: from "ged" to "txt", "a.ged" becomes "a." and
    // then "a.txt".
    name.chop(before.size());
    name_->setText(name + after);
  }
  Fill();
}

void WFileChooser::Activate(QListWidgetItem* item) {
  if (!item) return;
  if (item->data(kFolderRole).toBool()) {
    // SetFolder clears the list and so deletes the item, which must not be touched afterwards.
    SetFolder(PathIn(folder_, item->data(kNameRole).toString()));
    return;
  }
  // Putting the shown text in the name field makes it equal to the current item's text, which is
  // how accept recognises a picked entry.
  name_->setText(item->text());
  accept();
}

bool WFileChooser::eventFilter(QObject* watched, QEvent* event) {
  // Return in the list acts on the entry there (enters a folder, takes a
  // file) and goes no further, to the default button.
  if (watched == entries_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Activate(entries_->currentItem());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The order matters: folders are entered first, then the suffix is settled, and the checks for a
// refused, missing or existing file apply to the final path. Each early return keeps the chooser
// open.
void WFileChooser::accept() {
  const QString typed = name_->text();
  QListWidgetItem* current = entries_->currentItem();
  if (typed.isEmpty()) {
    if (current && current->data(kFolderRole).toBool()) Activate(current);
    return;
  }
  // The entry picked in the list is taken by its own bytes, even where
  // another is shown alike; a name typed is looked for by how it is shown.
  const bool picked = current && !current->data(kFolderRole).toBool() && typed == current->text();
  QString full = typed;
  if (picked) full = PathIn(folder_, current->data(kNameRole).toString());
  else if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/"))) full = QDir::homePath() + typed.mid(1);
  else if (!typed.startsWith(QLatin1Char('/'))) full = PathIn(folder_, typed);
  QString refusal;
  // A picked entry is already a real path and passes unchanged. Typed text is converted from its
  // shown form, and each call overwrites refusal with its own result.
  const auto resolve = [picked, &refusal](const QString& shown) {
    if (picked) return shown;
    const WDialogFileName named = PathFromShown(shown);
    refusal = named.Refusal;
    return QDir::cleanPath(named.Path);
  };
  QString path = resolve(full);
  if (refusal.isEmpty() && IsFolder(QStringToPath(path))) {
    SetFolder(path);
    name_->clear();
    return;
  }
  // A name without an extension of its own takes the suffix: on a save
  // always, on an open when it names no file without it.
  const QString suffix = mode_ == WMode::Save && !Extension().isEmpty() ? Extension() : default_suffix_;
  if (!HasExtension(LastPart(full)) && !suffix.isEmpty() && (mode_ == WMode::Save || !Exists(path))) {
    // Kept because the second resolve overwrites it. On an open, "smith" with suffix "ged" is
    // tried as "smith.ged"; if that is not found either, the first refusal and path are restored,
    // so the message is about the name as typed.
    const QString refused = refusal;
    const QString withSuffix = resolve(full + QLatin1Char('.') + suffix);
    if (mode_ == WMode::Save || (refusal.isEmpty() && Exists(withSuffix))) path = withSuffix;
    else refusal = refused;
  }
  if (!refusal.isEmpty()) {
    QMessageBox::warning(this, windowTitle(), refusal);
    return;
  }
  if (mode_ == WMode::Open && !Exists(path)) {
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("%1\nFile not found.\nPlease verify the correct file name was given.")
                             .arg(ShownPath(LastPart(path))));
    return;
  }
  // Asked about the path with its suffix, the one the caller will get. No is the default button,
  // and any answer but Yes returns to the chooser.
  if (mode_ == WMode::Save && Exists(path) &&
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(ShownPath(LastPart(path))),
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  chosen_ = path;
  QDialog::accept();
}
