// The family links a GEDCOM load builds, summed up in one digest per file:
// each individual's parent and spouse families (after the spouse families
// are ordered), each family's husband, wife and children, in order, and the
// record that each record's own label answers. The expected digests were
// recorded from the loader as it stood before its scan, label lookup and
// link passes were reworked for speed; "unchanged" here means the same
// links as that loader built, so any change of method must keep them.
// Two files were recorded again when labels came to be found by hashing,
// because they hold labels that several records carry, and such a label
// now answers the first of its records where the binary search answered
// whichever it met: JapaneseImperial.ged (I59, records 60 and 64: was 64)
// and malformed/duplicate-xref.ged (I1, records 1 to 3: was 2). Every other
// digest is the one first recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/collection.h"
#include "model/family_links.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/ind_links.h"
#include "readers/reader_chooser.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(QM_TESTDATA_DIR) / "gedcom";

struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void Add(std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint8_t>(v >> (8 * i));
      h *= 1099511628211ull;
    }
  }
};

std::string Hex(std::uint64_t v) {
  char s[20];
  std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
  return s;
}

// The digest of a loaded collection, read straight from its link tables
// (the children in the order the load left them, before any birth sort).
std::string LinkDigest(WGEDCollection& c) {
  Digest d;
  WIndLinks* ind = c.GetIndividualLinks();
  WFamLinks* fam = c.GetFamilyLinks();
  const std::int32_t people = c.GetIndividualCount(), families = c.GetMarriageCount();
  d.Add(people);
  d.Add(families);
  for (std::int32_t i = 1; i <= people; ++i) {
    d.Add(-1);
    for (std::int32_t k = 1; k <= ind->ParentFamilyCount(i); ++k) d.Add(ind->ParentFamilyAt(i, k));
    d.Add(-2);
    for (std::int32_t k = 1; k <= ind->SpouseFamilyCount(i); ++k) d.Add(ind->SpouseFamilyAt(i, k));
  }
  for (std::int32_t f = 1; f <= families; ++f) {
    d.Add(-3);
    d.Add(fam->GetFamHusband(f));
    d.Add(fam->GetFamWife(f));
    for (std::int32_t k = 1; k <= fam->GetFamChildCount(f); ++k) d.Add(fam->GetFamChild(f, k));
  }
  // Where each record's own label leads (with duplicate labels, which of
  // the records it answers).
  for (std::int32_t i = 1; i <= people; ++i) {
    d.Add(-4);
    d.Add(c.FindIndividualByID(c.Text().GetXref(c.Text().At(c.RecordPosition(GedTypeIndividual, i), 2), false)));
  }
  for (std::int32_t f = 1; f <= families; ++f) {
    d.Add(-5);
    d.Add(c.FindMarriageByID(c.Text().GetXref(c.Text().At(c.RecordPosition(GedTypeFamily, f), 2), false)));
  }
  return Hex(d.h);
}

std::string DigestOfFile(const fs::path& path) {
  std::string reason;
  std::unique_ptr<WABSCollection> c = OpenCollectionForFile(path.string(), reason);
  if (!c) return "refused";
  auto* ged = dynamic_cast<WGEDCollection*>(c.get());
  if (!ged) return "not GEDCOM";
  if (!c->Open()) return "not loaded";
  c->AfterOpen();
  return LinkDigest(*ged);
}

// A file made for the links: labels of several lengths (some sharing long
// prefixes) in shuffled order, links written from one side only or from
// both, labels that name nothing, several spouse families with and without
// marriage dates, indented lines and CR LF line ends.
std::string GeneratedFile() {
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  const int people = 4000, families = 1500;
  auto personLabel = [](int i) {
    switch (i % 3) {
    case 0: return "I" + std::to_string(i);
    case 1: return "PERSON_LONG_PREFIX_" + std::to_string(i);
    default: return "P" + std::to_string(i) + "_x";
    }
  };
  auto familyLabel = [](int f) { return (f % 2 ? "F" : "FAMILY_") + std::to_string(f); };
  struct Family {
    int husband = 0, wife = 0;
    std::vector<int> children;
    int year = 0;
  };
  std::vector<Family> fam(families + 1);
  std::vector<std::vector<int>> spouseOf(people + 1), childOf(people + 1);
  for (int f = 1; f <= families; ++f) {
    Family& x = fam[f];
    x.husband = 1 + static_cast<int>(next(people));
    x.wife = 1 + static_cast<int>(next(people));
    if (next(10) == 0) x.wife = 0;
    int kids = static_cast<int>(next(5));
    for (int k = 0; k < kids; ++k) x.children.push_back(1 + static_cast<int>(next(people)));
    x.year = next(3) ? 1700 + static_cast<int>(next(250)) : 0;
    spouseOf[x.husband].push_back(f);
    if (x.wife) spouseOf[x.wife].push_back(f);
    for (int k : x.children) childOf[k].push_back(f);
  }
  std::vector<int> order;
  for (int i = 1; i <= people + families; ++i) order.push_back(i);
  for (size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[next(static_cast<std::uint32_t>(i + 1))]);
  std::string out = "0 HEAD\r\n1 CHAR ANSI\r\n";
  for (int r : order) {
    if (r <= people) {
      out += "0 @" + personLabel(r) + "@ INDI\r\n1 NAME Person /N" + std::to_string(r % 97) + "/\r\n";
      for (int f : childOf[r])
        if (next(3)) out += (next(4) ? "1 FAMC @" : "  1 FAMC @") + familyLabel(f) + "@\r\n";
      for (int f : spouseOf[r])
        if (next(3)) out += "1 FAMS @" + familyLabel(f) + "@\r\n";
      if (next(20) == 0) out += "1 FAMS @NOWHERE" + std::to_string(r) + "@\r\n";
      out += "1 SEX " + std::string(r % 2 ? "M" : "F") + "\r\n";
    } else {
      int f = r - people;
      const Family& x = fam[f];
      out += "0 @" + familyLabel(f) + "@ FAM\r\n";
      if (next(4)) out += "1 HUSB @" + personLabel(x.husband) + "@\r\n";
      if (x.wife && next(4)) out += "1 WIFE @" + personLabel(x.wife) + "@\r\n";
      for (int k : x.children)
        if (next(4)) out += "1 CHIL @" + personLabel(k) + "@\r\n";
      if (next(15) == 0) out += "1 CHIL @I" + std::to_string(people + 7 + f) + "@\r\n";
      if (x.year) out += "1 MARR\r\n2 DATE " + std::to_string(x.year) + "\r\n";
    }
  }
  out += "0 TRLR\r\n";
  return out;
}

