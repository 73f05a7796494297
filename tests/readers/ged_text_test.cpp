// Line grammar of the mapped GEDCOM text, in LF, CR LF and CR files alike.
#include <gtest/gtest.h>

#include <string>

#include "model/date.h"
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
  EXPECT_EQ(lines[1], "defghi");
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
