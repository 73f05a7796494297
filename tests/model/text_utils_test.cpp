#include "model/text_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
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
  EXPECT_EQ(UpperCaseByTable(Bytes({'a', 0xE9, 0xDF, 0xF7, 0xFF, 0xB5, '1'})),
            Bytes({'A', 0xC9, 0xDF, 0xF7, 0x9F, 0xB5, '1'}));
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

TEST(AnselToAnsi, SpacingCharactersAndCombiningMarks) {
  const Case cases[] = {
      {"plain text", "plain text"},
      {Bytes({0xA1}), "L"},
      {Bytes({0x7F, 0x80, 0x9F, 0xA0}), Bytes({0x7F, 0x80, 0x9F, 0xA0})},
      {Bytes({0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA8, 0xAB, 0xB2, 0xB4}),
       Bytes({216, 208, 222, 198, 140, 183, 177, 248, 254})},
      {Bytes({0xB5, 0xB6, 0xB9, 0xC0, 0xC3, 0xC5, 0xC6, 0xCF}),
       Bytes({230, 156, 163, 176, 169, 191, 161, 223})},
      {Bytes({0xAF, 0xD0}), Bytes({0xAF, 0xD0})}, // bytes ANSEL leaves undefined stay
      {Bytes({'J', 0xE2, 'e', 'r', 0xE1, 'o', 'm', 0xE2, 'e'}), Bytes({'J', 233, 'r', 242, 'm', 233})},
      {Bytes({0xE3, 'U', 0xE4, 'n', 0xE4, 'N', 0xE8, 'Y', 0xE8, 'y'}), Bytes({219, 241, 209, 159, 255})},
      {Bytes({0xEA, 'a', 0xEA, 'A', 0xF0, 'c', 0xF0, 'C'}), Bytes({229, 197, 231, 199})},
      // Caron is 0xE9; 0xE6 is the breve, which makes no Windows-1252 letter.
      {Bytes({0xE9, 's', 0xE9, 'S', 0xE9, 'z', 0xE9, 'Z'}), Bytes({154, 138, 158, 142})},
      {Bytes({0xE6, 'a', 0xE6, 's'}), "as"},
      // A base letter outside the mark's row keeps its plain form.
      {Bytes({0xE8, 'x'}), "x"},
      {Bytes({0xEA, 'u', 0xF0, 's', 0xE9, 'c', 0xE4, 'e'}), "usce"},
      // The dotless i combines as i.
      {Bytes({0xE1, 0xB8, 0xE8, 0xB8, 0xE4, 0xB8}), Bytes({236, 239, 'i'})},
      // A mark before a spacing ANSEL character: that character, converted.
      {Bytes({0xE2, 0xA2}), Bytes({216})},
      // Stacked marks: the last one merges with the letter.
      {Bytes({0xE2, 0xE8, 'a', 'b'}), Bytes({228, 'b'})},
      // A trailing mark is dropped; a zero byte ends the text.
      {Bytes({'e', 0xE2}), "e"},
      {Bytes({'a', 0xE2, 0x00, 'e'}), "a"},
      {Bytes({'a', 0x00, 'b'}), "a"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Show(AnselToAnsi(c.In)), Show(c.Out)) << Show(c.In);
}

TEST(Utf8ToAnsi, DecodesToWindows1252AndReplacesTheRest) {
  const Case cases[] = {
      {"ascii", "ascii"},
      {"\xC3\xA9t\xC3\xA9", Bytes({0xE9, 't', 0xE9})},
      {"\xC2\xA0\xC3\xBF", Bytes({0xA0, 0xFF})},
      // Windows-1252's own letters in 0x80-0x9F come from their code points.
      {"\xE2\x82\xAC \xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8 \xE2\x80\x9C\xE2\x80\x9D \xE2\x80\x94",
       Bytes({0x80, ' ', 0x8A, 0x8C, 0x8E, 0x9F, ' ', 0x93, 0x94, ' ', 0x97})},
      // Characters Windows-1252 lacks.
      {"\xC4\x80 \xE4\xB8\xAD \xF0\x9F\x98\x80", "A ? ?"},
      {"\xC2\x80", "?"}, // a C1 control, not the euro sign
      // Malformed: stray continuation, bad lead, overlong, surrogate,
      // past U+10FFFF, and a sequence cut short (one '?' each piece).
      {"a\x80z", "a?z"},
      {"a\xFFz", "a?z"},
      {"\xC0\xAF", "??"},
      {"\xE0\x80\xAF", "???"},
      {"\xED\xA0\x80", "???"},
      {"\xF4\x90\x80\x80", "????"},
      {"\xE2\x82", "?"},
      {"\xE2\x82z", "?z"},
      {"\xF0\x9F\x98", "?"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Show(Utf8ToAnsi(c.In)), Show(c.Out)) << Show(c.In);
}

TEST(StripAccents, AccentTableMapsOnlyTheListedCodes) {
  EXPECT_EQ(StripAccents(Bytes({192, 198, 199, 200, 204, 207, 208, 209, 210, 214, 216, 217, 220, 221})),
            "AACEIIDNOOOUUY");
  EXPECT_EQ(StripAccents(Bytes({223, 224, 230, 231, 232, 236, 241, 242, 246, 248, 249, 252, 253, 255, 175})),
            "Baaceinooouuyyy");
  const std::string kept = Bytes({215, 222, 240, 247, 254, 'A', 'z', 0x8A, 0x9F, 0xFF - 1});
  EXPECT_EQ(StripAccents(kept), kept);
}

TEST(Soundex, Codes) {
  const Case cases[] = {
      {"", ""},          {"A", "A000"},         {"Lee", "L000"},
      {"O'Brien", "O165"}, {"Pfister", "P123"}, {"Lloyd", "L430"},
      {"Robert", "R163"}, {"Rupert", "R163"},   {"Ashcraft", "A226"},
      {"Tymczak", "T522"}, {"smith", "S530"},   {"Schmidt-Jones", "S253"},
      {"Ab-bc", "A120"}, // a non-letter does not separate equal codes
      {Bytes({0xE9, 'b'}), Bytes({0xC9, '1', '0', '0'})},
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

} // namespace

// ANSEL and UTF-8 text of real files reaches Windows-1252 without raw bytes
// or lost letters: every ANSEL character has a form, and Latin letters the
// code page lacks keep their base letter.
namespace {

constexpr int kKept = -1; // a byte ANSEL leaves undefined stays as it is
constexpr int kGone = -2; // a mark with no letter after it is dropped

// What each byte 0xA1..0xFE gives on its own, from the ANSEL chart.
int AloneExpected(int b) {
  switch (b) {
  case 0xA1: return 'L';  case 0xA2: return 216;  case 0xA3: return 208;  case 0xA4: return 222;
  case 0xA5: return 198;  case 0xA6: return 140;  case 0xA7: return '\''; case 0xA8: return 183;
  case 0xA9: return 'b';  case 0xAA: return 174;  case 0xAB: return 177;  case 0xAC: return 'O';
  case 0xAD: return 'U';  case 0xAE: return 146;  case 0xB0: return 145;  case 0xB1: return 'l';
  case 0xB2: return 248;  case 0xB3: return 'd';  case 0xB4: return 254;  case 0xB5: return 230;
  case 0xB6: return 156;  case 0xB7: return '"';  case 0xB8: return 'i';  case 0xB9: return 163;
  case 0xBA: return 240;  case 0xBC: return 'o';  case 0xBD: return 'u';  case 0xBE: return '?';
  case 0xBF: return '?';  case 0xC0: return 176;  case 0xC1: return 'l';  case 0xC2: return 'P';
  case 0xC3: return 169;  case 0xC4: return '#';  case 0xC5: return 191;  case 0xC6: return 161;
  case 0xC7: return 223;  case 0xC8: return 128;  case 0xCD: return 'e';  case 0xCE: return 'o';
  case 0xCF: return 223;
  default: break;
  }
  if ((b >= 0xE0 && b <= 0xFB) || b == 0xFE) return kGone;
  return kKept;
}

TEST(AnselConversion, EveryByteOfTheRangeOnItsOwnAndAfterALetter) {
  for (int b = 0xA1; b <= 0xFE; ++b) {
    int want = AloneExpected(b);
    std::string alone = want == kKept ? Bytes({b}) : want == kGone ? "" : Bytes({want});
    EXPECT_EQ(Show(AnselToAnsi(Bytes({b}))), Show(alone)) << std::hex << b;
    // After a letter, at the end: the letter stays, a mark goes.
    EXPECT_EQ(Show(AnselToAnsi(Bytes({'a', b}))), Show("a" + alone)) << std::hex << b;
  }
}

TEST(AnselConversion, EachMarkBeforeItsLetter) {
  struct Case {
    int mark;
    char letter;
    int want;
  } cases[] = {
      {0xE0, 'a', 'a'}, {0xE1, 'a', 224}, {0xE2, 'e', 233}, {0xE3, 'o', 244}, {0xE4, 'n', 241},
      {0xE5, 'u', 'u'}, {0xE6, 'g', 'g'}, {0xE7, 'Z', 'Z'}, {0xE8, 'u', 252}, {0xE9, 's', 154},
      {0xEA, 'a', 229}, {0xEB, 't', 't'}, {0xEC, 's', 's'}, {0xED, 'g', 'g'}, {0xEE, 'o', 'o'},
      {0xEF, 'a', 'a'}, {0xF0, 'c', 231}, {0xF1, 'e', 'e'}, {0xF2, 't', 't'}, {0xF3, 'u', 'u'},
      {0xF4, 'r', 'r'}, {0xF5, 'a', 'a'}, {0xF6, 'b', 'b'}, {0xF7, 's', 's'}, {0xF8, 'e', 'e'},
      {0xF9, 'h', 'h'}, {0xFA, 'n', 'n'}, {0xFB, 'g', 'g'}, {0xFE, 'c', 'c'},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Show(AnselToAnsi(Bytes({'x', k.mark, k.letter, 'y'}))), Show(Bytes({'x', k.want, 'y'})))
        << std::hex << k.mark;
    // A mark before a spacing ANSEL letter: that letter, converted.
    EXPECT_EQ(Show(AnselToAnsi(Bytes({k.mark, 0xB1}))), "l") << std::hex << k.mark;
  }
}

TEST(AnselConversion, NamesFromRealFiles) {
  // "Michał /Łódź/", "Żabrze", "Trần" (with a dot below as well).
  EXPECT_EQ(Show(AnselToAnsi(Bytes({'M', 'i', 'c', 'h', 'a', 0xB1, ' ', '/', 0xA1, 0xE2, 'o', 'd', 0xE2, 'z', '/'}))),
            Show(Bytes({'M', 'i', 'c', 'h', 'a', 'l', ' ', '/', 'L', 243, 'd', 'z', '/'})));
  EXPECT_EQ(AnselToAnsi(Bytes({0xE7, 'Z', 'a', 'b', 'r', 'z', 'e'})), "Zabrze");
  EXPECT_EQ(Show(AnselToAnsi(Bytes({'T', 'r', 0xF2, 0xE3, 'a', 'n'}))), Show(Bytes({'T', 'r', 226, 'n'})));
}

TEST(Utf8Conversion, LatinLettersKeepTheirBaseOtherScriptsAreMarked) {
  struct Case {
    const char* in;
    std::string want;
  } cases[] = {
      {"T\xC5\xABnis", "Tunis"},
      {"Micha\xC5\x82 \xC5\x81\xC3\xB3""d\xC5\xBA", Bytes({'M', 'i', 'c', 'h', 'a', 'l', ' ', 'L', 243, 'd', 'z'})},
      {"Dvo\xC5\x99\xC3\xA1k", Bytes({'D', 'v', 'o', 'r', 225, 'k'})},
      {"\xC5\xA0" "ar\xC5\xAB" "nas", Bytes({138, 'a', 'r', 'u', 'n', 'a', 's'})}, // S caron is in the code page
      {"Nguy\xE1\xBB\x85n", "Nguyen"},
      {"\xC4\x90\xC6\xA1n \xC4\x91\xC6\xB0\xE1\xBB\x9Dng", "Don duong"},
      {"\xC4\x80\xC4\x8C\xC4\x99\xC5\xBB\xC8\x98\xC8\x9B", "ACeZSt"},
      {"\xC7\x85ord\xC4\xB3", "Dzordij"},         // letters made of two
      {"\xC7\xBC", Bytes({198})},                 // AE with acute keeps the AE
      {"\xE1\xBA\x9E", Bytes({223})},             // capital sharp s
      {"\xCA\xBB" "okina \xCA\xBC", Bytes({145, 'o', 'k', 'i', 'n', 'a', ' ', 146})},
      {"\xCE\xB1\xD0\x96\xE4\xB8\xAD", "???"},    // Greek, Cyrillic, Chinese
      {"\xC9\x99", "?"},                          // schwa has no base letter
      // Decomposed letters: the mark merges where the code page can, else goes.
      {"e\xCC\x81n\xCC\x83z\xCC\x81", Bytes({233, 241, 'z'})},
      {"\xCC\x81" "a", "a"},
      {"A\xCC\x8A\xCC\x81", Bytes({197})},
  };
  for (const Case& k : cases) EXPECT_EQ(Show(Utf8ToAnsi(k.in)), Show(k.want)) << k.in;
}

} // namespace
