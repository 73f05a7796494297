#pragma once
// Every message box, question and file chooser of the viewer goes through
// this service, so that widget tests can answer them without a screen.
#include <QString>

class QWidget;
class QDialog;

enum class WPromptAnswer { Yes, No, Cancel };

class WPromptService {
public:
  virtual ~WPromptService() = default;
  // A plain message box with an OK button.
  virtual void ShowMessage(QWidget* parent, const QString& text);
  // A message box for a failure (an exception's text, a refusal).
  virtual void ShowError(QWidget* parent, const QString& text);
  // A plain message box under a caption of its own (no owner window may
  // exist yet to lend one).
  virtual void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text);
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text);
  // A question whose two answers are Reload and Close (of a file that
  // changed on disk); true for Reload.
  virtual bool AskReloadOrClose(QWidget* parent, const QString& caption, const QString& text);
  // A question with Yes, No and Cancel.
  virtual WPromptAnswer AskYesNoCancel(QWidget* parent, const QString& caption, const QString& text);
  // An open-file chooser; an empty result means the user cancelled.
  // The filter is in the "Caption|pattern;pattern|Caption|pattern" form.
  virtual QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startDir,
                                 const QString& filter, const QString& defaultSuffix);
  // A save-file chooser that asks before replacing a file; the default
  // suffix applies only when the name typed has none. The start path is a
  // folder and a name ("folder/" for none); the name is offered with the
  // extension of the filter offered first. `filterIndex` goes in
  // as the filter offered first and comes out as the one chosen (0-based).
  // An empty result means the user cancelled.
  virtual QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& startPath,
                                 const QString& filter, const QString& defaultSuffix,
                                 int& filterIndex);
  // Runs a modal dialog; returns its result code. Message boxes and dialogs
  // whose owner is not on the screen yet are centred on the screen.
  virtual int RunModal(QDialog* dialog);
};

// The extension of a pipe filter's entry ("PDF (*.pdf)|*.pdf", 0 -> "pdf");
// empty when its pattern has none of its own.
QString FilterExtension(const QString& filter, int index);

// The service in force; never null (the Qt one until another is installed).
WPromptService& Prompts();
// Installs a service (not owned); null restores the Qt one.
void SetPrompts(WPromptService* service);

// The system's texts break lines with CR LF, LF CR or a lone CR, which a
// Qt message box does not all show as one break: each becomes one "\n".
QString MessageLineBreaks(const QString& text);

