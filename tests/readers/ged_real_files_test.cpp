// What files written by real programs do that a strict reading lost: links
// with text or tabs around the label, tabs as separators, empty duplicate
// events, long page references, names that start with their surname.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/individual.h"
#include "model/marriage.h"
#include "model/settings.h"
#include "readers/gedcom/ged_collection.h"
#include "tests/support/fake_collection.h"
#include "tests/support/ged_text.h"

namespace {

constexpr auto Load = qmtest::OpenGedText;

std::string NoteText(std::unique_ptr<WABSNote> note) { return note ? note->GetNoteText() : "<none>"; }

TEST(GedRealFiles, LinkLinesTakeTheFirstLabelWhateverSurroundsIt) {
  // Each family line and each individual line below is written the way some
  // program writes it; every one must still link.
  auto c = Load("0 HEAD\n"
                "0 @I1@ INDI\n1 NAME Father /A/\n1 FAMS @F1@\t\n"
                "0 @I2@ INDI\n1 NAME Mother /A/\n"
                "0 @I3@ INDI\n1 NAME Child /A/\n1 FAMC @F1@ (adopted)\n"
                "0 @I4@ INDI\n1 NAME Second /A/\n"
                "0 @F1@ FAM\n1 HUSB @I1@ the father\n1 WIFE\t@I2@\n1 CHIL\t@I4@\t\n"
                "0 TRLR\n");
  auto f = c->GetMarriage(1);
  EXPECT_EQ(f->GetHusband(), 1);
  EXPECT_EQ(f->GetWife(), 2);
  ASSERT_EQ(f->GetChildCount(), 2);
  EXPECT_EQ(f->GetChild(1), 3);
  EXPECT_EQ(f->GetChild(2), 4);
  EXPECT_EQ(c->GetIndividual(1)->GetSpouseFamilyCount(), 1); // FAMS and HUSB link once
  EXPECT_EQ(c->GetFather(3), 1);
  EXPECT_EQ(c->GetMother(4), 2);
}

TEST(GedRealFiles, NoteAndSourcePointersAndTheirTextForms) {
  auto c = Load("0 HEAD\n1 SUBM\t@U1@ \n"
                "0 @U1@ SUBM\n1 NAME Ann\n"
                "0 @N1@ NOTE The record note\n"
                "0 @S1@ SOUR\n1 TITL Register\n1 REPO @R1@ (the archive)\n"
                "0 @R1@ REPO\n1 NAME Archive\n"
                "0 @I1@ INDI\n1 NOTE @N1@\t\n1 SOUR @S1@ \t\n"
                "0 @I2@ INDI\n1 NOTE see @N1@\n1 SOUR Family Bible\n"
                "0 @I3@ INDI\n1 NOTE @@home\n1 SOUR @#DJULIAN@ 1700\n"
                "0 TRLR\n");
  EXPECT_EQ(NoteText(c->GetIndividual(1)->GetIndividualNote()), "The record note");
  auto cited = c->GetIndividual(1)->GetIndividualCitation(1)->GetCitationSource();
  ASSERT_TRUE(cited);
  EXPECT_EQ(cited->GetSourceTitle(), "Register");
  EXPECT_EQ(cited->GetSourceRepoNumber(), 1);
  // Text that merely holds a label stays text.
  EXPECT_EQ(NoteText(c->GetIndividual(2)->GetIndividualNote()), "see @N1@");
  EXPECT_EQ(c->GetIndividual(2)->GetIndividualCitation(1)->GetCitationSource()->GetSourceTitle(), "Family Bible");
  EXPECT_EQ(NoteText(c->GetIndividual(3)->GetIndividualNote()), "@home");
  EXPECT_EQ(c->GetIndividual(3)->GetIndividualCitation(1)->GetCitationSource()->GetSourceTitle(),
            "@#DJULIAN@ 1700");
  auto submitter = c->GetSubmitter();
  ASSERT_TRUE(submitter);
  EXPECT_EQ(submitter->GetSubmitterName(), "Ann");
}

TEST(GedRealFiles, TabsSeparateAndAreTrimmedLikeBlanks) {
  auto c = Load("0\tHEAD\n1 CHAR\tANSI\n"
                "0\t@I1@\tINDI\n1\tNAME\t\tJohn\t/Smith/\t\n1\tSEX\tM\n"
                "1 BIRT\n2\tDATE\t1 JAN 1900\t\n2 PLAC\t Lyon\t\n"
                "0\tTRLR\n0 @I2@ INDI\n");
  ASSERT_EQ(c->GetIndividualCount(), 1); // the record after the trailer is not read
  auto ind = c->GetIndividual(1);
  EXPECT_EQ(ind->GetSex(), 'M');
  auto name = ind->GetIndividualName();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->GetGivenName(), "John");
  EXPECT_EQ(name->GetSurname(), "Smith");
  EXPECT_EQ(ind->GetVitalDateText(1, 1), "1 JAN 1900");
  EXPECT_EQ(ind->GetVitalPlaceText(1, 1), "Lyon");
}

