/*
 * Checks the text that genealogy records produce: notes, sources, citations, names and events.
 * Most cases build data in a fake collection through chained calls, fetch the real record object
 * by number and compare its text exactly, including separators and line breaks. Notes feed into
 * citations, and citations into the numbered lists of people, names and events, so a change in
 * note joining shows up in several cases. The name cases also depend on program options, while the
 * status word cases use static tables and need no collection.
 */
#include "model/records.h"
#include "model/settings.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

using qmtest::FakeCollection;
using qmtest::FakeSourceData;
using qmtest::MakeNote;
using qmtest::ScopedOption;

// Lines are joined with CRLF between them and none is added at the end. An empty line is dropped
// only before the first text, so a trailing empty line survives as a final CRLF.
TEST(Note, TextDropsLeadingEmptyLinesOnly) {
  struct Case {
    qmtest::Lines lines;
    std::string text;
  } cases[] = {
      {{"", "", "a", "", "b"}, "a\r\n\r\nb"},
      {{"one"}, "one"},
      {{"a", "b", ""}, "a\r\nb\r\n"},
      {{"", ""}, ""},
      {{}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeNote(c.lines)->GetNoteText(), c.text);
}

// Index 0, one past the end and a negative index all give an empty string, so callers cannot tell
// a bad index from a blank line without the count.
TEST(Note, LinesAreOneBasedWithQuietBounds) {
  auto note = MakeNote({"first", "second"});
  EXPECT_EQ(note->GetNoteLineCount(), 2);
  EXPECT_EQ(note->GetNoteLine(1), "first");
  EXPECT_EQ(note->GetNoteLine(2), "second");
  EXPECT_EQ(note->GetNoteLine(0), "");
  EXPECT_EQ(note->GetNoteLine(3), "");
  EXPECT_EQ(note->GetNoteLine(-1), "");
  EXPECT_EQ(note->CopyNoteLines(), (qmtest::Lines{"first", "second"}));
}

TEST(Source, DescriptionJoinsNonEmptyPartsWithFlattenedBreaks) {
  FakeCollection c;
  FakeSourceData all;
  all.Author = "Brown";
  // The breaks differ on purpose: CRLF flattens to one space, giving "Parish register", while a
  // lone LF vanishes, giving "London1900".
  all.Title = "Parish\r\nregister";
  all.Publication = "London\n1900";
  // An empty part must drop its separator as well, or the result would have two commas in a row
  // before "PR".
  all.CallNumber = "";
  all.Abbreviation = "PR";
  const int full = c.AddSource(all);
  FakeSourceData titleOnly;
  titleOnly.Title = "Census";
  const int title = c.AddSource(titleOnly);
  const int empty = c.AddSource(FakeSourceData{});

  EXPECT_EQ(c.GetSource(full)->GetSourceDescription(), "Brown, Parish register, London1900, PR");
  EXPECT_EQ(c.GetSource(title)->GetSourceDescription(), "Census");
  EXPECT_EQ(c.GetSource(empty)->GetSourceDescription(), "");
}

// Citation text is built from detail, source description and notes, with ", " only between parts
// that have text. An unknown source number such as 99 adds nothing and does not fail.
TEST(Citation, TextAndNumberedLists) {
  FakeCollection c;
  FakeSourceData census;
  census.Title = "Census";
  census.Note = qmtest::Lines{"seen"};
  const int withNote = c.AddSource(census);
  FakeSourceData bare;
  bare.Title = "Register";
  const int titleOnly = c.AddSource(bare);

  auto& p = c.Person("Ann /Lee/");
  p.Cite("p. 4", withNote)                    // detail, source, source note
      .Cite("", titleOnly)                    // no leading ", "
      .Cite("p. 9", 0, qmtest::Lines{"", "n"}) // citation note
      .Cite("p. 1", 99);                      // a source that does not exist
  auto ind = c.GetIndividual(p.Number);
  EXPECT_EQ(ind->GetIndividualCitation(1)->GetCitationText(), "p. 4, Census, seen");
  EXPECT_EQ(ind->GetIndividualCitation(2)->GetCitationText(), "Register");
  EXPECT_EQ(ind->GetIndividualCitation(3)->GetCitationText(), "p. 9, n");
  EXPECT_EQ(ind->GetIndividualCitation(4)->GetCitationText(), "p. 1");

  // A missing citation keeps its number out of the list; the first present
  // is always "1)".
  auto& q = c.Person("Bo /Lee/");
  q.Cite("a").MissingCitation().Cite("c");
  EXPECT_EQ(c.GetIndividual(q.Number)->GetIndividualCitationsText(), "1) a\r\n\r\n3) c");
  auto& r = c.Person("Cy /Lee/");
  // Here b is the second entry but prints as "1)", unlike c above, which keeps its position 3
  // because a was already printed.
  r.MissingCitation().Cite("b");
  EXPECT_EQ(c.GetIndividual(r.Number)->GetIndividualCitationsText(), "1) b");
  EXPECT_EQ(c.GetIndividual(c.Person("Di /Lee/").Number)->GetIndividualCitationsText(), "");
}

TEST(Citation, ListsOnNamesAndEvents) {
  FakeCollection c;
  auto& p = c.Person("Ann /Lee/").Born("1900", "York");
  p.NameRecord().Citations.push_back(qmtest::FakeCitationData{"name cite", std::nullopt, 0});
  p.NameRecord().Note = qmtest::Lines{"name note"};
  // LastEvent is the birth just added by Born; adding another event before this line would attach
  // the citations and the note to that one instead.
  p.LastEvent().Cite("x").Cite("y").WithNote({"", "birth note"});
  auto ind = c.GetIndividual(p.Number);
  auto name = ind->GetIndividualName();
  EXPECT_EQ(name->GetNameCitationCount(), 1);
  EXPECT_EQ(name->GetNameCitationsText(), "1) name cite");
  EXPECT_EQ(name->GetNameNoteText(), "name note");
  auto birth = ind->GetVitalEvent(EventBirth, 1);
  EXPECT_EQ(birth->GetEventCitationsText(), "1) x\r\n\r\n2) y");
  EXPECT_EQ(birth->GetEventNoteText(), "birth note");
  EXPECT_EQ(ind->GetVitalEvent(EventBirth, 1)->GetEventPlaceText(), "York");
}

TEST(Name, FullNameOverTheNameOptions) {
  FakeCollection c;
  // The cases read full.Number after three more Person calls, so references returned by the
  // collection must stay valid as it grows.
  auto& full = c.Person("John Henry /Smith/ Jr.").Prefix("Dr.");
  auto& noGiven = c.Person("/Smith/");
  auto& nothing = c.Person("x");
  // Removes the given name "x", leaving neither given name nor surname; with slashes on, the
  // result is then a bare "//".
  nothing.NameRecord().Given.clear();
  // The surname starts with a non-ASCII letter, so uppercasing byte by byte with ASCII rules would
  // leave it small and fail the last case.
  auto& accented = c.Person("Eva /étienne/"); // é

  struct Case {
    const char *slash, *upper, *presuf;
    bool withPrefixSuffix;
    int person;
    std::string expected;
  } cases[] = {
      {"T", "F", "T", true, full.Number, "Dr. John Henry /Smith/ Jr."},
      {"T", "F", "T", false, full.Number, "John Henry /Smith/"},
      {"T", "F", "F", true, full.Number, "John Henry /Smith/"},
      {"F", "F", "T", true, full.Number, "Dr. John Henry Smith Jr."},
      {"T", "T", "T", true, full.Number, "Dr. John Henry /SMITH/ Jr."},
      {"T", "F", "T", true, noGiven.Number, "/Smith/"},
      {"T", "F", "T", true, nothing.Number, "//"},
      {"T", "T", "T", true, accented.Number, "Eva /ÉTIENNE/"},
  };
  for (const Case& k : cases) {
    // Each pass sets all three options before formatting, so no case depends on the one before.
    // Prefix and suffix need both PreSuf on and a true argument: the second and third cases each
    // switch off one of them and lose "Dr." and "Jr.".
    ScopedOption slash(WOptions::NameSlash, k.slash);
    ScopedOption upper(WOptions::NameUpper, k.upper);
    ScopedOption presuf(WOptions::PreSuf, k.presuf);
    auto name = c.GetIndividual(k.person)->GetIndividualName();
    EXPECT_EQ(name->FormatFullName(k.withPrefixSuffix), k.expected)
        << k.slash << k.upper << k.presuf << k.withPrefixSuffix;
  }
}

// Words are numbered from 1, and the lists join them with semicolons in that order. The two
// sealing tables both hold ten words but differ in content, so a matching count does not prove the
// right table was used.
TEST(LDSEvent, StatusWordTables) {
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusList(LDSSealingToParents),
            "SUBMITTED;CLEARED;COMPLETED;BIC;DNS;QUALIFIED;PRE-1970;STILLBORN;UNCLEARED;DONTDOIT");
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusList(LDSSealingToSpouse),
            "SUBMITTED;CLEARED;COMPLETED;CANCELED;DNS;DNS/CAN;QUALIFIED;PRE-1970;UNCLEARED;"
            "DONTDOIT");
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusList(LDSBaptism), WABSLDSEvent::GetLDSStatusList(LDSEndowment));
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusWord(LDSBaptism, 4), "CHILD");
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusWord(LDSSealingToSpouse, 10), "DONTDOIT");
  // Values that are not a known kind give a count of 0 and empty text, so a loop over the count
  // does nothing.
  for (int kind : {0, 6, 11}) {
    EXPECT_EQ(WABSLDSEvent::GetLDSStatusCount(kind), 0);
    EXPECT_EQ(WABSLDSEvent::GetLDSStatusWord(kind, 1), "");
    EXPECT_EQ(WABSLDSEvent::GetLDSStatusList(kind), "");
  }
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusCount(LDSEndowment), 10);
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusWord(LDSBaptism, 0), "");
  EXPECT_EQ(WABSLDSEvent::GetLDSStatusWord(LDSBaptism, 11), "");
}

