// Line grammar of the mapped GEDCOM text, in LF, CR LF and CR files alike.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/date.h"
#include "readers/gedcom/ged_blocks.h"
#include "readers/gedcom/ged_text.h"

namespace {

std::string WithBreaks(std::string text, const std::string& brk) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += brk;
    else out += c;
  }
  return out;
}

class GedTextTest : public ::testing::TestWithParam<const char*> {
protected:
  std::unique_ptr<WGEDTextMMF> Make(const std::string& lfText) {
    return WGEDTextMMF::FromText(WithBreaks(lfText, GetParam()));
  }
};

// A line's position: the first character of the n-th line (0-based) found by
// the skipping walk.
const char* LineNo(const WGEDTextMMF& t, int n) {
  const char* l = t.TextStart();
  while (n-- > 0 && l) l = t.NextLine(l, true);
  return l;
}

TEST_P(GedTextTest, WalksLinesTagsAndValues) {
  auto t = Make("0 @I1@ INDI\n  1 SEX M\n\n\t1 CHR\n2 PLAC\n1 NAME  John /Smith/  \n 0 @X@ NOTE\n0 TRLR");
  const char* sex = LineNo(*t, 1);
  ASSERT_NE(sex, nullptr);
  EXPECT_EQ(*sex, '1'); // indentation and the empty line are passed over
  EXPECT_TRUE(t->TagIs(sex, "SEX "));
  EXPECT_EQ(t->GetValueAt(sex, 6), "M");
  const char* chr = LineNo(*t, 2);
  EXPECT_TRUE(t->TagIs(chr, "CHR "));           // three-letter tag at the end of its line
  EXPECT_EQ(t->GetValueAt(chr, 7), "");         // never the next line's text
  const char* plac = LineNo(*t, 3);
  EXPECT_EQ(t->GetValueAt(plac, 7), "");
  EXPECT_EQ(t->GetPlaceValue(chr), "");
  const char* name = LineNo(*t, 4);
  EXPECT_EQ(t->GetValueAt(name, 6), "John /Smith/");
  // The indented level-0 line is no record start; the trailer is.
  const char* next0 = t->NextLevel0Line(t->TextStart());
  ASSERT_NE(next0, nullptr);
  EXPECT_EQ(std::string(next0, 6), "0 TRLR");
  EXPECT_EQ(t->NextLevel0Line(next0), nullptr);
  // The record walk stops at the indented '0' as well.
  int seen = 0;
  t->ForEachRecordLine(t->TextStart(), [&](const char*) { ++seen; });
  EXPECT_EQ(seen, 4);
  // The last line has no break: the walk ends at the data's end.
  EXPECT_EQ(t->NextLine(next0, true), nullptr);
  EXPECT_EQ(t->GetRecordText(next0), "0 TRLR");
}

TEST_P(GedTextTest, ContinuedLinesAndLevels) {
  auto t = Make("1 NOTE xyz\n2 CONC abc\n2 CONT def\n2 CONC  ghi \n1 SOUR x\n12 NAME deep\n1NOBLANK\n");
  auto lines = t->GetContinuedLines(t->At(t->TextStart(), 6));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "xyzabc");
  EXPECT_EQ(lines[1], "def ghi"); // CONC's value after its one separator, as it stands
  const char* deep = LineNo(*t, 5);
  EXPECT_EQ(t->GetLineLevel(deep), 12);
  EXPECT_EQ(t->LevelChar(deep), '1');
  EXPECT_EQ(t->GetLineLevel(LineNo(*t, 6)), 0); // no blank: not a number
}

