// The records of a generated TMG project: the name chosen, prime and other
// events, witnesses, families with their sealings, notes with and without
// sentences, places, sources and citations.
#include <gtest/gtest.h>

#include <string>

#include "model/date.h"
#include "model/settings.h"
#include "readers/tmg/tmg_collection.h"
#include "readers/tmg/tmg_records.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

using namespace qmtest;

const std::string kBirth = TmgDate(1850, 3, 4);
const std::string kDeath = TmgDate(1920, 1, 1);

// Individuals: 1 John (person 10), 2 Mary (11), 3 a witness (12), 4 a person
// with two names neither primary (13), 5 and 6 the christening cases (14,
// 15), 7 a person of five names, two of them primary (16). A deleted record
// comes first, so person and row numbers differ.
TmgProject RecordsProject() {
  TmgProject p;
  p.People = {{99, "M", "N", "", "", "", "", true},
              {10, "M", "N", kBirth, kDeath, " R-10 ", "20261215"},
              {11, "F", "Y"},
              {12, "M"},
              {13, "F"},
              {14, "M", "N", kBirth},
              {15, "M", "N", kBirth},
              {16, "F"}};
  p.Names = {{1, 10, 0, TmgNameText("Smith", "John Henry", "Dr", "Jr"), "name note", true},
             {2, 10, 7, TmgNameText("Smyth", "Jack"), "also note", false, TmgDate(1870, 5, 0), "[P] was also known as [N] <[D]> ([M]/[M1]/[PAR]/[A]/[L]/[FATH]/[P1]/[PO])"},
             {3, 11, 0, TmgNameText("Jones", "Mary"), {}, true},
             {4, 12, 0, TmgNameText("Witt", "Walter"), {}, true},
             {5, 13, 50, TmgNameText("First", "Ann"), {}, false, "", ""},
             {6, 13, 0, TmgNameText("Second", "Ann"), {}, false},
             {7, 14, 0, TmgNameText("Five", "Fred"), {}, true},
             {8, 15, 0, TmgNameText("Six", "Sam"), {}, true},
             {9, 16, 7, TmgNameText("Ay", "Ann"), {}, false},
             {10, 16, 0, TmgNameText("Bee", "Bea"), {}, true},
             {11, 16, 7, TmgNameText("Cee", "Cy"), {}, false},
             {12, 16, 0, TmgNameText("Dee", "Di"), {}, true},
             {13, 16, 7, TmgNameText("Ee", "Eve"), {}, false}};
  p.TagTypes = {{2, "Birth", "[P] was born <[D]> <[L]>"},
                {3, "Death"},
                {4, "Marriage", "[P] married [PO]|[P] and [PO] married"},
                {6, "Burial"},
                {7, "Also known as"},
                {16, "LDS Baptism"},
                {20, "Christening"},
                {24, "Endowment"},
                {32, "Sealing Parent"},
                {33, "Sealing Spouse"},
                {50, "Occupation", "[P] was a worker <[L]>"}};
  auto ev = [&](int recNo, int tag, int per1, int per2, std::string edate, std::string srt, int place = 0,
                TmgMemo foot = {}) { p.Events.push_back({recNo, tag, per1, per2, edate, srt, place, foot}); };
  ev(200, 2, 10, 0, kBirth, TmgDate(1850, 3, 4), 1);
  ev(201, 3, 10, 0, kDeath, TmgDate(1920, 1, 1));
  ev(202, 4, 10, 11, TmgDate(1875, 6, 1), TmgDate(1875, 6, 1), 1, "Married in church");
  ev(203, 50, 10, 0, TmgDate(1880, 0, 0), TmgDate(1880, 1, 1));
  ev(204, 6, 10, 0, TmgDate(1920, 1, 5), TmgDate(1920, 1, 5));
  ev(205, 16, 10, 0, "", TmgDate(1890, 1, 1));
  ev(206, 24, 10, 0, "", TmgDate(1890, 2, 1));
  ev(207, 32, 10, 0, "", TmgDate(1890, 3, 1));
  ev(208, 33, 10, 11, TmgDate(1891, 1, 1), TmgDate(1891, 1, 1));
  ev(209, 3, 10, 0, TmgDate(1900, 1, 1), TmgDate(1900, 1, 1)); // a death that is not the one on record
  ev(210, 50, 11, 0, TmgDate(1885, 0, 0), TmgDate(1885, 1, 1), 1);
  ev(211, 20, 14, 0, TmgDate(1850, 3, 10), TmgDate(1850, 3, 1)); // christening, then the exact birth
  ev(212, 2, 14, 0, kBirth, TmgDate(1850, 3, 2));
  ev(213, 2, 15, 0, kBirth, TmgDate(1850, 3, 1)); // the exact birth first, then a christening
  ev(214, 20, 15, 0, TmgDate(1850, 3, 10), TmgDate(1850, 3, 2));
  p.Places = {{1, "^xLeeds$!&$!&England"}};
  p.Witnesses = {{12, 210, true}, {12, 210, false}, {11, 210, false}, {12, 999, false}, {13, 202, false}};
  p.Citations = {{"E", 202, 300, "page 4"}, {"N", 1, 300, {}}, {"E", 202, 0, {}}};
  p.Sources = {{300, 9, "a$!&b$!&c$!&d$!&e$!&Ann Author$!&g", {}, "The Book", "source text", " Bk "},
               {301, 9, "", "[AUTHOR] and [TITLE]", {}, {}, ""}};
  p.SourceTypes = {{9, "[AUTHOR]<, [TITLE]>"}};
  p.Elements = {{"[AUTHOR]", 6}, {"[TITLE]", 2}};
  p.Relationships = {};
  return p;
}

