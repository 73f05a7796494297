#pragma once
// The "Directory" page of the side panel: a root box, the folders from the
// root down to the current one and its subfolders, and the genealogy files
// of the current folder. Choosing a file opens it.
#include <QString>
#include <QWidget>

class QComboBox;
class QListWidget;
class QListWidgetItem;

class TDirectoryPanel : public QWidget {
  Q_OBJECT
public:
  explicit TDirectoryPanel(QWidget* parent = nullptr);
  void SetFileMask(const QString& mask); // "*.ged;*.paf;*.sub;*.tmg"
  // Shows a folder; false (nothing changes) when it cannot be entered.
  bool SetDirectory(const QString& folder);
  QString Directory() const { return folder_; }
  // The root box's entry ("/" or the home folder).
  QString Drive() const;
  QListWidget* DirectoryList() const { return dirs_; }
  QListWidget* FileList() const { return files_; }
  QStringList FileNames() const;

signals:
  void FileChosen(const QString& path);

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  void Fill();

  QComboBox* drives_;
  QListWidget* dirs_;
  QListWidget* files_;
  QString folder_;
  QStringList patterns_;
};
