// The island export: the name table, and islands written as the source
// file's own bytes that re-open with the same people, families, notes and
// sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/collection.h"
#include "model/individual.h"
#include "model/islands.h"
#include "output/export/export_iterator.h"
#include "output/export/island_file_names.h"
#include "readers/gedcom/ged_collection.h"

#include "tests/support/process_limits.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// --------------------------------------------------------------- name table

TEST(IslandFileNames, NumbersArePaddedToTheDigitsOfTheIslandCount) {
  struct Case {
    std::int32_t count, island;
    const char* expected;
  } cases[] = {
      {12, 3, "/out/family-03.ged"}, {9, 7, "/out/family-7.ged"}, {150, 7, "/out/family-007.ged"},
      {10, 10, "/out/family-10.ged"}, {1, 1, "/out/family-1.ged"},
      // Each side of every power of ten, with an island of fewer digits.
      {9, 1, "/out/family-1.ged"},      {10, 1, "/out/family-01.ged"},    {99, 5, "/out/family-05.ged"},
      {100, 5, "/out/family-005.ged"},  {999, 5, "/out/family-005.ged"},  {1000, 5, "/out/family-0005.ged"},
      {9999, 5, "/out/family-0005.ged"}, {10000, 5, "/out/family-00005.ged"},
  };
  for (const Case& c : cases) {
    WIslandFileNames names("/out", "family", WIslandNaming::IslandNumbers, c.count, {});
    EXPECT_EQ(names.MakeIslandFileName(c.island, 0), c.expected) << c.count;
  }
  WIslandFileNames slash("/out/", "family", WIslandNaming::IslandNumbers, 12, {});
  EXPECT_EQ(slash.MakeIslandFileName(3, 5), "/out/family-03(5).ged");
}

TEST(IslandFileNames, NamesFromTheFileAreMadeSafe) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"John /Smith/", "John  Smith"},
      {"Who? Me", "Who  Me"},
      {"a*b:c<d>e\"f\\g|h", "a b c d e f g h"},
      {"..", ""},
      {".", ""},
      {"../../etc/passwd", "etc passwd"},
      {".hidden", "hidden"},
      {"  Ann  ", "Ann"},
      {"tab\tand\nline", "tab and line"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileNamePart(c.name), c.expected) << c.name;

  WIslandFileNames names("/out", "fam", WIslandNaming::FirstIndividual, 4,
                         [](std::int32_t) { return std::string("../x/y?"); });
  EXPECT_EQ(names.MakeIslandFileName(2, 0), "/out/fam-x y.ged");
}

TEST(IslandFileNames, CollisionsInOneExportGetDistinctNames) {
  std::map<std::int32_t, std::string> first = {{1, "Ann Smith"}, {2, "Bob"}, {3, "Ann Smith"}, {4, "Ann Smith"},
                                               {5, "Ann Smith(3)"}};
  WIslandFileNames names("/out", "f", WIslandNaming::FirstIndividual, 5,
                         [&](std::int32_t n) { return first[n]; });
  EXPECT_EQ(names.IslandFileName(1), "/out/f-Ann Smith.ged");
  EXPECT_EQ(names.IslandFileName(2), "/out/f-Bob.ged");
  EXPECT_EQ(names.IslandFileName(3), "/out/f-Ann Smith(3).ged");
  EXPECT_EQ(names.IslandFileName(4), "/out/f-Ann Smith(4).ged");
  // Its own name was taken by island 3's second choice.
  const std::string fifth = names.IslandFileName(5);
  EXPECT_NE(fifth, "/out/f-Ann Smith(3).ged");
  EXPECT_EQ(fifth, "/out/f-Ann Smith(3)(5).ged");
  // A new export starts a new table: files of an earlier export are
  // overwritten, not avoided.
  WIslandFileNames again("/out", "f", WIslandNaming::FirstIndividual, 5, [&](std::int32_t n) { return first[n]; });
  EXPECT_EQ(again.IslandFileName(3), "/out/f-Ann Smith.ged");
}

