// PAF individuals over generated files of each version: identifiers, names,
// dates of the record, vital, LDS and additional events with their places,
// citations and notes, and the parent and spouse families.
#include <gtest/gtest.h>

#include "model/date.h"
#include "tests/readers/paf_fixture.h"

namespace {

using namespace qmtest;

std::vector<std::string> Lines(std::unique_ptr<WABSNote> note) {
  return note ? note->CopyNoteLines() : std::vector<std::string>{"<none>"};
}

std::string Detail(std::unique_ptr<WABSCitation> c) { return c ? c->GetCitationDetail() : "<none>"; }

class PafIndividualTest : public PafSampleTest {
protected:
  void SetUp() override {
    PafSampleTest::SetUp();
    ASSERT_TRUE(c_);
    john_ = c_->GetIndividual(1);
    ASSERT_TRUE(john_);
  }
  std::unique_ptr<WABSIndividual> john_;
};

TEST_P(PafIndividualTest, IdentifiersNameAndRecordDates) {
  EXPECT_EQ(john_->GetIndividualID(), "1");
  EXPECT_EQ(john_->GetCustomID(), "C1");
  EXPECT_EQ(john_->GetAFN(), "AFN-1");
  EXPECT_EQ(john_->GetSex(), 'M');
  EXPECT_EQ(c_->GetIndividual(2)->GetSex(), 'F');
  auto name = john_->GetIndividualName();
  ASSERT_TRUE(name);
  EXPECT_EQ(name->GetGivenName(), "John Henry Paul"); // the three fields in order
  EXPECT_EQ(name->GetSurname(), "Smith");
  EXPECT_EQ(name->GetNameSuffix(), "Jr.");
  EXPECT_EQ(name->GetNamePrefix(), V() == 4 ? "Dr." : "");
  EXPECT_FALSE(name->GetNameCitation(1));
  EXPECT_FALSE(name->GetNameNote());

  WDate* created = john_->GetCreateDate();
  if (V() == 5) {
    EXPECT_FALSE(created);
  } else {
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetDateDisplayText(), "9 Sep 2001"); // 1,000,000,000 seconds
  }
  ASSERT_TRUE(john_->GetChangeDate());
  EXPECT_EQ(john_->GetChangeDate()->GetDateDisplayText(), "13 Feb 2009");
  EXPECT_FALSE(c_->GetIndividual(2)->GetChangeDate());

  // Mary: PAF 3/4 given names in the second field only keep their leading
  // blank; PAF 5 "Mary" has no slash, so no surname.
  auto mary = c_->GetIndividual(2)->GetIndividualName();
  EXPECT_EQ(mary->GetGivenName(), V() == 5 ? "Mary" : " Mary");
  EXPECT_EQ(mary->GetSurname(), "");
  EXPECT_EQ(c_->GetIndividual(2)->GetCustomID(), "");
}