TEST(GedRealFiles, AnEmptyDuplicateEventDoesNotHideTheRealOne) {
  struct Case {
    const char* events; // the individual's event lines
    const char* date;
    const char* place;
  } cases[] = {
      {"1 BIRT\n2 DATE 14 OCT 1574\n2 PLAC Skanderborg\n1 BIRT\n", "14 OCT 1574", "Skanderborg"},
      {"1 BIRT\n2 PLAC Skanderborg\n1 BIRT Y\n", "", "Skanderborg"},
      // Both with something beneath: the last still wins.
      {"1 BIRT\n2 DATE 1574\n1 BIRT\n2 DATE 1575\n", "1575", ""},
      // The earlier one empty: the later one wins.
      {"1 BIRT\n1 BIRT\n2 DATE 1575\n", "1575", ""},
      // A DATE deeper down is not the event's own.
      {"1 BIRT\n2 DATE 1574\n1 BIRT\n2 SOUR @S1@\n3 DATE 1999\n", "1574", ""},
      // Its own PLAC after a deeper line is.
      {"1 BIRT\n2 DATE 1574\n1 BIRT\n2 SOUR @S1@\n3 PAGE 5\n2 PLAC Ribe\n", "", "Ribe"},
      // The DATE of the line after it is not.
      {"1 BIRT\n2 DATE 1574\n1 BIRT\n1 RESI\n2 DATE 1999\n", "1574", ""},
  };
  for (const Case& k : cases) {
    auto c = Load(std::string("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n") + k.events + "0 TRLR\n");
    auto ind = c->GetIndividual(1);
    EXPECT_EQ(ind->GetVitalDateText(1, 1), k.date) << k.events;
    EXPECT_EQ(ind->GetVitalPlaceText(1, 1), k.place) << k.events;
  }
  // The same for death, christening and burial, and for the marriage.
  auto c = Load("0 HEAD\n0 @I1@ INDI\n1 DEAT\n2 DATE 1600\n1 DEAT\n1 CHR\n2 PLAC Aarhus\n1 CHR\n"
                "1 BURI\n2 DATE 1601\n1 BURI Y\n1 FAMS @F1@\n"
                "0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 DATE 1590\n2 PLAC Ribe\n1 MARR\n0 TRLR\n");
  auto ind = c->GetIndividual(1);
  EXPECT_EQ(ind->GetVitalDateText(2, 1), "1600");
  EXPECT_EQ(ind->GetVitalPlaceText(3, 1), "Aarhus");
  EXPECT_EQ(ind->GetVitalDateText(4, 1), "1601");
  auto f = c->GetMarriage(1);
  EXPECT_EQ(f->GetMarriageDateText(), "1590");
  EXPECT_EQ(f->GetMarriagePlaceText(), "Ribe");
}

