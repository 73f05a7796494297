/*
 * Shows a file's header, its submitter and its statistics, the first two either as tables or as
 * raw text. SetRawDataMode picks the form by turning both books to the same page, and FillPage
 * then fills only that form, so a change of mode needs a fill after it. The header grid draws from
 * the page's own rows_, while the two small grids draw from caption tables whose captions are
 * fixed and whose values are replaced at each fill.
 */
#include "ui/views/general_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "model/text_utils.h"
#include "ui/services/ansi_text.h"
#include "ui/services/model_access.h"
#include "ui/services/prompt_service.h"

WCaptionTable::WCaptionTable(QString caption, QString description, std::vector<QString> rows)
    : caption_(std::move(caption)), description_(std::move(description)), captions_(std::move(rows)) {
  Clear();
}

// Row 0 is the header, so row 1 reads entry 0. Values is indexed like the captions, and whoever
// assigns it must supply one entry for each caption.
QString WCaptionTable::GridCellText(int row, int column) const {
  if (row < 1 || row > GridRowCount()) return {};
  const auto r = static_cast<size_t>(row - 1);
  return column == 0 ? captions_[r] : Values[r];
}

namespace {
QPlainTextEdit* MakeMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(QString::fromLatin1(name));
  memo->setReadOnly(true);
  // Raw records are shown line for line; a long line scrolls sideways and isn't broken.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

QString Thousands(std::int64_t n) { return QString::fromStdString(FormatThousands(n)); }
} // namespace