TEST_P(PafIndividualTest, VitalEventsWithPlacesAndCitations) {
  auto birth = john_->GetVitalEvent(EventBirth, 1);
  ASSERT_TRUE(birth);
  EXPECT_EQ(birth->GetEventDateText(), "Abt 5 Mar 1850");
  EXPECT_EQ(birth->GetEventPlaceText(), "Qué" "bec, Canada"); // levels 1 and 3, ANSEL or UTF-8
  ASSERT_EQ(birth->GetEventCitationCount(), 2);
  EXPECT_EQ(Detail(birth->GetEventCitation(1)), "Page é");
  EXPECT_EQ(Detail(birth->GetEventCitation(2)), "Second page");
  EXPECT_FALSE(birth->GetEventCitation(3));
  EXPECT_FALSE(birth->EventHasNote());
  auto place = birth->GetEventPlace();
  EXPECT_EQ(place->GetPlaceCitationCount(), 2);
  EXPECT_EQ(Detail(place->GetPlaceCitation(2)), "Second page");
  EXPECT_FALSE(place->GetPlaceNote());
  auto cit = birth->GetEventCitation(1);
  EXPECT_EQ(Lines(cit->GetCitationNote()), std::vector<std::string>{"Citation note"});
  EXPECT_EQ(cit->GetCitationSource()->GetSourceAuthor(), "Müller");

  EXPECT_EQ(john_->GetVitalDateText(EventChristening, 1), "10 Feb 1710/1711");
  EXPECT_EQ(john_->GetVitalDateText(EventDeath, 1), "Bef 1900");
  EXPECT_EQ(john_->GetVitalPlaceText(EventDeath, 1), "Boston");
  EXPECT_EQ(john_->GetVitalEventCount(EventBurial), 1); // always 1, even without the event
  EXPECT_FALSE(john_->GetVitalEvent(EventBurial, 1));
  EXPECT_FALSE(john_->GetVitalEvent(5, 1));

  // A birth with a place and no date is an event without a date.
  auto nobirth = c_->GetIndividual(6)->GetVitalEvent(EventBirth, 1);
  ASSERT_TRUE(nobirth);
  EXPECT_FALSE(nobirth->EventHasDate());
  EXPECT_EQ(nobirth->GetEventPlaceText(), "Nowhere");
  EXPECT_FALSE(c_->GetIndividual(6)->VitalHasDate(EventBirth, 1));

  ASSERT_EQ(john_->GetIndividualCitationCount(), 1);
  EXPECT_EQ(Detail(john_->GetIndividualCitation(1)), "Individual");
  EXPECT_FALSE(john_->GetIndividualCitation(2));
}

TEST_P(PafIndividualTest, LdsOrdinances) {
  auto baptism = john_->GetLDSEvent(LDSBaptism);
  ASSERT_TRUE(baptism);
  EXPECT_TRUE(baptism->GetLDSTempleFlag());
  EXPECT_EQ(baptism->GetEventDateText(), "COMPLETED");
  EXPECT_FALSE(baptism->GetEventDate()->IsParsed());
  EXPECT_EQ(baptism->GetEventPlaceText(), "SLAKE");
  ASSERT_EQ(baptism->GetEventCitationCount(), 2);
  EXPECT_EQ(Detail(baptism->GetEventCitation(2)), "Temple record 2");
  EXPECT_EQ(baptism->GetEventPlace()->GetPlaceCitationCount(), 0); // an LDS place never has citations
  EXPECT_FALSE(baptism->GetEventPlace()->GetPlaceCitation(1));
  EXPECT_EQ(baptism->EventHasNote(), V() != 5);
  EXPECT_EQ(Lines(baptism->GetEventNote()), V() == 5 ? std::vector<std::string>{"<none>"} : std::vector<std::string>{"Baptism note"});
  EXPECT_EQ(Lines(baptism->GetEventPlace()->GetPlaceNote()),
            V() == 5 ? std::vector<std::string>{"<none>"} : std::vector<std::string>{"Baptism note"});

  // The endowment's date is the text of a text record; it has no temple.
  auto endowment = john_->GetLDSEvent(LDSEndowment);
  ASSERT_TRUE(endowment);
  EXPECT_FALSE(endowment->GetLDSTempleFlag());
  EXPECT_EQ(endowment->GetEventDateText(), "ABT 1850");
  EXPECT_EQ(endowment->GetEventDate()->GetYear(), V() == 5 ? 0 : 1850); // PAF 3/4 parse the text
  EXPECT_EQ(endowment->GetEventPlaceText(), V() == 4 ? "Logan, Utah" : ""); // PAF 4's extension levels
  EXPECT_EQ(john_->GetLDSTempleText(LDSEndowment, true), "Live");

  auto sealing = john_->GetLDSEvent(LDSSealingToParents); // from the first parent link only
  ASSERT_TRUE(sealing);
  EXPECT_EQ(sealing->GetEventDateText(), "2 Feb 1890");
  EXPECT_EQ(sealing->GetEventPlaceText(), "LOGAN");
  EXPECT_FALSE(john_->GetLDSEvent(LDSSealingToSpouse));
  EXPECT_FALSE(c_->GetIndividual(2)->GetLDSEvent(LDSBaptism));
  EXPECT_FALSE(c_->GetIndividual(2)->GetLDSEvent(LDSSealingToParents));
}

