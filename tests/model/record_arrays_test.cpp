/*
 * Exercises arrays that keep fixed-size records in one growing store, through typed wrappers for
 * integers, flags, floats, island indexes and a stack. Records are numbered from 1, and the
 * accessors tested with a bad index answer zero, false or null instead of failing. Most cases fill
 * an array, call one operation and read the records back. The sort and search cases pass in
 * comparison callbacks that see raw record bytes, and one sort calls back into a host that tries
 * to sort the same array again. Several cases push the store past the size where it moves from the
 * heap to a file.
 */
#include "model/record_arrays.h"

#include "model/host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

struct Tagged {
  std::int32_t key;
  std::int32_t tag;
};

// Orders by key alone, so records with equal keys but different tags reveal where a sort puts
// ties. The fields are copied out because the pointers are untyped and may not be aligned for
// Tagged. Comparing, not subtracting, avoids overflow for keys far apart.
int CompareKeys(const void* left, const void* right, void*) {
  Tagged a, b;
  std::memcpy(&a, left, sizeof a);
  std::memcpy(&b, right, sizeof b);
  return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
}

// Compares a record with a key given as a bare integer, as the searches do.
int CompareWithKey(const void* record, const void* key, void*) {
  // The record always comes first and the key second; swapping them would reverse the sign and
  // send a search the wrong way. With plain four-byte records it can also compare two records in a
  // sort.
  std::int32_t a, b;
  std::memcpy(&a, record, 4);
  std::memcpy(&b, key, 4);
  return a < b ? -1 : (a > b ? 1 : 0);
}

std::unique_ptr<WIntArray> MakeInts(const std::vector<std::int32_t>& values) {
  auto array = std::make_unique<WIntArray>();
  for (std::int32_t v : values) array->AppendInt(v);
  return array;
}

// Reads from 1 to Count() inclusive. Starting at 0 would put a false zero in front, because GetInt
// answers 0 for a bad index.
std::vector<std::int32_t> Ints(const WIntArray& array) {
  std::vector<std::int32_t> values;
  for (std::int32_t i = 1; i <= array.Count(); ++i) values.push_back(array.GetInt(i));
  return values;
}

TEST(IntArrayTest, QuietBoundsAndAppends) {
  WIntArray array("", 5);
  EXPECT_EQ(array.Count(), 5);
  EXPECT_EQ(Ints(array), std::vector<std::int32_t>(5, 0));
  // Below, just past the end, negative, and the smallest integer, where computing index minus one
  // would overflow. The writes must be ignored too, which the full comparison after the loop
  // confirms.
  for (std::int32_t i : {0, 6, -1, std::numeric_limits<std::int32_t>::min()}) {
    EXPECT_EQ(array.GetInt(i), 0) << i;
    EXPECT_EQ(array.RecordAt(i), nullptr) << i;
    array.SetInt(i, 1);
    array.IncrementInt(i);
  }
  EXPECT_EQ(Ints(array), std::vector<std::int32_t>(5, 0));
  // Appending returns the index of the new record: five existing records make this one number 6.
  EXPECT_EQ(array.AppendInt(9), 6);
  array.IncrementInt(6);
  EXPECT_EQ(array.GetInt(6), 10);
  array.FillInts(-3);
  EXPECT_EQ(Ints(array), std::vector<std::int32_t>(6, -3));

  WIntArray negative("", -4);
  EXPECT_EQ(negative.Count(), 0);
}

