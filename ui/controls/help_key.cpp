/*
 * Makes F1 open the help page for the focused control, using context numbers stored on widgets and
 * searched from the focus up to the window.
 */
#include "ui/controls/help_key.h"

#include "platform/qt/help_service.h"
#include "ui/services/prompt_service.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

namespace {
constexpr const char* kHelpContextProperty = "qmHelpContext";
} // namespace

void SetHelpContext(QWidget* part, int context) {
  if (part) part->setProperty(kHelpContextProperty, context);
}

int HelpContextAt(const QWidget* focus, const QWidget* window) {
  for (const QWidget* w = focus ? focus : window; w; w = w->parentWidget()) {
    // An unset property reads as 0, which passes the search on to the parent.
    const int context = w->property(kHelpContextProperty).toInt();
    if (context > 0) return context;
    // Stops at the window, so a dialog doesn't pick up its owner's number.
    if (w == window || w->isWindow()) break;
  }
  return 0;
}

void InstallHelpKey(QWidget* window, int context) {
  if (!window) return;
  SetHelpContext(window, context);
  auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, window, [window] {
    QWidget* focus = QApplication::focusWidget();
    // With focus in another window, the search starts at this window itself.
    if (focus && focus->window() != window) focus = nullptr;
    const int at = HelpContextAt(focus, window);
    const QString topic = QStringLiteral("MainTopic");
    // 0 means not even the window has a positive context.
    const WHelpResult result = at > 0 ? Help().ShowContext(at) : Help().ShowTopic(topic);
    if (result != WHelpResult::Opened)
      Prompts().ShowMessage(window, HelpResultMessage(result, at > 0 ? WHelpService::ContextPage(at)
                                                                      : WHelpService::TopicPage(topic)));
  });
}