class TmgRecordsTest : public ::testing::Test {
protected:
  void SetUp() override {
    WOptions::SetOption(WOptions::NameSlash, "F");
    WOptions::SetOption(WOptions::FNValueFlag, "F");
    WOptions::SetOption(WOptions::TMGTagSent, "F");
    c_ = std::make_unique<WTMGCollection>(WriteTmgProject(dir_.Path().string(), RecordsProject()));
    ASSERT_TRUE(c_->Open());
    c_->AfterOpen();
  }
  void TearDown() override {
    for (int o : {WOptions::NameSlash, WOptions::FNValueFlag, WOptions::TMGTagSent})
      WOptions::SetOption(o, WOptions::OptionDefault(o));
  }
  std::unique_ptr<WABSIndividual> Ind(int n) { return c_->GetIndividual(n); }
  static std::vector<std::string> Lines(std::unique_ptr<WABSNote> note) {
    return note ? note->CopyNoteLines() : std::vector<std::string>{"<none>"};
  }
  ScratchDir dir_{"qmtmgrec"};
  std::unique_ptr<WTMGCollection> c_;
};

TEST_F(TmgRecordsTest, IndividualFacts) {
  auto john = Ind(1);
  EXPECT_EQ(john->GetIndividualID(), "10");
  EXPECT_EQ(john->GetCustomID(), "R-10");
  EXPECT_EQ(john->GetAFN(), "");
  EXPECT_EQ(john->GetSex(), 'M');
  EXPECT_EQ(Ind(4)->GetSex(), 'F');
  EXPECT_EQ(Ind(3)->GetSex(), 'M');
  EXPECT_FALSE(john->IsLiving(110));
  EXPECT_TRUE(Ind(2)->IsLiving(0)); // the LIVING mark decides, not the age limit
  ASSERT_TRUE(john->GetChangeDate());
  EXPECT_EQ(john->GetChangeDate()->GetDateText(), "15 Dec 2026");
  EXPECT_EQ(john->GetCreateDate(), nullptr);
  EXPECT_EQ(john->GetIndividualCitationCount(), 0);
  EXPECT_FALSE(john->GetIndividualNote());
}

