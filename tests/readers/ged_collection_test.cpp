// The GEDCOM collection and its records over one small hand-written file,
// read with LF, CR LF and CR line breaks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/date.h"
#include "model/family_links.h"
#include "model/marriage.h"
#include "model/host.h"
#include "model/wait.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_individual.h"
#include "readers/gedcom/ged_records.h"

namespace {

std::string ReadFixture() {
  std::ifstream in(std::string(QM_SOURCE_DIR) + "/tests/fixtures/gedcom/family.ged", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string WithBreaks(const std::string& text, const std::string& brk) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += brk;
    else out += c;
  }
  return out;
}

std::string NoteText(std::unique_ptr<WABSNote> note) { return note ? note->GetNoteText() : "<none>"; }

class GedCollectionTest : public ::testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    std::string fixture = ReadFixture();
    ASSERT_FALSE(fixture.empty());
    c_ = WGEDCollection::FromText(WithBreaks(fixture, GetParam()));
    ASSERT_TRUE(c_->Open());
    c_->AfterOpen();
  }
  std::unique_ptr<WGEDCollection> c_;
};

TEST_P(GedCollectionTest, CountsLabelsAndHeader) {
  EXPECT_EQ(c_->GetIndividualCount(), 6); // the record after the trailer is not indexed
  EXPECT_EQ(c_->GetMarriageCount(), 2);
  EXPECT_EQ(c_->GetNoteCount(), 2);
  EXPECT_EQ(c_->GetSourceCount(), 1);
  EXPECT_EQ(c_->GetCharSet(), CharSetANSEL); // "ansel " in lower case with a blank
  EXPECT_EQ(c_->FindIndividualByID("I99"), 0);
  // Labels that share their first 16 characters are different people.
  EXPECT_EQ(c_->FindIndividualByID("LONGLABEL1234567A"), 5);
  EXPECT_EQ(c_->FindIndividualByID("LONGLABEL1234567B"), 6);
  EXPECT_EQ(c_->FindMarriageByID("F2"), 2);
  EXPECT_EQ(c_->FindRepoByID("R1"), 1);
  EXPECT_EQ(c_->FindNoteByID(""), 0);

  std::vector<std::pair<std::string, std::string>> expected = {
      {"Source", "QMTEST"},          {"Source Name", "Quillomar Test"}, {"Source Version", "1.0"},
      {"Source Corp.", "Tarnwick"},  {"Source Address", "1 Main St"},  {"Destination", "ANY"},
      {"Date", "1 JAN 2020 12:34"},  {"File name", "family.ged"},      {"GEDC Version", "5.5"},
      {"GEDC Form", "LINEAGE-LINKED"}, {"Char Set", "ansel"}};
  std::vector<HeaderRec> rows = c_->GetHeaderInfo();
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Label, expected[i].first);
    EXPECT_EQ(rows[i].Value, expected[i].second);
    EXPECT_EQ(rows[i].TabStops, "");
  }
  std::string header = c_->GetHeaderText();
  EXPECT_EQ(header.rfind("0 HEAD", 0), 0u);
  EXPECT_EQ(header.find("0 @SUBM"), std::string::npos);
  if (std::string(GetParam()) != "\r") {
    EXPECT_NE(header.find("\r\n1 SOUR QMTEST\r\n"), std::string::npos);
  }
  EXPECT_EQ(c_->GetPlaceholderText(), "N/A");
}

TEST_P(GedCollectionTest, QuietBoundsOfTheRecordAccessors) {
  for (std::int32_t n : {0, -1, 7, 1000}) EXPECT_FALSE(c_->GetIndividual(n)) << n;
  for (std::int32_t n : {0, 3}) EXPECT_FALSE(c_->GetMarriage(n)) << n;
  for (std::int32_t n : {0, 3}) EXPECT_FALSE(c_->GetNote(n)) << n;
  for (std::int32_t n : {0, 2}) EXPECT_FALSE(c_->GetSource(n)) << n;
  for (std::int32_t n : {0, 2}) EXPECT_FALSE(c_->GetRepo(n)) << n;
  auto john = c_->GetIndividual(1);
  std::int32_t fam = -1, fr = -1, mr = -1;
  EXPECT_FALSE(john->GetParentFamilyRelations(1, fam, fr, mr)); // he has no parents
  EXPECT_FALSE(john->GetVitalEvent(6, 3));
  EXPECT_FALSE(john->GetVitalEvent(5, 1));
  EXPECT_FALSE(john->GetIndividualCitation(0));
  EXPECT_FALSE(john->GetLDSEvent(9));
}

TEST_P(GedCollectionTest, IndividualBasics) {
  auto john = c_->GetIndividual(1);
  EXPECT_EQ(john->GetIndividualID(), "1");
  EXPECT_EQ(john->GetCustomID(), "R-17");
  EXPECT_EQ(john->GetAFN(), "1234-AB");
  EXPECT_EQ(john->GetSex(), 'M');
  EXPECT_EQ(c_->GetIndividual(3)->GetSex(), 'U'); // "1 SEX" without a value
  EXPECT_EQ(c_->GetIndividual(2)->GetSex(), 'F');
  ASSERT_NE(john->GetChangeDate(), nullptr);
  EXPECT_EQ(john->GetChangeDate()->GetYear(), 2001);
  EXPECT_EQ(john->GetCreateDate(), nullptr);
  std::string raw = john->GetIndividualRecordText();
  EXPECT_EQ(raw.rfind("0 @I1@ INDI", 0), 0u);
  EXPECT_NE(raw.find("René" "e"), std::string::npos); // converted from ANSEL
  EXPECT_EQ(raw.find("0 @I2@"), std::string::npos);
  // A second object on the same individual reads the cached distances.
  auto again = c_->GetIndividual(1);
  EXPECT_EQ(again->GetVitalDateText(1, 1), "2 FEB 1851");
}