TEST_P(GedTextTest, LabelsAndPointers) {
  auto t = Make("0 @ABCDEFGHIJKLMNOPQRST@ INDI\n1 NOTE @N1@\n1 NOTE see @N1@\n1 NOTE @@N1@@\n"
                "0 @N1 NOTE\n1 EMAIL a@@b.c\n");
  const char* first = t->TextStart();
  EXPECT_EQ(t->GetXref(first, false), "ABCDEFGHIJKLMNOPQRST"); // kept in full
  EXPECT_EQ(t->GetXref(t->At(first, 2), true), "BCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(t->GetPointer(LineNo(*t, 1)), "N1");
  EXPECT_EQ(t->GetPointer(LineNo(*t, 2)), ""); // text around the label: not a pointer
  EXPECT_EQ(t->GetPointer(LineNo(*t, 3)), ""); // "@@" is a literal '@'
  EXPECT_EQ(t->GetXref(LineNo(*t, 4), false), ""); // no closing '@' on the line
  EXPECT_EQ(t->GetValueAt(LineNo(*t, 5), 7), "a@b.c");
}

TEST_P(GedTextTest, RecordKindsAndRecordText) {
  struct Case {
    const char* line;
    int kind;
  } cases[] = {
      {"0 @I1@ INDI", GED_KIND_INDI}, {"0 @F1@ FAM", GED_KIND_FAM},     {"0 @F2@ FAMILY", GED_KIND_FAM},
      {"0 @O1@ OBJE", GED_KIND_OBJE}, {"0 @N1@ NOTE", GED_KIND_NOTE},   {"0 @R1@ REPO", GED_KIND_REPO},
      {"0 @S1@ SOUR", GED_KIND_SOUR}, {"0 @B1@ SUBN", GED_KIND_SUBN},   {"0 @U1@ SUBM", GED_KIND_OTHER},
      {"0 @U2@", GED_KIND_OTHER},     {"0 HEAD", GED_KIND_UNLABELLED}, {"0 @U3@ _X", GED_KIND_OTHER},
  };
  for (const Case& c : cases) {
    auto t = Make(c.line);
    EXPECT_EQ(t->GetRecordKind(t->TextStart()), c.kind) << c.line;
  }
  auto t = Make("0 @I1@ INDI\n1 NAME A\n0 @I2@ INDI\n1 NAME B");
  EXPECT_EQ(t->GetRecordText(t->TextStart()), WithBreaks("0 @I1@ INDI\n1 NAME A\n", GetParam()));
  const char* second = t->NextLevel0Line(t->TextStart());
  // The last record runs to the end of the data.
  EXPECT_EQ(t->GetRecordText(second), WithBreaks("0 @I2@ INDI\n1 NAME B", GetParam()));
  EXPECT_EQ(t->UsesLineFeeds(), std::string(GetParam()) == "\n");
}

TEST_P(GedTextTest, DateLines) {
  auto t = Make("1 MARR\n2 DATE 1 JAN 1900\n1 BIRT\n2 PLAC x\n2 DATE 1901\n");
  std::unique_ptr<WDate> d;
  t->ReadDateLine(d, t->TextStart(), true);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->GetYear(), 1900);
  t->ReadDateLine(d, LineNo(*t, 4), false); // a filled slot stays as it is
  EXPECT_EQ(d->GetYear(), 1900);
  std::unique_ptr<WDate> none;
  t->ReadDateLine(none, LineNo(*t, 2), true); // the next line is PLAC
  EXPECT_FALSE(none);
  EXPECT_EQ(t->GetPlaceValue(LineNo(*t, 2)), "x");
}

// The record walk over lines of every length up to 80 bytes, after runs of
// breaks, blanks and tabs of every length up to 70, so that line starts and
// line ends fall everywhere in the loader's 32-byte windows.
TEST_P(GedTextTest, RecordWalkFindsEveryLineWhateverItsLength) {
  const std::string brk = GetParam();
  std::string text = "0 @I1@ INDI";
  std::vector<size_t> starts;
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int k = 0; k < 400; ++k) {
    // The white run: at least one break, then blanks, tabs and more breaks.
    std::string run = brk;
    for (unsigned w = next(k % 5 == 0 ? 70 : 3); w > 0; --w) {
      const unsigned c = next(4);
      run += c == 0 ? std::string(" ") : c == 1 ? std::string("\t") : brk;
    }
    text += run;
    starts.push_back(text.size());
    std::string line = "1 NOTE";
    for (unsigned n = next(75); n > 0; --n) line += static_cast<char>('a' + next(26));
    text += line;
    if (next(3) == 0) text += "  "; // trailing blanks before the break
  }
  const size_t endOfRecord = text.size();
  text += brk + "  \t" + brk + "0 TRLR";
  auto t = WGEDTextMMF::FromText(text);
  std::vector<size_t> seen;
  t->ForEachRecordLine(t->TextStart(), [&](const char* l) { seen.push_back(static_cast<size_t>(l - t->TextStart())); });
  EXPECT_EQ(seen, starts);
  // Without a trailer the walk ends at the end of the data.
  auto open = WGEDTextMMF::FromText(text.substr(0, endOfRecord) + brk + "   ");
  seen.clear();
  open->ForEachRecordLine(open->TextStart(), [&](const char* l) { seen.push_back(static_cast<size_t>(l - open->TextStart())); });
  EXPECT_EQ(seen, starts);
}

