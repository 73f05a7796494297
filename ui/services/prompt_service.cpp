/*
 * Shows message boxes, questions and file choosers, and lets the implementation behind them be
 * swapped. Callers get one fixed front object that forwards to whichever service current_prompts
 * points at, by default one built on QMessageBox and WFileChooser. Messages raised while a view is
 * being filled are put off until the fill ends, whereas questions, choosers and modal dialogs run
 * at once because their callers need the result.
 */
#include "ui/services/prompt_service.h"
#include "ui/prompt_service_scope.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "ui/dialogs/file_chooser.h"
#include "ui/services/after_fill.h"

namespace {
WPromptService qt_prompts;
// Not owned: an installed service must stay alive for as long as this points at it.
WPromptService* current_prompts = &qt_prompts;

QString Shown(const QString& text) { return MessageLineBreaks(text); }

// A window not on the screen yet (the main window while it is being made,
// when the first-run questions come) is no place to centre a box over: Qt
// would centre it over the hidden window's default place at the top left.
// Such boxes are centred on the screen instead.
QWidget* Owner(QWidget* parent) { return parent && parent->window()->isVisible() ? parent : nullptr; }

void CentreOnScreen(QWidget* window) {
  // A dialog nobody has sized has no final size before it is shown, so it takes its layout's size
  // first; otherwise the centre would be worked out from the wrong frame.
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  // A frame of 400 by 200 on an available area of 1920 by 1040 starting at (0, 0) ends up at (760,
  // 420).
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

QString AppTitle() {
  const QString name = QApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("Quillomar") : name;
}
} // namespace

// The prefix test is case-sensitive and looks only at the very start of the text.
void WPromptService::ShowMessage(QWidget* parent, const QString& text) {
  // A message that says it is an error looks like one.
  if (text.startsWith(QLatin1String("Error:"))) QMessageBox::critical(Owner(parent), AppTitle(), Shown(text));
  else QMessageBox::information(Owner(parent), AppTitle(), Shown(text));
}

void WPromptService::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(Owner(parent), AppTitle(), Shown(text));
}

void WPromptService::ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox::information(Owner(parent), caption, Shown(text));
}

// Any result other than Yes counts as No.
bool WPromptService::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(Owner(parent), caption.isEmpty() ? AppTitle() : caption, Shown(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Uses its own buttons, so the answer is read from the button clicked and not from the result of
// exec().
bool WPromptService::AskReloadOrClose(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption.isEmpty() ? AppTitle() : caption, Shown(text), QMessageBox::NoButton,
                  Owner(parent));
  QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::AcceptRole);
  QPushButton* close = box.addButton(QStringLiteral("&Close"), QMessageBox::RejectRole);
  box.setDefaultButton(reload);
  // Escape or the title bar's close button counts as Close, so dismissing the box never reloads.
  box.setEscapeButton(close);
  box.exec();
  return box.clickedButton() == reload;
}

// Cancel is the default button, so pressing Enter without reading changes nothing, and any result
// but Yes or No is taken as Cancel.
WPromptAnswer WPromptService::AskYesNoCancel(QWidget* parent, const QString& caption, const QString& text) {
  switch (QMessageBox::question(Owner(parent), caption.isEmpty() ? AppTitle() : caption, Shown(text),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
  case QMessageBox::Yes: return WPromptAnswer::Yes;
  case QMessageBox::No: return WPromptAnswer::No;
  default: return WPromptAnswer::Cancel;
  }
}

QString WPromptService::ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startDir,
                                       const QString& filter, const QString& defaultSuffix) {
  WFileChooser dialog(parent, caption, WFileChooser::WMode::Open, filter, defaultSuffix);
  dialog.SetFolder(startDir);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Chosen();
}

QString WPromptService::ChooseSaveFile(QWidget* parent, const QString& caption, const QString& startPath,
                                       const QString& filter, const QString& defaultSuffix, int& filterIndex) {
  WFileChooser dialog(parent, caption, WFileChooser::WMode::Save, filter, defaultSuffix);
  dialog.StartSave(startPath, filterIndex);
  if (dialog.exec() != QDialog::Accepted) return {};
  // Written only on acceptance; after a cancel the caller's index keeps its value.
  filterIndex = dialog.FilterIndex();
  return dialog.Chosen();
}

