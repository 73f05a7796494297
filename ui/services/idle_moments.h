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
#include <QTimer>

class WIdleMoments : public QObject {
  Q_OBJECT
public:
  // The application's one instance, made on first use (after the
  // application object exists).
  static WIdleMoments& Instance();

  // Something happened: the idle handlers run at the next idle moment.
  void MarkDue() { due_ = true; }

  // Whether an event of this type counts as something that happened.
  static bool IsActivity(QEvent::Type type);
  // Whether it is the user's own input (a key, a click, the wheel).
  static bool IsInput(QEvent::Type type);

  // The user's input: a caret that rests blinks again, and rests once
  // more after CaretRestMs without input.
  void InputSeen();
  // What the caret's timer runs after CaretRestMs without input.
  void RestCaret();
  static constexpr int CaretRestMs = 10000;

signals:
  // The loop is about to wait after something happened.
  void BecameIdle();

private:
  explicit WIdleMoments(QObject* parent);
  void AboutToBlock();

  bool due_ = true;
  bool running_ = false;
  // The text caret stops blinking, shown, when nobody has used the program
  // for a while, as the desktop's own toolkits do: left blinking it wakes
  // the program twice a second for nobody, and with a web page on screen
  // every blink draws the whole window again.
  QTimer caret_timer_;
  bool caret_resting_ = false;
  int flash_time_ = 0;
};

// Marks the next idle moment due: for work that changes what the commands
// show outside an event of its own (a finished load, computed islands).
void RequestIdleUpdate();