TEST_P(GedCollectionTest, Names) {
  struct Case {
    std::int32_t individual;
    const char *given, *surname, *prefix, *suffix;
  } cases[] = {
      {1, "John", "Smith", "", " Jr"},
      {2, "Maria", "Doe-Smith", "Dr.", "PhD"}, // GIVN, SURN, NPFX, NSFX win
      {3, "Peter Smith", "", "", ""},
      {4, "Paul", "Smith", "", ""},
  };
  for (const Case& k : cases) {
    auto name = c_->GetIndividual(k.individual)->GetIndividualName();
    ASSERT_TRUE(name) << k.individual;
    EXPECT_EQ(name->GetGivenName(), k.given) << k.individual;
    EXPECT_EQ(name->GetSurname(), k.surname) << k.individual;
    EXPECT_EQ(name->GetNamePrefix(), k.prefix) << k.individual;
    EXPECT_EQ(name->GetNameSuffix(), k.suffix) << k.individual;
  }
  auto name = c_->GetIndividual(1)->GetIndividualName();
  EXPECT_EQ(name->GetNameCitationCount(), 1);
  EXPECT_EQ(name->GetNameCitation(1)->GetCitationDetail(), "p. 4");
  EXPECT_FALSE(name->GetNameCitation(2));
  EXPECT_EQ(NoteText(name->GetNameNote()), "name note");
}

TEST_P(GedCollectionTest, VitalAndOtherEvents) {
  auto john = c_->GetIndividual(1);
  EXPECT_EQ(john->GetVitalEventCount(1), 1);
  auto birth = john->GetVitalEvent(1, 1);
  EXPECT_EQ(birth->GetEventDateText(), "2 FEB 1851"); // the last BIRT line
  EXPECT_EQ(birth->GetEventPlaceText(), "René" "e, France");
  EXPECT_EQ(birth->GetEventPlace()->GetPlaceCitationCount(), 1);
  EXPECT_FALSE(birth->EventHasNote());
  EXPECT_EQ(john->GetVitalDateText(3, 1), "5 FEB 1851");
  EXPECT_EQ(john->GetVitalPlaceText(2, 1), "Paris");
  EXPECT_EQ(john->GetVitalDateText(4, 1), "");
  EXPECT_EQ(john->GetVitalPlaceText(4, 1), "Paris");
  ASSERT_EQ(john->GetVitalEventCount(6), 2);
  auto occu = john->GetVitalEvent(6, 1);
  EXPECT_EQ(occu->GetEventName(), "Occupation");
  EXPECT_EQ(occu->GetEventDescription(), "Occupation");
  EXPECT_EQ(NoteText(occu->GetEventNote()), "Farmer");
  auto even = john->GetVitalEvent(6, 2);
  EXPECT_EQ(even->GetEventName(), "Event");
  EXPECT_EQ(even->GetEventDescription(), "Military");
  EXPECT_EQ(even->GetEventDateText(), "1870");
  EXPECT_EQ(c_->GetIndividual(2)->GetVitalEventCount(1), 0);
  EXPECT_FALSE(c_->GetIndividual(2)->GetVitalEvent(1, 1));
}

TEST_P(GedCollectionTest, LdsOrdinances) {
  auto john = c_->GetIndividual(1);
  auto bapl = john->GetLDSEvent(7);
  ASSERT_TRUE(bapl);
  EXPECT_EQ(bapl->GetEventDateText(), "COMPLETED"); // status word where no date is
  EXPECT_TRUE(bapl->GetLDSTempleFlag());
  EXPECT_EQ(bapl->GetEventPlaceText(), "SLAKE");
  auto endl = john->GetLDSEvent(8);
  EXPECT_EQ(endl->GetEventDateText(), "1 MAY 1900");
  auto place = endl->GetEventPlace();
  ASSERT_TRUE(place); // a nameless place, never none
  EXPECT_EQ(place->GetPlaceName(), "");
  EXPECT_FALSE(endl->GetLDSTempleFlag());
}

