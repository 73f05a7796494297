// The reader's shared indexes: record offsets, cross-reference labels and
// the individual link table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/ind_links.h"
#include "readers/offset_index.h"
#include "readers/xref_index.h"

namespace {

TEST(OffsetIndexTest, AddsAndRaisesOutOfRange) {
  WOffsetIndex index(2);
  EXPECT_EQ(index.AddOffset(10), 1);
  EXPECT_EQ(index.AddOffset(20), 2);
  EXPECT_EQ(index.AddOffset(30), 3); // grows past its capacity
  EXPECT_EQ(index.GetOffset(2), 20);
  // A batch goes after them in order, past the capacity too; an empty one
  // adds nothing.
  const std::int32_t batch[] = {40, 50, 60};
  index.AddOffsets(batch, 3);
  index.AddOffsets(batch, 0);
  ASSERT_EQ(index.Count(), 6);
  EXPECT_EQ(index.GetOffset(3), 30);
  EXPECT_EQ(index.GetOffset(4), 40);
  EXPECT_EQ(index.GetOffset(6), 60);
  EXPECT_EQ(index.AddOffset(70), 7);
  for (int n : {0, 8, -1}) {
    try {
      index.GetOffset(n);
      ADD_FAILURE() << n;
    } catch (const EIndexError& e) {
      EXPECT_EQ(e.Message(), "Error: In valid index value = " + std::to_string(n));
    }
  }
}

TEST(XrefIndexTest, AscendingLabelsAreNeverSorted) {
  WXREFIndex index;
  for (int i = 1; i <= 120; ++i) index.AddXref(std::string("I").append(std::to_string(i)));
  EXPECT_FALSE(index.IsOutOfOrder());
  EXPECT_EQ(index.FindXref("I1"), 1);
  EXPECT_EQ(index.FindXref("I120"), 120);
  EXPECT_EQ(index.FindXref("I121"), 0);
  EXPECT_EQ(index.FindXref(""), 0);
}

TEST(XrefIndexTest, OutOfOrderLabelsAreFoundAfterTheSort) {
  WXREFIndex index;
  const char* labels[] = {"I10", "I2", "X", "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOPR", "I1"};
  for (const char* l : labels) index.AddXref(l);
  index.AddXref(""); // absent: ignored
  EXPECT_EQ(index.Count(), 6);
  EXPECT_TRUE(index.IsOutOfOrder());
  index.SortIfNeeded();
  EXPECT_FALSE(index.IsOutOfOrder());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(index.FindXref(labels[i]), i + 1) << labels[i];
  // Labels sharing their first 16 characters stay apart; a prefix is no match.
  EXPECT_EQ(index.FindXref("ABCDEFGHIJKLMNOP"), 0);
  EXPECT_EQ(index.FindXref("ABCDEFGHIJKLMNOPQR"), 0);
}

TEST(XrefIndexTest, DuplicateLabelsFindOneOfThem) {
  WXREFIndex index;
  index.AddXref("I1");
  index.AddXref("I1");
  index.SortIfNeeded();
  std::int32_t n = index.FindXref("I1");
  EXPECT_TRUE(n == 1 || n == 2);
}

TEST(XrefIndexTest, CompareRejectsAbsentTexts) {
  EXPECT_THROW(CompareXrefText(nullptr, 0, "a", 1), ECompareError);
  EXPECT_EQ(CompareXrefText("ab", 2, "abc", 3), -1);
  EXPECT_EQ(CompareXrefText("b", 1, "a", 1), 1);
  EXPECT_EQ(CompareXrefText("\xE9", 1, "z", 1), 1); // bytes compare unsigned
}

// Parent family link k of an individual as {family, father's relation,
// mother's relation}, empty when there is none.
std::vector<int> ParentLinkAt(const WIndLinks& links, int individual, int k) {
  std::int32_t family = 0;
  std::uint8_t f = 0, m = 0;
  if (!links.ParentFamilyLinkAt(individual, k, family, f, m)) return {};
  return {family, f, m};
}

TEST(IndLinksTest, FirstLinksAndOverflowChains) {
  WIndLinks links(3);
  // Each answers whether it added the link.
  EXPECT_TRUE(links.LinkParentFamily(1, false, 5, 1, 7));
  EXPECT_FALSE(links.LinkParentFamily(1, false, 5, 1, 7)); // no duplicates
  EXPECT_TRUE(links.LinkParentFamily(1, false, 6, 2, 8));
  EXPECT_FALSE(links.LinkParentFamily(1, false, 6, 2, 8));
  EXPECT_TRUE(links.LinkParentFamily(1, true, 6, 3, 9)); // the reader that allows them
  EXPECT_FALSE(links.LinkParentFamily(4, false, 6, 2, 8)); // no such individual
  EXPECT_FALSE(links.LinkParentFamily(2, false, 0, 2, 8)); // no family
  EXPECT_EQ(links.ParentFamilyCount(1), 3);
  EXPECT_EQ(ParentLinkAt(links, 1, 2), (std::vector<int>{6, 2, 8}));
  EXPECT_EQ(ParentLinkAt(links, 1, 4), std::vector<int>{});
  for (int k = 1; k <= 4; ++k) links.LinkSpouseFamily(2, 10 + k);
  links.LinkSpouseFamily(2, 12);
  EXPECT_EQ(links.SpouseFamilyCount(2), 4);
  EXPECT_EQ(links.SpouseFamilyAt(2, 4), 14);
  // Quiet bounds.
  EXPECT_EQ(links.SpouseFamilyAt(2, 0), 0);
  EXPECT_EQ(links.SpouseFamilyAt(2, 5), 0);
  EXPECT_EQ(links.ParentFamilyCount(0), 0);
  EXPECT_EQ(links.ParentFamilyCount(4), 0);
  links.LinkSpouseFamily(4, 1); // ignored
  links.LinkParentFamily(-1, false, 1, 1, 7);
  EXPECT_EQ(links.SpouseFamilyCount(3), 0);
}

} // namespace