TEST_P(GedTextTest, LinkLabelsFromTheSeventhByte) {
  struct Case {
    const char* text;
    const char* label;
  } cases[] = {
      {"1 FAMC @F1@", "F1"},         {"1 FAMC @F1@ (adopted)", "F1"}, {"1 FAMC  @F2@", "F2"},
      {"1 FAMC @F1@@F2@", "F1"},     {"1 FAMC @@", ""},               {"1 FAMC @F1", ""},
      {"1 FAMC x\n@F1@", ""},        {"1 FAMC @F1\n@", ""},           {"1 FAM", ""},
      {"1 FAMC", ""},                {"1 F\nAMC @F1@", ""},           {"1 FAM@F1@ @F2@", " "},
  };
  for (const Case& c : cases) {
    auto t = Make(c.text);
    EXPECT_EQ(t->LinkLabelView(t->TextStart()), c.label) << c.text;
    EXPECT_EQ(t->GetLinkLabel(t->TextStart()), c.label) << c.text;
  }
  // A NUL ends the line as a break does: a run of zeros (a file blanked
  // while read) is never searched through for the closing '@'.
  using namespace std::string_literals;
  for (const std::string& text : {"1 FAMC \0@F1@\n"s, "1 FAMC @F1\0@\n"s}) {
    auto t = Make(text);
    EXPECT_EQ(t->LinkLabelView(t->TextStart()), "") << text;
  }
}

// Tags at a line's bytes 2..5, also where the data ends inside the tag.
TEST(GedTextEdgeTest, TagsNearTheEndOfTheData) {
  struct Case {
    const char* text;
    const char* tag;
    bool is;
  } cases[] = {
      {"1 SEX", "SEX ", true},    {"1 SEX\t", "SEX ", true},  {"1 SEX\r", "SEX ", true},
      {"1 SEX M", "SEX ", true},  {"1 SEXY", "SEX ", false},  {"1 SE", "SEX ", false},
      {"1 NAME", "NAME", true},   {"1 NAM", "NAME", false},   {"1 NAMEX", "NAME", true},
      {"1 NAM\n", "NAME", false}, {"1 name x", "NAME", false}, {"1 FAMS @F1@", "FAMC", false},
  };
  for (const Case& c : cases) {
    auto t = WGEDTextMMF::FromText(c.text);
    EXPECT_EQ(t->TagIs(t->TextStart(), c.tag), c.is) << c.text << " / " << c.tag;
  }
}

TEST(GedTextEdgeTest, EmptyAndTinyTexts) {
  for (const char* text : {"", "0", "\n", "0 @", "1 SEX", "@@@@"}) {
    auto t = WGEDTextMMF::FromText(text);
    const char* s = t->TextStart();
    EXPECT_EQ(t->NextLevel0Line(s), nullptr) << text;
    (void)t->GetXref(s, true);
    (void)t->GetRecordKind(s);
    (void)t->GetContinuedLines(t->At(s, 7));
    (void)t->GetRecordText(s);
    EXPECT_FALSE(t->UsesLineFeeds() && std::string(text) != "\n");
    t->ForEachSubLine(s, [](const char*) {});
  }
}

INSTANTIATE_TEST_SUITE_P(LineBreaks, GedTextTest, ::testing::Values("\n", "\r\n", "\r"),
                         [](const auto& info) {
                           std::string p = info.param;
                           return p == "\n" ? std::string("LF") : p == "\r\n" ? std::string("CRLF") : std::string("CR");
                         });

} // namespace

// Random text of the bytes the load's scan looks for, in runs of every
// length: each classifier's masks are those of the bytes, bit by bit.
TEST(GedBlocksTest, ClassifiersGiveTheMasksOfEachByte) {
  const std::string alphabet = "\r\n \t01FHWCx@A0\n";
  std::mt19937 random(20261216);
  std::string text(64 * GedBlocksPerRun + GedBlockReach, 'x');
  for (std::size_t blocks = 1; blocks <= GedBlocksPerRun; blocks += 7) {
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    for (WGEDClassifyRun classify : {GedPortableClassifier(), GedFastestClassifier()}) {
      std::vector<WGEDBlockMasks> masks(blocks);
      classify(text.data(), blocks, masks.data());
      for (std::size_t b = 0; b < blocks; ++b) {
        for (int i = 0; i < 64; ++i) {
          const char c = text[64 * b + static_cast<std::size_t>(i)], tag = text[64 * b + static_cast<std::size_t>(i) + 2];
          const bool brk = c == '\r' || c == '\n';
          const bool white = brk || c == ' ' || c == '\t';
          const bool linkOne = c == '1' && (tag == 'F' || tag == 'H' || tag == 'W' || tag == 'C');
          ASSERT_EQ((masks[b].Breaks >> i) & 1, brk ? 1u : 0u) << b << ' ' << i;
          ASSERT_EQ((masks[b].White >> i) & 1, white ? 1u : 0u) << b << ' ' << i;
          ASSERT_EQ((masks[b].Zeros >> i) & 1, c == '0' ? 1u : 0u) << b << ' ' << i;
          ASSERT_EQ((masks[b].LinkOnes >> i) & 1, linkOne ? 1u : 0u) << b << ' ' << i;
        }
      }
    }
  }
}
