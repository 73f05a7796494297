/*
 * Turns the pages' data into CR LF text. Each page function reads the collection, or the rows and
 * columns a view has built, and appends to one string; Line puts the fields of a line in reading
 * order, while PlainLine takes text that is already arranged. List rows go through ListLine, which
 * pads cells to a width or quotes them as CSV, and the pedigree is drawn on a character screen
 * before it is copied line by line. The Individual and Family pages return no value when there is
 * nobody to show. SaveListText writes a finished text to disk and reports failure by an exception.
 */
#include "ui/views/view_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "model/analysis/list_columns.h"
#include "model/collection.h"
#include "model/individual.h"
#include "model/individual_lists.h"
#include "model/islands.h"
#include "model/marriage.h"
#include "model/records.h"
#include "model/text_utils.h"
#include "output/reports/field_order.h"
#include "platform/errors.h"
#include "platform/user_file.h"
#include "ui/views/char_screen.h"
#include "ui/views/individual_events.h"

namespace {

constexpr const char* kEOL = "\r\n";

// Whether a UTF-8 text may hold right-to-left letters (from U+0580 on).
bool BeyondCyrillic(const std::string& utf8) {
  // Lead bytes from 0xD6 up start the characters from U+0580 on, and continuation bytes end at
  // 0xBF, so none of those can match by accident. The test is coarse: a curly quote, which begins
  // with 0xE2, passes too.
  return std::any_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xD6; });
}

// A line built from fields as a reader of the clipboard lays it out: each
// field with right-to-left letters an isolate of its own (field_order.h),
// so that the line keeps its fields in order and each reads in its own
// direction. Latin lines go as they are.
std::string InFieldOrder(const std::string& utf8) {
  return BeyondCyrillic(utf8) ? FieldOrderedLine(QString::fromStdString(utf8)).toStdString() : utf8;
}

// The same for a list's cell. A spreadsheet lays out each cell of a CSV
// text alone, so a cell that is one field (a surname, a place) keeps its
// bare value; only a cell built from several fields gets the marks, inside
// its quotes.
std::string CellInFieldOrder(const std::string& utf8) {
  if (!BeyondCyrillic(utf8)) return utf8;
  const std::vector<WLineRun> runs = FieldRuns(QString::fromStdString(utf8));
  return runs.size() > 1 ? JoinFieldRuns(runs).toStdString() : utf8;
}

void Line(std::string& out, const std::string& text) {
  out += InFieldOrder(text);
  out += kEOL;
}

// A line written as it is: the pedigree's character screen, whose blocks
// stand in their own columns, and lines whose fields were put in order
// where they were made.
void PlainLine(std::string& out, const std::string& text) {
  out += text;
  out += kEOL;
}

// Trims blanks only, not tabs. With the first letter at 2 and the last at 5 the length is 5 - 2 +
// 1 = 4.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A labelled value of a person block: a value that is only the "," of an
// empty date and place shows the label alone.
void ValueLine(std::string& out, const std::string& label, const std::string& value) {
  // A value of " , " gives the label alone, while an empty value still gets the separating blank.
  Line(out, Trimmed(value) == "," ? label : label + " " + value);
}

// Person 0 and a number without a record both give the five labels with empty values, so the block
// keeps its place on the page. The sex line is left out then, even when withSex is set.
void PersonBlock(std::string& out, WABSCollection& c, std::int32_t person, bool withSex) {
  auto individual = person ? c.GetIndividual(person) : nullptr;
  if (!individual) {
    for (const char* label : {"Name:   ", "Birth:  ", "Chr:    ", "Death:  ", "Burial: "}) ValueLine(out, label, "");
    return;
  }
  ValueLine(out, "Name:   ", individual->GetDisplayName());
  if (withSex) {
    const char sex = individual->GetSex();
    // A NUL sex becomes an empty value: a NUL in the text would make SaveListText drop everything
    // after it.
    ValueLine(out, "Sex:    ", sex ? std::string(1, sex) : std::string());
  }
  ValueLine(out, "Birth:  ", individual->GetVitalDatePlaceText(1, 1));
  ValueLine(out, "Chr:    ", individual->GetVitalDatePlaceText(3, 1));
  ValueLine(out, "Death:  ", individual->GetVitalDatePlaceText(2, 1));
  ValueLine(out, "Burial: ", individual->GetVitalDatePlaceText(4, 1));
}