TEST(IndLinksTest, LongChainsInterleavedAndReadInAnyOrder) {
  // Two individuals with a hundred spouse families each, linked in turn,
  // every family linked twice (its FAMS line and its HUSB line).
  WIndLinks links(2);
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 1; k <= 100; ++k) {
      links.LinkSpouseFamily(1, k);
      links.LinkSpouseFamily(2, 1000 + k);
      links.LinkParentFamily(1, false, 2000 + k, 1, 7);
    }
  ASSERT_EQ(links.SpouseFamilyCount(1), 100);
  ASSERT_EQ(links.SpouseFamilyCount(2), 100);
  ASSERT_EQ(links.ParentFamilyCount(1), 100);
  for (int k = 100; k >= 1; --k) EXPECT_EQ(links.SpouseFamilyAt(1, k), k);
  for (int k : {1, 100, 2, 50, 51, 3}) {
    EXPECT_EQ(links.SpouseFamilyAt(2, k), 1000 + k);
    EXPECT_EQ(links.ParentFamilyAt(1, k), 2000 + k);
  }
  EXPECT_EQ(links.SpouseFamilyAt(1, 101), 0);
}

TEST(IndLinksTest, LongChainsWithDuplicatesAllowed) {
  // Forty parent families 10, 11, 12, 13, 10, ... linked with duplicates
  // allowed; afterwards a listed family is refused and a new one goes last.
  WIndLinks links(3);
  for (int k = 0; k < 40; ++k) EXPECT_TRUE(links.LinkParentFamily(3, true, 10 + k % 4, 2, 8));
  ASSERT_EQ(links.ParentFamilyCount(3), 40);
  for (int k = 40; k >= 1; --k) EXPECT_EQ(links.ParentFamilyAt(3, k), 10 + (k - 1) % 4) << k;
  EXPECT_FALSE(links.LinkParentFamily(3, false, 12, 1, 7));
  EXPECT_FALSE(links.LinkParentFamily(3, false, 10, 1, 7));
  EXPECT_TRUE(links.LinkParentFamily(3, false, 20, 1, 7));
  EXPECT_TRUE(links.LinkParentFamily(3, true, 20, 3, 9));
  EXPECT_EQ(ParentLinkAt(links, 3, 41), (std::vector<int>{20, 1, 7}));
  EXPECT_EQ(ParentLinkAt(links, 3, 42), (std::vector<int>{20, 3, 9}));
  EXPECT_EQ(ParentLinkAt(links, 3, 43), std::vector<int>{});
  EXPECT_EQ(links.ParentFamilyCount(3), 42);
  EXPECT_EQ(links.ParentFamilyCount(1), 0);
}
