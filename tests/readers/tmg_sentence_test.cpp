// TMG sentence templates: one table of templates rendered for events of a
// generated project, and the interpreter's rules on a template alone.
#include <gtest/gtest.h>

#include <string>

#include "model/settings.h"
#include "readers/tmg/tmg_collection.h"
#include "readers/tmg/tmg_sentence.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

using namespace qmtest;

struct SentenceCase {
  const char* templ;
  int per1, per2; // person numbers: 1 John (dead, born 1 Jan 1850, parents 3 and 4), 2 Mary (living)
  std::string date;
  int place; // 1 "Leeds, England"; 2 nine parts
  TmgMemo memo;
  const char* expected;
};

const SentenceCase kCases[] = {
    {"[P] was born <[D]> <[L]>", 1, 0, TmgDate(1900, 3, 12), 1, {}, "John Henry Smith was born on 12 Mar 1900 in Leeds, England"},
    {"[P] was born <[D]> <[L]>", 1, 0, TmgDate(1900, 3, 12), 0, {}, "John Henry Smith was born on 12 Mar 1900 "},
    {"[P] died||[P] lives", 1, 0, "", 0, {}, "John Henry Smith died"},
    {"[P] died||[P] lives", 2, 0, "", 0, {}, "Mary Jones lives"},
    {"[P] married [PO]|[P] and [PO] married", 1, 0, "", 0, {}, "John Henry Smith married an unknown person"},
    {"[P] married [PO]|[P] and [PO] married", 1, 2, "", 0, {}, "John Henry Smith and Mary Jones married"},
    {"[P] came. [P] left.[R=Witness] Then [P] came", 2, 0, "", 0, {}, "Mary Jones came. She left.\r\nWitness:  Then Mary Jones came"},
    {"[P] came. [P] left.", 1, 0, "", 0, {}, "John Henry Smith came. He left."},
    {"[R=Bride][P] wed[R=Groom][PO] wed", 2, 1, "", 0, {}, "Bride: Mary Jones wed\r\nGroom: John Henry Smith wed"},
    {"[M2]/[M4]", 1, 0, "", 0, "a||b||c", "b/"},
    {"[M1]", 1, 0, "", 0, {}, "(an unknown value)"},
    {"[M]<, [M]>", 1, 0, "", 0, {}, "(an unknown value)"},
    {"[P] married< and [PO]>", 1, 0, "", 0, {}, "John Henry Smith married"},
    {"[P] married< and [PO]>", 1, 2, "", 0, {}, "John Henry Smith married and Mary Jones"},
    {"[p] [d]", 1, 0, TmgDate(1900, 3, 12), 1, {}, " "},
    {"[A]", 1, 0, TmgDate(1900, 3, 12), 0, {}, "at age 50"},
    // 18,333 days counting both ends: 50 years of 365.25 days leave 70.5
    // days, 2 months of 30.4275 days and 9 days.
    {"aged [A]; [AE]", 1, 0, TmgDate(1900, 3, 12), 0, {}, "aged 50; 50 years, 2 months and 9 days"},
    {"[A]", 2, 0, TmgDate(1900, 3, 12), 0, {}, "at an unknown age"},
    {"[D]", 1, 0, TmgDate(1900, 5, 0), 0, {}, "in May 1900"},
    {"[D]", 1, 0, "", 0, {}, "on an unknown date"},
    {"x<[D]>", 1, 0, "", 0, {}, "x"},
    {"[CITY], [COUNTY], [COUNTRY] [ZIP] [LA] [CITYHALL]", 1, 0, "", 2, {}, "Leeds, Yorks, England Z1 Addr Leeds"},
    {"[PP] [OBJ] / [PF] / [PS] / [PFS] / [PG]", 1, 0, "", 0, {}, "his him / John / John Henry Smith's / John's / John Henry"},
    {"[PP] [OBJ] [P2F]", 2, 1, "", 0, {}, "her her John"},
    {"[PAR]; [FATH] and [MOTH]", 1, 0, "", 0, {}, "son of Tom Smith and Ann Brown; Tom Smith and Ann Brown"},
    {"[P], [PAR], [PAR2]", 2, 0, "", 0, {}, "Mary Jones, whose parents are unknown, whose parents are unknown"},
    {"[P] is <[PAR]>.", 2, 0, "", 0, {}, "Mary Jones is ."},
    {"[W][WO][N]!", 1, 0, "", 0, {}, "!"},
    {"[P] sees", 0, 2, "", 0, {}, " sees"}, // no first principal: every variable empty
    {"open <group [P] and [unfinished", 1, 0, "", 0, {}, "open "},
    // Every variable of each principal on one event whose two principals
    // differ in every name, birth and parentage: 1 John, 5 Clara (born 15
    // Jun 1852: 17,437 days to 12 Mar 1900 counting both ends, 47 years of
    // 365.25 days leave 270.25, 8 months of 30.4275 days and 26 days).
    {"[P1];[P1F];[P1G];[P1S];[P1FS];[P1GS];[PF];[PG];[PS];[PFS];[PGS];[A1];[A1E];[PAR1];[FATH];[MOTH];[PP];[OBJ]", 1,
     5, TmgDate(1900, 3, 12), 0, {},
     "John Henry Smith;John;John Henry;John Henry Smith's;John's;John Henry's;John;John Henry;John Henry Smith's;"
     "John's;John Henry's;50;50 years, 2 months and 9 days;son of Tom Smith and Ann Brown;Tom Smith;Ann Brown;his;"
     "him"},
    {"[P2];[PO];[P2F];[POF];[P2G];[POG];[P2S];[POS];[P2FS];[POFS];[P2GS];[POGS];[A2];[AO];[A2E];[AOE];[PAR2];[PAR0]", 1,
     5, TmgDate(1900, 3, 12), 0, {},
     "Clara Jane Price;Clara Jane Price;Clara;Clara;Clara Jane;Clara Jane;Clara Jane Price's;Clara Jane Price's;"
     "Clara's;Clara's;Clara Jane's;Clara Jane's;47;47;47 years, 8 months and 26 days;47 years, 8 months and 26 days;"
     "daughter of Fred Price and Gwen Lloyd;daughter of Fred Price and Gwen Lloyd"},
    // The same event with the principals the other way round.
    {"[P];[PG];[P2G];[A];[A2];[PAR];[PAR2];[PP] [OBJ]", 5, 1, TmgDate(1900, 3, 12), 0, {},
     "Clara Jane Price;Clara Jane;John Henry;47;50;daughter of Fred Price and Gwen Lloyd;son of Tom Smith and Ann "
     "Brown;her her"},
    // Every place key, short and long, on a place whose nine parts differ.
    {"[LA];[ADDR];[LD];[DETA];[LCI];[CITY];[LCN];[COUNTY];[LS];[STAT];[LCR];[COUNTRY];[LZ];[ZIP];[LP];[PHON];[LL];"
     "[LATL]",
     1, 0, "", 2, {}, "Addr;Addr;Det;Det;Leeds;Leeds;Yorks;Yorks;St;St;England;England;Z1;Z1;Ph;Ph;LL;LL"},
    // The memo whole and each of its nine alternatives.
    {"[M];[M1];[M2];[M3];[M4];[M5];[M6];[M7];[M8];[M9]", 1, 0, "", 0, "m1||m2||m3||m4||m5||m6||m7||m8||m9",
     "m1||m2||m3||m4||m5||m6||m7||m8||m9;m1;m2;m3;m4;m5;m6;m7;m8;m9"},
    // The long date key alone and within text.
    {"[DD]", 1, 0, TmgDate(1900, 3, 12), 0, {}, "on 12 Mar 1900"},
    {"[DD]", 1, 0, "", 0, {}, "on an unknown date"},
    {"by [DD]", 1, 0, TmgDate(1900, 3, 12), 0, {}, "by 12 Mar 1900"},
    // The second principal's texts when there is none.
    {"[P2];[PO];[A2];[AO];[PAR2];[PAR0];[P2F]", 1, 0, TmgDate(1900, 3, 12), 0, {},
     "an unknown person;an unknown person;at an unknown age;at an unknown age;whose parents are unknown;"
     "whose parents are unknown;"},
    {"[A1] [A1E]", 1, 0, "", 0, {}, "at an unknown age "},
};

