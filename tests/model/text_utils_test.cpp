#include "model/text_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// A text of the given byte values (0-255).
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values)
    s += static_cast<char>(static_cast<unsigned char>(v));
  return s;
}

std::string Show(const std::string& s) {
  std::string r;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      r += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "<%02X>", c);
      r += buf;
    }
  }
  return r;
}

struct Case {
  std::string In;
  std::string Out;
};

// A file name of any bytes survives the trip through the user interface's
// strings: valid UTF-8 reads as its characters, each other byte as a lone
// surrogate of its own that turns back into it.
TEST(FileNameText, EveryNameComesBackAsItsBytes) {
  const struct {
    std::string name;
    std::u16string shown;
  } cases[] = {
      {"caf\xc3\xa9.ged", u"caf\u00e9.ged"},
      {"caf\xe9.ged", u"caf\xdce9.ged"},                 // Latin-1
      {"\xe9\x80x", u"\xdce9\xdc80x"},                  // a sequence broken off
      {"\xf0\x9f\x8c\xb3.ged", u"\U0001F333.ged"},       // past the first plane
      {"\xed\xa0\x80", u"\xdced\xdca0\xdc80"},           // an encoded surrogate is no character
      {"\xef\xbf\xbd", u"\ufffd"},                       // a real U+FFFD stays one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameToUtf16(c.name), c.shown) << c.name;
    EXPECT_EQ(Utf16ToFileName(FileNameToUtf16(c.name)), c.name) << c.name;
  }
  // A lone surrogate that stands for no byte cannot be a name's: U+FFFD.
  EXPECT_EQ(Utf16ToFileName(u"a\xd800" u"b"), "a\xef\xbf\xbd" "b");
}

TEST(UpperCase, Windows1252FoldingOfEveryByte) {
  // What the table must give; everything else is itself.
  for (int c = 0; c < 256; ++c) {
    int want = c;
    if ((c >= 'a' && c <= 'z') || (c >= 224 && c <= 254 && c != 247))
      want = c - 32;
    if (c == 154) want = 138;
    if (c == 156) want = 140;
    if (c == 158) want = 142;
    if (c == 255) want = 159;
    EXPECT_EQ(UpperCaseTable()[static_cast<std::size_t>(c)], want) << "byte " << c;
  }
  EXPECT_EQ(UpperCaseByTable("aéß÷ÿµ1"), "AÉß÷Ÿµ1");
}

TEST(CompareBytes, PrefixAndUnsignedOrder) {
  struct { std::string A, B; int Want; } cases[] = {
      {"ab", "abc", -1},
      {"abc", "ab", 1},
      {"b", "abc", 1},
      {"", "", 0},
      {"", "a", -1},
      {"abc", "abc", 0},
      {Bytes({0xE9}), "z", 1}, // bytes compare unsigned: e acute after z
      {Bytes({'a', 0x00, 'b'}), Bytes({'a', 0x00, 'c'}), -1}, // zeros are data
  };
  for (const auto& c : cases)
    EXPECT_EQ(CompareBytes(c.A, c.B), c.Want) << Show(c.A) << " vs " << Show(c.B);
}

TEST(StripAccents, AccentTableMapsOnlyTheListedCodes) {
  EXPECT_EQ(StripAccents("ÀÆÇÈÌÏÐÑÒÖØÙÜÝ"), "AACEIIDNOOOUUY");
  EXPECT_EQ(StripAccents("ßàæçèìñòöøùüýÿ¯"), "Baaceinooouuyyy");
  const std::string kept = "×Þð÷þAzŠŸ";
  EXPECT_EQ(StripAccents(kept), kept);
}

