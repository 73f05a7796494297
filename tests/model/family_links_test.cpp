#include "model/family_links.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<int> ChainIDs(WLinkArray& links, int first, int upTo) {
  std::vector<int> ids;
  for (int n = 1; n <= upTo; ++n)
    ids.push_back(links.GetLinkID(first, n));
  return ids;
}

std::vector<int> Children(WFamLinks& families, int family) {
  std::vector<int> ids;
  for (int n = 1; n <= families.GetFamChildCount(family); ++n)
    ids.push_back(families.GetFamChild(family, n));
  return ids;
}

} // namespace

TEST(LinkArray, ChainsOverSeveralBlocks) {
  // Both layouts: links with their flags, and ids alone (flags read as 0).
  for (bool withFlags : {true, false}) {
    SCOPED_TRACE(withFlags ? "with flags" : "ids alone");
    WLinkArray links(0, withFlags);
    const int first = links.AddLinkBlock(10, 1, 2);
    for (int id = 11; id <= 16; ++id)
      EXPECT_TRUE(links.AddLink(first, false, 0, 0, id));
    EXPECT_EQ(links.Count(), 3); // 7 links in blocks of three
    EXPECT_EQ(ChainIDs(links, first, 9), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 0, 0}));
    EXPECT_EQ(links.GetLinkID(first, 0), 0);
    EXPECT_EQ(links.GetLinkID(first, -1), 0);
    EXPECT_EQ(links.FindLinkSlot(first, 14), 5);
    EXPECT_EQ(links.FindLinkSlot(first, 99), 0);

    WLink link;
    ASSERT_TRUE(links.GetLink(first, 1, link));
    EXPECT_EQ(link.ID, 10);
    EXPECT_EQ(link.FlagA, withFlags ? 1 : 0);
    EXPECT_EQ(link.FlagB, withFlags ? 2 : 0);
    EXPECT_FALSE(links.GetLink(first, 8, link));
    EXPECT_FALSE(links.GetLink(first, 10, link));

    EXPECT_TRUE(links.SetLink(first, 5, 7, 8, 40));
    ASSERT_TRUE(links.GetLink(first, 5, link));
    EXPECT_EQ(link.ID, 40);
    EXPECT_EQ(link.FlagA, withFlags ? 7 : 0);
    EXPECT_FALSE(links.SetLink(first, 8, 0, 0, 50)); // past the last link
    EXPECT_FALSE(links.SetLink(first, 12, 0, 0, 50));

    links.ReplaceLink(first, 16, 3, 3, 60);
    EXPECT_EQ(links.GetLinkID(first, 7), 60);
    links.ReplaceLink(first, 99, 0, 0, 61); // absent: nothing changes
    EXPECT_EQ(ChainIDs(links, first, 7), (std::vector<int>{10, 11, 12, 13, 40, 15, 60}));
  }
}

TEST(LinkArray, DuplicatesEmptyChainsAndInterleaving) {
  WLinkArray links;
  const int a = links.AddLinkBlock(1);
  const int b = links.AddLinkBlock(100);
  for (int k = 2; k <= 5; ++k) {
    EXPECT_TRUE(links.AddLink(a, false, 0, 0, k));
    EXPECT_TRUE(links.AddLink(b, false, 0, 0, 100 + k));
  }
  EXPECT_FALSE(links.AddLink(a, false, 0, 0, 4)); // already in the second block
  EXPECT_TRUE(links.AddLink(a, true, 0, 0, 4));
  EXPECT_EQ(ChainIDs(links, a, 7), (std::vector<int>{1, 2, 3, 4, 5, 4, 0}));
  EXPECT_EQ(ChainIDs(links, b, 6), (std::vector<int>{100, 102, 103, 104, 105, 0}));
  EXPECT_EQ(links.FindLinkSlot(a, 4), 4);

  // A block whose first slot is free is an empty chain: nothing is added.
  const int empty = links.AddRecord(nullptr);
  EXPECT_FALSE(links.AddLink(empty, false, 0, 0, 7));
  EXPECT_EQ(links.GetLinkID(empty, 1), 0);
  for (int bad : {0, -1, 999}) {
    EXPECT_FALSE(links.AddLink(bad, true, 0, 0, 7));
    EXPECT_EQ(links.GetLinkID(bad, 1), 0);
    EXPECT_EQ(links.FindLinkSlot(bad, 1), 0);
    EXPECT_FALSE(links.SetLink(bad, 1, 0, 0, 7));
    links.ReplaceLink(bad, 1, 0, 0, 7);
  }
}

