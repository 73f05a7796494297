#pragma once
// The Descendants, List, Highlighted List and Islands reports: one line per
// descendant row, per individual of a sorted list, or per island, with the
// columns of the views' column sets laid out across the 720-unit band and
// continued on further lines when they do not fit.
#include "output/reports/abs_report.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WDesIterator;
class WListColumns;
class WCollectionIterator;
class WHighlightGroup;

// A column cell and its heading, positions relative to their bands.
struct WReportColumn {
  std::string Caption;
  float X = 0;
  float CellTop = 0;
  float HeadingTop = 0;
  float Width = 0;
};

struct WReportLine {
  std::string Text;               // the descendant line, or the "*" marker
  std::vector<std::string> Cells; // one per column
  std::uint32_t Color = ColorWhite;
};

class TReportDesForm : public TABSReportForm {
public:
  static constexpr std::size_t MaxColumns = 200;

  TReportDesForm();
  ~TReportDesForm() override;

  void SetDesOptions(std::int32_t indent, std::int32_t generationLimit, bool repeat,
                     std::int32_t columnArea, bool printColumns, bool dividerLines);
  void SetReportCollection(WABSCollection* collection) override;
  void SetDesColumns(WListColumns* columns);
  void SetReportIndividual(std::int32_t individual) override;

  std::vector<WReportLine> BuildLines();
  const std::vector<WReportColumn>& Columns() const { return ColumnLabels; }
  float RowHeight() const { return RowBandHeight; }
  float HeadingHeight() const { return HeadingBandHeight; }
  float ColumnAreaStart() const { return static_cast<float>(ColumnStart); }

protected:
  void PrintBands(WBandEngine& engine) override;

private:
  std::unique_ptr<WDesIterator> List;
  WListColumns* ColumnSet = nullptr;
  std::vector<WReportColumn> ColumnLabels;
  std::int32_t Indent = 8;
  std::int32_t GenerationLimit = 32;
  bool Repeat = false;
  std::int32_t ColumnStart = 360;
  bool PrintColumns = false;
  bool Dividers = false;
  float RowHeightBase = 15;
  float LabelOffset = 0;
  float RowBandHeight = 15;
  float HeadingBandHeight = 19;
};

class TReportListForm : public TABSReportForm {
public:
  static constexpr std::size_t MaxColumns = 200;

  void SetListOptions(bool greyRows, bool dividerLines, bool star);
  void SetListHighlighter(WHighlightGroup* group, bool highlighted);
  void SetListColumns(WListColumns* columns, WCollectionIterator* iterator);

  std::vector<WReportLine> BuildLines();
  const std::vector<WReportColumn>& Columns() const { return ColumnLabels; }
  float RowHeight() const { return RowBandHeight; }
  float HeadingHeight() const { return HeadingBandHeight; }

protected:
  bool PageHeaderRule() const override { return false; }
  void PrintBands(WBandEngine& engine) override;

private:
  void AddColumn(const std::string& caption, std::int32_t width);
  WReportLine LineFor(std::int32_t row, WReportMeasure::Canvas& canvas);

  WListColumns* ColumnSet = nullptr;
  WCollectionIterator* Iterator = nullptr;
  WHighlightGroup* Group = nullptr;
  bool Grey = false;
  bool Star = false;
  bool Dividers = false;
  float ExtraHeight = 4;
  float RowBandHeight = 15;
  float HeadingBandHeight = 19;
  float NextX = 5;
  float LineTop = 1;
  float HeadingOffset = 0;
  std::vector<WReportColumn> ColumnLabels;
};

class TReportIslandForm : public TABSReportForm {
public:
  void SetIslandOptions(bool greyRows, bool dividerLines);

  std::vector<WReportLine> BuildLines();

protected:
  WBand PageHeaderBand(int page) override;
  void PrintBands(WBandEngine& engine) override;

private:
  bool Grey = false;
  bool Dividers = false;
};

// A column's text with the pieces of a tab-stopped column joined.
std::string JoinTabbedText(const std::string& text);
