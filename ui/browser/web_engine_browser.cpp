#include "ui/browser/web_engine_browser.h"

#include "ui/views/web_browser.h"

#if QM_HAVE_WEBENGINE
#include <QApplication>
#include <QOpenGLWidget>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QWidget>
#include <unistd.h>

namespace {

class WWebEngineBrowser : public WBrowser {
public:
  explicit WWebEngineBrowser(QWidget* parent) : view_(new QWebEngineView(parent)) {
    view_->setObjectName(QStringLiteral("Browser"));
    // The engine draws through OpenGL, and the window it first shows a page
    // in needs an OpenGL surface: a window made without one is destroyed
    // and made again, and the main window vanishes from the screen for a
    // second or more. A hidden GL widget beside the view makes the window
    // take that surface when it is first made.
    auto* surface = new QOpenGLWidget(view_);
    surface->setObjectName(QStringLiteral("BrowserSurface"));
    surface->hide();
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

} // namespace

void InstallWebEngineBrowser() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine's sandbox refuses to start for the superuser; the viewer
  // only shows pages the user asked for.
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  SetBrowserFactory([](QWidget* parent) -> std::unique_ptr<WBrowser> { return std::make_unique<WWebEngineBrowser>(parent); });
}

#else

void InstallWebEngineBrowser() {}

#endif