TEST(LinkDigestTest, SharedFilesKeepTheirLinks) {
  struct Case {
    const char* file;
    const char* digest;
  };
  const Case cases[] = {
      {"corpus/EnglishTudorRoyalFamily.ged", "ec9dffcf60b086fd"},
      {"corpus/GeorgeWashingtonBig.ged", "b401c868c625f70b"},
      {"corpus/IvarKingOfDublin.ged", "4f2a9d507287de8d"},
      {"corpus/JapaneseImperial.ged", "9eb8bb38df0f3c32"},
      {"corpus/Languages.ged", "fd91cefbb07b5f04"},
      {"corpus/Queen.ged", "758a31f9b35a699f"},
      {"corpus/WikipediaGods.ged", "cceda5204cb81f12"},
      {"corpus/YuanDynasty.ged", "6cf32d45d02abd75"},
      {"corpus/bach.ged", "244aab044cb08f40"},
      {"corpus/bourbon.ged", "7d8ada114f2577c6"},
      {"corpus/kennedy.ged", "12672af7250321fc"},
      {"corpus/washington.ged", "b401c868c625f70b"},
      {"edge/age-keywords-551.ged", "b646c101dec83029"},
      {"edge/atsign-55.ged", "a31e272015f12c43"},
      {"edge/calendar-dates.ged", "1a20b7576f814c82"},
      {"edge/cont-conc.ged", "bb724a8478626db2"},
      {"edge/date-dual-years.ged", "b646c101dec83029"},
      {"edge/deep-nesting-levels.ged", "b646c101dec83029"},
      {"edge/family-structure-variants.ged", "ac99d959de6f0a1b"},
      {"edge/indented-lines.ged", "b646c101dec83029"},
      {"edge/sex-value-variants.ged", "129427bab3c539fe"},
      {"edge/structural-edge-cases.ged", "e7c8f6611e14d979"},
      {"edge/structural-torture.ged", "b646c101dec83029"},
      {"edge/vendor-customtags-torture.ged", "b278aa5f97199d3b"},
      {"edge/xref-case.ged", "a31e272015f12c43"},
      {"encoding/ansi-cp1252-ftm17.ged", "9762388138724540"},
      {"encoding/ibm-windows-easytree.ged", "09c6c25a427074b9"},
      {"encoding/ibmpc-cp437-broskeep.ged", "a2e8366d67edffaa"},
      {"encoding/utf16be.ged", "refused"},
      {"encoding/utf16le.ged", "refused"},
      {"encoding/utf8-unicode.ged", "2c7b741b291ee3e2"},
      {"malformed/blank-lines.ged", "bb724a8478626db2"},
      {"malformed/circular-reference.ged", "957eced9ab06c80f"},
      {"malformed/duplicate-xref.ged", "edb005c487b358da"},
      {"malformed/invalid-level.ged", "b646c101dec83029"},
      {"malformed/invalid-xref.ged", "b646c101dec83029"},
      {"malformed/level-jump-skip.ged", "b646c101dec83029"},
      {"malformed/level-jump-subordinate.ged", "b646c101dec83029"},
      {"malformed/level-over-99.ged", "b646c101dec83029"},
      {"malformed/missing-header.ged", "b646c101dec83029"},
      {"malformed/missing-xref.ged", "b646c101dec83029"},
      {"malformed/unterminated-xref.ged", "a31e272015f12c43"},
      {"public/royal92.ged", "7bbb9110e8b57b38"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    ASSERT_TRUE(fs::exists(kRoot / k.file));
    EXPECT_EQ(DigestOfFile(kRoot / k.file), k.digest);
  }
}

TEST(LinkDigestTest, GeneratedFileKeepsItsLinks) {
  auto c = WGEDCollection::FromText(GeneratedFile());
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  EXPECT_EQ(c->GetIndividualCount(), 4000);
  EXPECT_EQ(c->GetMarriageCount(), 1500);
  EXPECT_EQ(LinkDigest(*c), "86c7fe7a32fdc27d");
}

} // namespace