TEST(Event, DatesBelongToTheEvent) {
  FakeCollection c;
  auto& p = c.Person("A /B/").Born("abt 1850").Died("1900");
  // The last event is the death, so the birth keeps no second date of its own and the two branches
  // can be compared.
  p.Events.back().SecondDate = "1901";
  auto ind = c.GetIndividual(p.Number);
  auto birth = ind->GetVitalEvent(EventBirth, 1);
  EXPECT_EQ(birth->GetEventDateText(), "ABT 1850");
  // The shared second date is the first date object itself.
  EXPECT_EQ(birth->GetEventSecondDate(), birth->GetEventDate());
  // With no second date stored, the text repeats the first. Callers that want to know whether a
  // real second date exists must compare the two objects, since the text alone does not tell.
  EXPECT_EQ(birth->GetEventSecondDateText(), "ABT 1850");
  auto death = ind->GetVitalEvent(EventDeath, 1);
  EXPECT_EQ(death->GetEventSecondDateText(), "1901");
  EXPECT_NE(death->GetEventSecondDate(), death->GetEventDate());

  // Two ways to lack a date: the birth has none at all and yields a null object, while the death
  // has an empty string. EventHasDate is false for both.
  auto& q = c.Person("C /D/").Born(std::nullopt, "Leeds").Died("");
  auto other = c.GetIndividual(q.Number);
  auto undated = other->GetVitalEvent(EventBirth, 1);
  EXPECT_EQ(undated->GetEventDate(), nullptr);
  EXPECT_FALSE(undated->EventHasDate());
  EXPECT_EQ(undated->GetEventSecondDateText(), "");
  EXPECT_FALSE(other->GetVitalEvent(EventDeath, 1)->EventHasDate());
}