TEST(LinkArray, DamagedChainThatLoopsEnds) {
  WLinkArray links;
  const int first = links.AddLinkBlock(1);
  links.AddLink(first, false, 0, 0, 2);
  links.AddLink(first, false, 0, 0, 3);
  const int second = links.AddLinkBlock(4);
  links.AddLink(second, false, 0, 0, 5);
  links.AddLink(second, false, 0, 0, 6);
  // Both blocks full, each pointing at the other.
  std::int32_t next = second;
  std::memcpy(links.RecordAt(first) + 24, &next, 4);
  next = first;
  std::memcpy(links.RecordAt(second) + 24, &next, 4);

  EXPECT_FALSE(links.AddLink(first, false, 0, 0, 7));
  EXPECT_EQ(links.FindLinkSlot(first, 99), 0);
  EXPECT_EQ(links.GetLinkID(first, 6), 6);
  EXPECT_EQ(links.GetLinkID(first, 300), 0);
  links.ReplaceLink(first, 99, 0, 0, 1);
}

TEST(LinkArray, ChainsWithDuplicatesKeepTheirEndEvenWhenItMoves) {
  // Two chains grown in turn with duplicates allowed, well past a few
  // blocks: 25 links (9 blocks) and 21 links (7 blocks).
  WLinkArray links;
  const int a = links.AddLinkBlock(1);
  const int b = links.AddLinkBlock(1000);
  for (int k = 2; k <= 25; ++k) {
    EXPECT_TRUE(links.AddLink(a, true, 0, 0, k <= 20 ? k : k - 20));
    if (k <= 21) {
      EXPECT_TRUE(links.AddLink(b, true, 0, 0, 999 + k));
    }
  }
  EXPECT_EQ(links.Count(), 16);
  for (int n = 1; n <= 25; ++n)
    EXPECT_EQ(links.GetLinkID(a, n), n <= 20 ? n : n - 20) << n;
  EXPECT_EQ(links.GetLinkID(a, 26), 0);
  EXPECT_EQ(links.GetLinkID(b, 21), 1020);
  EXPECT_EQ(links.FindLinkSlot(a, 3), 3);
  EXPECT_FALSE(links.AddLink(a, false, 0, 0, 5)); // refused when asked

  // A chain of 15 links in five blocks made one after another, then a
  // block of its own hung after its last by other means: the next append
  // goes after that block.
  const int d = links.AddLinkBlock(1);
  for (int k = 2; k <= 15; ++k)
    ASSERT_TRUE(links.AddLink(d, true, 0, 0, k));
  const int hung = links.AddLinkBlock(99);
  ASSERT_EQ(hung, d + 5);
  std::memcpy(links.RecordAt(d + 4) + 24, &hung, 4);
  EXPECT_TRUE(links.AddLink(d, true, 0, 0, 16));
  EXPECT_EQ(links.GetLinkID(d, 15), 15);
  EXPECT_EQ(links.GetLinkID(d, 16), 99);
  EXPECT_EQ(links.GetLinkID(d, 17), 16);
  EXPECT_EQ(links.GetLinkID(d, 18), 0);
  EXPECT_EQ(links.Count(), hung);
}

TEST(FamLinks, LargeFamiliesAppendedThenAdded) {
  // 20 children appended (7 blocks), 30 (10 blocks, past the set of ids);
  // ordinary adds of a listed child are refused on both, new ones go last.
  WFamLinks families(2);
  std::vector<int> first, second;
  for (int k = 1; k <= 30; ++k) {
    if (k <= 20) {
      families.AppendFamChild(1, 100 + k);
      first.push_back(100 + k);
    }
    families.AppendFamChild(2, 200 + k);
    second.push_back(200 + k);
  }
  families.SetFamHusband(2, 7);
  for (int child : {101, 120, 110})
    families.AddFamChild(1, child);
  for (int child : {201, 230, 215, 230})
    families.AddFamChild(2, child);
  families.AddFamChild(1, 150);
  families.AddFamChild(2, 250);
  families.AddFamChild(2, 250);
  first.push_back(150);
  second.push_back(250);
  EXPECT_EQ(Children(families, 1), first);
  EXPECT_EQ(Children(families, 2), second);
  EXPECT_EQ(families.GetFamChildCount(2), 31);
  EXPECT_EQ(families.GetFamHusband(2), 7);
  EXPECT_EQ(families.GetFamWife(2), 0);
}