TEST_F(TmgRecordsTest, NameChoice) {
  auto name = Ind(1)->GetIndividualName();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->GetSurname(), "Smith");
  EXPECT_EQ(name->GetGivenName(), "John Henry");
  EXPECT_EQ(name->GetNamePrefix(), "Dr");
  EXPECT_EQ(name->GetNameSuffix(), "Jr");
  EXPECT_EQ(name->GetNameCitationCount(), 1);
  EXPECT_EQ(name->GetNameNoteText(), "name note");
  EXPECT_EQ(Ind(1)->GetFullNameText(true), "Dr John Henry Smith Jr");
  // The primary name wins; the other goes first among the other events.
  auto aka = Ind(1)->GetVitalEvent(6, 1);
  ASSERT_TRUE(aka);
  EXPECT_EQ(aka->GetEventName(), "Also known as");
  EXPECT_EQ(aka->GetEventDateText(), "May 1870");
  EXPECT_FALSE(aka->GetEventPlace());
  EXPECT_EQ(aka->GetEventNoteText(), "also note");
  // Neither primary: the second name row is the name, the first an event.
  EXPECT_EQ(Ind(4)->GetSurnameText(), "Second");
  ASSERT_EQ(Ind(4)->GetVitalEventCount(6), 1);
  EXPECT_EQ(dynamic_cast<WTMGNameEvent&>(*Ind(4)->GetVitalEvent(6, 1)).GetFullNameText(), "Ann First");
  EXPECT_FALSE(Ind(4)->GetIndividualName()->GetNameNote());
  // The last primary name wins; the names put aside keep the order in which
  // the walk put them aside. Every object of the person chooses alike,
  // also one asked for its events before its name.
  for (int round = 0; round < 2; ++round) {
    auto many = Ind(7);
    if (round == 0) {
      EXPECT_EQ(many->GetSurnameText(), "Dee");
    }
    ASSERT_EQ(many->GetVitalEventCount(6), 4);
    std::vector<std::string> others;
    for (int n = 1; n <= 4; ++n)
      others.push_back(dynamic_cast<WTMGNameEvent&>(*many->GetVitalEvent(6, n)).GetFullNameText());
    EXPECT_EQ(others, (std::vector<std::string>{"Ann Ay", "Cy Cee", "Bea Bee", "Eve Ee"}));
    EXPECT_EQ(many->GetSurnameText(), "Dee");
  }
}

TEST_F(TmgRecordsTest, PrimeAndOtherEvents) {
  auto john = Ind(1);
  EXPECT_EQ(john->GetVitalDatePlaceText(1, 1), "4 Mar 1850, Leeds, England");
  EXPECT_EQ(john->GetVitalDateText(2, 1), "1 Jan 1920");
  EXPECT_EQ(john->GetVitalDateText(4, 1), "5 Jan 1920");
  EXPECT_FALSE(john->GetVitalEvent(3, 1));
  EXPECT_EQ(john->GetVitalEventCount(1), 1);
  EXPECT_EQ(john->GetVitalEvent(1, 1)->GetEventDescription(), "");
  EXPECT_EQ(john->GetVitalEvent(1, 1)->GetEventSecondDateText(), "4 Mar 1850");
  ASSERT_TRUE(john->GetLDSEvent(7));
  EXPECT_EQ(john->GetLDSEvent(7)->GetEventDescription(), "LDS Baptism");
  EXPECT_EQ(john->GetLDSEvent(8)->GetEventDescription(), "Endowment");
  // The sealing to parents is named by its own tag, not by the spouse sealing's.
  EXPECT_EQ(john->GetLDSEvent(9)->GetEventDescription(), "Sealing Parent");
  EXPECT_FALSE(john->GetLDSEvent(10));
  // Other events: the other name, then the events in order that are no
  // prime event, no marriage (tag 4) and no spouse sealing (tag 33).
  ASSERT_EQ(john->GetVitalEventCount(6), 3);
  EXPECT_EQ(john->GetVitalEventCount(6), 3);
  EXPECT_EQ(john->GetVitalEvent(6, 2)->GetEventName(), "Occupation");
  EXPECT_EQ(john->GetVitalEvent(6, 2)->GetEventDateText(), "1880");
  EXPECT_EQ(john->GetVitalEvent(6, 3)->GetEventName(), "Death");
  EXPECT_EQ(john->GetVitalEvent(6, 3)->GetEventDateText(), "1 Jan 1900");
  EXPECT_FALSE(john->GetVitalEvent(6, 4));
  EXPECT_FALSE(john->GetVitalEvent(5, 1));

  // Tag 20 then the exact birth: both are taken.
  auto five = Ind(5);
  EXPECT_EQ(five->GetVitalDateText(1, 1), "4 Mar 1850");
  EXPECT_EQ(five->GetVitalDateText(3, 1), "10 Mar 1850");
  EXPECT_EQ(five->GetVitalEventCount(6), 0);
  // The exact birth first: the christening after it is just another event.
  auto six = Ind(6);
  EXPECT_EQ(six->GetVitalDateText(1, 1), "4 Mar 1850");
  EXPECT_FALSE(six->GetVitalEvent(3, 1));
  ASSERT_EQ(six->GetVitalEventCount(6), 1);
  EXPECT_EQ(six->GetVitalEvent(6, 1)->GetEventName(), "Christening");
}

