// Loading a generated TMG project: the chooser's branch, the project
// prefix, the header rows, cancelling, and the families rebuilt from
// marriage events and parent links.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/collection.h"
#include "model/host.h"
#include "model/settings.h"
#include "model/wait.h"
#include "readers/reader_chooser.h"
#include "readers/tmg/tmg_collection.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

using namespace qmtest;

// People by row (PER_NO = 99 + row; a deleted record comes first, so PER_NO,
// record and row numbers all differ).
TmgProject FamilyProject() {
  TmgProject p;
  p.People.push_back({999, "M", "N", "", "", "", "", true});
  const char* sexes = "MFMFMFUUUMMFMMFMMFMMMM";
  for (int row = 1; sexes[row - 1]; ++row) p.People.push_back({99 + row, std::string(1, sexes[row - 1])});
  for (const TmgPerson& x : p.People)
    if (!x.Deleted) p.Names.push_back({x.PerNo, x.PerNo, 0, TmgNameText("P" + std::to_string(x.PerNo), "Given"), {}, true});
  auto marriage = [&](int tag, int per1, int per2) {
    p.Events.push_back({static_cast<int>(p.Events.size()) + 500, tag, per1, per2, TmgDate(1900, 1, 1), TmgDate(1900, 1, 1)});
  };
  marriage(4, 101, 100);  // f1: woman first
  marriage(26, 102, 103); // f2: man first
  marriage(27, 0, 104);   // f3: a man alone
  marriage(28, 0, 105);   // f4: a woman alone
  marriage(4, 106, 107);  // f5: both of unknown sex
  marriage(4, 108, 109);  // f6: unknown sex and a man
  marriage(4, 113, 114);  // f7 and f8: one couple married twice
  marriage(4, 113, 114);
  marriage(4, 0, 0);      // no principal: no family
  marriage(4, 555, 0);    // f9: a principal who is not in the people table
  marriage(23, 116, 117); // an engagement
  marriage(2, 100, 0);    // a birth: no family
  auto link = [&](int child, int parent, int type) { p.Relationships.push_back({child, parent, type}); };
  link(119, 100, 79); // child of f1
  link(119, 101, 90);
  link(112, 110, 79); // parents never married
  link(112, 111, 90);
  link(115, 113, 79); // child of the couple married twice
  link(115, 114, 90);
  link(118, 116, 83); // child of the engaged couple
  link(118, 117, 91);
  link(120, 104, 81); // child of the man married alone
  link(121, 100, 96); // a type that takes no part in families
  link(121, 777, 79); // a parent who is not in the people table
  return p;
}

class TmgCollectionTest : public ::testing::Test {
protected:
  std::unique_ptr<WTMGCollection> Load(const TmgProject& p, const TmgWriteOptions& o = {}) {
    auto c = std::make_unique<WTMGCollection>(WriteTmgProject(dir_.Path().string(), p, o));
    EXPECT_TRUE(c->Open());
    c->AfterOpen();
    return c;
  }
  void TearDown() override { WOptions::SetOption(WOptions::TMGEngage, "F"); }
  ScratchDir dir_{"qmtmgcoll"};
};

struct FamilyExpect {
  std::int32_t husband, wife;
  std::vector<std::int32_t> children;
};

void ExpectFamilies(WTMGCollection& c, const std::vector<FamilyExpect>& families) {
  ASSERT_EQ(c.GetMarriageCount(), static_cast<std::int32_t>(families.size()));
  for (std::size_t i = 0; i < families.size(); ++i) {
    auto f = c.GetMarriage(static_cast<std::int32_t>(i + 1));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetHusband(), families[i].husband) << "family " << i + 1;
    EXPECT_EQ(f->GetWife(), families[i].wife) << "family " << i + 1;
    std::vector<std::int32_t> children;
    for (std::int32_t k = 1; k <= f->GetChildCount(); ++k) children.push_back(f->GetChild(k));
    EXPECT_EQ(children, families[i].children) << "family " << i + 1;
    // The walks' call straight to the tables gives the same.
    std::int32_t husband = -1, wife = -1;
    children.clear();
    ASSERT_TRUE(c.AppendMarriageLinks(static_cast<std::int32_t>(i + 1), husband, wife, children));
    EXPECT_EQ(husband, families[i].husband) << "family " << i + 1;
    EXPECT_EQ(wife, families[i].wife) << "family " << i + 1;
    EXPECT_EQ(children, families[i].children) << "family " << i + 1;
    // And the couple alone, as the father, mother and spouse walks read it.
    husband = wife = -1;
    ASSERT_TRUE(c.ReadMarriageCouple(static_cast<std::int32_t>(i + 1), husband, wife));
    EXPECT_EQ(husband, families[i].husband) << "family " << i + 1;
    EXPECT_EQ(wife, families[i].wife) << "family " << i + 1;
  }
  std::int32_t husband = 0, wife = 0;
  std::vector<std::int32_t> none;
  EXPECT_FALSE(c.AppendMarriageLinks(0, husband, wife, none));
  EXPECT_FALSE(c.AppendMarriageLinks(static_cast<std::int32_t>(families.size()) + 1, husband, wife, none));
  EXPECT_FALSE(c.ReadMarriageCouple(0, husband, wife));
  EXPECT_FALSE(c.ReadMarriageCouple(static_cast<std::int32_t>(families.size()) + 1, husband, wife));
  // Every individual's parent and spouse families, as its record lists them.
  for (std::int32_t n = 1; n <= c.GetIndividualCount(); ++n) {
    auto person = c.GetIndividual(n);
    ASSERT_TRUE(person);
    std::vector<std::int32_t> parents, spouses, fastParents, fastSpouses;
    for (std::int32_t k = 1; k <= person->GetParentFamilyCount(); ++k) parents.push_back(person->GetParentFamily(k));
    for (std::int32_t k = 1; k <= person->GetSpouseFamilyCount(); ++k) spouses.push_back(person->GetSpouseFamily(k));
    ASSERT_TRUE(c.AppendIndividualLinks(n, fastParents, fastSpouses));
    EXPECT_EQ(fastParents, parents) << "individual " << n;
    EXPECT_EQ(fastSpouses, spouses) << "individual " << n;
  }
  EXPECT_FALSE(c.AppendIndividualLinks(c.GetIndividualCount() + 1, none, none));
}

