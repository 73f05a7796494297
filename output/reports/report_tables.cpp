/*
 * Lays out the tabular reports: descendants, lists of individuals and islands. For the first two,
 * setters place the columns beforehand, wrapping them onto further lines within a width of 720
 * units and raising the row and heading heights to match. Records then become WReportLine texts,
 * and PrintBands makes a band of each line for the engine. ColumnLabels[c] stands for column c + 1
 * of the WListColumns, so columns may be cut off at the end but not skipped or reordered.
 */
#include "output/reports/report_tables.h"

#include "model/analysis/highlight_group_interface.h"
#include "model/analysis/list_columns.h"
#include "model/collection.h"
#include "model/individual_lists.h"
#include "model/islands.h"
#include "model/settings.h"
#include "model/text_utils.h"

#include <algorithm>

// Tabs go without a replacement: "12", a tab and "May" become "12May".
std::string JoinTabbedText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\t')
      out.push_back(c);
  return out;
}

namespace {
// Cells are both measured and drawn in this font; drawing them in another would make the fitted
// widths wrong.
const WReportFont Cell8 = Arial(8);

std::string CellText(WListColumns& columns, std::int32_t column, std::int32_t individual,
                     std::int32_t family, float width, WReportMeasure::Canvas& canvas) {
  std::string text = columns.GetColumnText(column, individual, family);
  // Tabs are taken out before the fitting, so that the text is measured as it prints.
  if (columns.GetColumnTabStops(column))
    text = JoinTabbedText(text);
  return FitTextToWidth(text, static_cast<int>(width), canvas);
}

// Pulls the prepared lines one by one into bands made by `fill`.
template <class Fill>
void PrintLines(WBandEngine& engine, const std::vector<WReportLine>& lines, Fill fill) {
  // The position lives outside the callback and moves on by one line per band; answering false
  // ends the detail. Each `fill` assigns a new WBand, so nothing of a previous row stays behind.
  std::size_t next = 0;
  WBand band;
  engine.PrintDetail(band, [&](WBand& b) {
    if (next >= lines.size())
      return false;
    fill(b, lines[next++]);
    return true;
  });
}

void AddDottedBottom(WBand& band, std::uint32_t color) {
  band.AddLine(0, band.Height - 1, 720, band.Height - 1, color, WPenStyle::Dotted);
}
} // namespace

// ---- Descendants -------------------------------------------------------------

TReportDesForm::TReportDesForm() = default;
TReportDesForm::~TReportDesForm() = default;

// Resets the row height to a single line, so SetDesColumns, which adds to it for wrapped columns,
// has to follow.
void TReportDesForm::SetDesOptions(std::int32_t indent, std::int32_t generationLimit, bool repeat,
                                   std::int32_t columnArea, bool printColumns, bool dividerLines) {
  Indent = indent;
  GenerationLimit = generationLimit;
  Repeat = repeat;
  // The column area counts in tens of units: 36 puts the columns at 360, and 10 is raised to 18,
  // giving 180. The upper limit of 54 leaves them at least 180 of the 720 units.
  ColumnStart = std::clamp(columnArea, 18, 54) * 10;
  PrintColumns = printColumns;
  Dividers = dividerLines;
  RowHeightBase = dividerLines ? 18 : 15;
  LabelOffset = dividerLines ? 2 : 0;
  RowBandHeight = RowHeightBase;
}

void TReportDesForm::SetReportCollection(WABSCollection* collection) {
  Collection = collection;
  // The iterator is made once and kept for later collections; its rows are built only in
  // SetReportIndividual.
  if (!List)
    List = std::make_unique<WDesIterator>();
  List->SetDesCollection(collection);
}