void ParentLines(std::string& out, WABSCollection& c, std::int32_t person) {
  Line(out, "Father: " + c.GetDisplayNameOf(c.GetFather(person)));
  Line(out, "Mother: " + c.GetDisplayNameOf(c.GetMother(person)));
}

// Nobody gives NUL, which matches none of the letters FamilyPageText compares with.
char SexOf(WABSCollection& c, std::int32_t person) {
  auto individual = person ? c.GetIndividual(person) : nullptr;
  return individual ? individual->GetSex() : '\0';
}

// Writes up to four rows from line down: name, birth, death and, with a family, the marriage. With
// family 0 the fourth row stays untouched, which PedigreePageText relies on where the next block
// starts three rows further down.
void PedigreeBlock(WCharScreen& screen, WABSCollection& c, int line, int column, std::int32_t person,
                   std::int32_t family, int maxLength) {
  if (person == 0) return;
  auto individual = c.GetIndividual(person);
  if (!individual) return;
  screen.WriteScreenText(line, column, maxLength, individual->GetFullNameText(true));
  screen.WriteScreenText(line + 1, column, maxLength, "b. " + individual->GetVitalDatePlaceText(1, 1));
  screen.WriteScreenText(line + 2, column, maxLength, "d. " + individual->GetVitalDatePlaceText(2, 1));
  if (family == 0) return;
  if (auto marriage = c.GetMarriage(family))
    screen.WriteScreenText(line + 3, column, maxLength, "m. " + marriage->GetMarriageDatePlaceText());
}

std::string TrimRight(std::string text) {
  // For a text of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so everything is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The columns of one list line, fixed or quoted.
void ListLine(std::string& out, const std::vector<std::string>& cells, const std::vector<int>& widths,
              WListTextFormat format) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (format == WListTextFormat::Fixed) {
      // The column width is divided by 5 to get characters: a width of 60 gives a field of 12,
      // thus at most 10 characters of text padded to 11. A width below 10 gives 1 or less, and the
      // column vanishes from the line.
      WriteFixedField(out, cells[i], widths[i] / 5);
    } else {
      out += QuoteCSV(CellInFieldOrder(cells[i]));
      if (i + 1 < cells.size()) out += ',';
    }
  }
  out += kEOL;
}

// The attribute lets the compiler check the arguments against the format string, as it does for
// printf.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring pass uses up args, so the writing pass needs its own copy, taken before the
  // first call.
  va_list again;
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A negative size means a formatting error and yields an empty text. The string already has room
  // for the terminator, hence size() + 1 in the second pass.
  std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// Leaves out the outer quotes: QuoteCSV adds them itself, and the CSV row format of
// IslandsPageText already has them.
std::string DoubleQuotes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    out += ch;
    if (ch == '"') out += '"';
  }
  return out;
}

} // namespace

void WriteFixedField(std::string& buffer, const std::string& text, int width) {
  if (width <= 1) return;
  // Counted in characters: a UTF-8 sequence is kept whole or left out.
  const size_t end = CharsPrefixSize(text, static_cast<size_t>(width - 2));
  // The marks that keep a cell's fields in order take no column: the cell
  // is cut first, then marked, then padded by its letters.
  const std::string kept = text.substr(0, end);
  buffer += InFieldOrder(kept);
  // The kept text has at most width - 2 characters, so at least one blank follows: the subtraction
  // cannot wrap and neighbouring fields stay apart. With width 12 and 4 letters, 7 blanks are
  // added.
  buffer.append(static_cast<size_t>(width - 1) - CharCount(kept), ' ');
}

std::string QuoteCSV(const std::string& text) { return "\"" + DoubleQuotes(text) + "\""; }

