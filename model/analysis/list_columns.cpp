/*
 * Builds a list's columns from a text of kind numbers, keeps their widths in the ini file and
 * passes sort requests to the attached iterator. Column numbers start at 1 and index Columns less
 * one, while widths are indexed by kind. The sorted column is remembered by number, so rebuilding
 * the columns or changing the collection forgets it. The sort direction is kept here as well, so
 * that an iterator attached later takes it over.
 */
#include "model/analysis/list_columns.h"

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/settings.h"
#include "model/wait.h"

namespace {

// The width a column without attribute reports.
constexpr std::int32_t kErrorColumnWidth = 40;

// A decimal integer with optional blanks around it; false otherwise.
bool ParseItem(const std::string& item, std::int32_t& value) {
  const std::size_t first = item.find_first_not_of(' ');
  if (first == std::string::npos)
    return false;
  const std::size_t last = item.find_last_not_of(' ');
  std::size_t at = first;
  bool negative = false;
  if (item[at] == '-' || item[at] == '+')
    negative = item[at++] == '-';
  // Only a sign was given, with no digit after it.
  if (at > last)
    return false;
  std::int64_t number = 0;
  for (; at <= last; ++at) {
    if (item[at] < '0' || item[at] > '9')
      return false;
    number = number * 10 + (item[at] - '0');
    // The magnitude is limited to 2147483647 before the sign is applied, so both the number and
    // its negative fit 32 bits.
    if (number > 0x7FFFFFFF)
      return false;
  }
  value = static_cast<std::int32_t>(negative ? -number : number);
  return true;
}

} // namespace

WListColumns::WListColumns(WABSCollection* collection, const std::string& name) : Name(name), Collection(collection) {
  LoadColumnWidths();
}

WListColumns::~WListColumns() {
  try {
    // The widths must be saved before the columns are cleared, since SaveColumnWidths walks
    // Columns to learn which kinds to write.
    SaveColumnWidths();
  } catch (...) {
    // Losing the widths is better than ending the program in a destructor.
  }
  ClearColumns();
}

void WListColumns::LoadColumnWidths() {
  // Widths are read for every kind, not just those shown, so a column added later by SetColumnSpec
  // has its width at hand. Element 0 of Widths stays unused.
  for (std::int32_t kind = 1; kind <= MaxColumns; ++kind)
    Widths[static_cast<std::size_t>(kind)] = IniReadInteger(Name, std::to_string(kind), ColumnKindDefaultWidth(kind));
}

void WListColumns::SaveColumnWidths() {
  for (const auto& column : Columns)
    if (column)
      IniWriteInteger(Name, std::to_string(column->GetAttribKind()),
                      Widths[static_cast<std::size_t>(column->GetAttribKind())]);
}

void WListColumns::SetColumnsCollection(WABSCollection* collection) {
  if (collection == Collection)
    return;
  Collection = collection;
  // Sorting stops until a column is chosen again: with -1 here, ApplySort returns at once, though
  // the iterator stays attached.
  SortedColumn = -1;
  for (auto& column : Columns)
    if (column) {
      column->SetAttribCollection(collection);
      column->SetAttribReference(0);
    }
}

void WListColumns::SetReferenceIndividual(std::int32_t individual) {
  for (auto& column : Columns)
    if (column)
      column->SetAttribReference(individual);
}

void WListColumns::SetColumnSpec(const std::string& spec) {
  if (spec == Spec)
    return;
  Spec = spec;
  BuildColumns();
}

void WListColumns::BuildColumns() {
  // This destroys the attributes, so pointers obtained earlier from GetColumnAttrib must not be
  // used after a rebuild.
  ClearColumns();
  SortedColumn = -1;
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = Spec.find(',', start);
    if (comma == std::string::npos) {
      if (start < Spec.size())
        items.push_back(Spec.substr(start));
      break;
    }
    items.push_back(Spec.substr(start, comma - start));
    start = comma + 1;
  }
  for (const std::string& item : items) {
    // Columns are counted, not items: skipped items do not use up the limit, but columns without
    // attribute do. A skipped item also leaves no gap, so "1,x,7" makes kind 7 column 2.
    if (GetColumnCount() >= MaxColumns)
      break;
    std::int32_t kind = 0;
    // The text comes from the ini file: an item that is no number is
    // passed over rather than stopping the list.
    if (!ParseItem(item, kind))
      continue;
    Columns.push_back(CreateAttrib(kind, Collection));
  }
}