// Clearing resets the count but may leave the old sevens in the store, so extending has to zero
// the range it exposes again. Extending to a smaller count is not a way to shrink: ExtendTo(3)
// leaves five records.
TEST(IntArrayTest, ClearedRecordsComeBackZeroWhenExtended) {
  WIntArray array("", 5);
  array.FillInts(7);
  array.ClearRecords();
  EXPECT_EQ(array.Count(), 0);
  EXPECT_EQ(array.GetInt(1), 0);
  array.ExtendTo(5);
  EXPECT_EQ(Ints(array), std::vector<std::int32_t>(5, 0)) << "old bytes must not show through";
  array.ExtendTo(3);
  EXPECT_EQ(array.Count(), 5);
  // The header of the store: version, end offset, count (0 while live), size.
  const std::uint8_t* header = array.GetStore()->GetMemory();
  std::int32_t words[4];
  std::memcpy(words, header, sizeof words);
  EXPECT_EQ(words[0], 1);
  // The end offset counts from the start of the header, so 16 header bytes and five 4-byte records
  // give 36. The count field still reads 0 here although Count() is 5.
  EXPECT_EQ(words[1], 16 + 5 * 4);
  EXPECT_EQ(words[2], 0);
  EXPECT_EQ(words[3], 4);
}

// Pages of this process in memory.
long ResidentPages() {
  // The first two fields of statm are the total and resident sizes, both in pages. A file that
  // cannot be opened or parsed gives 0, which callers must treat as no measurement.
  long size = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident;
}

TEST(IntArrayTest, ExtendingTakesNoPagesForRecordsNeverWritten) {
  // A million records (977 pages): the 3,000 written before a clear come
  // back zero, the rest take no memory until used.
  const std::int32_t n = 1000000;
  WABSArrayIndex array("", false, 4, n);
  const std::int32_t seven = 7;
  for (int i = 0; i < 3000; ++i) array.AddRecord(&seven);
  array.ClearRecords();
  // Stops inside the 3,000 records written earlier, so the measured extension has to zero the
  // stale records 2001 to 3000 and also expose the untouched ones after them.
  array.ExtendTo(2000);
  const long before = ResidentPages();
  array.ExtendTo(n);
  const long after = ResidentPages();
  // Without this check an unreadable statm would give 0 before and after, and the page limit would
  // pass without measuring anything.
  ASSERT_GT(before, 0);
  // Writing zeros over the whole range would touch about 977 pages. The limit of 100 leaves room
  // for unrelated allocations and still catches that.
  EXPECT_LT(after - before, 100);
  ASSERT_FALSE(array.GetStore()->IsInMemory());
  std::int32_t value = -1;
  // The indexes sit on both sides of the two boundaries, 2000 for the first extension and 3000 for
  // the last record written, then in the middle and at the end.
  for (std::int32_t i : {1, 2000, 2001, 3000, 3001, 500000, n}) {
    std::memcpy(&value, array.RecordAt(i), 4);
    EXPECT_EQ(value, 0) << i;
  }
  std::memcpy(array.RecordAt(500000), &seven, 4);
  std::memcpy(&value, array.RecordAt(500000), 4);
  EXPECT_EQ(value, 7);
}

TEST(IntArrayTest, RecordsCopiedFromTheArraySurviveItsGrowth) {
  // Appending a record of the array itself while the store grows (on the
  // heap, then into the file, then remapped) must copy the right bytes.
  WABSArrayIndex array("", false, 1000, 0);
  std::vector<std::uint8_t> first(1000);
  // Bytes run from 1 to 251 and repeat, so none is zero and a zeroed or shifted copy does not
  // match.
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = static_cast<std::uint8_t>(i % 251 + 1);
  array.AddRecord(first.data());
  // The argument points into the store that AddRecord may move while growing, so the source must
  // stay readable until its bytes are copied. In the end 151 records take 151,000 bytes, enough to
  // leave the heap.
  for (int n = 0; n < 150; ++n) array.AddRecord(array.RecordAt(1));
  EXPECT_FALSE(array.GetStore()->IsInMemory());
  for (std::int32_t i = 1; i <= array.Count(); ++i)
    ASSERT_EQ(std::memcmp(array.RecordAt(i), first.data(), 1000), 0) << i;
}

