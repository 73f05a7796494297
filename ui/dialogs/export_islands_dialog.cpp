/*
 * Lists the islands of a collection and writes each ticked one to a GEDCOM file of its own. The
 * constructor has the islands calculated and makes one row for each, row 0 being island 1; the
 * later methods turn rows into island numbers by that rule. ExportButtonExecute selects one island
 * at a time in the shared analysis, names the file and runs an export iterator over it. Between
 * islands it pumps messages, so Cancel can set stop_, while exporting_ keeps a second export from
 * starting and the dialog from closing.
 */
#include "ui/dialogs/export_islands_dialog.h"
#include "ui/controls/help_key.h"

#include "ui/controls/elided_label.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/collection.h"
#include "model/host.h"
#include "model/islands.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "output/export/export_iterator.h"
#include "output/export/island_file_names.h"
#include "ui/services/ansi_text.h"
#include "ui/dialogs/directory_locator.h"
#include "ui/services/prompt_service.h"

namespace {

// Ends the island restriction the export made, and puts back the one the
// window had, whatever way the export ends.
class WIslandRestriction {
public:
  // Remembers the position selected on entry. The analysis is held by reference and must outlive
  // this object.
  explicit WIslandRestriction(WCollectionAnalysis& analysis)
      : analysis_(analysis), before_(analysis.SelectedIslandPosition()) {}
  // Drops the export's last island first, then selects the earlier one again; a position of 0 or
  // less counts as no selection and is not restored.
  ~WIslandRestriction() {
    analysis_.ClearIslandSelection();
    if (before_ > 0) analysis_.SelectIsland(before_);
  }
  // Clears before selecting, so the island exported before does not stay selected beside the new
  // one.
  void Select(std::int32_t position) {
    analysis_.ClearIslandSelection();
    analysis_.SelectIsland(position);
  }

private:
  WCollectionAnalysis& analysis_;
  std::int32_t before_;
};

// An individual's full name (UTF-8 text of the file) as part of a
// native file name.
std::string NativeName(WABSCollection& collection, std::int32_t individual) {
  return QStringToPath(AnsiToQString(collection.GetFullNameOf(individual)));
}

} // namespace

