#pragma once
// Sorted and filtered lists of individuals and sources.
//
// WColSortIterator: every individual in view (the selected island or the
// whole file), sortable by any column attribute in either direction.
// WIslandIterator: the members of one island. WColHLIterator: the
// individuals the highlighting conditions match. WSourceIterator: the
// sources of the file, sortable by nine keys.
#include "model/analysis/attrib.h"
#include "model/analysis/highlight_group_interface.h"
#include "model/individual_lists.h"

#include <cstdint>
#include <memory>
#include <string>


// What the last sort of a list took, in seconds: making the keys (the key
// cache filled) and putting the list in their order.
struct WSortTimes {
  double Keys = 0;
  double Order = 0;
};

class WColSortIterator : public WCollectionIterator {
public:
  // The store name is the scratch store's file name (empty: temporary);
  // the capacity is a size hint. Nothing is filled yet.
  WColSortIterator(const std::string& storeName, WABSCollection* collection, std::int32_t capacity);
  ~WColSortIterator() override;

  // Every individual in view, in view order.
  void FillList() override;
  // Fills the list first.
  std::int32_t Count() const override;
  // Fills first; descending lists read the records from the end.
  std::int32_t IndividualAt(std::int32_t row) override;

  // Sorts by the attribute; when the list is sorted by that kind already,
  // toggle only flips the direction. A request made while this list sorts
  // (a handler run by the message pump) is ignored.
  void SortByAttribute(WAttrib* attribute, bool toggle);
  // The find dialog's orders (kinds 1, 2, 48, 6, 7), names without prefix
  // and suffix; nothing when the list is sorted already.
  void SortByKind(std::int32_t kind);

  bool IsAscending() const { return Ascending; }
  void SetAscending(bool ascending) { Ascending = ascending; }
  std::int32_t GetSortedKind() const { return SortedKind; }
  bool IsSortRunning() const { return SortRunning; }
  std::int32_t GetKeyCount() const { return N; }
  const WSortTimes& GetLastSortTimes() const { return LastSortTimes; }

protected:
  // Sorts the records by the keys of the cache.
  void SortByCache();
  // Sorts the records by the individuals' numbers (the Index's order).
  void SortByNumber();

  std::unique_ptr<WAttribArray> Cache;
  bool Ascending = true;
  std::int32_t SortedKind = 0;
  std::int32_t N = 0;
  bool SortRunning = false;
  WSortTimes LastSortTimes;
};

class WIslandIterator : public WColSortIterator {
public:
  // Fills at once. The island table (the island number of each individual)
  // is not owned and must outlive the iterator.
  WIslandIterator(const std::string& storeName, std::int32_t island, WABSCollection* collection,
                  const WIntArray* islandTable, std::int32_t capacity);

  void FillList() override;
  std::int32_t GetIslandNumber() const { return Island; }

private:
  std::int32_t Island = 0;
  const WIntArray* IslandTable = nullptr;
};

class WColHLIterator : public WColSortIterator {
public:
  // Fills at once; the group is not owned.
  WColHLIterator(const std::string& storeName, WHighlightGroup* group, WABSCollection* collection,
                 std::int32_t capacity);

  void FillList() override;

private:
  WHighlightGroup* Group = nullptr;
};

class WSourceIterator : public WABSIterator {
public:
  // All sources in number order, then sorted by kind 1.
  WSourceIterator(const std::string& storeName, WABSCollection* collection);
  ~WSourceIterator() override;

  // Kind 1 natural order, 2 has a note, 3 has text, 4 has a repository,
  // 5 title, 6 abbreviation, 7 author, 8 publication, 9 call number. The
  // same kind again flips the direction.
  void SortSources(std::int32_t kind);
  // The source at a row (descending lists read from the end); 0 outside.
  std::int32_t GetSourceAt(std::int32_t row) const;
  std::int32_t GetSourceSortKind() const { return SortKind; }
  // 1 ascending, 2 descending.
  std::int32_t GetSourceSortDirection() const { return Ascending ? 1 : 2; }

  // The sort text of a source for a kind.
  static std::string SourceSortText(WABSCollection* collection, std::int32_t source, std::int32_t kind);

private:
  static int CompareSources(const void* left, const void* right, void* context);
  const std::string& CachedText(int side, std::int32_t source);

  WABSCollection* Collection = nullptr;
  std::int32_t S = 0;
  bool Ascending = true;
  // The sort kind and the compare cache belong to this list.
  std::int32_t SortKind = 0;
  std::int32_t CacheSource[2] = {0, 0};
  std::string CacheText[2];
};
