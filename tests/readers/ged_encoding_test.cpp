// Which character set a GEDCOM file is read in: what its header says where
// that is reliable, and otherwise what its bytes are.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/collection.h"
#include "model/records.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_individual.h"
#include "tests/support/ged_text.h"

namespace {

const std::string kUtf8Muller = "M\xC3\xBCller";   // Müller in UTF-8
const std::string k1252Muller = "M\xFCller";       // Müller in Windows-1252: no UTF-8
const std::string kAnselMuller = "M\xE8uller";     // the diaeresis before its letter

// The locale variables of the user's session, set for a test's length (an
// empty optional unsets one), as a user's desktop sets them.
class ScopedLocale {
public:
  ScopedLocale(std::optional<std::string> all, std::optional<std::string> ctype, std::optional<std::string> lang) {
    Set("LC_ALL", all);
    Set("LC_CTYPE", ctype);
    Set("LANG", lang);
  }
  ~ScopedLocale() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }

private:
  void Set(const char* name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A user whose language Windows-1252 serves.
ScopedLocale EnglishUser() { return ScopedLocale(std::nullopt, std::nullopt, "en_US.UTF-8"); }

constexpr auto Load = qmtest::OpenGedText;

std::string Surname(WGEDCollection& c) {
  auto ind = c.GetIndividual(1);
  auto name = ind ? ind->GetIndividualName() : nullptr;
  return name ? name->GetSurname() : "<none>";
}

std::string File(const std::string& headerLines, const std::string& surname, const std::string& tail = "0 TRLR\n") {
  return "0 HEAD\n" + headerLines + "0 @I1@ INDI\n1 NAME Rudolf /" + surname + "/\n" + tail;
}

TEST(GedEncodingTest, HeaderAndBytesDecide) {
  const ScopedLocale user = EnglishUser();
  struct Case {
    const char* what;
    std::string text;
    std::uint8_t charSet;
    std::string surname;
  } cases[] = {
      // Where the header says nothing reliable, well-formed UTF-8 with a
      // multi-byte sequence is UTF-8, whatever name it gives.
      {"no CHAR", File("1 GEDC\n2 VERS 5.5\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"UNICODE", File("1 CHAR UNICODE\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"ASCII", File("1 CHAR ASCII\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"ANSI", File("1 CHAR ANSI\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"LATIN1", File("1 CHAR LATIN1\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"IBM WINDOWS", File("1 CHAR IBM WINDOWS\n", kUtf8Muller), CharSetUTF8, "Müller"},
      // ... and what is not UTF-8 stays Windows-1252, as plain ASCII does.
      {"no CHAR, 1252", File("", k1252Muller), CharSetANSI, "Müller"},
      {"ANSI, 1252", File("1 CHAR ANSI\n", k1252Muller), CharSetANSI, "Müller"},
      {"no CHAR, ASCII", File("", "Muller"), CharSetANSI, "Muller"},
      {"UNICODE, 1252", File("1 CHAR UNICODE\n", k1252Muller), CharSetANSI, "Müller"},
      {"IBM WINDOWS, 1252", File("1 CHAR IBM WINDOWS\n", k1252Muller), CharSetANSI, "Müller"},
      // A reliable header is believed, bytes or not.
      {"UTF-8", File("1 CHAR UTF-8\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"UTF8", File("1 CHAR utf8 \n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"UTF-8, 1252 bytes", File("1 CHAR UTF-8\n", k1252Muller), CharSetUTF8, "M\xEF\xBF\xBDller"},
      {"ANSEL", File("1 CHAR ANSEL\n", kAnselMuller), CharSetANSEL, "Müller"},
      // ANSEL is believed even over bytes that would be good UTF-8: C3 is
      // the copyright sign there, BC the o with a horn.
      {"ANSEL, UTF-8 bytes", File("1 CHAR ANSEL\n", kUtf8Muller), CharSetANSEL, "M\u00A9\u01A1ller"},
      {"GEDCOM 7", File("1 GEDC\n2 VERS 7.0\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"GEDCOM 7.0.14, 1252 bytes", File("1 GEDC\n2 VERS 7.0.14\n", k1252Muller), CharSetUTF8, "M\xEF\xBF\xBDller"},
      {"GEDCOM 5.7 is not 7", File("1 GEDC\n2 VERS 5.7\n", k1252Muller), CharSetANSI, "Müller"},
      // The byte-order mark says UTF-8, unless CHAR says ANSEL.
      {"mark", "\xEF\xBB\xBF" + File("", kUtf8Muller), CharSetUTF8, "Müller"},
      {"mark, ANSI", "\xEF\xBB\xBF" + File("1 CHAR ANSI\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"mark, ANSEL", "\xEF\xBB\xBF" + File("1 CHAR ANSEL\n", kAnselMuller), CharSetANSEL, "Müller"},
      {"mark, UTF-8", "\xEF\xBB\xBF" + File("1 CHAR UTF-8\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"mark, IBMPC", "\xEF\xBB\xBF" + File("1 CHAR IBMPC\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"mark, 1252 bytes", "\xEF\xBB\xBF" + File("", k1252Muller), CharSetUTF8, "M\xEF\xBF\xBDller"},
      // DOS files are code page 437 unless they are UTF-8.
      {"IBMPC", File("1 CHAR IBMPC\n", "Fr\x82mont"), CharSetIBMPC, "Frémont"},
      {"IBM PC", File("1 CHAR IBM PC\n", "M\x81ller"), CharSetIBMPC, "Müller"},
      {"MSDOS", File("1 CHAR msdos\n", "Fr\x82mont"), CharSetIBMPC, "Frémont"},
      {"CP437", File("1 CHAR CP437\n", "\xE1" "ach"), CharSetIBMPC, "ßach"},
      {"IBMPC, UTF-8", File("1 CHAR IBMPC\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"IBM PC, UTF-8", File("1 CHAR IBM PC\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"MSDOS, UTF-8", File("1 CHAR MSDOS\n", kUtf8Muller), CharSetUTF8, "Müller"},
      {"CP437, UTF-8", File("1 CHAR CP437\n", kUtf8Muller), CharSetUTF8, "Müller"},
      // Every byte counts: a malformed one anywhere, even after the
      // trailer, makes the file no UTF-8 file.
      {"after the trailer", File("", kUtf8Muller, "0 TRLR\n\xFC\n"), CharSetANSI, "MÃ¼ller"},
      {"surrogate", File("", kUtf8Muller + "\xED\xA0\x80"), CharSetANSI, "MÃ¼llerí\xC2\xA0€"},
      {"overlong", File("", kUtf8Muller + "\xC0\xAF"), CharSetANSI, "MÃ¼llerÀ¯"},
      {"four bytes", File("", kUtf8Muller + "\xF0\x9F\x98\x80"), CharSetUTF8, "Müller\xF0\x9F\x98\x80"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = Load(k.text);
    EXPECT_EQ(c->GetCharSet(), k.charSet);
    EXPECT_EQ(Surname(*c), k.surname);
  }
}

TEST(GedEncodingTest, MultiByteSequenceAtTheVeryEnd) {
  const ScopedLocale user = EnglishUser();
  // No trailer: the file's last bytes are the note's, read after the
  // scan's blocks; a sequence cut by the end is no UTF-8.
  const std::string start = "0 HEAD\n0 @I1@ INDI\n1 NAME Rudolf /Muller/\n1 NOTE Caf";
  struct Case {
    std::string end;
    std::uint8_t charSet;
    const char* note;
  } cases[] = {{"\xC3\xA9", CharSetUTF8, "Café"}, {"\xC3", CharSetANSI, "CafÃ"}, {"\xE2\x82", CharSetANSI, "Cafâ‚"}};
  for (const Case& k : cases) {
    auto c = Load(start + k.end);
    EXPECT_EQ(c->GetCharSet(), k.charSet) << k.note;
    EXPECT_EQ(c->GetIndividual(1)->GetIndividualNoteText(), k.note);
  }
}

// Names as old Windows exports wrote them, each in its country's code page.
const std::string k1250 = "Stanis\xB3" "aw";          // Stanisław
const std::string k1251 = "\xC8\xE2\xE0\xED";         // Иван
const std::string k1253 = "\xCD\xDF\xEA\xEF\xF2";     // Νίκος
const std::string k1254 = "Y\xFDld\xFDz";              // Yıldız
const std::string k1255 = "\xE3\xE5\xE3";             // דוד
const std::string k1256 = "\xC3\xCD\xE3\xCF";         // أحمد
const std::string k1257 = "\xD0iauliai";               // Šiauliai
const std::string k1258 = "Nguy\xEA\xDEn";             // Nguyễn, its tilde a mark after the ê

TEST(GedEncodingTest, AnsiFilesInTheCodePageTheyOrTheirLanguageName) {
  const ScopedLocale user = EnglishUser();
  struct Case {
    const char* what;
    std::string header;
    std::string surname;
    std::string expected;
  } cases[] = {
      // The file's own word: a VERS beneath CHAR ANSI, ASCII or none of
      // these, or a CHAR that names the code page itself.
      {"ANSI, VERS 1250", "1 CHAR ANSI\n2 VERS 1250\n", k1250, "Stanisław"},
      {"ANSI, VERS CP1251", "1 CHAR ANSI\n2 VERS CP1251\n", k1251, "Иван"},
      {"ASCII, VERS Windows-1253", "1 CHAR ASCII\n2 VERS Windows-1253\n", k1253, "Νίκος"},
      {"CHAR WINDOWS-1254", "1 CHAR WINDOWS-1254\n", k1254, "Yıldız"},
      {"CHAR cp-1255", "1 CHAR cp-1255\n", k1255, "דוד"},
      {"ANSI, VERS win1256", "1 CHAR ANSI\n2 VERS win1256\n", k1256, "أحمد"},
      {"CHAR 1257", "1 CHAR 1257\n", k1257, "Šiauliai"},
      {"ANSI, VERS Windows 1258", "1 CHAR ANSI\n2 VERS Windows 1258\n", k1258, "Nguy\u1EC5n"},
      // The header's language, one of each group, in any letter case.
      {"LANG Polish", "1 CHAR ANSI\n1 LANG Polish\n", k1250, "Stanisław"},
      {"LANG Slovene", "1 LANG Slovene\n", k1250, "Stanisław"},
      {"LANG russian", "1 CHAR ANSI\n1 LANG russian\n", k1251, "Иван"},
      {"LANG Bulgarian", "1 CHAR ASCII\n1 LANG Bulgarian\n", k1251, "Иван"},
      {"LANG Greek", "1 LANG Greek\n", k1253, "Νίκος"},
      {"LANG Turkish", "1 CHAR ANSI\n1 LANG Turkish\n", k1254, "Yıldız"},
      {"LANG Hebrew", "1 CHAR ANSI\n1 LANG Hebrew\n", k1255, "דוד"},
      {"LANG Persian", "1 CHAR ANSI\n1 LANG Persian\n", k1256, "أحمد"},
      {"LANG Lithuanian", "1 CHAR ANSI\n1 LANG Lithuanian\n", k1257, "Šiauliai"},
      {"LANG Vietnamese", "1 CHAR ANSI\n1 LANG Vietnamese\n", k1258, "Nguy\u1EC5n"},
      // The file's word goes first; a VERS that names no code page, a VERS
      // beneath another CHAR and a language of Windows-1252 leave it open.
      {"VERS over LANG", "1 CHAR ANSI\n2 VERS 1250\n1 LANG Russian\n", k1250, "Stanisław"},
      {"VERS 5.5", "1 CHAR ANSI\n2 VERS 5.5\n1 LANG Polish\n", k1250, "Stanisław"},
      {"UNICODE, VERS 1251", "1 CHAR UNICODE\n2 VERS 1251\n", k1251, "Èâàí"},
      {"LANG English", "1 CHAR ANSI\n1 LANG English\n", k1251, "Èâàí"},
      {"nothing", "1 CHAR ANSI\n", k1250, "Stanis³aw"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = Load(File(k.header, k.surname));
    EXPECT_EQ(c->GetCharSet(), CharSetANSI);
    EXPECT_EQ(Surname(*c), k.expected);
  }
}

TEST(GedEncodingTest, LanguageLeavesOtherCharacterSetsAlone) {
  const ScopedLocale user(std::nullopt, std::nullopt, "ru_RU.UTF-8");
  auto utf8 = Load(File("1 LANG Polish\n", kUtf8Muller));
  EXPECT_EQ(utf8->GetCharSet(), CharSetUTF8);
  EXPECT_EQ(Surname(*utf8), "Müller");
  auto ansel = Load(File("1 CHAR ANSEL\n1 LANG Russian\n", kAnselMuller));
  EXPECT_EQ(Surname(*ansel), "Müller");
  auto dos = Load(File("1 CHAR IBMPC\n2 VERS 1251\n", "M\x81ller"));
  EXPECT_EQ(Surname(*dos), "Müller");
}

TEST(GedEncodingTest, UserLocaleWhereTheFileSaysNothing) {
  struct Case {
    const char* what;
    std::optional<std::string> all, ctype, lang;
    std::string header;
    std::string surname;
    std::string expected;
  } cases[] = {
      {"LANG", std::nullopt, std::nullopt, "pl_PL.UTF-8", "1 CHAR ANSI\n", k1250, "Stanisław"},
      {"LANG not installed", std::nullopt, std::nullopt, "ru_UA", "", k1251, "Иван"},
      {"LANG, language only", std::nullopt, std::nullopt, "el", "1 CHAR ASCII\n", k1253, "Νίκος"},
      {"LC_CTYPE over LANG", std::nullopt, "tr_TR.ISO-8859-9", "pl_PL.UTF-8", "", k1254, "Yıldız"},
      {"LC_ALL over both", "he_IL.UTF-8", "tr_TR.UTF-8", "pl_PL.UTF-8", "", k1255, "דוד"},
      {"an empty LC_ALL counts as unset", "", std::nullopt, "lt_LT.UTF-8", "", k1257, "Šiauliai"},
      {"C", "C", std::nullopt, "ru_RU.UTF-8", "", k1251, "Èâàí"},
      {"German", std::nullopt, std::nullopt, "de_DE.UTF-8", "", k1250, "Stanis³aw"},
      {"none set", std::nullopt, std::nullopt, std::nullopt, "", k1250, "Stanis³aw"},
      // The file's language still goes before the user's.
      {"header LANG first", std::nullopt, std::nullopt, "ru_RU.UTF-8", "1 LANG Polish\n", k1250, "Stanisław"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const ScopedLocale user(k.all, k.ctype, k.lang);
    auto c = Load(File(k.header, k.surname));
    EXPECT_EQ(c->GetCharSet(), CharSetANSI);
    EXPECT_EQ(Surname(*c), k.expected);
  }
}

// Every one-byte set a header's CHAR names is read as that set: Mac OS
// Roman (Heredis for the Mac), the ISO 8859 parts, KOI8. A name ICU does
// not know falls back as an unnamed set does.
TEST(GedEncodingTest, EveryCharacterSetTheHeaderNames) {
  const ScopedLocale user = EnglishUser();
  struct Case {
    const char* what;
    std::string header, surname, expected;
  } cases[] = {
      // Mac OS Roman: 8E e with acute, 9A o with diaeresis.
      {"MACINTOSH", "1 CHAR MACINTOSH\n", "Dupr\x8E K\x9Aln", "Dupré Köln"},
      {"Macintosh", "1 CHAR Macintosh\n", "Dupr\x8E", "Dupré"},
      // ISO-8859-2: A6 S with acute, B1 a with ogonek, A3 L with stroke,
      // F3 o with acute, BC z with acute; Windows-1250 has other letters at
      // A6, B1 and BC, and LANG Polish must not pull the file there.
      {"ISO-8859-2, LANG Polish", "1 CHAR ISO-8859-2\n1 LANG Polish\n", "\xA6wi\xB1tek \xA3\xF3" "d\xBC",
       "Świątek Łódź"},
      {"ISO8859-2", "1 CHAR ISO8859-2\n", "\xA6l\xB1sk", "Śląsk"},
      {"iso_8859-2", "1 CHAR iso_8859-2\n", "\xA6l\xB1sk", "Śląsk"},
      // ISO-8859-1 and -15 differ at A4: the currency sign, the euro.
      {"ISO-8859-1", "1 CHAR ISO-8859-1\n", "x\xA4y", "x¤y"},
      {"ISO-8859-15", "1 CHAR ISO-8859-15\n", "x\xA4y", "x€y"},
      // ISO-8859-5: B8 is the capital I, D2 the small ve; KOI8-R and -U.
      {"ISO-8859-5", "1 CHAR ISO-8859-5\n", "\xB8\xD2\xD0\xDD", "Иван"},
      {"KOI8-R", "1 CHAR KOI8-R\n", "\xE9\xD7\xC1\xCE", "Иван"},
      {"KOI8-U", "1 CHAR KOI8-U\n", "\xA4", "є"},
      {"CHAR WINDOWS-1251", "1 CHAR WINDOWS-1251\n", "\xC8\xE2\xE0\xED", "Иван"},
      // ISO-8859-16 is no set ICU's data holds: the language decides, as for
      // a file that names none.
      {"ISO-8859-16, LANG Polish", "1 CHAR ISO-8859-16\n1 LANG Polish\n", "\xB3", "ł"},
      {"ISO-8859-12 is no set", "1 CHAR ISO-8859-12\n", "\xB3", "³"},
      // ASCII names no page of its own: its bytes above 0x7F keep the ANSI
      // rule (VERS, LANG, the user's language, 1252).
      {"ASCII, LANG Polish", "1 CHAR ASCII\n1 LANG Polish\n", "\xB3", "ł"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto c = Load(File(k.header, k.surname));
    EXPECT_EQ(c->GetCharSet(), CharSetANSI);
    EXPECT_EQ(Surname(*c), k.expected);
  }
}

// A header that says ANSEL over bytes that are not ANSEL (Agelong Tree
// writes Windows-1251 under "CHAR ANSEL") is read as the bytes are: by the
// ANSI rule, or as UTF-8 where they are that. A file that is ANSEL stays
// ANSEL, its marks composed with their letters.
TEST(GedEncodingTest, AnAnselHeaderOverBytesThatAreNotAnsel) {
  // "Иван /ОВЕЧКИН/" and a Cyrillic place in Windows-1251.
  const std::string ivan = "0 HEAD\n1 CHAR ANSEL\n{LANG}0 @I1@ INDI\n1 NAME \xC8\xE2\xE0\xED /\xCE\xC2\xC5\xD7\xCA\xC8\xCD/\n"
                           "1 BIRT\n2 PLAC \xCC\xEE\xF1\xEA\xE2\xE0\n0 TRLR\n";
  const auto with = [&ivan](const std::string& lang) {
    std::string f = ivan;
    f.replace(f.find("{LANG}"), 6, lang);
    return f;
  };
  struct Case {
    const char* what;
    std::optional<std::string> lang; // the user's LANG
    std::string file;
    std::uint8_t charSet;
    std::string given, surname;
  } cases[] = {
      {"LANG Russian", "en_US.UTF-8", with("1 LANG Russian\n"), CharSetANSI, "Иван", "ОВЕЧКИН"},
      {"no LANG, a Russian user", "ru_RU.UTF-8", with(""), CharSetANSI, "Иван", "ОВЕЧКИН"},
      {"no LANG, an English user", "en_US.UTF-8", with(""), CharSetANSI, "Èâàí", "ÎÂÅ×ÊÈÍ"},
      {"a VERS beneath CHAR", "en_US.UTF-8",
       "0 HEAD\n1 CHAR ANSEL\n2 VERS CP1251\n0 @I1@ INDI\n1 NAME \xC8\xE2\xE0\xED /\xCE\xC2\xC5\xD7\xCA\xC8\xCD/\n0 TRLR\n",
       CharSetANSI, "Иван", "ОВЕЧКИН"},
      // UTF-8 bytes that ANSEL cannot read (D0 and 98 are none of its).
      {"UTF-8 bytes", "en_US.UTF-8", "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Иван /Овечкин/\n0 TRLR\n", CharSetUTF8,
       "Иван", "Овечкин"},
      // Real ANSEL: E8 diaeresis, F0 cedilla, E2 acute, E1 grave, each
      // before its letter; A5 is AE. One acute over a blank (ANSEL's own
      // spacing accent) is no sign of another set.
      {"ANSEL", "ru_RU.UTF-8",
       "0 HEAD\n1 CHAR ANSEL\n1 LANG Russian\n0 @I1@ INDI\n1 NAME Fran\xF0" "cois /M\xE8uller/\n"
       "1 NOTE Ren\xE2" "e, Cl\xE1" "ement, \xA5sa, D\xE2 x\n0 TRLR\n",
       CharSetANSEL, "François", "Müller"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const ScopedLocale user(std::nullopt, std::nullopt, k.lang);
    auto c = Load(k.file);
    EXPECT_EQ(c->GetCharSet(), k.charSet);
    auto ind = c->GetIndividual(1);
    auto name = ind->GetIndividualName();
    EXPECT_EQ(name->GetGivenName(), k.given);
    EXPECT_EQ(name->GetSurname(), k.surname);
  }
  const ScopedLocale user = EnglishUser();
  auto russian = Load(with("1 LANG Russian\n"));
  EXPECT_EQ(russian->GetIndividual(1)->GetVitalEvent(EventBirth, 1)->GetEventPlaceText(), "Москва");
  auto ansel = Load(cases[5].file);
  EXPECT_EQ(ansel->GetIndividual(1)->GetIndividualNote()->GetNoteText(), "René, Clèment, Æsa, D \u0301x");
}

TEST(GedEncodingTest, SequencesAcrossBlockAndRunEnds) {
  // The bytes are checked a run of blocks at a time: a sequence may start
  // in one run and end in the next, and one cut there is still seen.
  for (size_t pad = 4000; pad < 4200; ++pad) {
    std::string head = "0 HEAD\n0 @I1@ INDI\n1 NOTE ";
    head += std::string(pad - head.size(), 'x');
    const std::string tail = "z\n1 NAME Rudolf /Muller/\n" + std::string(300, 'y') + "\n0 TRLR\n";
    auto good = Load(head + "\xE2\x82\xAC" + tail);
    EXPECT_EQ(good->GetCharSet(), CharSetUTF8) << pad;
    auto cut = Load(head + "\xE2\x82" + tail);
    EXPECT_EQ(cut->GetCharSet(), CharSetANSI) << pad;
  }
}

} // namespace