TEST_P(GedCollectionTest, NotesAndCitations) {
  auto john = c_->GetIndividual(1);
  // The first NOTE points to N1; the second is inline and added after an
  // empty line. "1 CONC  end": the blank after CONC's own separator is the
  // text's.
  EXPECT_EQ(NoteText(john->GetIndividualNote()),
            "First line\r\nsecond line end\r\n\r\nsecond note continued");
  // "see @N1@" is text, not a pointer.
  EXPECT_EQ(NoteText(c_->GetIndividual(4)->GetIndividualNote()), "see @N1@");
  EXPECT_EQ(NoteText(c_->GetNote(2)), "after empty");
  auto n2 = c_->GetNote(2);
  EXPECT_EQ(n2->GetNoteLineCount(), 1);

  ASSERT_EQ(john->GetIndividualCitationCount(), 2);
  auto cit = john->GetIndividualCitation(1);
  EXPECT_EQ(cit->GetCitationDetail(), "page ü"); // converted by the file's set
  auto source = cit->GetCitationSource();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetSourceTitle(), "Parish Register"); // the later TITL wins
  auto inlineCit = john->GetIndividualCitation(2);
  auto inlineSource = inlineCit->GetCitationSource();
  ASSERT_TRUE(inlineSource);
  EXPECT_EQ(inlineSource->GetSourceTitle(), "Family Bible");
  EXPECT_EQ(inlineSource->GetSourceRecordText(), "");
  EXPECT_EQ(NoteText(inlineCit->GetCitationNote()), "seen in 1990");

  auto* ged = dynamic_cast<WGEDIndividual*>(john.get());
  ASSERT_NE(ged, nullptr);
  std::vector<std::int32_t> sources, notes;
  EXPECT_TRUE(ged->GetIndividualNoteSourceRefs(sources, 10, notes, 10));
  EXPECT_EQ(sources, (std::vector<std::int32_t>{1, 1, 1})); // name, place and record level
  EXPECT_EQ(notes, (std::vector<std::int32_t>{1}));
  EXPECT_TRUE(ged->GetIndividualNoteSourceRefs(sources, 2, notes, 0));
  EXPECT_EQ(sources.size(), 2u);
  EXPECT_TRUE(notes.empty());
}

TEST_P(GedCollectionTest, SourcesRepositoriesSubmitter) {
  auto s = c_->GetSource(1);
  EXPECT_EQ(s->GetSourceAuthor(), "Clerk\r\nSecond clerk");
  EXPECT_EQ(s->GetSourcePublication(), "1900");
  EXPECT_EQ(s->GetSourceCallNumber(), "C-1");
  EXPECT_EQ(s->GetSourceAbbreviation(), "PR");
  EXPECT_EQ(s->GetSourceRepoNumber(), 1);
  EXPECT_TRUE(s->SourceHasRepo());
  EXPECT_EQ(NoteText(s->GetSourceNote()), "source note");
  EXPECT_EQ(NoteText(s->GetSourceText()), "source text");
  EXPECT_EQ(s->GetSourceRecordText().rfind("0 @S1@ SOUR", 0), 0u);

  auto r = c_->GetRepo(1);
  EXPECT_EQ(r->GetRepoName(), "City\rArchive");
  EXPECT_FALSE(r->GetRepoNote());
  auto a = r->GetRepoAddress();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetAddressText(), "5 Archive Rd");
  EXPECT_EQ(a->GetAddressCity(), "Lyon");
  EXPECT_EQ(a->GetAddressCountry(), "France");
  EXPECT_EQ(a->GetAddressPhone(), "");

  auto sub = c_->GetSubmitter();
  ASSERT_TRUE(sub);
  EXPECT_EQ(sub->GetSubmitterName(), "Ann Submitter");
  EXPECT_EQ(sub->GetSubmitterAddress1(), "12 High St");
  EXPECT_EQ(sub->GetSubmitterAddress2(), "Springfield");
  EXPECT_EQ(sub->GetSubmitterAddress3(), "USA");
  EXPECT_EQ(sub->GetSubmitterCountry(), "USA");
  EXPECT_EQ(sub->GetSubmitterPhone(), "555-1234");
  EXPECT_EQ(sub->GetSubmitterEmail(), "ann@example.com");
  EXPECT_EQ(sub->GetSubmitterRecordText().rfind("0 @SUBMITTER1@ SUBM", 0), 0u);
}

TEST_P(GedCollectionTest, FamiliesAndLinks) {
  auto f1 = c_->GetMarriage(1);
  EXPECT_EQ(f1->GetHusband(), 1);
  EXPECT_EQ(f1->GetWife(), 2);
  EXPECT_EQ(f1->GetSpouseCount(), 2);
  EXPECT_EQ(f1->GetChildCount(), 2); // the CHIL that names nobody is ignored
  f1->SortChildren();
  EXPECT_EQ(f1->GetChild(1), 4); // born 1880; Peter has no birth
  EXPECT_EQ(f1->GetChild(2), 3);
  EXPECT_EQ(f1->GetChild(3), 0);
  // The DATE after PLAC under MARR still is the marriage date.
  EXPECT_EQ(f1->GetMarriageDateText(), "10 JUN 1875");
  EXPECT_EQ(f1->GetMarriagePlaceText(), "Lyon");
  EXPECT_EQ(f1->GetMarriageCitationCount(), 1);
  EXPECT_EQ(f1->GetSealingCount(), 1);
  EXPECT_EQ(f1->GetSealing(1)->GetEventDateText(), "1 JAN 1990");
  EXPECT_EQ(NoteText(f1->GetMarriageNote()), "family note");
  EXPECT_EQ(f1->GetMarriageRecordText().rfind("0 @F1@ FAM", 0), 0u);
  auto f2 = c_->GetMarriage(2);
  EXPECT_EQ(f2->GetSpouseCount(), 1);
  EXPECT_EQ(f2->GetSealingCount(), 0);
  EXPECT_FALSE(f2->GetSealing(1));

  auto john = c_->GetIndividual(1);
  ASSERT_EQ(john->GetSpouseFamilyCount(), 2);
  EXPECT_EQ(john->GetSpouseFamily(1), 2); // married 1870, before 1875
  EXPECT_EQ(john->GetSpouseFamily(2), 1);
  EXPECT_TRUE(john->HasNoParents());
  auto peter = c_->GetIndividual(3);
  EXPECT_EQ(peter->GetParentFamilyCount(), 1); // FAMC and CHIL link once
  std::int32_t fam = 0, fr = 0, mr = 0;
  EXPECT_TRUE(peter->GetParentFamilyRelations(1, fam, fr, mr));
  EXPECT_EQ(fam, 1);
  EXPECT_EQ(fr, 1);
  EXPECT_EQ(mr, 7);
  EXPECT_EQ(c_->GetFather(6), 1);
  EXPECT_EQ(c_->GetMother(6), 0);
  EXPECT_EQ(c_->GetFather(5), 0);
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, GedCollectionTest, ::testing::Values("\n", "\r\n", "\r"),
                         [](const auto& info) {
                           std::string p = info.param;
                           return p == "\n" ? std::string("LF") : p == "\r\n" ? std::string("CRLF") : std::string("CR");
                         });

