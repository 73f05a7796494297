// The views as text: the fixed-width field, the text screen, and the text
// of each page over small families, against texts worked out by hand.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/individual_lists.h"
#include "model/settings.h"
#include "platform/errors.h"
#include "tests/support/fake_collection.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/script_people.h"
#include "tests/ui/qt_app.h"
#include "ui/views/char_screen.h"
#include "ui/views/view_text.h"

namespace {

using qmtest::FakeCollection;
using qmtest::ScopedOption;

// Plain names: no slashes, no value after the name.
struct PlainNames {
  // Each test declares this after its WTestEnvironment. Locals are destroyed in reverse order, so
  // the options are set once the environment exists and these members are gone before it is.
  ScopedOption Slash{WOptions::NameSlash, "F"}, Upper{WOptions::NameUpper, "F"},
      PreSuf{WOptions::PreSuf, "T"}, Flag{WOptions::FNValueFlag, "F"};
};

// Every line gets CR LF, the last one too, and an empty string becomes a blank line: {"a", ""}
// gives "a\r\n\r\n". Expected texts therefore match a page only if it ends with a line end.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

// On a screen of 31 by 80 text can land in rows 1 to 30 and columns 1 to 79. The last row and the
// last column count towards the size but take no text, which is why each expected row ends in a
// blank.
TEST(CharScreen, WritesOnlyInsideTheUsableArea) {
  WCharScreen screen(31, 80);
  const std::string blank(80, ' ');
  struct Case {
    int row, column, max;
    std::string text;
    int expectRow;        // 0: nothing changes
    std::string expected; // the row afterwards
  };
  // The text is cut by its own maximum or by column 79, whichever comes first. Twenty letters from
  // column 70 with a maximum of 40 keep ten, a to j, in columns 70 to 79. A start outside the area
  // drops the whole text instead of moving it inside.
  const Case cases[] = {
      {1, 1, 40, "top", 1, "top" + std::string(77, ' ')},
      {30, 79, 40, "xy", 30, std::string(78, ' ') + "x "},
      {5, 70, 40, "abcdefghijklmnopqrst", 5, std::string(69, ' ') + "abcdefghij "},
      {6, 1, 3, "abcdef", 6, "abc" + std::string(77, ' ')},
      {0, 1, 40, "row 0", 0, ""},
      {31, 1, 40, "row R", 0, ""},
      {7, 0, 40, "column 0", 0, ""},
      {7, 80, 40, "column C", 0, ""},
      // One column per character, however many bytes it takes in UTF-8.
      {8, 1, 3, "Łódź", 8, "Łód" + std::string(77, ' ')},
      {9, 75, 40, "Москва", 9, std::string(74, ' ') + "Москв "},
      {10, 2, 40, "毛泽东", 10, " 毛泽东" + std::string(76, ' ')},
  };
  for (const Case& c : cases) {
    // A new screen for each case, so that text left by an earlier one cannot make a row look right
    // or wrong.
    WCharScreen s(31, 80);
    s.WriteScreenText(c.row, c.column, c.max, c.text);
    // All thirty rows are compared, so a write into a wrong row shows as well. An expectRow of 0
    // matches no row here, and every row must then be blank.
    for (int row = 1; row <= 30; ++row)
      EXPECT_EQ(s.GetScreenLine(row), row == c.expectRow ? c.expected : blank) << c.text << " row " << row;
  }
  // A row outside 1 to 30 reads as an empty string, not as 80 blanks, so a caller can tell it from
  // an empty row.
  EXPECT_EQ(screen.GetScreenLine(0), "");
  EXPECT_EQ(screen.GetScreenLine(31), "");
  // Never more rows than the maximum; no negative sizes.
  EXPECT_EQ(WCharScreen(500, 80).RowCount(), 100);
  // With no usable size the write must do nothing and row 1, otherwise a valid number, must read
  // as empty.
  WCharScreen none(-3, -3);
  none.WriteScreenText(1, 1, 5, "x");
  EXPECT_EQ(none.GetScreenLine(1), "");
}

// A field of width w comes out as w - 1 characters, the last of them a blank, so at most w - 2 are
// text. Width 3 gives "a " and width 2 just the blank; from 1 downwards nothing is written.
TEST(ViewText, WriteFixedField) {
  struct Case {
    std::string text;
    int width;
    std::string expected;
  };
  const Case cases[] = {
      {"Surname, Given", 20, "Surname, Given     "},                 // 100 px: 19 characters
      {"abcdefghijklmnopqrstuvwxyz", 20, "abcdefghijklmnopqr "},     // at most 18 of them text
      {"abc", 2, " "},
      {"abc", 3, "a "},
      {"abc", 1, ""},
      {"abc", 0, ""},
      {"abc", -4, ""},
      // Characters, never bytes: a sequence is kept whole or left out.
      {"Łódź", 4, "Łó "},
      {"Москва", 20, "Москва" + std::string(13, ' ')},
      {"Γιώργος Παπαδόπουλος", 20, "Γιώργος Παπαδόπουλ "},
      {"毛泽东", 3, "毛 "},
  };
  for (const Case& c : cases) {
    // The buffer starts with a mark of its own to show that the field is appended and that what
    // was there before stays, also when the width yields nothing.
    std::string buffer = "|";
    WriteFixedField(buffer, c.text, c.width);
    EXPECT_EQ(buffer, "|" + c.expected) << c.text << " " << c.width;
  }
}

// 1 Mary (F) and 2 John (M) married, child 3 Ann; Mary's parents 4 and 5.
struct MarriedCouple {
  FakeCollection c;
  int family = 0;
  // People are numbered from 1 in the order they are added, and the Family and Child calls refer
  // to those numbers. A Person call put in between shifts every number after it.
  MarriedCouple() {
    c.Person("Mary /Jones/", 'F').Born("2 FEB 1902");
    // The christening is recorded with neither date nor place, which is not the same as having
    // none: its line ends one blank earlier than the "Chr:" line of Mary or Ann.
    c.Person("John /Smith/", 'M').Born("1 JAN 1900", "Leeds").Christened("", "");
    c.Person("Ann /Smith/", 'F').Born("1926", "York");
    c.Person("Tom /Jones/", 'M');
    c.Person("Eve /Brown/", 'F');
    family = c.Family(2, 1).Married("1925").Child(3).Number;
    // This second family gives Mary her parents. John is a child in no family, so his Father and
    // Mother lines stay bare labels.
    c.Family(4, 5).Child(1);
  }
};

TEST(ViewText, FamilyOfAFemaleSubjectPutsTheSpouseUnderHusband) {
  WTestEnvironment env;
  PlainNames names;
  MarriedCouple f;
  // The result is optional and must be checked before it is dereferenced; ASSERT_TRUE leaves the
  // test if there is no text.
  const auto text = FamilyPageText(f.c, 1, f.family);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, Lines({"FAMILY GROUP", "", "HUSBAND",
                          "Name:    John Smith", "Birth:   1 JAN 1900, Leeds",
                          "Chr:    ", // an event without date or place: ", " shows the label alone
                          "Death:   ", "Burial:  ", "Father: ", "Mother: ", "",
                          "WIFE", "Name:    Mary Jones", "Birth:   2 FEB 1902, ", "Chr:     ", "Death:   ",
                          "Burial:  ", "Father: Tom Jones", "Mother: Eve Brown", "",
                          "Child 1", "Name:    Ann Smith", "Sex:     F", "Birth:   1926, York", "Chr:     ",
                          "Death:   ", "Burial:  "}));
  // From the husband's side the text is the same.
  EXPECT_EQ(FamilyPageText(f.c, 2, f.family), text);
}

