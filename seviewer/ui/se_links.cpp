/*
 * Builds mail, web and help addresses and runs the label that opens them. An address that cannot
 * be used comes back as an invalid QUrl, which the label shows as plain text. Both target setters
 * store the target with its fixed_ flag and end in Render(), so text and tooltip follow the state;
 * Activate() checks an unfixed target once more before the shell gets it.
 */
#include "seviewer/ui/se_links.h"

#include <QFileInfo>
#include <QUrlQuery>

#include "platform/qt/shell_open.h"
#include "platform/user_dirs.h"

QString MakerWebSite() { return QStringLiteral("https://www.tarnwick.example/"); }
QString MakerSupportAddress() { return QStringLiteral("support@tarnwick.example"); }
QString MakerManualPage() { return MakerWebSite() + QStringLiteral("help.htm"); }

QUrl RecipientHelpPage() {
  const QFileInfo carried(QString::fromStdString((ExecutableDir() / ".." / "help" / "recipient.html").string()));
  // The test comes first because canonicalFilePath() is empty for a missing file; it also resolves
  // the ".." in the path.
  if (carried.isFile()) return QUrl::fromLocalFile(carried.canonicalFilePath());
  return QUrl(MakerManualPage());
}

namespace {
QUrl MailUrl(const QString& address, const QList<QPair<QString, QString>>& items) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  // Set as a path, so "?" or "&" in an address stay part of it.
  url.setPath(address, QUrl::DecodedMode);
  QUrlQuery query;
  // Full encoding: a "+" or "&" in a title stays text in the mail program.
  for (const auto& [key, value] : items)
    query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
  url.setQuery(query);
  return url;
}
} // namespace

QUrl SupportMailUrl() {
  return MailUrl(MakerSupportAddress(), {{QStringLiteral("body"), QStringLiteral("Quillomar SE Version = 1.07")}});
}

QUrl SenderMailUrl(const QString& email, const QString& title, const QString& exeName,
                   const QString& created) {
  const QString address = email.trimmed();
  if (address.isEmpty()) return {};
  return MailUrl(address, {{QStringLiteral("subject"), title + QStringLiteral(": ") + exeName},
                           {QStringLiteral("body"), QStringLiteral("File: ") + exeName +
                                                        QStringLiteral(" created on ") + created}});
}

QUrl SenderWebUrl(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return {};
  if (!t.contains(QStringLiteral("://"))) t.prepend(QStringLiteral("http://"));
  const QUrl url(t, QUrl::TolerantMode);
  return IsWebAddress(url) ? url : QUrl();
}

bool IsSenderLinkAllowed(const QUrl& url) {
  if (!url.isValid()) return false;
  // QUrl keeps schemes in lower case, so "MAILTO:" matches too.
  if (url.scheme() == QLatin1String("mailto")) return !url.path().isEmpty();
  return IsWebAddress(url);
}

TURLLabel::TURLLabel(const QString& text, QWidget* parent) : QLabel(parent), caption_(text) {
  setTextFormat(Qt::RichText);
  setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(this, &QLabel::linkActivated, this, [this] { Activate(); });
  Render();
}

void TURLLabel::SetCaption(const QString& text) {
  caption_ = text;
  Render();
}

void TURLLabel::SetTarget(const QUrl& url) {
  target_ = IsSenderLinkAllowed(url) ? url : QUrl();
  // Cleared so that a label which once had a fixed target is checked again in Activate().
  fixed_ = false;
  Render();
}

void TURLLabel::SetFixedTarget(const QUrl& url) {
  target_ = url;
  // An invalid address does not count as fixed, and Render() then shows plain text.
  fixed_ = url.isValid();
  Render();
}

bool TURLLabel::Activate() {
  if (!fixed_ && !IsSenderLinkAllowed(target_)) return false;
  return target_.isValid() && Shell().OpenUrl(target_);
}

void TURLLabel::Render() {
  // The label is set to rich text, so a caption such as "A<B" must be escaped in both cases below.
  const QString shown = caption_.toHtmlEscaped();
  // The href is only a placeholder: the linkActivated handler ignores it and opens target_.
  setText(target_.isValid() ? QStringLiteral("<a href=\"open\">") + shown + QStringLiteral("</a>") : shown);
  setToolTip(target_.isValid() ? target_.toDisplayString() : QString());
}
