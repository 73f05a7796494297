#pragma once
// The General tab: what the open file says about itself. The header rows
// the reader produces (with their tab stops), the submitter record, and a
// small table of file statistics; in raw-data mode the header and the
// submitter show their record text instead.
#include <QString>
#include <array>
#include <vector>

#include "ui/controls/grid.h"
#include "ui/views/view_page.h"

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

// A two-column table of fixed captions and values (submitter, statistics).
class WCaptionTable : public WGridSource {
public:
  WCaptionTable(QString caption, QString description, std::vector<QString> rows);
  std::vector<QString> Values;
  int GridRowCount() const override { return static_cast<int>(captions_.size()); }
  int GridColumnCount() const override { return 2; }
  QString GridHeaderText(int column) const override { return column == 0 ? caption_ : description_; }
  QString GridCellText(int row, int column) const override;
  void Clear() { Values.assign(captions_.size(), QString()); }

private:
  QString caption_, description_;
  std::vector<QString> captions_;
};

// One header row, its tab stops parsed when the page is filled.
struct WHeaderRow {
  QString Label, Value;
  bool Tabbed = false;
  std::vector<int> Stops;
};

class TGeneralPage : public TViewPage, private WGridSource {
  Q_OBJECT
public:
  explicit TGeneralPage(QWidget* parent = nullptr);

  void FillPage(const WViewContext& context) override;
  void SetFontSizes(int points, int rowHeight) override;
  void SetRawDataMode(bool raw) override;
  void ArrangePage(int width, int height) override;

  const std::vector<WHeaderRow>& HeaderRows() const { return rows_; }
  WGrid* InfoGridHeader() const { return header_grid_; }
  WGrid* InfoGridSubmitter() const { return submitter_grid_; }
  WGrid* InfoGridStats() const { return stats_grid_; }
  QPlainTextEdit* MemHeaderInformation() const { return header_memo_; }
  QPlainTextEdit* MemSubmitterInformation() const { return submitter_memo_; }
  QStackedWidget* NBInfoHeader() const { return header_book_; }
  QStackedWidget* NBInfoSubmitter() const { return submitter_book_; }
  const WCaptionTable& Submitter() const { return submitter_; }
  const WCaptionTable& Stats() const { return stats_; }

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  int GridRowCount() const override { return std::max(1, static_cast<int>(rows_.size())); }
  int GridColumnCount() const override { return 2; }
  QString GridHeaderText(int column) const override;
  QString GridCellText(int row, int column) const override;
  const std::vector<int>* GridCellTabStops(int row, int column) const override;
  bool GridHasData() const override { return has_data_; }

  std::vector<WHeaderRow> rows_;
  bool has_data_ = false;
  bool raw_ = false;
  WCaptionTable submitter_, stats_;

  QWidget* header_panel_;
  QStackedWidget* header_book_;
  QStackedWidget* submitter_book_;
  WGrid* header_grid_;
  WGrid* submitter_grid_;
  WGrid* stats_grid_;
  QPlainTextEdit* header_memo_;
  QPlainTextEdit* submitter_memo_;
};
