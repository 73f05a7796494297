/*
 * Builds a fixed-size dialog in its constructor and turns a click on either address into a mail.
 * The labels only display an address. Each click handler asks one of the static mail methods for
 * the full URL at that moment and hands it to the shell through a scheme check. The widgets are
 * children of the dialog and are freed with it.
 */
#include "ui/dialogs/suggest_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/shell_open.h"
#include "ui/dialogs/maker_links.h"

namespace {
// Only a mail link ever leaves this dialog.
void OpenMail(const QUrl& url) {
  // QUrl stores the scheme in lower case, so an exact match is enough; an empty URL has an empty
  // scheme and is dropped.
  if (url.scheme() == QLatin1String("mailto")) Shell().OpenUrl(url);
}

QLabel* MailLabel(QWidget* parent, const QString& address) {
  // The href is a mere placeholder that makes the text clickable, since the handlers ignore it.
  // Escaping keeps characters such as & or < in the address from being read as markup.
  auto* label = new QLabel(QStringLiteral("<a href=\"mail\">%1</a>").arg(address.toHtmlEscaped()), parent);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  return label;
}
} // namespace

QUrl TSuggestDlg::SuggestionMail() {
  return MailLink(WMakerLinks::SuggestionAddress(), QStringLiteral("Suggestion"), ProgramVersionText());
}

QUrl TSuggestDlg::ServiceMail() {
  return MailLink(WMakerLinks::ServiceAddress(), QStringLiteral("Service"), ProgramVersionText());
}

TSuggestDlg::TSuggestDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SuggestDlg"));
  setWindowTitle(QStringLiteral("Have a Suggestion?"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* heading = new QLabel(QStringLiteral("Have a Suggestion?"), this);
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 8);
  big.setBold(true);
  heading->setFont(big);
  auto* text = new QLabel(QStringLiteral("Please let us know of any suggestions/problems/questions that you have."), this);
  text->setWordWrap(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addWidget(text);
  for (const char* bullet : {"Is there a feature that is not clear to you after reading the user manual?",
                             "Would you like to see a new feature?", "Is there a new highlighting condition you need?"})
    layout->addWidget(new QLabel(QStringLiteral("> ") + QString::fromLatin1(bullet), this));
  layout->addSpacing(8);
  // The grid has no parent until addLayout below hands it to the outer layout.
  auto* links = new QGridLayout;
  SuggestionsLink = MailLabel(this, WMakerLinks::SuggestionAddress());
  QuestionsLink = MailLabel(this, WMakerLinks::ServiceAddress());
  links->addWidget(new QLabel(QStringLiteral("Suggestions:"), this), 0, 0);
  links->addWidget(SuggestionsLink, 0, 1);
  links->addWidget(new QLabel(QStringLiteral("Questions/Problems:"), this), 1, 0);
  links->addWidget(QuestionsLink, 1, 1);
  links->setColumnStretch(1, 1);
  layout->addLayout(links);
  // With the dialog as context, the connection ends when the dialog is destroyed.
  connect(SuggestionsLink, &QLabel::linkActivated, this, [] { OpenMail(SuggestionMail()); });
  connect(QuestionsLink, &QLabel::linkActivated, this, [] { OpenMail(ServiceMail()); });
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  layout->addSpacing(8);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // Ties the dialog to its size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
