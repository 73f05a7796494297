#include "ui/views/web_browser.h"

namespace {

WBrowserFactory& InstalledFactory() {
  static WBrowserFactory factory;
  return factory;
}

} // namespace

std::unique_ptr<WBrowser> CreateEmbeddedBrowser(QWidget* parent) {
  try {
    if (InstalledFactory()) return InstalledFactory()(parent);
    return nullptr;
  } catch (...) {
    // No browser: the tab shows its message instead.
    return nullptr;
  }
}

void SetBrowserFactory(WBrowserFactory factory) { InstalledFactory() = std::move(factory); }
