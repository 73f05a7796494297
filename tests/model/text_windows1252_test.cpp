// Every text made only of Windows-1252 characters folds, strips and codes
// exactly as the code page's own tables say, whatever form texts are held in.
#include "model/analysis/attrib.h"
#include "model/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Texts are held as UTF-8, the form the expectations are written in.
std::string Held(const std::string& utf8) { return utf8; }
std::string Shown(const std::string& held) { return held; }

// The UTF-8 characters of a text, one string each.
std::vector<std::string> Characters(const std::string& utf8) {
  std::vector<std::string> r;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80)
      ++n;
    r.push_back(utf8.substr(i, n));
    i += n;
  }
  return r;
}

// Windows-1252 0x80-0xFF in rows of 16; the five codes the code page leaves
// free stand for the C1 controls of the same number.
const char* const kCodePage[8] = {
    "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F",
    "\u0090‘’“”•–—˜™š›œ\u009DžŸ",
    "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯",
    "°±²³´µ¶·¸¹º»¼½¾¿",
    "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ",
    "ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß",
    "àáâãäåæçèéêëìíîï",
    "ðñòóôõö÷øùúûüýþÿ",
};

// The upper-case table: š œ ž ÿ and à-þ but ÷ move; µ and ß have no capital
// in the code page and stay.
const char* const kUpper[8] = {
    "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F",
    "\u0090‘’“”•–—˜™Š›Œ\u009DŽŸ",
    "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®¯",
    "°±²³´µ¶·¸¹º»¼½¾¿",
    "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ",
    "ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß",
    "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ",
    "ÐÑÒÓÔÕÖ÷ØÙÚÛÜÝÞŸ",
};

// The accent table: 192-255 to their plain letters (ß to B, and 175 to y),
// but × Þ ð ÷ þ; 0x80-0x9F keep their letters.
const char* const kAccent[8] = {
    "€\u0081‚ƒ„…†‡ˆ‰Š‹Œ\u008DŽ\u008F",
    "\u0090‘’“”•–—˜™š›œ\u009DžŸ",
    "\u00A0¡¢£¤¥¦§¨©ª«¬\u00AD®y",
    "°±²³´µ¶·¸¹º»¼½¾¿",
    "AAAAAAACEEEEIIII",
    "DNOOOOO×OUUUUYÞB",
    "aaaaaaaceeeeiiii",
    "ðnooooo÷ouuuuyþy",
};

struct Row {
  std::string Char, Upper, Accent;
};

// All 256 codes: 0-127 by rule (a-z up, the rest itself), 128-255 from the
// rows above.
std::vector<Row> CodePageRows() {
  std::vector<Row> rows;
  for (int c = 0; c < 128; ++c) {
    const std::string s(1, static_cast<char>(c));
    rows.push_back({s, std::string(1, static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c)), s});
  }
  for (int r = 0; r < 8; ++r) {
    const auto chars = Characters(kCodePage[r]);
    const auto upper = Characters(kUpper[r]);
    const auto accent = Characters(kAccent[r]);
    EXPECT_EQ(chars.size(), 16u);
    EXPECT_EQ(upper.size(), 16u);
    EXPECT_EQ(accent.size(), 16u);
    for (std::size_t k = 0; k < 16 && k < chars.size() && k < upper.size() && k < accent.size(); ++k)
      rows.push_back({chars[k], upper[k], accent[k]});
  }
  return rows;
}

TEST(Windows1252Pin, UpperCaseAndAccentsOfEveryCode) {
  const auto rows = CodePageRows();
  ASSERT_EQ(rows.size(), 256u);
  std::string all, allUpper, allAccent;
  for (std::size_t c = 0; c < rows.size(); ++c) {
    const Row& row = rows[c];
    EXPECT_EQ(Shown(UpperCaseByTable(Held(row.Char))), row.Upper) << "code " << c;
    EXPECT_EQ(Shown(StripAccents(Held(row.Char))), row.Accent) << "code " << c;
    if (c == 0)
      continue; // a zero byte ends a stored sort key
    all += row.Char;
    allUpper += row.Upper;
    allAccent += row.Accent;
  }
  // The same in one text, so no character changes its neighbour.
  EXPECT_EQ(Shown(UpperCaseByTable(Held(all))), allUpper);
  EXPECT_EQ(Shown(StripAccents(Held(all))), allAccent);
}

TEST(Windows1252Pin, SoundexCodes) {
  // The first character upper-cased and kept as it is; letters outside A-Z
  // code as non-letters, which keep the previous code.
  const struct {
    const char* Name;
    const char* Code;
  } cases[] = {
      {"Émile", "É540"},   {"éric", "É620"},    {"Ølsen", "Ø425"},  {"Straße", "S360"},
      {"Müller", "M460"},  {"Šubert", "Š163"},  {"ÿves", "Ÿ120"},   {"Pfister", "P123"},
      {"Dvorák", "D162"},  {"Œuvray", "Œ160"},  {"µller", "µ460"},  {"Ñúñez", "Ñ200"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Shown(SoundexCode(Held(c.Name))), c.Code) << c.Name;
}

TEST(Windows1252Pin, SortKeysAndCaseInsensitiveMatches) {
  const struct {
    const char* Text;
    const char* Key;
  } keys[] = {
      {"Ørsted", "ORSTED"}, {"Šimon", "ŠIMON"},   {"straße", "STRABE"}, {"¯µÿ", "YµY"},
      {"Þór", "ÞOR"},       {"œuvre", "ŒUVRE"},   {"Ðuro", "DURO"},     {"×÷ð", "×÷Ð"},
  };
  for (const auto& k : keys)
    EXPECT_EQ(Shown(WAttribStrArray::MakeKey(Held(k.Text))), k.Key) << k.Text;
  // A key holds the first 47 characters.
  std::string fifty, want;
  for (int i = 0; i < 50; ++i)
    fifty += "é";
  for (int i = 0; i < 47; ++i)
    want += "E";
  EXPECT_EQ(Shown(WAttribStrArray::MakeKey(Held(fifty))), want);
  // Keys order by their bytes: accents stripped first, so É sorts with E.
  EXPECT_LT(WAttribStrArray::MakeKey(Held("Éric")), WAttribStrArray::MakeKey(Held("Fabre")));
  EXPECT_LT(WAttribStrArray::MakeKey(Held("Zoë")), WAttribStrArray::MakeKey(Held("Šimon")));
  EXPECT_EQ(UpperCaseByTable(Held("müller")), UpperCaseByTable(Held("MÜLLER")));
  EXPECT_NE(UpperCaseByTable(Held("muller")), UpperCaseByTable(Held("MÜLLER")));
}

} // namespace
