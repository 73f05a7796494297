// PAF files of the three versions: opening, counts, header rows, submitter,
// record addressing over pages and maps, the RIN translation, and the
// layout faults the reader reports and survives.
#include <gtest/gtest.h>

#include "tests/readers/paf_fixture.h"

namespace {

using namespace qmtest;

// With 160 filler families of five people each this is 819 RINs. Three of them are deleted, so
// live indexes run from 1 to 816.
constexpr std::int32_t kRins = 19 + 5 * 160; // specials, then 160 filler families
// Unlike people, deleted families keep their numbers: the count stays at 165 and a deleted MRIN
// simply yields no record.
constexpr std::int32_t kFamilies = 5 + 160;

// Each test builds its own bytes, because several need special options or patched fields, so no
// shared collection is opened here as PafSampleTest does. messages_ installs itself as the host
// when it is constructed, so it is in place before a test opens a file, and it outlives the
// collections local to the test body.
class PafLayoutTest : public ::testing::TestWithParam<int> {
protected:
  int V() const { return GetParam(); }
  RecordingMessages messages_;
  PafFiles files_;
};

TEST_P(PafLayoutTest, CountsHeaderRowsAndSubmitter) {
  PafSample s = MakePafSample(V());
  auto c = files_.Open(s.File);
  ASSERT_TRUE(c);
  EXPECT_TRUE(messages_.Messages.empty());
  EXPECT_EQ(c->GetFileKind(), FileKindPAF);
  EXPECT_EQ(c->GetIndividualCount(), kRins - 3); // RINs 7, 60 and 100 are deleted
  EXPECT_EQ(c->GetMarriageCount(), kFamilies);   // deleted families still count
  EXPECT_EQ(c->GetNoteCount(), s.NoteCount);
  EXPECT_EQ(c->GetSourceCount(), 40);
  EXPECT_EQ(c->GetPlaceholderText(), "N/A/");
  EXPECT_EQ(c->GetHeaderText(), "");

  std::vector<std::pair<std::string, std::string>> expected;
  if (V() == 5) {
    expected = {{"Source", "PAF"}, {"Oldest Version", "500"}, {"Version", "5.2"}, {"Deleted Individuals", "3"},
                {"Deleted Marriages", "2"}};
  } else {
    expected = {{"Source", "PAF"},           {"Oldest Version", "300"},
                {"Version", V() == 3 ? "300" : "400"}, {"Title", "The Smith Family"},
                {"Print Identifier", "RIN/MRIN"}, {"Deleted Individuals", "3"},
                {"Deleted Marriages", "2"},    {"Verify names", "Yes"},
                {"Exact Match", "No"},         {"Display LDS", "Yes"},
                {"Force Uppercase", "No"},     {"Auto Cap", "Yes"}};
  }
  // Row order is part of the contract: each row is compared with the expected one at the same
  // position, and the size check comes first so that the indexing stays in range.
  std::vector<HeaderRec> rows = c->GetHeaderInfo();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Label, expected[i].first);
    EXPECT_EQ(rows[i].Value, expected[i].second) << rows[i].Label;
    EXPECT_EQ(rows[i].TabStops, "");
  }

  auto sub = c->GetSubmitter();
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->GetSubmitterName(), "Tom Jones"); // PAF 3/4: an empty first part, then the second
  EXPECT_EQ(sub->GetSubmitterAddress1(), "1 Main Street");
  EXPECT_EQ(sub->GetSubmitterAddress2(), "Springfield");
  EXPECT_EQ(sub->GetSubmitterAddress3(), "");
  EXPECT_EQ(sub->GetSubmitterCountry(), V() == 5 ? "É" "cosse" : "USA");
  EXPECT_EQ(sub->GetSubmitterPhone(), "555-0100");
  EXPECT_EQ(sub->GetSubmitterEmail(), V() == 3 ? "" : "tom@example.org");
  EXPECT_EQ(sub->GetSubmitterRecordText(), "");
  EXPECT_FALSE(c->GetFileDateText().empty());
  // The sample is larger than 999 bytes, so its size text must contain a thousands separator.
  EXPECT_NE(c->GetFileSizeText().find(','), std::string::npos);
}