TEST(GedRealFiles, APageReferenceGoesOnInContinuationLines) {
  auto c = Load("0 HEAD\n0 @S1@ SOUR\n1 TITL Census\n"
                "0 @I1@ INDI\n1 SOUR @S1@\n2 PAGE Film 1234, ite\n3 CONC m 5\n3 CONT line 12\n2 NOTE n\n"
                "0 TRLR\n");
  EXPECT_EQ(c->GetIndividual(1)->GetIndividualCitation(1)->GetCitationDetail(), "Film 1234, item 5\r\nline 12");
}

// Family Tree Maker for the Mac, Ancestral Quest and others split a long
// text after a blank, others before one: a CONC value joins the text before
// it exactly as both stand. Only the blanks that end a line of the text go.
TEST(GedRealFiles, AContinuationKeepsTheBlanksAroundItsJoin) {
  struct Case {
    const char* note;
    const char* text;
  } cases[] = {
      {"1 NOTE I have seen \n2 CONC it two different ways\n", "I have seen it two different ways"},
      {"1 NOTE their\n2 CONC  \"Marriage Banns\"\n", "their \"Marriage Banns\""},
      {"1 NOTE housed in \n2 CONC  County\n", "housed in  County"},
      {"1 NOTE a\n2 CONC  \n2 CONC b\n", "a b"},
      {"1 NOTE line one   \n2 CONT line two  \n", "line one\r\nline two"},
      {"1 NOTE ends with blanks \n2 CONC  \n", "ends with blanks"},
      {"1 NOTE at @@ \n2 CONC @@home\n", "at @ @home"},
      {"1 NOTE Smith\n2 CONC field\n", "Smithfield"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.note);
    auto c = Load(std::string("0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n") + k.note + "0 TRLR\n");
    EXPECT_EQ(NoteText(c->GetIndividual(1)->GetIndividualNote()), k.text);
  }
  // The same join in a note record, a source's text and a page reference.
  auto c = Load("0 HEAD\n0 @N1@ NOTE I have \n1 CONC seen it\n0 @S1@ SOUR\n1 TITL Parish \n2 CONC register\n"
                "1 TEXT Born in \n2 CONC Ohio\n0 @I1@ INDI\n1 NOTE @N1@\n1 SOUR @S1@\n2 PAGE p. \n3 CONC 12\n0 TRLR\n");
  EXPECT_EQ(NoteText(c->GetNote(1)), "I have seen it");
  auto source = c->GetSource(1);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetSourceTitle(), "Parish register");
  EXPECT_EQ(NoteText(source->GetSourceText()), "Born in Ohio");
  EXPECT_EQ(c->GetIndividual(1)->GetIndividualCitation(1)->GetCitationDetail(), "p. 12");
}

// Family Tree Maker for the Mac writes a shared note's continuation lines
// with the note's label before the tag ("1 @N79@ CONT"); the label hides
// neither the tag nor the text.
TEST(GedRealFiles, AContinuationLineWithALabelBeforeItsTag) {
  auto c = Load("0 HEAD\n0 @N79@ NOTE\n1 @N79@ CONT First line of the note\n1 @N79@ CONC , continued\n"
                "1 @N79@ CONT Second line\n"
                "0 @I1@ INDI\n1 NAME A /B/\n1 NOTE @N79@\n"
                "0 @I2@ INDI\n1 NAME C /D/\n1 NOTE Inline\n2 @X1@ CONT more\n2 @X1@ CONC  text\n"
                "0 @I3@ INDI\n1 NAME E /F/\n1 @L1@ NOTE labelled\n0 TRLR\n");
  EXPECT_EQ(NoteText(c->GetNote(1)), "First line of the note, continued\r\nSecond line");
  EXPECT_EQ(NoteText(c->GetIndividual(1)->GetIndividualNote()), "First line of the note, continued\r\nSecond line");
  EXPECT_EQ(NoteText(c->GetIndividual(2)->GetIndividualNote()), "Inline\r\nmore text");
  // Wherever a tag is read, the label before it is passed over.
  EXPECT_EQ(NoteText(c->GetIndividual(3)->GetIndividualNote()), "labelled");
}

