/*
 * Builds the whole dialog in its constructor on a grid: icon in column 0, texts and links in
 * column 1, the mailing list links in column 2. The widgets are children of the dialog, which
 * frees them. Link targets go through TURLLabel::SetTarget(), so an address it refuses leaves
 * plain text.
 */
#include "seviewer/ui/se_about_box.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "seviewer/ui/se_links.h"
#include "ui/services/application.h"
#include "ui/dialogs/mailing_list_dialog.h"

TSEAboutBox::TSEAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SEAboutBox"));
  setWindowTitle(QStringLiteral("About"));
  auto* grid = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  // Spans rows 0 to 2, beside the name, description and version lines.
  grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
  auto* product = new QLabel(QStringLiteral("Tarnwick Quillomar"), this);
  QFont f = product->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  product->setFont(f);
  grid->addWidget(product, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Self-Viewing GEDCOM File"), this), 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Version: 1.07.") + QStringLiteral("1491"), this), 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("Built: Fri Sep 28 2001 - 13:07:15"), this), 3, 1);
  questions_ = new TURLLabel(QStringLiteral("Questions"), this);
  questions_->SetTarget(SupportMailUrl());
  grid->addWidget(questions_, 4, 1);
  auto* site = new TURLLabel(QStringLiteral("Web Site"), this);
  site->SetTarget(QUrl(MakerWebSite()));
  grid->addWidget(site, 5, 1);
  int row = 6;
  for (const auto& [caption, address] :
       {std::pair{QStringLiteral("Announcements Mailing List"), TMailingListDialog::AnnouncementsAddress()},
        std::pair{QStringLiteral("Quillomar Mailing List"), TMailingListDialog::UsersAddress()}}) {
    grid->addWidget(new QLabel(caption, this), row, 1);
    auto* join = new TURLLabel(QStringLiteral("Join Mailing List"), this);
    join->SetTarget(MailingListJoinUrl(address));
    // Caption and link share a row before row moves on: the two pairs take rows 6 and 7, so the
    // button lands in row 8, across all three columns.
    grid->addWidget(join, row++, 2);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  grid->addWidget(ok, row, 0, 1, 3, Qt::AlignCenter);
  adjustSize();
  // Centring uses rect(), so it must follow adjustSize(); without a screen the position is left
  // alone.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}
