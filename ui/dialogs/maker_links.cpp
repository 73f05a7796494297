/*
 * Supplies the maker's web and mail addresses, builds mailto links from an address with an
 * optional subject and body, and gives the program's version text.
 */
#include "ui/dialogs/maker_links.h"

#include <QUrlQuery>

QString WMakerLinks::WebSite() { return QStringLiteral("https://www.tarnwick.example/quillomar/"); }
QString WMakerLinks::SupportAddress() { return QStringLiteral("support@tarnwick.example"); }
QString WMakerLinks::SuggestionAddress() { return QStringLiteral("suggestions@tarnwick.example"); }
QString WMakerLinks::ServiceAddress() { return QStringLiteral("service@tarnwick.example"); }

QUrl MailLink(const QString& address, const QString& subject, const QString& body) {
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setPath(address);
  QUrlQuery query;
  // Fully encoded, so that "&", "=", "+" or "#" in a text stay text.
  const auto encoded = [](const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
  };
  if (!subject.isEmpty()) query.addQueryItem(QStringLiteral("subject"), encoded(subject));
  if (!body.isEmpty()) query.addQueryItem(QStringLiteral("body"), encoded(body));
  // With no query items the link stays bare, without a trailing "?". StrictMode takes the text as
  // already encoded, so the subject "A & B", held as "A%20%26%20B", is not encoded a second time.
  if (!query.isEmpty()) url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return url;
}

QString ProgramVersionText() { return QStringLiteral("Quillomar (1.07.") + QStringLiteral("1491") + QStringLiteral(")"); }
