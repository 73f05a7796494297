/*
 * Shows one individual either as a grid of event rows, with the sources and notes of the selected
 * row beneath, or as raw record text. FillIndividualPage clears the page or passes on to
 * FillIndividualEvents, which fills only the notebook page now in front, so the mode has to be set
 * before the fill. The grid pulls its cells from rows_ through the Grid methods, hence rows_ and
 * has_data_ are set before Refresh. Grid rows count from 1 and rows_ from 0. The check boxes store
 * their option and emit OptionChanged without rebuilding the rows themselves.
 */
#include "ui/views/individual_view.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/services/ansi_text.h"
#include "ui/views/memo_text.h"
#include "ui/services/highlighter.h"
#include "ui/services/model_access.h"

namespace {
// Widths of the columns other than Information, 268 in all. They must agree with the list given to
// SetColumnWidths in the constructor.
constexpr int kFixedColumns = 14 + 14 + 130 + 80 + 30;
} // namespace

// Some initializers use earlier members as parents, such as panel13_ for grid_ and sources_group_
// for sources_. Members are initialized in the order the class declares them, so that order must
// keep each parent ahead of its children.
TIndividualPage::TIndividualPage(QWidget* parent)
    : TViewPage(parent), sex_(new QLabel(this)), modify_(new QLabel(this)),
      chrono_(new QCheckBox(QStringLiteral("Chronological"), this)),
      tmg_sentence_(new QCheckBox(QStringLiteral("TMG Sentence"), this)),
      notebook_(new QStackedWidget(this)), panel13_(new QWidget(notebook_)),
      grid_(new WGrid(panel13_)), sources_group_(new QGroupBox(QStringLiteral("Sources"), panel13_)),
      notes_group_(new QGroupBox(QStringLiteral("Notes"), panel13_)), sources_(ReadOnlyMemo(sources_group_)),
      notes_(ReadOnlyMemo(notes_group_)), raw_(ReadOnlyMemo(notebook_)) {
  auto* top = new QWidget(this);
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(4, 2, 4, 2);
  topLayout->addWidget(new QLabel(QStringLiteral("Sex:"), top));
  topLayout->addWidget(sex_);
  topLayout->addSpacing(16);
  topLayout->addWidget(new QLabel(QStringLiteral("Modified:"), top));
  topLayout->addWidget(modify_);
  topLayout->addStretch(1);
  topLayout->addWidget(tmg_sentence_);
  topLayout->addWidget(chrono_);
  tmg_sentence_->setVisible(false);

  auto* sourcesLayout = new QVBoxLayout(sources_group_);
  sourcesLayout->setContentsMargins(4, 4, 4, 4);
  sourcesLayout->addWidget(sources_);
  auto* notesLayout = new QVBoxLayout(notes_group_);
  notesLayout->setContentsMargins(4, 4, 4, 4);
  notesLayout->addWidget(notes_);
  auto* memos = new QWidget(panel13_);
  auto* memosLayout = new QHBoxLayout(memos);
  memosLayout->setContentsMargins(0, 0, 0, 0);
  memosLayout->addWidget(sources_group_);
  memosLayout->addWidget(notes_group_);

  auto* split = new QSplitter(Qt::Vertical, panel13_);
  split->addWidget(grid_);
  split->addWidget(memos);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  auto* panelLayout = new QVBoxLayout(panel13_);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(split);
  // The order sets the page indexes: 0 is the table and 1 the raw text. SetRawDataMode and
  // FillIndividualEvents both rely on them.
  notebook_->addWidget(panel13_);
  notebook_->addWidget(raw_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(notebook_, 1);

  grid_->SetSource(this);
  grid_->SetColumnWidths({14, 14, 130, 80, std::max(20, grid_->width() - 219), 30});
  grid_->installEventFilter(this);
  // A repeated signal for the same row is ignored, so the memos are not reloaded. A fill that
  // changes the rows therefore has to call ShowEventRowNotes itself.
  connect(grid_, &WGrid::RowSelected, this, [this](int row) {
    if (row == selected_row_) return;
    selected_row_ = row;
    ShowEventRowNotes(row);
  });
  connect(grid_, &WGrid::RowActivated, this, [this](int row) {
    if (row >= 1 && row <= static_cast<int>(rows_.size())) {
      const int recNo = rows_[static_cast<size_t>(row - 1)].RecNo;
      if (recNo != 0) emit IndividualChosen(recNo);
    }
  });
  // The clicked signal comes from the user only, not from setChecked, so ApplyOptions can set the
  // boxes without writing the options back or emitting OptionChanged.
  connect(chrono_, &QCheckBox::clicked, this, [this](bool on) {
    WOptions::SetOptionBool(WOptions::Chrono, on);
    emit OptionChanged();
  });
  connect(tmg_sentence_, &QCheckBox::clicked, this, [this](bool on) {
    WOptions::SetOptionBool(WOptions::TMGTagSent, on);
    ShowNotesCaption();
    emit OptionChanged();
  });
}

// Lets the Information column follow the grid's width but never fall below 20: a grid 800 wide
// gives it 502. The event is passed on, so the grid still handles its own resize.
bool TIndividualPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::Resize)
    grid_->setColumnWidth(4, std::max(20, grid_->width() - kFixedColumns - 30));
  return QWidget::eventFilter(watched, event);
}

// file_kind_ must be stored before ShowNotesCaption, which reads it. The sentence box is offered
// for file kind 5 only.
void TIndividualPage::ApplyOptions(int fileKind) {
  chrono_->setChecked(WOptions::GetOptionBool(WOptions::Chrono));
  file_kind_ = fileKind;
  tmg_sentence_->setChecked(WOptions::GetOptionBool(WOptions::TMGTagSent));
  tmg_sentence_->setVisible(fileKind == 5);
  ShowNotesCaption();
}