TEST_P(PafLayoutTest, RinTranslationAndFindByID) {
  auto c = files_.Open(MakePafSample(V()).File);
  ASSERT_TRUE(c);
  // Two different answers mean "no person": -1 for a RIN that exists but is deleted, 0 for a
  // number outside 1 to 819. Each deleted RIN moves the later ones down by one, so RIN 59 is index
  // 58, 61 is 59 and 101 is 98.
  struct Case {
    std::int32_t Rin, Index;
  } cases[] = {{0, 0}, {-4, 0}, {1, 1}, {6, 6}, {7, -1}, {8, 7}, {59, 58}, {60, -1}, {61, 59}, {100, -1},
               {101, 98}, {kRins, kRins - 3}, {kRins + 1, 0}};
  for (const Case& k : cases) {
    EXPECT_EQ(c->RINToIndex(k.Rin), k.Index) << k.Rin;
    // Only live RINs have a way back, so the inverse is checked just for positive indexes.
    if (k.Index > 0) { EXPECT_EQ(c->IndexToRIN(k.Index), k.Rin); }
  }
  EXPECT_EQ(c->IndexToRIN(0), 0);
  // kRins - 2 is 817, one past the last live index.
  EXPECT_EQ(c->IndexToRIN(kRins - 2), 0);
  // Unlike RINToIndex, the search by text gives 0 for a deleted RIN too. It also gives 0 for
  // trailing letters, an empty text and a number too large for 32 bits.
  struct Find {
    const char* Id;
    std::int32_t Index;
  } finds[] = {{"12x", 0}, {"0", 0}, {"-3", 0}, {"7", 0}, {"8", 7}, {"1", 1}, {"", 0}, {"99999999999", 0}};
  for (const Find& f : finds) EXPECT_EQ(c->FindIndividualByID(f.Id), f.Index) << f.Id;

  // No phantom people or families outside the counts, no deleted family.
  EXPECT_FALSE(c->GetIndividual(0));
  EXPECT_FALSE(c->GetIndividual(kRins - 2));
  EXPECT_TRUE(c->GetIndividual(kRins - 3));
  EXPECT_EQ(c->GetIndividual(7)->GetIndividualID(), "8");
  for (std::int32_t f : {0, 4, 5, kFamilies + 1}) EXPECT_FALSE(c->GetMarriage(f)) << f;
  EXPECT_TRUE(c->GetMarriage(kFamilies));
  EXPECT_FALSE(c->GetNote(0));
  EXPECT_FALSE(c->GetNote(c->GetNoteCount() + 1));
  EXPECT_FALSE(c->GetSource(41));
}

