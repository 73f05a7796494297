/*
 * Shows a short introduction and two mailing lists, each with a link that opens a ready-made
 * subscription message. Group builds the box for one list and ties its link to that list's
 * address, and MailingListJoinUrl turns the address into a mailto URL for the desktop to open. The
 * dialog sends nothing itself and keeps no record of what was clicked.
 */
#include "ui/dialogs/mailing_list_dialog.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {
QLabel* Text(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Without wrapping, the long paragraphs could not fit the dialog's fixed width.
  label->setWordWrap(true);
  return label;
}

QWidget* Group(const QString& title, const QString& what, const QString& rate,
               const QString& address, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(Text(what, box));
  layout->addWidget(Text(rate, box));
  // The "join" target only makes the text a link; the handler ignores it and uses the address it
  // captured.
  auto* link = new QLabel(QStringLiteral("<a href=\"join\">Join Mailing List</a>"), box);
  // Lets the link be reached and followed from the keyboard as well as by mouse.
  link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // The address is captured by value, because the parameter is gone by the time of a click. With
  // the box as context, the connection ends when the box is destroyed.
  QObject::connect(link, &QLabel::linkActivated, box,
                   [address] { QDesktopServices::openUrl(MailingListJoinUrl(address)); });
  layout->addWidget(link);
  return box;
}
} // namespace

// Gives "mailto:", the address and "?subject=subscribe". Setting the parts separately leaves the
// joining and encoding to QUrl.
QUrl MailingListJoinUrl(const QString& address) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), QStringLiteral("subscribe"));
  url.setQuery(query);
  return url;
}

QString TMailingListDialog::AnnouncementsAddress() {
  return QStringLiteral("quillomar-announce-subscribe@lists.tarnwick.example");
}

QString TMailingListDialog::UsersAddress() {
  return QStringLiteral("quillomar-users-subscribe@lists.tarnwick.example");
}

TMailingListDialog::TMailingListDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mailing Lists"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text(QStringLiteral(
      "Welcome to Tarnwick's Quillomar genealogy application.  There are two email mailing "
      "lists that you can join to keep you informed of announcements and support information."),
      this));
  layout->addWidget(Text(QStringLiteral(
      "Your email address is used for nothing but the list you join, and you can leave a list "
      "at any time."), this));
  layout->addWidget(Text(QStringLiteral(
      "To join, click \"Join Mailing List\" below the list and send the message that opens."),
      this));
  layout->addWidget(Group(QStringLiteral("Announcements"),
                          QStringLiteral("This mailing list is only used by Tarnwick for "
                                         "announcements about new releases."),
                          QStringLiteral("(1 or 2 emails a month)"), AnnouncementsAddress(), this));
  layout->addWidget(Group(QStringLiteral("Quillomar"),
                          QStringLiteral("This mailing list is for users of Quillomar to share "
                                         "questions, ideas or problems with each other."),
                          QStringLiteral("(3 or 6 emails a week)"), UsersAddress(), this));
  auto* cont = new QPushButton(QStringLiteral("Continue"), this);
  cont->setDefault(true);
  // Continue only closes the dialog; joining happens through the links alone.
  connect(cont, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(cont, 0, Qt::AlignRight);
  // Only the width is fixed, so the height can follow the wrapped text.
  setFixedWidth(420);
}