void TIndividualPage::ShowNotesCaption() {
  const bool sentences = file_kind_ == 5 && WOptions::GetOptionBool(WOptions::TMGTagSent);
  notes_group_->setTitle(sentences ? QStringLiteral("Notes / Construction Sentence") : QStringLiteral("Notes"));
}

void TIndividualPage::SetFontSizes(int points, int rowHeight) {
  grid_->SetGridFont(points);
  grid_->SetRowHeight(rowHeight);
  QFont memoFont = GridFont(points);
  sources_->setFont(memoFont);
  notes_->setFont(memoFont);
}

// Only turns the page. What it shows is whatever the last fill in that mode left there, so a
// switch has to be followed by a new fill.
void TIndividualPage::SetRawDataMode(bool raw) { notebook_->setCurrentIndex(raw ? 1 : 0); }

// selected_row_ is kept, so the next individual opens at the same row if it has that many.
void TIndividualPage::ClearPage() {
  rows_.clear();
  has_data_ = false;
  grid_->Refresh();
  sources_->clear();
  notes_->clear();
  raw_->clear();
  sex_->clear();
  modify_->clear();
}

void TIndividualPage::FillIndividualPage(WABSCollection* collection,
                                         WHighlightGroup* highlighter, int active,
                                         bool loading) {
  if (!collection || active <= 0 || loading) {
    ClearPage();
    return;
  }
  FillIndividualEvents(*collection, highlighter, active);
  emit QuickHelpWanted(3);
}

void TIndividualPage::FillIndividualEvents(WABSCollection& collection,
                                           WHighlightGroup* highlighter, int active) {
  auto individual = collection.GetIndividual(active);
  if (!individual) return;
  // The strip above the page stays in sight in raw-data mode too, so it
  // always names the individual shown.
  const char sex = individual->GetSex();
  sex_->setText(sex == 'F' || sex == 'f'   ? QStringLiteral("F")
                : sex == 'M' || sex == 'm' ? QStringLiteral("M")
                                           : QStringLiteral("U"));
  modify_->setText(AnsiToQString(individual->GetChangeDateText()));
  // Raw mode fills the memo alone and returns before the rows are built. The highlight colors go
  // on the whole memo, as there is no cell to carry them.
  if (notebook_->currentIndex() == 1) {
    SetMemoText(raw_, individual->GetIndividualRecordText());
    QPalette pal = raw_->palette();
    pal.setColor(QPalette::Base, WinColorToQColor(RowColorOf(highlighter, active)));
    pal.setColor(QPalette::Text, WinColorToQColor(TextColorOf(highlighter, active)));
    raw_->setPalette(pal);
    return;
  }
  // No sex rows are asked for, because the strip above already shows the sex and the change date.
  rows_ = BuildIndividualEventTable(collection, highlighter, false, active);
  has_data_ = true;
  grid_->Refresh();
  const int count = static_cast<int>(rows_.size());
  // The selection stays on the same row number from one individual to the next. If row 12 was
  // selected and only 9 rows come back, it falls to row 1; with no rows it becomes 0.
  if (count < selected_row_) selected_row_ = count > 0 ? 1 : 0;
  if (selected_row_ > 0) grid_->SelectRow(selected_row_);
  // Called directly because the row number may be unchanged while its contents are new, and the
  // selection handler ignores an unchanged number.
  ShowEventRowNotes(selected_row_);
}

// Any row outside the table, including 0 for no selection, empties both memos, so no text from an
// earlier row remains.
void TIndividualPage::ShowEventRowNotes(int row) {
  if (row < 1 || row > static_cast<int>(rows_.size())) {
    sources_->clear();
    notes_->clear();
    return;
  }
  const IndInfoRec& r = rows_[static_cast<size_t>(row - 1)];
  SetMemoText(sources_, r.SourcesText);
  SetMemoText(notes_, r.NotesText);
}

int TIndividualPage::GridRowCount() const { return has_data_ ? static_cast<int>(rows_.size()) : 0; }

QString TIndividualPage::GridHeaderText(int column) const {
  static const char* const headers[] = {"N", "S", "Type", "Date", "Information", "Age"};
  return column >= 0 && column < 6 ? QString::fromLatin1(headers[column]) : QString();
}

// The first two columns show only a letter as a sign that text exists; the text itself appears in
// the memos once the row is selected.
QString TIndividualPage::GridCellText(int row, int column) const {
  if (row < 1 || row > static_cast<int>(rows_.size())) return {};
  const IndInfoRec& r = rows_[static_cast<size_t>(row - 1)];
  switch (column) {
  case 0:
    return r.NotesText.empty() ? QString() : QStringLiteral("N");
  case 1:
    return r.SourcesText.empty() ? QString() : QStringLiteral("S");
  case 2:
    return AnsiToQString(r.EventType);
  case 3:
    return AnsiToQString(r.DateText);
  case 4:
    return AnsiToQString(r.InfoText);
  case 5:
    return AnsiToQString(r.AgeText);
  default:
    return {};
  }
}

// Only the Information cell carries the highlight colors; other cells get a default WCellColors.
WCellColors TIndividualPage::GridCellColors(int row, int column) const {
  if (column != 4 || row < 1 || row > static_cast<int>(rows_.size())) return {};
  const IndInfoRec& r = rows_[static_cast<size_t>(row - 1)];
  return {r.BackColor, r.TextColor};
}
