#pragma once
// The Individual tab: every event of the active individual in one grid,
// with the sources and notes of the selected row below it, and the raw
// record text in raw-data mode.
#include <QWidget>
#include <vector>

#include "ui/controls/grid.h"
#include "ui/views/view_page.h"
#include "ui/views/individual_events.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class WABSCollection;
class WHighlightGroup;

class TIndividualPage : public TViewPage, private WGridSource {
  Q_OBJECT
public:
  explicit TIndividualPage(QWidget* parent = nullptr);

  // The page refresh: the events of the active individual, or an empty
  // page without a file (or while one is read).
  void FillIndividualPage(WABSCollection* collection, WHighlightGroup* highlighter,
                          int active, bool loading);
  void FillPage(const WViewContext& context) override {
    FillIndividualPage(context.Collection, context.Highlighter, context.Active, context.Loading);
  }
  void ForgetSelections() override { SetSelectedRow(1); }
  void ShowEventRowNotes(int row);
  // Options shown on the page (Chronological, TMG Sentence) for a file kind.
  void ApplyOptions(int fileKind) override;
  void SetFontSizes(int points, int rowHeight) override;
  void SetRawDataMode(bool raw) override;

  int SelectedRow() const { return selected_row_; }
  void SetSelectedRow(int row) { selected_row_ = row; }
  const std::vector<IndInfoRec>& Rows() const { return rows_; }
  WGrid* GridIndividual() const { return grid_; }
  QPlainTextEdit* MemIndSources() const { return sources_; }
  QPlainTextEdit* MemIndNotes() const { return notes_; }
  QPlainTextEdit* MemIndividual() const { return raw_; }
  QStackedWidget* NBIndividual() const { return notebook_; }
  QLabel* LabTopInfoSex() const { return sex_; }
  QLabel* LabTopInfoModify() const { return modify_; }
  QCheckBox* CbTopInfo() const { return chrono_; }
  QCheckBox* CbTopInfoTMGSentence() const { return tmg_sentence_; }
  QGroupBox* NotesGroup() const { return notes_group_; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int GridRowCount() const override;
  int GridColumnCount() const override { return 6; }
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  WCellColors GridCellColors(int row, int column) const override;
  bool GridHasData() const override { return has_data_; }

  void FillIndividualEvents(WABSCollection& collection, WHighlightGroup* highlighter,
                            int active);
  void ClearPage();
  // The notes group's caption for the file kind and the sentence option.
  void ShowNotesCaption();

  std::vector<IndInfoRec> rows_;
  int file_kind_ = 0; // of the file open, as the options were last applied
  int selected_row_ = 0;
  bool has_data_ = false;

  QLabel* sex_;
  QLabel* modify_;
  QCheckBox* chrono_;
  QCheckBox* tmg_sentence_;
  QStackedWidget* notebook_;
  QWidget* panel13_;
  WGrid* grid_;
  QGroupBox* sources_group_;
  QGroupBox* notes_group_;
  QPlainTextEdit* sources_;
  QPlainTextEdit* notes_;
  QPlainTextEdit* raw_;
};
