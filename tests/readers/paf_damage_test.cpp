// Damaged PAF files: chains that lead back on themselves or run past their
// caps, wild ids, header counts far beyond the file, and every file cut
// short. Each gives empty values or a message, never a crash or a hang.
#include <gtest/gtest.h>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/highlight_group.h"
#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "readers/paf/paf_individual.h"
#include "tests/readers/paf_fixture.h"

namespace {

using namespace qmtest;

// Asks every question a view, list column, report or condition would ask.
void ReadEverything(WABSCollection& c) {
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    auto ind = c.GetIndividual(i);
    ASSERT_TRUE(ind);
    (void)ind->GetNameBirthDeathText();
    (void)ind->GetAgeText();
    (void)ind->GetIndividualCitationsText();
    (void)ind->GetIndividualNoteText();
    (void)ind->GetChangeDateText();
    (void)ind->GetAFN();
    (void)ind->GetCustomID();
    (void)ind->IndividualHasSource();
    (void)ind->IndividualHasNote();
    for (std::int32_t t : {1, 2, 3, 4}) (void)ind->GetVitalDatePlaceText(t, 1);
    for (std::int32_t k = 1; k <= ind->GetVitalEventCount(6); ++k) {
      auto e = ind->GetVitalEvent(6, k);
      ASSERT_TRUE(e);
      (void)e->GetEventName();
      (void)e->GetEventDateText();
      (void)e->GetEventPlaceText();
      (void)e->GetEventNoteText();
      (void)e->GetEventCitationsText();
    }
    for (std::int32_t o = 7; o <= 9; ++o) {
      (void)ind->GetLDSTempleText(o, true);
      (void)ind->GetLDSDateText(o);
      if (auto e = ind->GetLDSEvent(o)) (void)e->GetEventCitationsText();
    }
    (void)c.FamilyGroupText(i);
  }
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f) {
    auto m = c.GetMarriage(f);
    if (!m) continue; // deleted
    (void)m->GetMarriageDatePlaceText();
    (void)m->GetMarriageCitationsText();
    (void)m->GetMarriageNoteText();
    m->SortChildren();
    if (auto s = m->GetSealing(1)) (void)s->GetEventPlaceText();
  }
  for (std::int32_t n = 1; n <= c.GetNoteCount(); ++n) (void)c.GetNote(n)->GetNoteText();
  for (std::int32_t s = 1; s <= c.GetSourceCount(); ++s) {
    auto src = c.GetSource(s);
    ASSERT_TRUE(src);
    (void)src->GetSourceDescription();
    if (auto t = src->GetSourceText()) (void)t->GetNoteText();
    if (auto r = c.GetRepo(src->GetSourceRepoNumber())) {
      (void)r->GetRepoName();
      if (auto a = r->GetRepoAddress()) (void)a->GetAddressText();
    }
  }
  (void)c.GetHeaderInfo();
  if (auto sub = c.GetSubmitter()) (void)sub->GetSubmitterName();
}

