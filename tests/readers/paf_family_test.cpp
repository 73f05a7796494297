// PAF families over generated files of each version: spouses, children in
// link and birth order, the marriage event, sealing, citations and notes,
// and deleted members.
#include <gtest/gtest.h>

#include "tests/readers/paf_fixture.h"

namespace {

using namespace qmtest;

std::vector<std::int32_t> Children(WABSMarriage& m) {
  std::vector<std::int32_t> out;
  for (std::int32_t k = 1; k <= m.GetChildCount(); ++k) out.push_back(m.GetChild(k));
  return out;
}

class PafFamilyTest : public PafSampleTest {};

TEST_P(PafFamilyTest, SpousesChildrenAndBirthOrder) {
  auto f = c_->GetMarriage(1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetHusband(), 1);
  EXPECT_EQ(f->GetWife(), 2);
  EXPECT_EQ(f->GetSpouseCount(), 2);
  // Links name RINs 5, 7 (deleted), 6, 60 (deleted), 8: the deleted ones are
  // skipped and the live ones after them kept. RIN 8 is individual 7.
  EXPECT_EQ(Children(*f), (std::vector<std::int32_t>{5, 6, 7}));
  EXPECT_EQ(f->GetChild(0), 0);
  EXPECT_EQ(f->GetChild(4), 0);
  f->SortChildren(); // born 1852, no date, 1850
  EXPECT_EQ(Children(*f), (std::vector<std::int32_t>{7, 5, 6}));
  f->SortChildren();
  EXPECT_EQ(Children(*f), (std::vector<std::int32_t>{7, 5, 6}));

  auto second = c_->GetMarriage(2); // a wife of -1
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetHusband(), 1);
  EXPECT_EQ(second->GetWife(), 0);
  EXPECT_EQ(second->GetSpouseCount(), 1);
  EXPECT_EQ(second->GetChildCount(), 0);
  EXPECT_EQ(Children(*c_->GetMarriage(6)), (std::vector<std::int32_t>{21, 22, 23, 1})); // RINs 22-24 and 1

  // Filler family 16 (MRIN 22): its husband, RIN 100, is deleted.
  auto filler = c_->GetMarriage(22);
  ASSERT_TRUE(filler);
  EXPECT_EQ(filler->GetHusband(), 0);
  EXPECT_EQ(filler->GetWife(), 98); // RIN 101
  EXPECT_EQ(filler->GetSpouseCount(), 1);
  EXPECT_EQ(Children(*filler), (std::vector<std::int32_t>{99, 100, 101}));
  EXPECT_EQ(c_->GetFather(99), 0);
  EXPECT_EQ(c_->GetMother(99), 98);
}

TEST_P(PafFamilyTest, MarriageEventSealingCitationsAndNote) {
  auto f = c_->GetMarriage(1);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetMarriageDateText(), "10 Jun 1875");
  // PAF 3/4: levels 1 and 3, the accented letter converted from ANSEL once.
  EXPECT_EQ(f->GetMarriagePlaceText(), V() == 5 ? "Salt Lake City, Utah" : "Salt Lake City, Utáh");
  EXPECT_EQ(f->GetMarriageRecordText(), "");
  ASSERT_EQ(f->GetSealingCount(), 1);
  auto sealing = f->GetSealing(1);
  ASSERT_TRUE(sealing);
  EXPECT_EQ(sealing->GetEventDateText(), "1 Jan 1880");
  EXPECT_EQ(sealing->GetEventPlaceText(), "SLAKE");
  EXPECT_TRUE(sealing->GetLDSTempleFlag());
  ASSERT_EQ(f->GetMarriageCitationCount(), 1);
  EXPECT_EQ(f->GetMarriageCitation(1)->GetCitationDetail(), "Marriage page");
  EXPECT_FALSE(f->GetMarriageCitation(2));
  EXPECT_EQ(f->GetMarriageNoteText(), "Family note");

  auto second = c_->GetMarriage(2);
  EXPECT_EQ(second->GetSealingCount(), 0); // a temple but no date
  EXPECT_FALSE(second->GetSealing(1));
  EXPECT_EQ(second->GetMarriageDateText(), "");
  EXPECT_FALSE(second->GetMarriageDate() && second->GetMarriageDate()->HasDate());
  EXPECT_EQ(second->GetMarriageCitationCount(), 0);
  EXPECT_FALSE(second->GetMarriageNote());
  EXPECT_EQ(c_->GetMarriage(7)->GetMarriageNoteText(), "Note of family 1");
}

// The family links read without record objects, as the islands and the
// counts of a whole file read them.
TEST_P(PafFamilyTest, LinksWithoutRecordObjects) {
  std::vector<std::int32_t> parents{99}, spouses{98};
  ASSERT_TRUE(c_->AppendIndividualLinks(1, parents, spouses));
  EXPECT_EQ(parents, (std::vector<std::int32_t>{99, 3, 6})); // appended after what was there
  EXPECT_EQ(spouses, (std::vector<std::int32_t>{98, 1, 2}));
  std::int32_t husband = -1, wife = -1;
  std::vector<std::int32_t> children;
  ASSERT_TRUE(c_->AppendMarriageLinks(1, husband, wife, children));
  EXPECT_EQ(husband, 1);
  EXPECT_EQ(wife, 2);
  EXPECT_EQ(children, (std::vector<std::int32_t>{5, 6, 7})); // link order, deleted RINs 7 and 60 skipped
  children.clear();
  ASSERT_TRUE(c_->AppendMarriageLinks(2, husband, wife, children));
  EXPECT_EQ(husband, 1);
  EXPECT_EQ(wife, 0);
  EXPECT_TRUE(children.empty());
  // Deleted families (MRINs 4 and 5) and numbers outside the counts are no records.
  for (std::int32_t f : {0, 4, 5, c_->GetMarriageCount() + 1}) EXPECT_FALSE(c_->AppendMarriageLinks(f, husband, wife, children)) << f;
  for (std::int32_t i : {0, c_->GetIndividualCount() + 1}) EXPECT_FALSE(c_->AppendIndividualLinks(i, parents, spouses)) << i;
}

INSTANTIATE_TEST_SUITE_P(Versions, PafFamilyTest, ::testing::Values(3, 4, 5));

} // namespace
