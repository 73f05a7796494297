#include "ui/views/web_browser.h"

namespace {

WBrowserFactory& InstalledEngine() {
  static WBrowserFactory engine;
  return engine;
}

WBrowserFactory& InstalledFactory() {
  static WBrowserFactory factory;
  return factory;
}

} // namespace

std::unique_ptr<WBrowser> CreateEmbeddedBrowser(QWidget* parent) {
  try {
    if (InstalledFactory()) return InstalledFactory()(parent);
    if (InstalledEngine()) return InstalledEngine()(parent);
    return nullptr;
  } catch (...) {
    // No browser: the tab shows its message instead.
    return nullptr;
  }
}

void SetBrowserEngine(WBrowserFactory engine) { InstalledEngine() = std::move(engine); }

void SetBrowserFactory(WBrowserFactory factory) { InstalledFactory() = std::move(factory); }
