// A GEDCOM 7 file as far as the model shows it: UTF-8 without a mark or a
// CHAR line, shared notes, date phrases, calendar words and @VOID@; and a
// dual year on its own.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "model/collection.h"
#include "model/date.h"
#include "model/records.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_individual.h"
#include "readers/reader_chooser.h"

namespace {

std::string NoteText(const std::unique_ptr<WABSNote>& note) { return note ? note->GetNoteText() : "<none>"; }

// Each test gets its own freshly opened collection, held through the abstract type, so these tests
// ask for nothing beyond what the model offers.
class Gedcom7Test : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    // The reader is picked by the chooser rather than named, so the fixture must also be
    // recognised as a file it can open. The path starts from the source directory macro and does
    // not depend on where the tests are run.
    c_ = OpenCollectionForFile(std::string(QM_SOURCE_DIR) + "/tests/fixtures/gedcom/gedcom7.ged", reason);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the
    // collection without checking it again.
    ASSERT_TRUE(c_) << reason;
    ASSERT_TRUE(c_->Open());
    c_->AfterOpen();
  }
  std::unique_ptr<WABSCollection> c_;
};

TEST_F(Gedcom7Test, Utf8AndSharedNoteRecords) {
  EXPECT_EQ(c_->GetCharSet(), CharSetUTF8);
  EXPECT_EQ(c_->GetIndividualCount(), 2);
  EXPECT_EQ(c_->GetMarriageCount(), 1);
  EXPECT_EQ(c_->GetNoteCount(), 5); // the SNOTE records
  EXPECT_EQ(c_->GetSourceCount(), 1);
  // The person object is a temporary that is gone after this statement, so the name has to stay
  // usable without it.
  auto name = c_->GetIndividual(1)->GetIndividualName();
  EXPECT_EQ(name->GetGivenName(), "Łukasz");
  EXPECT_EQ(name->GetSurname(), "Wiśniewski");
  // A line break within a note comes back as CR LF, which is why the expected text spells out both
  // characters.
  EXPECT_EQ(NoteText(c_->GetNote(1)), "Shared note one\r\nsecond line");
  EXPECT_EQ(NoteText(c_->GetNote(2)), "Zażółć gęślą jaźń");
  EXPECT_EQ(NoteText(c_->GetNote(3)), "Third shared note");
  EXPECT_EQ(NoteText(c_->GetNote(5)), "The source's note");
}

TEST_F(Gedcom7Test, SharedNotePointersAreFollowedAsNotePointers) {
  auto ind = c_->GetIndividual(1);
  EXPECT_EQ(ind->GetIndividualNoteText(), "Zażółć gęślą jaźń");
  EXPECT_TRUE(ind->IndividualHasNote());
  auto birth = ind->GetVitalEvent(EventBirth, 1);
  ASSERT_TRUE(birth);
  EXPECT_EQ(NoteText(birth->GetEventNote()), "Shared note one\r\nsecond line");
  auto citation = ind->GetIndividualCitation(1);
  ASSERT_TRUE(citation);
  EXPECT_EQ(citation->GetCitationDetail(), "p. 12");
  // Each pointer has a note of its own, so none can be read for another.
  EXPECT_EQ(NoteText(citation->GetCitationNote()), "The citation's note");
  // The source is reached through the citation, so this follows two pointers in a row: the
  // citation's to its source record, then that record's own to a shared note.
  auto source = citation->GetCitationSource();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetSourceTitle(), "Parish register");
  EXPECT_EQ(NoteText(source->GetSourceNote()), "The source's note");
  EXPECT_EQ(c_->GetMarriage(1)->GetMarriageNoteText(), "Third shared note");
  // @VOID@ points to nothing: no note, no parents, no child.
  EXPECT_EQ(c_->GetIndividual(2)->GetIndividualNoteText(), "");
  // The yes-or-no answer has to agree with the text: a pointer to nothing must not count as having
  // a note.
  EXPECT_FALSE(c_->GetIndividual(2)->IndividualHasNote());
  EXPECT_EQ(ind->GetParentFamilyCount(), 0);
  EXPECT_EQ(c_->GetMarriage(1)->GetChildCount(), 0);
  // People are named by their number in the file, and 0 stands for nobody. The void child beside
  // them must not disturb the two real pointers of the same family.
  EXPECT_EQ(c_->GetMarriage(1)->GetHusband(), 1);
  EXPECT_EQ(c_->GetMarriage(1)->GetWife(), 2);
}