std::string GeneralPageText(WABSCollection& c, const std::string& fileName, bool raw) {
  std::string out;
  Line(out, "GENERAL INFORMATION");
  Line(out, "");
  Line(out, "FILE INFORMATION");
  Line(out, "File Name:   " + std::filesystem::path(fileName).filename().string());
  Line(out, "File Size:   " + c.GetFileSizeText());
  Line(out, "File Date:   " + c.GetFileDateText());
  Line(out, "Individuals: " + FormatThousands(c.GetIndividualCount()));
  Line(out, "Families:    " + FormatThousands(c.GetMarriageCount()));
  Line(out, "Notes:       " + FormatThousands(c.GetNoteCount()));
  Line(out, "Sources:     " + FormatThousands(c.GetSourceCount()));
  Line(out, "");
  Line(out, "HEADER INFORMATION");
  if (raw) {
    // The record text goes in unchanged, without Line, so neither field marks nor a line end are
    // added.
    out += c.GetHeaderText();
  } else {
    for (const HeaderRec& row : c.GetHeaderInfo()) Line(out, row.Label + ":  " + row.Value);
  }
  Line(out, "");
  Line(out, "SUBMITTER INFORMATION");
  // Without a submitter the heading stays, with nothing below it.
  if (auto submitter = c.GetSubmitter()) {
    if (raw) {
      out += submitter->GetSubmitterRecordText();
    } else {
      Line(out, "Name:      " + submitter->GetSubmitterName());
      Line(out, "Address 1: " + submitter->GetSubmitterAddress1());
      Line(out, "Address 2: " + submitter->GetSubmitterAddress2());
      Line(out, "Address 3: " + submitter->GetSubmitterAddress3());
      Line(out, "Country:   " + submitter->GetSubmitterCountry());
      Line(out, "Phone:     " + submitter->GetSubmitterPhone());
      Line(out, "Email:     " + submitter->GetSubmitterEmail());
    }
  }
  return out;
}

std::optional<std::string> IndividualPageText(WABSCollection& c, std::int32_t individual, bool raw) {
  auto person = individual ? c.GetIndividual(individual) : nullptr;
  if (!person) return std::nullopt;
  if (raw) return person->GetIndividualRecordText();
  // From here on only the number is used: the table builder looks at the collection itself, so the
  // record is let go first.
  person.reset();
  std::string out;
  for (const IndInfoRec& row : BuildIndividualEventTable(c, nullptr, true, individual)) {
    std::string text = row.EventType + ": ";
    bool first = true;
    for (const std::string* part : {&row.DateText, &row.InfoText, &row.NotesText}) {
      // An empty part is skipped together with its comma: a date "1900", no info and the note
      // "Twin" give "1900, Twin" after the event type.
      if (part->empty()) continue;
      if (!first) text += ", ";
      text += *part;
      first = false;
    }
    Line(out, text);
  }
  return out;
}

std::optional<std::string> FamilyPageText(WABSCollection& c, std::int32_t subject, std::int32_t family) {
  if (subject == 0) return std::nullopt;
  std::int32_t spouse = 0;
  // A family of 0, or one without a record, leaves the spouse at 0: that partner's block shows
  // empty labels and no children follow.
  auto marriage = family ? c.GetMarriage(family) : nullptr;
  if (marriage) spouse = marriage->GetOtherSpouse(subject);
  const char subjectSex = SexOf(c, subject);
  const char spouseSex = SexOf(c, spouse);
  // A subject of sex M takes the husband's place whatever the spouse is; one of sex U does so only
  // beside a spouse of sex F or U. Otherwise the subject is the wife, for instance an F subject,
  // or a U subject with an M spouse or with none.
  const bool subjectIsHusband =
      subjectSex == 'M' || (subjectSex == 'U' && spouse != 0 && (spouseSex == 'F' || spouseSex == 'U'));
  const std::int32_t husband = subjectIsHusband ? subject : spouse;
  const std::int32_t wife = subjectIsHusband ? spouse : subject;

  std::string out;
  Line(out, "FAMILY GROUP");
  Line(out, "");
  Line(out, "HUSBAND");
  PersonBlock(out, c, husband, false);
  ParentLines(out, c, husband);
  Line(out, "");
  Line(out, "WIFE");
  PersonBlock(out, c, wife, false);
  ParentLines(out, c, wife);
  if (marriage) {
    // In the order the view lists them.
    marriage->SortChildren();
    const std::int32_t count = marriage->GetChildCount();
    // A child number without a record still gets its heading and an empty block, so the numbering
    // follows the family's own positions.
    for (std::int32_t i = 1; i <= count; ++i) {
      Line(out, "");
      Line(out, "Child " + std::to_string(i));
      PersonBlock(out, c, marriage->GetChild(i), true);
    }
  }
  return out;
}

