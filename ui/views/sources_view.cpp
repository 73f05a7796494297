/*
 * Lists a collection's sources in a grid and shows the selected one below, either as fields and
 * memos or as raw record text. The page is the grid's data source: FillPage takes the collection
 * and an iterator, which turns a grid row into a source number in the current sort order. Row
 * selections, fills and sorts all end in SelectSourceRow, which skips a row it has already shown.
 * Whatever changes what a row means must therefore set selected_row_ to -1 first.
 */
#include "ui/views/sources_view.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/records.h"
#include "model/settings.h"
#include "model/text_utils.h"
#include "ui/services/ansi_text.h"
#include "ui/services/bidi_text.h"
#include "ui/views/memo_text.h"

namespace {
// Pairs the override cursor with its restore by scope, so an exception in the sort cannot leave
// the wait cursor on.
struct WWaitCursor {
  WWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Note lines count from 1 and are joined without a trailing break: "a" and "b" give "a\r\nb",
// which SetMemoText shows as two lines. A null note gives an empty string.
std::string NoteLines(const std::unique_ptr<WABSNote>& note) {
  if (!note) return {};
  std::string out;
  for (std::int32_t i = 1; i <= note->GetNoteLineCount(); ++i) {
    if (i > 1) out += "\r\n";
    out += note->GetNoteLine(i);
  }
  return out;
}

// The repository memo: its name, then its non-empty address parts.
std::string RepoText(WABSRepo& repo) {
  // Empty address parts leave no stray comma: "Main St", "" and "Oslo" give "Main St, Oslo". The
  // second line is left off when all of them are empty.
  std::string text = repo.GetRepoName();
  std::string parts;
  if (std::unique_ptr<WABSAddress> a = repo.GetRepoAddress()) {
    for (const std::string& part :
         {a->GetAddressText(), a->GetAddressLine1(), a->GetAddressLine2(), a->GetAddressCity(),
          a->GetAddressState(), a->GetAddressPostalCode(), a->GetAddressCountry(), a->GetAddressPhone()}) {
      if (part.empty()) continue;
      if (!parts.empty()) parts += ", ";
      parts += part;
    }
  }
  if (!parts.empty()) text += "\r\n" + parts;
  return text;
}

const char* const kHeaders[9] = {"  #", "N", "T", "R", "Title", "Abbreviation", "Author", "Publication",
                                 "Call Number"};
// Indexed by grid column like the other tables. Abbreviation, column 5, is stored under SrcCol9
// and the columns after it under SrcCol6 to SrcCol8, so stored widths depend on this order.
const int kWidthOptions[9] = {WOptions::SrcCol1, WOptions::SrcCol2, WOptions::SrcCol3,
                              WOptions::SrcCol4, WOptions::SrcCol5, WOptions::SrcCol9,
                              WOptions::SrcCol6, WOptions::SrcCol7, WOptions::SrcCol8};
const int kDefaultWidths[9] = {40, 12, 12, 12, 150, 150, 150, 150, 150};
const char* const kValueCaptions[5] = {"Title:", "Abbrev:", "Author:", "Pub:", "Call #:"};
} // namespace

TSourcesPage::TSourcesPage(QWidget* parent)
    : TViewPage(parent), found_(new QLabel(this)), grid_(new WGrid(this)),
      notebook_(new QStackedWidget(this)) {
  auto* top = new QWidget(this);
  top->setObjectName(QStringLiteral("panSrcTop"));
  auto* topLayout = new QHBoxLayout(top);
  topLayout->setContentsMargins(4, 2, 5, 2);
  topLayout->addStretch(1);
  topLayout->addWidget(found_);

  auto* detail = new QWidget(notebook_);
  auto* form = new QGridLayout;
  form->setContentsMargins(4, 4, 4, 4);
  for (int k = 0; k < 5; ++k) {
    form->addWidget(new QLabel(QString::fromLatin1(kValueCaptions[k]), detail), k, 0);
    values_[k] = new QLabel(detail);
    values_[k]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addWidget(values_[k], k, 1);
  }
  form->setColumnStretch(1, 1);
  memo_panel_ = new QWidget(detail);
  memo_panel_->setObjectName(QStringLiteral("panSrcNoteTextRepo"));
  const char* const groupTitles[3] = {"Note", "Text", "Repository"};
  QPlainTextEdit** memos[3] = {&note_, &text_, &repo_};
  for (int k = 0; k < 3; ++k) {
    groups_[k] = new QGroupBox(QString::fromLatin1(groupTitles[k]), memo_panel_);
    *memos[k] = ReadOnlyMemo(groups_[k]);
    auto* l = new QVBoxLayout(groups_[k]);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(*memos[k]);
  }
  // The groups have no layout inside this panel; the filter places them whenever it is resized, so
  // it goes in after all three exist.
  memo_panel_->installEventFilter(this);
  auto* detailLayout = new QVBoxLayout(detail);
  detailLayout->setContentsMargins(0, 0, 0, 0);
  detailLayout->addLayout(form);
  detailLayout->addWidget(memo_panel_, 1);
  raw_ = ReadOnlyMemo(notebook_);
  // The order fixes the page numbers, 0 for the details and 1 for the raw text, as SetRawDataMode
  // and SelectSourceRow expect.
  notebook_->addWidget(detail);
  notebook_->addWidget(raw_);

  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(grid_);
  split->addWidget(notebook_);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(top);
  layout->addWidget(split, 1);

  grid_->SetSource(this);
  QList<int> widths;
  for (int w : kDefaultWidths) widths << w;
  grid_->SetColumnWidths(widths);
  connect(grid_, &WGrid::RowSelected, this, [this](int row) { SelectSourceRow(row); });
  connect(grid_, &WGrid::HeaderClicked, this, [this](int column) { HeaderClicked(column); });
}

void TSourcesPage::ApplyOptions(int fileKind) {
  // Just the caption changes with the file kind; the memo below it is filled from the same
  // description note either way.
  groups_[0]->setTitle(fileKind == FileKindTMG ? QStringLiteral("Construction Sentence") : QStringLiteral("Note"));
}

bool TSourcesPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_panel_ && event->type() == QEvent::Resize) LayOutGroups();
  return QWidget::eventFilter(watched, event);
}

