/*
 * Chooses the sentence for the current highlighting state and displays it in a frameless read-only
 * text box sized to its number of lines. HighlightDescriptionText works out the wording without
 * touching a widget. ShowText takes such a string, adds the lead-in and sets line count and
 * visibility together, so an empty string hides the panel.
 */
#include "ui/panels/highlight_text_panel.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/services/ansi_text.h"
#include "ui/controls/grid.h"

// The order of the tests is the precedence: pending changes win over a description, even when no
// group exists yet. With an empty description, 3 condition rows ask for a selection, while 1 row
// gives an empty string.
QString HighlightDescriptionText(bool enabled, bool pending, bool hasGroup, const std::string& description,
                                 int conditionRows) {
  if (!enabled) return {};
  if (pending) return QStringLiteral("Please press the Apply button");
  if (!hasGroup) return {};
  if (description.empty() && conditionRows > 1) return QStringLiteral("Please select a condition");
  return AnsiToQString(description);
}

THighlightTextPanel::THighlightTextPanel(QWidget* parent) : QFrame(parent), memo_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("panHLText"));
  memo_->setObjectName(QStringLiteral("memHLText"));
  memo_->setReadOnly(true);
  memo_->setFrameShape(QFrame::NoFrame);
  memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memo_->document()->setDocumentMargin(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 0);
  layout->addWidget(memo_);
  // The default colours of options HLCol and HLTCol: yellow and black.
  SetColors(0x00FFFF, 0);
  hide();
}

void THighlightTextPanel::SetColors(std::uint32_t back, std::uint32_t text) {
  QPalette p = memo_->palette();
  p.setColor(QPalette::Base, WinColorToQColor(back));
  p.setColor(QPalette::Text, WinColorToQColor(text));
  memo_->setPalette(p);
  QPalette own = palette();
  own.setColor(QPalette::Window, WinColorToQColor(back));
  setPalette(own);
  setAutoFillBackground(true);
}

void THighlightTextPanel::ShowText(const QString& text) {
  if (text.isEmpty()) {
    lines_ = 0;
    hide();
    return;
  }
  QString all = QStringLiteral("Highlight Individuals: ") + text;
  // Pairs go first; replacing lone carriage returns before them would make two breaks of each pair
  // and count a line too many.
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  all.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  memo_->setPlainText(all);
  lines_ = static_cast<int>(all.count(QLatin1Char('\n'))) + 1;
  // Back to the start, so the first line is the one in sight.
  memo_->moveCursor(QTextCursor::Start);
  memo_->verticalScrollBar()->setValue(0);
  // Two lines give 2 * 14 + 5 = 33 pixels.
  setFixedHeight(lines_ == 1 ? 19 : lines_ * 14 + 5);
  show();
}

// isHidden() stays false when only a parent is invisible, so the text can be read before the
// window is shown.
QString THighlightTextPanel::Text() const { return isHidden() ? QString() : memo_->toPlainText(); }