TEST(Soundex, Codes) {
  const Case cases[] = {
      {"", ""},          {"A", "A000"},         {"Lee", "L000"},
      {"O'Brien", "O165"}, {"Pfister", "P123"}, {"Lloyd", "L430"},
      {"Robert", "R163"}, {"Rupert", "R163"},   {"Ashcraft", "A226"},
      {"Tymczak", "T522"}, {"smith", "S530"},   {"Schmidt-Jones", "S253"},
      {"Ab-bc", "A120"}, // a non-letter does not separate equal codes
      {"éb", "É100"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SoundexCode(c.In), c.Out) << Show(c.In);
}

TEST(LineAndCharacterReplacement, Table) {
  EXPECT_EQ(FlattenLineBreaks("a\r\nb"), "a b");
  EXPECT_EQ(FlattenLineBreaks("a\nb"), "ab");
  EXPECT_EQ(FlattenLineBreaks("a\rb\n\r\n"), "a b ");

  EXPECT_EQ(ReplaceChar("a,b,,c", ',', ""), "abc");
  EXPECT_EQ(ReplaceChar("a,b", ',', ", "), "a, b");
  EXPECT_EQ(ReplaceChar(Bytes({'x', 0xE9, 'y'}), static_cast<char>(0xE9), "e"), "xey");

  const WCharSet set = MakeCharSet(std::string("/\\\0", 3) + Bytes({0xFF}));
  EXPECT_EQ(ReplaceCharSet(set, '_', std::string("a/b\\c\0d", 7) + Bytes({0xFF})), "a_b_c_d_");
  EXPECT_EQ(ReplaceCharSet(WCharSet(), '_', "a/b"), "a/b");

  const struct { std::string Text, Part, Want; } removals[] = {
      {"aabb", "ab", ""},         {"xaabby", "ab", "xy"},   {"abcabc", "abc", ""},
      {"abab", "ba", "ab"},       {"ababa", "aba", "ba"},  {"hello", "", "hello"},
      {"abc", "abcd", "abc"},     {"", "a", ""},           {"aaa", "aa", "a"},
  };
  for (const auto& r : removals)
    EXPECT_EQ(RemoveSubstring(r.Text, r.Part), r.Want) << r.Text << " - " << r.Part;

  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
}

TEST(SplitAtComma, Fields) {
  const struct { std::string In, First, Second; } cases[] = {
      {" x , y , z", "x", "y"},
      {" x ", " x ", ""},
      {"Smith,", "Smith", ""},
      {",John", "", "John"},
      {"Smith,\tJohn Paul ", "Smith", "John Paul"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const WCommaSplit s = SplitAtComma(c.In);
    EXPECT_EQ(s.First, c.First) << c.In;
    EXPECT_EQ(s.Second, c.Second) << c.In;
  }
}

TEST(FormatThousands, Separators) {
  const struct { std::int64_t Value; std::string Want; } cases[] = {
      {0, "0"},          {999, "999"},           {1000, "1,000"},
      {1234567, "1,234,567"}, {-1234, "-1,234"}, {-999, "-999"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatThousands(c.Value), c.Want);
}

TEST(NumbersAndBits, BytesAndFlags) {
  EXPECT_EQ(LargerOf(3, -7), 3);
  EXPECT_EQ(LargerOf(-8, -7), -7);
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);

  EXPECT_EQ(SetBit(0, 0), 0x01);
  EXPECT_EQ(SetBit(0x01, 7), 0x81);
  EXPECT_EQ(SetBit(0, 9), 0x02);  // bit numbers wrap at 8
  EXPECT_EQ(SetBit(0, -1), 0x80); // and negatives wrap too
  EXPECT_EQ(ClearBit(0xFF, 3), 0xF7);
  EXPECT_EQ(ClearBit(0xFF, 11), 0xF7);
  EXPECT_TRUE(TestBit(0x10, 4));
  EXPECT_FALSE(TestBit(0x10, 5));
  EXPECT_TRUE(TestBit(0x10, 12));

  WFlagSet flags = 0;
  flags = SetFlagBit(flags, 2);
  flags = SetFlagBit(flags, 6);
  EXPECT_TRUE(TestFlagBit(flags, 2));
  EXPECT_TRUE(TestFlagBit(flags, 6));
  flags = ClearFlagBit(flags, 2);
  EXPECT_FALSE(TestFlagBit(flags, 2));
  EXPECT_EQ(flags, 0x40);
}

TEST(UnixSecondsToDate, Days) {
  const struct { std::int64_t Seconds; int Y, M, D; } cases[] = {
      {0, 0, 0, 0},
      {1, 1970, 1, 1},
      {86399, 1970, 1, 1},
      {86400, 1970, 1, 2},
      {951782400, 2000, 2, 29},
      {4294967295LL, 2106, 2, 7},
      {-86400, 1969, 12, 31},
      {INT64_MAX, 0, 0, 0}, // a year that does not fit: no date
  };
  for (const auto& c : cases) {
    const WCalendarDay d = UnixSecondsToDate(c.Seconds);
    EXPECT_EQ(d.Year, c.Y) << c.Seconds;
    EXPECT_EQ(d.Month, c.M) << c.Seconds;
    EXPECT_EQ(d.Day, c.D) << c.Seconds;
  }
}

TEST(FileSizeOf, PlainPathsAndWildcards) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("qm_text_utils_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub.ged");
  std::ofstream(dir / "b.ged") << "12345";
  std::ofstream(dir / "a.ged") << "12";
  std::ofstream(dir / "c.txt") << "1234567";

  EXPECT_EQ(FileSizeOf((dir / "b.ged").string()), 5);
  EXPECT_EQ(FileSizeOf((dir / "*.ged").string()), 2); // first by name: a.ged
  EXPECT_EQ(FileSizeOf((dir / "?.txt").string()), 7);
  EXPECT_EQ(FileSizeOf((dir / "s*").string()), 0);    // a folder is not a file
  EXPECT_EQ(FileSizeOf((dir / "sub.ged").string()), 0);
  EXPECT_EQ(FileSizeOf((dir / "*.gif").string()), 0);
  EXPECT_EQ(FileSizeOf((dir / "missing.ged").string()), 0);
  EXPECT_EQ(FileSizeOf((dir / "nodir" / "*").string()), 0);
  EXPECT_EQ(FileSizeOf(""), 0);
  fs::remove_all(dir);
}

// Every character 5 pixels wide, 'W' 10.
struct FakeCanvas : WTextMeasure {
  int TextWidth(const std::string& text) const override {
    int w = 0;
    for (char c : text)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) // one width a character
        w += c == 'W' ? 10 : 5;
    return w;
  }
};

