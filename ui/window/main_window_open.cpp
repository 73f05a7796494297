// Opening files: the chooser and the load, every way a file is chosen
// (menu, recent list, directory panel, drop, reload), and the tear-down of
// everything built on the previous file.
#include "ui/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSocketNotifier>
#include <QDialog>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

#include "model/analysis/list_columns.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "platform/fd_io.h"
#include "platform/file_change_watch.h"
#include "readers/reader_chooser.h"
#include "ui/services/after_fill.h"
#include "ui/services/ansi_text.h"
#include "ui/services/dialog_file_names.h"
#include "ui/services/application.h"
#include "ui/controls/selection_button.h"
#include "ui/dialogs/find_dialog.h"
#include "ui/services/highlighter.h"
#include "ui/services/idle_moments.h"
#include "ui/window/main_window_internal.h"
#include "ui/services/model_access.h"
#include "ui/window/navigator.h"
#include "ui/panels/highlighting_panel.h"
#include "ui/panels/islands_panel.h"
#include "ui/services/prompt_service.h"
#include "ui/services/view_positions.h"
#include "ui/views/individual_view.h"

using namespace mainwindow;

// ----------------------------------------------------------------- opening

bool TDiziAppForm::Busy() const {
  return Loading || Hooks().Busy() || (OpenCollection && IsCalculatingIslandsOf(OpenCollection.get())) ||
         (highlighting_page_ && (highlighting_page_->IsCalculating() || highlighting_page_->IsReading()));
}

void TDiziAppForm::UpdateHighlightText() {
  if (highlighting_page_) highlighting_page_->UpdateHighlightText();
}

// ------------------------------------------------------------ highlighting

bool TDiziAppForm::HighlightFileOpen() { return OpenCollection != nullptr && !Loading; }

bool TDiziAppForm::HasHighlightGroup() { return HighlightGroup != nullptr; }

void TDiziAppForm::CalculateHighlightGroup(const std::string& conditions) {
  if (!HighlightGroup) HighlightGroup = std::make_unique<WHighlightGate>(OpenCollection.get());
  HighlightGroup->SetConditionString(conditions);
  HighlightGroup->CalculateHighlights();
}

std::string TDiziAppForm::HighlightDescription() {
  return HighlightGroup ? HighlightGroup->GetDescription() : std::string();
}

void TDiziAppForm::HighlightsChanged() {
  navigator_->AttachHighlighter(HighlightGroup.get());
  RefreshActiveViewLight();
  RequestIdleUpdate();
  CloseWhenIdle();
}

void TDiziAppForm::CloseWhenIdle() {
  // A close asked for while the highlighting was computed or a page read
  // it with the loop running happens once that work has ended.
  if (!close_pending_ || Busy()) return;
  close_pending_ = false;
  QTimer::singleShot(0, this, &QWidget::close);
}

void TDiziAppForm::ForgetViewSelections() {
  Subject = WFamilySubject{};
  for (TViewPage* page : pages_)
    if (page) page->ForgetSelections();
}

void TDiziAppForm::ClearPages() {
  // Every view lets go of the rows it read from the collection.
  const QScopedValueRollback clearing(clearing_pages_, true);
  WViewContext empty;
  empty.PageStale = &PageStale;
  empty.Lists = &Lists;
  empty.Subject = &Subject;
  for (TViewPage* page : pages_)
    if (page) page->FillPage(empty);
  islands_panel_->ClearChoice();
}

void TDiziAppForm::TearDownCollection(bool forgetSelections) {
  // Nothing may be left pointing at the collection once it is freed: the
  // navigator, the views' rows and the find lists let go first, and the
  // highlighting goes before the collection it was computed on.
  QuickFindBusy = false;
  ResetFindState();
  navigator_->AttachHighlighter(nullptr);
  navigator_->AttachCollection(nullptr);
  Lists.FreeLists();
  for (WListColumns* set : {Lists.ListColumns.get(), Lists.DesListColumns.get(), Lists.IslandListColumns.get()})
    if (set) set->SetColumnsCollection(nullptr);
  ClearPages();
  HighlightGroup.reset();
  if (OpenCollection) {
    OpenCollection.reset();
    // The next file may get the freed one's address: its change is its own.
    change_reported_for_ = nullptr;
    if (forgetSelections) ForgetViewSelections();
  }
  UpdateHighlightText();
  {
    // The field named an individual of the file; it starts empty again.
    const QSignalBlocker detached(ed_find_);
    ed_find_->clear();
  }
  // The commands that need a file follow at the next idle moment.
  RequestIdleUpdate();
}

