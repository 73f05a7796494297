// ANSEL and UTF-8 text of real files reaches Windows-1252 without raw bytes
// or lost letters: every ANSEL character has a form, and Latin letters the
// code page lacks keep their base letter.
#include "model/text_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(static_cast<unsigned char>(v));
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
