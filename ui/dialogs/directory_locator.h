#pragma once
// "Directory Locator": choose a folder. The drive box lists the file
// system's roots (the root folder, the home folder and the mounted
// volumes); the directory list shows the folders below, and its current
// folder is the answer.
#include <QDialog>
#include <QString>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

class TdlgDirectoryLocator : public QDialog {
  Q_OBJECT
public:
  explicit TdlgDirectoryLocator(QWidget* parent = nullptr);

  // A folder that does not exist leaves the current one.
  void SetLocatorDirectory(const QString& path);
  // The current folder, in the viewer's own form.
  QString GetLocatorDirectory() const { return current_; }

  QComboBox* DriveComboBox = nullptr;
  // The folders from the root down, each read by its names' own bytes when
  // it is first opened.
  QTreeWidget* DirectoryListBox = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowCurrent();
  void SelectDriveOf(const QString& path);
  void ReadSubfolders(QTreeWidgetItem* item);

  QString current_;
};

// Shows the locator over `folder` (both in the viewer's own form, whatever
// bytes the name has); on OK `folder` becomes the chosen one and the answer
// is true; on Cancel `folder` is left as it was.
bool RunDirectoryLocator(QWidget* parent, QString& folder);