TEST_F(TmgCollectionTest, FamiliesRebuiltFromMarriagesAndLinks) {
  auto c = Load(FamilyProject());
  EXPECT_EQ(c->GetIndividualCount(), 22);
  // Individual n is person 99 + n; husband and wife by sex, children whose
  // two links name a married couple, then one-parent families.
  ExpectFamilies(*c, {
                         {1, 2, {20}},  // F/M: the man is the husband
                         {3, 4, {}},    // M/F
                         {5, 0, {21}},  // 0/M: husband only; his child without a mother joins
                         {0, 6, {}},    // 0/F: wife only
                         {7, 8, {}},    // U/U: in the order given
                         {10, 9, {}},   // U/M: the man is the husband
                         {14, 15, {16}}, // the first of two marriages of one couple
                         {14, 15, {}},
                         {0, 0, {}},    // a principal not in the people table
                         {11, 0, {13}}, // one-parent families, fathers' first
                         {17, 0, {19}},
                         {0, 12, {13}},
                         {0, 18, {19}},
                     });
  auto child = c->GetIndividual(20);
  std::int32_t family, father, mother;
  ASSERT_TRUE(child->GetParentFamilyRelations(1, family, father, mother));
  EXPECT_EQ(family, 1);
  EXPECT_EQ(father, 1); // PTYPE 79
  EXPECT_EQ(mother, 7); // PTYPE 90
  auto alone = c->GetIndividual(21);
  ASSERT_TRUE(alone->GetParentFamilyRelations(1, family, father, mother));
  EXPECT_EQ(family, 3);
  EXPECT_EQ(father, 2); // PTYPE 81
  EXPECT_EQ(mother, 0);
  auto both = c->GetIndividual(13);
  EXPECT_EQ(both->GetParentFamilyCount(), 2);
  EXPECT_EQ(c->GetIndividual(22)->GetParentFamilyCount(), 0); // PTYPE 96 is ignored
  EXPECT_EQ(c->GetIndividual(14)->GetSpouseFamilyCount(), 2);
  EXPECT_EQ(c->GetIndividual(11)->GetSpouseFamilyCount(), 1);
  auto m = c->GetMarriage(1);
  EXPECT_FALSE(m->HasNoMarriageEvent());
  EXPECT_TRUE(c->GetMarriage(10)->HasNoMarriageEvent());
  EXPECT_EQ(c->GetFather(20), 1);
  EXPECT_EQ(c->GetMother(20), 2);
}

TEST_F(TmgCollectionTest, EngagementsMakeFamiliesOnlyWhenAsked) {
  WOptions::SetOption(WOptions::TMGEngage, "T");
  auto c = Load(FamilyProject());
  ASSERT_EQ(c->GetMarriageCount(), 12);
  auto engaged = c->GetMarriage(10);
  EXPECT_EQ(engaged->GetHusband(), 17);
  EXPECT_EQ(engaged->GetWife(), 18);
  ASSERT_EQ(engaged->GetChildCount(), 1);
  EXPECT_EQ(engaged->GetChild(1), 19);
  std::int32_t family, father, mother;
  ASSERT_TRUE(c->GetIndividual(19)->GetParentFamilyRelations(1, family, father, mother));
  EXPECT_EQ(family, 10);
  EXPECT_EQ(father, 3); // PTYPE 83
  EXPECT_EQ(mother, 8); // PTYPE 91
}

