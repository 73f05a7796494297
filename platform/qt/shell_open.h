#pragma once
// Opening an address with the user's own programs (the web browser, the
// mail program, a file's viewer), in place of the shell's "open" verb.
// Tests install a recording service.
#include <QUrl>

class WShellService {
public:
  virtual ~WShellService() = default;
  // Hands the address to the desktop; false when it could not be opened.
  virtual bool OpenUrl(const QUrl& url);
};

// The service in force; never null (the desktop's until another is installed).
WShellService& Shell();
// Installs a service (not owned); null restores the desktop's.
void SetShell(WShellService* service);

// An http or https address with a host.
bool IsWebAddress(const QUrl& url);
// Opens a web address; anything else is refused (false) and never reaches
// the desktop.
bool OpenWebAddress(const QUrl& url);
// Opens web and mail addresses and local files; refuses every other kind.
bool OpenShellAddress(const QUrl& url);
