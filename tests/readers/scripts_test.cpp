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
#include "tests/support/tmg_writer.h"

namespace {

// One person: the expected text, and the same person as each character set
// writes it (empty where the set cannot hold the name).
struct Person {
  const char* Given;
  const char* Surname;
  const char* Place;
  std::string AnselGiven, AnselSurname, AnselPlace;
};

const std::vector<Person>& People() {
  static const std::vector<Person> people = {
      {"Łukasz", "Wiśniewski", "Łódź", "\xA1ukasz", "Wi\xE2sniewski", "\xA1\xE2od\xE2z"},
      {"Иван", "Петров", "Москва", "", "", ""},
      {"Γιώργος", "Παπαδόπουλος", "Αθήνα", "", "", ""},
      {"泽东", "毛", "韶山", "", "", ""},
      {"Antonín", "Dvořák", "Nelahozeves", "Anton\xE2in", "Dvo\xE9r\xE2" "ak", "Nelahozeves"},
      {"דוד", "כהן", "פלונסק", "", "", ""},
      {"Thị Hồng", "Nguyễn", "Hà Nội", "Th\xF2i H\xE3\xE1ong", "Nguy\xE3\xE4" "en", "H\xE1" "a N\xE3\xF2oi"},
      {"Søren", "Ødegård", "Zürich", "S\xB2ren", "\xA2" "deg\xEA" "ard", "Z\xE8urich"},
  };
  return people;
}

// The people a Latin-only character set can write (ANSEL).
bool InAnsel(const Person& p) { return !p.AnselSurname.empty(); }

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

void ExpectPerson(WABSCollection& c, std::int32_t n, const Person& p, bool withPlace = true) {
  const Got g = Read(c, n, withPlace);
  EXPECT_EQ(g.Given, p.Given) << "individual " << n;
  EXPECT_EQ(g.Surname, p.Surname) << "individual " << n;
  if (withPlace) {
    EXPECT_EQ(g.Place, p.Place) << "individual " << n;
  }
}

std::unique_ptr<WGEDCollection> OpenGedcom(const std::string& text) {
  auto c = WGEDCollection::FromText(text);
  EXPECT_TRUE(c->Open());
  c->AfterOpen();
  return c;
}

TEST(Scripts, Utf8GedcomEveryScript) {
  std::vector<std::array<std::string, 3>> rows;
  for (const Person& p : People())
    rows.push_back({p.Given, p.Surname, p.Place});
  auto c = OpenGedcom(Gedcom("UTF-8", rows));
  ASSERT_EQ(c->GetIndividualCount(), static_cast<std::int32_t>(People().size()));
  for (std::size_t k = 0; k < People().size(); ++k)
    ExpectPerson(*c, static_cast<std::int32_t>(k + 1), People()[k]);
}

TEST(Scripts, DecomposedUtf8IsComposed) {
  auto c = OpenGedcom(Gedcom("UTF-8", {{"Anton\x69\xCC\x81n", "Dvor\xCC\x8C" "a\xCC\x81k", "Nelahozeves"}}));
  ExpectPerson(*c, 1, People()[4]);
}

TEST(Scripts, AnselGedcomLatinScripts) {
  std::vector<std::array<std::string, 3>> rows;
  std::vector<const Person*> expected;
  for (const Person& p : People())
    if (InAnsel(p)) {
      rows.push_back({p.AnselGiven, p.AnselSurname, p.AnselPlace});
      expected.push_back(&p);
    }
  auto c = OpenGedcom(Gedcom("ANSEL", rows));
  ASSERT_EQ(c->GetIndividualCount(), static_cast<std::int32_t>(expected.size()));
  for (std::size_t k = 0; k < expected.size(); ++k)
    ExpectPerson(*c, static_cast<std::int32_t>(k + 1), *expected[k]);
}

TEST(Scripts, AnsiGedcomWindows1252Letters) {
  // Windows-1252 bytes, its 0x80-0x9F letters among them.
  for (const char* charSet : {"ANSI", "ASCII", "IBMPC", "WINDOWS-1252"}) {
    auto c = OpenGedcom(Gedcom(charSet, {{"S\xF8ren", "\xD8" "deg\xE5rd", "Z\xFCrich"},
                                         {"\x8Aimon", "\x8C" "uvray", "P\xE4rnu"}}));
    ExpectPerson(*c, 1, People()[7]);
    const Got g = Read(*c, 2);
    EXPECT_EQ(g.Given, "Šimon") << charSet;
    EXPECT_EQ(g.Surname, "Œuvray") << charSet;
    EXPECT_EQ(g.Place, "Pärnu") << charSet;
  }
}

// The same people as a list sorted by surname and found by a condition:
// keys are the surnames upper-cased without accents, in byte order, so the
// Latin names (DVORAK, NGUYEN, ODEGARD, WISNIEWSKI) come before Greek
// (CE..), Cyrillic (D0..), Hebrew (D7..) and Chinese (E6..).
TEST(Scripts, SortedBySurnameAndFoundInLowerCase) {
  qmtest::DefaultNameOptions names;
  std::vector<std::array<std::string, 3>> rows;
  for (const Person& p : People())
    rows.push_back({p.Given, p.Surname, p.Place});
  auto c = OpenGedcom(Gedcom("UTF-8", rows));

  std::unique_ptr<WAttrib> surname = CreateAttrib(7, c.get());
  WColSortIterator list("", c.get(), c->GetIndividualCount());
  list.SortByAttribute(surname.get(), true);
  std::vector<std::int32_t> order;
  for (std::int32_t row = 1; row <= list.Count(); ++row)
    order.push_back(list.IndividualAt(row));
  EXPECT_EQ(order, (std::vector<std::int32_t>{5, 7, 8, 1, 3, 2, 6, 4}));

  const struct {
    const char* Condition;
    std::vector<std::int32_t> Found;
  } conditions[] = {
      {"+29:1петров", {2}},       {"+29:1WIŚNIEWSKI", {1}}, {"+29:1wiśniewski", {1}},
      {"+29:1παπαδόπουλος", {3}}, {"+29:2dvořák", {5}},     {"+29:1ødegÅrd", {8}},
      {"+29:1nguyễn", {7}},       {"+29:1毛", {4}},         {"+29:1wisniewski", {}},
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
  std::vector<std::pair<std::int32_t, const Person*>> placed;
  std::int32_t rin = 20;
  for (const Person& p : People()) {
    if (version != 5 && !InAnsel(p))
      continue;
    qmtest::Bytes& r = w.Record(qmtest::PafIndividual, rin);
    if (version == 5) {
      qmtest::Put32(r, 0, w.AddNameRecord(0, 0, std::string(p.Given) + "/" + p.Surname + "/"));
    } else {
      qmtest::Put32(r, 1, w.AddText(p.AnselSurname));
      qmtest::Put32(r, 5, w.AddText(p.AnselGiven));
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
    std::vector<const Person*> Expected;
  };
  const auto& all = People();
  const std::vector<Project> projects = {
      {0x00, "none", {{"S\xF8ren", "\xD8" "deg\xE5rd", "Z\xFCrich"}}, {&all[7]}},
      {0x03, "Windows ANSI", {{"S\xF8ren", "\xD8" "deg\xE5rd", "Z\xFCrich"}}, {&all[7]}},
      {0x42, "unknown", {{"S\xF8ren", "\xD8" "deg\xE5rd", "Z\xFCrich"}}, {&all[7]}},
      {0xC8,
       "Eastern European Windows",
       {{"\xA3ukasz", "Wi\x9Cniewski", "\xA3\xF3" "d\x9F"}, {"Anton\xEDn", "Dvo\xF8\xE1k", "Nelahozeves"}},
       {&all[0], &all[4]}},
      {0xC9, "Russian Windows", {{"\xC8\xE2\xE0\xED", "\xCF\xE5\xF2\xF0\xEE\xE2", "\xCC\xEE\xF1\xEA\xE2\xE0"}}, {&all[1]}},
      {0x65, "Russian MS-DOS", {{"\x88\xA2\xA0\xAD", "\x8F\xA5\xE2\xE0\xAE\xA2", "\x8C\xAE\xE1\xAA\xA2\xA0"}}, {&all[1]}},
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
      ExpectPerson(c, static_cast<std::int32_t>(k + 1), *pr.Expected[k]);
    }
  }
}

} // namespace
