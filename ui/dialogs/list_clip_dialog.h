#pragma once
// "Copy to Clipboard" for the lists: copy fixed-width columns or
// comma-separated values, or save comma-separated values to a file too.
#include <QDialog>
#include <QString>
#include <cstdint>

class QPushButton;

class TListClipDlg : public QDialog {
  Q_OBJECT
public:
  // The choice codes: none yet, fixed columns, CSV, CSV saved to a file.
  enum : std::int32_t { ChoiceNone = 99, ChoiceFixed = 1, ChoiceCSV = 2, ChoiceSaveCSV = 3 };

  explicit TListClipDlg(QWidget* parent = nullptr);

  void btnFixedClick();
  void btnCSVClick();
  // Asks for the file (and before replacing one); nothing when cancelled.
  void butSaveCVSClick();

  std::int32_t GetListClipChoice() const { return choice_; }
  QString FileName() const { return file_name_; }

  QPushButton *btnFixed = nullptr, *btnCSV = nullptr, *butSaveCVS = nullptr, *btnCancel = nullptr;

private:
  std::int32_t choice_ = ChoiceNone;
  QString file_name_;
};
