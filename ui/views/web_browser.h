#pragma once
// The embedded web browser of the Internet tab, behind a small interface so
// that the tab works (and is tested) without one. The real one, Qt
// WebEngine's view, lives in its own library (ui/browser/) that only the
// viewer links and installs at start: qmse, which has no Internet tab,
// must run where Qt WebEngine is not installed. Without an installed engine,
// or when it cannot make a browser, there is none and the tab says so.
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

class WBrowser : public QObject {
  Q_OBJECT
public:
  ~WBrowser() override = default;
  // The browser's widget (owned by the parent it was made for).
  virtual QWidget* Widget() const = 0;
  virtual void Navigate(const QUrl& url) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Stop() = 0;
  virtual bool CanGoBack() const = 0;
  virtual bool CanGoForward() const = 0;
  // The page shown now; empty before the first navigation.
  virtual QUrl CurrentUrl() const = 0;

signals:
  void DocumentComplete();
  // The browser lost the keyboard focus.
  void FocusLost();
  // Back (2) or forward (1) became possible or impossible.
  void CommandStateChange(int command, bool enabled);
};

using WBrowserFactory = std::function<std::unique_ptr<WBrowser>(QWidget* parent)>;

// Makes the embedded browser for `parent`; null when none can be made.
std::unique_ptr<WBrowser> CreateEmbeddedBrowser(QWidget* parent);
// How browsers are made: the viewer installs its engine at start
// (InstallWebEngineBrowser), tests a stand-in; without one (an empty
// factory) no browser is made and the tab shows its message.
void SetBrowserFactory(WBrowserFactory factory);