struct CancellingHost : WHost {
  void PumpMessages() override { CancelWait(); }
};

TEST(GedLoadTest, CancelDuringTheScan) {
  CancellingHost host;
  SetHost(&host);
  auto c = WGEDCollection::FromText(ReadFixture());
  EXPECT_FALSE(c->Open());
  SetHost(nullptr);
  // A later cancellable wait clears the flag; the next load then succeeds.
  ShowWaitDialog("Reading.  Please Wait...", false, true);
  HideWaitDialog();
  auto again = WGEDCollection::FromText(ReadFixture());
  EXPECT_TRUE(again->Open());
}

// Cancel pressed part-way through the scan of a big file (at its third
// chance to be pressed): the scan ends there, before most of the file's
// individuals are found, rather than at the end of the phase.
TEST(GedLoadTest, CancelInTheMiddleOfTheScanEndsItThere) {
  std::string text = "0 HEAD\n1 CHAR ASCII\n";
  for (int i = 1; i <= 5000; ++i) text += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME Ann /Lee/\n";
  text += "0 TRLR\n";
  struct CancelAtThirdPump : WHost {
    int Pumps = 0;
    void PumpMessages() override {
      if (++Pumps == 3) CancelWait();
    }
  } host;
  SetHost(&host);
  auto c = WGEDCollection::FromText(text);
  const bool opened = c->Open();
  SetHost(nullptr);
  ClearWaitCancelled();
  EXPECT_FALSE(opened);
  EXPECT_GE(host.Pumps, 3);
  EXPECT_GT(c->GetIndividualCount(), 0);
  EXPECT_LT(c->GetIndividualCount(), 2500);
}

TEST(GedLoadTest, SurnamePrefixBelongsToTheSurname) {
  struct Case {
    const char *lines, *given, *surname;
  } cases[] = {
      {"1 NAME Maria /de MEDICIS/\n2 GIVN Maria\n2 SPFX de\n2 SURN MEDICIS\n", "Maria", "de MEDICIS"},
      {"1 NAME Jan /van der Berg/\n2 SURN Berg\n2 SPFX van der\n", "Jan", "van der Berg"}, // any order
      {"1 NAME Anna /MEDICIS/\n2 SURN MEDICIS\n", "Anna", "MEDICIS"},                     // no prefix
      {"1 NAME Carl /de Vries/\n2 SPFX de\n", "Carl", "de Vries"},                      // no SURN: the slashes
      {"1 NAME /de MEDICIS/ Lorenzo\n2 SPFX de\n2 SURN MEDICIS\n", "Lorenzo", "de MEDICIS"},
  };
  for (const Case& k : cases) {
    auto c = WGEDCollection::FromText(std::string("0 HEAD\n0 @I1@ INDI\n") + k.lines + "0 TRLR\n");
    ASSERT_TRUE(c->Open()) << k.lines;
    c->AfterOpen();
    auto name = c->GetIndividual(1)->GetIndividualName();
    ASSERT_TRUE(name) << k.lines;
    EXPECT_EQ(name->GetGivenName(), k.given) << k.lines;
    EXPECT_EQ(name->GetSurname(), k.surname) << k.lines;
  }
}