void TReportDesForm::SetDesColumns(WListColumns* columns) {
  if (!columns)
    return;
  ColumnSet = columns;
  ColumnLabels.clear();
  RowBandHeight = RowHeightBase;
  HeadingBandHeight = 19;
  // Labels and heights are already back to a single line here, so a report without columns prints
  // just the names.
  if (!PrintColumns)
    return;
  float nextX = static_cast<float>(ColumnStart);
  float lineTop = 0;
  for (std::int32_t i = 1; i <= columns->GetColumnCount() && ColumnLabels.size() < MaxColumns; ++i) {
    std::int32_t mark = 0;
    const std::string caption = columns->GetColumnCaption(i, false, mark);
    const float width = static_cast<float>(columns->GetColumnWidth(i));
    // Each column takes its width and a gap of 7. From 360, columns of 100 land at 360, 467 and
    // 574; a fourth would reach 681 + 107 = 788, so it goes to a second line at 360 and a row of
    // 15 grows to 30.
    if (nextX + width + 7 > 720) {
      nextX = static_cast<float>(ColumnStart);
      lineTop += RowHeightBase;
      RowBandHeight += RowHeightBase;
      HeadingBandHeight += RowHeightBase;
    }
    ColumnLabels.push_back({caption, nextX, lineTop + LabelOffset, lineTop - 1, width});
    nextX += width + 7;
  }
}

void TReportDesForm::SetReportIndividual(std::int32_t individual) {
  Individual = individual;
  if (individual > 0 && Collection) {
    Title = "Descendants of " + Collection->GetFullNameOf(individual);
    if (!List)
      SetReportCollection(Collection);
    // Uses the generation limit and repeat setting in force now; changing them later does not
    // alter a list already built.
    List->BuildDescendantList(individual, GenerationLimit, Repeat);
  }
}

std::vector<WReportLine> TReportDesForm::BuildLines() {
  std::vector<WReportLine> lines;
  if (!List || !Collection)
    return lines;
  WReportMeasure::Canvas canvas(Measure(), Cell8);
  for (std::int32_t r = 1; r <= List->Count(); ++r) {
    const WDesRow row = List->GetDesRow(r);
    std::unique_ptr<WABSIndividual> person = Collection->GetIndividual(row.Individual);
    // A row whose individual cannot be fetched is left out instead of printing blank.
    if (!person)
      continue;
    WReportLine line;
    // Generations count from 0 and print from 1, and the division drops the remainder: with an
    // indent of 8, generation 2 gets 16 / 3 = 5 blanks and the number 3.
    line.Text = std::string(static_cast<std::size_t>(row.Generation * Indent / 3), ' ') +
                std::to_string(row.Generation + 1) + " - " + person->GetDisplayName();
    // A repeated row names no spouse. The count in brackets appears only with several families, as
    // in "[2 of 3]".
    if (row.Repeated) {
      line.Text += " (DUPLICATED)";
    } else if (row.FamilyCount > 0 && row.Spouse > 0) {
      line.Text += " + " + Collection->GetDisplayNameOf(row.Spouse);
      if (row.FamilyCount > 1)
        line.Text += " [" + std::to_string(row.FamilyIndex) + " of " + std::to_string(row.FamilyCount) + "]";
    }
    if (PrintColumns && ColumnSet)
      for (std::size_t c = 0; c < ColumnLabels.size(); ++c)
        line.Cells.push_back(CellText(*ColumnSet, static_cast<std::int32_t>(c + 1), row.Individual,
                                      row.FamilyIndex, ColumnLabels[c].Width, canvas));
    lines.push_back(std::move(line));
  }
  return lines;
}

void TReportDesForm::PrintBands(WBandEngine& engine) {
  WBand heading(HeadingBandHeight);
  heading.AddLabel(0, 0, 200, 14, "Descendants", Arial(9));
  for (const WReportColumn& column : ColumnLabels)
    heading.AddLabel(column.X, column.HeadingTop + 1, column.Width, 12, column.Caption, Cell8);
  heading.AddDoubleRule(HeadingBandHeight - 4);
  engine.SetColumnHeader(heading);
  const std::vector<WReportLine> lines = BuildLines();
  // With columns starting at 360 the names get 354 units, and the vertical line stands at 356
  // between the two.
  const float textWidth = PrintColumns ? static_cast<float>(ColumnStart) - 6 : 720;
  PrintLines(engine, lines, [&](WBand& b, const WReportLine& line) {
    b = WBand(RowBandHeight);
    b.AddLabel(0, LabelOffset, textWidth, 13, line.Text, Arial(9));
    for (std::size_t c = 0; c < line.Cells.size() && c < ColumnLabels.size(); ++c)
      b.AddLabel(ColumnLabels[c].X, ColumnLabels[c].CellTop, ColumnLabels[c].Width, 12, line.Cells[c], Cell8);
    if (PrintColumns)
      b.AddLine(ColumnStart - 4.0f, 0, ColumnStart - 4.0f, RowBandHeight);
    if (Dividers)
      AddDottedBottom(b, ColorGray);
  });
}

