// Choosing a reader by extension and first bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/collection.h"
#include "readers/reader_chooser.h"

namespace {

// Gives each test a scratch directory of its own, named after the seed and the test, and removes
// it with everything in it afterwards. Tests can therefore reuse simple file names without meeting
// each other's files.
class ChooserTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qm_chooser_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir_ / name).string();
    // Binary mode keeps line ends and NUL bytes exactly as given. The temporary stream closes at
    // the end of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::filesystem::path dir_;
};

TEST(FileKindTest, ExtensionTable) {
  // Only the text after the last dot of the last path component counts, in either case:
  // "a.ged.bak" and "dir.ged/file" are unknown, while a bare ".ged" counts as GEDCOM.
  struct Case {
    const char* name;
    std::uint8_t kind;
  } cases[] = {{"a.ged", 1},        {"FAMILY.GED", 1}, {"x.sub", 1},   {"db.paf", 2}, {"old.ftw", 4},
               {"p.tmg", 5},        {"a.ged.bak", 0},  {"noext", 0},   {"dir.ged/file", 0},
               {"/x/y.Paf", 2},     {".ged", 1},       {"a.gedx", 0}};
  for (const Case& c : cases)
    EXPECT_EQ(FileKindFromExtension(LowerCaseExtension(c.name)), c.kind) << c.name;
  EXPECT_EQ(FileKindFromExtension(".GED"), 0); // the comparison itself is exact
}

TEST_F(ChooserTest, GedcomByFirstBytes) {
  // A marker value that shows the chooser leaves the reason alone when it succeeds.
  std::string reason = "untouched";
  std::string plain = Write("Plain.GED", "0 HEAD\n0 TRLR\n");
  auto c = OpenCollectionForFile(plain, reason);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetFileKind(), 1);
  EXPECT_EQ(reason, "untouched");
  EXPECT_TRUE(c->Open());
  EXPECT_EQ(c->GetIndividualCount(), 0);
  // Two lines of 7 bytes each; below 1000 there is no separator.
  EXPECT_EQ(c->GetFileSizeText(), "14");
  std::string date = c->GetFileDateText(); // such as "05 Mar 2024, 3:07 PM"
  // The shortest form, with a one-digit hour as in the example, has exactly 20 characters.
  EXPECT_GE(date.size(), 20u);
  EXPECT_TRUE(date.find(" AM") != std::string::npos || date.find(" PM") != std::string::npos) << date;

  // The literal is split after the mark because a hex escape would otherwise swallow the following
  // 0 as another digit.
  EXPECT_TRUE(OpenCollectionForFile(Write("bom.ged", "\xEF\xBB\xBF" "0 HEAD\n0 TRLR\n"), reason));
  // UTF-16 in either byte order, with its mark or without it.
  for (const std::string wide : {std::string("\xFF\xFE" "0\0 \0", 6), std::string("\xFE\xFF" "\0" "0\0 ", 6),
                                 std::string("0\0 \0H\0", 6), std::string("\0" "0\0 \0H", 6)}) {
    // The samples are built with an explicit length of 6, since their NUL bytes would end a plain
    // C string early.
    std::string path = Write("Wide.Ged", wide);
    reason.clear();
    EXPECT_FALSE(OpenCollectionForFile(path, reason));
    EXPECT_EQ(reason, "Error: Cannot read unicode GEDCOM file\r" + path);
  }
}

TEST_F(ChooserTest, RefusalsAndErrors) {
  std::string reason;
  // Recognising an extension is not enough: "ftw" has a kind of its own in the table above, yet it
  // is refused like an unknown one. The next case shows that GEDCOM content does not rescue a
  // wrong extension.
  EXPECT_FALSE(OpenCollectionForFile(Write("x.ftw", "anything"), reason));
  EXPECT_EQ(reason, "Unknown file format");
  EXPECT_FALSE(OpenCollectionForFile(Write("x.txt", "0 HEAD\n"), reason));
  EXPECT_EQ(reason, "Unknown file format");
  EXPECT_FALSE(OpenCollectionForFile(Write("x.paf", "short"), reason));
  EXPECT_EQ(reason, "Unknown PAF file format");
  EXPECT_FALSE(OpenCollectionForFile(Write("x.tmg", "TMG Version 4.0b\r\n"), reason));
  EXPECT_EQ(reason, "Unsupported TMG database version");
  // An existing but empty GEDCOM file cannot be mapped: the error passes on.
  std::string empty = Write("empty.ged", "");
  // Caught by hand rather than with EXPECT_THROW because the message must also name the file.
  try {
    OpenCollectionForFile(empty, reason);
    ADD_FAILURE();
  } catch (const EQMError& e) {
    EXPECT_NE(e.Message().find(empty), std::string::npos);
  }
  // A missing project file throws, whereas DetectPafVersion answers 1 for a missing file.
  EXPECT_THROW(ReadProjectVersion((dir_ / "missing.tmg").string()), ETMGProjectReadError);
}

