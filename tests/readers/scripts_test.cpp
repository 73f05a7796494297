// Names and places in every script, through every reader: each file's
// character set (UTF-8, ANSEL, ANSI; PAF 3/4 ANSEL and PAF 5 UTF-8; TMG by
// its tables' code page) reaches the model as the same UTF-8 (NFC) text.
// Then the same people sorted by surname and found by a condition typed in
// lower case.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/highlight_group.h"
#include "model/analysis/sorted_lists.h"
#include "model/individual.h"
#include "model/settings.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/tmg/tmg_collection.h"
#include "tests/readers/paf_fixture.h"
#include "tests/support/fake_collection.h"
#include "tests/support/script_people.h"
#include "tests/support/tmg_writer.h"
#include "tests/support/ged_text.h"

namespace {

using qmtest::ScriptPeople;
using qmtest::ScriptPerson;

// The people of the script table as ANSEL writes them (marks before their
// letters), in the table's order; empty where ANSEL cannot hold the name.
struct Ansel {
  std::string Given, Surname, Place;
};
const std::vector<Ansel>& AnselPeople() {
  static const std::vector<Ansel> people = {
      {"\xA1ukasz", "Wi\xE2sniewski", "\xA1\xE2od\xE2z"},
      {"Anton\xE2in", "Dvo\xE9r\xE2" "ak", "T\xE9reb\xE2i\xE9" "c"},
      {}, {}, {}, {},
      {"Minh Khai", "Nguy\xE3\xE4" "en", "Ngh\xE3\xF2" "e An"},
      {"\xE9S\xE2" "arka", "\xA6hlenschl\xE8" "ager", "Stra\xCF" "e"},
  };
  return people;
}

std::string Gedcom(const std::string& charSet, const std::vector<std::array<std::string, 3>>& people) {
  std::string file = "0 HEAD\n1 CHAR " + charSet + "\n";
  for (std::size_t k = 0; k < people.size(); ++k)
    file += "0 @I" + std::to_string(k + 1) + "@ INDI\n1 NAME " + people[k][0] + " /" + people[k][1] +
            "/\n1 BIRT\n2 PLAC " + people[k][2] + "\n";
  return file + "0 TRLR\n";
}

struct Got {
  std::string Given, Surname, Place;
};

Got Read(WABSCollection& c, std::int32_t n, bool withPlace = true) {
  Got g;
  auto ind = c.GetIndividual(n);
  if (!ind)
    return g;
  if (auto name = ind->GetIndividualName()) {
    g.Given = name->GetGivenName();
    g.Surname = name->GetSurname();
  }
  if (withPlace) {
    if (auto birth = ind->GetVitalEvent(1, 1)) {
      if (auto place = birth->GetEventPlace())
        g.Place = place->GetPlaceName();
    }
  }
  return g;
}

void ExpectPerson(WABSCollection& c, std::int32_t n, const ScriptPerson& p, bool withPlace = true) {
  const Got g = Read(c, n, withPlace);
  SCOPED_TRACE(p.Script);
  EXPECT_EQ(g.Given, p.Given) << "individual " << n;
  EXPECT_EQ(g.Surname, p.Surname) << "individual " << n;
  if (withPlace) {
    EXPECT_EQ(g.Place, p.Place) << "individual " << n;
  }
}

constexpr auto OpenGedcom = qmtest::OpenGedText;

TEST(Scripts, Utf8GedcomEveryScript) {
  auto c = OpenGedcom(qmtest::ScriptPeopleGedcom());
  ASSERT_EQ(c->GetIndividualCount(), static_cast<std::int32_t>(ScriptPeople().size()));
  for (std::size_t k = 0; k < ScriptPeople().size(); ++k)
    ExpectPerson(*c, static_cast<std::int32_t>(k + 1), ScriptPeople()[k]);
}

TEST(Scripts, DecomposedUtf8IsComposed) {
  auto c = OpenGedcom(Gedcom("UTF-8", {{"Anton\x69\xCC\x81n", "Dvor\xCC\x8C" "a\xCC\x81k", "Tr\xCC\x8C" "ebi\xCC\x81" "c\xCC\x8C"}}));
  ExpectPerson(*c, 1, ScriptPeople()[1]);
}

TEST(Scripts, AnselGedcomLatinScripts) {
  std::vector<std::array<std::string, 3>> rows;
  std::vector<const ScriptPerson*> expected;
  for (std::size_t k = 0; k < ScriptPeople().size(); ++k) {
    const Ansel& a = AnselPeople()[k];
    if (a.Surname.empty())
      continue;
    rows.push_back({a.Given, a.Surname, a.Place});
    expected.push_back(&ScriptPeople()[k]);
  }
  auto c = OpenGedcom(Gedcom("ANSEL", rows));
  ASSERT_EQ(c->GetIndividualCount(), static_cast<std::int32_t>(expected.size()));
  for (std::size_t k = 0; k < expected.size(); ++k)
    ExpectPerson(*c, static_cast<std::int32_t>(k + 1), *expected[k]);
}

// Windows-1252 bytes of the last person, 0x80-0x9F letters among them.
const std::array<std::string, 3> kWindows1252Person = {"\x8A\xE1rka", "\x8Chlenschl\xE4ger", "Stra\xDF" "e"};

TEST(Scripts, AnsiGedcomWindows1252Letters) {
  // Every other character set than ANSEL, UTF-8 and the DOS code page
  // reads as Windows-1252 where its bytes are no UTF-8.
  for (const char* charSet : {"ANSI", "ASCII", "WINDOWS-1252", "LATIN1"}) {
    auto c = OpenGedcom(Gedcom(charSet, {kWindows1252Person}));
    SCOPED_TRACE(charSet);
    ExpectPerson(*c, 1, ScriptPeople()[7]);
  }
}

// The same people as a list sorted by surname and found by a condition:
// keys are the surnames upper-cased without accents, in byte order, so the
// ASCII keys (DVORAK, NGUYEN, WISNIEWSKI) come first, then by their first
// byte Œ (C5), Greek (CE), Cyrillic (D0), Hebrew (D7) and Chinese (E6).
TEST(Scripts, SortedBySurnameAndFoundInLowerCase) {
  qmtest::DefaultNameOptions names;
  auto c = OpenGedcom(qmtest::ScriptPeopleGedcom());

  std::unique_ptr<WAttrib> surname = CreateAttrib(7, c.get());
  WColSortIterator list("", c.get(), c->GetIndividualCount());
  list.SortByAttribute(surname.get(), true);
  std::vector<std::int32_t> order;
  for (std::int32_t row = 1; row <= list.Count(); ++row)
    order.push_back(list.IndividualAt(row));
  EXPECT_EQ(order, (std::vector<std::int32_t>{2, 7, 1, 8, 4, 3, 5, 6}));

  const struct {
    const char* Condition;
    std::vector<std::int32_t> Found;
  } conditions[] = {
      {"+29:1петров", {3}},       {"+29:1WIŚNIEWSKI", {1}},     {"+29:1wiśniewski", {1}},
      {"+29:1παπαδόπουλος", {4}}, {"+29:2dvořák", {2}},         {"+29:1œhlenschläger", {8}},
      {"+29:1nguyễn", {7}},       {"+29:1毛", {6}},             {"+29:1wisniewski", {}},
  };
  for (const auto& k : conditions) {
    WHLGroup group(c.get());
    group.SetConditionString(k.Condition);
    group.CalculateHighlights();
    std::vector<std::int32_t> found;
    for (std::int32_t i = 1; i <= c->GetIndividualCount(); ++i)
      if (group.IsHighlighted(i))
        found.push_back(i);
    EXPECT_EQ(found, k.Found) << k.Condition;
  }
}

// PAF: the filler individuals from RIN 20 on get the people's names, as
// ANSEL text records (PAF 3/4) or UTF-8 name records (PAF 5).
class ScriptsPaf : public ::testing::TestWithParam<int> {};

TEST_P(ScriptsPaf, NamesInTheVersionsCharacterSet) {
  const int version = GetParam();
  qmtest::PafSample sample = qmtest::MakePafSample(version);
  qmtest::PafWriter& w = sample.Writer;
  std::vector<std::pair<std::int32_t, const ScriptPerson*>> placed;
  std::int32_t rin = 20;
  for (std::size_t k = 0; k < ScriptPeople().size(); ++k) {
    const ScriptPerson& p = ScriptPeople()[k];
    const Ansel& a = AnselPeople()[k];
    if (version != 5 && a.Surname.empty())
      continue;
    qmtest::Bytes& r = w.Record(qmtest::PafIndividual, rin);
    if (version == 5) {
      qmtest::Put32(r, 0, w.AddNameRecord(0, 0, std::string(p.Given) + "/" + p.Surname + "/"));
    } else {
      qmtest::Put32(r, 1, w.AddText(a.Surname));
      qmtest::Put32(r, 5, w.AddText(a.Given));
    }
    // RIN 7 is deleted and the list skips it: RIN 20 is individual 19.
    placed.push_back({rin - 1, &p});
    ++rin;
  }
  qmtest::PafFiles files;
  auto c = files.Open(w.Build());
  ASSERT_TRUE(c);
  for (const auto& [n, p] : placed)
    ExpectPerson(*c, n, *p, false);
}

INSTANTIATE_TEST_SUITE_P(Versions, ScriptsPaf, ::testing::Values(3, 4, 5));

// TMG: tables in the code page their header's language driver names;
// Windows-1252 when it names none or one not known here.
TEST(ScriptsTmg, TablesInTheirCodePage) {
  struct Project {
    std::uint8_t Driver;
    const char* What;
    std::vector<std::array<std::string, 3>> Written; // given, surname, place
    std::vector<std::size_t> Expected;               // rows of the script table
  };
  const std::vector<Project> projects = {
      {0x00, "none", {kWindows1252Person}, {7}},
      {0x03, "Windows ANSI", {kWindows1252Person}, {7}},
      {0x42, "unknown", {kWindows1252Person}, {7}},
      {0xC8,
       "Eastern European Windows",
       {{"\xA3ukasz", "Wi\x9Cniewski", "\xA3\xF3" "d\x9F"}, {"Anton\xEDn", "Dvo\xF8\xE1k", "T\xF8" "eb\xED\xE8"}},
       {0, 1}},
      {0xC9, "Russian Windows", {{"\xC8\xE2\xE0\xED", "\xCF\xE5\xF2\xF0\xEE\xE2", "\xCC\xEE\xF1\xEA\xE2\xE0"}}, {2}},
      {0x65, "Russian MS-DOS", {{"\x88\xA2\xA0\xAD", "\x8F\xA5\xE2\xE0\xAE\xA2", "\x8C\xAE\xE1\xAA\xA2\xA0"}}, {2}},
  };
  for (const Project& pr : projects) {
    qmtest::TmgProject p;
    std::int32_t no = 1;
    for (const auto& person : pr.Written) {
      p.People.push_back({no, "M", "N"});
      p.Names.push_back({no, no, 0, qmtest::TmgNameText(person[1], person[0]), {}, true});
      p.Places.push_back({no, qmtest::TmgMemo("^x" + person[2])});
      p.Events.push_back({100 + no, 2, no, 0, qmtest::TmgDate(1900, 1, 1), qmtest::TmgDate(1900, 1, 1), no, {}});
      ++no;
    }
    p.TagTypes = {{2, "Birth"}};
    qmtest::ScratchDir dir{"qmtmgcp"};
    qmtest::TmgWriteOptions options;
    options.LanguageDriver = pr.Driver;
    WTMGCollection c(qmtest::WriteTmgProject(dir.Path().string(), p, options));
    ASSERT_TRUE(c.Open()) << pr.What;
    c.AfterOpen();
    ASSERT_EQ(c.GetIndividualCount(), static_cast<std::int32_t>(pr.Expected.size())) << pr.What;
    for (std::size_t k = 0; k < pr.Expected.size(); ++k) {
      SCOPED_TRACE(pr.What);
      ExpectPerson(c, static_cast<std::int32_t>(k + 1), ScriptPeople()[pr.Expected[k]]);
    }
  }
}

// A DOS file's 0xE6 is the micro sign, in a GEDCOM file as in a TMG table.
TEST(ScriptsDos, MicroSignAlikeInGedcomAndTmg) {
  const std::array<std::string, 3> written = {"\xE6" "ller", "Gr\x81n", "\xE5\xE6\xE7"};
  const Got expected{"µller", "Grün", "σµτ"};
  auto ged = OpenGedcom(Gedcom("IBMPC", {written}));
  EXPECT_EQ(ged->GetCharSet(), CharSetIBMPC);
  const Got fromGedcom = Read(*ged, 1);
  EXPECT_EQ(fromGedcom.Given, expected.Given);
  EXPECT_EQ(fromGedcom.Surname, expected.Surname);
  EXPECT_EQ(fromGedcom.Place, expected.Place);

  qmtest::TmgProject p;
  p.People.push_back({1, "M", "N"});
  p.Names.push_back({1, 1, 0, qmtest::TmgNameText(written[1], written[0]), {}, true});
  p.Places.push_back({1, qmtest::TmgMemo("^x" + written[2])});
  p.Events.push_back({101, 2, 1, 0, qmtest::TmgDate(1900, 1, 1), qmtest::TmgDate(1900, 1, 1), 1, {}});
  p.TagTypes = {{2, "Birth"}};
  qmtest::ScratchDir dir{"qmtmgdos"};
  qmtest::TmgWriteOptions options;
  options.LanguageDriver = 0x01; // DOS USA: code page 437
  WTMGCollection tmg(qmtest::WriteTmgProject(dir.Path().string(), p, options));
  ASSERT_TRUE(tmg.Open());
  tmg.AfterOpen();
  const Got fromTmg = Read(tmg, 1);
  EXPECT_EQ(fromTmg.Given, expected.Given);
  EXPECT_EQ(fromTmg.Surname, expected.Surname);
  EXPECT_EQ(fromTmg.Place, expected.Place);
}

} // namespace
