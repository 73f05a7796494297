#include "ui/views/web_browser.h"

#include <QApplication>
#include <QWidget>
#include <unistd.h>

#if QM_HAVE_WEBENGINE
#include <QWebEngineHistory>
#include <QWebEngineView>
#endif

namespace {

WBrowserFactory& InstalledFactory() {
  static WBrowserFactory factory;
  return factory;
}

#if QM_HAVE_WEBENGINE
class WWebEngineBrowser : public WBrowser {
public:
  explicit WWebEngineBrowser(QWidget* parent) : view_(new QWebEngineView(parent)) {
    view_->setObjectName(QStringLiteral("Browser"));
    connect(view_, &QWebEngineView::loadFinished, this, [this] {
      emit DocumentComplete();
      ReportHistory();
    });
    connect(view_, &QWebEngineView::urlChanged, this, [this] { ReportHistory(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
      if (Inside(old) && !Inside(now)) emit FocusLost();
    });
  }
  QWidget* Widget() const override { return view_; }
  void Navigate(const QUrl& url) override { view_->load(url); }
  void GoBack() override { view_->back(); }
  void GoForward() override { view_->forward(); }
  void Stop() override { view_->stop(); }
  bool CanGoBack() const override { return view_->history()->canGoBack(); }
  bool CanGoForward() const override { return view_->history()->canGoForward(); }
  QUrl CurrentUrl() const override { return view_->url(); }

private:
  bool Inside(QWidget* w) const { return w != nullptr && (w == view_ || view_->isAncestorOf(w)); }
  void ReportHistory() {
    emit CommandStateChange(2, CanGoBack());
    emit CommandStateChange(1, CanGoForward());
  }
  QWebEngineView* view_;
};
#endif

} // namespace

std::unique_ptr<WBrowser> CreateEmbeddedBrowser(QWidget* parent) {
  try {
    if (InstalledFactory()) return InstalledFactory()(parent);
#if QM_HAVE_WEBENGINE
    return std::make_unique<WWebEngineBrowser>(parent);
#else
    return nullptr;
#endif
  } catch (...) {
    // No browser: the tab shows its message instead.
    return nullptr;
  }
}

void SetBrowserFactory(WBrowserFactory factory) { InstalledFactory() = std::move(factory); }

bool HaveBrowserEngine() { return QM_HAVE_WEBENGINE != 0; }

void PrepareBrowserEngine() {
#if QM_HAVE_WEBENGINE
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine's sandbox refuses to start for the superuser; the viewer
  // only shows pages the user asked for.
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}
