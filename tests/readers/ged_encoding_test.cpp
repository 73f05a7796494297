// Which character set a GEDCOM file is read in: what its header says where
// that is reliable, and otherwise what its bytes are.
#include <gtest/gtest.h>

#include <string>

#include "model/collection.h"
#include "model/records.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_individual.h"

namespace {

const std::string kUtf8Muller = "M\xC3\xBCller";   // Müller in UTF-8
const std::string k1252Muller = "M\xFCller";       // Müller in Windows-1252: no UTF-8
const std::string kAnselMuller = "M\xE8uller";     // the diaeresis before its letter

std::unique_ptr<WGEDCollection> Load(const std::string& text) {
  auto c = WGEDCollection::FromText(text);
  EXPECT_TRUE(c->Open());
  c->AfterOpen();
  return c;
}

std::string Surname(WGEDCollection& c) {
  auto ind = c.GetIndividual(1);
  auto name = ind ? ind->GetIndividualName() : nullptr;
  return name ? name->GetSurname() : "<none>";
}

std::string File(const std::string& headerLines, const std::string& surname, const std::string& tail = "0 TRLR\n") {
  return "0 HEAD\n" + headerLines + "0 @I1@ INDI\n1 NAME Rudolf /" + surname + "/\n" + tail;
}

TEST(GedEncodingTest, HeaderAndBytesDecide) {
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