TEST(ViewText, FamilyWithoutSpouse) {
  WTestEnvironment env;
  PlainNames names;
  FakeCollection c;
  c.Person("Lia /Alone/", 'F');
  c.Person("Ulf /Alone/", 'U');
  // A missing husband still gets his whole block of labels with nothing after them, so the page
  // keeps its layout.
  const std::string emptyBlock = Lines({"Name:    ", "Birth:   ", "Chr:     ", "Death:   ", "Burial:  ",
                                        "Father: ", "Mother: "});
  EXPECT_EQ(*FamilyPageText(c, 1, 0), Lines({"FAMILY GROUP", "", "HUSBAND"}) + emptyBlock +
                                          Lines({"", "WIFE", "Name:    Lia Alone", "Birth:   ", "Chr:     ",
                                                 "Death:   ", "Burial:  ", "Father: ", "Mother: "}));
  // Unknown sex without a spouse goes under WIFE too.
  EXPECT_NE(FamilyPageText(c, 2, 0)->find(Lines({"HUSBAND"}) + emptyBlock + Lines({"", "WIFE", "Name:    Ulf Alone"})),
            std::string::npos);
  // Subject 0 is nobody and gives no text at all, unlike family 0 above, which gives a page with
  // an empty spouse.
  EXPECT_FALSE(FamilyPageText(c, 0, 0));
}

