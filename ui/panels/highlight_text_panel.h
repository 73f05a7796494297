#pragma once
// The yellow strip under the tab views that says in words what is
// highlighted: "Highlight Individuals: " and the condition group's
// description, or what the user still has to do.
#include <QFrame>
#include <QString>
#include <cstdint>
#include <string>

class QPlainTextEdit;

// What the strip says, without its lead-in; empty hides it.
//  - `enabled`: option HLText;
//  - `pending`: the editor holds changes not yet applied;
//  - `hasGroup`: a condition group exists, with `description`;
//  - `conditionRows`: the rows the editor shows.
QString HighlightDescriptionText(bool enabled, bool pending, bool hasGroup, const std::string& description,
                                 int conditionRows);

class THighlightTextPanel : public QFrame {
  Q_OBJECT
public:
  explicit THighlightTextPanel(QWidget* parent = nullptr);

  // Hides the strip for an empty text; otherwise shows "Highlight
  // Individuals: " and the text, 19 pixels high for one line and 14 pixels
  // a line plus 5 for more.
  void ShowText(const QString& text);
  // Windows colours (options HLCol and HLTCol).
  void SetColors(std::uint32_t back, std::uint32_t text);
  QString Text() const;
  int LineCount() const { return lines_; }
  QPlainTextEdit* Memo() const { return memo_; }

private:
  QPlainTextEdit* memo_;
  int lines_ = 0;
};
