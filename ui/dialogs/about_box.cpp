/*
 * Builds the About window in code: icon, name and version lines on top, five links below and an OK
 * button. The links come from a table, and a link's row number is all that ties it to its action:
 * activating one calls OpenLink with that number, which opens a web address or a mail link. The
 * dialog stays open after that.
 */
#include "ui/dialogs/about_box.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/services/application.h"
#include "platform/qt/shell_open.h"
#include "ui/dialogs/mailing_list_dialog.h"
#include "ui/dialogs/maker_links.h"

namespace {
struct LinkRow {
  const char* Caption;
  const char* Text;
};
// The order must match the cases in OpenLink, and the count must match the loop that builds the
// labels. An empty caption leaves the left column blank in that row.
constexpr LinkRow kRows[5] = {{"", "Web Site"},
                              {"", "Questions/Support"},
                              {"", "Suggestions"},
                              {"Announcements Mailing List", "Join Mailing List"},
                              {"Quillomar Mailing List", "Join Mailing List"}};
} // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About"));
  // Takes away the "?" button that Windows puts in a dialog's title bar.
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setPixmap(ProgramIcon().pixmap(48, 48));
  ProductName = new QLabel(QStringLiteral("Tarnwick Quillomar"), this);
  QFont big = ProductName->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  ProductName->setFont(big);
  Version = new QLabel(QStringLiteral("Version: 1.07.") + QStringLiteral("1491"), this);
  Build = new QLabel(QStringLiteral("Built: Fri Sep 28 2001 - 13:07:15"), this);

  auto* head = new QGridLayout;
  // The icon spans the three rows of text beside it and stays at their top.
  head->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  head->addWidget(ProductName, 0, 1);
  head->addWidget(Version, 1, 1);
  head->addWidget(Build, 2, 1);
  head->setColumnStretch(1, 1);

  auto* links = new QGridLayout;
  for (int n = 0; n < 5; ++n) {
    if (*kRows[n].Caption) links->addWidget(new QLabel(QString::fromLatin1(kRows[n].Caption), this), n, 0);
    // The first arg fills %1 with the row number and the second fills %2 with the text, so row 0
    // becomes a link to "0" that reads "Web Site". The number is only a placeholder target: QLabel
    // does not open links by itself unless told to, and reports them through linkActivated.
    Links[n] = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(n).arg(QString::fromLatin1(kRows[n].Text)), this);
    Links[n]->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The row is captured by value, as n changes with each turn of the loop; the target text sent
    // with the signal is not used.
    connect(Links[n], &QLabel::linkActivated, this, [this, n] { OpenLink(n); });
    links->addWidget(Links[n], n, 1);
  }
  links->setColumnStretch(1, 1);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addSpacing(10);
  layout->addLayout(links);
  layout->addSpacing(10);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // Holds the window at the size its contents ask for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Row 0 is a web address and the others are mail links; the two mailing-list rows also pass
// "subscribe" to MailLink. A number outside 0 to 4 does nothing.
void TAboutBox::OpenLink(int n) {
  switch (n) {
  case 0: OpenWebAddress(QUrl(WMakerLinks::WebSite())); break;
  case 1: OpenShellAddress(MailLink(WMakerLinks::SupportAddress())); break;
  case 2: OpenShellAddress(MailLink(WMakerLinks::SuggestionAddress())); break;
  case 3: OpenShellAddress(MailLink(TMailingListDialog::AnnouncementsAddress(), QStringLiteral("subscribe"))); break;
  case 4: OpenShellAddress(MailLink(TMailingListDialog::UsersAddress(), QStringLiteral("subscribe"))); break;
  default: break;
  }
}
