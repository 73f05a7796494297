/*
 * Passes addresses to the desktop through a replaceable service; the two checked functions filter
 * by kind first, while a direct Shell().OpenUrl() call is unfiltered.
 */
#include "platform/qt/shell_open.h"

#include <QDesktopServices>

namespace {
WShellService* g_installed = nullptr;
}

bool WShellService::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

WShellService& Shell() {
  static WShellService desktop;
  return g_installed ? *g_installed : desktop;
}

void SetShell(WShellService* service) { g_installed = service; }

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

bool OpenWebAddress(const QUrl& url) { return IsWebAddress(url) && Shell().OpenUrl(url); }

bool OpenShellAddress(const QUrl& url) {
  // "mailto:" addresses have no host, so they are tested by scheme alone; a file address needs a
  // non-empty path.
  const bool allowed = IsWebAddress(url) || (url.isValid() && url.scheme().toLower() == QLatin1String("mailto")) ||
                       (url.isLocalFile() && !url.toLocalFile().isEmpty());
  return allowed && Shell().OpenUrl(url);
}