// Every record of every type is found where the writer put it, over one map
// and with the last pages of individuals and families in a second map.
TEST_P(PafLayoutTest, RecordsAreAddressedWhereTheyLie) {
  for (bool secondMap : {false, true}) {
    SCOPED_TRACE(secondMap ? "two maps" : "one map");
    PafSampleOptions o;
    o.SecondMap = secondMap;
    PafSample s = MakePafSample(V(), o);
    auto c = files_.Open(s.File, secondMap ? "two.paf" : "one.paf");
    ASSERT_TRUE(c);
    // The list depends on the version: PAF 3 has no event records, and only PAF 4 has individual
    // extensions and separate source texts.
    std::vector<int> types = {PafIndividual, PafMarriage, PafNotePiece, PafChildLink, PafCitation, PafSource, PafRepository};
    if (V() != 3) types.insert(types.end(), {PafEvent, PafEventType});
    if (V() == 4) types.insert(types.end(), {PafExtension, PafSourceText});
    // Brings the reader's separate address methods under one signature, so that the same checks
    // run for each type. The default branch stands for PafSourceText, so a type newly added to the
    // list needs its own case here.
    auto offsetOf = [&](int type, std::int32_t n) -> std::int64_t {
      switch (type) {
      case PafIndividual: return c->IndividualRecordOffset(n);
      case PafMarriage: return c->MarriageRecordOffset(n);
      case PafNotePiece: return c->NotePieceOffset(n);
      case PafChildLink: return c->ChildLinkRecordOffset(n);
      case PafCitation: return c->CitationRecordOffset(n);
      case PafSource: return c->SourceRecordOffset(n);
      case PafRepository: return c->RepositoryRecordOffset(n);
      case PafEvent: return c->EventRecordOffset(n);
      case PafEventType: return c->EventTypeRecordOffset(n);
      case PafExtension: return c->IndividualExtensionOffset(n);
      default: return c->SourceTextRecordOffset(n);
      }
    };
    for (int type : types) {
      std::int32_t count = s.Writer.Count(type);
      // With no more than one page of records, the step from one page to the next would go
      // untested. Source texts are exempt from this requirement.
      if (type != PafSourceText) { ASSERT_GT(count, s.Writer.PerPage(type)) << "type " << type << " fills more than one page"; }
      for (std::int32_t n = 1; n <= count; ++n)
        ASSERT_EQ(offsetOf(type, n), s.Writer.RecordOffset(type, n)) << "type " << type << " record " << n;
      // Rounds up to whole pages, then asks for the first record after the last page. For example,
      // 41 records at 20 a page take 3 pages, so record 61 is the one that must give 0.
      std::int32_t pages = (count + s.Writer.PerPage(type) - 1) / s.Writer.PerPage(type);
      EXPECT_EQ(offsetOf(type, pages * s.Writer.PerPage(type) + 1), 0) << type;
      EXPECT_EQ(offsetOf(type, 0), 0);
      EXPECT_EQ(offsetOf(type, -1), 0);
    }
    // Proves that the option really moved the last individual into the second map, which starts at
    // 2^26 bytes, or 8192 pages of 8192 bytes.
    if (secondMap) { EXPECT_GE(s.Writer.RecordOffset(PafIndividual, s.Writer.Count(PafIndividual)), std::int64_t(1) << 26); }
    EXPECT_EQ(NameOf(*c, c->GetIndividualCount()).empty(), false);
    auto last = c->GetIndividual(c->GetIndividualCount())->GetIndividualName();
    // The index is 816 but the name carries RIN 819, so this checks the translation and the
    // addressing together.
    EXPECT_EQ(last->GetGivenName(), "Given" + std::to_string(kRins));
    if (V() == 3) { EXPECT_EQ(c->EventRecordOffset(1), 0); }
  }
}

TEST_P(PafLayoutTest, EmptyDeletedListsGiveAnIdentityMapping) {
  PafSample s = MakePafSample(V());
  // Both 0 and -1 end a list of deleted records, so either one as its first entry means that
  // nothing is deleted. RIN 7 and family 4 then come back as ordinary records, since only the
  // lists marked them as deleted.
  for (std::int32_t first : {0, -1}) {
    // The list heads lie at other offsets in PAF 5 than in PAF 3/4. Each round overwrites the
    // values of the round before.
    Put32(s.File, V() == 5 ? 34 : 26, first);
    Put32(s.File, V() == 5 ? 142 : 38, first);
    auto c = files_.Open(s.File);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetIndividualCount(), kRins);
    EXPECT_EQ(c->RINToIndex(7), 7);
    EXPECT_EQ(c->GetDeletedIndividualCount(), 0);
    EXPECT_EQ(c->GetDeletedMarriageCount(), 0);
    EXPECT_TRUE(c->GetMarriage(4));
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, PafLayoutTest, ::testing::Values(3, 4, 5));