// The captions here and the values assigned in FillPage are matched by position alone, so an entry
// added, removed or moved in one list must be changed in the other too.
TGeneralPage::TGeneralPage(QWidget* parent)
    : TViewPage(parent),
      submitter_(QStringLiteral("Info"), QStringLiteral("Description"),
                 {QStringLiteral("Name"), QStringLiteral("Addr 1"), QStringLiteral("Addr 2"), QStringLiteral("Addr 3"),
                  QStringLiteral("Country"), QStringLiteral("Phone"), QStringLiteral("Email")}),
      stats_(QStringLiteral("Stats"), QStringLiteral("Description"),
             {QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Date"), QStringLiteral("Importing"),
              QStringLiteral("# Ind"), QStringLiteral("# Fam"), QStringLiteral("# Notes"), QStringLiteral("# Srcs")}) {
  setObjectName(QStringLiteral("GeneralPage"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  header_panel_ = new QWidget(this);
  header_panel_->setObjectName(QStringLiteral("InfoPanHeader"));
  auto* left = new QVBoxLayout(header_panel_);
  left->setContentsMargins(6, 4, 6, 4);
  left->addWidget(new QLabel(QStringLiteral("Header Information:"), header_panel_));
  header_book_ = new QStackedWidget(header_panel_);
  header_book_->setObjectName(QStringLiteral("NBInfoHeader"));
  header_grid_ = new WGrid(header_book_);
  header_grid_->setObjectName(QStringLiteral("InfoGridHeader"));
  header_grid_->SetSource(this);
  header_grid_->SetColumnWidths({120, 260});
  header_memo_ = MakeMemo(header_book_, "memHeaderInformation");
  // The order of adding gives the page numbers: 0 is the grid, 1 the memo. SetRawDataMode relies
  // on this for both books.
  header_book_->addWidget(header_grid_);
  header_book_->addWidget(header_memo_);
  left->addWidget(header_book_, 1);
  layout->addWidget(header_panel_, 1);

  auto* right = new QWidget(this);
  right->setObjectName(QStringLiteral("Panel3"));
  right->setFixedWidth(290);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(4, 4, 4, 4);
  rightLayout->addWidget(new QLabel(QStringLiteral("Submitter:"), right));
  submitter_book_ = new QStackedWidget(right);
  submitter_book_->setObjectName(QStringLiteral("NBInfoSubmitter"));
  submitter_grid_ = new WGrid(submitter_book_);
  submitter_grid_->setObjectName(QStringLiteral("InfoGridSubmitter"));
  submitter_grid_->SetSource(&submitter_);
  submitter_grid_->SetColumnWidths({70, 200});
  submitter_memo_ = MakeMemo(submitter_book_, "memSubmitterInformation");
  submitter_book_->addWidget(submitter_grid_);
  submitter_book_->addWidget(submitter_memo_);
  rightLayout->addWidget(submitter_book_);
  rightLayout->addWidget(new QLabel(QStringLiteral("File Information:"), right));
  stats_grid_ = new WGrid(right);
  stats_grid_->setObjectName(QStringLiteral("InfoGridStats"));
  stats_grid_->SetSource(&stats_);
  stats_grid_->SetColumnWidths({70, 200});
  rightLayout->addWidget(stats_grid_);
  rightLayout->addStretch(1);
  layout->addWidget(right);
  SetFontSizes(8, 14);
}

// Each row gets 2 more than the height asked for, and the fixed heights below count with the same
// sum.
void TGeneralPage::SetFontSizes(int points, int rowHeight) {
  for (WGrid* grid : {header_grid_, submitter_grid_, stats_grid_}) {
    grid->SetGridFont(points);
    grid->SetRowHeight(rowHeight + 2);
  }
  // The two small tables show all their rows.
  submitter_grid_->setFixedHeight((rowHeight + 2) * 8 + 6);
  // The factors are the captions plus the header row: 7 + 1 for the submitter, 8 + 1 for the
  // statistics. Row height 14 gives 16 * 8 + 6 = 134 and 16 * 9 + 6 = 150, so a new caption needs
  // a larger factor here.
  stats_grid_->setFixedHeight((rowHeight + 2) * 9 + 6);
}

// Only turns the pages and remembers the mode; the page turned to shows what its last fill left
// there.
void TGeneralPage::SetRawDataMode(bool raw) {
  raw_ = raw;
  header_book_->setCurrentIndex(raw ? 1 : 0);
  submitter_book_->setCurrentIndex(raw ? 1 : 0);
}

void TGeneralPage::ArrangePage(int, int) {
  // "Description" takes the rest of the grid's width.
  header_grid_->setColumnWidth(1, std::max(1, header_grid_->viewport()->width() - header_grid_->ColumnWidth(0)));
}

void TGeneralPage::resizeEvent(QResizeEvent* event) {
  // The base class handles the event first, then the column is fitted to the new size.
  TViewPage::resizeEvent(event);
  ArrangePage(width(), height());
}

void TGeneralPage::FillPage(const WViewContext& context) {
  // A file still loading is treated like no file at all, so nothing is read from a half-built
  // collection.
  WABSCollection* c = context.Loading ? nullptr : context.Collection;
  if (!c) {
    submitter_.Clear();
    stats_.Clear();
    rows_.clear();
    has_data_ = false;
    for (WGrid* grid : {header_grid_, submitter_grid_, stats_grid_}) grid->Refresh();
    return;
  }
  // Header: the stops are parsed here, once; a list that is no list of
  // numbers is reported once and its value drawn whole.
  QString badStops;
  if (!raw_) {
    rows_.clear();
    for (const HeaderRec& rec : c->GetHeaderInfo()) {
      WHeaderRow row;
      row.Label = AnsiToQString(rec.Label);
      row.Value = AnsiToQString(rec.Value);
      if (!rec.TabStops.empty()) {
        // Without valid stops Tabbed stays false, and GridCellTabStops then gives the grid null
        // instead of the list. One bad list does not stop the rows after it.
        row.Tabbed = ParseTabStops(rec.TabStops, row.Stops);
        if (!row.Tabbed && badStops.isEmpty())
          badStops = QStringLiteral("'%1' is not a valid integer value").arg(AnsiToQString(rec.TabStops));
      }
      rows_.push_back(std::move(row));
    }
    has_data_ = true;
    header_grid_->Refresh();
  } else {
    header_memo_->setPlainText(AnsiToQString(c->GetHeaderText()));
    // Puts the cursor at the start, so the text is shown from its first line.
    header_memo_->moveCursor(QTextCursor::Start);
  }
  // Submitter.
  auto submitter = c->GetSubmitter();
  if (!raw_) {
    // Cleared first, so a file without a submitter doesn't keep the values of the file before it.
    submitter_.Clear();
    if (submitter) {
      submitter_.Values = {AnsiToQString(submitter->GetSubmitterName()),    AnsiToQString(submitter->GetSubmitterAddress1()),
                           AnsiToQString(submitter->GetSubmitterAddress2()), AnsiToQString(submitter->GetSubmitterAddress3()),
                           AnsiToQString(submitter->GetSubmitterCountry()),  AnsiToQString(submitter->GetSubmitterPhone()),
                           AnsiToQString(submitter->GetSubmitterEmail())};
    }
    submitter_grid_->Refresh();
  } else {
    submitter_memo_->clear();
    if (submitter) submitter_memo_->setPlainText(AnsiToQString(submitter->GetSubmitterRecordText()));
  }
  submitter.reset();
  // Statistics.
  stats_.Values = {context.StatsFileName,
                   AnsiToQString(c->GetFileSizeText()),
                   AnsiToQString(c->GetFileDateText()),
                   context.StatsImporting,
                   Thousands(c->GetIndividualCount()),
                   Thousands(c->GetMarriageCount()),
                   Thousands(c->GetNoteCount()),
                   Thousands(c->GetSourceCount())};
  stats_grid_->Refresh();
  emit QuickHelpWanted(2);
  // Comes last, when all three parts are filled, so a faulty stop list never keeps the page from
  // being shown.
  if (!badStops.isEmpty()) Prompts().ShowError(this, badStops);
}

QString TGeneralPage::GridHeaderText(int column) const {
  return column == 0 ? QStringLiteral("Info") : QStringLiteral("Description");
}

QString TGeneralPage::GridCellText(int row, int column) const {
  if (row < 1 || row > static_cast<int>(rows_.size())) return {};
  const WHeaderRow& r = rows_[static_cast<size_t>(row - 1)];
  return column == 0 ? r.Label : r.Value;
}

// Only the value column can have stops. The pointer leads into rows_ and holds only until the next
// fill rebuilds them.
const std::vector<int>* TGeneralPage::GridCellTabStops(int row, int column) const {
  if (column != 1 || row < 1 || row > static_cast<int>(rows_.size())) return nullptr;
  const WHeaderRow& r = rows_[static_cast<size_t>(row - 1)];
  return r.Tabbed ? &r.Stops : nullptr;
}