// ---- List and Highlighted List ---------------------------------------------

void TReportListForm::SetListOptions(bool greyRows, bool dividerLines, bool star) {
  Grey = greyRows;
  Star = star;
  Dividers = dividerLines;
  // The extra height goes into the row here and is then zeroed, so that AddColumn does not add it
  // a second time. Because the height is assigned, this has to run before the columns are added.
  if (dividerLines) {
    RowBandHeight = 15 + ExtraHeight;
    ExtraHeight = 0;
  }
}

// The title changes only for the highlighted list. The plain list keeps the group as well, for the
// stars in LineFor.
void TReportListForm::SetListHighlighter(WHighlightGroup* group, bool highlighted) {
  Group = group;
  if (group && highlighted)
    Title = "Individuals: " + group->GetDescription();
}

void TReportListForm::AddColumn(const std::string& caption, std::int32_t width) {
  // Columns past the limit are dropped from the end, so the numbering of the others still holds.
  if (ColumnLabels.size() >= MaxColumns)
    return;
  const float w = static_cast<float>(width);
  // The first wrap also adds the extra height, once for the whole row; each wrap then adds 15 to
  // the row and the heading.
  if (NextX + w + 7 > 720) {
    RowBandHeight += ExtraHeight;
    ExtraHeight = 0;
    NextX = 5;
    LineTop += 15;
    RowBandHeight += 15;
    HeadingBandHeight += 15;
  }
  ColumnLabels.push_back({caption, NextX, LineTop, LineTop + HeadingOffset, w});
  NextX += w + 7;
}

// Columns are added to those already placed, so this is meant to be called once per form. If
// either pointer is null, nothing is set and PrintBands prints the heading alone.
void TReportListForm::SetListColumns(WListColumns* columns, WCollectionIterator* iterator) {
  if (!columns || !iterator)
    return;
  ColumnSet = columns;
  Iterator = iterator;
  const int fontSize = WOptions::GetOptionInt(WOptions::FontSize);
  // Cells print in 8 point whatever the font size option says, so widths are scaled down for the
  // larger sizes: at size 12 a width of 100 becomes 71.
  const double scale = fontSize == 10 ? 1.2 : fontSize == 12 ? 1.4 : 1.0;
  for (std::int32_t i = 1; i <= columns->GetColumnCount(); ++i) {
    std::int32_t mark = 0;
    AddColumn(columns->GetColumnCaption(i, false, mark),
              static_cast<std::int32_t>(columns->GetColumnWidth(i) / scale));
  }
}

// Uses Iterator and ColumnSet unchecked; both callers test them first. Rows count from 1, so with
// grey rows the first one is shaded.
WReportLine TReportListForm::LineFor(std::int32_t row, WReportMeasure::Canvas& canvas) {
  WReportLine line;
  line.Color = Grey && row % 2 == 1 ? ColorLightGrey : ColorWhite;
  const std::int32_t individual = Iterator->IndividualAt(row);
  for (std::size_t c = 0; c < ColumnLabels.size(); ++c)
    line.Cells.push_back(CellText(*ColumnSet, static_cast<std::int32_t>(c + 1), individual, 1,
                                  ColumnLabels[c].Width, canvas));
  if (Star && Group && Group->IsHighlighted(individual))
    line.Text = "*";
  return line;
}

std::vector<WReportLine> TReportListForm::BuildLines() {
  std::vector<WReportLine> lines;
  if (!Iterator || !ColumnSet)
    return lines;
  WReportMeasure::Canvas canvas(Measure(), Cell8);
  for (std::int32_t row = 1; row <= Iterator->Count(); ++row)
    lines.push_back(LineFor(row, canvas));
  return lines;
}