TEST_F(TmgRecordsTest, Witnesses) {
  auto walter = Ind(3);
  // The primary row is left out; a row whose event is missing stays, with
  // no principal and no description.
  ASSERT_EQ(walter->GetWitnessCount(), 2);
  auto w = walter->GetWitness(1);
  auto lost = walter->GetWitness(2);
  ASSERT_TRUE(w && lost);
  if (w->GetWitnessPrincipal1() == 0) std::swap(w, lost);
  EXPECT_EQ(w->GetWitnessPrincipal1(), 2); // person 11 is individual 2
  EXPECT_EQ(w->GetWitnessPrincipal2(), 0);
  EXPECT_EQ(w->GetEventDescription(), "Occupation: Mary Jones, Leeds, England");
  EXPECT_EQ(w->GetEventDateText(), "1885");
  EXPECT_EQ(w->GetEventSecondDateText(), "1 Jan 1885");
  EXPECT_EQ(lost->GetWitnessPrincipal1(), 0);
  EXPECT_EQ(lost->GetEventDescription(), "");
  EXPECT_FALSE(walter->GetWitness(3));
  // A principal of the witnessed event is not its witness.
  EXPECT_EQ(Ind(2)->GetWitnessCount(), 0);
  // A witness of an event with two principals names each of them once.
  auto ann = Ind(4);
  ASSERT_EQ(ann->GetWitnessCount(), 1);
  auto wedding = ann->GetWitness(1);
  ASSERT_TRUE(wedding);
  EXPECT_EQ(wedding->GetWitnessPrincipal1(), 1);
  EXPECT_EQ(wedding->GetWitnessPrincipal2(), 2);
  EXPECT_EQ(wedding->GetEventDescription(), "Marriage: Dr John Henry Smith Jr, Mary Jones, Leeds, England");
  EXPECT_EQ(wedding->GetEventDateText(), "1 Jun 1875");
}

TEST_F(TmgRecordsTest, FamilyWithSealingCitationsAndNote) {
  ASSERT_EQ(c_->GetMarriageCount(), 1);
  auto f = c_->GetMarriage(1);
  EXPECT_EQ(f->GetHusband(), 1);
  EXPECT_EQ(f->GetWife(), 2);
  EXPECT_EQ(f->GetSpouseCount(), 2);
  EXPECT_EQ(f->GetMarriageDatePlaceText(), "1 Jun 1875, Leeds, England");
  EXPECT_EQ(f->GetMarriageSecondDateText(), "1 Jun 1875");
  EXPECT_EQ(f->GetMarriageNoteText(), "Married in church");
  ASSERT_EQ(f->GetMarriageCitationCount(), 2);
  auto cit = f->GetMarriageCitation(1);
  auto other = f->GetMarriageCitation(2);
  if (!cit->GetCitationSource()) std::swap(cit, other);
  EXPECT_FALSE(other->GetCitationSource()); // MAJSOURCE 0
  EXPECT_EQ(cit->GetCitationDetail(), "");
  ASSERT_TRUE(cit->GetCitationNote());
  EXPECT_EQ(cit->GetCitationNote()->GetNoteText(), "page 4");
  EXPECT_FALSE(f->GetMarriageCitation(3));
  ASSERT_EQ(f->GetSealingCount(), 1);
  auto sealing = f->GetSealing(1);
  EXPECT_EQ(sealing->GetEventDescription(), "Sealing Spouse");
  EXPECT_EQ(sealing->GetEventDateText(), "1 Jan 1891");
  EXPECT_FALSE(f->GetSealing(0));
  EXPECT_FALSE(f->GetSealing(2));
  EXPECT_TRUE(c_->HasLDSSealing(1, 1));
}

