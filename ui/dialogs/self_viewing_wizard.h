#pragma once
// "Create a Self-Viewing GEDCOM Executable": the four-step wizard that
// gathers the sender's details, the viewing options and the output name,
// builds the self-viewing file over the open GEDCOM file and can start it.
#include <QDialog>
#include <QString>
#include <functional>

#include "ui/commands/self_viewing_command.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class WIndScroll;

// Starts a built program (an argument list, never a shell); false when it
// could not be started. Tests replace it.
using WProgramStarter = std::function<bool(const QString& program)>;
void SetProgramStarter(WProgramStarter starter);

// Makes the self-viewing command open this wizard.
void InstallSelfViewingWizard();

class TdlgCreateSelfX : public QDialog {
  Q_OBJECT
public:
  TdlgCreateSelfX(QWidget* owner, const WSelfViewingRequest& request);
  ~TdlgCreateSelfX() override;

  // Fills the pages from the options (run when shown).
  void FormShow();
  void ActNextExecute();
  void ActBackExecute();
  // The naming choice (0-3) applied to the base name.
  void RGMainClick();
  void UpdateOutputName();
  // "Make Self-Viewing GEDCOM".
  void butMakeSEClick();
  // "Test Self-Viewing Executable".
  void butTestSEClick();
  void QuickFindClick();
  // Stores the naming choice.
  void FormClose();

  QString OutputFileName() const { return output_name_; }
  int PageIndex() const;
  QStackedWidget* Pages() const { return pages_; }
  QLineEdit* TitleEdit() const { return title_; }
  QLineEdit* NameEdit() const { return name_; }
  QLineEdit* EmailEdit() const { return email_; }
  QLineEdit* Address1Edit() const { return addr1_; }
  QLineEdit* Address2Edit() const { return addr2_; }
  QLineEdit* WebSiteEdit() const { return web_; }
  QLineEdit* PhoneEdit() const { return phone_; }
  QPlainTextEdit* MessageMemo() const { return message_; }
  QCheckBox* ExtractBox() const { return extract_; }
  WIndScroll* Navigator() const { return navigator_; }
  QButtonGroup* NamingGroup() const { return naming_; }
  QLineEdit* DirectoryEdit() const { return directory_; }
  QLineEdit* BaseNameEdit() const { return base_; }
  QLabel* NewFileNameLabel() const { return new_file_; }
  QListWidget* Results() const { return results_; }
  QPushButton* TestButton() const { return test_; }
  // The text to send with the file, and its button, shown once it is built.
  QPlainTextEdit* SendText() const { return send_text_; }
  QPushButton* CopySendTextButton() const { return copy_send_text_; }
  QPushButton* BackButton() const { return back_; }
  QPushButton* NextButton() const { return next_; }
  QPushButton* MakeButton() const { return make_; }

protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void StorePage(int page);
  void ShowPage(int page);
  void UpdateButtons();
  // The test button and the text to send: shown once a file is built.
  void ShowBuiltControls(bool built);

  WSelfViewingRequest request_;
  QString output_name_;
  bool shown_ = false;
  bool closed_ = false;
  QStackedWidget* pages_;
  QLabel* step_;
  QLineEdit* title_;
  QLineEdit* name_;
  QLineEdit* email_;
  QLineEdit* addr1_;
  QLineEdit* addr2_;
  QLineEdit* web_;
  QLineEdit* phone_;
  QPlainTextEdit* message_;
  WIndScroll* navigator_;
  QPushButton* quick_find_;
  QCheckBox* extract_;
  QButtonGroup* naming_;
  QLineEdit* directory_;
  QLineEdit* base_;
  QLabel* new_file_;
  QPushButton* make_;
  QListWidget* results_;
  QPushButton* test_;
  QLabel* send_caption_;
  QPlainTextEdit* send_text_;
  QPushButton* copy_send_text_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* cancel_;
};