// A plain binary search may land anywhere in a run: for key 3 the middle of five records is index
// 3, while the first match is 2. For a missing key the nearest index is the first larger record,
// so 4 gives 5 and 2 gives 2; 9 has no larger record and gives the last, 5.
TEST(ArraySearchTest, SearchesOverRunsOfEqualRecords) {
  auto array = MakeInts({1, 3, 3, 3, 7});
  struct Case {
    std::int32_t key, binary, first, nearest;
    bool found;
  } cases[] = {
      {3, 3, 2, 3, true}, {1, 1, 1, 1, true}, {7, 5, 5, 5, true}, {4, 0, 0, 5, false},
      {9, 0, 0, 5, false}, {0, 0, 0, 1, false}, {2, 0, 0, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(array->BinarySearch(CompareWithKey, &c.key), c.binary) << c.key;
    EXPECT_EQ(array->BinarySearchFirst(CompareWithKey, &c.key), c.first) << c.key;
    // Starts as the opposite of the expected answer, so a search that forgets to set the flag
    // fails.
    bool found = !c.found;
    EXPECT_EQ(array->SearchNearest(CompareWithKey, &c.key, found), c.nearest) << c.key;
    EXPECT_EQ(found, c.found) << c.key;
  }

  WIntArray empty;
  bool found = true;
  const std::int32_t key = 3;
  EXPECT_EQ(empty.SearchNearest(CompareWithKey, &key, found), 0);
  EXPECT_FALSE(found);
  EXPECT_EQ(empty.BinarySearch(CompareWithKey, &key), 0);
  EXPECT_EQ(empty.BinarySearchFirst(CompareWithKey, &key), 0);
}

TEST(ArraySortTest, SortsAscendingAndHonoursTheSortedFlag) {
  // Twelve records, because spans under 10 are handled without partitioning and would leave that
  // path untested.
  auto array = MakeInts({12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
  array->SortInts();
  EXPECT_EQ(Ints(*array), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_TRUE(array->IsSorted());

  auto one = MakeInts({5});
  one->SortInts();
  EXPECT_TRUE(one->IsSorted());

  // While the flag stands a sort does nothing; any change clears it.
  auto marked = MakeInts({3, 2, 1});
  // Marking is a promise by the caller and is not verified: the descending values stay as they are
  // until SetInt clears the flag.
  marked->MarkSorted();
  marked->SortInts();
  EXPECT_EQ(Ints(*marked), (std::vector<std::int32_t>{3, 2, 1}));
  marked->SetInt(1, 4);
  EXPECT_FALSE(marked->IsSorted());
  marked->SortInts();
  EXPECT_EQ(Ints(*marked), (std::vector<std::int32_t>{1, 2, 4}));

  WIntArray empty;
  empty.SortInts();
  EXPECT_FALSE(empty.IsSorted());
}

TEST(ArraySortTest, EqualRecordsEndWhereThePartitionPutsThem) {
  // Keys with ties, tags 1..14; the order of the tags within each key is the
  // one the quicksort's partition and insertion steps produce.
  const std::int32_t keys[] = {2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 3, 0};
  WABSArrayIndex array("", false, sizeof(Tagged), 0);
  for (std::int32_t t = 0; t < 14; ++t) {
    const Tagged record{keys[t], t + 1};
    array.AddRecord(&record);
  }
  // The sort is not stable at this size. Key 1 was added with tags 2, 4, 6, 8, 10, 12 but comes
  // out as 10, 2, 4, 12, 6, 8. Changing the pivot choice or the partition loop would alter this
  // order even if the keys stayed sorted.
  array.SortRecords(CompareKeys, nullptr);
  std::vector<std::int32_t> tags;
  for (std::int32_t i = 1; i <= array.Count(); ++i) {
    Tagged record;
    std::memcpy(&record, array.RecordAt(i), sizeof record);
    tags.push_back(record.tag);
  }
  EXPECT_EQ(tags, (std::vector<std::int32_t>{14, 10, 2, 4, 12, 6, 8, 11, 7, 9, 1, 5, 3, 13}));

  // Inside a span under 10 records the order of equal records is kept.
  WABSArrayIndex small("", false, sizeof(Tagged), 0);
  for (std::int32_t t = 0; t < 6; ++t) {
    const Tagged record{t % 2, t + 1};
    small.AddRecord(&record);
  }
  small.SortRecords(CompareKeys, nullptr);
  std::vector<std::int32_t> smallTags;
  for (std::int32_t i = 1; i <= small.Count(); ++i) {
    Tagged record;
    std::memcpy(&record, small.RecordAt(i), sizeof record);
    smallTags.push_back(record.tag);
  }
  EXPECT_EQ(smallTags, (std::vector<std::int32_t>{1, 3, 5, 2, 4, 6}));
}

// Stands in for the application during a sort and calls back into the array being sorted. One pump
// that finds IsSorting() false makes sortingSeen false for good; as it starts true, it proves
// something only if pumps is above zero.
class RecordingHost : public WHost {
public:
  void PumpMessages() override {
    ++pumps;
    if (array != nullptr) {
      sortingSeen = sortingSeen && array->IsSorting();
      array->SortInts(); // a second sort while one runs is ignored
    }
  }
  int pumps = 0;
  bool sortingSeen = true;
  WIntArray* array = nullptr;
};

TEST(ArraySortTest, LargeFileBackedSortPumpsAndRefusesReentry) {
  // A fixed seed gives the same values on each run. Keeping them below 1000 yields many
  // duplicates, and 50,000 integers take 200,000 bytes, enough for a file-backed store.
  std::mt19937 random(7);
  std::vector<std::int32_t> values(50000);
  for (auto& v : values) v = static_cast<std::int32_t>(random() % 1000);
  auto array = MakeInts(values);
  EXPECT_FALSE(array->GetStore()->IsInMemory());

  RecordingHost host;
  host.array = array.get();
  SetHost(&host);
  array->SortInts();
  // The host is a local object, so it must be unregistered before the test returns or the global
  // pointer would dangle.
  SetHost(nullptr);

  EXPECT_GT(host.pumps, 0);
  EXPECT_TRUE(host.sortingSeen);
  EXPECT_FALSE(array->IsSorting());
  std::sort(values.begin(), values.end());
  EXPECT_EQ(Ints(*array), values);
}

int ThrowingCompare(const void* left, const void* right, void* context) {
  // The context is a call counter: five comparisons succeed and the sixth throws, in the middle of
  // the sort.
  if (++*static_cast<int*>(context) > 5) throw std::runtime_error("compare failed");
  return CompareWithKey(left, right, nullptr);
}

TEST(ArraySortTest, ThrowingCompareLeavesTheArrayUsable) {
  auto array = MakeInts({5, 4, 3, 2, 1, 9, 8, 7, 6, 0, 11, 10});
  int calls = 0;
  EXPECT_THROW(array->SortInts(ThrowingCompare, &calls), std::runtime_error);
  EXPECT_FALSE(array->IsSorting());
  EXPECT_FALSE(array->IsSorted());
  // Sorting again shows that the interrupted sort released its running state, and the result 0 to
  // 11 shows that no value was lost or doubled.
  array->SortInts();
  EXPECT_EQ(Ints(*array), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(IteratorTest, WalksAndWrapsAround) {
  WABSIterator it("", 4, 0);
  for (std::int32_t v : {10, 20, 30}) it.AddRecord(&v);
  EXPECT_EQ(it.NextRecord(), it.RecordAt(1)) << "from none, next is the first";
  EXPECT_EQ(it.NextRecord(), it.RecordAt(2));
  EXPECT_EQ(it.LastRecord(), it.RecordAt(3));
  // Stepping past the last record returns null and resets the position to 0, meaning none, so the
  // following NextRecord starts again at 1. Stepping back from the first record resets it in the
  // same way.
  EXPECT_EQ(it.NextRecord(), nullptr);
  EXPECT_EQ(it.CurrentIndex(), 0);
  EXPECT_EQ(it.NextRecord(), it.RecordAt(1));
  EXPECT_EQ(it.PrevRecord(), nullptr);
  EXPECT_EQ(it.GoToRecord(4), nullptr);
  EXPECT_EQ(it.CurrentIndex(), 0);
  EXPECT_EQ(it.FirstRecord(), it.RecordAt(1));
}

TEST(BoolAndFloatArrayTest, StoreAndFillWithQuietBounds) {
  WBoolArray flags("", 4);
  EXPECT_FALSE(flags.GetBool(1));
  flags.SetBool(2, true);
  flags.SetBool(5, true);
  flags.SetBool(0, true);
  EXPECT_TRUE(flags.GetBool(2));
  EXPECT_FALSE(flags.GetBool(5));
  EXPECT_FALSE(flags.GetBool(0));
  flags.FillBools(true);
  for (std::int32_t i = 1; i <= 4; ++i) EXPECT_TRUE(flags.GetBool(i));
  EXPECT_EQ(flags.RecordSize(), 1);

  WFloatArray floats("", 3);
  // Records are packed at 10 bytes, less than a long double usually occupies in memory on x86.
  // Storing the full in-memory size would spill into the next record, hence the checks on records
  // 1 and 3.
  EXPECT_EQ(floats.RecordSize(), 10);
  EXPECT_EQ(floats.GetFloat(2), 0.0L);
  floats.SetFloat(2, 0.1L);
  floats.SetFloat(4, 1.0L);
  EXPECT_EQ(floats.GetFloat(4), 0.0L);
  EXPECT_EQ(static_cast<double>(floats.GetFloat(2)), 0.1);
  EXPECT_EQ(floats.GetFloat(1), 0.0L);
  EXPECT_EQ(floats.GetFloat(3), 0.0L) << "neighbours untouched";
  floats.FillFloats(2.5L);
  EXPECT_EQ(floats.GetFloat(3), 2.5L);
}

TEST(IslandSortIndexTest, SortsIslandsLargestFirst) {
  WIslandSortIndex islands("", 3);
  EXPECT_EQ(islands.GetIslandAt(1), 1);
  EXPECT_EQ(islands.GetIslandAt(3), 3);
  // Island 2 gets five members, islands 1 and 3 two each, and the out-of-range 0 and 4 are
  // ignored.
  for (std::int32_t i : {1, 1, 2, 2, 2, 2, 2, 3, 3, 0, 4}) islands.CountIslandMember(i);
  islands.SortIslandsBySize();
  EXPECT_EQ(islands.GetIslandAt(1), 2);
  EXPECT_EQ(islands.GetIslandAt(0), 0);
  EXPECT_EQ(islands.GetIslandAt(4), 0);
  // Islands 1 and 3 tie, so their order is left open; the sum 4 accepts either.
  EXPECT_EQ(islands.GetIslandAt(2) + islands.GetIslandAt(3), 4);
}

TEST(IntStackTest, PushPopPeekAndText) {
  WIntStack stack;
  EXPECT_TRUE(stack.IsStackEmpty());
  EXPECT_EQ(stack.PopInt(), 0);
  EXPECT_EQ(stack.PeekInt(0), 0);
  EXPECT_EQ(stack.StackToText(), "");

  stack.PushInt(4);
  stack.PushInt(5);
  EXPECT_EQ(stack.PopInt(), 5);
  stack.PushInt(6);
  EXPECT_EQ(stack.GetStackDepth(), 2);
  EXPECT_EQ(stack.StackToText(), "4,6,");
  EXPECT_FALSE(stack.StackContains(5)) << "popped values are gone";
  EXPECT_TRUE(stack.StackContains(4));
  // Index 0 means the top, while positive indexes count from the bottom: with 4 and 6 on the
  // stack, 1 gives 4 and 2 gives 6.
  EXPECT_EQ(stack.PeekInt(0), 6);
  EXPECT_EQ(stack.PeekInt(1), 4);
  EXPECT_EQ(stack.PeekInt(2), 6);
  stack.PushInt(7);
  EXPECT_EQ(stack.PopInt(), 7);
  EXPECT_EQ(stack.PeekInt(3), 0) << "beyond the depth, though the record is still there";
  EXPECT_EQ(stack.PeekInt(-1), 0);

  stack.ClearStack();
  EXPECT_TRUE(stack.IsStackEmpty());
  stack.PushInt(-2);
  EXPECT_EQ(stack.StackToText(), "-2,");
  EXPECT_EQ(stack.PeekInt(2), 0) << "old records past the depth are not seen";
}

} // namespace
