#pragma once
// "Have a Suggestion?": what to write to the maker about, with two mail
// links that carry the program's version.
#include <QDialog>
#include <QUrl>

class QLabel;

class TSuggestDlg : public QDialog {
  Q_OBJECT
public:
  explicit TSuggestDlg(QWidget* parent = nullptr);

  QLabel* SuggestionsLink = nullptr;
  QLabel* QuestionsLink = nullptr;
  // The two mails: subject "Suggestion" / "Service", the version as body.
  static QUrl SuggestionMail();
  static QUrl ServiceMail();
};
