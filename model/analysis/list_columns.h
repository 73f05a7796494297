#pragma once
// A column set: the ordered columns of one individual list (which kinds,
// in which order, with which widths) and the column it is sorted by.
//
// A list of columns is written as its kinds in decimal, separated by ","
// ("1,2,7,65,67,19,18"). Widths are kept per kind in the ini section named
// after the set (keys "1" to "68").
#include "model/analysis/attrib.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WColSortIterator;

class WListColumns {
public:
  static constexpr std::int32_t MaxColumns = 68;

  // Reads the widths from the ini section `name`.
  WListColumns(WABSCollection* collection, const std::string& name);
  // Writes the widths of the kinds among the columns.
  ~WListColumns();
  WListColumns(const WListColumns&) = delete;
  WListColumns& operator=(const WListColumns&) = delete;

  const std::string& GetName() const { return Name; }
  void LoadColumnWidths();
  void SaveColumnWidths();

  // Rebinds every column (forgetting the sorted column and the reference
  // individuals); nothing when it is the set's collection already.
  void SetColumnsCollection(WABSCollection* collection);
  WABSCollection* GetColumnsCollection() const { return Collection; }
  void SetReferenceIndividual(std::int32_t individual);

  // Rebuilds the columns when the text differs from the stored one.
  void SetColumnSpec(const std::string& spec);
  const std::string& GetColumnSpec() const { return Spec; }
  // Items that are not numbers are skipped; at most 68 columns are made; a
  // number outside 1..68 gives a column without attribute.
  void BuildColumns();
  void ClearColumns();

  std::int32_t GetColumnCount() const { return static_cast<std::int32_t>(Columns.size()); }
  // 0 for a column without attribute or out of range.
  std::int32_t GetColumnKind(std::int32_t column) const;
  // The column's attribute, null when none.
  WAttrib* GetColumnAttrib(std::int32_t column) const;
  // "REF" for kind 2 in GEDCOM files.
  std::string GetKindCaption(std::int32_t kind, bool longCaption) const;
  // The caption ("ERROR" without attribute) and the sort mark: 1 normal,
  // 2 sorted ascending, 3 sorted descending.
  std::string GetColumnCaption(std::int32_t column, bool longCaption, std::int32_t& sortMark) const;
  std::string GetColumnText(std::int32_t column, std::int32_t individual, std::int32_t family) const;
  const WTabStops* GetColumnTabStops(std::int32_t column) const;
  void SetColumnWidth(std::int32_t column, std::int32_t pixels);
  std::int32_t GetColumnWidth(std::int32_t column) const;
  // Width of a kind (0 outside 1..68).
  std::int32_t GetKindWidth(std::int32_t kind) const;
  // "Column n: long caption" lines joined by CR LF.
  std::string GetColumnsText() const;

  static std::int32_t KindAtDisplayPosition(std::int32_t position);
  static std::int32_t DisplayPositionOfKind(std::int32_t kind);

  // Attaches the list this set sorts (not owned) and sorts it by the
  // sorted column in the remembered direction.
  void SetSortIterator(WColSortIterator* iterator);
  WColSortIterator* GetSortIterator() const { return Iterator; }
  // A header click: sorts by the column, or reverses when sorted by its kind.
  void SortByColumn(std::int32_t column);
  void Resort();
  void ApplySort(bool toggle);
  std::int32_t GetSortedColumn() const { return SortedColumn; }
  bool IsAscending() const { return Ascending; }

private:
  bool ValidColumn(std::int32_t column) const { return column >= 1 && column <= GetColumnCount(); }

  std::string Name;
  WABSCollection* Collection = nullptr;
  std::vector<std::unique_ptr<WAttrib>> Columns; // null: kind outside 1..68
  std::array<std::int32_t, MaxColumns + 1> Widths{};
  std::string Spec;
  std::int32_t SortedColumn = -1;
  WColSortIterator* Iterator = nullptr;
  bool Ascending = true;
};