std::string PedigreePageText(WABSCollection& c, std::int32_t subject, std::int32_t family) {
  // Each block owns its rows, so blocks whose columns overlap do not share a line: father's father
  // 1-4, father 5-8, father's mother 9-11, subject 12-15, mother's father 16-19, mother 20-22,
  // mother's mother 23-25, spouse 26-29. Moving or lengthening a block must keep these ranges
  // apart.
  WCharScreen screen(31, 80);
  std::int32_t spouse = 0;
  if (auto marriage = family ? c.GetMarriage(family) : nullptr) {
    spouse = marriage->GetOtherSpouse(subject);
    screen.WriteScreenText(26, 1, 40, "Spouse");
    PedigreeBlock(screen, c, 27, 1, spouse, 0, 40);
  }
  PedigreeBlock(screen, c, 12, 1, subject, c.GetCommonMarriage(subject, spouse), 45);
  const std::int32_t father = c.GetFather(subject), mother = c.GetMother(subject);
  PedigreeBlock(screen, c, 5, 10, father, c.GetCommonMarriage(father, mother), 40);
  PedigreeBlock(screen, c, 20, 10, mother, 0, 40);
  const std::int32_t ff = c.GetFather(father), fm = c.GetMother(father);
  const std::int32_t mf = c.GetFather(mother), mm = c.GetMother(mother);
  PedigreeBlock(screen, c, 1, 44, ff, c.GetCommonMarriage(ff, fm), 40);
  PedigreeBlock(screen, c, 9, 44, fm, 0, 40);
  PedigreeBlock(screen, c, 16, 44, mf, c.GetCommonMarriage(mf, mm), 40);
  PedigreeBlock(screen, c, 23, 44, mm, 0, 40);

  std::string out;
  Line(out, "PEDIGREE CHART");
  for (int line = 1; line <= 30; ++line) PlainLine(out, TrimRight(screen.GetScreenLine(line)));
  return out;
}

std::string DescendantsPageText(WABSCollection& c, const WDesIterator& rows, const WTextPump& pump) {
  std::string out;
  Line(out, "DESCENDANT LIST");
  Line(out, "");
  const std::int32_t count = rows.Count();
  for (std::int32_t r = 1; r <= count; ++r) {
    // Tested before the row is read, so rows skipped for want of a record count as well.
    if (pump && r % 50 == 0) pump();
    const WDesRow row = rows.GetDesRow(r);
    auto person = row.Individual ? c.GetIndividual(row.Individual) : nullptr;
    if (!person) continue;
    // Generation counts from 0 in the row and from 1 in the text: generation 2 is indented by four
    // blanks and shown as "3 - ".
    std::string text(static_cast<size_t>(row.Generation) * 2, ' ');
    text += std::to_string(row.Generation + 1) + " - " + person->GetDisplayName();
    if (row.Spouse != 0) {
      text += " + " + c.GetDisplayNameOf(row.Spouse);
      const std::int32_t families = person->GetSpouseFamilyCount();
      // The family's position is given only when the person has several, as in "[2 of 3]".
      if (families > 1)
        text += " [" + std::to_string(row.FamilyIndex) + " of " + std::to_string(families) + "]";
    }
    Line(out, text);
  }
  return out;
}