void TReportListForm::PrintBands(WBandEngine& engine) {
  WBand heading(HeadingBandHeight);
  for (const WReportColumn& column : ColumnLabels)
    heading.AddLabel(column.X, column.HeadingTop, column.Width, 12, column.Caption, Cell8);
  heading.AddDoubleRule(HeadingBandHeight - 4);
  engine.SetColumnHeader(heading);
  if (!Iterator || !ColumnSet)
    return;
  // Rows are made as the engine asks for them, so a long list never holds
  // more than one row's texts.
  WReportMeasure::Canvas canvas(Measure(), Cell8);
  std::int32_t row = 0;
  const std::int32_t count = Iterator->Count();
  WBand band;
  engine.PrintDetail(band, [&](WBand& b) {
    // Raised before use, because the iterator's rows count from 1; the row after the last ends the
    // detail.
    if (++row > count)
      return false;
    const WReportLine line = LineFor(row, canvas);
    b = WBand(RowBandHeight);
    if (line.Color != ColorWhite)
      b.Color = line.Color;
    // The star has a strip of 5 units at the left edge; wrapped column lines start at X 5, just
    // beside it.
    b.AddLabel(0, 1, 5, 12, line.Text, Cell8);
    for (std::size_t c = 0; c < line.Cells.size(); ++c)
      b.AddLabel(ColumnLabels[c].X, ColumnLabels[c].CellTop, ColumnLabels[c].Width, 12, line.Cells[c], Cell8);
    if (Dividers)
      AddDottedBottom(b, ColorGray);
    return true;
  });
}

// ---- Islands -------------------------------------------------------------------

void TReportIslandForm::SetIslandOptions(bool greyRows, bool dividerLines) {
  Grey = greyRows;
  Dividers = dividerLines;
}

WBand TReportIslandForm::PageHeaderBand(int page) {
  WBand band = TABSReportForm::PageHeaderBand(page);
  band.Height = 65;
  // The base header's labels are kept but its lines removed, since the column captions need that
  // room and a double rule of their own follows at 60.
  band.Elements.erase(std::remove_if(band.Elements.begin(), band.Elements.end(),
                                     [](const WBandElement& e) { return e.Type == WBandElement::Line; }),
                      band.Elements.end());
  const WReportFont caption = Arial(9, true);
  // These positions and widths are repeated for the cells in PrintBands and have to change
  // together with them.
  band.AddLabel(0, 44, 56, 14, "#", caption, WTextAlign::Right);
  band.AddLabel(64, 44, 73, 14, "Individuals", caption, WTextAlign::Right);
  band.AddLabel(144, 44, 73, 14, "Families", caption, WTextAlign::Right);
  band.AddLabel(224, 44, 496, 14, "1st individual in island", caption);
  band.AddDoubleRule(60);
  return band;
}

std::vector<WReportLine> TReportIslandForm::BuildLines() {
  std::vector<WReportLine> lines;
  if (!Collection)
    return lines;
  WCollectionAnalysis& analysis = CollectionAnalysis(*Collection);
  const std::int32_t count = analysis.GetIslandCount();
  for (std::int32_t n = 1; n <= count; ++n) {
    WReportLine line;
    line.Color = Grey && n % 2 == 1 ? ColorLightGrey : ColorWhite;
    // Always four cells, in the order of the header's captions; PrintBands relies on that when it
    // reads them by fixed index.
    line.Cells = {FormatThousands(n), FormatThousands(analysis.GetIslandSize(n)),
                  FormatThousands(analysis.GetIslandMarriageCount(n)),
                  Collection->GetDisplayNameOf(analysis.GetIslandFirstIndividual(n))};
    lines.push_back(std::move(line));
  }
  return lines;
}

void TReportIslandForm::PrintBands(WBandEngine& engine) {
  // The temporary list lives until PrintLines returns, so the reference held there stays valid for
  // the whole detail.
  PrintLines(engine, BuildLines(), [&](WBand& b, const WReportLine& line) {
    b = WBand(16);
    if (line.Color != ColorWhite)
      b.Color = line.Color;
    const WReportFont font = Arial(9);
    b.AddLabel(0, 1, 56, 14, line.Cells[0], font, WTextAlign::Right);
    b.AddLabel(64, 1, 73, 14, line.Cells[1], font, WTextAlign::Right);
    b.AddLabel(144, 1, 73, 14, line.Cells[2], font, WTextAlign::Right);
    b.AddLabel(224, 1, 496, 14, line.Cells[3], font);
    if (Dividers)
      AddDottedBottom(b, ColorBlack);
  });
}