// With "PDF (*.pdf)|*.pdf|Text|*.txt;*.log" and index 1, the pattern is part 3, its first
// alternative is "*.txt" and the result is "txt".
QString FilterExtension(const QString& filter, int index) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  // Captions sit at even places and patterns at odd ones. The index is widened before it is
  // doubled.
  const qsizetype at = 2 * qsizetype(index) + 1;
  if (index < 0 || at >= parts.size()) return {};
  const QString first = parts[at].section(QLatin1Char(';'), 0, 0).trimmed();
  const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return {};
  const QString extension = first.mid(dot + 1);
  // "*.*" leaves "*", which is no extension to give a file.
  return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString() : extension;
}

// A null dialog gives 0, the same value as QDialog::Rejected.
int WPromptService::RunModal(QDialog* dialog) {
  if (!dialog) return 0;
  const QWidget* parent = dialog->parentWidget();
  // A dialog that was already moved on purpose keeps its place, and one without a parent is left
  // to Qt.
  if (parent && !parent->window()->isVisible() && !dialog->testAttribute(Qt::WA_Moved)) CentreOnScreen(dialog);
  return dialog->exec();
}

namespace {
// What everyone calls: a message raised while a view is being filled waits
// until the fill has ended; everything else goes to the service in force.
class WFillAwarePrompts : public WPromptService {
public:
  void ShowMessage(QWidget* parent, const QString& text) override {
    // The text is captured by value because the call may run after the caller has returned.
    // current_prompts is read only then, so a delayed message goes to the service in force at that
    // time.
    Deliver(parent, [text](QWidget* p) { current_prompts->ShowMessage(p, text); });
  }
  void ShowError(QWidget* parent, const QString& text) override {
    Deliver(parent, [text](QWidget* p) { current_prompts->ShowError(p, text); });
  }
  void ShowCaptionedMessage(QWidget* parent, const QString& caption, const QString& text) override {
    Deliver(parent, [caption, text](QWidget* p) { current_prompts->ShowCaptionedMessage(p, caption, text); });
  }
  bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override {
    return current_prompts->AskYesNo(parent, caption, text);
  }
  bool AskReloadOrClose(QWidget* parent, const QString& caption, const QString& text) override {
    return current_prompts->AskReloadOrClose(parent, caption, text);
  }
  WPromptAnswer AskYesNoCancel(QWidget* parent, const QString& caption, const QString& text) override {
    return current_prompts->AskYesNoCancel(parent, caption, text);
  }
  QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& startDir, const QString& filter,
                         const QString& defaultSuffix) override {
    return current_prompts->ChooseOpenFile(parent, caption, startDir, filter, defaultSuffix);
  }
  QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter,
                         const QString& defaultSuffix, int& filterIndex) override {
    return current_prompts->ChooseSaveFile(parent, caption, startPath, filter, defaultSuffix, filterIndex);
  }
  int RunModal(QDialog* dialog) override { return current_prompts->RunModal(dialog); }

private:
  // Runs show at once when no fill is under way, otherwise hands it to RunAfterFill.
  static void Deliver(QWidget* parent, std::function<void(QWidget*)> show) {
    if (!FillRunning()) {
      show(parent);
      return;
    }
    // A parent gone meanwhile: the message is still shown, on its own.
    QPointer<QWidget> guarded(parent);
    // The QPointer turns null if the parent is destroyed before the fill ends, so show never
    // receives a dangling pointer.
    RunAfterFill([guarded, show = std::move(show)] { show(guarded.data()); });
  }
};
WFillAwarePrompts fill_aware_prompts;
} // namespace

// The reference stays good across SetPrompts and scopes, since only the pointer behind it changes.
WPromptService& Prompts() { return fill_aware_prompts; }

// Never pass Prompts() itself: the front object would then forward to itself without end.
void SetPrompts(WPromptService* service) { current_prompts = service ? service : &qt_prompts; }

// Scopes may nest, but must end in reverse order, as each puts back the service it found. The
// service given must outlive its scope.
WPromptServiceScope::WPromptServiceScope(WPromptService& service) : previous_(current_prompts) {
  current_prompts = &service;
}

// Also undoes any SetPrompts call made while the scope was alive.
WPromptServiceScope::~WPromptServiceScope() { current_prompts = previous_; }

QString MessageLineBreaks(const QString& text) {
  QString out = text;
  // Pairs go before the lone CR; the other way round, "a\r\nb" would become "a\n\nb", with an
  // empty line between.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}