// ------------------------------------------------------------------ exports

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Lines joined with the line end given.
std::string Lines(const std::vector<std::string>& lines, const std::string& eol) {
  std::string s;
  for (const auto& l : lines) s += l + eol;
  return s;
}

// Three islands. The Smiths (I1, I2, their son I3 with a second, adoptive
// parent family F2 of I4) point at notes, sources and multimedia records at
// several levels; a source names a note, a repository and a multimedia
// record, a note cites a source. Ann Jones (I5) is alone. Carl Many (I6)
// cites 520 sources.
// `e` is the letter e with an acute accent in the file's character set.
std::vector<std::string> Fixture(const std::string& charSet, const std::string& e) {
  std::vector<std::string> l = {
      "0 HEAD", "1 SOUR QMTEST", "1 SUBM @U1@", "1 GEDC", "2 VERS 5.5", "1 CHAR " + charSet,
      "0 @U1@ SUBM", "1 NAME Sub Mitter",
      "0 @I1@ INDI", "1 NAME Ren" + e + " /Smith/", "1 SEX M", "1 NOTE @N1@", "1 OBJE @O1@", "1 FAMS @F1@",
      "0 @I2@ INDI", "1 NAME Mary /Smith/", "1 SEX F", "1 BIRT", "2 DATE 1850", "2 SOUR @S1@", "1 FAMS @F1@",
      "0 @I3@ INDI", "1 NAME Tom /Smith/", "1 FAMC @F1@", "1 FAMC @F2@", "1 NOTE @N4@",
      "0 @I4@ INDI", "1 NAME Pa /Other/", "1 FAMS @F2@",
      "0 @I5@ INDI", "1 NAME Ann /Jon" + e + "s/", "1 SOUR @S1@", "1 NOTE @N5@",
      "0 @I6@ INDI", "1 NAME Carl /Many/",
  };
  for (int s = 1; s <= 520; ++s) l.push_back("1 SOUR @M" + std::to_string(s) + "@");
  for (const char* r : {"0 @F1@ FAM", "1 HUSB @I1@", "1 WIFE @I2@", "1 CHIL @I3@", "1 NOTE @N2@", "1 OBJE @O2@", "1 MARR",
                        "2 SOUR @S2@", "0 @F2@ FAM", "1 HUSB @I4@", "1 CHIL @I3@",
                        "0 @N1@ NOTE Caf" /* continued below */})
    l.push_back(r);
  l.back() += e + " note";
  for (const char* r : {"1 CONT second line", "0 @N2@ NOTE family note", "0 @N3@ NOTE note of a source",
                        "0 @N4@ NOTE cites", "1 SOUR @S3@", "0 @N5@ NOTE Ann's note", "0 @N6@ NOTE unused",
                        "0 @S1@ SOUR", "1 TITL Census", "0 @S2@ SOUR", "1 TITL Register", "1 NOTE @N3@",
                        "1 REPO @R1@", "0 @S3@ SOUR", "1 TITL Letters", "1 OBJE @O3@", "0 @S4@ SOUR",
                        "1 TITL Unused", "0 @R1@ REPO", "1 NAME Archive", "0 @O1@ OBJE", "1 FILE rene.jpg",
                        "0 @O2@ OBJE", "1 FILE wedding.jpg", "0 @O3@ OBJE", "1 FILE letter.jpg",
                        "0 @O4@ OBJE", "1 FILE unused.jpg"})
    l.push_back(r);
  for (int s = 1; s <= 520; ++s) {
    l.push_back("0 @M" + std::to_string(s) + "@ SOUR");
    l.push_back("1 TITL Many " + std::to_string(s));
  }
  l.push_back("0 TRLR");
  return l;
}

// Counted by reading the lines, not through the reader.
std::map<std::string, int> Level0Counts(const std::string& text) {
  std::map<std::string, int> counts;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("0 @", 0) != 0) continue;
    const auto end = line.find("@ ", 3);
    if (end == std::string::npos) continue;
    counts[line.substr(end + 2, line.find(' ', end + 2) - (end + 2))]++;
  }
  return counts;
}

