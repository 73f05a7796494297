// Notes written in HTML show their text, as a browser shows it; a note whose
// angle brackets are not all markup is shown as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/individual.h"
#include "model/records.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/reader_chooser.h"
#include "tests/support/ged_text.h"

namespace {

constexpr auto Load = qmtest::OpenGedText;

// The note of the file's one individual, its lines as the note's lines.
std::string NoteOf(const std::string& noteLines, const std::string& header = "1 CHAR UTF-8\n") {
  auto c = Load("0 HEAD\n" + header + "0 @I1@ INDI\n1 NAME Anna /Roth/\n" + noteLines + "0 TRLR\n");
  return c->GetIndividual(1)->GetIndividualNoteText();
}

TEST(GedHtmlNoteTest, MarkupWithoutAWordIsShownAsItsText) {
  struct Case {
    const char* lines;
    const char* shown;
  } cases[] = {
      {"1 NOTE <p>She <b>never</b> married &amp; lived in Köln.</p>\n", "She never married & lived in Köln."},
      {"1 NOTE Line one<br>Line two<br/>Line <i>three</i><BR />\n", "Line one\r\nLine two\r\nLine three"},
      {"1 NOTE a<br><br>b\n", "a\r\n\r\nb"},
      {"1 NOTE <div>first</div><div><span style=\"color:red\">second</span></div>\n", "first\r\nsecond"},
      {"1 NOTE Children:<ul><li>Karl</li><li>Marta</li></ul>\n", "Children:\r\nKarl\r\nMarta"},
      {"1 NOTE <table><tr><td>born</td><td>1850</td></tr><tr><td>died</td><td>1901</td></tr></table>\n",
       "born 1850\r\ndied 1901"},
      {"1 NOTE See <a href=\"http://example.org/?a=1&amp;b=2\">the register</a>.\n", "See the register."},
      {"1 NOTE <font face='Arial'>R&eacute;sum&#233; &#x201C;q&#x201D; &lt;x&gt; &euro;5&nbsp;net</font>\n",
       "Résumé “q” <x> €5 net"},
      {"1 NOTE <P>Upper <STRONG>case</STRONG></P><h2>Heading</h2><hr>after\n", "Upper case\r\nHeading\r\nafter"},
      // Continuation lines keep their breaks; a paragraph's edges and the
      // line's end make one break, an empty paragraph none.
      {"1 NOTE First paragraph. \n2 CONT <p></p>\n2 CONT <p>Second</p>\n2 CONT <p>Third <em>one</em></p>\n",
       "First paragraph.\r\nSecond\r\nThird one"},
      {"1 NOTE <a\n2 CONT href=\"x\">a link over two lines</a>\n", "a link over two lines"},
      {"1 NOTE <p>sp\n2 CONC lit</p>\n", "split"},
      {"1 NOTE <b>never closed\n", "never closed"},
      // Other angle brackets: shown as written.
      {"1 NOTE age < 5 and > 3\n", "age < 5 and > 3"},
      {"1 NOTE <unknown>\n", "<unknown>"},
      {"1 NOTE <b>bold</b> and <tag>\n", "<b>bold</b> and <tag>"},
      {"1 NOTE I <3 <i>you</i>\n", "I <3 <i>you</i>"},
      {"1 NOTE 1 > 0 <b>x</b>\n", "1 > 0 <b>x</b>"},
      {"1 NOTE <!-- a comment --><b>x</b>\n", "<!-- a comment --><b>x</b>"},
      {"1 NOTE Tom &amp; Jerry\n", "Tom &amp; Jerry"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lines);
    EXPECT_EQ(NoteOf(k.lines), k.shown);
  }
}

TEST(GedHtmlNoteTest, MimeTypeSaysHtml) {
  const std::string header = "1 GEDC\n2 VERS 7.0\n";
  // Said to be HTML, any markup goes, comments too; a '<' that starts no
  // tag stays.
  EXPECT_EQ(NoteOf("1 NOTE <p>x <blink>y</blink></p><!-- z -->a < b\n2 MIME text/html\n", header), "x y\r\na < b");
  EXPECT_EQ(NoteOf("1 NOTE <p>Mixed</p>\n2 MIME Text/HTML\n", header), "Mixed");
  // A note that says it is plain text is shown as written.
  EXPECT_EQ(NoteOf("1 NOTE <b>plain</b>\n2 MIME text/plain\n", header), "<b>plain</b>");
  // Shared note records and an event's note.
  auto c = Load("0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 SNOTE @N1@\n1 BIRT\n2 NOTE <p>In <q>Wien</q></p>\n"
                "3 MIME text/html\n0 @N1@ SNOTE <p>Shared &amp; <blink>kept</blink></p>\n"
                "1 MIME text/html\n0 @N2@ SNOTE <em>Plain</em> <note>\n0 TRLR\n");
  EXPECT_EQ(c->GetNote(1)->GetNoteText(), "Shared & kept");
  EXPECT_EQ(c->GetNote(2)->GetNoteText(), "<em>Plain</em> <note>");
  EXPECT_EQ(c->GetIndividual(1)->GetIndividualNoteText(), "Shared & kept");
  auto birth = c->GetIndividual(1)->GetVitalEvent(EventBirth, 1);
  ASSERT_TRUE(birth);
  auto note = birth->GetEventNote();
  ASSERT_TRUE(note);
  EXPECT_EQ(note->GetNoteText(), "In Wien");
}

// Markup that never closes, many times over: each '<' and '&' is looked at
// a short way, so a long note reads in one pass and stays as written.
TEST(GedHtmlNoteTest, UnclosedMarkupInALongNote) {
  std::string piece = "<!--<a \"&x ";
  std::string value;
  for (int k = 0; k < 200000; ++k) value += piece;
  EXPECT_EQ(NoteOf("1 NOTE " + value + "\n2 MIME text/html\n", "1 GEDC\n2 VERS 7.0\n"), value.substr(0, value.size() - 1));
  EXPECT_EQ(NoteOf("1 NOTE <b>" + value + "\n"), "<b>" + value.substr(0, value.size() - 1));
}

TEST(GedHtmlNoteTest, ASourceTextKeepsItsMarkup) {
  auto c = Load("0 HEAD\n0 @S1@ SOUR\n1 TITL Register\n1 TEXT <p>as <b>transcribed</b></p>\n1 NOTE <p>a <b>note</b></p>\n"
                "0 TRLR\n");
  auto source = c->GetSource(1);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetSourceText()->GetNoteText(), "<p>as <b>transcribed</b></p>");
  EXPECT_EQ(source->GetSourceNote()->GetNoteText(), "a note");
}

