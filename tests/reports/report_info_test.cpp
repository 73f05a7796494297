// The General File Information and Individual Information reports' rows.
#include "output/reports/report_info.h"
#include "tests/reports/report_test_app.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

using qmtest::FakeCollection;
using qmtest::ScopedOption;

namespace {
// Flattens a section into label and value pairs, so one EXPECT_EQ checks the text, the order and
// the number of rows together. Captions and the LDSLine flag are lost here, so tests that need
// them read the section itself.
std::vector<std::pair<std::string, std::string>> RowsOf(const WReportSection& section) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const WReportRow& row : section.Rows)
    rows.emplace_back(row.Label, row.Value);
  return rows;
}

// Answers the first section with that caption, or null when there is none, which is how tests
// prove a heading is absent. The pointer points into the caller's vector and is good only while
// that vector lives, so sections are kept in a local or used within the same expression.
const WReportSection* Section(const std::vector<WReportSection>& sections, const std::string& caption) {
  for (const auto& section : sections)
    if (section.Caption == caption)
      return &section;
  return nullptr;
}

// GoogleTest builds a new fixture for each test. The comma expression in `app` throws away what
// ReportTestApp() answers and keeps true, which lets the call run as a member initializer, ahead
// of the members declared after it.
class ReportInfoTest : public ::testing::Test {
protected:
  // First, so that the options below start from a fresh settings file.
  const bool app = (ReportTestApp(), true);
  qmtest::DefaultNameOptions names;
};

TEST_F(ReportInfoTest, GeneralReportSectionsWithoutSubmitter) {
  FakeCollection c;
  c.HeaderRows = {{"Source", "Quillomar test", ""}, {"Version", "5.5", ""}};
  // More than a thousand people, so the count row has to show its thousands separator: 1234 prints
  // as "1,234".
  for (int i = 0; i < 1234; ++i)
    c.Person("P /Q/");
  TReportInfoForm form;
  form.SetReportCollection(&c);
  form.SetReportFileName("/home/ann/family.ged");
  const auto sections = form.BuildSections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0].Caption, "Header Information");
  EXPECT_EQ(sections[0].LeftCaption, "Information");
  EXPECT_EQ(sections[0].RightCaption, "Description");
  EXPECT_EQ(RowsOf(sections[0]), (std::vector<std::pair<std::string, std::string>>{
                                     {"Source", "Quillomar test"}, {"Version", "5.5"}}));
  EXPECT_EQ(sections[1].Caption, "Submitter");
  // No submitter is set on the collection, yet all seven captions keep their rows, with empty
  // values.
  EXPECT_EQ(RowsOf(sections[1]), (std::vector<std::pair<std::string, std::string>>{
                                     {"Name", ""}, {"Address 1", ""}, {"Address 2", ""}, {"Address 3", ""},
                                     {"Country", ""}, {"Phone", ""}, {"Email", ""}}));
  EXPECT_EQ(sections[2].Caption, "File Information");
  EXPECT_EQ(sections[2].LeftCaption, "Stats");
  EXPECT_EQ(RowsOf(sections[2]), (std::vector<std::pair<std::string, std::string>>{
                                     {"File Name", "/home/ann/family.ged"},
                                     {"File Size", "1,024 bytes"},
                                     {"File Date", ""},
                                     {"# Individuals", "1,234"},
                                     {"# Families", "0"},
                                     {"# Notes", "0"},
                                     {"# Sources", "0"}}));
  // Laid out, every section heading and the title are on the page.
  form.SetReportTitle("General File Information");
  // BuildSections gives only the data, while Prepare lays it out on pages. FindText counts pages
  // from 0, but the footer counts from 1, so page 0 carries "Page 1".
  const WReportDocument doc = form.Prepare();
  ASSERT_EQ(doc.PageCount(), 1);
  for (const char* text : {"General File Information", "Header Information", "Submitter",
                           "File Information", "Email", "1,234", "Page 1", "Printed by Quillomar",
                           "File: /home/ann/family.ged"})
    EXPECT_NE(FindText(doc, 0, text), nullptr) << text;
}