TEST_F(Gedcom7Test, DatePhrasesAndCalendarWords) {
  auto ind = c_->GetIndividual(1);
  // A phrase stands beside its date in its own letters; alone, it is the
  // date's text.
  EXPECT_EQ(ind->GetVitalDateText(EventDeath, 1), "HEBREW 8 NSN 5200 (This is some text)");
  EXPECT_EQ(ind->GetVitalDateText(EventBurial, 1), "(Sometime after the war)");
  auto birth = ind->GetVitalEvent(EventBirth, 1);
  ASSERT_TRUE(birth);
  // The date is a bare pointer that the test does not free, so the event is held in a variable for
  // as long as the date is read.
  const WDate* born = birth->GetEventDate();
  ASSERT_TRUE(born);
  // The calendar word stays in the text and is also understood: the parsed part carries the Julian
  // calendar and the year is 1401.
  EXPECT_EQ(born->GetDateText(), "JULIAN 1401");
  EXPECT_TRUE(born->IsParsed());
  EXPECT_EQ(born->FirstPart().Calendar, WDate::CalendarJulian);
  EXPECT_EQ(born->GetYear(), 1401);
  auto married = c_->GetMarriage(1);
  EXPECT_EQ(married->GetMarriageDateText(), "FRENCH_R 1 VEND 10");
  ASSERT_TRUE(married->GetMarriageDate());
  // Year and month are counted in the date's own calendar and not converted: 1 VEND 10 gives year
  // 10 and month 1, not a year in the 1800s.
  EXPECT_EQ(married->GetMarriageDate()->GetYear(), 10);
  EXPECT_EQ(married->GetMarriageDate()->GetMonth(), 1);
  // BCE reads as B.C. does: shown as written, sorted by its text.
  EXPECT_EQ(c_->GetIndividual(2)->GetVitalDateText(EventBirth, 1), "3 MAR 1405 BCE");
}