TEST(ViewText, PedigreeIsCutAtColumn79AndTrimmed) {
  WTestEnvironment env;
  PlainNames names;
  FakeCollection c;
  c.Person("Sam /Lee/", 'M').Born("1 JAN 1950", "Leeds");                  // 1
  c.Person("Dan /Lee/", 'M');                                              // 2
  c.Person("Amy /Fox/", 'F');                                              // 3
  c.Person("Bartholomew Alexander /Worthington-Smythe/", 'M').Born("1890"); // 4
  c.Person("Kim /Park/", 'F');                                             // 5
  // Sam's own marriage supplies both the "m. 1975" line under him and the Spouse block at the
  // bottom.
  const int family = c.Family(1, 5).Married("1975").Number;
  c.Family(2, 3).Married("1948", "York").Child(1);
  // Only a father is given here, so the place for Dan's mother stays blank, without even the "b."
  // and "d." labels.
  c.Family(4, 0).Child(2);
  // Text in column n has n - 1 blanks before it: 43 for column 44 and 9 for column 10.
  const std::string at44(43, ' '), at10(9, ' ');
  // Screen rows count from 1, so there are 31 entries and the first is left unused. Entries not
  // filled in below stand for blank rows, which still appear in the text as bare line ends.
  std::vector<std::string> lines(31);
  lines[1] = at44 + "Bartholomew Alexander Worthington-Sm"; // 36 of 40 characters fit
  // The birth has no place, so its text ends in a comma and a blank; trimming the row takes the
  // blank and leaves the comma.
  lines[2] = at44 + "b. 1890,";
  lines[3] = at44 + "d.";
  lines[5] = at10 + "Dan Lee";
  lines[6] = at10 + "b.";
  lines[7] = at10 + "d.";
  lines[8] = at10 + "m. 1948, York";
  lines[12] = "Sam Lee";
  lines[13] = "b. 1 JAN 1950, Leeds";
  lines[14] = "d.";
  lines[15] = "m. 1975";
  lines[20] = at10 + "Amy Fox";
  lines[21] = at10 + "b.";
  lines[22] = at10 + "d.";
  lines[26] = "Spouse";
  lines[27] = "Kim Park";
  lines[28] = "b.";
  lines[29] = "d.";
  std::string expected = "PEDIGREE CHART\r\n";
  for (int i = 1; i <= 30; ++i) expected += lines[static_cast<size_t>(i)] + "\r\n";
  EXPECT_EQ(PedigreePageText(c, 1, family), expected);
  // A check on the expected text itself: 43 blanks and 36 letters must reach exactly column 79, or
  // the cut is not being tested where it belongs.
  EXPECT_EQ(lines[1].size(), 79u);
}

TEST(ViewText, DescendantsWithSpouseFamilies) {
  WTestEnvironment env;
  PlainNames names;
  FakeCollection c;
  c.Person("Sam /Lee/", 'M'); // 1
  c.Person("Kim /Park/", 'F');
  c.Person("Joe /Lee/", 'M');
  c.Person("Zoe /Ray/", 'F');
  c.Person("Ida /Lee/", 'F'); // 5: one family, no spouse
  c.Family(1, 2).Child(3).Child(5);
  c.Family(1, 4);
  // Ida's row shows neither a "+" nor a "[1 of 1]", because her one family has no spouse to name.
  c.Family(0, 5);
  WDesIterator rows;
  rows.SetDesCollection(&c);
  // Sam gets one row for each of his two families, and the children follow the row of the family
  // they belong to. Joe and Ida therefore stand between "[1 of 2]" and "[2 of 2]".
  ASSERT_TRUE(rows.BuildDescendantList(1, 10, true));
  int pumps = 0;
  EXPECT_EQ(DescendantsPageText(c, rows, [&] { ++pumps; }),
            Lines({"DESCENDANT LIST", "", "1 - Sam Lee + Kim Park [1 of 2]", "  2 - Joe Lee", "  2 - Ida Lee",
                   "1 - Sam Lee + Zoe Ray [2 of 2]"}));
  EXPECT_EQ(pumps, 0); // fewer than 50 rows
}

