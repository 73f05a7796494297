#pragma once
// The embedded web browser of the Internet tab, behind a small interface so
// that the tab works (and is tested) without one. The real one is Qt
// WebEngine's view when the program is built with it; without it, or when
// it cannot be made, there is none and the tab says so.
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
// Replaces how browsers are made (tests); an empty factory restores the
// real one.
void SetBrowserFactory(WBrowserFactory factory);
// Whether this build has a browser engine at all.
bool HaveBrowserEngine();
// What the engine needs before the application object exists.
void PrepareBrowserEngine();
