// The TMG tables over generated projects, and the TMG date.
#include <gtest/gtest.h>

#include <string>

#include "readers/tmg/tmg_tables.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

using qmtest::TmgDate;

// Each row runs one text through CreateLong and checks all the getters. A month or day of 0 is
// left out of the shown text, so 1850, 3, 0 with qualifier '2' reads "Abt Mar 1850". Having a date
// and being parsed are separate: "Christmas 1850" counts as a date, but its year, month and day
// stay 0.
TEST(TmgDate, LongAndShortForms) {
  struct Case {
    std::string text;
    bool hasDate;
    bool parsed;
    std::string shown;
    int qualifier, year, month, day;
  } cases[] = {
      {TmgDate(1850, 3, 0, '2'), true, true, "Abt Mar 1850", WDate::QualABT, 1850, 3, 0},
      {TmgDate(1900, 1, 12), true, true, "12 Jan 1900", WDate::QualNone, 1900, 1, 12},
      {TmgDate(1900, 0, 0, '0'), true, true, "Bef 1900", WDate::QualBEF, 1900, 0, 0},
      {TmgDate(1900, 0, 0, '1'), true, true, "Say 1900", WDate::QualSay, 1900, 0, 0},
      {TmgDate(1900, 5, 0, '4'), true, true, "Aft May 1900", WDate::QualAFT, 1900, 5, 0},
      {TmgDate(1900, 0, 0, '5', 1910), true, true, "1900/1910", WDate::QualBET, 1900, 0, 0},
      {TmgDate(0, 0, 0), false, false, "", 0, 0, 0, 0},
      {qmtest::TmgTextDate("  Christmas 1850"), true, false, "Christmas 1850", 0, 0, 0, 0},
      {TmgDate(1850, 3, 1).substr(0, 29), false, false, "1850030103000000000000000000", 0, 0, 0, 0},
      {"", false, false, "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto d = WTMGDate::CreateLong(c.text);
    // The given text must come back unchanged even where the shown text differs, as with the
    // leading blanks before "Christmas 1850".
    EXPECT_EQ(d->GivenText(), c.text);
    EXPECT_EQ(d->HasDate(), c.hasDate) << c.text;
    EXPECT_EQ(d->IsParsed(), c.parsed) << c.text;
    EXPECT_EQ(d->GetDateText(), c.shown) << c.text;
    EXPECT_EQ(d->GetQualifier(), c.qualifier) << c.text;
    EXPECT_EQ(d->GetYear(), c.year) << c.text;
    EXPECT_EQ(d->GetMonth(), c.month) << c.text;
    EXPECT_EQ(d->GetDay(), c.day) << c.text;
  }
  // The table checks the first date of a range; the end year, 1910 in "1900/1910", has to be read
  // through SecondPart.
  EXPECT_EQ(WTMGDate::CreateLong(TmgDate(1900, 0, 0, '5', 1910))->SecondPart().Year, 1910);
  // The short form is eight digits, year, month, day: 2026 12 15 gives "15 Dec 2026".
  auto edit = WTMGDate::CreateShort("20261215");
  EXPECT_TRUE(edit->HasDate());
  EXPECT_EQ(edit->GetDateText(), "15 Dec 2026");
  // Seven digits are one short of a date, so there is none, and the text is shown as it was given.
  EXPECT_FALSE(WTMGDate::CreateShort("2026121")->HasDate());
  EXPECT_EQ(WTMGDate::CreateShort("2026121")->GetDateText(), "2026121");
}

class TmgTablesTest : public ::testing::Test {
protected:
  // Call this before making a table object, since the tables are opened from the same folder.
  void Write(const qmtest::TmgProject& p) { qmtest::WriteTmgProject(dir_.Path().string(), p); }
  std::string Dir() const { return dir_.Path().string(); }
  // GoogleTest builds a new fixture for each test, so one test's project is not seen by the next.
  qmtest::ScratchDir dir_{"qmtmgtab"};
};

// The person counts before the date: row 1 is dated 1800, earlier than any event of person 1, yet
// comes last because it belongs to person 2. Rows 3 and 4 share person and date, so the lower
// second principal, 3 before 9, puts row 4 first.
TEST_F(TmgTablesTest, EventOrderByPersonSortDateAndSecondPrincipal) {
  qmtest::TmgProject p;
  // Rows: 1 person 2; 2-4 person 1 (dates 1900, 1850, 1850 with PER2 9 and 3); 5 person 0.
  p.Events = {{1, 2, 2, 0, "", TmgDate(1800, 1, 1)},
              {2, 2, 1, 0, "", TmgDate(1900, 1, 1)},
              {3, 3, 1, 9, "", TmgDate(1850, 1, 1)},
              {4, 4, 1, 3, "", TmgDate(1850, 1, 1)},
              {5, 5, 0, 0, "", TmgDate(1700, 1, 1)}};
  Write(p);
  WTMGTabG g(Dir(), "family");
  ASSERT_EQ(g.EventPositionCount(), 5);
  std::vector<std::int32_t> order;
  // Sorted positions count from 1; position 0 is no event and gives row 0, as checked below.
  for (std::int32_t i = 1; i <= 5; ++i) order.push_back(g.SortedEventRow(i));
  EXPECT_EQ(order, (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
  // The result is a position in the sorted order, not a row: person 2 starts at position 5, which
  // holds row 1. A person without events gives 0.
  EXPECT_EQ(g.FirstEventOfPerson(1), 2);
  EXPECT_EQ(g.FirstEventOfPerson(2), 5);
  EXPECT_EQ(g.FirstEventOfPerson(7), 0);
  EXPECT_EQ(g.SortedEventRow(0), 0);
  std::int32_t type, per1, per2;
  // Position 2 holds row 4, so the principals are 1 and 3.
  g.GetSortedEventPrincipals(2, type, per1, per2);
  EXPECT_EQ(type, 4);
  EXPECT_EQ(per1, 1);
  EXPECT_EQ(per2, 3);
  EXPECT_EQ(g.IDToRow(3), 3);
}

// The kind numbers stand for the letters in the rows: 0 is N, 1 is F, 2 is M and 3 is E. Kind and
// record number must both match, so kind 2 finds the M row under 8 and nothing under 7.
TEST_F(TmgTablesTest, CitationsByKindCutAtTheCallersRoom) {
  qmtest::TmgProject p;
  // These are five rows more than the 100 that GetCitations hands back, so the cut shows in the
  // size.
  for (int i = 0; i < 105; ++i) p.Citations.push_back({"E", 7, i + 1, {}});
  p.Citations.push_back({"N", 7, 500, {}});
  p.Citations.push_back({"F", 7, 501, {}});
  p.Citations.push_back({"M", 8, 502, {}});
  p.Citations.push_back({"X", 7, 503, {}});
  Write(p);
  WTMGTabS s(Dir(), "family");
  EXPECT_EQ(s.GetCitations(3, 7).size(), 100u);
  // The size is asserted first because the next line takes element 0. An entry is not the source
  // itself; MajSource turns it into the source number.
  ASSERT_EQ(s.GetCitations(0, 7).size(), 1u);
  EXPECT_EQ(s.MajSource(s.GetCitations(0, 7)[0]), 500);
  EXPECT_EQ(s.MajSource(s.GetCitations(1, 7)[0]), 501);
  EXPECT_EQ(s.MajSource(s.GetCitations(2, 8)[0]), 502);
  EXPECT_TRUE(s.GetCitations(2, 7).empty());
  // Kinds outside 0 to 3 give an empty list, and the row of letter X does not turn up under 4.
  EXPECT_TRUE(s.GetCitations(4, 7).empty());
  EXPECT_TRUE(s.GetCitations(-1, 7).empty());
}

TEST_F(TmgTablesTest, LookupsOfTagsWitnessesSourceTypesAndElements) {
  qmtest::TmgProject p;
  // The blanks around "Birth" are there to be trimmed by GetTagTypeName. Death has no sentence, so
  // its memo number is 0.
  p.TagTypes = {{2, "  Birth ", "[P] was born"}, {3, "Death", {}}};
  // Rows 1 and 3 both fit person 5 and event 40, but row 1 is marked primary and must be passed
  // over, so the sentence of row 3 is the one found.
  p.Witnesses = {{5, 40, true, "primary row"}, {5, 41, false, "other event"}, {5, 40, false, "witness row"},
                 {6, 40, false, "someone else"}};
  // Number 9 occurs twice and the first row wins. The result is a row counted from 1, so number 4
  // gives 3, and 0 means not found.
  p.SourceTypes = {{9, "first"}, {9, "second"}, {4, "four"}};
  p.Elements = {{"[AUTHOR]", 6}, {"[TITLE] and more", 2}, {"", 9}};
  Write(p);
  WTMGTabT t(Dir(), "family");
  EXPECT_EQ(t.GetTagTypeName(2), "Birth");
  EXPECT_EQ(t.GetTagTypeName(0), "");
  EXPECT_EQ(t.GetTagTypeName(99), "");
  EXPECT_GT(t.GetTagSentence(2), 0);
  EXPECT_EQ(t.GetTagSentence(3), 0);
  WTMGTabE e(Dir(), "family");
  EXPECT_EQ(e.FindWitnessSentence(5, 40), e.SentenceMemo(3));
  EXPECT_EQ(e.FindWitnessSentence(5, 41), e.SentenceMemo(2));
  EXPECT_EQ(e.FindWitnessSentence(5, 42), 0);
  EXPECT_EQ(e.FindWitnessSentence(0, 40), 0);
  WTMGTabA a(Dir(), "family");
  EXPECT_EQ(a.FindSourceType(9), 1);
  EXPECT_EQ(a.FindSourceType(4), 3);
  EXPECT_EQ(a.FindSourceType(5), 0);
  WTMGTabU u(Dir(), "family");
  EXPECT_EQ(u.FindElementGroup("[AUTHOR]"), 6); // ELEMENT keeps its padding blanks
  EXPECT_EQ(u.FindElementGroup("[TITLE]"), 2);  // and may go on with further words
  // The whole bracketed name has to match, and in the same case: neither "[TITLES]" nor "[author]"
  // finds a group.
  EXPECT_EQ(u.FindElementGroup("[TITLES]"), 0);
  EXPECT_EQ(u.FindElementGroup("[author]"), 0);
  EXPECT_EQ(u.FindElementGroup(""), 0);
}

} // namespace