// 1 Bob "Red" Ray and 2 Ann married; 3 Cal alone.
struct QuotedNames {
  FakeCollection c;
  QuotedNames() {
    c.Person("Bob \"Red\" /Ray/", 'M');
    c.Person("Ann /Ray/", 'F');
    c.Person("Cal /Cole/", 'M');
    // The marriage joins Bob and Ann into one island of 2 individuals and 1 marriage; Cal, tied to
    // nobody, is an island of 1 and 0.
    c.Family(1, 2);
  }
};

TEST(ViewText, IslandsFixedAndCSV) {
  WTestEnvironment env;
  PlainNames names;
  QuotedNames f;
  // The number takes 5 places and each count 9, aligned right, while the name runs on freely.
  // Quotes in the name are doubled even in this fixed text. The title and the blank line after it
  // are missing from the CSV, which starts with its column names.
  EXPECT_EQ(IslandsPageText(f.c, WListTextFormat::Fixed),
            Lines({"ISLANDS", "", "    #      Ind      Mar     Note   Source 1st Individual",
                   "    1        2        1        0        0 Bob \"\"Red\"\" Ray",
                   "    2        1        0        0        0 Cal Cole"}));
  EXPECT_EQ(IslandsPageText(f.c, WListTextFormat::CSV),
            Lines({"\"#\",\"Ind\",\"Mar\",\"Note\",\"Source\",\"1st Individual\"",
                   "\"1\",\"2\",\"1\",\"0\",\"0\",\"Bob \"\"Red\"\" Ray\"",
                   "\"2\",\"1\",\"0\",\"0\",\"0\",\"Cal Cole\""}));
}

// A right-to-left first individual: an isolate after a left-to-right mark
// in the fixed text, the bare name in its CSV cell of one field.
TEST(ViewText, IslandsOfARightToLeftNameFixedAndCSV) {
  WTestEnvironment env;
  PlainNames names;
  FakeCollection c;
  qmtest::AddScriptPeople(c);
  // Returns the first line holding the part, without its line end, or an empty string, which then
  // fails the checks below. A last line without CR LF is taken up to the end of the text.
  // Searching by name keeps the test free of the island's position in the list.
  const auto lineWith = [](const std::string& text, const std::string& part) {
    for (std::size_t at = 0, end; at < text.size(); at = end + 2) {
      end = text.find("\r\n", at);
      if (end == std::string::npos) end = text.size();
      if (text.substr(at, end - at).find(part) != std::string::npos) return text.substr(at, end - at);
    }
    return std::string();
  };
  const std::string fixed = lineWith(IslandsPageText(c, WListTextFormat::Fixed), "דוד");
  EXPECT_TRUE(fixed.ends_with("        0        0 \u200E\u2068דוד כהן\u2069")) << fixed;
  const std::string csv = lineWith(IslandsPageText(c, WListTextFormat::CSV), "דוד");
  EXPECT_TRUE(csv.ends_with(",\"0\",\"0\",\"דוד כהן\"")) << csv;
}

TEST(ViewText, ListFixedAndCSV) {
  WTestEnvironment env;
  PlainNames names;
  QuotedNames f;
  WListColumns columns(&f.c, "List");
  columns.SetColumnSpec("1,6");
  columns.SetColumnWidth(1, 100); // 19 characters
  columns.SetColumnWidth(2, 50);  // 9 characters
  WColSortIterator list("", &f.c, 3);
  list.PrepareList();
  // The fields follow the rule of WriteFixedField: 18 and 8 letters at most, then a blank, so
  // "Full Name" loses its last letter. Quotes stay single here and are doubled only in the CSV
  // below.
  EXPECT_EQ(ListPageText(columns, list, WListTextFormat::Fixed),
            Lines({"Index" + std::string(14, ' ') + "Full Nam ", "1" + std::string(18, ' ') + "Bob \"Red ",
                   "2" + std::string(18, ' ') + "Ann Ray  ", "3" + std::string(18, ' ') + "Cal Cole "}));
  EXPECT_EQ(ListPageText(columns, list, WListTextFormat::CSV),
            Lines({"\"Index\",\"Full Name\"", "\"1\",\"Bob \"\"Red\"\" Ray\"", "\"2\",\"Ann Ray\"",
                   "\"3\",\"Cal Cole\""}));
}