bool TDiziAppForm::event(QEvent* event) {
  // The widgets' changes wait, marked, for the paint the hold's end asks
  // for; they are painted together then.
  if (event->type() == QEvent::UpdateRequest && paint_hold_timer_ && paint_hold_timer_->isActive()) {
    paint_held_ = true;
    return true;
  }
  return QMainWindow::event(event);
}

void TDiziAppForm::EndPaintHold() {
  paint_hold_timer_->stop();
  if (!paint_held_) return;
  paint_held_ = false;
  QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void TDiziAppForm::EndLoad() {
  // The last import tick writes the final panels; after a load that did not
  // end well, what it left in panel 0 is cleared a little later.
  import_timer_->stop();
  ImportTimerTimer();
  clear_status_timer_->start(timings_.ClearStatus);
  EndPaintHold();
  main_area_->setEnabled(true);
  Loading = false;
  HideWaitDialog();
  // However the load ended, the commands follow it now (the loop has not
  // been idle since it began) and again once what follows it is done.
  UpdateActions();
  RequestIdleUpdate();
  if (close_pending_) {
    close_pending_ = false;
    QTimer::singleShot(0, this, &QWidget::close);
  }
}

bool TDiziAppForm::OpenGenealogyFile(const QString& path, int kind) {
  if (Busy() || path.isEmpty() || path == OpenFileName) return true;
  const std::filesystem::path file = QStringToPath(path);
  struct stat st {};
  const int statError = ::stat(file.c_str(), &st) == 0 ? 0 : errno;
  if (statError != 0 || !S_ISREG(st.st_mode)) {
    // A folder, pipe, device or symbolic-link loop is there but is no file:
    // the message says what it is, not that nothing is there.
    const bool missing = statError == ENOENT || statError == ENOTDIR;
    Prompts().ShowMessage(this, QStringLiteral("The file: ") + path +
                                    (missing ? QStringLiteral("\rdoes not exist.")
                                             : QStringLiteral("\r") + QString::fromStdString(ReadOpenFailureReason(file, 0))) +
                                    QStringLiteral("  Please select another file."));
    return false;
  }
  // The views are filled as the file comes in: what they ask to show
  // waits until the whole file is open.
  const WFillScope filling;
  // 3-10: tear down everything built on the previous file.
  QuickFindBusy = false;
  Loading = true;
  // Most loads end within the wait window's delay: until it has passed
  // the window's paint is held back (what the window system asks for is
  // still painted), so a short open is never seen torn down or disabled
  // and the window paints once when it ends; a longer load shows the
  // disabled look from then on.
  paint_hold_timer_->start(timings_.PaintHold);
  individual_page_->SetSelectedRow(1);
  StatsFileName.clear();
  StatsImporting.clear();
  navigator_->setEnabled(false);
  OpenFileName = path;
  // A byte of the name that is not UTF-8 goes to the window manager as
  // U+FFFD, not as the "?" a lone surrogate becomes on its way there.
  setWindowTitle(profile_.Caption + QStringLiteral(" - ") + ShownPath(Hooks().FileCaption(path)));
  SetBusyCursor(true);
  bool busyCursor = true;
  auto busyOff = [&busyCursor] {
    if (busyCursor) SetBusyCursor(false);
    busyCursor = false;
  };
  ChosenIslandRow = -1;
  navigator_->setEnabled(true);
  TearDownCollection(true);
  // 11. The import status ticks while the load lets the message loop run.
  import_timer_->start(timings_.ImportFirst);
  main_area_->setEnabled(false);
  clear_status_timer_->stop();
  // The loop is pumped, never idle, until the load ends: the commands that
  // need an open file are disabled now, for as long as it reads.
  UpdateActions();

  auto failed = [this] {
    OpenCollection.reset();
    navigator_->AttachCollection(nullptr);
    setWindowTitle(profile_.Caption);
    OpenFileName.clear();
    for (int n = 1; n <= 4; ++n) SetCountPanel(n, QString());
  };

  QElapsedTimer elapsed;
  elapsed.start();
  ShowWaitDialog("Reading.  Please Wait...", false, true, static_cast<QWidget*>(this));
  try {
    std::string reason;
    auto collection = profile_.Chooser ? profile_.Chooser(QStringToPath(path), reason, static_cast<std::uint8_t>(kind))
                                       : OpenCollectionForFile(QStringToPath(path), reason, static_cast<std::uint8_t>(kind));
    if (!collection) {
      busyOff();
      failed();
      EndLoad();
      Prompts().ShowMessage(this, AnsiToQString(reason));
      RefreshActiveView();
      return false;
    }
    OpenCollection = std::move(collection);
    if (!OpenCollection->Open()) {
      busyOff();
      failed();
      EndLoad();
      RefreshActiveView();
      return false;
    }
    OpenCollection->AfterOpen();
    if (WaitCancelled()) {
      // Cancel pressed while the spouse families were put in order.
      busyOff();
      failed();
      EndLoad();
      RefreshActiveView();
      return false;
    }
    Loading = false;
  } catch (...) {
    // A reader's error: nothing half-loaded is kept.
    busyOff();
    failed();
    EndLoad();
    RefreshActiveView();
    ReportCurrentException();
    return false;
  }
  EndLoad();
  // 16-17: statistics and status counts.
  if (profile_.FileNameStatistic) StatsFileName = QFileInfo(path).fileName();
  StatsImporting = QString::asprintf("%.3f seconds", static_cast<double>(elapsed.elapsed()) / 1000.0);
  WABSCollection& c = *OpenCollection;
  ImportTimerTimer();
  // 18. The Sources view's note caption is set here when it lands.
  ApplyOptionsToWindow();
  for (WListColumns* set : {Lists.ListColumns.get(), Lists.DesListColumns.get(), Lists.IslandListColumns.get()})
    if (set) set->SetColumnsCollection(OpenCollection.get());
  InvalidateViews();
  navigator_->AttachCollection(OpenCollection.get());
  PrepareFindLists();
  const WFindLists finds = FindLists();
  highlighting_page_->BindFile(OpenCollection.get(), finds.CustomID, finds.Surname, finds.FullName, finds.ID);
  busyOff();
  if (profile_.RecentFiles) {
    WOptions::AddRecentFile(QStringToPath(path));
    RebuildRecentMenu();
  }
  const int selected = quick_find_type_->ItemSelected();
  quick_find_type_->SetItemString(
      QString::fromLatin1(c.GetFileKind() == FileKindGEDCOM ? kFindItemsGedcom : kFindItemsOther));
  quick_find_type_->SetItemSelected(selected);
  SetQuickFindMode(selected);
  SyncQuickFindText();
  // A write to the open file from now on is told as it comes, not at the
  // next page filled. The queue is the process's: what it held for other
  // files (or for a file no longer open) is read and dropped.
  if (!change_notifier_ && FileChangeQueueFd() >= 0) {
    change_notifier_ = new QSocketNotifier(FileChangeQueueFd(), QSocketNotifier::Read, this);
    connect(change_notifier_, &QSocketNotifier::activated, this, [this] {
      FileOnDiskUnchanged();
      DrainFileChangeQueue();
    });
  }
  // A file cut or rewritten while it loaded is told now, not at the next
  // page filled: what was read of it is not the file.
  FileOnDiskUnchanged();
  return true;
}

void TDiziAppForm::RebuildRecentMenu() {
  for (int n = 1; n <= 10; ++n) {
    QAction* a = recent_[static_cast<size_t>(n - 1)];
    const QString path = PathToQString(WOptions::GetOption(WOptions::File1 + n - 1));
    a->setVisible(profile_.RecentFiles && !path.isEmpty());
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    a->setText(caption);
    a->setData(path);
  }
}

void TDiziAppForm::ActFileOpenExecute() {
  const QString file = Prompts().ChooseOpenFile(
      this, QStringLiteral("Open"), PathToQString(WOptions::GetOption(WOptions::OpenDir)),
      profile_.OpenFilter, QStringLiteral("ged"));
  if (file.isEmpty()) return;
  // The folder of the name's own bytes.
  std::string folder = std::filesystem::path(QStringToPath(file)).parent_path().string();
  if (!folder.ends_with('/')) folder += '/';
  WOptions::SetOption(WOptions::OpenDir, folder);
  OpenGenealogyFile(file, 0);
}

void TDiziAppForm::LastFileClick(int n) {
  QAction* a = RecentFileAction(n);
  if (!a) return;
  const QString path = a->data().toString();
  if (!path.isEmpty() && !OpenGenealogyFile(path, 0)) {
    WOptions::RemoveRecentFile(QStringToPath(path));
    RebuildRecentMenu();
  }
}

void TDiziAppForm::FileListBoxChange(const QString& path) {
  if (!Loading) OpenGenealogyFile(path, 0);
}

void TDiziAppForm::DropFiles(const QList<QUrl>& urls) {
  if (!Hooks().AcceptsDrops()) return;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    // The name's own bytes, from its percent-encoded form (decoding it as
    // UTF-8 would lose a name that is not).
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    OpenGenealogyFile(PathToQString(bytes.toStdString()), 0);
    return; // further dropped files are ignored
  }
}

void TDiziAppForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TDiziAppForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  event->acceptProposedAction();
  // Opened after the drop has finished, so the source is not kept waiting
  // while the file loads.
  QTimer::singleShot(0, this, [this, urls] { RunGuarded([this, urls] { DropFiles(urls); }); });
}

void TDiziAppForm::ActReLoadExecute() {
  if (!OpenCollection || Busy()) return;
  const QString path = OpenFileName;
  const int active = navigator_->GetActiveIndividual();
  OpenFileName.clear();
  TearDownCollection(false);
  if (OpenGenealogyFile(path, 0)) {
    navigator_->SetActiveIndividual(active);
    return;
  }
  // The old file is gone and nothing replaced it.
  ShowNoFile();
}

void TDiziAppForm::CloseOpenFile(bool forgetSelections) {
  OpenFileName.clear();
  TearDownCollection(forgetSelections);
  ShowNoFile();
}

void TDiziAppForm::ShowNoFile() {
  setWindowTitle(profile_.Caption);
  for (int n = 1; n <= 4; ++n) SetCountPanel(n, QString());
  RefreshActiveView();
}

bool TDiziAppForm::FileOnDiskUnchanged() {
  // During the load the views wait for its end, which checks the file.
  if (!OpenCollection || Loading || !OpenCollection->CheckFileChanged()) return true;
  if (change_reported_for_ != OpenCollection.get()) {
    change_reported_for_ = OpenCollection.get();
    // Asked from the event loop, not from inside the fill or sort that
    // found the change: reloading or closing frees what that work uses.
    QTimer::singleShot(0, this, [this] { AskAboutChangedFile(); });
  }
  return false;
}