// The links read without record objects are those the objects give, for
// every individual and family.
void ExpectLinksAsObjects(WABSCollection& c) {
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    std::vector<std::int32_t> parents, spouses, objectParents, objectSpouses;
    ASSERT_TRUE(c.AppendIndividualLinks(i, parents, spouses)) << i;
    auto ind = c.GetIndividual(i);
    ASSERT_TRUE(ind) << i;
    for (std::int32_t k = 1; k <= ind->GetParentFamilyCount(); ++k) objectParents.push_back(ind->GetParentFamily(k));
    for (std::int32_t k = 1; k <= ind->GetSpouseFamilyCount(); ++k) objectSpouses.push_back(ind->GetSpouseFamily(k));
    EXPECT_EQ(parents, objectParents) << i;
    EXPECT_EQ(spouses, objectSpouses) << i;
  }
  for (std::int32_t f = 0; f <= c.GetMarriageCount() + 1; ++f) {
    std::int32_t husband = 0, wife = 0;
    std::vector<std::int32_t> children, objectChildren;
    auto m = c.GetMarriage(f);
    ASSERT_EQ(c.AppendMarriageLinks(f, husband, wife, children), m != nullptr) << f;
    if (!m) {
      EXPECT_FALSE(c.ReadMarriageCouple(f, husband, wife)) << f;
      continue;
    }
    for (std::int32_t k = 1; k <= m->GetChildCount(); ++k) objectChildren.push_back(m->GetChild(k));
    EXPECT_EQ(husband, m->GetHusband()) << f;
    EXPECT_EQ(wife, m->GetWife()) << f;
    EXPECT_EQ(children, objectChildren) << f;
    // The couple alone, as the father, mother and spouse walks read it.
    std::int32_t coupleHusband = -1, coupleWife = -1;
    ASSERT_TRUE(c.ReadMarriageCouple(f, coupleHusband, coupleWife)) << f;
    EXPECT_EQ(coupleHusband, husband) << f;
    EXPECT_EQ(coupleWife, wife) << f;
  }
}

class PafDamageTest : public ::testing::TestWithParam<int> {
protected:
  int V() const { return GetParam(); }
  std::unique_ptr<WPAFCollection> Open(const PafDamage& d) {
    PafSampleOptions o;
    o.Damage = d;
    sample_ = std::make_unique<PafSample>(MakePafSample(V(), o));
    return files_.Open(sample_->File);
  }
  RecordingMessages messages_;
  PafFiles files_;
  std::unique_ptr<PafSample> sample_;
};

TEST_P(PafDamageTest, CyclesEndEveryChain) {
  auto c = Open({.Cycles = true});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetDeletedIndividualCount(), 3);
  EXPECT_EQ(c->GetDeletedMarriageCount(), 2);
  auto john = c->GetIndividual(1);
  EXPECT_EQ(john->GetIndividualNote()->GetNoteLineCount(), 4); // both pieces once
  EXPECT_EQ(john->GetParentFamilyCount(), 2);
  EXPECT_EQ(john->GetSpouseFamilyCount(), 2);
  EXPECT_EQ(john->GetVitalEvent(EventBirth, 1)->GetEventCitationCount(), 99); // two ids, over and over, to the cap
  EXPECT_EQ(john->GetVitalEventCount(EventOther), V() == 3 ? 0 : 2);
  EXPECT_EQ(john->GetAFN(), "AFN-1");
  if (V() == 5) { EXPECT_EQ(dynamic_cast<WPAFIndividual&>(*john).FindFactText(12), ""); }
  auto f = c->GetMarriage(1);
  EXPECT_EQ(f->GetChildCount(), 3);
  ReadEverything(*c);
  ExpectLinksAsObjects(*c);
}

TEST_P(PafDamageTest, ChainsStopAtTheirCaps) {
  auto c = Open({.PastCaps = true});
  ASSERT_TRUE(c);
  auto single = c->GetIndividual(c->RINToIndex(9));
  EXPECT_EQ(single->GetIndividualCitationCount(), 99);  // of 150
  EXPECT_EQ(single->GetParentFamilyCount(), 16);        // of 20
  EXPECT_EQ(single->GetSpouseFamilyCount(), 255);       // of 300
  EXPECT_EQ(single->GetVitalEventCount(EventOther), V() == 3 ? 0 : 500); // of 600
  EXPECT_EQ(c->GetMarriage(3)->GetChildCount(), 500);   // of 600
  ReadEverything(*c);
  ExpectLinksAsObjects(*c);
}

