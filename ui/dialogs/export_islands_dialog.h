#pragma once
// "Export Islands to new GEDCOM files": the islands of the open file with
// a tick each, the folder and base name of the files, and the export that
// writes every ticked island as a GEDCOM file of its own.
#include <QDialog>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class WElidedLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class WABSCollection;

class TExportIslandDialog : public QDialog {
  Q_OBJECT
public:
  // The collection's islands are computed when they are not yet.
  TExportIslandDialog(QWidget* owner, const QString& openFileName, WABSCollection* collection);

  // The name for island n with the dialog's current options (k > 0 adds
  // "(k)").
  QString MakeIslandFileName(int island, int k) const;
  void SelectAllClick();
  void SelectNoneClick();
  void ReverseClick();
  // "Export Islands".
  void ExportButtonExecute();
  void RefreshExample();
  int SelectedCount() const;
  bool IsExporting() const { return exporting_; }

  QTreeWidget* IslandList() const { return list_; }
  QLabel* TotalLabel() const { return total_; }
  QLabel* SelectedTotalLabel() const { return selected_total_; }
  QLineEdit* DirectoryEdit() const { return directory_; }
  QLineEdit* BaseNameEdit() const { return base_; }
  WElidedLabel* ExampleLabel() const { return example_; }
  QButtonGroup* Options() const { return options_; }
  QPushButton* ExportButton() const { return export_; }
  QLabel* CompleteLabel() const { return complete_; }

protected:
  void reject() override;

private:
  void CountSelected();
  void SetControlsEnabled(bool enabled);

  WABSCollection* collection_;
  QString open_file_;
  int island_count_ = 0;
  bool exporting_ = false;
  bool stop_ = false;
  QTreeWidget* list_;
  QLabel* total_;
  QLabel* selected_total_;
  QPushButton* select_all_;
  QPushButton* select_none_;
  QPushButton* reverse_;
  QPushButton* export_;
  QPushButton* cancel_;
  QGroupBox* options_box_;
  QLineEdit* directory_;
  QToolButton* browse_;
  QLineEdit* base_;
  WElidedLabel* example_;
  QGroupBox* naming_box_;
  QButtonGroup* options_;
  QLabel* exporting_label_;
  QProgressBar* progress_;
  QLabel* complete_;
  QTimer* timer_;
};