TEST_F(ReportInfoTest, IndividualIdentityVitalEventsAndNotes) {
  FakeCollection c;
  // The events cover the partial forms: a birth with a date only, a death with a place only, and
  // no christening at all.
  auto& p = c.Person("Ann /Smith/", 'F').Born("1 JAN 1900").Died("", "York").Custom("C7");
  p.Other("Occupation", "1920", "Leeds");
  // LastEvent() turns to the burial just added, so "Grave 12" belongs to that event. The note on
  // the next line is added through the person and comes out under Notes instead.
  p.Buried("5 MAY 1970", "Leeds").LastEvent().WithNote({"Grave 12"});
  p.WithNote({"First line", "Second line"});
  TReportIndForm form;
  form.SetReportCollection(&c);
  form.SetReportIndividual(p.Number);
  auto sections = form.BuildSections();
  ASSERT_GE(sections.size(), 2u);
  // The three identifiers are joined by " / " even when one is empty: I1, no AFN and C7 give "I1 /
  // / C7", with two blanks between the slashes.
  EXPECT_EQ(RowsOf(sections[0]), (std::vector<std::pair<std::string, std::string>>{
                                     {"REF/AFN/Cust ID", "I1 /  / C7"}, {"Name", "Ann /Smith/"}, {"Sex", "F"}}));
  // The comma stays when either half is missing, so a date alone ends in ", " and a place alone
  // begins with it. With neither, the value is empty but the row remains. An event's note follows
  // its text after a carriage return.
  EXPECT_EQ(RowsOf(sections[1]), (std::vector<std::pair<std::string, std::string>>{
                                     {"Birth", "1 JAN 1900, "},
                                     {"Chr", ""},
                                     {"Death", ", York"},
                                     {"Burial", "5 MAY 1970, Leeds\rGrave 12"}}));
  const WReportSection* user = Section(sections, "User Events");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(RowsOf(*user), (std::vector<std::pair<std::string, std::string>>{{"Occupation", "1920, Leeds"}}));
  const WReportSection* notes = Section(sections, "Notes");
  ASSERT_NE(notes, nullptr);
  // One note of two lines becomes two rows, one for each line.
  ASSERT_EQ(notes->Rows.size(), 2u);
  EXPECT_EQ(notes->Rows[1].Value, "Second line");
  EXPECT_EQ(Section(sections, "LDS Events"), nullptr); // UseLDS is off by default

  // Without notes: no note rows, no event notes, no Notes heading; other
  // file kinds caption the identity RIN.
  ScopedOption noNotes(WOptions::IndNotes, "F");
  // The form is not set up again: BuildSections reads the option and the file kind at each call,
  // so the second result differs from the first.
  c.Kind() = FileKindPAF;
  sections = form.BuildSections();
  EXPECT_EQ(sections[0].Rows[0].Label, "RIN/AFN/Cust ID");
  // Row 3 is the burial, the one event with a note. Date and place stay, and the carriage return
  // goes together with the note.
  EXPECT_EQ(sections[1].Rows[3].Value, "5 MAY 1970, Leeds");
  EXPECT_EQ(Section(sections, "Notes"), nullptr);
}

TEST_F(ReportInfoTest, ParentsOfOneAndOfTwoParentFamilies) {
  FakeCollection c;
  const auto child = c.Person("Kid /A/", 'M').Number;
  TReportIndForm form;
  form.SetReportCollection(&c);
  form.SetReportIndividual(child);
  // No parents: a Father and a Mother row with empty values.
  EXPECT_EQ(RowsOf(*Section(form.BuildSections(), "Parents")),
            (std::vector<std::pair<std::string, std::string>>{{"Father", ""}, {"Mother", ""}}));

  // The form already refers to this collection, so families added from here on show up at the next
  // BuildSections.
  const auto dad = c.Person("Dad /A/", 'M').Born("1900").Number;
  const auto mum = c.Person("Mum /B/", 'F').Number;
  const auto step = c.Person("Step /C/", 'M').Number;
  c.Family(dad, mum).Child(child);
  c.Family(step, mum).Child(child);
  const auto sections = form.BuildSections();
  const auto rows = RowsOf(*Section(sections, "Parents"));
  ASSERT_EQ(rows.size(), 4u);
  // Two rows for each parent family, in the order the child was added to them. "(P)" marks the
  // first family only, and the mother, who is in both, is listed twice.
  EXPECT_EQ(rows[0].first, "Father (P)");
  EXPECT_EQ(rows[1].first, "Mother (P)");
  EXPECT_EQ(rows[2].first, "Father");
  EXPECT_EQ(rows[3].first, "Mother");
  // The expected text comes from the person's own method, so these lines check who stands on each
  // row and leave the wording to other tests.
  EXPECT_EQ(rows[0].second, c.GetIndividual(dad)->GetNameBirthDeathText());
  EXPECT_EQ(rows[2].second, c.GetIndividual(step)->GetNameBirthDeathText());
  EXPECT_EQ(rows[3].second, c.GetIndividual(mum)->GetNameBirthDeathText());
}