// A shared note is followed under every structure whose note is shown (a
// repository's is read by nothing), each pointing to a note of its own so
// that none can be read for another.
TEST(Gedcom7SharedNotes, EveryStructureWithANoteFollowsItsSharedNote) {
  // The level of a pointer decides whose note it is. Under BIRT the level 3 line belongs to the
  // place above it, and the level 2 line after it to the birth itself, so the order and numbers of
  // these lines matter.
  auto c = WGEDCollection::FromText("0 HEAD\n1 GEDC\n2 VERS 7.0\n"
                                    "0 @I1@ INDI\n1 NAME Ann /Lee/\n2 SNOTE @NN@\n"
                                    "1 BIRT\n2 DATE 1900\n2 PLAC Leeds\n3 SNOTE @NP@\n2 SNOTE @NE@\n"
                                    "1 BAPL\n2 DATE 1910\n2 SNOTE @NL@\n"
                                    "1 SOUR @S1@\n2 PAGE 7\n2 SNOTE @NC@\n"
                                    "1 SNOTE @NI@\n"
                                    "1 FAMS @F1@\n"
                                    "0 @F1@ FAM\n1 WIFE @I1@\n1 SNOTE @NF@\n"
                                    "0 @S1@ SOUR\n1 TITL Register\n1 SNOTE @NS@\n"
                                    "0 @NN@ SNOTE of the name\n0 @NP@ SNOTE of the place\n0 @NE@ SNOTE of the birth\n"
                                    "0 @NL@ SNOTE of the baptism\n0 @NC@ SNOTE of the citation\n"
                                    "0 @NI@ SNOTE of the person\n0 @NF@ SNOTE of the family\n"
                                    "0 @NS@ SNOTE of the source\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  auto ind = c->GetIndividual(1);
  ASSERT_TRUE(ind);
  auto name = ind->GetIndividualName();
  auto birth = ind->GetVitalEvent(EventBirth, 1);
  // BAPL is the one line of this kind in the record, and 7 is the number that asks for it.
  auto baptism = ind->GetLDSEvent(7);
  auto citation = ind->GetIndividualCitation(1);
  ASSERT_TRUE(name && birth && baptism && citation);
  auto place = birth->GetEventPlace();
  auto source = citation->GetCitationSource();
  ASSERT_TRUE(place && source);
  auto family = c->GetMarriage(1);
  ASSERT_TRUE(family);
  // Each label is also the end of the expected text: "place" must find "of the place". A new row
  // therefore needs a shared note record worded to match its label.
  const std::pair<const char*, std::string> notes[] = {
      {"name", NoteText(name->GetNameNote())},
      {"place", NoteText(place->GetPlaceNote())},
      {"birth", NoteText(birth->GetEventNote())},
      {"baptism", NoteText(baptism->GetEventNote())},
      {"citation", NoteText(citation->GetCitationNote())},
      {"person", ind->GetIndividualNoteText()},
      {"family", family->GetMarriageNoteText()},
      {"source", NoteText(source->GetSourceNote())},
  };
  for (const auto& [what, text] : notes) EXPECT_EQ(text, std::string("of the ") + what);
}

TEST(GedVoidTest, NothingAnswersToVoid) {
  // Even where a record carries the label, @VOID@ is no pointer.
  auto c = WGEDCollection::FromText("0 HEAD\n0 @I1@ INDI\n1 FAMS @VOID@\n1 SNOTE @VOID@\n1 SOUR @VOID@\n2 PAGE 4\n"
                                    "0 @VOID@ FAM\n1 HUSB @VOID@\n1 WIFE @I1@\n0 @VOID@ SNOTE x\n0 @VOID@ SOUR\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  // The label only stops pointers. The records carrying it are still counted, as the family here
  // and the note below show.
  EXPECT_EQ(c->GetMarriageCount(), 1);
  EXPECT_EQ(c->GetNoteCount(), 1);
  // The ID is given without its @ signs, and 0 means that no family was found, although one record
  // has this very label.
  EXPECT_EQ(c->FindMarriageByID("VOID"), 0);
  auto ind = c->GetIndividual(1);
  EXPECT_EQ(ind->GetSpouseFamilyCount(), 1); // only the family's own WIFE line links
  EXPECT_EQ(c->GetMarriage(1)->GetHusband(), 0);
  EXPECT_EQ(ind->GetIndividualNoteText(), "");
  auto citation = ind->GetIndividualCitation(1);
  ASSERT_TRUE(citation);
  // A citation whose source pointer leads nowhere is kept with its page detail; just its source is
  // null.
  EXPECT_EQ(citation->GetCitationDetail(), "4");
  EXPECT_FALSE(citation->GetCitationSource());
}

TEST(GedDualYearTest, ADualYearAloneIsItsFirstYear) {
  auto c = WGEDCollection::FromText("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME John /Winthrop/\n1 BIRT\n2 DATE 1693/94\n"
                                    "1 DEAT\n2 DATE 11 FEB 1731/32\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  auto ind = c->GetIndividual(1);
  // The text keeps both years as written, while the parsed date below takes the first, with 0 for
  // the month and day that are not given.
  EXPECT_EQ(ind->GetVitalDateText(EventBirth, 1), "1693/94");
  auto birth = ind->GetVitalEvent(EventBirth, 1);
  ASSERT_TRUE(birth);
  const WDate* born = birth->GetEventDate();
  ASSERT_TRUE(born);
  EXPECT_EQ(born->GetYear(), 1693);
  EXPECT_EQ(born->GetMonth(), 0);
  EXPECT_EQ(born->GetDay(), 0);
  EXPECT_EQ(born->GetDateDisplayText(), "1693/94");
  // Years only on one side: day numbers to the year, 1693 to 1731 before
  // March, 13,878 days, 37.996 years.
  EXPECT_EQ(ind->GetAgeText(), "~37");
}

// A date phrase only adds words: the date is the DATE line's, for ages,
// sorts and conditions alike.
TEST(GedDatePhraseTest, TheDateLineKeepsItsDate) {
  // The first two fields are written to the file and the rest are what must come back. The shown
  // text puts the qualifier in capitals but leaves the phrase as typed: "abt 1850" becomes "ABT
  // 1850 (Around the flood)".
  struct Case {
    const char* value;
    const char* phrase;
    const char* shown;
    // These describe the first date of a range, so BET 1900 AND 1910 expects 1900. A month or day
    // that is not given is 0, and so is the calendar where the line names none.
    int qualifier, year, month, day, calendar;
  } cases[] = {
      {"1 JAN 1800", "some phrase", "1 JAN 1800 (some phrase)", WDate::QualNone, 1800, 1, 1, 0},
      {"abt 1850", "Around the flood", "ABT 1850 (Around the flood)", WDate::QualABT, 1850, 0, 0, 0},
      {"BET 1900 AND 1910", "Während des Krieges", "BET 1900 AND 1910 (Während des Krieges)", WDate::QualBET,
       1900, 0, 0, 0},
      {"FROM 3 MAR 1901 TO 1905", "abroad", "FROM 3 MAR 1901 TO 1905 (abroad)", WDate::QualFROM, 1901, 3, 3, 0},
      {"BEF 12 MAY 1777", "before spring", "BEF 12 MAY 1777 (before spring)", WDate::QualBEF, 1777, 5, 12, 0},
      {"JULIAN 5 MAR 1700", "old style", "JULIAN 5 MAR 1700 (old style)", WDate::QualNone, 1700, 3, 5,
       WDate::CalendarJulian},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.value);
    // There is no CHAR line, just the version, yet the phrase with an umlaut must come back with
    // its letters unchanged.
    auto c = WGEDCollection::FromText(std::string("0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 BIRT\n2 DATE ") +
                                      k.value + "\n3 PHRASE " + k.phrase + "\n0 TRLR\n");
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    auto birth = c->GetIndividual(1)->GetVitalEvent(EventBirth, 1);
    ASSERT_TRUE(birth);
    const WDate* date = birth->GetEventDate();
    ASSERT_TRUE(date);
    EXPECT_EQ(date->GetDateText(), k.shown);
    EXPECT_TRUE(date->HasDate());
    // The added words must not make the date unreadable. A phrase with no date beside it gives the
    // opposite answer in the last test.
    EXPECT_TRUE(date->IsParsed());
    EXPECT_EQ(date->GetQualifier(), k.qualifier);
    EXPECT_EQ(date->GetYear(), k.year);
    EXPECT_EQ(date->GetMonth(), k.month);
    EXPECT_EQ(date->GetDay(), k.day);
    EXPECT_EQ(date->FirstPart().Calendar, k.calendar);
  }
}

TEST(GedDatePhraseTest, AgesAndMarriagesOfDatesWithPhrases) {
  auto c = WGEDCollection::FromText(
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME Jan /Kowal/\n1 SEX M\n1 BIRT\n2 DATE 2 JAN 1800\n"
      "3 PHRASE the day after New Year\n1 DEAT\n2 DATE 1 JAN 1850\n3 PHRASE New Year's Day\n1 FAMS @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE ABT 1825\n3 PHRASE in the summer\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  // 2 Jan 1800 to 1 Jan 1850: a day short of 50 years.
  EXPECT_EQ(c->GetIndividual(1)->GetAgeText(), "49");
  auto family = c->GetMarriage(1);
  EXPECT_EQ(family->GetMarriageDateText(), "ABT 1825 (in the summer)");
  // This second way to the date fills the caller's own object from the family's number. It must
  // agree with the family object's text above: about 1825, with the phrase ignored.
  WDate date;
  ASSERT_TRUE(c->ReadMarriageDate(1, date));
  EXPECT_EQ(date.GetYear(), 1825);
  EXPECT_EQ(date.GetQualifier(), WDate::QualABT);
}

TEST(GedDatePhraseTest, APhraseWithoutADate) {
  // The DATE line is there but empty, so the phrase beneath it is all there is to show.
  auto c = WGEDCollection::FromText("0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 BURI\n2 DATE\n"
                                    "3 PHRASE Sometime after the war\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  auto burial = c->GetIndividual(1)->GetVitalEvent(EventBurial, 1);
  ASSERT_TRUE(burial);
  const WDate* date = burial->GetEventDate();
  // A date object is still expected, since it carries the phrase. Callers have to ask whether it
  // was parsed, because a non-null pointer alone does not promise a year; here the year is 0.
  ASSERT_TRUE(date);
  EXPECT_EQ(date->GetDateText(), "(Sometime after the war)");
  EXPECT_FALSE(date->IsParsed());
  EXPECT_EQ(date->GetYear(), 0);
}

} // namespace