std::string ListPageText(const WListColumns& columns, WCollectionIterator& list, WListTextFormat format,
                         const WTextPump& pump) {
  std::string out;
  const std::int32_t count = columns.GetColumnCount();
  std::vector<std::string> cells(static_cast<size_t>(count));
  std::vector<int> widths(static_cast<size_t>(count));
  std::vector<bool> tabbed(static_cast<size_t>(count));
  for (std::int32_t i = 1; i <= count; ++i) {
    std::int32_t mark = 0;
    cells[static_cast<size_t>(i - 1)] = columns.GetColumnCaption(i, false, mark);
    widths[static_cast<size_t>(i - 1)] = columns.GetColumnWidth(i);
    const WTabStops* stops = columns.GetColumnTabStops(i);
    tabbed[static_cast<size_t>(i - 1)] = stops && stops->Count > 0;
  }
  // The captions use the same cells and widths as the rows below, so headings and data stay in
  // line.
  ListLine(out, cells, widths, format);
  const std::int32_t rows = list.Count();
  for (std::int32_t position = 1; position <= rows; ++position) {
    if (pump && position % 25 == 0) pump();
    const std::int32_t individual = list.IndividualAt(position);
    for (std::int32_t i = 1; i <= count; ++i) {
      std::string text = columns.GetColumnText(i, individual, 1);
      // Tabs go only from columns that have tab stops. In a fixed-width line a tab would be
      // counted as one character but shown wider, and shift the columns after it.
      if (tabbed[static_cast<size_t>(i - 1)]) text.erase(std::remove(text.begin(), text.end(), '\t'), text.end());
      cells[static_cast<size_t>(i - 1)] = std::move(text);
    }
    ListLine(out, cells, widths, format);
  }
  return out;
}

std::string IslandsPageText(WABSCollection& c, WListTextFormat format) {
  WCollectionAnalysis& analysis = CollectionAnalysis(c);
  std::string out;
  const bool fixed = format == WListTextFormat::Fixed;
  if (fixed) {
    Line(out, "ISLANDS");
    Line(out, "");
    // The field widths repeat those of the row format below, so both must change together. The
    // name stands last and unpadded, because printf widths count bytes and not characters.
    Line(out, Format("%5s %8s %8s %8s %8s %s", "#", "Ind", "Mar", "Note", "Source", "1st Individual"));
  } else {
    Line(out, "\"#\",\"Ind\",\"Mar\",\"Note\",\"Source\",\"1st Individual\"");
  }
  const std::int32_t count = analysis.GetIslandCount();
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::string size = FormatThousands(analysis.GetIslandSize(i));
    const std::string marriages = FormatThousands(analysis.GetIslandMarriageCount(i));
    const std::string notes = FormatThousands(analysis.GetIslandNoteCount(i));
    const std::string sources = FormatThousands(analysis.GetIslandSourceCount(i));
    const std::string shown = c.GetDisplayNameOf(analysis.GetIslandFirstIndividual(i));
    const std::string name = DoubleQuotes(fixed ? InFieldOrder(shown) : CellInFieldOrder(shown));
    // The name already carries its marks, so the finished row goes through PlainLine; Line would
    // put it in order a second time.
    if (fixed)
      PlainLine(out, Format("%5d %8s %8s %8s %8s %s", i, size.c_str(), marriages.c_str(), notes.c_str(),
                       sources.c_str(), name.c_str()));
    else
      PlainLine(out, Format("\"%d\",\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"", i, size.c_str(), marriages.c_str(),
                       notes.c_str(), sources.c_str(), name.c_str()));
  }
  return out;
}

void SaveListText(const std::string& fileName, const std::string& buffer, const std::string& openFile) {
  if (fileName.empty()) return;
  // Without a NUL, find gives npos and substr takes the whole text.
  const std::string text = buffer.substr(0, buffer.find('\0')) + kEOL;
  const std::string reason = SaveUserFile(std::filesystem::path(fileName), text, {openFile});
  // An empty reason means the file was saved; any other text ends the exception's message.
  if (!reason.empty()) throw EInOutError("Cannot write " + fileName + ": " + reason);
}