// A further name of John's: a name has no parents, age, place or second
// principal, though John has parents and the event fields would answer.
const char* const kNameTemplate = "[N] <[D]>: [FATH][MOTH][PAR][PAR2][A][AE][L][CITY][P2G].";
// Every other key a name leaves empty, and those it fills from the name.
const char* const kNameKeysTemplate = "[A1][A2][AO][A1E][A2E][AOE][LA][LD][LCI][LCN][LS][LCR][LZ][LP][LL][ADDR]"
                                      "[DETA][STAT][ZIP][PHON][LATL][COUNTY][COUNTRY][PAR0][PAR1][W][WO]#"
                                      "[M];[M1];[M3];[DD];[N];[P];[P1]";

TmgProject SentenceProject() {
  TmgProject p;
  p.People = {{1, "M", "N", TmgDate(1850, 1, 1)}, {2, "F", "Y"}, {3, "M"}, {4, "F"},
              {5, "F", "N", TmgDate(1852, 6, 15)}, {6, "M"}, {7, "F"}};
  p.Names = {{1, 1, 0, TmgNameText("Smith", "John Henry"), {}, true},
             {2, 2, 0, TmgNameText("Jones", "Mary"), {}, true},
             {3, 3, 0, TmgNameText("Smith", "Tom"), {}, true},
             {4, 4, 0, TmgNameText("Brown", "Ann"), {}, true},
             {5, 5, 0, TmgNameText("Price", "Clara Jane"), {}, true},
             {6, 6, 0, TmgNameText("Price", "Fred"), {}, true},
             {7, 7, 0, TmgNameText("Lloyd", "Gwen"), {}, true},
             {8, 1, 7, TmgNameText("Smyth", "Jack"), {}, false, TmgDate(1870, 5, 0), kNameTemplate},
             {9, 1, 7, TmgNameText("Smyth", "Jake"), "n1||n2||n3", false, TmgDate(1871, 6, 2), kNameKeysTemplate}};
  p.Events = {{1, 2, 1, 0, TmgDate(1850, 1, 1), TmgDate(1850, 1, 1)}, {2, 4, 3, 4, "", ""},
              {3, 2, 5, 0, TmgDate(1852, 6, 15), TmgDate(1852, 6, 15)}, {4, 4, 6, 7, "", ""}};
  p.Relationships = {{1, 3, 79}, {1, 4, 90}, {5, 6, 79}, {5, 7, 90}};
  p.Places = {{1, "Leeds$!&$!&England"}, {2, "Addr$!&Det$!&Leeds$!&Yorks$!&St$!&England$!&Z1$!&Ph$!&LL"}};
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const SentenceCase& c = kCases[i];
    const int tag = 100 + static_cast<int>(i);
    p.TagTypes.push_back({tag, "Case", c.templ});
    p.Events.push_back({1000 + static_cast<int>(i), tag, c.per1, c.per2, c.date, c.date, c.place, c.memo});
  }
  return p;
}

