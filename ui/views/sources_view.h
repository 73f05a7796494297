#pragma once
// The Sources tab: every source record of the open file in one grid,
// sortable by any of its nine columns, and below it the selected source's
// details (or its raw record text in raw-data mode).
#include <QWidget>

#include "ui/controls/grid.h"
#include "ui/views/view_page.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class WSourceIterator;

class TSourcesPage : public TViewPage, private WGridSource {
  Q_OBJECT
public:
  explicit TSourcesPage(QWidget* parent = nullptr);

  void FillPage(const WViewContext& context) override;
  void SetFontSizes(int points, int rowHeight) override;
  void SetRawDataMode(bool raw) override;
  void ForgetSelections() override { selected_row_ = -1; }
  void ApplyColumnWidths(WViewLists& lists) override;
  void StoreColumnWidths(WViewLists& lists) override;
  // The note group's caption follows the file's kind (TMG: its sentences).
  void ApplyOptions(int fileKind) override;

  // Shows the details of the source at a grid row (nothing beyond the
  // count); the same row again changes nothing.
  void SelectSourceRow(int row);
  // A header click on column c sorts by kind c + 1; again flips it.
  void HeaderClicked(int column);

  WGrid* SrcGrid() const { return grid_; }
  QLabel* LabSourceFound() const { return found_; }
  // Title, abbreviation, author, publication, call number.
  QLabel* ValueLabel(int k) const { return values_[k]; }
  QPlainTextEdit* MemoSrcNote() const { return note_; }
  QPlainTextEdit* MemoSrcText() const { return text_; }
  QPlainTextEdit* MemoSrcRepo() const { return repo_; }
  QPlainTextEdit* MemoSrcRaw() const { return raw_; }
  QStackedWidget* NBSource() const { return notebook_; }
  QGroupBox* GroupBox(int k) const { return groups_[k]; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int GridRowCount() const override;
  int GridColumnCount() const override { return 9; }
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  bool GridHasData() const override;
  WSortMark GridSortMark(int column) const override;
  QString GridHeaderHint() const override;

  void ClearDetails();
  void LayOutGroups();
  int SourceCount() const;

  WABSCollection* collection_ = nullptr;
  WSourceIterator* iterator_ = nullptr;
  bool has_file_ = false;
  int rows_ = 1;
  int selected_row_ = -1;

  QLabel* found_;
  WGrid* grid_;
  QStackedWidget* notebook_;
  QLabel* values_[5];
  QWidget* memo_panel_;
  QGroupBox* groups_[3];
  QPlainTextEdit* note_;
  QPlainTextEdit* text_;
  QPlainTextEdit* repo_;
  QPlainTextEdit* raw_;
};