// Each level-0 record of a text by its label ("" for the header and the
// trailer), with its lines joined by LF whatever the file's line ends.
std::map<std::string, std::string> RecordsByLabel(std::string text) {
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
  std::replace(text.begin(), text.end(), '\r', '\n');
  std::map<std::string, std::string> records;
  std::istringstream in(text);
  std::string label, line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '0') label = line.rfind("0 @", 0) == 0 ? line.substr(2, line.find('@', 3) - 1) : "";
    records[label] += line + "\n";
  }
  return records;
}

std::set<std::string> FullNames(WABSCollection& c) {
  std::set<std::string> names;
  WCollectionAnalysis& a = CollectionAnalysis(c);
  for (std::int32_t v = 1; v <= a.GetViewCount(); ++v)
    if (auto ind = c.GetIndividual(a.ViewToIndividual(v))) names.insert(ind->GetFullNameText(true));
  return names;
}

struct SourceKind {
  const char* label;
  std::string charSet, e, eol;
};

class IslandExport : public testing::TestWithParam<SourceKind> {
protected:
  void SetUp() override {
    source_ = dir_.PathOf("family.ged");
    WriteText(source_, Lines(Fixture(GetParam().charSet, GetParam().e), GetParam().eol));
    c_ = std::make_unique<WGEDCollection>(source_);
    ASSERT_TRUE(c_->Open());
    CollectionAnalysis(*c_).CalcIslands();
  }

  // Exports the island of an individual and re-opens the file written.
  std::string Export(std::int32_t member, std::set<std::string>* namesInIsland = nullptr) {
    WCollectionAnalysis& a = CollectionAnalysis(*c_);
    a.SelectIsland(a.GetIslandRankOf(member));
    EXPECT_TRUE(a.IslandSelected());
    if (namesInIsland) *namesInIsland = FullNames(*c_);
    const std::string out = dir_.PathOf("island-" + std::to_string(member) + ".ged");
    WExportIterator it(*c_, 0, out);
    EXPECT_TRUE(it.ExportGEDCOM());
    a.ClearIslandSelection();
    return out;
  }

  qmtest::ScratchDir dir_{"qmexport"};
  std::string source_;
  std::unique_ptr<WGEDCollection> c_;
};

TEST_P(IslandExport, IslandsReopenWithTheSameRecords) {
  std::set<std::string> before;
  const std::string out = Export(1, &before);
  const std::string text = ReadText(out);
  // By hand: I1-I4; F1 (the parents) and F2 (the second parent family);
  // N1 (I1), N2 (F1), N4 (I3), N3 (through S2); S1 (I2, level 2), S2 (F1's
  // marriage), S3 (through N4); R1 (through S2).
  // O1 (I1), O2 (F1), O3 (through S3).
  const std::map<std::string, int> expected = {{"SUBM", 1}, {"INDI", 4}, {"FAM", 2}, {"NOTE", 4}, {"SOUR", 3},
                                               {"REPO", 1}, {"OBJE", 3}};
  EXPECT_EQ(Level0Counts(text), expected);
  // Record by record: the labels written, each record as the source file
  // holds it.
  const auto written = RecordsByLabel(text);
  const auto source = RecordsByLabel(ReadText(source_));
  std::set<std::string> labels;
  for (const auto& [label, record] : written) {
    labels.insert(label);
    if (!label.empty()) { EXPECT_EQ(record, source.at(label)) << label; }
  }
  EXPECT_EQ(labels, (std::set<std::string>{"", "@U1@", "@I1@", "@I2@", "@I3@", "@I4@", "@F1@", "@F2@", "@N1@",
                                           "@N2@", "@N3@", "@N4@", "@S1@", "@S2@", "@S3@", "@R1@", "@O1@", "@O2@",
                                           "@O3@"}));

  WGEDCollection again(out);
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(again.GetIndividualCount(), 4);
  EXPECT_EQ(again.GetMarriageCount(), 2);
  EXPECT_EQ(again.GetNoteCount(), 4);
  EXPECT_EQ(again.GetSourceCount(), 3);
  EXPECT_EQ(again.GetCharSet(), c_->GetCharSet());
  CollectionAnalysis(again).CalcIslands();
  EXPECT_EQ(CollectionAnalysis(again).GetIslandCount(), 1);
  EXPECT_EQ(FullNames(again), before);
  EXPECT_TRUE(before.count("René /Smith/")) << "the accent converts in both files";
  const std::int32_t tom = again.FindIndividualByID("I3");
  auto ind = again.GetIndividual(tom);
  ASSERT_TRUE(ind);
  EXPECT_EQ(ind->GetParentFamilyCount(), 2);
  auto note = again.GetNote(again.FindNoteByID("N1"));
  ASSERT_TRUE(note) << "the family's note is exported";
  EXPECT_EQ(note->GetNoteText(), "Café note\r\nsecond line");
  auto s2 = again.GetSource(again.FindSourceByID("S2"));
  ASSERT_TRUE(s2) << "the family's source is exported";
  EXPECT_EQ(s2->GetSourceRepoNumber(), again.FindRepoByID("R1"));
}

