// Looking records up by their labels: every label in full, byte for byte,
// and a label that several records carry answers the first of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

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

namespace {

// Numbered labels: files whose labels are a prefix and one or two numbers
// are found through their numbers, every other label through its hash. A
// label answers exactly the first record whose label has the same bytes:
// each file below is looked up with every record's label and with labels
// one step from them (a digit more or less, a leading zero, another
// separator or prefix, numbers past the records', every small number),
// against a plain map of the labels, as an ID and through a link to it.
struct FormCase {
  const char* name;
  std::vector<std::string> labels; // the individuals' labels, in file order
};

std::vector<std::string> Probes(const std::vector<std::string>& labels) {
  std::vector<std::string> probes = labels;
  for (const std::string& l : labels) {
    const size_t digit = l.find_first_of("0123456789");
    probes.push_back(l + "0");
    probes.push_back(l + "_1");
    probes.push_back(l + "-1");
    probes.push_back(l.substr(0, l.size() - 1));
    // The last digit as the letter whose low bits it shares ('2' and 'b').
    if (!l.empty() && l.back() >= '0' && l.back() <= '9')
      probes.push_back(l.substr(0, l.size() - 1) + static_cast<char>(0x60 + (l.back() - '0')));
    if (digit != std::string::npos) {
      probes.push_back(l.substr(0, digit) + "0" + l.substr(digit));
      if (l[digit] == '0') probes.push_back(l.substr(0, digit) + l.substr(digit + 1));
      probes.push_back("J" + l.substr(digit));
      probes.push_back(l.substr(digit));
    }
    const size_t sep = l.find('_');
    if (sep != std::string::npos) {
      probes.push_back(l.substr(0, sep) + "-" + l.substr(sep + 1));
      probes.push_back(l.substr(0, sep + 1) + "0" + l.substr(sep + 1));
      probes.push_back(l.substr(0, sep));
    }
  }
  for (const char* p : {"I", "I_", "I_1", "I1_", "I1__1", "I99999999999", "I2147483647", "I2147483648", "I4294967297",
                        "I1_4294967296", "I12345678", "I123456789", "I1_12345678", "I1_123456789", "i1", ""})
    probes.push_back(p);
  // Every small number after each prefix.
  for (const char* prefix : {"", "I", "P", "PERSON_LONG_PREFIX_"})
    for (int n = 0; n <= 160; ++n) probes.push_back(prefix + std::to_string(n));
  return probes;
}

TEST(GedLabelTest, NumberedLabelsAnswerAsTheirTextDoes) {
  const FormCase cases[] = {
      // One number without leading zeros, a second after '_' for later
      // copies, numbers far past the record count, and labels of no form.
      {"two numbers",
       {"I1", "I2", "I3", "I1_2", "I2_2", "I3_2", "I1_3", "I10", "I0", "I00", "I012", "I1_0", "I1_00", "I1_01",
        "I2_10", "I99999", "I4_99999", "I123456789", "I1234567890", "I12345678_2", "I3-2", "X7", "I2", "I1_2", "I"}},
      // Copies of twenty records, the last numbers past the array's bound.
      {"copies", [] {
         std::vector<std::string> v;
         for (int copy = 1; copy <= 4; ++copy)
           for (int n = 1; n <= 20; ++n) v.push_back("I" + std::to_string(n) + (copy > 1 ? "_" + std::to_string(copy) : ""));
         return v;
       }()},
      // Zero-padded to five digits, longer numbers without padding.
      {"padded", {"I00001", "I00002", "I00010", "I0003", "I000004", "I123456", "I0123456", "I00005_1", "I5", "I00001"}},
      // The form comes from the first label that has digits; the separator
      // from the first with a second number.
      {"chosen late", {"FATHER", "MOTHER", "P7", "P8", "P7.1", "P7_1", "P8.2", "P08", "P9.02", "P9.", "P10.2.3"}},
      // Prefixes longer than a word, and a prefix of digits only.
      {"long prefix", {"PERSON_LONG_PREFIX_1", "PERSON_LONG_PREFIX_2", "PERSON_LONG_PREFIX_2x3", "PERSON_LONG_PREFIX_3x3"}},
      {"digits", {"1", "2", "10", "2_2", "02", "3_3"}},
  };
  for (const FormCase& k : cases) {
    std::string text = "0 HEAD\n";
    for (const std::string& l : k.labels) text += "0 @" + l + "@ INDI\n";
    // A family for every probe, whose husband it names.
    const std::vector<std::string> probes = Probes(k.labels);
    for (const std::string& p : probes) text += "0 @F@ FAM\n1 HUSB @" + p + "@\n";
    text += "0 TRLR\n";
    std::map<std::string, std::int32_t> first;
    for (size_t n = 0; n < k.labels.size(); ++n) first.emplace(k.labels[n], static_cast<std::int32_t>(n + 1));
    auto c = WGEDCollection::FromText(text);
    ASSERT_TRUE(c->Open()) << k.name;
    ASSERT_EQ(c->GetMarriageCount(), static_cast<std::int32_t>(probes.size())) << k.name;
    for (size_t n = 0; n < probes.size(); ++n) {
      const std::string& p = probes[n];
      const auto it = first.find(p);
      const std::int32_t expected = it == first.end() ? 0 : it->second;
      EXPECT_EQ(c->FindIndividualByID(p), expected) << k.name << ": " << p;
      std::int32_t husband = -1, wife = -1;
      ASSERT_TRUE(c->ReadMarriageCouple(static_cast<std::int32_t>(n + 1), husband, wife));
      EXPECT_EQ(husband, expected) << k.name << ": the link to " << p;
    }
  }
}

TEST(GedLabelTest, ANumberedLabelAtTheTextsEndIsReadWithinIt) {
  // The last link's label ends the text: no byte after it is read.
  for (const char* last : {"1 HUSB @I2_3@", "1 HUSB @I2_3@\n", "1 HUSB @I12@", "1 HUSB @I2_@"}) {
    const std::string text = std::string("0 @I1@ INDI\n0 @I2_3@ INDI\n0 @I12@ INDI\n0 @F1@ FAM\n") + last;
    auto c = WGEDCollection::FromText(text);
    ASSERT_TRUE(c->Open()) << last;
    std::int32_t husband = 0, wife = 0;
    ASSERT_TRUE(c->ReadMarriageCouple(1, husband, wife)) << last;
    const std::string l(last);
    EXPECT_EQ(husband, l.find("I2_3@") != std::string::npos ? 2 : (l.find("I12@") != std::string::npos ? 3 : 0)) << last;
  }
}

} // namespace
