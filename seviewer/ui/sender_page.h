#pragma once
// The self-viewing viewer's first tab, "Sender": who made the file, from
// its trailer, beside the welcome text, and the "Extract GEDCOM" button when
// the sender allowed it.
#include "ui/views/view_page.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TURLLabel;
struct WSelfViewerState;

class TSenderPage : public TViewPage {
  Q_OBJECT
public:
  explicit TSenderPage(const WSelfViewerState& state, QWidget* parent = nullptr);

  // Page 12's refresh: the group box from the trailer.
  void FillPage(const WViewContext& context) override;
  // Fills the group box from the trailer (nothing without one).
  void ShowSenderInfo();
  // The sender allowed extraction: the memo shrinks to 179 pixels and the
  // explanation and the button show.
  void ShowExtract();
  void butExtractGEDCOMClick();
  // Copies the expanded file to target under the wait window; says how it
  // went. True when the copy was made.
  bool ExtractGedcomFile(const QString& source, const QString& target);

  TURLLabel* URLLabseHelp() const { return support_; }
  TURLLabel* LabSendEmail() const { return email_; }
  TURLLabel* UrlSenderWebSite() const { return web_; }
  QLabel* LabSendName() const { return name_; }
  QLabel* LabSendTitle() const { return title_; }
  QLabel* LabSendAddr1() const { return addr1_; }
  QLabel* LabSendAddr2() const { return addr2_; }
  QLabel* LabSendPhone() const { return phone_; }
  QLabel* LabSendCreateDate() const { return created_; }
  QLabel* LabSendFileName() const { return file_name_; }
  QPlainTextEdit* MemoSendMsg() const { return message_; }
  QPlainTextEdit* MemoSE() const { return welcome_; }
  QLabel* LabExtract() const { return extract_label_; }
  QPushButton* ButExtractGEDCOM() const { return extract_button_; }

  // The nine lines of the welcome text.
  static QStringList WelcomeLines();

private:
  const WSelfViewerState& state_;
  TURLLabel* support_;
  TURLLabel* email_;
  TURLLabel* web_;
  QLabel* name_;
  QLabel* title_;
  QLabel* addr1_;
  QLabel* addr2_;
  QLabel* phone_;
  QLabel* created_;
  QLabel* file_name_;
  QPlainTextEdit* message_;
  QPlainTextEdit* welcome_;
  QLabel* extract_label_;
  QPushButton* extract_button_;
};