TEST_P(IslandExport, RecordsAreTheFilesOwnBytesWithCrLf) {
  const std::string text = ReadText(Export(1));
  const std::string e = GetParam().e;
  // Unconverted, so the CHAR line stays true.
  EXPECT_NE(text.find("0 HEAD\r\n1 SOUR QMTEST\r\n1 SUBM @U1@\r\n1 GEDC\r\n2 VERS 5.5\r\n1 CHAR " + GetParam().charSet +
                      "\r\n0 @U1@ SUBM\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("1 NAME Ren" + e + " /Smith/\r\n"), std::string::npos);
  EXPECT_NE(text.find("0 @N1@ NOTE Caf" + e + " note\r\n1 CONT second line\r\n"), std::string::npos);
  // Every line end is CR LF.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << i;
    } else if (text[i] == '\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
    }
  }
  // A family named by three members is written once, and the file ends
  // with the trailer.
  std::size_t f1 = 0;
  for (std::size_t p = text.find("0 @F1@ FAM"); p != std::string::npos; p = text.find("0 @F1@ FAM", p + 1)) ++f1;
  EXPECT_EQ(f1, 1u);
  EXPECT_TRUE(text.size() >= 8 && text.compare(text.size() - 8, 8, "0 TRLR\r\n") == 0);
}

TEST_P(IslandExport, AnIslandOfOneWithoutFamilies) {
  const std::string eol = "\r\n";
  const std::string expected = Lines({"0 HEAD", "1 SOUR QMTEST", "1 SUBM @U1@", "1 GEDC", "2 VERS 5.5",
                                      "1 CHAR " + GetParam().charSet, "0 @U1@ SUBM", "1 NAME Sub Mitter",
                                      "0 @I5@ INDI", "1 NAME Ann /Jon" + GetParam().e + "s/", "1 SOUR @S1@",
                                      "1 NOTE @N5@", "0 @N5@ NOTE Ann's note", "0 @S1@ SOUR", "1 TITL Census",
                                      "0 TRLR"},
                                     eol);
  EXPECT_EQ(ReadText(Export(5)), expected);
}

