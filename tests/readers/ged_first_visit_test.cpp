// A person's first visit finds the lines every later question starts from.
// Plain records are walked by the quick walk, every other form by the
// record object's own; both must find the same lines, whichever question
// comes first (a column's answer without an object, or the object).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/individual.h"
#include "model/records.h"
#include "readers/gedcom/ged_collection.h"
#include "tests/support/scratch_dir.h"

namespace {

// Ann's record, its lines joined by `br`; `sexLine` and `pad` vary the form.
std::string AnnRecord(const std::string& br, const std::string& sexLine, const std::string& pad) {
  return "0 @I1@ INDI" + br + "1 NAME Ann /Lee/" + br + sexLine + br + pad + "1 BIRT" + br + "2 DATE 1900" + br +
         "2 PLAC Leeds" + br + "1 BIRT" + br + "2 NOTE bare" + br + "1 AFN 12AB-3" + br + "1 NOTE first" + br +
         "1 NOTE second" + br + "1 DEAT" + br + "2 NOTE early" + br + "1 DEAT" + br + "2 NOTE late" + br + "1 CHR" + br +
         "2 PLAC York" + br + "1 CHAN" + br + "2 DATE 1 JAN 2000" + br;
}

TEST(GedFirstVisit, EveryFormOfARecordGivesItsLines) {
  const std::string far = "1 _PAD " + std::string(70000, 'x') + "\n";
  const struct {
    const char* form;
    std::string record;
    bool near; // every line within a distance: "may have" answers are exact
  } cases[] = {
      {"plain", AnnRecord("\n", "1 SEX F", ""), true},
      {"CR LF", AnnRecord("\r\n", "1 SEX F", ""), true},
      {"indented", AnnRecord("\n", "   1 SEX F", ""), true},
      {"a tab after a level", AnnRecord("\n", "1\tSEX F", ""), true},
      {"a two-digit level", AnnRecord("\n", "1 SEX F\n10 _X y", ""), true},
      {"lines past a distance", AnnRecord("\n", "1 SEX F", far), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    qmtest::ScratchDir dir("qmgedvisit");
    const std::string path = dir.PathOf("family.ged");
    std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR ANSI\n" << c.record << "0 @I2@ INDI\n1 NAME Bo /Ray/\n0 TRLR\n";
    // First asked without an object, then by the object; and the other way.
    for (const bool objectFirst : {false, true}) {
      SCOPED_TRACE(objectFirst ? "object first" : "column first");
      WGEDCollection collection(path);
      ASSERT_TRUE(collection.Open());
      ASSERT_EQ(collection.GetIndividualCount(), 2);
      std::unique_ptr<WABSIndividual> early = objectFirst ? collection.GetIndividual(1) : nullptr;
      using Text = WABSCollection::IndividualText;
      EXPECT_EQ(collection.GetIndividualTextOf(1, Text::Surname), "Lee");
      EXPECT_EQ(collection.GetIndividualTextOf(1, Text::AFN), "12AB-3");
      // Of the two births the dated one: the bare one after it hides nothing.
      EXPECT_EQ(collection.GetVitalPlaceTextOf(1, EventBirth), "Leeds");
      EXPECT_TRUE(collection.MayHavePart(1, WABSCollection::Part::Note));
      EXPECT_TRUE(collection.MayHavePart(1, WABSCollection::Part::Christening));
      EXPECT_EQ(collection.MayHavePart(1, WABSCollection::Part::Burial), !c.near);
      EXPECT_EQ(collection.GetVitalPlaceTextOf(1, EventChristening), "York");
      EXPECT_TRUE(collection.MayHavePart(1, WABSCollection::Part::ChangeDate));
      EXPECT_FALSE(collection.SurelyHasNote(1));
      EXPECT_EQ(collection.GetIndividualTextOf(2, Text::AFN), "");
      std::unique_ptr<WABSIndividual> ann = objectFirst ? std::move(early) : collection.GetIndividual(1);
      ASSERT_TRUE(ann);
      EXPECT_EQ(ann->GetSex(), 'F');
      EXPECT_EQ(ann->GetAFN(), "12AB-3");
      std::unique_ptr<WABSVitEvent> birth = ann->GetVitalEvent(EventBirth, 1);
      ASSERT_TRUE(birth);
      EXPECT_EQ(birth->GetEventNoteText(), "");
      // Of two bare deaths the later one.
      std::unique_ptr<WABSVitEvent> death = ann->GetVitalEvent(EventDeath, 1);
      ASSERT_TRUE(death);
      EXPECT_EQ(death->GetEventNoteText(), "late");
      ASSERT_TRUE(ann->GetChangeDate());
      std::unique_ptr<WABSNote> note = ann->GetIndividualNote();
      ASSERT_TRUE(note);
      const std::string text = note->GetNoteText();
      const std::size_t first = text.find("first");
      ASSERT_NE(first, std::string::npos) << text;
      EXPECT_NE(text.find("second", first), std::string::npos) << text;
    }
  }
}

// The surname a column reads for a person, of every form of NAME line,
// and the record object's, which reads it from the name object.
TEST(GedFirstVisit, TheSurnameOfEveryFormOfName) {
  const struct {
    const char* lines; // the person's NAME line and what follows it
    const char* surname;
  } cases[] = {
      {"1 NAME Ann /Lee/\n", "Lee"},
      {"1 NAME Ann /Lee/ Jr\n", "Lee"},
      {"1 NAME   /Lee  /   \n", "Lee  "},
      {"1 NAME Ann /Lee\n", "Lee"},
      {"1 NAME Ann /Lee   \n", "Lee"},
      {"1 NAME Ann Lee\n", ""},
      {"1 NAME //\n", ""},
      {"1 NAME\n", ""},
      {"1 NAME Ann /O@@Lee/\n", "O@Lee"},
      {"1 NAME Zo\xC3\xAB /M\xC3\xBCller/\n", "M\xC3\xBCller"},
      {"1 NAME Zo\xC3\xAB /Lee/\n", "Lee"},
      {"1 NAME A@@nn /Lee/ @@\n", "Lee"},
      {"1 NAME Ann /Lee@@/\n", "Lee@"},
      // Beneath the line: SURN (and its prefix) wins over the slashes.
      {"1 NAME Ann /Lee/\n2 SURN Leigh\n", "Leigh"},
      {"1 NAME Ann /Berg/\n2 SPFX van der\n2 SURN Berg\n", "van der Berg"},
      {"1 NAME Ann /Lee/\n2 GIVN Ann\n", "Lee"},
      {"1 NAME Ann /Lee/\n   2 SURN Leigh\n", "Leigh"},
      {"1 NAME Ann /Lee/\r\n2 SURN Leigh\r\n", "Leigh"},
      {"1 NAME Ann /Lee/\n3 SURN Deep\n", "Lee"},
  };
  for (const auto& c : cases) {
    for (const bool last : {false, true}) {
      SCOPED_TRACE(std::string(c.lines) + (last ? " at the end" : ""));
      qmtest::ScratchDir dir("qmgedsurname");
      const std::string path = dir.PathOf("family.ged");
      // The person last in the file: no line after the name's.
      std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n"
                                            << c.lines << (last ? "" : "1 SEX F\n0 TRLR\n");
      WGEDCollection collection(path);
      ASSERT_TRUE(collection.Open());
      EXPECT_EQ(collection.GetIndividualTextOf(1, WABSCollection::IndividualText::Surname), c.surname);
      std::unique_ptr<WABSIndividual> person = collection.GetIndividual(1);
      ASSERT_TRUE(person);
      EXPECT_EQ(person->GetSurnameText(), c.surname);
    }
  }
  const struct {
    std::string file;
    std::string surname;
  } files[] = {
      // Past 255 bytes a surname reads as none.
      {"0 HEAD\n0 @I1@ INDI\n1 NAME A /" + std::string(256, 'L') + "/\n0 TRLR\n", ""},
      // An ANSEL diaeresis stands before its letter: the text is converted.
      {"0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ann /M\xE8uller/\n0 TRLR\n", "M\xC3\xBCller"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    qmtest::ScratchDir dir("qmgedsurname");
    const std::string path = dir.PathOf("family.ged");
    std::ofstream(path, std::ios::binary) << f.file;
    WGEDCollection collection(path);
    ASSERT_TRUE(collection.Open());
    EXPECT_EQ(collection.GetIndividualTextOf(1, WABSCollection::IndividualText::Surname), f.surname);
  }
}

} // namespace

// Before any visit the AFN and custom-ID columns ask one pass over the
// text which records hold the tag, and the bytes of long runs of other
// records between them are not searched: every record's own lines are.
TEST(GedFirstVisit, TheTagPassFindsEveryRecordsOwnLines) {
  const std::string notes = "2 CONT " + std::string(100, 'n') + " 1 AFN 9 1 REFN 9\n";
  std::string manyFamilies;
  for (int f = 1; f <= 300; ++f) manyFamilies += "0 @F" + std::to_string(f) + "@ FAM\n1 NOTE x\n" + notes;
  const std::string file = "0 HEAD\n0 @I1@ INDI\n1 AFN 11\n" + manyFamilies +
                           "0 @I2@ INDI\n1 NAME Bo /Ray/\n1 AFN 22\n0 @I3@ INDI\n1 REFN r3\n0 @N1@ NOTE " + notes +
                           "0 @I4@ INDI\n1 AFN 44\n0 @F999@ FAM\n" + notes + "0 @I5@ INDI\n1 REFN r5\n1 AFN 55\n0 TRLR\n";
  qmtest::ScratchDir dir("qmgedtags");
  const std::string path = dir.PathOf("family.ged");
  std::ofstream(path, std::ios::binary) << file;
  const char* const afn[] = {"11", "22", "", "44", "55"};
  const char* const refn[] = {"", "", "r3", "", "r5"};
  for (const bool afnFirst : {true, false}) {
    WGEDCollection collection(path);
    ASSERT_TRUE(collection.Open());
    ASSERT_EQ(collection.GetIndividualCount(), 5);
    using Text = WABSCollection::IndividualText;
    for (const Text which : afnFirst ? std::vector<Text>{Text::AFN, Text::CustomID} : std::vector<Text>{Text::CustomID, Text::AFN})
      for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(collection.GetIndividualTextOf(i, which), (which == Text::AFN ? afn : refn)[i - 1]) << i;
  }
}