// A NAME written surname first, as surname-first cultures and royal
// numbering write it, has its given name after the surname and no suffix;
// GIVN and NSFX lines still win.
TEST(GedRealFiles, TheGivenNameFollowsASurnameWrittenFirst) {
  struct Case {
    const char* lines;
    const char *given, *surname, *suffix, *full;
  } cases[] = {
      {"1 NAME /Kov\xC3\xA1" "cs/ J\xC3\xA1nos\n", "J\xC3\xA1nos", "Kov\xC3\xA1" "cs", "",
       "J\xC3\xA1nos Kov\xC3\xA1" "cs"},
      {"1 NAME /Lares/ I\n", "I", "Lares", "", "I Lares"},
      {"1 NAME /Pandion/ II\n", "II", "Pandion", "", "II Pandion"},
      {"1 NAME /Keku'i'apoiwa/I\n", "I", "Keku'i'apoiwa", "", "I Keku'i'apoiwa"},
      {"1 NAME   /Smith/   John  \n", "John", "Smith", "", "John Smith"},
      {"1 NAME /Smith/\n", "", "Smith", "", "Smith"},
      {"1 NAME /Smith\n", "", "Smith", "", "Smith"}, // no closing slash: no given name
      {"1 NAME /Smith/ John\n2 GIVN Johann\n", "Johann", "Smith", "", "Johann Smith"},
      {"1 NAME /Smith/ John\n2 NSFX Sr\n", "John", "Smith", "Sr", "John Smith Sr"},
      // Given name first, as before.
      {"1 NAME John /Smith/ Jr\n", "John", "Smith", " Jr", "John Smith  Jr"},
      {"1 NAME \tAnna\t/Berg/\n", "Anna", "Berg", "", "Anna Berg"},
      {"1 NAME Peter Smith\n", "Peter Smith", "", "", "Peter Smith "},
  };
  const qmtest::ScopedOption slash(WOptions::NameSlash, "F"), upper(WOptions::NameUpper, "F"),
      prefixSuffix(WOptions::PreSuf, "T");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lines);
    auto c = Load(std::string("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n") + k.lines + "0 TRLR\n");
    auto name = c->GetIndividual(1)->GetIndividualName();
    ASSERT_TRUE(name);
    EXPECT_EQ(name->GetGivenName(), k.given);
    EXPECT_EQ(name->GetSurname(), k.surname);
    EXPECT_EQ(name->GetNameSuffix(), k.suffix);
    EXPECT_EQ(name->FormatFullName(true), k.full);
    // The columns' own reading of a plain NAME line agrees.
    EXPECT_EQ(c->GetIndividualTextOf(1, WABSCollection::IndividualText::FullName), k.full);
    EXPECT_EQ(c->GetIndividualTextOf(1, WABSCollection::IndividualText::GivenName), k.given);
  }
}

} // namespace

namespace {

TEST(GedRealFiles, SeveralNotesEachWithTheirOwnNestedNotes) {
  // Joined in one walk: a nested note belongs to its own NOTE line only,
  // and a pointer to a missing record adds nothing.
  auto c = Load("0 HEAD\n0 @N1@ NOTE A note record\n"
                "0 @I1@ INDI\n1 NOTE first\n1 NAME A /B/\n1 NOTE second\n2 NOTE nested of second\n"
                "1 NOTE @N404@\n1 NOTE @N1@\n0 TRLR\n");
  EXPECT_EQ(NoteText(c->GetIndividual(1)->GetIndividualNote()),
            "first\r\n\r\nsecond\r\nnested of second\r\n\r\nA note record");
}

} // namespace
