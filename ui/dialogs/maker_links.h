#pragma once
// The maker's addresses that the About box and the suggestion dialog link
// to, and the mail links built on them.
#include <QString>
#include <QUrl>

struct WMakerLinks {
  static QString WebSite();
  static QString SupportAddress();
  static QString SuggestionAddress();
  static QString ServiceAddress();
};

// "mailto:" + the address, with the subject and body as query items,
// each encoded; an empty subject or body is left out.
QUrl MailLink(const QString& address, const QString& subject = {}, const QString& body = {});

// "Quillomar (1.07.1491)": what the suggestion mails carry in their body.
QString ProgramVersionText();
