// Every real GEDCOM file of the tests' data: none crashes or hangs, the
// UTF-16 ones are refused, the counts match the file, and accented letters
// read right from ANSEL, ANSI and UTF-8 files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "model/date.h"
#include "readers/reader_chooser.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(QM_TESTDATA_DIR) / "gedcom";

std::vector<fs::path> AllGedcomFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(kRoot))
    if (e.is_regular_file() && e.path().extension() == ".ged") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Counts "0 @X@ TAG" lines before the trailer, independently of the reader.
void CountRecords(const std::string& data, int& individuals, int& families) {
  individuals = families = 0;
  size_t pos = 0;
  bool first = true;
  while (pos < data.size()) {
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    pos = end + 1;
    if (first) { // the header line, after any byte-order mark
      first = false;
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line = line.substr(3);
      if (line.rfind("0 @", 0) != 0) continue; // a file without HEAD counts its first record
    }
    if (line.rfind("0 TR", 0) == 0) break;
    if (line.rfind("0 @", 0) != 0) continue;
    size_t close = line.find('@', 3);
    if (close == std::string::npos || close == 3) continue;
    std::string tag = line.substr(close + 1);
    if (tag.rfind(" INDI", 0) == 0) ++individuals;
    else if (tag.rfind(" FAM", 0) == 0) ++families;
  }
}

// Asks every question a view would ask of every record.
void ReadEverything(WABSCollection& c) {
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    auto ind = c.GetIndividual(i);
    ASSERT_TRUE(ind);
    (void)ind->GetDisplayName();
    (void)ind->GetNameBirthDeathText();
    (void)ind->GetAgeText();
    (void)ind->GetIndividualCitationsText();
    (void)ind->GetIndividualNoteText();
    (void)ind->GetChangeDateText();
    (void)ind->GetAFN();
    (void)ind->GetCustomID();
    (void)ind->IndividualHasSource();
    (void)ind->IndividualHasNote();
    for (std::int32_t k = 1; k <= ind->GetVitalEventCount(6); ++k) {
      auto e = ind->GetVitalEvent(6, k);
      (void)e->GetEventDescription();
      (void)e->GetEventDateText();
      (void)e->GetEventPlaceText();
      (void)e->GetEventNoteText();
    }
    for (std::int32_t o = 7; o <= 9; ++o) (void)ind->GetLDSTempleText(o, true);
    (void)c.FamilyGroupText(i);
  }
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f) {
    auto m = c.GetMarriage(f);
    (void)m->GetMarriageDatePlaceText();
    (void)m->GetMarriageCitationsText();
    (void)m->GetMarriageNoteText();
  }
  for (std::int32_t n = 1; n <= c.GetNoteCount(); ++n) (void)c.GetNote(n)->GetNoteText();
  for (std::int32_t s = 1; s <= c.GetSourceCount(); ++s) {
    auto src = c.GetSource(s);
    (void)src->GetSourceDescription();
    if (auto r = c.GetRepo(src->GetSourceRepoNumber())) (void)r->GetRepoName();
  }
  (void)c.GetHeaderInfo();
  (void)c.GetHeaderText();
  if (auto sub = c.GetSubmitter()) (void)sub->GetSubmitterName();
}

TEST(GedTestDataTest, EveryFileLoadsWithMatchingCounts) {
  std::vector<fs::path> files = AllGedcomFiles();
  ASSERT_GT(files.size(), 40u);
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    std::string data = Slurp(p);
    std::string reason;
    std::unique_ptr<WABSCollection> c = OpenCollectionForFile(p.string(), reason);
    bool wide = data.size() >= 2 && ((data[0] == '\xFF' && data[1] == '\xFE') || (data[0] == '\xFE' && data[1] == '\xFF'));
    if (wide) {
      EXPECT_FALSE(c);
      EXPECT_EQ(reason, "Error: Cannot read unicode GEDCOM file\r" + p.string());
      continue;
    }
    ASSERT_TRUE(c) << reason;
    ASSERT_TRUE(c->Open());
    c->AfterOpen();
    int individuals = 0, families = 0;
    CountRecords(data, individuals, families);
    EXPECT_EQ(c->GetIndividualCount(), individuals);
    EXPECT_EQ(c->GetMarriageCount(), families);
    ReadEverything(*c);
  }
}

std::unique_ptr<WABSCollection> Load(const std::string& relative) {
  std::string reason;
  auto c = OpenCollectionForFile((kRoot / relative).string(), reason);
  if (c && !c->Open()) c.reset();
  if (c) c->AfterOpen();
  return c;
}