TEST(GedLoadTest, SmallAndDamagedFiles) {
  struct Case {
    const char* text;
    int individuals, families;
    std::uint8_t charSet;
  } cases[] = {
      {"0 HEAD\n0 TRLR\n", 0, 0, CharSetANSI},
      {"\xEF\xBB\xBF" "0 HEAD\n0 @I1@ INDI\n1 NAME A\n", 1, 0, CharSetUTF8}, // no trailer, BOM without CHAR
      {"\xEF\xBB\xBF" "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n", 1, 0, CharSetUTF8}, // the mark is believed
      {"no zero digit here", 0, 0, CharSetANSI},
      {"0 HEAD\n1 CHAR UTF-8\n0 @I10@ INDI\n0 @I2@ INDI\n0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @X@\n0 @F2@ FAM", 2, 2,
       CharSetUTF8},
      {"0 HEAD\n0 @I1 INDI\n0 @@ INDI\n0 INDI\n0 TR", 0, 0, CharSetANSI},
      {"0 @I1@ INDI\n1 NAME No /Header/\n0 TRLR\n", 1, 0, CharSetANSI}, // no HEAD: the record still counts
  };
  for (const Case& k : cases) {
    auto c = WGEDCollection::FromText(k.text);
    EXPECT_TRUE(c->Open()) << k.text;
    c->AfterOpen();
    EXPECT_EQ(c->GetIndividualCount(), k.individuals) << k.text;
    EXPECT_EQ(c->GetMarriageCount(), k.families) << k.text;
    EXPECT_EQ(c->GetCharSet(), k.charSet) << k.text;
    for (std::int32_t i = 1; i <= c->GetIndividualCount(); ++i) (void)c->GetDisplayNameAndBirth(i);
  }
  auto c = WGEDCollection::FromText(cases[4].text);
  ASSERT_TRUE(c->Open());
  EXPECT_EQ(c->FindIndividualByID("I2"), 2); // labels out of order are found
  EXPECT_EQ(c->GetMarriage(1)->GetHusband(), 2);
  EXPECT_EQ(c->GetMarriage(1)->GetWife(), 0); // a label that names nobody
}

TEST(GedLoadTest, LevelZeroLinesOfEveryShape) {
  // A record's label is the first pair of '@' from its line's third byte
  // on, its kind the word after that pair; short lines and long ones, with
  // text enough after them to read well past their end.
  struct Case {
    std::string line;
    int individuals, families;
    std::string label; // the individual's, when there is one
  } cases[] = {
      {"0 @I1@ INDI", 1, 0, "I1"},
      {"0\t@I1@\tINDI", 1, 0, "I1"},
      {"0 X @I2@ INDI", 1, 0, "I2"},
      {"0 @" + std::string(20, 'L') + "@ INDI", 1, 0, std::string(20, 'L')},
      {"0 @" + std::string(40, 'L') + "@ INDI", 1, 0, std::string(40, 'L')},
      {"0 @I1@ INDI" + std::string(40, ' '), 1, 0, "I1"},
      {"0 @F1@ FAM", 0, 1, ""},
      {"0 @@ INDI", 0, 0, ""},
      {"0 @I1 INDI", 0, 0, ""},
      {"0 @I1\r@ INDI", 0, 0, ""},
      {"0 @I1@", 0, 0, ""},
      {"0 @A@B@ INDI", 0, 0, ""},
  };
  for (const Case& k : cases) {
    const std::string text = "0 HEAD\n" + k.line + "\n1 NAME " + std::string(60, 'x') + "\n0 TRLR\n" + std::string(80, ' ');
    auto c = WGEDCollection::FromText(text);
    ASSERT_TRUE(c->Open()) << k.line;
    EXPECT_EQ(c->GetIndividualCount(), k.individuals) << k.line;
    EXPECT_EQ(c->GetMarriageCount(), k.families) << k.line;
    if (k.individuals) {
      EXPECT_EQ(c->FindIndividualByID(k.label), 1) << k.line;
    }
  }
}

TEST(GedLoadTest, EveryTextIsConverted) {
  // Names without slashes, date phrases, status words and header rows pass
  // through the file's character set like every other text.
  struct Case {
    const char* charSet;
    const char* accented; // e acute in that set
  } cases[] = {{"ANSEL", "\xE2" "e"}, {"UTF-8", "\xC3\xA9"}, {"ANSI", "\xE9"}};
  for (const Case& k : cases) {
    std::string e = k.accented;
    std::string text = "0 HEAD\n1 SOUR Caf" + e + "\n1 CHAR " + k.charSet + "\n0 @I1@ INDI\n1 NAME Ren" + e +
                       "e Martin\n1 BIRT\n2 DATE (n" + e + "e vers 1850)\n1 BAPL\n2 STAT pr" + e +
                       "vu\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE (" + e + "t" + e +
                       ")\n0 TRLR\n";
    auto c = WGEDCollection::FromText(text);
    ASSERT_TRUE(c->Open()) << k.charSet;
    auto ind = c->GetIndividual(1);
    EXPECT_EQ(ind->GetIndividualName()->GetGivenName(), "René" "e Martin") << k.charSet;
    EXPECT_EQ(ind->GetVitalDateText(1, 1), "(NÉ" "E VERS 1850)") << k.charSet;
    EXPECT_EQ(ind->GetLDSEvent(7)->GetEventDateText(), "PRÉ" "VU") << k.charSet;
    EXPECT_EQ(c->GetMarriage(1)->GetMarriageDateText(), "(ÉTÉ)") << k.charSet;
    EXPECT_EQ(c->GetHeaderInfo().at(0).Value, "Café") << k.charSet;
  }
}