TEST(FitTextToWidth, LongestPrefixNarrowerThanTheWidth) {
  const FakeCanvas canvas;
  const struct { std::string Text; int Width; std::string Want; } cases[] = {
      {"abc", 100, "abc"},
      {"abc", 15, "abc"},  // exactly as wide as the limit still fits whole
      {"abcd", 15, "ab"},  // a cut prefix must be narrower than the limit
      {"abcd", 16, "abc"},
      {"Wab", 9, ""},      // the first character is already too wide
      {"aWb", 12, "a"},
      {"", 0, ""},
      {"abc", -5, ""},
      {"żółw", 16, "żół"}, // whole characters, never part of one
      {"żółw", 15, "żó"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitTextToWidth(c.Text, c.Width, canvas), c.Want) << c.Text << " in " << c.Width;
}

struct ScreenAt : WHost {
  explicit ScreenAt(int dpi) : Dpi(dpi) {}
  int ScreenPixelsPerInch() const override { return Dpi; }
  int Dpi;
};

TEST(IsLargeFonts, TestedOnceAndCached) {
  ScreenAt large(120), normal(96), other(144);
  ResetLargeFontsCache();
  SetHost(&large);
  EXPECT_TRUE(IsLargeFonts());
  SetHost(&normal);
  EXPECT_TRUE(IsLargeFonts()); // cached for the rest of the run
  ResetLargeFontsCache();
  EXPECT_FALSE(IsLargeFonts());
  SetHost(&other);
  ResetLargeFontsCache();
  EXPECT_FALSE(IsLargeFonts()); // only exactly 120 counts
  SetHost(nullptr);
  ResetLargeFontsCache();
}

// ---- The character sets of family files, and the tables beyond Windows-1252

TEST(AnselTable, EverySpacingCharacter) {
  // The ANSEL chart, 0xA1-0xCF; bytes it leaves undefined read as
  // Windows-1252, as files labelled ANSEL but written in the ANSI code page
  // show them.
  const struct {
    int Byte;
    const char* Want;
  } rows[] = {
      {0xA1, "Ł"}, {0xA2, "Ø"}, {0xA3, "Đ"}, {0xA4, "Þ"}, {0xA5, "Æ"}, {0xA6, "Œ"}, {0xA7, "ʹ"},
      {0xA8, "·"}, {0xA9, "♭"}, {0xAA, "®"}, {0xAB, "±"}, {0xAC, "Ơ"}, {0xAD, "Ư"}, {0xAE, "ʼ"},
      {0xAF, "¯"}, {0xB0, "ʻ"}, {0xB1, "ł"}, {0xB2, "ø"}, {0xB3, "đ"}, {0xB4, "þ"}, {0xB5, "æ"},
      {0xB6, "œ"}, {0xB7, "ʺ"}, {0xB8, "ı"}, {0xB9, "£"}, {0xBA, "ð"}, {0xBB, "»"}, {0xBC, "ơ"},
      {0xBD, "ư"}, {0xBE, "□"}, {0xBF, "■"}, {0xC0, "°"}, {0xC1, "ℓ"}, {0xC2, "℗"}, {0xC3, "©"},
      {0xC4, "♯"}, {0xC5, "¿"}, {0xC6, "¡"}, {0xC7, "ß"}, {0xC8, "€"}, {0xC9, "É"}, {0xCD, "e"},
      {0xCE, "o"}, {0xCF, "ß"}, {0xD0, "Ð"}, {0xFC, "ü"}, {0xFF, "ÿ"}, {0x80, "€"}, {0x9F, "Ÿ"},
      {0xA0, "\u00A0"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Show(AnselToAnsi(Bytes({r.Byte}))), Show(r.Want)) << std::hex << r.Byte;
    EXPECT_EQ(Show(AnselToAnsi(Bytes({'x', r.Byte, 'y'}))), Show(std::string("x") + r.Want + "y"))
        << std::hex << r.Byte;
  }
}

TEST(AnselTable, EveryMarkAfterItsLetterComposed) {
  // Each mark stands before its letter; in Unicode it follows, composed
  // where a composed letter exists and left as a combining mark where not.
  const struct {
    int Mark;
    const char* Letter;
    const char* Want;
  } rows[] = {
      {0xE0, "a", "ả"}, {0xE1, "a", "à"}, {0xE1, "E", "È"}, {0xE2, "e", "é"}, {0xE2, "s", "ś"},
      {0xE2, "z", "ź"}, {0xE2, "n", "ń"}, {0xE2, "c", "ć"}, {0xE2, "Y", "Ý"}, {0xE3, "o", "ô"},
      {0xE4, "n", "ñ"}, {0xE5, "a", "ā"}, {0xE6, "g", "ğ"}, {0xE6, "a", "ă"}, {0xE7, "Z", "Ż"},
      {0xE7, "z", "ż"}, {0xE8, "u", "ü"}, {0xE8, "Y", "Ÿ"}, {0xE9, "r", "ř"}, {0xE9, "s", "š"},
      {0xE9, "C", "Č"}, {0xEA, "u", "ů"}, {0xEA, "A", "Å"}, {0xEB, "t", "t\uFE20"},
      {0xEC, "s", "s\uFE21"}, {0xED, "g", "g\u0315"}, {0xEE, "o", "ő"}, {0xEF, "a", "a\u0310"},
      {0xF0, "c", "ç"}, {0xF0, "s", "ş"}, {0xF1, "a", "ą"}, {0xF1, "e", "ę"}, {0xF2, "t", "ṭ"},
      {0xF3, "u", "ṳ"}, {0xF4, "a", "ḁ"}, {0xF5, "a", "a\u0333"}, {0xF6, "b", "b\u0332"},
      {0xF7, "s", "ș"}, {0xF8, "e", "e\u031C"}, {0xF9, "h", "ḫ"}, {0xFA, "n", "n\uFE22"},
      {0xFB, "g", "g\uFE23"}, {0xFE, "c", "c\u0313"},
      // ANSEL's own letters as the base; the dotless i under a mark is i.
      {0xE2, "\xB8", "í"}, {0xE8, "\xB8", "ï"}, {0xE2, "\xA2", "Ǿ"}, {0xE2, "\xB1", "ł\u0301"},
      {0xE1, "\xAC", "Ờ"}, {0xE9, "\xB3", "đ\u030C"},
  };
  for (const auto& r : rows) {
    const std::string in = "x" + Bytes({r.Mark}) + r.Letter + "y";
    EXPECT_EQ(Show(AnselToAnsi(in)), Show(std::string("x") + r.Want + "y")) << std::hex << r.Mark;
  }
}

TEST(AnselTable, StackedMarksNamesAndEnds) {
  const struct {
    std::string In;
    const char* Want;
  } rows[] = {
      // Two marks keep their order; NFC orders a mark below before one above.
      {Bytes({'N', 'g', 'u', 'y', 0xE3, 0xE4, 'e', 'n'}), "Nguyễn"},
      {Bytes({'T', 'r', 0xE3, 0xF2, 'a', 'n'}), "Trận"},
      {Bytes({0xA1, 'u', 'k', 'a', 's', 'z', ' ', '/', 'W', 'i', 0xE2, 's', 'n', 'i', 'e', 'w', 's', 'k', 'i', '/'}),
       "Łukasz /Wiśniewski/"},
      {Bytes({0xA1, 0xE2, 'o', 'd', 0xE2, 'z'}), "Łódź"},
      {Bytes({'D', 'v', 'o', 0xE9, 'r', 0xE2, 'a', 'k'}), "Dvořák"},
      {Bytes({0xAC, 0xE1, 'a', 'n', 'h', ' ', 0xE2, 0xBD}), "Ơành ứ"},
      // Marks with no letter after them go; a zero byte ends the text.
      {Bytes({'e', 0xE2}), "e"},
      {Bytes({'a', 0xE2, 0xE8}), "a"},
      {Bytes({'a', 0xE2, 0x00, 'e'}), "a"},
      {Bytes({'a', 0x00, 0xA1}), "a"},
      {"plain text", "plain text"},
      {"", ""},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Show(AnselToAnsi(r.In)), Show(r.Want)) << Show(r.In);
}

TEST(Windows1252Table, TheLettersOf0x80To0x9F) {
  // The five codes the code page leaves free stand for the C1 controls of
  // the same number.
  const char* const want[32] = {
      "€", "\u0081", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
      "\u0090", "‘", "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "\u009D", "ž", "Ÿ",
  };
  for (int b = 0x80; b <= 0x9F; ++b)
    EXPECT_EQ(Show(AnsiToUtf8(Bytes({b}))), Show(want[b - 0x80])) << std::hex << b;
  EXPECT_EQ(AnsiToUtf8(Bytes({'W', 'i', 0x9A, 'n', 'i', 'e', 'w', 's', 'k', 'i', ' ', 0xC9, 0xFF, 0xA0})),
            "Wišniewski Éÿ\u00A0");
  EXPECT_EQ(AnsiToUtf8("ascii"), "ascii");
}

TEST(Utf8Validation, MalformedSequencesBecomeReplacementsAndTextIsComposed) {
  const std::string r = "\uFFFD";
  const struct {
    std::string In, Want;
  } rows[] = {
      {"ascii", "ascii"},
      {"Łukasz Иван Γιώργος 毛泽东 פלונסק Nguyễn", "Łukasz Иван Γιώργος 毛泽东 פלונסק Nguyễn"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      // Each malformed piece (stray byte, or the start of a sequence that
      // breaks off) is one U+FFFD; nothing else changes.
      {"a\x80z", "a" + r + "z"},
      {"a\xFFz", "a" + r + "z"},
      {"\xC0\xAF", r + r},
      {"\xE0\x80\xAF", r + r + r},
      {"\xED\xA0\x80", r + r + r},
      {"\xF4\x90\x80\x80", r + r + r + r},
      {"\xE2\x82", r},
      {"\xE2\x82z", r + "z"},
      {"\xC3\xA9\xE9t\xC3\xA9", "é" + r + "té"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      // Decomposed letters composed; a mark with nothing to compose with stays.
      {"Dvor\xCC\x8C" "a\xCC\x81k", "Dvořák"},
      {"A\xCC\x8A\xCC\x81", "Ǻ"},
      {"t\xCC\x81", "t\xCC\x81"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(Show(Utf8ToAnsi(row.In)), Show(row.Want)) << Show(row.In);
    EXPECT_TRUE(IsValidUtf8(Utf8ToAnsi(row.In))) << Show(row.In);
  }
  EXPECT_FALSE(IsValidUtf8("a\xE9z"));
  EXPECT_TRUE(IsValidUtf8("a" + r + "z"));
}

TEST(UnicodeTables, UpperCaseAccentsAndSoundexBeyondWindows1252) {
  const struct {
    const char* Text;
    const char* Upper;
    const char* Stripped;
  } rows[] = {
      {"Łukasz Wiśniewski", "ŁUKASZ WIŚNIEWSKI", "Lukasz Wisniewski"},
      {"Łódź", "ŁÓDŹ", "Lodz"},
      {"Antonín Dvořák", "ANTONÍN DVOŘÁK", "Antonin Dvorak"},
      {"Иван Петров, Москва", "ИВАН ПЕТРОВ, МОСКВА", "Иван Петров, Москва"},
      {"Йосиф", "ЙОСИФ", "Иосиф"},
      {"Γιώργος Παπαδόπουλος", "ΓΙΏΡΓΟΣ ΠΑΠΑΔΌΠΟΥΛΟΣ", "Γιωργος Παπαδοπουλος"},
      {"毛泽东", "毛泽东", "毛泽东"},
      {"פלונסק", "פלונסק", "פלונסק"},
      {"한국", "한국", "한국"},
      {"Nguyễn Đức", "NGUYỄN ĐỨC", "Nguyen Duc"},
      {"đħıŧ", "ĐĦIŦ", "dhit"},
      {"ǿ t\u0301", "Ǿ T\u0301", "o t"},
      {"straße µ ƒ", "STRAßE µ ƒ", "straBe µ ƒ"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(UpperCaseByTable(row.Text), row.Upper) << row.Text;
    EXPECT_EQ(StripAccents(row.Text), row.Stripped) << row.Text;
  }
  const struct {
    const char* Name;
    const char* Code;
  } codes[] = {
      {"Łukasz", "L220"}, {"łukasz", "L220"}, {"Wiśniewski", "W252"}, {"Dvořák", "D162"},
      {"Petrov", "P361"}, {"Петров", "П000"}, {"毛泽东", "毛000"},   {"Ñúñez", "Ñ200"},
  };
  for (const auto& c : codes)
    EXPECT_EQ(SoundexCode(c.Name), c.Code) << c.Name;
}

TEST(CharacterCounts, LengthsCountCharactersAndNeverCutOne) {
  EXPECT_EQ(CharCount("Łódź"), 4u);
  EXPECT_EQ(CharCount("毛泽东"), 3u);
  EXPECT_EQ(CharCount(""), 0u);
  EXPECT_EQ(CharsPrefixSize("Łódź", 2), 4u);
  EXPECT_EQ(CharsPrefixSize("Łódź", 9), 7u);
  EXPECT_EQ(FirstChars("毛泽东", 2), "毛泽");
  EXPECT_EQ(FirstChars("ab", 5), "ab");
  EXPECT_EQ(FirstChars("a\xF0\x9F\x98\x80z", 2), "a\xF0\x9F\x98\x80");
  EXPECT_EQ(NextCharEnd("Łx", 0), 2u);
  EXPECT_EQ(NextCharEnd("Łx", 2), 3u);
  EXPECT_EQ(NextCharEnd("Łx", 3), 3u);
}

TEST(CodePages, TablesInOtherCodePages) {
  EXPECT_EQ(CodePageToUtf8(Bytes({0xA3, 0xF3, 'd', 0x9F}), 1250), "Łódź");
  EXPECT_EQ(CodePageToUtf8(Bytes({0xCF, 0xE5, 0xF2, 0xF0, 0xEE, 0xE2}), 1251), "Петров");
  EXPECT_EQ(CodePageToUtf8(Bytes({0x8F, 0xA5, 0xE2, 0xE0, 0xAE, 0xA2}), 866), "Петров");
  EXPECT_EQ(CodePageToUtf8(Bytes({0xE9, 0x80}), 1252), "é€");
  // Vietnamese writes some tones as marks after their letter: composed.
  EXPECT_EQ(CodePageToUtf8(Bytes({'N', 'g', 'u', 'y', 0xEA, 0xDE, 'n'}), 1258), "Nguy\u1EC5n");
  EXPECT_EQ(CodePageToUtf8(Bytes({'a', 0xCC}), 1258), "\u00E0");
  // A code page not known here reads as Windows-1252.
  EXPECT_FALSE(IsKnownCodePage(9999));
  EXPECT_TRUE(IsKnownCodePage(1250));
  EXPECT_EQ(CodePageToUtf8(Bytes({0xE9, 0x80}), 9999), "é€");
}

TEST(CodePages, DosCodePage437) {
  EXPECT_EQ(CodePageToUtf8(Bytes({'F', 'r', 0x82, 'm', 'o', 'n', 't'}), 437), "Frémont");
  EXPECT_EQ(CodePageToUtf8(Bytes({0x9A, 0xE1, 0xF8, 0xC9, 0xFF}), 437), "Üß°╔\u00A0");
  EXPECT_EQ(CodePageToUtf8("plain", 437), "plain");
  // 0xE6 is the micro sign, as DOS and the code page's own table give it,
  // not the Greek mu; its neighbours are Greek letters.
  EXPECT_EQ(CodePageToUtf8(Bytes({0xE5, 0xE6, 0xE7}), 437), "\u03C3\u00B5\u03C4");
}

} // namespace