TExportIslandDialog::TExportIslandDialog(QWidget* owner, const QString& openFileName, WABSCollection* collection)
    : QDialog(owner), collection_(collection), open_file_(openFileName) {
  setObjectName(QStringLiteral("ExportIslandDialog"));
  setWindowTitle(QStringLiteral("Export Islands to new GEDCOM files"));
  InstallHelpKey(this, 1700);
  // Without a collection the count stays as it was declared, the list stays empty and
  // ExportButtonExecute returns at once.
  if (collection_) {
    // The count below and the sizes read for the rows depend on this calculation, so it has to
    // come first.
    CollectionAnalysis(*collection_).CalcIslands();
    island_count_ = CollectionAnalysis(*collection_).GetIslandCount();
  }

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("lbIslands"));
  list_->setColumnCount(4);
  list_->setHeaderLabels({QStringLiteral("Island"), QStringLiteral("People"), QStringLiteral("Families"),
                          QStringLiteral("First individual")});
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  for (int c = 0; c < 3; ++c) list_->setColumnWidth(c, 60);
  list_->setMinimumSize(420, 220);
  left->addWidget(list_, 1);
  auto* counts = new QHBoxLayout;
  counts->addWidget(new QLabel(QStringLiteral("Islands:"), this));
  total_ = new QLabel(this);
  total_->setObjectName(QStringLiteral("labTotal"));
  counts->addWidget(total_);
  counts->addSpacing(20);
  counts->addWidget(new QLabel(QStringLiteral("Selected:"), this));
  selected_total_ = new QLabel(QStringLiteral("0"), this);
  selected_total_->setObjectName(QStringLiteral("labSelectedTotal"));
  counts->addWidget(selected_total_);
  counts->addStretch(1);
  left->addLayout(counts);
  top->addLayout(left, 1);

  auto* buttons = new QVBoxLayout;
  select_all_ = new QPushButton(QStringLiteral("Select All"), this);
  select_none_ = new QPushButton(QStringLiteral("Select None"), this);
  reverse_ = new QPushButton(QStringLiteral("Reverse"), this);
  export_ = new QPushButton(QStringLiteral("Export Islands"), this);
  export_->setObjectName(QStringLiteral("ExportButton"));
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  for (QPushButton* b : {select_all_, select_none_, reverse_}) buttons->addWidget(b);
  buttons->addSpacing(16);
  buttons->addWidget(export_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  top->addLayout(buttons);
  layout->addLayout(top, 1);

  options_box_ = new QGroupBox(QStringLiteral("Export Options"), this);
  auto* grid = new QGridLayout(options_box_);
  grid->addWidget(new QLabel(QStringLiteral("Directory:"), options_box_), 0, 0);
  directory_ = new QLineEdit(options_box_);
  directory_->setObjectName(QStringLiteral("editDirectory"));
  grid->addWidget(directory_, 0, 1);
  browse_ = new QToolButton(options_box_);
  browse_->setText(QStringLiteral("..."));
  grid->addWidget(browse_, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Base name:"), options_box_), 1, 0);
  base_ = new QLineEdit(options_box_);
  base_->setObjectName(QStringLiteral("editBaseName"));
  grid->addWidget(base_, 1, 1, 1, 2);
  naming_box_ = new QGroupBox(QStringLiteral("Make each new GEDCOM unique by"), options_box_);
  auto* naming = new QVBoxLayout(naming_box_);
  options_ = new QButtonGroup(this);
  const QString items[2] = {QStringLiteral("Using Island Numbers"),
                            QStringLiteral("Using name of first individual in island")};
  for (int i = 0; i < 2; ++i) {
    auto* radio = new QRadioButton(items[i], naming_box_);
    // The id is the index in items: 0 for island numbers, 1 for the first individual's name.
    // MakeIslandFileName and ExportButtonExecute turn it into a WIslandNaming, so the order of the
    // items matters.
    options_->addButton(radio, i);
    naming->addWidget(radio);
  }
  options_->button(1)->setChecked(true);
  grid->addWidget(naming_box_, 2, 0, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("Example:"), options_box_), 3, 0);
  // A long base name or folder must not push the buttons past the screen.
  example_ = new WElidedLabel(options_box_);
  example_->setObjectName(QStringLiteral("labExampleFileName"));
  grid->addWidget(example_, 3, 1, 1, 2);
  layout->addWidget(options_box_);

  auto* progressRow = new QHBoxLayout;
  exporting_label_ = new QLabel(this);
  exporting_label_->setObjectName(QStringLiteral("labExporting"));
  exporting_label_->hide();
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("ProgressBar"));
  progress_->hide();
  complete_ = new QLabel(QStringLiteral("Exporting Complete"), this);
  complete_->setObjectName(QStringLiteral("labExportComplete"));
  complete_->hide();
  progressRow->addWidget(exporting_label_, 1);
  progressRow->addWidget(progress_, 1);
  progressRow->addWidget(complete_);
  // The row keeps its height while its parts come and go, so the list and
  // the controls above it stay where they are.
  for (QWidget* part : {static_cast<QWidget*>(exporting_label_), static_cast<QWidget*>(progress_),
                        static_cast<QWidget*>(complete_)}) {
    QSizePolicy policy = part->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    part->setSizePolicy(policy);
  }
  // A long file name being written takes the room the row has rather than
  // widening the dialog.
  QSizePolicy nameRoom = exporting_label_->sizePolicy();
  nameRoom.setHorizontalPolicy(QSizePolicy::Ignored);
  exporting_label_->setSizePolicy(nameRoom);
  layout->addLayout(progressRow);
  timer_ = new QTimer(this);
  // One shot of 2000 ms: the "Exporting Complete" label goes away by itself two seconds after an
  // export.
  timer_->setSingleShot(true);
  timer_->setInterval(2000);
  connect(timer_, &QTimer::timeout, complete_, &QWidget::hide);

  // One line per island, all ticked.
  if (collection_) {
    WCollectionAnalysis& a = CollectionAnalysis(*collection_);
    // Islands are numbered from 1 and rows from 0. Sorting or filtering the list would break the
    // row + 1 rule used by RefreshExample and ExportButtonExecute.
    for (int i = 1; i <= island_count_; ++i) {
      auto* item = new QTreeWidgetItem(list_);
      item->setText(0, QString::number(i));
      item->setText(1, AnsiToQString(FormatThousands(a.GetIslandSize(i))));
      item->setText(2, AnsiToQString(FormatThousands(a.GetIslandMarriageCount(i))));
      item->setText(3, AnsiToQString(collection_->GetDisplayNameOf(a.GetIslandFirstIndividual(i))));
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      // The ticks are set before itemChanged is connected, so filling the list does not recount
      // after every cell; CountSelected runs once below instead.
      item->setCheckState(0, Qt::Checked);
    }
  }
  total_->setText(QString::number(island_count_));
  if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
  const QFileInfo info(open_file_);
  directory_->setText(info.absolutePath());
  // Only the last suffix is removed: "/home/x/family.old.ged" gives the folder "/home/x" and the
  // base name "family.old".
  base_->setText(info.completeBaseName());
  CountSelected();
  RefreshExample();

  connect(list_, &QTreeWidget::itemChanged, this, [this] { CountSelected(); });
  connect(list_, &QTreeWidget::currentItemChanged, this, [this] { RefreshExample(); });
  // Reacts to the user's clicks on the radio buttons only; a button checked from code does not
  // raise idClicked.
  connect(options_, &QButtonGroup::idClicked, this, [this] { RefreshExample(); });
  connect(base_, &QLineEdit::textChanged, this, [this] { RefreshExample(); });
  connect(directory_, &QLineEdit::textChanged, this, [this] { RefreshExample(); });
  connect(browse_, &QToolButton::clicked, this, [this] {
    // Starts the locator on the folder in the field; if the locator is cancelled, the field keeps
    // its text.
    QString chosen = directory_->text();
    if (RunDirectoryLocator(this, chosen)) directory_->setText(chosen);
  });
  connect(select_all_, &QPushButton::clicked, this, [this] { SelectAllClick(); });
  connect(select_none_, &QPushButton::clicked, this, [this] { SelectNoneClick(); });
  connect(reverse_, &QPushButton::clicked, this, [this] { ReverseClick(); });
  connect(export_, &QPushButton::clicked, this, [this] { ExportButtonExecute(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  resize(640, 520);
}

// Builds a fresh name generator on each call, so the result follows the current folder, base name
// and naming choice. The callback supplies the first individual's name for an island, or an empty
// name when there is no collection.
QString TExportIslandDialog::MakeIslandFileName(int island, int k) const {
  WIslandFileNames names(QStringToPath(directory_->text()), QStringToPath(base_->text()),
                         static_cast<WIslandNaming>(options_->checkedId() == 0 ? 0 : 1), island_count_,
                         [this](std::int32_t n) {
                           return collection_ ? NativeName(*collection_,
                                                           CollectionAnalysis(*collection_).GetIslandFirstIndividual(n))
                                              : std::string();
                         });
  return PathToQString(names.MakeIslandFileName(island, k));
}

void TExportIslandDialog::RefreshExample() {
  // With no current row the example falls back to island 1.
  const int row = list_->currentItem() ? list_->indexOfTopLevelItem(list_->currentItem()) + 1 : 1;
  example_->SetFullText(MakeIslandFileName(row, 0));
}

int TExportIslandDialog::SelectedCount() const {
  int n = 0;
  for (int i = 0; i < list_->topLevelItemCount(); ++i)
    if (list_->topLevelItem(i)->checkState(0) == Qt::Checked) ++n;
  return n;
}

// Export is possible only with at least one tick and no export running. This is where both
// conditions meet, so code that changes either one calls it.
void TExportIslandDialog::CountSelected() {
  selected_total_->setText(QString::number(SelectedCount()));
  export_->setEnabled(!exporting_ && SelectedCount() > 0);
}

// Each tick that really changes already recounts through itemChanged; the call at the end makes
// the count right even if nothing changed.
void TExportIslandDialog::SelectAllClick() {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) list_->topLevelItem(i)->setCheckState(0, Qt::Checked);
  CountSelected();
}

void TExportIslandDialog::SelectNoneClick() {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) list_->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
  CountSelected();
}