TEST(GedLoadTest, HeaderWalksAndNoteRecordsEndWhereTheyShould) {
  // The header's SOUR walk ends at the level-0 line after it, not in the
  // next record; a note record with an empty first line takes the next line
  // only when it continues the note.
  auto c = WGEDCollection::FromText("0 HEAD\n1 SOUR QM\n2 VERS 2\n0 @I1@ INDI\n1 NAME A /B/\n2 VERS 9\n"
                                    "0 @N1@ NOTE\n1 REFN 17\n0 @N2@ NOTE   \n1 CONC tail\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  std::vector<HeaderRec> rows = c->GetHeaderInfo();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Label, "Source Version");
  EXPECT_EQ(rows[1].Value, "2");
  EXPECT_EQ(NoteText(c->GetNote(1)), "");
  EXPECT_EQ(NoteText(c->GetNote(2)), "tail");
  // A byte-order mark without a header still says UTF-8.
  auto bom = WGEDCollection::FromText("\xEF\xBB\xBF" "0 @I1@ INDI\n1 NAME Ren\xC3\xA9" "e\n");
  ASSERT_TRUE(bom->Open());
  EXPECT_EQ(bom->GetCharSet(), CharSetUTF8);
  EXPECT_EQ(bom->GetIndividual(1)->GetIndividualName()->GetGivenName(), "René" "e");
}

// Every link as the load left it: "I<n> P<parent families> S<spouse
// families>" for each individual, then "F<n> H<husband> W<wife> C<children>".
std::string LinkSummary(WGEDCollection& c) {
  std::string s;
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    auto ind = c.GetIndividual(i);
    s += "I" + std::to_string(i) + " P";
    for (std::int32_t k = 1; k <= ind->GetParentFamilyCount(); ++k) s += std::to_string(ind->GetParentFamily(k));
    s += " S";
    for (std::int32_t k = 1; k <= ind->GetSpouseFamilyCount(); ++k) s += std::to_string(ind->GetSpouseFamily(k));
    s += '|';
  }
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f) {
    auto m = c.GetMarriage(f);
    s += "F" + std::to_string(f) + " H" + std::to_string(m->GetHusband()) + " W" + std::to_string(m->GetWife()) + " C";
    for (std::int32_t k = 1; m->GetChild(k); ++k) s += std::to_string(m->GetChild(k));
    s += '|';
  }
  return s;
}

TEST(GedLoadTest, LinkLinesAreTheLevelOneLinesOfTheirRecords) {
  struct Case {
    std::string text, links;
  } cases[] = {
      // Indented link lines count, as every record walk reads them.
      {"0 HEAD\n0 @I1@ INDI\n  1 FAMS @F1@\n\t1 FAMC @F2@\n0 @F1@ FAM\n0 @F2@ FAM\n0 TRLR\n",
       "I1 P2 S1|F1 H0 W0 C|F2 H0 W0 C1|"},
      // An indented '0' line ends the record's lines without starting a
      // record; an unlabelled level-0 line ends them too.
      {"0 HEAD\n0 @I1@ INDI\n  0 @N1@ NOTE\n1 FAMS @F1@\n0 @F1@ FAM\n1 CHIL @I1@\n", "I1 P1 S|F1 H0 W0 C1|"},
      {"0 HEAD\n0 @I1@ INDI\n0 NOTE\n1 FAMS @F1@\n0 @F1@ FAM\n", "I1 P S|F1 H0 W0 C|"},
      // A link written inside a value, after blanks, is text.
      {"0 HEAD\n0 @I1@ INDI\n1 NOTE a  1 FAMS @F1@\n1 NAME b\t\t1 FAMC @F1@\n0 @F1@ FAM\n", "I1 P S|F1 H0 W0 C|"},
      // CR line breaks, blank lines, and a last line without a break.
      {"0 HEAD\r0 @I1@ INDI\r\r0 @F1@ FAM\r\r  \r1 HUSB @I1@\r1 CHIL @I1@", "I1 P1 S1|F1 H1 W0 C1|"},
      // A labelled first record after a byte-order mark; nothing after the
      // trailer.
      {"\xEF\xBB\xBF" "0 @I1@ INDI\n1 FAMC @F1@\n0 @F1@ FAM\n1 WIFE @I1@\n0 TRLR\n1 CHIL @I1@\n",
       "I1 P1 S1|F1 H0 W1 C1|"},
      // Labels short and long, a pair past the first sixteen bytes of the
      // value, an empty pair, and a line that ends before its pair closes.
      {"0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n1 FAMC       (see) @FAMILY-NUMBER-TWO@\n1 FAMS @@F1@\n"
       "1 FAMS @F1\n1 NOTE @F3@\n0 @F1@ FAM\n0 @FAMILY-NUMBER-TWO@ FAM\n0 @F3@ FAM\n0 @F1@ FAM\n1 CHIL @I1@",
       "I1 P24 S1|F1 H0 W0 C|F2 H0 W0 C1|F3 H0 W0 C|F4 H0 W0 C1|"},
      // Link tags in the header and in other records link nothing.
      {"0 HEAD\n1 FAMS @F1@\n0 @N1@ NOTE\n1 CHIL @I1@\n0 @I1@ INDI\n0 @F1@ FAM\n2 HUSB @I1@\n", "I1 P S|F1 H0 W0 C|"},
  };
  for (const Case& k : cases) {
    auto c = WGEDCollection::FromText(k.text);
    ASSERT_TRUE(c->Open()) << k.text;
    EXPECT_EQ(LinkSummary(*c), k.links) << k.text;
  }
  // Lines and indents of every length, so that breaks, indents and levels
  // fall on every position of the load's blocks of bytes.
  for (const char* brk : {"\n", "\r\n"}) {
    for (size_t pad = 0; pad < 140; ++pad) {
      const std::string b = brk;
      const std::string text = "0 HEAD" + b + "0 @I1@ INDI" + b + "1 NAME " + std::string(pad, 'x') + b +
                               std::string(pad % 3, ' ') + "1 FAMS @F1@" + b + "1 NOTE " + std::string(pad, 'y') +
                               "  1 FAMC @F1@" + b + "0 @F1@ FAM" + b + "1 CHIL @I1@" + b;
      auto c = WGEDCollection::FromText(text);
      ASSERT_TRUE(c->Open());
      EXPECT_EQ(LinkSummary(*c), "I1 P1 S1|F1 H0 W0 C1|") << pad;
    }
  }
}

