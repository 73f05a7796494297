#pragma once
// The first-run dialog that tells the user about the two mailing lists.
#include <QDialog>

#include <QUrl>

// The mail that joins a list: to its address, subject "subscribe".
QUrl MailingListJoinUrl(const QString& address);

class TMailingListDialog : public QDialog {
  Q_OBJECT
public:
  explicit TMailingListDialog(QWidget* parent = nullptr);
  // Where the "Join Mailing List" links send their mail.
  static QString AnnouncementsAddress();
  static QString UsersAddress();
};
