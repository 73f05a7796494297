/*
 * Asks in which format a list is to leave the program and records the answer as a code; the
 * copying and writing are left to the caller. The two copy buttons set the code and accept at
 * once, while the save button first needs a file name. A caller reads the code and, for a save,
 * the file name after the dialog is accepted.
 */
#include "ui/dialogs/list_clip_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/services/prompt_service.h"

TListClipDlg::TListClipDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListClipDlg"));
  setWindowTitle(QStringLiteral("Copy to Clipboard"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* label = new QLabel(QStringLiteral("Please select type of format you want the list to be copied"), this);
  btnFixed = new QPushButton(QStringLiteral("Fixed columns with spaces"), this);
  btnCSV = new QPushButton(QStringLiteral("Comma Separated Values (CSV)"), this);
  butSaveCVS = new QPushButton(QStringLiteral("Save to File as Comma Separated Values (CSV)"), this);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addSpacing(6);
  for (QPushButton* b : {btnFixed, btnCSV, butSaveCVS}) {
    // Buttons in a QDialog start as auto-default, so Enter could press a format by accident.
    // Cancel keeps that setting and is the one left for Enter.
    b->setAutoDefault(false);
    layout->addWidget(b);
  }
  layout->addSpacing(6);
  layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(btnFixed, &QPushButton::clicked, this, &TListClipDlg::btnFixedClick);
  connect(btnCSV, &QPushButton::clicked, this, &TListClipDlg::btnCSVClick);
  connect(butSaveCVS, &QPushButton::clicked, this, &TListClipDlg::butSaveCVSClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TListClipDlg::btnFixedClick() {
  choice_ = ChoiceFixed;
  accept();
}

void TListClipDlg::btnCSVClick() {
  choice_ = ChoiceCSV;
  accept();
}

namespace {
// The folder the last list was saved in during this run, where the next
// save starts, as the system's own save dialog remembers it.
QString& LastCsvFolder() {
  // Shared by all instances of the dialog and empty until a file has been chosen once.
  static QString folder;
  return folder;
}
} // namespace

void TListClipDlg::butSaveCVSClick() {
  int filter = 0;
  const QString folder = LastCsvFolder().isEmpty() ? QDir::homePath() : LastCsvFolder();
  // A folder and no name: the chooser offers no name of its own.
  const QString name = Prompts().ChooseSaveFile(this, QStringLiteral("Save As"), folder + QLatin1Char('/'),
                                                QStringLiteral("Comma Sperated Values (*.csv)|*.csv"),
                                                QStringLiteral("csv"), filter);
  // A cancelled chooser leaves this dialog open with the choice and file name as they were.
  if (name.isEmpty()) return;
  // Choosing "lists/a.csv" makes the absolute path of "lists" the next starting folder.
  LastCsvFolder() = QFileInfo(name).absolutePath();
  file_name_ = name;
  choice_ = ChoiceSaveCSV;
  accept();
}
