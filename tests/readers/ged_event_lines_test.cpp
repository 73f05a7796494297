// Which of a person's event lines count: of more than one line of the same
// vital event the last one, except that a line with neither date nor place
// never hides an earlier one that has either (what shows is the kept
// line's own note); every tag of the other events, in file order.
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

TEST(GedEventLines, TheLastLineCountsUnlessItHasNothingAndAnEarlierOneHas) {
  const struct {
    const char* lines; // the person's birth lines
    const char* note;  // the note shown with the birth
  } cases[] = {
      {"1 BIRT\n2 NOTE first\n1 BIRT\n2 NOTE second\n", "second"},
      {"1 BIRT\n2 DATE 1900\n2 NOTE dated\n1 BIRT\n2 NOTE bare\n", "dated"},
      {"1 BIRT\n2 NOTE bare\n1 BIRT\n2 PLAC Leeds\n2 NOTE placed\n", "placed"},
      {"1 BIRT\n2 DATE 1900\n2 NOTE older\n1 BIRT\n2 DATE 1901\n2 NOTE newer\n", "newer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    qmtest::ScratchDir dir("qmgedvital");
    const std::string path = dir.PathOf("family.ged");
    std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ann /Lee/\n" << c.lines
                                          << "1 SEX F\n0 TRLR\n";
    WGEDCollection collection(path);
    ASSERT_TRUE(collection.Open());
    std::unique_ptr<WABSIndividual> ann = collection.GetIndividual(1);
    ASSERT_TRUE(ann);
    std::unique_ptr<WABSVitEvent> birth = ann->GetVitalEvent(EventBirth, 1);
    ASSERT_TRUE(birth);
    EXPECT_EQ(birth->GetEventNoteText(), c.note);
  }
}

TEST(GedEventLines, EveryOtherEventTagInFileOrder) {
  const char* const tags[] = {"SSN", "CHRA", "PROB", "EDUC", "GRAD", "CONF", "EMIG", "NCHI", "RELI", "IMMI",
                              "RESI", "NATI", "RETI", "WILL", "CONL", "TITL", "CREM", "FCOM", "BAPM", "ORDN",
                              "EVEN", "ASSO", "ADOP", "PROP", "DSCR", "BLES", "CENS", "CAST", "OCCU", "NATU"};
  std::string lines;
  for (const char* tag : tags) lines += std::string("1 ") + tag + " x\n2 PLAC At " + tag + "\n";
  // Lines of other kinds between them are no other events.
  lines += "1 BIRT\n2 PLAC Birth\n1 _MILT\n2 PLAC Own\n1 FACT\n2 PLAC Fact\n1 NAT x\n2 PLAC Short\n";
  qmtest::ScratchDir dir("qmgedevents");
  const std::string path = dir.PathOf("family.ged");
  std::ofstream(path, std::ios::binary) << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Ann /Lee/\n" << lines << "0 TRLR\n";
  WGEDCollection collection(path);
  ASSERT_TRUE(collection.Open());
  std::unique_ptr<WABSIndividual> ann = collection.GetIndividual(1);
  ASSERT_TRUE(ann);
  std::vector<std::string> places;
  for (std::int32_t n = 1; n <= ann->GetVitalEventCount(EventOther); ++n)
    if (auto event = ann->GetVitalEvent(EventOther, n)) places.push_back(event->GetEventPlaceText());
  std::vector<std::string> expected;
  for (const char* tag : tags) expected.push_back(std::string("At ") + tag);
  EXPECT_EQ(places, expected);
}

} // namespace