TEST(ViewText, ListOfEveryScriptFixedAndCSV) {
  WTestEnvironment env;
  PlainNames names;
  FakeCollection c;
  qmtest::AddScriptPeople(c);
  WListColumns columns(&c, "List");
  columns.SetColumnSpec("1,6");
  columns.SetColumnWidth(1, 25);  // 4 characters
  columns.SetColumnWidth(2, 100); // 19 characters
  WColSortIterator list("", &c, 8);
  list.PrepareList();
  // The blanks are passed in by hand because size() counts bytes, not letters: "Иван Петров" has
  // 11 letters and needs 8 blanks to make 19. The index must be at most 4 characters long, since
  // the unsigned subtraction would otherwise wrap round to a huge count.
  const auto row = [](const std::string& index, const std::string& name, int blanks) {
    return index + std::string(4 - index.size(), ' ') + name + std::string(static_cast<size_t>(blanks), ' ');
  };
  // Fixed columns are padded by their letters; a Hebrew cell is an isolate
  // (U+2068 ... U+2069) after a left-to-right mark, so that the columns
  // after it stay in their places. A CSV cell of one field keeps its value.
  EXPECT_EQ(ListPageText(columns, list, WListTextFormat::Fixed),
            Lines({row("Ind", "Full Name", 10), row("1", "Łukasz Wiśniewski", 2), row("2", "Antonín Dvořák", 5),
                   row("3", "Иван Петров", 8), row("4", "Γιώργος Παπαδόπουλ", 1),
                   row("5", "\u200E\u2068דוד כהן\u2069", 12),
                   row("6", "泽东 毛", 15), row("7", "Minh Khai Nguyễn", 3), row("8", "Šárka Œhlenschläge", 1)}));
  EXPECT_EQ(ListPageText(columns, list, WListTextFormat::CSV),
            Lines({"\"Index\",\"Full Name\"", "\"1\",\"Łukasz Wiśniewski\"", "\"2\",\"Antonín Dvořák\"",
                   "\"3\",\"Иван Петров\"", "\"4\",\"Γιώργος Παπαδόπουλος\"", "\"5\",\"דוד כהן\"",
                   "\"6\",\"泽东 毛\"", "\"7\",\"Minh Khai Nguyễn\"", "\"8\",\"Šárka Œhlenschläger\""}));
  // A CSV cell built from several fields gets the marks inside its quotes
  // when a field reads right to left: the Hebrew "Surname, Given" is two
  // isolates after a left-to-right mark. Cells of fields in scripts that
  // read left to right, Chinese too, keep their values.
  columns.SetColumnSpec("1,7");
  EXPECT_EQ(ListPageText(columns, list, WListTextFormat::CSV),
            Lines({"\"Index\",\"Surname, Given\"", "\"1\",\"Wiśniewski, Łukasz\"", "\"2\",\"Dvořák, Antonín\"",
                   "\"3\",\"Петров, Иван\"", "\"4\",\"Παπαδόπουλος, Γιώργος\"",
                   "\"5\",\"\u200E\u2068כהן\u2069, \u2068דוד\u2069\"", "\"6\",\"毛, 泽东\"",
                   "\"7\",\"Nguyễn, Minh Khai\"", "\"8\",\"Œhlenschläger, Šárka\""}));
}

TEST(ViewText, IndividualRowsWithSexAndModifyDate) {
  WTestEnvironment env;
  PlainNames names;
  ScopedOption lds(WOptions::UseLDS, "F"), chrono(WOptions::Chrono, "F");
  FakeCollection c;
  c.Kind() = 1;
  c.Person("Ann /Lee/", 'F').Born("1 MAR 1900", "York").RecordText = "0 @I1@ INDI\r\n1 SEX F\r\n";
  // Empty parts keep their labels and separators: the reference line has both slashes although
  // only I1 is known, and Modify Date stays because the record holds no such date.
  EXPECT_EQ(*IndividualPageText(c, 1, false),
            Lines({"REF / AFN / Custom: I1 /  / ", "Name: Ann Lee", "Sex: Female", "Modify Date: ",
                   "Birth: 1 MAR 1900, York", "Christening: ", "Death: ", "Burial: "}));
  // With the flag set the page is the record's own text, unchanged and without any labels.
  EXPECT_EQ(*IndividualPageText(c, 1, true), "0 @I1@ INDI\r\n1 SEX F\r\n");
  EXPECT_FALSE(IndividualPageText(c, 2, false));
  EXPECT_FALSE(IndividualPageText(c, 0, true));
}

