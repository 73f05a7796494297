#include "ui/services/prompt_service.h"
#include "ui/prompt_service_scope.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <filesystem>
#include <functional>

#include "ui/services/after_fill.h"
#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"

#include <sys/stat.h>

namespace {
WPromptService qt_prompts;
WPromptService* current_prompts = &qt_prompts;

QString Shown(const QString& text) { return MessageLineBreaks(text); }

// A window not on the screen yet (the main window while it is being made,
// when the first-run questions come) is no place to centre a box over: Qt
// would centre it over the hidden window's default place at the top left.
// Such boxes are centred on the screen instead.
QWidget* Owner(QWidget* parent) { return parent && parent->window()->isVisible() ? parent : nullptr; }

void CentreOnScreen(QWidget* window) {
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

QString AppTitle() {
  const QString name = QApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("Quillomar") : name;
}
} // namespace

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

bool WPromptService::AskYesNo(QWidget* parent, const QString& caption, const QString& text) {
  return QMessageBox::question(Owner(parent), caption.isEmpty() ? AppTitle() : caption, Shown(text),
                               QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool WPromptService::AskReloadOrClose(QWidget* parent, const QString& caption, const QString& text) {
  QMessageBox box(QMessageBox::Warning, caption.isEmpty() ? AppTitle() : caption, Shown(text), QMessageBox::NoButton,
                  Owner(parent));
  QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::AcceptRole);
  QPushButton* close = box.addButton(QStringLiteral("&Close"), QMessageBox::RejectRole);
  box.setDefaultButton(reload);
  box.setEscapeButton(close);
  box.exec();
  return box.clickedButton() == reload;
}

WPromptAnswer WPromptService::AskYesNoCancel(QWidget* parent, const QString& caption, const QString& text) {
  switch (QMessageBox::question(Owner(parent), caption.isEmpty() ? AppTitle() : caption, Shown(text),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
  case QMessageBox::Yes: return WPromptAnswer::Yes;
  case QMessageBox::No: return WPromptAnswer::No;
  default: return WPromptAnswer::Cancel;
  }
}

namespace {
// The filters' names already show their patterns ("PDF (*.pdf)"); the
// patterns Qt matches with (both cases of each) stay out of the list.
void ShowFilterNamesOnly(QFileDialog& dialog) { dialog.setOption(QFileDialog::HideNameFilterDetails); }

// A filter as the list shows it with the patterns hidden: "PDF (*.pdf)
// (*.pdf *.PDF)" -> "PDF (*.pdf)".
QString ShownFilterName(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
  if (open <= 0 || !filter.endsWith(QLatin1Char(')'))) return filter;
  return filter.left(open).simplified();
}
} // namespace

namespace {
// A file dialog whose answer is the file chosen, in the viewer's own form,
// whatever bytes its name has. Qt shows a byte that is not UTF-8 as U+FFFD
// and cannot find such a file by the name it shows: the dialog would say it
// is not there, or replace it without asking. Such a name is told apart
// here by its bytes, and asked about as the dialog would have.
class WChosenFileDialog : public QFileDialog {
public:
  using QFileDialog::QFileDialog;
  QString Chosen() const { return chosen_; }

protected:
  void accept() override {
    const QStringList files = selectedFiles();
    if (files.isEmpty()) return QFileDialog::accept();
    const QString answered = files.first();
    const WDialogFileName chosen = PathFromQtDialog(answered);
    if (!chosen.Refusal.isEmpty()) {
      QMessageBox::warning(this, windowTitle(), chosen.Refusal);
      return;
    }
    chosen_ = chosen.Path;
    // A name Qt can reach is Qt's to judge.
    if (!answered.contains(QChar(0xFFFD))) return QFileDialog::accept();
    struct stat st {};
    const bool exists = ::stat(QStringToPath(chosen_).c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return QFileDialog::accept();
    const QString shown = answered.section(QLatin1Char('/'), -1);
    if (acceptMode() == AcceptOpen && !exists) {
      QMessageBox::warning(this, windowTitle(),
                           QStringLiteral("%1\nFile not found.\nPlease verify the correct file name was given.").arg(shown));
      return;
    }
    if (acceptMode() == AcceptSave && exists && !testOption(DontConfirmOverwrite) &&
        QMessageBox::warning(this, windowTitle(), QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(shown),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
      return;
    QDialog::accept();
  }

private:
  QString chosen_;
};
} // namespace

int ChosenFilterIndex(const QFileDialog& dialog) {
  // Some Qt versions answer the chosen filter whole, others (6.4 among
  // them) as the list shows it, without the patterns hidden from it.
  const QStringList filters = dialog.nameFilters();
  const QString chosen = dialog.selectedNameFilter();
  const qsizetype whole = filters.indexOf(chosen);
  if (whole >= 0) return static_cast<int>(whole);
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (ShownFilterName(filters[i]) == chosen) return static_cast<int>(i);
  return -1;
}

QString WPromptService::ChooseOpenFile(QWidget* parent, const QString& caption,
                                       const QString& startDir, const QString& filter,
                                       const QString& defaultSuffix) {
  WChosenFileDialog dialog(parent, caption, PathForQtDialog(startDir), PipeFilterToQtFilter(filter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  ShowFilterNamesOnly(dialog);
  dialog.setDefaultSuffix(defaultSuffix);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.Chosen();
}

QString WPromptService::ChooseSaveFile(QWidget* parent, const QString& caption,
                                       const QString& startPath, const QString& filter,
                                       const QString& defaultSuffix, int& filterIndex) {
  WChosenFileDialog dialog(parent, caption, QString(), PipeFilterToQtFilter(filter));
  PrepareSaveDialog(dialog, startPath, filter, defaultSuffix, filterIndex);
  if (dialog.exec() != QDialog::Accepted) return {};
  filterIndex = ChosenFilterIndex(dialog);
  return dialog.Chosen();
}

void PrepareSaveDialog(QFileDialog& dialog, const QString& startPath, const QString& filter,
                       const QString& defaultSuffix, int filterIndex) {
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  ShowFilterNamesOnly(dialog);
  dialog.setDefaultSuffix(defaultSuffix);
  const QFileInfo start(PathForQtDialog(startPath));
  // Qt reaches a folder only by a name that is UTF-8. A start folder whose
  // name (or a folder's above it) is not opens at the nearest folder Qt
  // reaches, with the rest of the way before the name offered: the name is
  // still saved where it was offered.
  QString folder = start.absolutePath();
  QString rest;
  struct stat st {};
  if (folder.contains(QChar(0xFFFD)) &&
      ::stat(std::filesystem::path(QStringToPath(startPath)).parent_path().c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    while (folder.contains(QChar(0xFFFD))) {
      const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'));
      rest.prepend(folder.mid(cut + 1) + QLatin1Char('/'));
      folder = cut > 0 ? folder.left(cut) : QStringLiteral("/");
    }
  }
  dialog.setDirectory(folder);
  const QStringList filters = dialog.nameFilters();
  const bool known = filterIndex >= 0 && filterIndex < filters.size();
  // The dialog takes everything after a name's last dot for its extension
  // and swaps it for the filter's: "family.ged - List" would become
  // "family.pdf". With the filter's own extension on the end, a change of
  // filter swaps only that and the name stays whole.
  QString name = start.fileName();
  const QString extension = known ? FilterExtension(filter, filterIndex) : QString();
  if (!name.isEmpty() && !extension.isEmpty() &&
      !name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
    name += QLatin1Char('.') + extension;
  dialog.selectFile(rest + name);
  if (known) dialog.selectNameFilter(filters[filterIndex]);
}

QString FilterExtension(const QString& filter, int index) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  const qsizetype at = 2 * qsizetype(index) + 1;
  if (index < 0 || at >= parts.size()) return {};
  const QString first = parts[at].section(QLatin1Char(';'), 0, 0).trimmed();
  const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return {};
  const QString extension = first.mid(dot + 1);
  return extension.contains(QLatin1Char('*')) || extension.contains(QLatin1Char('?')) ? QString() : extension;
}

int WPromptService::RunModal(QDialog* dialog) {
  if (!dialog) return 0;
  const QWidget* parent = dialog->parentWidget();
  if (parent && !parent->window()->isVisible() && !dialog->testAttribute(Qt::WA_Moved)) CentreOnScreen(dialog);
  return dialog->exec();
}

namespace {
// What everyone calls: a message raised while a view is being filled waits
// until the fill has ended; everything else goes to the service in force.
class WFillAwarePrompts : public WPromptService {
public:
  void ShowMessage(QWidget* parent, const QString& text) override {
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
  static void Deliver(QWidget* parent, std::function<void(QWidget*)> show) {
    if (!FillRunning()) {
      show(parent);
      return;
    }
    // A parent gone meanwhile: the message is still shown, on its own.
    QPointer<QWidget> guarded(parent);
    RunAfterFill([guarded, show = std::move(show)] { show(guarded.data()); });
  }
};
WFillAwarePrompts fill_aware_prompts;
} // namespace

WPromptService& Prompts() { return fill_aware_prompts; }

void SetPrompts(WPromptService* service) { current_prompts = service ? service : &qt_prompts; }

WPromptServiceScope::WPromptServiceScope(WPromptService& service) : previous_(current_prompts) {
  current_prompts = &service;
}

WPromptServiceScope::~WPromptServiceScope() { current_prompts = previous_; }

QString MessageLineBreaks(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}

QString PipeFilterToQtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Qt matches case-sensitively on Linux; offer both cases of each pattern
    // so that "FAMILY.GED" shows beside "family.ged".
    QStringList both;
    for (const QString& p : patterns) {
      const QString lower = p.toLower();
      const QString upper = p.toUpper();
      if (!both.contains(lower)) both << lower;
      if (!both.contains(upper)) both << upper;
    }
    out << parts[i] + QStringLiteral(" (") + both.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}
