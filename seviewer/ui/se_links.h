#pragma once
// The self-viewing viewer's link labels and the addresses behind them.
// Addresses made from a trailer's texts are built with QUrl's own encoding
// and only ever mail, http or https: a trailer is outside input.
#include <QLabel>
#include <QUrl>

// The maker's addresses behind the fixed links.
QString MakerWebSite();
QString MakerSupportAddress();
QString MakerManualPage();
// The recipient's help page: the one the self-viewing file carries (help/
// beside the viewer's folder) when it is there, else the maker's page.
QUrl RecipientHelpPage();

// "mailto:" + the support address + "?body=Quillomar SE Version = 1.07".
QUrl SupportMailUrl();
// The sender's mail link: subject "title: exeName", body "File: exeName
// created on created". Invalid when the address is empty.
QUrl SenderMailUrl(const QString& email, const QString& title, const QString& exeName,
                   const QString& created);
// A web site as the sender typed it ("www.example.org" gets "http://");
// invalid unless it is an http or https address with a host.
QUrl SenderWebUrl(const QString& text);
// Whether a link may be opened: mailto with an address, or http/https.
bool IsSenderLinkAllowed(const QUrl& url);

// A label that shows its text as a link and opens its target when clicked;
// without an allowed target it is plain text.
class TURLLabel : public QLabel {
  Q_OBJECT
public:
  explicit TURLLabel(const QString& text = {}, QWidget* parent = nullptr);
  void SetCaption(const QString& text);
  QString Caption() const { return caption_; }
  void SetTarget(const QUrl& url);
  // A target of the program's own (a carried page): opened as it is.
  void SetFixedTarget(const QUrl& url);
  const QUrl& Target() const { return target_; }
  // Opens the target, as a click does; false when there is none to open.
  bool Activate();

private:
  void Render();
  QString caption_;
  QUrl target_;
  bool fixed_ = false;
};
