/*
 * Keeps lists of individual and source numbers and puts them in order. A list of individuals takes
 * its members from the view, an island table or a highlight group. Sorting it fills the list,
 * makes keys for one attribute, reorders the numbers in place and drops the keys. The source list
 * is filled with every number when constructed and sorted by comparing texts fetched from the
 * collection. In both, flipping the direction moves no record: a descending list is read from its
 * end. Long work pumps messages, so handlers can run in the middle of it.
 */
#include "model/analysis/sorted_lists.h"

#include "model/analysis/attrib_kinds.h"
#include "model/collection.h"
#include "model/host.h"
#include "model/islands.h"
#include "model/settings.h"
#include "model/wait.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// With 600 individuals in view, the highlight fill pumps at positions 250 and 500.
constexpr std::int32_t kHighlightPumpEvery = 250;

// Copies the bytes, so the record need not be aligned for an int32. The pointer must not be null;
// callers test it first.
std::int32_t LoadInt32(const void* p) {
  std::int32_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Case-insensitive for the letters a-z only, otherwise by character code.
int CompareText(const std::string& a, const std::string& b) {
  // Bytes are compared unsigned, so those above 127 sort after ASCII. Letters fold to upper case,
  // which puts "a_" after "ab": '_' is 95 and 'B' is 66. When the common length is equal the
  // shorter text comes first, "Ann" before "Anna".
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z')
      x = static_cast<unsigned char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z')
      y = static_cast<unsigned char>(y - 'a' + 'A');
    if (x != y)
      return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Gives the free pages of the heap back to the system: what one step of a
// sort let go (an attribute's work while the keys were made, the keys
// themselves) is then not kept through the next step, or after the sort.
void ReturnFreeHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

// Restores an option however the work between ends.
class OptionRestore {
public:
  // Reads the old value on construction, so it must be built before the option is changed.
  explicit OptionRestore(int option) : Option(option), Previous(WOptions::GetOption(option)) {}
  ~OptionRestore() { WOptions::SetOption(Option, Previous); }
  OptionRestore(const OptionRestore&) = delete;
  OptionRestore& operator=(const OptionRestore&) = delete;

private:
  int Option;
  std::string Previous;
};

} // namespace

// --- WColSortIterator ---------------------------------------------------------------

WColSortIterator::WColSortIterator(const std::string& storeName, WABSCollection* collection, std::int32_t capacity)
    : WCollectionIterator(storeName, collection, capacity > 0 ? capacity : 0),
      N(collection ? std::max<std::int32_t>(collection->GetIndividualCount(), 0) : 0) {}

WColSortIterator::~WColSortIterator() = default;

void WColSortIterator::FillList() {
  if (!collection_)
    return;
  WCollectionAnalysis& analysis = CollectionAnalysis(*collection_);
  AppendIndividuals(analysis.GetViewCount(),
                    [&analysis](std::int32_t position) { return analysis.ViewToIndividual(position); });
}

std::int32_t WColSortIterator::Count() const {
  // Filling is part of reading the list, so a const count may fill it.
  const_cast<WColSortIterator*>(this)->EnsureFilled();
  // The class name is needed: an unqualified call would be virtual and come back to this override
  // without end.
  return WCollectionIterator::Count();
}

std::int32_t WColSortIterator::IndividualAt(std::int32_t row) {
  const std::int32_t count = Count();
  if (row < 1 || row > count)
    return 0;
  // In a descending list of 5, row 1 reads record 5 and row 5 reads record 1.
  return RecordIndividual(Ascending ? row : count - row + 1);
}

void WColSortIterator::SortByAttribute(WAttrib* attribute, bool toggle) {
  if (!attribute || SortRunning)
    return;
  // Only the kind is compared, so another attribute object of the same kind makes no new keys.
  if (IsSorted() && attribute->GetAttribKind() == SortedKind) {
    if (toggle)
      Ascending = !Ascending;
    return;
  }
  // With toggle a new order starts ascending; without it the direction set before is kept.
  if (toggle)
    Ascending = true;
  // Clears the flag on every way out, exceptions included; otherwise the list would refuse all
  // later sorts.
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{SortRunning};
  SortRunning = true;
  EnsureFilled();
  SortedKind = attribute->GetAttribKind();
  // The mark is taken away before the work starts. If the sort then stops halfway, SortedKind
  // already names the new kind, but the list does not count as sorted and the next request sorts
  // again.
  MarkUnsorted();
  Cache.reset();
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  const Clock::time_point start = Clock::now();
  // The Index's key is the individual's number: the list is put in the
  // numbers' order without keys.
  const bool byNumber = dynamic_cast<const WAttribIndex*>(attribute) != nullptr;
  if (!byNumber) {
    // N is the collection's individual count taken at construction, not this list's length: an
    // island of 3 in a file of 1000 still passes 1000.
    Cache = CreateAttribArray(this, N, attribute);
    ReturnFreeHeap();
  }
  const Clock::time_point keys = Clock::now();
  if (byNumber)
    SortByNumber();
  else if (Cache)
    SortByCache();
  // The keys serve one sort: the next makes its own.
  if (Cache) {
    Cache.reset();
    ReturnFreeHeap();
  }
  // The second time includes releasing the keys, because the clock is read after that. For the
  // Index the first is close to zero.
  LastSortTimes = {seconds(start, keys), seconds(keys, Clock::now())};
}

void WColSortIterator::SortByCache() {
  // Bypasses the filling override; SortByAttribute has filled the list by now.
  const std::int32_t count = WCollectionIterator::Count();
  std::int32_t* individuals = IndividualRecords();
  if (count < 1 || !individuals)
    return;
  // The sort reads the list's numbers and writes them back in order where
  // they lie. The handlers the pump runs must leave this list alone; should
  // its size change or its records move anyway, the sort stops and the
  // list stays unsorted.
  const std::function<bool()> pump = [this, count, individuals] {
    Host().PumpMessages();
    return WCollectionIterator::Count() == count && IndividualRecords() == individuals;
  };
  if (!Cache->SortIndividuals(individuals, count, pump))
    return;
  MarkSorted();
}

void WColSortIterator::SortByNumber() {
  const std::int32_t count = WCollectionIterator::Count();
  std::int32_t* individuals = IndividualRecords();
  if (count < 1 || !individuals)
    return;
  // Equal numbers are the same individual: any sort leaves one order.
  std::sort(individuals, individuals + count);
  MarkSorted();
}

void WColSortIterator::SortByKind(std::int32_t kind) {
  // A list sorted by any kind is left alone, not just one sorted by the kind asked for.
  if (IsSorted() || SortRunning)
    return;
  if (kind != 1 && kind != 2 && kind != 48 && kind != 6 && kind != 7)
    return;
  std::unique_ptr<WAttrib> attribute = CreateAttrib(kind, collection_);
  if (!attribute)
    return;
  // Lives until the sort has returned, so the keys are made with the option off and the old value
  // comes back even if the sort throws.
  OptionRestore restore(WOptions::PreSuf);
  WOptions::SetOptionBool(WOptions::PreSuf, false);
  SortByAttribute(attribute.get(), true);
}

// --- WIslandIterator ------------------------------------------------------------------

WIslandIterator::WIslandIterator(const std::string& storeName, std::int32_t island, WABSCollection* collection,
                                 const WIntArray* islandTable, std::int32_t capacity)
    : WColSortIterator(storeName, collection, capacity), Island(island), IslandTable(islandTable) {
  // Filled here and not in the base constructor, where the virtual FillList would still be the
  // base's and Island and IslandTable would not be set.
  EnsureFilled();
}

void WIslandIterator::FillList() {
  if (!IslandTable || Island == 0) {
    SetFilled(false); // stays empty and unfilled
    return;
  }
  // The table's index is the individual's number, so members come out in rising order: entries 2,
  // 1, 2 give individuals 1 and 3 for island 2.
  const std::int32_t entries = IslandTable->Count();
  for (std::int32_t i = 1; i <= entries; ++i)
    if (IslandTable->GetInt(i) == Island)
      AppendIndividual(i);
}

// --- WColHLIterator -------------------------------------------------------------------

WColHLIterator::WColHLIterator(const std::string& storeName, WHighlightGroup* group, WABSCollection* collection,
                               std::int32_t capacity)
    : WColSortIterator(storeName, collection, capacity), Group(group) {
  EnsureFilled();
}

void WColHLIterator::FillList() {
  if (!collection_ || !Group)
    return;
  WCollectionAnalysis& analysis = CollectionAnalysis(*collection_);
  const std::int32_t count = analysis.GetViewCount();
  for (std::int32_t position = 1; position <= count; ++position) {
    // The constructor fills the list, so these handlers run before it has returned.
    if (position % kHighlightPumpEvery == 0)
      Host().PumpMessages();
    const std::int32_t individual = analysis.ViewToIndividual(position);
    if (Group->IsHighlighted(individual))
      AppendIndividual(individual);
  }
}

// --- WSourceIterator ----------------------------------------------------------------

WSourceIterator::WSourceIterator(const std::string& storeName, WABSCollection* collection)
    : WABSIterator(storeName, 4, collection ? std::max<std::int32_t>(collection->GetSourceCount(), 0) : 0),
      Collection(collection), S(collection ? std::max<std::int32_t>(collection->GetSourceCount(), 0) : 0) {
  for (std::int32_t i = 1; i <= S; ++i)
    AddRecord(&i);
  // SortKind is still 0 here, so this sets kind 1 ascending instead of flipping the direction.
  SortSources(1);
}

WSourceIterator::~WSourceIterator() = default;

std::string WSourceIterator::SourceSortText(WABSCollection* collection, std::int32_t source, std::int32_t kind) {
  if (!collection)
    return std::string();
  std::unique_ptr<WABSSource> record = collection->GetSource(source);
  if (!record)
    return std::string();
  switch (kind) {
  // A space sorts before "Y", so ascending order puts the sources without a note first; kinds 3
  // and 4 work alike.
  case 2: return record->SourceHasNote() ? "Y" : " ";
  case 3: return record->SourceHasText() ? "Y" : " ";
  case 4: return record->SourceHasRepo() ? "Y" : " ";
  case 5: return record->GetSourceTitle();
  case 6: return record->GetSourceAbbreviation();
  case 7: return record->GetSourceAuthor();
  case 8: return record->GetSourcePublication();
  case 9: return record->GetSourceCallNumber();
  default: return std::string();
  }
}

const std::string& WSourceIterator::CachedText(int side, std::int32_t source) {
  // Each side remembers its last source, which saves fetching the record again while a sort holds
  // one side fixed. 0 marks an empty slot and is therefore never answered from it.
  if (CacheSource[side] != source || source == 0) {
    CacheSource[side] = source;
    CacheText[side] = SourceSortText(Collection, source, SortKind);
  }
  return CacheText[side];
}

int WSourceIterator::CompareSources(const void* left, const void* right, void* context) {
  if (left == nullptr || right == nullptr || context == nullptr)
    throw ECompareError("Error in compare function of WSourceIterator - nil passed as an argument");
  auto* self = static_cast<WSourceIterator*>(context);
  const std::string a = self->CachedText(0, LoadInt32(left));
  const std::string& b = self->CachedText(1, LoadInt32(right));
  return CompareText(a, b);
}

void WSourceIterator::SortSources(std::int32_t kind) {
  if (S <= 0)
    return;
  // An empty list has returned above, so its kind stays 0 and its direction does not flip.
  if (kind == SortKind) {
    Ascending = !Ascending;
    return;
  }
  SortKind = kind;
  Ascending = true;
  if (kind == 1) {
    // The list holds exactly the numbers 1 to S, so natural order is written back without
    // comparing.
    for (std::int32_t i = 1; i <= S; ++i)
      PutRecord(i, &i);
    return;
  }
  // The slots are keyed by source alone. Left over from a title sort, they could hand a title to
  // an author sort.
  CacheSource[0] = CacheSource[1] = 0;
  CacheText[0].clear();
  CacheText[1].clear();
  // Reached only when records are really compared; a flip or kind 1 shows no wait message.
  WWaitScope wait("Sorting.  Please Wait...");
  MarkUnsorted();
  SortRecords(CompareSources, this);
}

std::int32_t WSourceIterator::GetSourceAt(std::int32_t row) const {
  const std::int32_t count = Count();
  if (row < 1 || row > count)
    return 0;
  const std::uint8_t* record = RecordAt(Ascending ? row : count - row + 1);
  return record ? LoadInt32(record) : 0;
}
