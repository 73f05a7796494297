/*
 * Searches the files of a folder, optionally by conditions on persons, and lists the hits. A start
 * checks the folder, switches the controls to their running state and calls search_.Run, which
 * reports back through hooks that fill the list, the count, the log and the host's status text.
 * The run stays inside the button's handler, so pumping messages is what lets Stop work meanwhile;
 * FindInFileComplete then restores the controls. Clicking a hit hands its file and person to the
 * callbacks in host_.
 */
#include "ui/panels/file_search_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "model/host.h"
#include "model/settings.h"
#include "ui/services/ansi_text.h"
#include "ui/conditions/condition_editor.h"
#include "ui/controls/elided_label.h"
#include "ui/controls/grid.h"
#include "ui/dialogs/directory_locator.h"
#include "ui/services/prompt_service.h"

TFileSearchPanel::TFileSearchPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("panFileSearch"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(3);

  options_ = new QWidget(this);
  options_->setObjectName(QStringLiteral("panFFOptions"));
  // The children are placed by hand without a layout and so give options_ no size of its own. The
  // lowest one, the check box, ends at 75 + 18 = 93.
  options_->setMinimumHeight(98);
  find_ = new QPushButton(QStringLiteral("Find"), options_);
  find_->setObjectName(QStringLiteral("butStartFind"));
  find_->setGeometry(4, 4, 60, 23);
  stop_ = new QPushButton(QStringLiteral("Stop"), options_);
  stop_->setObjectName(QStringLiteral("butStopFind"));
  stop_->setGeometry(68, 4, 60, 23);
  stop_->setEnabled(false);
  auto* dirLabel = new QLabel(QStringLiteral("Directory"), options_);
  dirLabel->setGeometry(4, 32, dirLabel->sizeHint().width(), 16);
  // The count stands right-aligned after "Directory": beside the buttons
  // the panel's starting width left it room for two digits.
  count_ = new WElidedLabel(options_);
  count_->setObjectName(QStringLiteral("labFilInFilesCount"));
  count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // QRect's right() is the last pixel inside: a label 50 wide at x 4 gives 53, so the count starts
  // at 61.
  count_->setGeometry(dirLabel->geometry().right() + 8, 32, 120, 16);
  count_->SetFullText(QStringLiteral("0 Items"));
  path_ = new QComboBox(options_);
  path_->setObjectName(QStringLiteral("cbFFPath"));
  path_->setEditable(true);
  path_->setGeometry(4, 49, 200, 22);
  browse_ = new QToolButton(options_);
  browse_->setObjectName(QStringLiteral("sbDirectoryDialog"));
  browse_->setText(QStringLiteral("..."));
  browse_->setGeometry(208, 49, 22, 22);
  subfolders_ = new QCheckBox(QStringLiteral("Search sub-directories"), options_);
  subfolders_->setObjectName(QStringLiteral("bFFSubdirectories"));
  subfolders_->setChecked(true);
  subfolders_->setGeometry(4, 75, 200, 18);
  gauge_ = new QProgressBar(options_);
  gauge_->setObjectName(QStringLiteral("FindGauge"));
  gauge_->setTextVisible(false);
  gauge_->setRange(0, 100);
  // Covers the same strip as the sub-directories box, so just one of the two is shown at a time.
  gauge_->setGeometry(4, 77, 200, 14);
  gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: navy; }"));
  gauge_->hide();
  layout->addWidget(options_);

  editor_ = new WHLGuiSearchMan(this);
  editor_->setObjectName(QStringLiteral("HLGuiSearchMan"));
  layout->addWidget(editor_, 2);
  results_ = new QListWidget(this);
  results_->setObjectName(QStringLiteral("lbFindinFiles"));
  layout->addWidget(results_, 3);
  log_ = new QPlainTextEdit(this);
  log_->setObjectName(QStringLiteral("memoSearchLog"));
  log_->setReadOnly(true);
  log_->setMaximumHeight(60);
  log_->setPlaceholderText(QStringLiteral("Messages from the files searched"));
  layout->addWidget(log_);

  progress_timer_ = new QTimer(this);
  progress_timer_->setInterval(50);
  connect(progress_timer_, &QTimer::timeout, this, [this] {
    // Shows activity, not progress: 2 more every 50 ms fills the bar in 2.5 seconds, and the next
    // tick starts it again at 0.
    gauge_->setValue(gauge_->value() < 100 ? gauge_->value() + 2 : 0);
  });

  // Set before the connection below, so loading the stored folder does not write it straight back.
  // From then on each edit of the text is stored.
  path_->setEditText(PathToQString(WOptions::GetOption(WOptions::Finddir)));
  connect(path_, &QComboBox::editTextChanged, this,
          [](const QString& text) { WOptions::SetOption(WOptions::Finddir, QStringToPath(text)); });
  connect(find_, &QPushButton::clicked, this, [this] { ActFileSearchButtonExecute(); });
  connect(stop_, &QPushButton::clicked, this, [this] { butStopFindClick(); });
  connect(browse_, &QToolButton::clicked, this, [this] { sbDirectoryDialogClick(); });
  connect(results_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { lbFindinFilesClick(results_->row(item)); });
  connect(editor_, &WHLGuiMan::OnChange, this, [this] { UpdateButtons(); });
  connect(editor_, &WHLGuiMan::OnApply, this, [this] { UpdateButtons(); });
  // Adding a row changes no condition yet, but a row without a kind
  // disables Find.
  connect(editor_->AddButton(), &QToolButton::clicked, this, [this] { UpdateButtons(); });
  connect(editor_->DeleteButton(), &QToolButton::clicked, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

TFileSearchPanel::~TFileSearchPanel() { search_.Stop(); }

// No condition rows at all is a valid search. Rows that yield no condition strings are not, and a
// running search blocks a second start.
bool TFileSearchPanel::FindEnabled() const {
  if (search_.IsRunning()) return false;
  return editor_->GetConditionCount() == 0 || !editor_->HLStrings().empty();
}

void TFileSearchPanel::UpdateButtons() {
  find_->setEnabled(FindEnabled());
  stop_->setEnabled(search_.IsRunning());
}

void TFileSearchPanel::SetCountText(int n) { count_->SetFullText(QString::number(n) + QStringLiteral(" Items")); }

void TFileSearchPanel::ActFileSearchButtonExecute() {
  if (!FindEnabled()) return;
  const QString folder = path_->currentText();
  // The result is the message to show; an empty one means the folder is accepted.
  const std::string refusal = WFileSearch::CheckFolder(QStringToPath(folder));
  if (!refusal.empty()) {
    Prompts().ShowMessage(this, PathToQString(refusal));
    return;
  }
  // Taken once before the run, so edits made in the editor while messages are pumped do not alter
  // the search. The LineAdded hook refers to this local, which outlives the call to Run.
  const std::string conditions = editor_->HLStrings();
  // Set by hand because the search is not running yet; UpdateButtons would enable Find and disable
  // Stop at this point.
  find_->setEnabled(false);
  stop_->setEnabled(true);
  stop_->setStyleSheet(QStringLiteral("color: red;"));
  results_->clear();
  log_->clear();
  // Forgotten so that the first click on a new result opens its file, even if it was the last one
  // opened.
  last_file_.clear();
  SetCountText(0);
  gauge_->setValue(0);
  gauge_->show();
  subfolders_->hide();
  progress_timer_->start();

  WFileSearchHooks hooks;
  hooks.FolderEntered = [this](const std::string& f) {
    if (host_.StatusText) host_.StatusText(PathToQString(f));
  };
  hooks.FileFound = [this](const std::string& f) {
    if (host_.StatusText) host_.StatusText(PathToQString(f));
  };
  hooks.LineAdded = [this, &conditions](const std::string& line) {
    // Person lines are texts of the file; file lines are paths.
    const bool person = !conditions.empty() && line.rfind("   ", 0) == 0;
    // A person line is one that starts with three spaces in a search with conditions. The two
    // kinds need different decoding: the wrong one could garble names or paths with characters
    // beyond ASCII.
    results_->addItem(person ? AnsiToQString(line) : PathToQString(line));
    SetCountText(search_.ItemCount());
  };
  hooks.Log = [this](const std::string& text) { log_->appendPlainText(PathToQString(text)); };
  // The event loop does not turn while Run is on the stack, so the Stop click and the gauge's
  // timer depend on this hook.
  hooks.Pump = [] { Host().PumpMessages(); };
  search_.Run(QStringToPath(folder), subfolders_->isChecked(), conditions, WFileSearch::DefaultMasks, hooks);
  FindInFileComplete();
}

// Undoes what the start changed. It runs after Run has returned, so UpdateButtons sees the search
// ended, and SearchEnded goes out last, when the panel is usable again.
void TFileSearchPanel::FindInFileComplete() {
  progress_timer_->stop();
  gauge_->hide();
  subfolders_->show();
  if (host_.StatusText) host_.StatusText(QString());
  stop_->setStyleSheet(QString());
  UpdateButtons();
  emit SearchEnded();
}

void TFileSearchPanel::butStopFindClick() {
  // The search returns at its next chance and then ends as usual.
  search_.Stop();
}

void TFileSearchPanel::lbFindinFilesClick(int row) {
  std::string path;
  std::int32_t individual = 0;
  // Results count from 1 and list rows from 0, so row 0 asks for result 1. A row without a result
  // is ignored.
  if (row < 0 || !search_.Results().GetFindResult(row + 1, path, individual)) return;
  const QString file = PathToQString(path);
  // Clicking several persons of one file opens it just once.
  if (file != last_file_) {
    if (host_.OpenFile) host_.OpenFile(file);
    last_file_ = file;
  }
  // Needs a person number above 0. While the host reports loading, the person is not shown; a host
  // without an IsLoading callback counts as not loading.
  if (individual > 0 && !(host_.IsLoading && host_.IsLoading()) && host_.ShowIndividual)
    host_.ShowIndividual(individual);
}

void TFileSearchPanel::sbDirectoryDialogClick() {
  // Goes in as the present folder and comes back as the chosen one; if the dialog returns false,
  // neither the box nor the option changes.
  QString chosen = path_->currentText();
  if (!RunDirectoryLocator(this, chosen)) return;
  path_->setEditText(chosen);
  // Setting the same text again sends no change signal, so the option is also stored directly.
  WOptions::SetOption(WOptions::Finddir, QStringToPath(chosen));
}

void TFileSearchPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int wo = options_->width();
  // The button moves first because the path box is fitted to its new position. With options_ 240
  // wide, the button lands at 240 - 22 - 3 = 215 and the box becomes 215 - 4 - 3 = 208 wide.
  browse_->move(wo - browse_->width() - 3, browse_->y());
  path_->resize(browse_->x() - path_->x() - 3, path_->height());
  gauge_->resize(wo - 8, gauge_->height());
  count_->resize(std::max(1, wo - count_->x() - 3), count_->height());
  FitSubfoldersBox(wo - subfolders_->x() - 3);
}

// Starts from the normal font at each call, so the width is measured in that font and the box
// regains it once the panel is wide enough.
void TFileSearchPanel::FitSubfoldersBox(int room) {
  // Whole at every width of the side panel: in the window's font while it
  // fits, otherwise in the forms' own small font (Arial, 8 points).
  subfolders_->setFont(options_->font());
  if (subfolders_->sizeHint().width() > room) subfolders_->setFont(GridFont(8));
  subfolders_->resize(std::max(1, room), subfolders_->height());
}
