#pragma once
// The application's idle moments, when the commands' update handlers and
// the option flush run.
//
// Run on every pass of Qt's event loop, those handlers would keep it from
// ever sleeping: whatever they touch posts new events, so the loop wakes at
// once and runs them again. They run instead once when the loop is about to
// wait after something happened: an input event, a timer, a queued call
// (WApplication marks these once they have been handled, so a handler that
// ran a dialog of its own is covered by what it did after the dialog), or a
// piece of work that says it changed what the commands show.
#include <QEvent>
#include <QObject>

class WIdleMoments : public QObject {
  Q_OBJECT
public:
  // The application's one instance, made on first use (after the
  // application object exists).
  static WIdleMoments& Instance();

  // Something happened: the idle handlers run at the next idle moment.
  void MarkDue() { due_ = true; }
  bool Due() const { return due_; }

  // Whether an event of this type counts as something that happened.
  static bool IsActivity(QEvent::Type type);

signals:
  // The loop is about to wait after something happened.
  void BecameIdle();

private:
  explicit WIdleMoments(QObject* parent);
  void AboutToBlock();

  bool due_ = true;
  bool running_ = false;
};

// Marks the next idle moment due: for work that changes what the commands
// show outside an event of its own (a finished load, computed islands).
void RequestIdleUpdate();