TEST(GedLoadTest, SpouseFamiliesOrderedByMarriageDate) {
  // I1's families in link order: 1900, undated, 1850; I2 has two undated.
  auto c = WGEDCollection::FromText(
      "0 HEAD\n0 @I1@ INDI\n1 FAMS @F1@\n1 FAMS @F2@\n1 FAMS @F3@\n0 @I2@ INDI\n1 FAMS @F4@\n1 FAMS @F5@\n"
      "0 @F1@ FAM\n1 MARR\n2 DATE 1900\n0 @F2@ FAM\n1 MARR Y\n0 @F3@ FAM\n1 MARR\n2 DATE 1850\n"
      "0 @F4@ FAM\n0 @F5@ FAM\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  for (int pass = 0; pass < 2; ++pass) { // a second call leaves the order alone
    c->AfterOpen();
    auto i1 = c->GetIndividual(1);
    ASSERT_EQ(i1->GetSpouseFamilyCount(), 3);
    EXPECT_EQ(i1->GetSpouseFamily(1), 3);
    EXPECT_EQ(i1->GetSpouseFamily(2), 1);
    EXPECT_EQ(i1->GetSpouseFamily(3), 2);
    auto i2 = c->GetIndividual(2); // two undated families keep the file's order
    EXPECT_EQ(i2->GetSpouseFamily(1), 4);
    EXPECT_EQ(i2->GetSpouseFamily(2), 5);
  }
}

TEST(GedLoadTest, SpouseOrderReadsEachFamilysMarriageDate) {
  // I1 is a spouse in F1..Fn in that order; the family records follow.
  struct Case {
    std::vector<std::string> families;
    std::string order;
  };
  const std::vector<Case> cases = {
      // Equal dates keep their order; days compare as dates, not as text.
      {{"1 MARR\n2 DATE 1900", "1 MARR\n2 DATE 1850", "1 MARR\n2 DATE 1900", "1 MARR\n2 DATE 1850",
        "1 MARR\n2 DATE 10 JAN 1800", "1 MARR\n2 DATE 9 JAN 1800"},
       "6 5 2 4 1 3"},
      // No MARR, a MARR without a date, an empty DATE: all undated, last.
      {{"1 CHIL @I2@", "1 MARR Y", "1 MARR\n2 DATE", "1 MARR\n2 DATE 1800"}, "4 1 2 3"},
      // Dates of other events are not the marriage's.
      {{"1 MARR\n2 DATE 1900", "1 DIV\n2 DATE 1700\n1 MARR\n2 PLAC X", "1 ENGA\n2 DATE 1600",
        "1 MARR\n2 DATE 1890", "1 MARS\n2 DATE 1500"},
       "4 1 2 3 5"},
      // An empty MARR does not hide a later dated one; the DATE is MARR's
      // own sub-line wherever it stands among them, never a deeper line.
      {{"1 MARR\n1 MARR\n2 DATE 1950", "1 MARR\n2 DATE 1900", "1 MARR\n2 PLAC Y\n3 DATE 1700",
        "1 MARR\n2 PLAC Z\n2 DATE 1750"},
       "4 2 1 3"},
  };
  for (const Case& k : cases) {
    std::string text = "0 HEAD\n0 @I1@ INDI\n";
    for (size_t f = 1; f <= k.families.size(); ++f) text += "1 FAMS @F" + std::to_string(f) + "@\n";
    text += "0 @I2@ INDI\n";
    for (size_t f = 1; f <= k.families.size(); ++f)
      text += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I1@\n" + k.families[f - 1] + "\n";
    text += "0 TRLR\n";
    // Fresh, and with every family object made (and its record walked)
    // before the order is made.
    for (bool visitedFirst : {false, true}) {
      auto c = WGEDCollection::FromText(text);
      ASSERT_TRUE(c->Open());
      if (visitedFirst)
        for (std::int32_t f = 1; f <= c->GetMarriageCount(); ++f) (void)c->GetMarriage(f)->GetMarriageDateText();
      c->AfterOpen();
      auto i1 = c->GetIndividual(1);
      std::string order;
      for (std::int32_t n = 1; n <= i1->GetSpouseFamilyCount(); ++n)
        order += (n > 1 ? " " : "") + std::to_string(i1->GetSpouseFamily(n));
      EXPECT_EQ(order, k.order) << text << visitedFirst;
    }
  }
}