TEST_F(TmgCollectionTest, ChooserOpensAcceptedVersionsWithAnyLineEnd) {
  TmgProject p = FamilyProject();
  for (const char* end : {"\r\n", "\n", "\r"}) {
    ScratchDir dir("qmtmgchoose");
    TmgWriteOptions o;
    o.LineEnd = end;
    o.FirstLine = "TMG Version 4.0d";
    std::string reason = "untouched";
    auto c = OpenCollectionForFile(WriteTmgProject(dir.Path().string(), p, o), reason);
    ASSERT_TRUE(c);
    EXPECT_EQ(reason, "untouched");
    EXPECT_EQ(c->GetFileKind(), 5);
    EXPECT_EQ(c->GetIndividualCount(), 0); // nothing is read before the load
    ASSERT_TRUE(c->Open());
    EXPECT_EQ(c->GetIndividualCount(), 22);
    EXPECT_EQ(c->GetHeaderInfo()[1].Value, "4.0d");
  }
  ScratchDir dir("qmtmgchoose");
  TmgWriteOptions o;
  o.FirstLine = "TMG Version 4.0b";
  std::string reason;
  EXPECT_FALSE(OpenCollectionForFile(WriteTmgProject(dir.Path().string(), p, o), reason));
  EXPECT_EQ(reason, "Unsupported TMG database version");
}

TEST_F(TmgCollectionTest, PrefixAndUpperCaseFileNames) {
  EXPECT_EQ(WTMGCollection::ProjectPrefix("/x/ab_cd_ef.tmg"), "abcde");
  EXPECT_EQ(WTMGCollection::ProjectPrefix("/x/longprojectname.tmg"), "longpro");
  EXPECT_EQ(WTMGCollection::ProjectPrefix("a_.tmg"), "a");
  TmgWriteOptions o;
  o.BaseName = "ab_cd_ef";
  o.UpperCaseNames = true;
  auto c = Load(FamilyProject(), o);
  EXPECT_TRUE(std::filesystem::exists(dir_.Path() / "ABCDE__$.DBF"));
  EXPECT_EQ(c->GetPrefix(), "abcde");
  EXPECT_EQ(c->GetIndividualCount(), 22);
  EXPECT_EQ(c->GetMarriageCount(), 13);
}

TEST_F(TmgCollectionTest, HeaderRowsAndFixedTexts) {
  auto c = Load(FamilyProject());
  EXPECT_EQ(c->GetFileSizeText(), "N/A");
  EXPECT_EQ(c->GetPlaceholderText(), "N/A");
  EXPECT_EQ(c->GetHeaderText(), "");
  EXPECT_FALSE(c->GetFileDateText().empty());
  EXPECT_EQ(c->GetNoteCount(), 0);
  EXPECT_FALSE(c->GetNote(1));
  EXPECT_FALSE(c->GetRepo(1));
  EXPECT_EQ(c->FindIndividualByID("100"), 0);
  EXPECT_FALSE(c->GetIndividual(0));
  EXPECT_FALSE(c->GetIndividual(23));
  EXPECT_FALSE(c->GetMarriage(-1));
  auto rows = c->GetHeaderInfo();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].Label, "File Type");
  EXPECT_EQ(rows[0].Value, "The Master Genealogist");
  EXPECT_EQ(rows[1].Value, "4.0");
  EXPECT_EQ(rows[2].Value, "Records\tAvg/Per\tFile Size");
  EXPECT_EQ(rows[2].TabStops, "60,120,180");
  // 23 records of 93 bytes after 8 descriptors: 32 x 8 + 1 + 23 x 93 + the end mark.
  EXPECT_EQ(rows[3].Label, "People file");
  EXPECT_EQ(rows[3].Value, "22\t-\t2,397\t");
  EXPECT_EQ(rows[4].Label, "Names file");
  EXPECT_EQ(rows[4].Value.substr(0, 8), "22\t1.00\t");
  EXPECT_EQ(rows[6].Label, "Events file");
  EXPECT_EQ(rows[6].Value.substr(0, 8), "12\t0.55\t");
  std::vector<std::string> labels;
  for (std::size_t i = 3; i < rows.size(); ++i) labels.push_back(rows[i].Label);
  EXPECT_EQ(labels, (std::vector<std::string>{"People file", "Names file", "Witnesses file", "Events file",
                                              "Places file", "Relationships file", "Citations file",
                                              "Sources file"}));
}

// Cancels the load from inside the message pump, as the wait window's
// Cancel button would.
class CancellingHost : public WHost {
public:
  void PumpMessages() override { CancelWait(); }
};

TEST_F(TmgCollectionTest, CancelStopsTheLoadAndALeftFlagDoesNot) {
  std::string path = WriteTmgProject(dir_.Path().string(), FamilyProject());
  CancellingHost host;
  SetHost(&host);
  WTMGCollection cancelled(path);
  EXPECT_FALSE(cancelled.Open());
  SetHost(nullptr);
  EXPECT_TRUE(WaitCancelled());
  // The flag the cancelled load left must not end the next one.
  WTMGCollection next(path);
  EXPECT_TRUE(next.Open());
  EXPECT_EQ(next.GetMarriageCount(), 13);
}

} // namespace