TEST(TmgSentence, TemplateTable) {
  WOptions::SetOption(WOptions::NameSlash, "F");
  ScratchDir dir("qmtmgsent");
  WTMGCollection c(WriteTmgProject(dir.Path().string(), SentenceProject()));
  ASSERT_TRUE(c.Open());
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    const std::int32_t row = c.Events()->IDToRow(1000 + static_cast<int>(i));
    WTMGEventSent sentence(c, row, 100 + static_cast<int>(i));
    const std::string text = sentence.GetSentenceText();
    const std::string head = std::string(kCases[i].templ) + "\r\n\r\n";
    ASSERT_EQ(text.substr(0, head.size()), head) << kCases[i].templ;
    EXPECT_EQ(text.substr(head.size()), kCases[i].expected) << kCases[i].templ;
    EXPECT_EQ(sentence.GetSentenceText(), text); // made once and kept
  }
  WTMGNameSent name(c, 8, 7, 1); // the eighth row of the names table
  EXPECT_EQ(name.GetSentenceText(), std::string(kNameTemplate) + "\r\n\r\nJack Smyth in May 1870: .");
  WTMGNameSent keys(c, 9, 7, 1);
  EXPECT_EQ(keys.GetSentenceText(), std::string(kNameKeysTemplate) +
                                        "\r\n\r\n#n1||n2||n3;n1;n3;2 Jun 1871;Jake Smyth;John Henry Smith;John Henry Smith");
  WOptions::SetOption(WOptions::NameSlash, WOptions::OptionDefault(WOptions::NameSlash));
}