// A public file of a program that writes its notes in HTML without saying so.
TEST(GedHtmlNoteTest, NotesOfAnExportInHtml) {
  std::string reason;
  auto c = OpenCollectionForFile((std::filesystem::path(QM_TESTDATA_DIR) / "gedcom/corpus/Queen.ged").string(), reason);
  ASSERT_TRUE(c) << reason;
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  auto robert = c->GetIndividual(c->FindIndividualByID("I168"));
  ASSERT_TRUE(robert);
  const std::string text = robert->GetIndividualNoteText();
  EXPECT_EQ(text.substr(0, 33), "Robert De Bruce, Lord of Skelton,");
  EXPECT_EQ(text.substr(text.size() - 33), "one of the\r\ngateways of Scotland.");
  auto adam = c->GetIndividual(c->FindIndividualByID("I170"));
  ASSERT_TRUE(adam);
  EXPECT_EQ(adam->GetIndividualNoteText(),
            "Adam 2nd Lord of Skelton, inherited all lands in England from his father and whose male line died out in "
            "1271.\r\nSequence of descendants: Adam 3rd, Peter 4th, Peter 5th, sons: Peter 6th and Roger, Peter 7th "
            "(no male heir, died 1271).");
  // No note of the file shows a paragraph tag or a no-break space by name.
  int withNotes = 0;
  for (std::int32_t i = 1; i <= c->GetIndividualCount(); ++i) {
    auto person = c->GetIndividual(i);
    const std::string note = person ? person->GetIndividualNoteText() : std::string();
    if (note.empty()) continue;
    ++withNotes;
    EXPECT_EQ(note.find("<p>"), std::string::npos) << i;
    EXPECT_EQ(note.find("&nbsp;"), std::string::npos) << i;
  }
  EXPECT_GT(withNotes, 100);
}

} // namespace