TEST(GedTestDataTest, AnselLetters) {
  // The same people in ANSEL and in UTF-8: each birth place starts with a
  // capital, each death place with the small letter, written in ANSEL as a
  // mark before its letter or as a letter of its own.
  struct Case {
    const char *id, *birth, *death;
  } cases[] = {
      {"GRAVE", "Àville", "àville"},       {"ACUTE", "Áville", "áville"},     {"CIRCUMFLEX", "Âville", "âville"},
      {"TILDE", "Ñville", "ñville"},       {"DIAERESIS", "Öville", "öville"}, {"CARON", "Čville", "čville"},
      {"RING", "Åville", "åville"},        {"CEDILLA", "Çville", "çville"},   {"OGONEK", "Ęville", "ęville"},
      {"DOUBLEACUTE", "Őville", "őville"}, {"LSTROKE", "Łville", "łville"},   {"OSLASH", "Øville", "øville"},
      {"AE", "Æville", "æville"},          {"THORN", "Þville", "þville"},     {"DSTROKE", "Đville", "đville"},
  };
  for (const auto& [file, charSet] : {std::pair{"encoding/ansel-marks-lf.ged", CharSetANSEL},
                                      std::pair{"encoding/utf8-marks-lf.ged", CharSetUTF8}}) {
    SCOPED_TRACE(file);
    auto c = Load(file);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetCharSet(), charSet);
    for (const Case& k : cases) {
      auto ind = c->GetIndividual(c->FindIndividualByID(k.id));
      ASSERT_TRUE(ind) << k.id;
      EXPECT_EQ(ind->GetVitalPlaceText(1, 1), k.birth) << k.id;
      EXPECT_EQ(ind->GetVitalPlaceText(2, 1), k.death) << k.id;
    }
    auto signs = c->GetIndividual(c->FindIndividualByID("SIGNS"));
    ASSERT_TRUE(signs);
    EXPECT_EQ(signs->GetIndividualNoteText(), "£ 5, © 1900, 40°, Straße, Straße, ǘ");
  }

  auto royal = Load("public/royal92.ged");
  ASSERT_TRUE(royal);
  EXPECT_EQ(royal->GetCharSet(), CharSetANSEL);
  auto victoria = royal->GetIndividual(royal->FindIndividualByID("I1"));
  ASSERT_TRUE(victoria);
  EXPECT_EQ(victoria->GetSex(), 'F');
  EXPECT_EQ(victoria->GetVitalDateText(1, 1), "24 MAY 1819");
  EXPECT_EQ(victoria->GetVitalPlaceText(1, 1), "Kensington,Palace,London,England");
  EXPECT_EQ(victoria->GetIndividualName()->GetSurname(), "Hanover");
  EXPECT_GT(victoria->GetSpouseFamilyCount(), 0);
}

TEST(GedTestDataTest, Utf8AndAnsiLetters) {
  auto c = Load("encoding/utf8-unicode.ged");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetCharSet(), CharSetUTF8);
  auto first = c->GetIndividual(1)->GetIndividualName();
  EXPECT_EQ(first->GetGivenName(), "François");
  EXPECT_EQ(first->GetSurname(), "Müller");
  EXPECT_EQ(c->GetIndividual(3)->GetIndividualName()->GetGivenName(), "Søren");

  auto marked = Load("encoding/utf8-bom-crlf.ged"); // UTF-8 after a byte-order mark, CR LF
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->GetCharSet(), CharSetUTF8);
  EXPECT_EQ(marked->GetIndividualCount(), 3);
  EXPECT_EQ(marked->GetIndividual(1)->GetVitalPlaceText(1, 1), "Saint-Martin-de-Ré, Charente-Maritime");
  EXPECT_EQ(marked->GetIndividual(2)->GetIndividualName()->GetSurname(), "Groß");
  EXPECT_EQ(marked->GetIndividual(3)->GetIndividualName()->GetGivenName(), "Ἀλέξανδρος");
  bool found = false;

  auto ansi = Load("encoding/ansi-cp1252-ftm17.ged");
  ASSERT_TRUE(ansi);
  EXPECT_EQ(ansi->GetCharSet(), CharSetANSI);
  found = false;
  for (std::int32_t n = 1; n <= ansi->GetNoteCount() && !found; ++n)
    found = ansi->GetNote(n)->GetNoteText().find("La Coruñ" "a, Lugo, Orense") != std::string::npos;
  for (std::int32_t i = 1; i <= ansi->GetIndividualCount() && !found; ++i)
    found = ansi->GetIndividual(i)->GetIndividualNoteText().find("La Coruñ" "a, Lugo, Orense") != std::string::npos;
  EXPECT_TRUE(found);
}

// Whether any individual's note or any note record holds the text.
bool AnyNoteHolds(WABSCollection& c, const std::string& text) {
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i)
    if (c.GetIndividual(i)->GetIndividualNoteText().find(text) != std::string::npos) return true;
  for (std::int32_t n = 1; n <= c.GetNoteCount(); ++n)
    if (c.GetNote(n)->GetNoteText().find(text) != std::string::npos) return true;
  return false;
}

TEST(GedTestDataTest, FilesWithoutAReliableCharLine) {
  // No CHAR line, every byte UTF-8: read as UTF-8.
  auto gods = Load("corpus/WikipediaGods.ged");
  ASSERT_TRUE(gods);
  EXPECT_EQ(gods->GetCharSet(), CharSetUTF8);
  EXPECT_EQ(gods->GetIndividualCount(), 2374);
  EXPECT_TRUE(AnyNoteHolds(*gods, "ÅSGARD, GODHEIM"));
  EXPECT_TRUE(AnyNoteHolds(*gods, "BARON-CIMETIÈRE"));
  EXPECT_TRUE(AnyNoteHolds(*gods, "STYMPHALIAN-BIRDS…"));
  // CHAR IBMPC with a DOS byte: code page 437.
  auto dos = Load("encoding/ibmpc-cp437-broskeep.ged");
  ASSERT_TRUE(dos);
  EXPECT_EQ(dos->GetCharSet(), CharSetIBMPC);
  EXPECT_TRUE(AnyNoteHolds(*dos, "John C. Frémont and Millard Fillmore"));
  // CHAR ANSI with Windows-1252 bytes stays Windows-1252.
  auto ansi = Load("encoding/ansi-cp1252-ftm17.ged");
  ASSERT_TRUE(ansi);
  EXPECT_EQ(ansi->GetCharSet(), CharSetANSI);
}

} // namespace