TEST_F(TmgRecordsTest, SourcesFromTheirTemplates) {
  ASSERT_EQ(c_->GetSourceCount(), 2);
  auto s = c_->GetSource(1);
  EXPECT_EQ(s->GetSourceAuthor(), "Ann Author");
  EXPECT_EQ(s->GetSourceTitle(), "The Book");
  EXPECT_EQ(s->GetSourcePublication(), ""); // fewer than 15 values
  EXPECT_EQ(s->GetSourceAbbreviation(), "Bk");
  EXPECT_EQ(s->GetSourceRepoNumber(), 0);
  EXPECT_TRUE(s->SourceHasText());
  EXPECT_EQ(s->GetSourceText()->GetNoteText(), "source text");
  EXPECT_FALSE(s->SourceHasNote());
  // The template of the source type: [AUTHOR] is value 6, [TITLE] value 2.
  EXPECT_EQ(s->GetSourceDescription(), "Ann Author, b");
  EXPECT_EQ(s->GetSourceDescriptionNote()->GetNoteText(), "Ann Author, b");
  // A source's own template, and no values: nothing to say.
  auto bare = c_->GetSource(2);
  EXPECT_EQ(bare->GetSourceDescription(), " and ");
  EXPECT_FALSE(bare->GetSourceText());
  EXPECT_FALSE(c_->GetSource(3));
  EXPECT_EQ(c_->GetSubmitter()->GetSubmitterName(), "");
}

TEST_F(TmgRecordsTest, NotesWithAndWithoutSentences) {
  const std::string rule(100, '-');
  auto occupation = [&] { return Ind(1)->GetVitalEvent(6, 2); };
  EXPECT_FALSE(occupation()->EventHasNote());
  EXPECT_EQ(Lines(Ind(1)->GetVitalEvent(6, 3)->GetEventNote()), (std::vector<std::string>{"<none>"}));

  WOptions::SetOption(WOptions::TMGTagSent, "T");
  // Without a place the group is dropped and the sentence ends in a blank.
  EXPECT_EQ(Lines(occupation()->GetEventNote()),
            (std::vector<std::string>{rule, "SENTENCE CONTRUCTION RULE:", "[P] was a worker <[L]>", "",
                                      "Dr John Henry Smith Jr was a worker "}));
  // A tag without a template: the rule, and two empty lines.
  EXPECT_EQ(Lines(Ind(1)->GetVitalEvent(6, 3)->GetEventNote()),
            (std::vector<std::string>{rule, "SENTENCE CONTRUCTION RULE:", "", ""}));
  EXPECT_EQ(Lines(Ind(1)->GetVitalEvent(1, 1)->GetEventNote()),
            (std::vector<std::string>{rule, "SENTENCE CONTRUCTION RULE:", "[P] was born <[D]> <[L]>", "",
                                      "Dr John Henry Smith Jr was born on 4 Mar 1850 in Leeds, England"}));
  EXPECT_EQ(Lines(c_->GetMarriage(1)->GetMarriageNote()), (std::vector<std::string>{"Married in church"}));
  // A memo comes first, then an empty line, then the rule. The name's own
  // note answers [M]; a name has no parents, age or place, and no second
  // principal.
  auto aka = Ind(1)->GetVitalEvent(6, 1);
  EXPECT_EQ(Lines(aka->GetEventNote()),
            (std::vector<std::string>{"also note", "", rule, "SENTENCE CONTRUCTION RULE:",
                                      "[P] was also known as [N] <[D]> ([M]/[M1]/[PAR]/[A]/[L]/[FATH]/[P1]/[PO])", "",
                                      "Dr John Henry Smith Jr was also known as Jack Smyth in May 1870 (also note/also "
                                      "note/////Dr John Henry Smith Jr/an unknown person)"}));
  // An empty SENTENCE memo is the template, not the tag's: one empty
  // section, so the rule and two empty lines.
  EXPECT_EQ(Lines(Ind(4)->GetVitalEvent(6, 1)->GetEventNote()),
            (std::vector<std::string>{rule, "SENTENCE CONTRUCTION RULE:", "", ""}));
}

} // namespace
