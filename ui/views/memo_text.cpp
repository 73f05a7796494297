/*
 * Creates the views' read-only text boxes and loads record text into them as Qt strings.
 */
#include "ui/views/memo_text.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "ui/services/ansi_text.h"

QPlainTextEdit* ReadOnlyMemo(QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setReadOnly(true);
  memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  return memo;
}

void SetMemoText(QPlainTextEdit* memo, const std::string& text) {
  QString t = AnsiToQString(text);
  // CR LF pairs go first, or each would become two line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  memo->setPlainText(t);
  memo->moveCursor(QTextCursor::Start);
}