// Each row depends only on its own state: with 5 islands and 2 ticked, 3 are ticked afterwards.
void TExportIslandDialog::ReverseClick() {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
  CountSelected();
}

void TExportIslandDialog::SetControlsEnabled(bool enabled) {
  // The Cancel button is left out on purpose of use: it must stay clickable, since it is the way
  // to stop an export. Disabling options_box_ also disables the fields and buttons inside it.
  for (QWidget* w : std::initializer_list<QWidget*>{list_, select_all_, select_none_, reverse_, export_,
                                                    naming_box_, options_box_})
    w->setEnabled(enabled);
  // The loop has enabled the export button whatever the ticks say; CountSelected corrects that. It
  // reads exporting_, so that flag must be cleared before this call.
  if (enabled) CountSelected();
}

void TExportIslandDialog::ExportButtonExecute() {
  // Checked here as well as through the button's state, because messages are pumped during an
  // export and this method can be called directly.
  if (exporting_ || !collection_ || SelectedCount() == 0) return;
  if (base_->text().isEmpty()) {
    Prompts().ShowMessage(this, QStringLiteral("Please enter a base file name"));
    return;
  }
  complete_->hide();
  SetControlsEnabled(false);
  exporting_label_->show();
  // With 3 ticked islands the range is 1 to 3. The lower bound on the maximum keeps the range from
  // being reversed.
  progress_->setRange(1, std::max(1, SelectedCount()));
  progress_->setValue(1);
  progress_->show();
  SetBusyCursor(true);
  exporting_ = true;
  stop_ = false;
  // Puts the dialog back whichever way the method is left, including by an exception. exporting_
  // is cleared before the controls are enabled, or CountSelected would leave the export button
  // disabled.
  struct Finish {
    TExportIslandDialog* d;
    ~Finish() {
      d->exporting_label_->hide();
      d->progress_->hide();
      SetBusyCursor(false);
      d->exporting_ = false;
      d->SetControlsEnabled(true);
    }
  } finish{this};
  {
    WCollectionAnalysis& analysis = CollectionAnalysis(*collection_);
    // Lives in the inner block, so the window's own island selection is back before the completion
    // label is shown.
    WIslandRestriction restriction(analysis);
    // One generator serves the whole run. The folder, base name and naming choice are read once,
    // and their controls stay disabled until the end.
    WIslandFileNames names(QStringToPath(directory_->text()), QStringToPath(base_->text()),
                           static_cast<WIslandNaming>(options_->checkedId() == 0 ? 0 : 1), island_count_,
                           [this, &analysis](std::int32_t n) {
                             return NativeName(*collection_, analysis.GetIslandFirstIndividual(n));
                           });
    int done = 0;
    for (int row = 0; row < list_->topLevelItemCount() && !stop_; ++row) {
      if (list_->topLevelItem(row)->checkState(0) != Qt::Checked) continue;
      const int island = row + 1;
      const std::string name = names.IslandFileName(island);
      restriction.Select(island);
      // Lets a waiting click on Cancel reach reject, which sets stop_. The test right after it
      // then ends the run before this island's file is begun.
      Host().PumpMessages();
      if (stop_) break;
      exporting_label_->setText(PathToQString(name));
      // Counts islands begun, not finished: for 3 ticked islands the bar shows 1, 2, 3. Unticked
      // rows were skipped above and do not count.
      progress_->setValue(std::min(progress_->maximum(), 1 + done++));
      WExportIterator iterator(*collection_, 0, name, QStringToPath(open_file_));
      // ExportGEDCOM works on the island selected above, so the selection has to stay in place
      // until it returns.
      if (iterator.ExportGEDCOM()) continue;
      // The question says what went wrong with the file as well.
      const QString why = QString::fromStdString(iterator.ErrorText());
      // Only a failed island asks. Yes goes on with the next ticked island without trying this one
      // again; No leaves the loop.
      if (!Prompts().AskYesNo(this, QStringLiteral("Export Island Error"),
                              QStringLiteral("There was an error in exporting island:\r") + PathToQString(name) +
                                  (why.isEmpty() ? QString() : QStringLiteral("\r") + why) +
                                  QStringLiteral("\rDo you want to continue exporting the other islands?")))
        break;
    }
  }
  complete_->show();
  // Starting a running timer restarts it, so the label gets its full two seconds each time.
  timer_->start();
}

// Escape and the window's close button come here too, as QDialog sends both through reject.
// Returning without closing keeps the dialog alive while ExportButtonExecute is still using it.
void TExportIslandDialog::reject() {
  // While an export runs, Cancel ends it before the next island.
  if (exporting_) {
    stop_ = true;
    return;
  }
  QDialog::reject();
}