// Each group box a third of the panel's width: Note, Text, Repository.
void TSourcesPage::LayOutGroups() {
  const int third = memo_panel_->width() / 3;
  for (int k = 0; k < 3; ++k) groups_[k]->setGeometry(k * third, 0, third, memo_panel_->height());
}

int TSourcesPage::SourceCount() const {
  return collection_ ? std::max<std::int32_t>(collection_->GetSourceCount(), 0) : 0;
}

void TSourcesPage::FillPage(const WViewContext& context) {
  collection_ = HasFile(context) ? context.Collection : nullptr;
  has_file_ = collection_ != nullptr;
  if (!has_file_) {
    iterator_ = nullptr;
    rows_ = 1;
    for (QPlainTextEdit* memo : {note_, text_, repo_}) memo->clear();
    found_->clear();
    selected_row_ = -1;
    grid_->Refresh();
    return;
  }
  // Lists owns the iterator and keeps it between fills, so its sort order survives; iterator_
  // merely borrows it and is valid only as long as Lists keeps it.
  std::unique_ptr<WSourceIterator>& owned = context.Lists->SourceIterator;
  if (!owned) owned = std::make_unique<WSourceIterator>("Sources", collection_);
  iterator_ = owned.get();
  // Without stale flags each call refills the page; with them a fill happens once per raised flag,
  // and a later visit just sends the help signal.
  const bool stale = !context.PageStale || (*context.PageStale)[9];
  if (stale) {
    if (context.PageStale) (*context.PageStale)[9] = false;
    const int count = SourceCount();
    // The grid keeps one row even without sources; it stays blank because row 1 is then above
    // SourceCount.
    rows_ = std::max(count, 1);
    found_->setText(QString::number(count) + QStringLiteral(" Sources"));
    grid_->Refresh();
    // The selected row is kept across a refill, with 1 as the least. If SelectRow has already
    // filled the details through the RowSelected signal, the direct call returns at once; if the
    // grid's row did not change, the direct call does the filling.
    const int remembered = std::max(grid_->SelectedRow(), 1);
    selected_row_ = -1;
    if (grid_->SelectedRow() != remembered) grid_->SelectRow(remembered);
    SelectSourceRow(remembered);
    LayOutGroups();
  }
  emit QuickHelpWanted(10);
}

void TSourcesPage::ClearDetails() {
  for (QLabel* value : values_) value->clear();
  for (QPlainTextEdit* memo : {note_, text_, repo_}) memo->clear();
}

void TSourcesPage::SelectSourceRow(int row) {
  if (!has_file_ || !iterator_ || row < 1 || row > SourceCount()) {
    ClearDetails();
    return;
  }
  if (row == selected_row_) return;
  selected_row_ = row;
  std::unique_ptr<WABSSource> source = collection_->GetSource(iterator_->GetSourceAt(row));
  if (notebook_->currentIndex() == 1) {
    SetMemoText(raw_, source ? source->GetSourceRecordText() : std::string());
    return;
  }
  // Cleared first because the repository memo is set only if the source has one; otherwise the
  // last source's text would remain.
  ClearDetails();
  if (!source) return;
  const std::string values[5] = {source->GetSourceTitle(), source->GetSourceAbbreviation(),
                                 source->GetSourceAuthor(), source->GetSourcePublication(),
                                 source->GetSourceCallNumber()};
  for (int k = 0; k < 5; ++k) values_[k]->setText(FieldOrderedLine(AnsiToQString(FlattenLineBreaks(values[k]))));
  SetMemoText(text_, NoteLines(source->GetSourceText()));
  SetMemoText(note_, NoteLines(source->GetSourceDescriptionNote()));
  const std::int32_t repoNumber = source->GetSourceRepoNumber();
  if (repoNumber > 0)
    if (std::unique_ptr<WABSRepo> repo = collection_->GetRepo(repoNumber)) SetMemoText(repo_, RepoText(*repo));
}