TEST_F(ReportInfoTest, MarriageRowsKeepTheirNumberWhenAFamilyIsMissing) {
  FakeCollection c;
  const auto john = c.Person("John /Smith/", 'M').Number;
  const auto mary = c.Person("Mary /Jones/", 'F').Number;
  const auto ann = c.Person("Ann /Smith/", 'F').Born("1926").Number;
  const auto bob = c.Person("Bob /Smith/", 'M').Born("1922").Number;
  // Spouse family 1 names a family the file does not have.
  c.PersonData(john)->SpouseFamilies.push_back(77);
  // This must follow the push of 77: the missing family then holds the first slot and the real one
  // the second, which is why the row reads "Marriage 2". Ann (1926) is added before Bob (1922), so
  // Bob coming first below can only be the sort.
  c.Family(john, mary).Married("1925", "York").Child(ann).Child(bob);
  ScopedOption lds(WOptions::UseLDS, "T");
  TReportIndForm form;
  form.SetReportCollection(&c);
  form.SetReportIndividual(john);
  const auto sections = form.BuildSections();
  const WReportSection* marriages = Section(sections, "Marriages");
  ASSERT_NE(marriages, nullptr);
  // One marriage row and two child rows; the missing family adds none.
  ASSERT_EQ(marriages->Rows.size(), 3u);
  EXPECT_EQ(marriages->Rows[0].Label, "Marriage 2");
  EXPECT_EQ(marriages->Rows[0].Value, "Mary /Jones/, m. 1925, York");
  // Children sorted by birth, labelled with their relation to John.
  EXPECT_EQ(marriages->Rows[1].Label, "   Son");
  EXPECT_EQ(marriages->Rows[1].Value, c.GetIndividual(bob)->GetNameBirthDeathText());
  EXPECT_EQ(marriages->Rows[2].Label, "   Daughter");
  // With UseLDS on, the child rows are flagged for a sealing line as well as the marriage row.
  for (const auto& row : marriages->Rows)
    EXPECT_TRUE(row.LDSLine);
  EXPECT_NE(Section(sections, "LDS Events"), nullptr);
  const WReportDocument doc = form.Prepare();
  EXPECT_NE(FindText(doc, 0, "LDS S to S"), nullptr);
  EXPECT_NE(FindText(doc, 0, "Marriage 2"), nullptr);
}

// EventText needs no form, so its joining rules are checked directly. Any date or place brings in
// the ", ", and the carriage return appears only when text stands before the note: no date, "York"
// and "A note" give ", York\rA note", while the note alone stays "A note". With Notes false the
// note is dropped.
TEST_F(ReportInfoTest, EventTextTable) {
  struct Case {
    const char* Date;
    const char* Place;
    bool Notes;
    const char* Note;
    const char* Expected;
  } cases[] = {
      {"1 JAN 1900", "", true, "", "1 JAN 1900, "},
      {"", "", true, "", ""},
      {"", "", true, "A note", "A note"},
      {"", "York", true, "A note", ", York\rA note"},
      {"1900", "York", false, "A note", "1900, York"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TReportIndForm::EventText(c.Date, c.Place, c.Notes, c.Note), c.Expected)
        << c.Date << "|" << c.Place;
}
} // namespace