TEST_P(PafIndividualTest, AdditionalEvents) {
  if (V() == 3) {
    EXPECT_EQ(john_->GetVitalEventCount(EventOther), 0);
    EXPECT_FALSE(john_->GetVitalEvent(EventOther, 1));
    return;
  }
  ASSERT_EQ(john_->GetVitalEventCount(EventOther), 2);
  auto first = john_->GetVitalEvent(EventOther, 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetEventName(), "Occupation");
  EXPECT_EQ(first->GetEventDateText(), "1870");
  EXPECT_EQ(first->GetEventPlaceText(), "Ohio");
  EXPECT_EQ(first->GetEventDescription(), "");
  EXPECT_TRUE(first->EventHasNote()); // the description is shown as its note
  EXPECT_EQ(Lines(first->GetEventNote()), std::vector<std::string>{"Farmer á"});
  auto second = john_->GetVitalEvent(EventOther, 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetEventName(), "Résidence");
  EXPECT_EQ(second->GetEventDateText(), "1 Jan 1880");
  EXPECT_FALSE(second->EventHasNote());
  EXPECT_FALSE(second->GetEventNote());
  EXPECT_FALSE(john_->GetVitalEvent(EventOther, 3));
  EXPECT_EQ(c_->GetIndividual(2)->GetVitalEventCount(EventOther), 0);
}

TEST_P(PafIndividualTest, FamiliesAndNotes) {
  ASSERT_EQ(john_->GetParentFamilyCount(), 2);
  EXPECT_EQ(john_->GetParentFamily(1), 3);
  EXPECT_EQ(john_->GetParentFamily(2), 6);
  EXPECT_EQ(john_->GetParentFamily(3), 0);
  std::int32_t family = 0, father = 0, mother = 0;
  EXPECT_TRUE(john_->GetParentFamilyRelations(1, family, father, mother));
  EXPECT_EQ(family, 3);
  EXPECT_EQ(father, 1);
  EXPECT_EQ(mother, 7);
  ASSERT_EQ(john_->GetSpouseFamilyCount(), 2);
  EXPECT_EQ(john_->GetSpouseFamily(1), 1);
  EXPECT_EQ(john_->GetSpouseFamily(2), 2);
  EXPECT_EQ(john_->GetSpouseFamily(3), 0);
  EXPECT_FALSE(john_->HasNoParents());
  EXPECT_FALSE(john_->HasNoSpouseFamily());
  EXPECT_EQ(c_->GetFather(1), 3);
  EXPECT_EQ(c_->GetMother(1), 4);
  EXPECT_EQ(c_->GetSpouse(1, 1), 2);
  auto single = c_->GetIndividual(8); // RIN 9: RIN 7 is deleted
  EXPECT_EQ(single->GetIndividualName()->GetGivenName(), "Single");
  EXPECT_TRUE(single->HasNoParents());
  EXPECT_TRUE(single->HasNoSpouseFamily());
  EXPECT_EQ(single->GetParentFamilyCount(), 0);
  EXPECT_FALSE(single->GetIndividualNote());

  // Two pieces joined inside a word; carriage returns split lines, two in a
  // row give an empty line, a final one no empty last line.
  EXPECT_EQ(Lines(john_->GetIndividualNote()),
            (std::vector<std::string>{"The first piece of text", "Second line", "", "After empty"}));
  // CR LF: PAF 3/4 keep the line feed, PAF 5 drops it.
  EXPECT_EQ(Lines(c_->GetIndividual(2)->GetIndividualNote()),
            V() == 5 ? (std::vector<std::string>{"A", "B"}) : (std::vector<std::string>{"A", "\nB"}));
}

INSTANTIATE_TEST_SUITE_P(Versions, PafIndividualTest, ::testing::Values(3, 4, 5));

} // namespace