void TSourcesPage::HeaderClicked(int column) {
  // IsSorting keeps a second click from starting a sort inside a running one. Columns count from 0
  // here and from 1 in the iterator: a click on Title, column 4, sorts by 5.
  if (!has_file_ || !iterator_ || iterator_->IsSorting() || column < 0 || column > 8) return;
  {
    WWaitCursor busy;
    iterator_->SortSources(column + 1);
  }
  grid_->Refresh();
  // The details follow the selected row, which now holds another source.
  selected_row_ = -1;
  SelectSourceRow(grid_->SelectedRow());
}

void TSourcesPage::SetRawDataMode(bool raw) {
  notebook_->setCurrentIndex(raw ? 1 : 0);
  selected_row_ = -1; // the page shown now is filled at the next selection
}

void TSourcesPage::SetFontSizes(int points, int rowHeight) {
  grid_->SetGridFont(points);
  grid_->SetRowHeight(rowHeight);
}

void TSourcesPage::ApplyColumnWidths(WViewLists&) {
  QList<int> widths;
  for (int k = 0; k < 9; ++k) {
    const int w = WOptions::GetOptionInt(kWidthOptions[k]);
    // A width of zero or less counts as not set and takes the default.
    widths << (w > 0 ? w : kDefaultWidths[k]);
  }
  grid_->SetColumnWidths(widths);
}

void TSourcesPage::StoreColumnWidths(WViewLists&) {
  for (int k = 0; k < 9; ++k) WOptions::SetOptionInt(kWidthOptions[k], grid_->ColumnWidth(k));
}

int TSourcesPage::GridRowCount() const { return rows_; }

QString TSourcesPage::GridHeaderText(int column) const {
  return column >= 0 && column < 9 ? QString::fromLatin1(kHeaders[column]) : QString();
}

// False during a sort, when row positions may still be changing.
bool TSourcesPage::GridHasData() const { return has_file_ && iterator_ && !iterator_->IsSorting(); }

QString TSourcesPage::GridCellText(int row, int column) const {
  // Rows count from 1. This also covers the time without a file, as SourceCount is then 0 and
  // iterator_ is not touched.
  if (row < 1 || row > SourceCount()) return {};
  const std::int32_t s = iterator_->GetSourceAt(row);
  std::unique_ptr<WABSSource> source = collection_->GetSource(s);
  if (!source) return {};
  std::string text;
  switch (column) {
  // The source's own number, not the row, so it moves with the source when the grid is sorted.
  case 0: return AnsiToQString(FormatThousands(s));
  case 1: return source->SourceHasNote() ? QStringLiteral("Y") : QString();
  case 2: return source->SourceHasText() ? QStringLiteral("Y") : QString();
  case 3: return source->SourceHasRepo() ? QStringLiteral("Y") : QString();
  case 4: text = source->GetSourceTitle(); break;
  case 5: text = source->GetSourceAbbreviation(); break;
  case 6: text = source->GetSourceAuthor(); break;
  case 7: text = source->GetSourcePublication(); break;
  case 8: text = source->GetSourceCallNumber(); break;
  default: return {};
  }
  return AnsiToQString(ReplaceChar(text, '\r', " "));
}

WSortMark TSourcesPage::GridSortMark(int column) const {
  // Matches the column + 1 that HeaderClicked passes to SortSources; a direction other than 1
  // shows as down.
  if (!iterator_ || iterator_->GetSourceSortKind() != column + 1) return WSortMark::None;
  return iterator_->GetSourceSortDirection() == 1 ? WSortMark::Up : WSortMark::Down;
}

QString TSourcesPage::GridHeaderHint() const {
  // The lines are CR LF separated in the record; a tooltip breaks at LF.
  return QStringLiteral("Column 1: Source number\nColumn 2: Has note indicator\nColumn 3: Has text "
                        "indicator\nColumn 4: Has repository indicator\nColumn 5: Title\nColumn 6: "
                        "Abbreviation\nColumn 7: Author\nColumn 8: Publication\nColumn 9: Call number");
}