TEST(GedLoadTest, SpouseOrderOfDatesOfEveryFormIsTheirDateObjectsOrder) {
  // Marriage dates of every form, plain ones read by their parts beside
  // the others: the order is the stable date order of the date objects
  // the family records give, for the dates in several orders.
  const std::vector<std::string> dates = {
      "1850", "ABT 1850", "BEF 1850", "AFT 1850", "EST 1850", "CAL 1850", "CIR 1850", "INT 1850 (said so)",
      "JAN 1850", "1 JAN 1850", "1 jan 1850", "  2 JAN 1850  ", "BET 1849 AND 1851", "FROM 1850 TO 1860",
      "FROM 1850", "TO 1850", "1850/51", "1 JAN 1849/50", "@#DJULIAN@ 1 JAN 1850", "@#DHEBREW@ 5610",
      "1850 (a phrase)", "(only a phrase)", "sometime", "SOMETIME", "abt jan 1850", "13 JAN 1850", "31 DEC 1849",
      "0", "1 JAN 0", "1850 BC", "BET JAN 1850 AND FEB 1850", "", "ABT", "1850 1851", "1 JAN 1850 ABT"};
  for (size_t rotate = 0; rotate < dates.size(); rotate += 4) {
    std::string text = "0 HEAD\n0 @I1@ INDI\n";
    for (size_t f = 1; f <= dates.size(); ++f) text += "1 FAMS @F" + std::to_string(f) + "@\n";
    for (size_t f = 1; f <= dates.size(); ++f)
      text += "0 @F" + std::to_string(f) + "@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE " +
              dates[(f - 1 + rotate) % dates.size()] + "\n";
    text += "0 TRLR\n";
    auto c = WGEDCollection::FromText(text);
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    std::vector<std::unique_ptr<WABSMarriage>> families;
    std::vector<const WDate*> own;
    for (std::int32_t f = 1; f <= c->GetMarriageCount(); ++f) {
      families.push_back(c->GetMarriage(f));
      WDate* d = families.back()->GetMarriageDate();
      own.push_back(d && d->HasDate() ? d : nullptr);
    }
    std::vector<std::int32_t> expected, order;
    for (std::size_t k : StableDateOrder(own)) expected.push_back(static_cast<std::int32_t>(k + 1));
    auto i1 = c->GetIndividual(1);
    for (std::int32_t n = 1; n <= i1->GetSpouseFamilyCount(); ++n) order.push_back(i1->GetSpouseFamily(n));
    EXPECT_EQ(order, expected) << rotate;
  }
}

TEST(GedLoadTest, RecordWalkEdgeCases) {
  std::string text = "0 HEAD\n0 @I1@ INDI\n  1 NAME Space /Indented/\n\t1 SEX M\n1 BIRT\n   2 DATE 1 JAN 1900\n"
                     "1 NAME Second /Name/\n1 NOTE @N404@\n1 NOTE other text\n";
  for (int i = 0; i < 120; ++i) text += "1 SOUR @S1@\n";
  text += "0 @F1@ FAM\n1 MARR\n2 PLAC Here\n";
  for (int i = 0; i < 120; ++i) text += "2 SOUR @S1@\n";
  text += "0 @S1@ SOUR\n1 TITL T\n0 TRLR\n";
  auto c = WGEDCollection::FromText(text);
  ASSERT_TRUE(c->Open());
  auto ind = c->GetIndividual(1);
  EXPECT_EQ(ind->GetSex(), 'M'); // indented lines read like the others
  EXPECT_EQ(ind->GetVitalDateText(1, 1), "1 JAN 1900");
  EXPECT_EQ(ind->GetIndividualName()->GetSurname(), "Indented"); // the first NAME
  // The first NOTE points nowhere: no note, whatever the others hold.
  EXPECT_FALSE(ind->GetIndividualNote());
  EXPECT_EQ(ind->GetIndividualCitationCount(), 99);
  EXPECT_TRUE(ind->GetIndividualCitation(99));
  EXPECT_FALSE(ind->GetIndividualCitation(100));
  auto fam = c->GetMarriage(1);
  EXPECT_EQ(fam->GetMarriageCitationCount(), 99);
  EXPECT_EQ(fam->GetMarriageDateText(), "");
  EXPECT_EQ(fam->GetMarriagePlaceText(), "Here");
}

TEST(GedLoadTest, TagDistancesBeyondTheirWidth) {
  // A birth far down a huge record is still found (the distance would wrap).
  // Two such records, visited in turn: the lines each first visit found are
  // the ones every later visit of that individual reads.
  std::string text = "0 HEAD\n";
  for (int n = 1; n <= 2; ++n) {
    text += "0 @I" + std::to_string(n) + "@ INDI\n1 NAME A /B" + std::to_string(n) + "/\n";
    for (int i = 0; i < 3000; ++i) text += "1 NOTE padding line number " + std::to_string(i) + "\n";
    text += "1 BIRT\n2 DATE " + std::to_string(n) + " JAN 1900\n1 SEX " + (n == 1 ? "F" : "M") + "\n";
  }
  text += "0 TRLR\n";
  auto c = WGEDCollection::FromText(text);
  ASSERT_TRUE(c->Open());
  for (int pass = 0; pass < 3; ++pass) {
    for (int n = 1; n <= 2; ++n) {
      auto ind = c->GetIndividual(n);
      EXPECT_EQ(ind->GetVitalDateText(1, 1), std::to_string(n) + " JAN 1900");
      EXPECT_EQ(ind->GetSex(), n == 1 ? 'F' : 'M');
      EXPECT_EQ(ind->GetIndividualName()->GetSurname(), "B" + std::to_string(n));
    }
  }
}

} // namespace