TEST_F(ChooserTest, AFileThatIsPlainlyNotGedcomIsRefusedAsGedcom) {
  // A program's first bytes (an ELF header), with a trailer-like tail.
  const std::string elf = std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0", 20) +
                          std::string(5000, '\x90') + "0 HEAD\n0 TRLR\n";
  // Each row is checked twice, by the predicate alone and through the chooser, so the two cannot
  // drift apart. The explicit lengths keep the embedded NUL bytes in the data.
  struct Case {
    const char* name;
    std::string bytes;
    bool refused;
  } cases[] = {
      {"program", elf, true},
      {"NUL in the second line", std::string("0 HEAD\n1 SOUR x\0y\n0 TRLR\n", 25), true},
      {"zeroed file", std::string(100, '\0'), true},
      {"text without level numbers", "Dear cousin,\r\nhere is the family.\r\n", true},
      {"a long line of no level", std::string(10000, 'x'), true},
      // What a real GEDCOM file can be is never refused.
      {"header only", "0 HEAD\n1 CHAR ANSEL\n0 TRLR\n", false},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "0 HEAD\r\n0 TRLR\r\n", false},
      {"CR-only lines", "0 HEAD\r1 GEDC\r2 VERS 5.5\r0 TRLR\r", false},
      {"leading blank lines and indents", "\n\r\n   \n\t  0 head\n  1 char ascii\n0 trlr\n", false},
      {"lower-case tags", "0 head\n0 @i1@ indi\n1 name a /b/\n0 trlr\n", false},
      {"NUL past the first lines", "0 HEAD\n1 A\n1 B\n1 C\n1 D\n1 E\n1 F\n1 G\n1 H\n" + std::string(8, '\0'), false},
      {"only blanks", " \r\n\t\n", false},
  };
  EXPECT_FALSE(IsPlainlyNotGedcom({})); // an empty file is the mapping's to refuse
  for (const Case& c : cases) {
    EXPECT_EQ(IsPlainlyNotGedcom(c.bytes), c.refused) << c.name;
    std::string reason = "untouched";
    const std::string path = Write("family.ged", c.bytes);
    auto collection = OpenCollectionForFile(path, reason);
    EXPECT_EQ(collection == nullptr, c.refused) << c.name;
    EXPECT_EQ(reason, c.refused ? "Unknown file format" : "untouched") << c.name;
    // Accepted files must also open, even one that holds nothing but blanks.
    if (collection) {
      EXPECT_TRUE(collection->Open()) << c.name;
    }
  }
}

TEST_F(ChooserTest, PafVersionTable) {
  // The version text sits at byte 8 for 300 and 400, but at byte 4, followed by "PAF", for 500.
  // Both forms need their closing NUL and at least 12 bytes; 1 is the answer for anything else.
  struct Case {
    std::string bytes;
    int version;
  } cases[] = {
      {std::string("\0\0\0\0\0\0\0\0" "300\0", 12), 300},
      {std::string("\0\0\0\0\0\0\0\0" "400\0", 12), 400},
      {std::string("\0\0\0\0" "500\0" "PAF\0", 12), 500},
      {std::string("\0\0\0\0" "500\0" "PAF\0" "rest", 16), 500},
      {std::string("\0\0\0\0\0\0\0\0" "3001", 12), 1}, // fourth byte not zero
      {std::string("\0\0\0\0" "400\0" "PAF\0", 12), 1},
      {std::string("\0\0\0\0\0\0\0\0" "300", 11), 1}, // fewer than 12 bytes
  };
  int i = 0;
  for (const Case& c : cases) EXPECT_EQ(DetectPafVersion(Write(std::string("v").append(std::to_string(i++)).append(".paf"), c.bytes)), c.version) << i;
  EXPECT_EQ(DetectPafVersion((dir_ / "missing.paf").string()), 1);
}

TEST_F(ChooserTest, ProjectVersionTable) {
  // The prefix must match exactly, in case and spacing, and only blanks may follow the version on
  // its line. Anything else, even an empty file, gives an empty text. A version read here may
  // still be refused by the chooser, as 4.0b is above.
  struct Case {
    const char* firstLine;
    const char* version;
  } cases[] = {
      {"TMG Version 4.0\r\nmore", "4.0"}, {"TMG Version 4.0d", "4.0d"}, {"TMG Version 4.0 extra", ""},
      {"TMG  Version 4.0", ""},           {"", ""},                     {"TMG Version 4.0 ", "4.0"},
      {"tmg Version 4.0", ""},
  };
  int i = 0;
  for (const Case& c : cases)
    EXPECT_EQ(ReadProjectVersion(Write(std::string("p").append(std::to_string(i++)).append(".tmg"), c.firstLine)), c.version) << c.firstLine;
}

} // namespace