void TDiziAppForm::AskAboutChangedFile() {
  if (destroyed_ || !OpenCollection || change_reported_for_ != OpenCollection.get()) return;
  // Not in the middle of other work that lets the loop run: asked again a
  // moment later, until that is done.
  if (Busy() || FillRunning()) {
    QTimer::singleShot(100, this, [this] { AskAboutChangedFile(); });
    return;
  }
  // Nor over a dialog still open on the file (the print dialog that found
  // the change closes itself): asked once that dialog has gone, without
  // polling while it stays open.
  if (QWidget* modal = QApplication::activeModalWidget()) {
    const auto askLater = [this] { QTimer::singleShot(0, this, [this] { AskAboutChangedFile(); }); };
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      connect(dialog, &QDialog::finished, this, askLater, Qt::SingleShotConnection);
    connect(modal, &QObject::destroyed, this, askLater, Qt::SingleShotConnection);
    return;
  }
  // What the views show stays as it is until the answer.
  const QString text =
      QString::fromStdString(FileChangedText(QStringToPath(Hooks().ChangedFileName(OpenFileName)))) +
      QStringLiteral("\r\rReload it to see what it holds now, or close it.");
  if (Prompts().AskReloadOrClose(this, QString(), text)) {
    RunGuarded([this] {
      if (!Hooks().ReloadChangedFile(*this)) ActReLoadExecute();
    });
    return;
  }
  if (!OpenCollection || change_reported_for_ != OpenCollection.get()) return;
  CloseOpenFile(true);
}


bool TDiziAppForm::RunGuardedOpen(const QString& path) {
  bool opened = false;
  RunGuarded([&] { opened = OpenGenealogyFile(path, 0); });
  return opened;
}