TEST(FamLinks, RowsAndChildren) {
  WFamLinks families(2);
  EXPECT_EQ(families.Count(), 2);
  families.SetFamHusband(1, 10);
  families.SetFamWife(1, 11);
  families.SetFamEventID(1, 77);
  EXPECT_EQ(families.GetFamHusband(1), 10);
  EXPECT_EQ(families.GetFamWife(1), 11);
  EXPECT_EQ(families.GetFamEventID(1), 77);
  EXPECT_EQ(families.GetFamHusband(2), 0);
  EXPECT_EQ(families.AddFamily(), 3);
  // A family added after the first event id gets one too; the others keep theirs.
  families.SetFamEventID(3, -1);
  EXPECT_EQ(families.GetFamEventID(3), -1);
  EXPECT_EQ(families.GetFamEventID(2), 0);
  EXPECT_EQ(families.GetFamEventID(1), 77);

  for (int child : {5, 6, 5, 0, 7, 8, 9})
    families.AddFamChild(1, child);
  EXPECT_EQ(families.GetFamChildCount(1), 5);
  EXPECT_EQ(Children(families, 1), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(families.GetFamChild(1, 0), 0);
  EXPECT_EQ(families.GetFamChild(1, 6), 0);
  EXPECT_EQ(families.GetFamChild(2, 1), 0);
  EXPECT_EQ(families.GetFamChildCount(2), 0);
  // An only child, given twice, then a second one.
  for (int child : {4, 4})
    families.AddFamChild(2, child);
  EXPECT_EQ(Children(families, 2), (std::vector<int>{4}));
  EXPECT_EQ(families.GetFamChild(2, 2), 0);
  families.AddFamChild(2, 3);
  families.AddFamChild(2, 4);
  EXPECT_EQ(Children(families, 2), (std::vector<int>{4, 3}));
  EXPECT_EQ(Children(families, 1), (std::vector<int>{5, 6, 7, 8, 9}));
  // Appended without the search, into the first block, a new block, and
  // after the list's own adds; an ordinary add still finds them.
  for (int child : {10, 11, 12, 13})
    families.AppendFamChild(3, child);
  families.AddFamChild(3, 12);
  families.AppendFamChild(1, 14);
  families.AddFamChild(1, 14);
  EXPECT_EQ(Children(families, 3), (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(Children(families, 1), (std::vector<int>{5, 6, 7, 8, 9, 14}));
  EXPECT_EQ(families.GetFamChildCount(3), 4);

  for (int bad : {0, -1, 4}) {
    families.SetFamHusband(bad, 1);
    families.SetFamEventID(bad, 5);
    families.AddFamChild(bad, 1);
    EXPECT_EQ(families.GetFamHusband(bad), 0);
    EXPECT_EQ(families.GetFamWife(bad), 0);
    EXPECT_EQ(families.GetFamEventID(bad), 0);
    EXPECT_EQ(families.GetFamChildCount(bad), 0);
    EXPECT_EQ(families.GetFamChild(bad, 1), 0);
  }
  EXPECT_EQ(families.Count(), 3);
}

TEST(FamLinks, SortPutsChildrenInBirthOrderOnce) {
  qmtest::FakeCollection c;
  const int late = c.Person("Late /X/").Born("1905").Number;
  const int undated = c.Person("None /X/").Number;
  const int early = c.Person("Early /X/").Born("1 JAN 1900").Number;
  const int blank = c.Person("Blank /X/").Born("").Number; // a date without text
  const int middle = c.Person("Mid /X/").Born("1903").Number;

  WFamLinks families(1);
  for (int child : {late, undated, early})
    families.AddFamChild(1, child);
  families.SortFamChildren(1, nullptr); // no collection: nothing
  EXPECT_EQ(Children(families, 1), (std::vector<int>{late, undated, early}));
  EXPECT_FALSE(families.FamChildrenSorted(1));

  families.SortFamChildren(1, &c);
  EXPECT_EQ(Children(families, 1), (std::vector<int>{early, late, undated}));
  EXPECT_TRUE(families.FamChildrenSorted(1));

  // Sorted once: a changed date does not reorder until a child is added.
  c.PersonData(late)->Events[0].Date = "1890";
  families.SortFamChildren(1, &c);
  EXPECT_EQ(Children(families, 1), (std::vector<int>{early, late, undated}));
  families.AddFamChild(1, blank);
  families.AddFamChild(1, middle);
  EXPECT_FALSE(families.FamChildrenSorted(1));
  families.SortFamChildren(1, &c);
  const std::vector<int> order = Children(families, 1);
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ((std::vector<int>{order[0], order[1], order[2]}),
            (std::vector<int>{late, early, middle}));
  // The undated and the blank-dated child come after every dated one, in
  // the order they were added.
  EXPECT_EQ(order[3], undated);
  EXPECT_EQ(order[4], blank);
}

TEST(FamLinks, SortHandlesLargeFamiliesAndMissingChildren) {
  qmtest::FakeCollection c;
  WFamLinks families(1);
  const int count = 600; // more than any fixed table would hold
  for (int k = 0; k < count; ++k)
    families.AddFamChild(1, c.Person("C /X/").Born(std::to_string(2000 - k)).Number);
  families.AddFamChild(1, 5000); // names an individual the file lacks
  families.SortFamChildren(1, &c);
  const std::vector<int> order = Children(families, 1);
  ASSERT_EQ(order.size(), static_cast<std::size_t>(count + 1));
  for (int k = 0; k < count; ++k)
    EXPECT_EQ(order[static_cast<std::size_t>(k)], count - k) << k;
  EXPECT_EQ(order.back(), 5000);
}

TEST(FamLinks, EqualAndMissingBirthDatesKeepTheOrderOfTheFile) {
  // Twenty undated children, two pairs of twins and a dated one last: the
  // dated come first, ascending, twins and the undated in the file's order.
  qmtest::FakeCollection c;
  WFamLinks families(1);
  std::vector<int> undated, expected;
  const int twinA = c.Person("A /X/").Born("5 MAY 1900").Number;
  for (int k = 0; k < 20; ++k)
    undated.push_back(c.Person("U /X/").Number);
  const int twinB = c.Person("B /X/").Born("5 MAY 1900").Number;
  const int early = c.Person("E /X/").Born("1890").Number;
  for (int id : {twinA}) families.AddFamChild(1, id);
  for (int id : undated) families.AddFamChild(1, id);
  families.AddFamChild(1, twinB);
  families.AddFamChild(1, early);
  families.SortFamChildren(1, &c);
  expected = {early, twinA, twinB};
  expected.insert(expected.end(), undated.begin(), undated.end());
  EXPECT_EQ(Children(families, 1), expected);
}

TEST(LinkArray, LongChainsStayWholeWhileReadAndWrittenInAnyOrder) {
  // A chain long enough to keep its ids in a set, read forwards, backwards
  // and out of order, rewritten, then grown again without duplicates.
  WLinkArray links;
  const int first = links.AddLinkBlock(1);
  for (int id = 2; id <= 100; ++id)
    ASSERT_TRUE(links.AddLink(first, false, 0, 0, id));
  const int other = links.AddLinkBlock(500); // interleaved with the first
  for (int id = 2; id <= 100; ++id) {
    EXPECT_FALSE(links.AddLink(first, false, 0, 0, id)) << id;
    EXPECT_TRUE(links.AddLink(other, false, 0, 0, 500 + id));
  }
  for (int n = 100; n >= 1; --n)
    EXPECT_EQ(links.GetLinkID(first, n), n);
  for (int n : {50, 3, 99, 51, 1, 100})
    EXPECT_EQ(links.GetLinkID(first, n), n);
  EXPECT_EQ(links.GetLinkID(first, 101), 0);
  EXPECT_EQ(links.GetLinkID(other, 100), 600);
  // Rewritten in reverse: the old ids may come back, the new ones may not.
  for (int n = 1; n <= 100; ++n)
    ASSERT_TRUE(links.SetLink(first, n, 0, 0, 1000 + n));
  EXPECT_FALSE(links.AddLink(first, false, 0, 0, 1050));
  EXPECT_TRUE(links.AddLink(first, false, 0, 0, 50));
  EXPECT_EQ(links.GetLinkID(first, 101), 50);
  EXPECT_EQ(links.FindLinkSlot(first, 50), 101);
  EXPECT_TRUE(links.AddLink(first, true, 0, 0, 50)); // duplicates when asked
  EXPECT_EQ(links.GetLinkID(first, 102), 50);
}