void WListColumns::ClearColumns() { Columns.clear(); }

WAttrib* WListColumns::GetColumnAttrib(std::int32_t column) const {
  return ValidColumn(column) ? Columns[static_cast<std::size_t>(column - 1)].get() : nullptr;
}

std::int32_t WListColumns::GetColumnKind(std::int32_t column) const {
  const WAttrib* attribute = GetColumnAttrib(column);
  return attribute ? attribute->GetAttribKind() : 0;
}

std::string WListColumns::GetKindCaption(std::int32_t kind, bool longCaption) const {
  if (kind == 2 && Collection && Collection->GetFileKind() == FileKindGEDCOM)
    return "REF";
  return ColumnKindCaption(kind, longCaption);
}

std::string WListColumns::GetColumnCaption(std::int32_t column, bool longCaption, std::int32_t& sortMark) const {
  sortMark = 1;
  const WAttrib* attribute = GetColumnAttrib(column);
  if (!attribute)
    return "ERROR";
  if (column == SortedColumn && Iterator)
    sortMark = Iterator->IsAscending() ? 2 : 3;
  return GetKindCaption(attribute->GetAttribKind(), longCaption);
}

std::string WListColumns::GetColumnText(std::int32_t column, std::int32_t individual, std::int32_t family) const {
  WAttrib* attribute = GetColumnAttrib(column);
  return attribute ? attribute->GetAttribText(individual, family) : "ERROR";
}

const WTabStops* WListColumns::GetColumnTabStops(std::int32_t column) const {
  const WAttrib* attribute = GetColumnAttrib(column);
  return attribute ? attribute->GetAttribTabStops() : nullptr;
}

void WListColumns::SetColumnWidth(std::int32_t column, std::int32_t pixels) {
  const std::int32_t kind = GetColumnKind(column);
  // The width belongs to the kind, so two columns of the same kind change together. A column
  // without attribute has kind 0 and stores nothing.
  if (kind >= 1 && kind <= MaxColumns)
    Widths[static_cast<std::size_t>(kind)] = pixels;
}

std::int32_t WListColumns::GetColumnWidth(std::int32_t column) const {
  const std::int32_t kind = GetColumnKind(column);
  return kind >= 1 ? GetKindWidth(kind) : kErrorColumnWidth;
}

std::int32_t WListColumns::GetKindWidth(std::int32_t kind) const {
  return kind >= 1 && kind <= MaxColumns ? Widths[static_cast<std::size_t>(kind)] : 0;
}

std::string WListColumns::GetColumnsText() const {
  std::string text;
  for (std::int32_t column = 1; column <= GetColumnCount(); ++column) {
    if (column > 1)
      text += "\r\n";
    std::int32_t mark = 0;
    text += "Column " + std::to_string(column) + ": " + GetColumnCaption(column, true, mark);
  }
  return text;
}

// The leading :: selects the free function; without it the member would call itself without end.
std::int32_t WListColumns::KindAtDisplayPosition(std::int32_t position) { return ::KindAtDisplayPosition(position); }

std::int32_t WListColumns::DisplayPositionOfKind(std::int32_t kind) { return ::DisplayPositionOfKind(kind); }

void WListColumns::SetSortIterator(WColSortIterator* iterator) {
  if (iterator == Iterator)
    return;
  Iterator = iterator;
  if (Iterator) {
    // The remembered direction goes in first, and the sort that follows must not toggle, or
    // attaching a list would reverse it.
    Iterator->SetAscending(Ascending);
    ApplySort(false);
  }
}

void WListColumns::SortByColumn(std::int32_t column) {
  // The column is recorded even when no iterator is attached; SetSortIterator then sorts by it
  // once one arrives.
  SortedColumn = column;
  ApplySort(true);
}

void WListColumns::Resort() {
  if (Iterator)
    ApplySort(false);
}

void WListColumns::ApplySort(bool toggle) {
  if (!Iterator || SortedColumn < 1)
    return;
  WAttrib* attribute = GetColumnAttrib(SortedColumn);
  if (!attribute)
    return;
  {
    // The inner braces end the wait scope as soon as the sort is done.
    WWaitScope wait("Sorting.  Please Wait...");
    Iterator->SortByAttribute(attribute, toggle);
  }
  // With toggle set, the iterator may have reversed its direction, so the result is read back for
  // the next iterator to start from.
  Ascending = Iterator->IsAscending();
}