// Records what the interpreter asks of its event.
class ProbeSentence : public WTMGSentence {
public:
  std::string GetVariableValue(const std::string& name, bool inGroup, bool alone) override {
    asked += name + (inGroup ? "g" : "") + (alone ? "a" : "") + ";";
    return name == "E" ? "" : name;
  }
  bool UseSecondForm() override {
    ++factsAsked;
    return true;
  }
  int GetPrincipalCount() override {
    ++factsAsked;
    return 2;
  }
  std::string GetSentenceText() override { return {}; }
  std::string asked;
  int factsAsked = 0;
};

TEST(TmgSentence, InterpreterRules) {
  ProbeSentence plain;
  EXPECT_EQ(plain.Render("[X] and <[Y] or [E]> <kept> [Z"), "X and Y or  kept ");
  EXPECT_EQ(plain.factsAsked, 0); // no choice in the template: no fact asked
  EXPECT_EQ(plain.asked, "X;Yg;Eg;");
  ProbeSentence alone;
  EXPECT_EQ(alone.Render("[X]"), "X");
  EXPECT_EQ(alone.asked, "Xa;");
  ProbeSentence choice;
  EXPECT_EQ(choice.Render("one||[P] two|three|four"), "four"); // second form, then the two-principal parts
  EXPECT_EQ(choice.Render("[P] [P]"), "P He");
  EXPECT_EQ(WTMGSentence::NthAlternative("a||b||c", 2), "b");
  EXPECT_EQ(WTMGSentence::NthAlternative("a||b||c", 4), "");
  EXPECT_EQ(WTMGSentence::NthAlternative("a", 1), "a");
  EXPECT_EQ(WTMGSentence::NthAlternative("a", 0), "");
}

TEST(TmgSentence, RoleSectionsAreCapped) {
  TmgProject p;
  p.People = {{1, "M"}};
  p.Names = {{1, 1, 0, TmgNameText("Smith", "Al"), {}, true}};
  std::string many;
  for (int i = 1; i <= 25; ++i) many += "[R=r" + std::to_string(i) + "]x";
  p.TagTypes = {{50, "Many", many}};
  p.Events = {{1, 50, 1, 0, "", ""}};
  ScratchDir dir("qmtmgsent");
  WTMGCollection c(WriteTmgProject(dir.Path().string(), p));
  ASSERT_TRUE(c.Open());
  WTMGEventSent sentence(c, 1, 50);
  const std::string body = sentence.GetSentenceText().substr(many.size() + 4);
  std::size_t lines = 1;
  for (std::size_t at = body.find("\r\n"); at != std::string::npos; at = body.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, WTMGSentence::MaxSections);
  EXPECT_EQ(body.substr(body.rfind("\r\n") + 2), "r25: xxxxxx"); // the last section keeps the rest
}

} // namespace