TEST_P(IslandExport, ReferencesBeyond512AreKept) {
  const std::string out = Export(6);
  EXPECT_EQ(Level0Counts(ReadText(out))["SOUR"], 520);
  WGEDCollection again(out);
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(again.GetSourceCount(), 520);
  EXPECT_NE(again.FindSourceByID("M520"), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, IslandExport,
                         testing::Values(SourceKind{"AnselLf", "ANSEL", "\xE2" "e", "\n"},
                                         SourceKind{"Utf8CrLf", "UTF-8", "\xC3\xA9", "\r\n"},
                                         SourceKind{"AnselCr", "ANSEL", "\xE2" "e", "\r"}),
                         [](const testing::TestParamInfo<SourceKind>& i) { return std::string(i.param.label); });

TEST(IslandExportFailure, AFileThatCannotBeWrittenIsReported) {
  qmtest::ScratchDir dir("qmexport");
  WriteText(dir.PathOf("a.ged"), "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n");
  WGEDCollection c(dir.PathOf("a.ged"));
  ASSERT_TRUE(c.Open());
  CollectionAnalysis(c).SelectIsland(1);
  EXPECT_FALSE(WExportIterator(c, 0, dir.PathOf("missing/out.ged")).ExportGEDCOM());
  // A device is not replaced by a file, nor written to. As root the test makes
  // a device node of its own (the full device's numbers) in its scratch folder,
  // so an export that wrongly renamed over it could never replace /dev/full;
  // anyone else cannot replace anything in /dev.
  std::string devicePath = dir.PathOf("full");
  if (::mknod(devicePath.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) devicePath = "/dev/full";
  WExportIterator device(c, 0, devicePath);
  EXPECT_FALSE(device.ExportGEDCOM());
  EXPECT_EQ(device.ErrorText(), devicePath + ": This is a device, not a file.");
  EXPECT_TRUE(fs::is_character_file(devicePath));
  if (devicePath != "/dev/full") fs::remove(devicePath);
  // A write that falls short leaves no part of the file.
  {
    const qmtest::ScopedFileSizeLimit limit(10);
    EXPECT_FALSE(WExportIterator(c, 0, dir.PathOf("short.ged")).ExportGEDCOM());
  }
  EXPECT_FALSE(fs::exists(dir.PathOf("short.ged")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  CollectionAnalysis(c).ClearIslandSelection();
}

// An island file whose name is the open file's, or another name of it, is
// refused: the open file keeps its bytes. Written files get the user's mode
// for a new file.
TEST(IslandExportFailure, TheOpenFileIsNeverWrittenOver) {
  qmtest::ScratchDir dir("qmexport");
  const std::string text = "0 HEAD\n0 @I1@ INDI\n1 NAME A /B/\n0 TRLR\n";
  WriteText(dir.PathOf("a.ged"), text);
  fs::create_hard_link(dir.PathOf("a.ged"), dir.PathOf("link.ged"));
  WGEDCollection c(dir.PathOf("a.ged"));
  ASSERT_TRUE(c.Open());
  CollectionAnalysis(c).SelectIsland(1);
  for (const std::string name : {"a.ged", "link.ged", "./a.ged"}) {
    const std::string target = (dir.Path() / name).string();
    WExportIterator iterator(c, 0, target, dir.PathOf("a.ged"));
    EXPECT_FALSE(iterator.ExportGEDCOM()) << name;
    EXPECT_EQ(iterator.ErrorText(),
              "The file " + target + " is the file being read (" + dir.PathOf("a.ged") + "): it cannot be written over.");
    EXPECT_EQ(ReadText(dir.PathOf("a.ged")), text);
  }
  const mode_t saved = ::umask(022);
  WExportIterator other(c, 0, dir.PathOf("island.ged"), dir.PathOf("a.ged"));
  EXPECT_TRUE(other.ExportGEDCOM());
  ::umask(saved);
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir.PathOf("island.ged")).permissions()), 0644u);
  // Another file beside the open one, on its disk, is no file being read:
  // an earlier export is replaced.
  WriteText(dir.PathOf("island.ged"), "an earlier export\n");
  WExportIterator again(c, 0, dir.PathOf("island.ged"), dir.PathOf("a.ged"));
  EXPECT_TRUE(again.ExportGEDCOM()) << again.ErrorText();
  EXPECT_EQ(ReadText(dir.PathOf("island.ged")).rfind("0 HEAD", 0), 0u);
  CollectionAnalysis(c).ClearIslandSelection();
}

TEST(CrLfLineEnds, EveryKindOfLineEnd) {
  EXPECT_EQ(WithCrLfLineEnds("a\nb\r\nc\rd\n\re"), "a\r\nb\r\nc\r\nd\r\ne\r\n");
  EXPECT_EQ(WithCrLfLineEnds("a\n\nb"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(WithCrLfLineEnds(""), "");
}

} // namespace
