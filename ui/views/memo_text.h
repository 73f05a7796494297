#pragma once
// The read-only memos of the views and how record text is put in them.
#include <string>

class QPlainTextEdit;
class QWidget;

// A read-only memo that wraps at its width.
QPlainTextEdit* ReadOnlyMemo(QWidget* parent);
// One block of record text (CR LF or CR line breaks) with the caret at
// its start.
void SetMemoText(QPlainTextEdit* memo, const std::string& text);