TEST_P(PafDamageTest, WildIds) {
  auto c = Open({.WildIds = true});
  ASSERT_TRUE(c);
  auto john = c->GetIndividual(1);
  EXPECT_EQ(john->GetIndividualNoteText(), "");
  EXPECT_EQ(c->GetIndividual(3)->GetSurnameText(), "");
  EXPECT_EQ(c->GetIndividual(4)->GetIndividualName()->GetGivenName(), "");
  EXPECT_EQ(c->GetMarriage(1)->GetHusband(), 0);
  EXPECT_EQ(c->GetMarriage(3)->GetChildCount(), 0);
  EXPECT_EQ(c->GetIndividual(2)->GetSpouseFamilyCount(), 0);
  // A link that names no record is kept, but leads to no family.
  EXPECT_EQ(c->GetIndividual(2)->GetParentFamilyCount(), 1);
  EXPECT_EQ(c->GetIndividual(2)->GetParentFamily(1), 0);
  EXPECT_EQ(c->GetFather(2), 0);
  EXPECT_EQ(c->GetIndividual(5)->GetIndividualCitationCount(), 0);
  auto cit = john->GetVitalEvent(EventBirth, 1)->GetEventCitation(2);
  ASSERT_TRUE(cit);
  EXPECT_EQ(cit->GetCitationSource()->GetSourceTitle(), ""); // a source id past the records
  if (V() == 4) { EXPECT_EQ(john->GetVitalEventCount(EventOther), 0); }
  ReadEverything(*c);
  ExpectLinksAsObjects(*c);
}

TEST_P(PafDamageTest, HeaderCountsLargerThanTheFile) {
  auto c = Open({.HugeCounts = true});
  ASSERT_TRUE(c);
  std::int64_t size = static_cast<std::int64_t>(sample_->File.size());
  EXPECT_LE(c->GetIndividualCount(), size / (V() == 5 ? 221 : 298));
  EXPECT_LE(c->GetMarriageCount(), size / (V() == 5 ? 106 : 110));
  EXPECT_EQ(c->GetNoteCount(), 0); // a negative count
  EXPECT_LE(c->GetSourceCount(), size / (V() == 5 ? 507 : 479));
  ReadEverything(*c);
  ExpectLinksAsObjects(*c);
}

// Every 1/64 of each file, and cuts inside the header and the first pages.
TEST_P(PafDamageTest, TruncationSweep) {
  PafSample s = MakePafSample(V());
  std::vector<std::size_t> cuts = {12, 13, 100, 1736, 2048, 4095, 4096, 4097, 8192, 12288, 12289, 20000};
  for (std::size_t k = 1; k < 64; ++k) cuts.push_back(s.File.size() * k / 64);
  for (std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    Bytes part(s.File.begin(), s.File.begin() + static_cast<std::ptrdiff_t>(cut));
    auto c = files_.Open(part, "cut.paf");
    ASSERT_TRUE(c);
    ReadEverything(*c);
  }
}

// The model's analyses run over a PAF file as over a GEDCOM one.
TEST_P(PafDamageTest, ListsIslandsAndConditions) {
  auto c = files_.Open(MakePafSample(V()).File);
  ASSERT_TRUE(c);
  ExpectLinksAsObjects(*c);
  WCollectionAnalysis& analysis = CollectionAnalysis(*c);
  // Families of five (deleted members dropped) and John's family of eight.
  // 159 filler families, John's family with the first filler family, 11 people alone.
  EXPECT_EQ(analysis.GetIslandCount(), 171);
  for (std::int32_t kind = 1; kind <= 68; ++kind) {
    std::unique_ptr<WAttrib> attribute = CreateAttrib(kind, c.get());
    if (!attribute) continue;
    WColSortIterator list(std::string(), c.get(), c->GetIndividualCount());
    list.SortByAttribute(attribute.get(), true);
    EXPECT_NE(list.IndividualAt(1), 0) << kind;
  }
  WHLGroup group(c.get());
  group.SetConditionString("+29:1SMITH");
  group.CalculateHighlights();
  std::int32_t smiths = 0;
  for (std::int32_t i = 1; i <= c->GetIndividualCount(); ++i) smiths += group.IsHighlighted(i) ? 1 : 0;
  EXPECT_EQ(smiths, 5); // John, George, and the three live children of John and Mary
}

INSTANTIATE_TEST_SUITE_P(Versions, PafDamageTest, ::testing::Values(3, 4, 5));

} // namespace
