// Looking records up by their labels: every label in full, byte for byte,
// and a label that several records carry answers the first of them.
#include <gtest/gtest.h>

#include <string>

#include "readers/gedcom/ged_collection.h"

namespace {

TEST(GedLabelTest, LabelsAreFoundInFullAndTheFirstOfARepeatedOneAnswers) {
  const std::string text =
      "0 HEAD\n"
      "0 @I12@ INDI\n"                      // 1
      "0 @I1@ INDI\n"                       // 2
      "0 @I1_2@ INDI\n"                     // 3
      "0 @ABCDEFGHIJKLMNOPQRSTUVWXYZ1@ INDI\n" // 4
      "0 @ABCDEFGHIJKLMNOPQRSTUVWXYZ2@ INDI\n" // 5
      "0 @D@ INDI\n"                        // 6
      "0 @D@ INDI\n"                        // 7, the same label again
      "0 @i1@ INDI\n"                       // 8, labels keep their case
      "0 @F1@ FAM\n"                        // family 1
      "0 @I1@ FAM\n"                        // family 2: a family may share an individual's label
      "0 @N1@ NOTE see @N2@ here\n"          // note 1
      "0 TRLR\n";
  auto c = WGEDCollection::FromText(text);
  ASSERT_TRUE(c->Open());
  ASSERT_EQ(c->GetIndividualCount(), 8);
  struct Case {
    const char* label;
    std::int32_t individual;
  } cases[] = {{"I12", 1}, {"I1", 2}, {"I1_2", 3}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1", 4},
               {"ABCDEFGHIJKLMNOPQRSTUVWXYZ2", 5}, {"D", 6}, {"i1", 8}, {"I", 0}, {"I123", 0},
               {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0}, {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12", 0}, {"F1", 0}, {"", 0}};
  for (const Case& k : cases) EXPECT_EQ(c->FindIndividualByID(k.label), k.individual) << k.label;
  EXPECT_EQ(c->FindMarriageByID("F1"), 1);
  EXPECT_EQ(c->FindMarriageByID("I1"), 2);
  EXPECT_EQ(c->FindMarriageByID("I12"), 0);
  EXPECT_EQ(c->FindNoteByID("N1"), 1);
  EXPECT_EQ(c->FindNoteByID("N1@ NOTE see "), 0); // no label runs on past its closing '@'
  EXPECT_EQ(c->FindNoteByID("N2"), 0);
}

TEST(GedLabelTest, ManyLabelsInAnyOrderAreAllFound) {
  // Labels that arrive out of order and share their first bytes.
  std::string text = "0 HEAD\n";
  const int n = 20000;
  for (int i = 0; i < n; ++i) text += "0 @X" + std::to_string((i * 7919) % n) + "@ INDI\n";
  text += "0 TRLR\n";
  auto c = WGEDCollection::FromText(text);
  ASSERT_TRUE(c->Open());
  for (int i = 0; i < n; ++i) ASSERT_EQ(c->FindIndividualByID("X" + std::to_string((i * 7919) % n)), i + 1) << i;
  EXPECT_EQ(c->FindIndividualByID("X" + std::to_string(n)), 0);
}

} // namespace

TEST(GedLabelTest, AHashReadInPlaceIsTheHashOfTheLabelAlone) {
  // A label of every length up to 24, followed by other bytes, hashed with
  // and without the bytes after it readable.
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWX@0 @I1@ INDI\n";
  for (size_t n = 0; n <= 24; ++n) {
    const std::string_view label(text.data(), n);
    const std::string alone(label);
    EXPECT_EQ(WGEDLabelTable::Hash(label, text.data() + text.size()), WGEDLabelTable::Hash(alone)) << n;
    EXPECT_EQ(WGEDLabelTable::Hash(label, text.data() + n), WGEDLabelTable::Hash(alone)) << n;
  }
}
