#pragma once
// The open and save file chooser of every program. It lists folders by
// their names' own bytes, so that a file or folder whose name is not UTF-8
// (a Latin-1 "caf\xe9.ged" copied from an old disk) is listed, shown with
// U+FFFD, and chosen as the bytes it has. Paths are in the viewer's own form
// (PathToQString). A folder is read when it is entered; nothing runs while
// the chooser waits.
//
// Its parts: "Look in" (lookInCombo: the folder and those above it) with
// the folder-up button (toParentButton); the list (listView: folders first,
// then the files the chosen type matches, each sorted by name, hidden ones
// left out); "File name:" (fileNameEdit: a name or a path, absolute,
// relative to the folder shown, or under "~/"); "Files of type:"
// (fileTypeCombo); Open or Save and Cancel (buttonBox).
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

class WFileChooser : public QDialog {
  Q_OBJECT
public:
  enum class WMode { Open, Save };
  // The filter is in the "Caption|pattern;pattern|Caption|pattern" form; its
  // patterns match without regard to case. The default suffix is added to a
  // name typed without one (on a save, the chosen type's own comes first).
  WFileChooser(QWidget* parent, const QString& caption, WMode mode, const QString& filter,
               const QString& defaultSuffix);

  // Shows `folder`, or the nearest folder above it that exists (the home
  // folder when none does, or none is set before the chooser is shown).
  void SetFolder(const QString& folder);
  QString Folder() const { return folder_; }
  // Starts a save at "folder/name" ("folder/" for no name) with filter
  // `filterIndex` (0-based) chosen: the name is offered with that filter's
  // extension, so that a change of filter swaps only that extension.
  void StartSave(const QString& startPath, int filterIndex);
  // The file chosen once accepted.
  QString Chosen() const { return chosen_; }
  // The 0-based filter chosen; -1 when there is none.
  int FilterIndex() const;

protected:
  void accept() override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct WFilter {
    QString Name;
    QStringList Patterns; // case-folded
    QString Extension;    // of the first pattern; empty for "*.*" and the like
  };
  void Fill();
  void Activate(QListWidgetItem* item);
  void FilterChosen(int index);
  QString Extension() const;

  WMode mode_;
  QString default_suffix_;
  std::vector<WFilter> filters_;
  int filter_shown_ = -1;
  QString folder_;
  QString chosen_;
  QComboBox* look_in_ = nullptr;
  QToolButton* up_ = nullptr;
  QListWidget* entries_ = nullptr;
  QLineEdit* name_ = nullptr;
  QComboBox* types_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
};