TEST(PafLayout, BadFirstPageByte) {
  for (int v : {4, 5}) {
    SCOPED_TRACE(v);
    RecordingMessages messages;
    PafFiles files;
    // The second map is needed so that one map can be damaged while the other still reads.
    PafSample s = MakePafSample(v, {.SecondMap = true});
    s.File[static_cast<std::size_t>(s.Writer.MapBase(1))] = 0;
    auto c = files.Open(s.File);
    ASSERT_TRUE(c);
    EXPECT_EQ(messages.Messages, std::vector<std::string>{"Problem with first Block"});
    // Map 0 still reads; the records of map 1 are not found.
    EXPECT_EQ(c->GetIndividual(1)->GetIndividualName()->GetSurname(), "Smith");
    std::int32_t last = s.Writer.Count(PafIndividual);
    EXPECT_EQ(c->IndividualRecordOffset(last), 0);
    // The person still exists because the number of individuals does not depend on the maps, but
    // without a record there is no name to return.
    EXPECT_FALSE(c->GetIndividual(c->RINToIndex(last))->GetIndividualName());

    messages.Messages.clear();
    // Map 1 is still damaged from above, so both maps are bad now, yet the message is expected
    // just once. The file still opens, without any record to be found.
    s.File[static_cast<std::size_t>(s.Writer.MapBase(0))] = 3;
    auto none = files.Open(s.File);
    ASSERT_TRUE(none);
    EXPECT_EQ(messages.Messages, std::vector<std::string>{"Problem with first Block"});
    EXPECT_EQ(none->IndividualRecordOffset(1), 0);
  }
}

TEST(PafLayout, Paf4WithoutItsCountsPage) {
  RecordingMessages messages;
  PafFiles files;
  PafSample s = MakePafSample(4);
  for (std::int32_t field : {0, -5, 0x7FFFFFFF, 2}) { // none, negative, past the maps, a page of another type
    SCOPED_TRACE(field);
    // The recorder is shared by all rounds, so it is emptied to let each one prove that it reports
    // the problem itself.
    messages.Messages.clear();
    Put32(s.File, 1736, field);
    // Without the page totals of the header as a floor, nothing is found.
    for (std::size_t i = 2048; i < 2048 + 20; ++i) s.File[i] = 0;
    auto c = files.Open(s.File);
    ASSERT_TRUE(c);
    EXPECT_EQ(messages.Messages, std::vector<std::string>{"Invalid PAF 4 File"});
    // That makes 819 - 1 = 818 rather than the usual 816. People are still handed out, and their
    // methods must answer with nothing instead of failing.
    EXPECT_EQ(c->GetIndividualCount(), kRins - 1); // only the first deleted RIN is marked
    auto ind = c->GetIndividual(1);
    ASSERT_TRUE(ind);
    EXPECT_FALSE(ind->GetIndividualName());
    EXPECT_EQ(ind->GetSpouseFamilyCount(), 0);
    EXPECT_FALSE(ind->GetVitalEvent(EventBirth, 1));
  }
}

TEST(PafLayout, Paf4WithoutMaps) {
  RecordingMessages messages;
  PafFiles files;
  PafSample s = MakePafSample(4);
  // Opening must still succeed, and lookups must answer 0 when there is no map to search.
  Put32(s.File, 190, 0);
  auto c = files.Open(s.File);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->IndividualRecordOffset(1), 0);
  EXPECT_EQ(c->MarriageRecordOffset(1), 0);
}

TEST(PafLayout, PageOfTypeStaysInItsOwnList) {
  // The table has one byte per page giving the page's type. Here type 2 owns pages 1 and 5, and
  // type 3 owns pages 2 and 8191, the last entry of the table.
  std::vector<std::uint8_t> table(8192, 0);
  table[0] = 11;
  table[1] = 2;
  table[2] = 3;
  table[5] = 2;
  table[8191] = 3;
  // One map and types up to 40, which is why map 1 and type 41 below are out of range and give 0.
  WPAFBlockArray d(1, 40);
  d.BuildMapDirectory(0, table.data());
  EXPECT_EQ(d.PageOfType(0, 2, 0), 1);
  EXPECT_EQ(d.PageOfType(0, 2, 1), 5);
  EXPECT_EQ(d.PageOfType(0, 2, 2), 0); // not the next type's first page
  EXPECT_EQ(d.PageOfType(0, 3, 1), 8191);
  // An answer of 0 means "no such page", so page 0 could not be told apart from a miss even if it
  // were listed.
  EXPECT_EQ(d.PageOfType(0, 11, 0), 0); // page 0 is never listed
  EXPECT_EQ(d.PageOfType(1, 2, 0), 0);
  EXPECT_EQ(d.PageOfType(0, 41, 0), 0);
  EXPECT_EQ(d.PageOfType(0, 2, -1), 0);
}

} // namespace
