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

class Gedcom7Test : public ::testing::Test {
protected:
  void SetUp() override {
    std::string reason;
    c_ = OpenCollectionForFile(std::string(QM_SOURCE_DIR) + "/tests/fixtures/gedcom/gedcom7.ged", reason);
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
  auto name = c_->GetIndividual(1)->GetIndividualName();
  EXPECT_EQ(name->GetGivenName(), "Łukasz");
  EXPECT_EQ(name->GetSurname(), "Wiśniewski");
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
  auto source = citation->GetCitationSource();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetSourceTitle(), "Parish register");
  EXPECT_EQ(NoteText(source->GetSourceNote()), "The source's note");
  EXPECT_EQ(c_->GetMarriage(1)->GetMarriageNoteText(), "Third shared note");
  // @VOID@ points to nothing: no note, no parents, no child.
  EXPECT_EQ(c_->GetIndividual(2)->GetIndividualNoteText(), "");
  EXPECT_FALSE(c_->GetIndividual(2)->IndividualHasNote());
  EXPECT_EQ(ind->GetParentFamilyCount(), 0);
  EXPECT_EQ(c_->GetMarriage(1)->GetChildCount(), 0);
  EXPECT_EQ(c_->GetMarriage(1)->GetHusband(), 1);
  EXPECT_EQ(c_->GetMarriage(1)->GetWife(), 2);
}

TEST_F(Gedcom7Test, DatePhrasesAndCalendarWords) {
  auto ind = c_->GetIndividual(1);
  // A phrase reads as the interpreted date of 5.5.1, with or without a date.
  EXPECT_EQ(ind->GetVitalDateText(EventDeath, 1), "INT HEBREW 8 NSN 5200 (THIS IS SOME TEXT)");
  EXPECT_EQ(ind->GetVitalDateText(EventBurial, 1), "(SOMETIME AFTER THE WAR)");
  auto birth = ind->GetVitalEvent(EventBirth, 1);
  ASSERT_TRUE(birth);
  const WDate* born = birth->GetEventDate();
  ASSERT_TRUE(born);
  EXPECT_EQ(born->GetDateText(), "JULIAN 1401");
  EXPECT_TRUE(born->IsParsed());
  EXPECT_EQ(born->FirstPart().Calendar, WDate::CalendarJulian);
  EXPECT_EQ(born->GetYear(), 1401);
  auto married = c_->GetMarriage(1);
  EXPECT_EQ(married->GetMarriageDateText(), "FRENCH_R 1 VEND 10");
  ASSERT_TRUE(married->GetMarriageDate());
  EXPECT_EQ(married->GetMarriageDate()->GetYear(), 10);
  EXPECT_EQ(married->GetMarriageDate()->GetMonth(), 1);
  // BCE reads as B.C. does: shown as written, sorted by its text.
  EXPECT_EQ(c_->GetIndividual(2)->GetVitalDateText(EventBirth, 1), "3 MAR 1405 BCE");
}

// A shared note is followed under every structure whose note is shown (a
// repository's is read by nothing), each pointing to a note of its own so
// that none can be read for another.
TEST(Gedcom7SharedNotes, EveryStructureWithANoteFollowsItsSharedNote) {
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
  auto baptism = ind->GetLDSEvent(7);
  auto citation = ind->GetIndividualCitation(1);
  ASSERT_TRUE(name && birth && baptism && citation);
  auto place = birth->GetEventPlace();
  auto source = citation->GetCitationSource();
  ASSERT_TRUE(place && source);
  auto family = c->GetMarriage(1);
  ASSERT_TRUE(family);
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
  EXPECT_EQ(c->GetMarriageCount(), 1);
  EXPECT_EQ(c->GetNoteCount(), 1);
  EXPECT_EQ(c->FindMarriageByID("VOID"), 0);
  auto ind = c->GetIndividual(1);
  EXPECT_EQ(ind->GetSpouseFamilyCount(), 1); // only the family's own WIFE line links
  EXPECT_EQ(c->GetMarriage(1)->GetHusband(), 0);
  EXPECT_EQ(ind->GetIndividualNoteText(), "");
  auto citation = ind->GetIndividualCitation(1);
  ASSERT_TRUE(citation);
  EXPECT_EQ(citation->GetCitationDetail(), "4");
  EXPECT_FALSE(citation->GetCitationSource());
}

TEST(GedDualYearTest, ADualYearAloneIsItsFirstYear) {
  auto c = WGEDCollection::FromText("0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME John /Winthrop/\n1 BIRT\n2 DATE 1693/94\n"
                                    "1 DEAT\n2 DATE 11 FEB 1731/32\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  auto ind = c->GetIndividual(1);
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

} // namespace