TEST(ViewText, GeneralPage) {
  WTestEnvironment env;
  FakeCollection c;
  // The third value of a row, "50" here, does not appear in the text, and the tab inside the
  // second is kept as it is.
  c.HeaderRows = {{"Source", "PAF\t2.2", "50"}, {"Date", "1 JAN 2000", ""}};
  c.HeaderText = "0 HEAD\r\n1 SOUR PAF\r\n";
  // More than 999 people are needed to show the thousands separator in "1,234".
  for (int i = 0; i < 1234; ++i) c.Person("A /B/");
  // Size and date are asked of the collection, so the test does not depend on how it words them.
  // The name is the last part of the path passed in.
  const std::string top = Lines({"GENERAL INFORMATION", "", "FILE INFORMATION", "File Name:   royal.ged",
                                 "File Size:   " + c.GetFileSizeText(), "File Date:   " + c.GetFileDateText(),
                                 "Individuals: 1,234", "Families:    0", "Notes:       0", "Sources:     0", "",
                                 "HEADER INFORMATION"});
  EXPECT_EQ(GeneralPageText(c, "/data/family/royal.ged", false),
            top + Lines({"Source:  PAF\t2.2", "Date:  1 JAN 2000", "", "SUBMITTER INFORMATION"}));
  EXPECT_EQ(GeneralPageText(c, "/data/family/royal.ged", true),
            top + "0 HEAD\r\n1 SOUR PAF\r\n" + Lines({"", "SUBMITTER INFORMATION"}));
}

TEST(ViewText, SaveListTextWritesUtf8WithAFinalLineEnd) {
  WTestEnvironment env;
  const std::string path = QDir(env.Path()).filePath("list.csv").toStdString();
  // The list's text is UTF-8 already: written as it is, every script whole.
  SaveListText(path, "\"René\",\"Łódź\"\r\n\"Москва\",\"毛\"\r\n");
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The bytes are spelled out so that the check does not rest on the encoding of this source. The
  // literal is split before "d" because a hex escape takes every hex digit that follows. The text
  // already ended in a line end and the save adds another, hence the two at the end.
  EXPECT_EQ(file.readAll().toStdString(), "\"Ren\xc3\xa9\",\"\xc5\x81\xc3\xb3" "d\xc5\xba\"\r\n"
                                          "\"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0\",\"\xe6\xaf\x9b\"\r\n\r\n");
  // An open QFile refuses to be opened again, so it is closed before the same object reads the
  // rewritten file.
  file.close();
  // Only the text up to a NUL is written; an existing file is replaced.
  SaveListText(path, std::string("ab\0cd", 5));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "ab\r\n");
  file.close();
  SaveListText("", "nothing"); // no name, no file, no error
  // list.csv is a plain file by now, so a path that uses it as a directory cannot be created and
  // the save has to throw.
  EXPECT_THROW(SaveListText(QDir(env.Path()).filePath("list.csv/inside.csv").toStdString(), "x"), EInOutError);
}

// The list is saved with the user's mode for a new file, and never over the
// family file it lists, under whatever name.
TEST(ViewText, SaveListTextNeverWritesOverTheOpenFile) {
  WTestEnvironment env;
  const std::string family = QDir(env.Path()).filePath("family.ged").toStdString();
  const std::string text = "0 HEAD\n0 TRLR\n";
  qmtest::WriteBytes(family, qmtest::Bytes(text.begin(), text.end()));
  const std::string other = QDir(env.Path()).filePath("other.csv").toStdString();
  // A hard link is a second name for the same file, so comparing paths would not notice that
  // other.csv is the family file.
  ASSERT_EQ(::link(family.c_str(), other.c_str()), 0);
  for (const std::string& target : {family, other}) {
    // Caught by hand, not with EXPECT_THROW, in order to compare the message. ADD_FAILURE does not
    // leave the loop, so the second name is tried even if the first goes wrong.
    try {
      SaveListText(target, "\"1\"\r\n", family);
      ADD_FAILURE() << target;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), "Cannot write " + target + ": The file " + target + " is the file being read (" +
                                 family + "): it cannot be written over.");
    }
    // Reading through the family name covers both targets, since the link shares its contents.
    const qmtest::Bytes now = qmtest::ReadBytes(family);
    EXPECT_EQ(std::string(now.begin(), now.end()), text);
  }
  const std::string list = QDir(env.Path()).filePath("list.csv").toStdString();
  // The umask belongs to the whole process, so the old one is kept and put back right after the
  // save. With 022 a new file asked for with 0666 ends up as 0644.
  const mode_t saved = ::umask(022);
  // The family file is named here too, which shows that the refusal above concerns that file alone
  // and not every save made while it is open.
  SaveListText(list, "\"1\"\r\n", family);
  ::umask(saved);
  EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(list).permissions()), 0644u);
}

} // namespace
