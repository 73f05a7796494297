// Rules on their edges: text modes, date qualifiers, numbers, ages, LDS
// sealings, family checks that settle other individuals, lineage walks over
// pedigree collapse, loops and a very deep chain.
#include "model/analysis/highlight_compare.h"
#include "model/analysis/highlight_group.h"
#include "model/analysis/highlight_lineage.h"
#include "model/date.h"
#include "tests/support/highlight_fixture.h"

#include <gtest/gtest.h>

namespace {

using qmtest::FakeCollection;
using qmtest::Highlighted;
using qmtest::HighlightCollection;
using Set = std::vector<std::int32_t>;

// Checks the comparison alone, without individuals. The first character of the parameter picks the
// mode and the rest is the pattern: 1 containing, 2 equal, 3 beginning with, 4 ending with.
// Equality does not trim, so "LONDON " differs from "LONDON", and a digit without a mode, as in
// "9OND", matches nothing.
TEST(HighlightText, MatchModes) {
  struct Case {
    const char* Param;
    const char* Text;
    bool Match;
  } cases[] = {
      {"3SMITH", "SMITHSON", true}, {"3SMITH", "SMI", false},     {"4TON", "SMITHSON", false},
      {"4TON", "WASHINGTON", true}, {"2LONDON", "LONDON ", false}, {"2LONDON", "LONDON", true},
      {"1OND", "LONDON", true},     {"1OND", "", false},          {"9OND", "LONDON", false},
  };
  for (const Case& k : cases) {
    // The rule gets no collection, so this works only while setting, preparing and matching do not
    // need one.
    WHLStr rule(nullptr, 29);
    rule.SetParam(k.Param);
    rule.Prepare();
    EXPECT_EQ(rule.MatchText(rule.GetPattern(), k.Text), k.Match) << k.Param << " / " << k.Text;
  }
  WHLStr rule(nullptr, 29);
  rule.SetParam("xOND");
  rule.Prepare();
  // A first character that is not a digit falls back to mode 1 and is still dropped, which leaves
  // "OND" and not "xOND".
  EXPECT_EQ(rule.GetMode(), 1);
  EXPECT_EQ(rule.GetPattern(), "OND");
}

TEST(HighlightText, EmptyPatternHighlightsNobodyAndColonsStayInThePattern) {
  HighlightCollection c;
  c->Person("Ann /A:B/", 'F');
  c->Person("Ann /AB/", 'F');
  // Mode 1 with nothing after it. An empty string is contained in every text, so a bare substring
  // search would highlight everybody; the rule has to treat this case apart.
  EXPECT_EQ(Highlighted(*c, "+29:1"), Set{});
  EXPECT_EQ(Highlighted(*c, "-29:1"), (Set{1, 2}));
  // Only the first colon separates kind from parameter: the kind is 29, the parameter "2A:B" and
  // the pattern "A:B".
  EXPECT_EQ(Highlighted(*c, "+29:2A:B"), Set{1});
  EXPECT_EQ(qmtest::PreparedGroup(*c, "+29:2a:b")->GetDescription(), "with surname equal to \"A:B\"");
}

// Each given name is coded by itself. Paul gives P400, while "John Paul" coded as one word would
// start with J and be missed.
TEST(HighlightText, SoundexOfEachGivenName) {
  HighlightCollection c;
  c->Person("John Paul /Smith/", 'M');
  c->Person("John /Smith/", 'M');
  c->Person("/Smith/", 'M');
  EXPECT_EQ(Highlighted(*c, "+58:2P400"), Set{1});
  // Mode 1 takes a text and codes it, mode 2 takes the code itself, so "Paul" and "P400" find the
  // same individual.
  EXPECT_EQ(Highlighted(*c, "+58:1Paul"), Set{1});
  // Individual 3 has no given name to code, fails the plain rule and is therefore taken by the
  // negated one.
  EXPECT_EQ(Highlighted(*c, "-58:2P400"), (Set{2, 3}));
  // A mode that names no code matches nobody, also those without a surname.
  c->Person("Nobody", 'M');
  EXPECT_EQ(Highlighted(*c, "+57:3X"), Set{});
}

class HighlightDates : public ::testing::Test {
protected:
  // The order of the dates fixes the numbers used in the expected sets: 1 is 1894, 4 is 1900, 7 is
  // 1905, 8 is 1 JAN 1900 and 9 is ABT 1900.
  HighlightDates() {
    for (const char* date : {"1894", "1895", "1899", "1900", "1901", "1904", "1905", "1 JAN 1900", "ABT 1900"})
      c->Person("P /Q/", 'M').Born(date);
    c->Person("No /Birth/", 'M');           // 10
    c->Person("Empty /Date/", 'M').Born(""); // 11: an event whose date has no text
  }
  HighlightCollection c;
};

TEST_F(HighlightDates, QualifiersOfTheComparisonDate) {
  // The ends are ABT 1895 and ABT 1905, both left out. A plain year sorts after the same year with
  // ABT, so 1895 (2) is just inside and 1905 (7) just outside.
  EXPECT_EQ(Highlighted(*c, "+39:ABT 1900"), (Set{2, 3, 4, 5, 6, 8, 9}));
  // Plain 1900, ABT 1900 and 1 JAN 1900 all sort after BEF 1900, so only the earlier years remain.
  EXPECT_EQ(Highlighted(*c, "+39:BEF 1900"), (Set{1, 2, 3}));
  // A year-only AFT sorts before any day of that year.
  EXPECT_EQ(Highlighted(*c, "+39:AFT 1900"), (Set{5, 6, 7, 8}));
  // Equality covers the qualifier and the missing day and month too, which leaves out 8 and 9.
  EXPECT_EQ(Highlighted(*c, "+39:1900"), Set{4});
  // Without the event, or without a date, no comparison holds (10, 11),
  // so the negated rule takes them.
  EXPECT_EQ(Highlighted(*c, "-39:AFT 1900"), (Set{1, 2, 3, 4, 9, 10, 11}));
  // With no date to compare with, nothing is equal, not even the empty date of 11.
  EXPECT_EQ(Highlighted(*c, "+39:"), Set{});
}

// Hands out individuals whose events log their date's year when freed, to
// show that a rule never steps the event's own date.
class DateLoggingCollection : public FakeCollection {
public:
  std::unique_ptr<WABSIndividual> GetIndividual(std::int32_t n) override;
  // Gets one entry per freed event, in the order of freeing.
  std::vector<int> FreedYears;
};

// Wraps an event and holds its own copy of the date. The destructor logs the year that copy has at
// the end, so a rule that moved the date in place would leave a different year behind.
class LoggedEvent : public WABSVitEvent {
public:
  LoggedEvent(std::unique_ptr<WABSVitEvent> inner, std::vector<int>& log) : Inner(std::move(inner)), Log(log) {}
  // An event whose date was not loaded, or that has none, logs 0.
  ~LoggedEvent() override { Log.push_back(FirstDate ? FirstDate->GetYear() : 0); }
  void LoadEventDate() override {
    // Copies once only. A second copy would replace a date that had been moved in the meantime and
    // hide the change the log is there to show.
    if (!FirstDate && Inner->GetEventDate())
      FirstDate = std::make_unique<WDate>(*Inner->GetEventDate());
  }
  std::unique_ptr<WABSPlace> GetEventPlace() override { return Inner->GetEventPlace(); }
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override { return Inner->GetEventCitation(n); }
  bool EventHasNote() override { return Inner->EventHasNote(); }
  std::unique_ptr<WABSNote> GetEventNote() override { return Inner->GetEventNote(); }

private:
  std::unique_ptr<WABSVitEvent> Inner;
  // Refers to the collection's FreedYears, so the events must be freed before the collection is.
  std::vector<int>& Log;
};

// Passes every call on to the wrapped individual; only vital events are changed on the way, by
// wrapping them.
class LoggingIndividual : public WABSIndividual {
public:
  // The base class is initialised before the members, so GetNumber still finds the individual in
  // inner; the move into Inner comes after.
  LoggingIndividual(std::unique_ptr<WABSIndividual> inner, std::vector<int>& log)
      : WABSIndividual(inner->GetNumber()), Inner(std::move(inner)), Log(log) {}
  void SetIndividualRecord(std::int64_t record) override { Inner->SetIndividualRecord(record); }
  std::string GetIndividualID() override { return Inner->GetIndividualID(); }
  std::string GetCustomID() override { return Inner->GetCustomID(); }
  std::string GetAFN() override { return Inner->GetAFN(); }
  char GetSex() override { return Inner->GetSex(); }
  WDate* GetCreateDate() override { return Inner->GetCreateDate(); }
  WDate* GetChangeDate() override { return Inner->GetChangeDate(); }
  std::unique_ptr<WABSName> GetIndividualName() override { return Inner->GetIndividualName(); }
  std::int32_t GetVitalEventCount(std::int32_t type) override { return Inner->GetVitalEventCount(type); }
  std::unique_ptr<WABSVitEvent> GetVitalEvent(std::int32_t type, std::int32_t n) override {
    // A missing event must stay null. Wrapped, it would look like an existing event, and loading
    // its date would go through a null pointer.
    std::unique_ptr<WABSVitEvent> event = Inner->GetVitalEvent(type, n);
    if (!event)
      return nullptr;
    return std::make_unique<LoggedEvent>(std::move(event), Log);
  }
  std::unique_ptr<WABSLDSEvent> GetLDSEvent(std::int32_t ordinance) override { return Inner->GetLDSEvent(ordinance); }
  std::int32_t GetParentFamilyCount() override { return Inner->GetParentFamilyCount(); }
  std::int32_t GetParentFamily(std::int32_t n) override { return Inner->GetParentFamily(n); }
  bool GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& father,
                                std::int32_t& mother) override {
    return Inner->GetParentFamilyRelations(n, family, father, mother);
  }
  std::int32_t GetSpouseFamilyCount() override { return Inner->GetSpouseFamilyCount(); }
  std::int32_t GetSpouseFamily(std::int32_t n) override { return Inner->GetSpouseFamily(n); }
  std::int32_t GetIndividualCitationCount() override { return Inner->GetIndividualCitationCount(); }
  std::unique_ptr<WABSCitation> GetIndividualCitation(std::int32_t n) override {
    return Inner->GetIndividualCitation(n);
  }
  std::unique_ptr<WABSNote> GetIndividualNote() override { return Inner->GetIndividualNote(); }
  std::string GetIndividualRecordText() override { return Inner->GetIndividualRecordText(); }

private:
  std::unique_ptr<WABSIndividual> Inner;
  std::vector<int>& Log;
};

std::unique_ptr<WABSIndividual> DateLoggingCollection::GetIndividual(std::int32_t n) {
  // The qualified name calls the base version; a plain GetIndividual(n) would call this function
  // again without end.
  std::unique_ptr<WABSIndividual> inner = FakeCollection::GetIndividual(n);
  // The LoggingIndividual constructor reads the number through the pointer, so null has to be
  // returned before that.
  if (!inner)
    return nullptr;
  return std::make_unique<LoggingIndividual>(std::move(inner), FreedYears);
}

TEST(HighlightDateCopy, TheAboutTestLeavesTheEventDateAlone) {
  // HighlightCollection carries its own Host; this collection is another type, so the host is made
  // here, first, and is destroyed after it.
  qmtest::FixedHost host;
  DateLoggingCollection c;
  c.Person("P /Q/", 'M').Born("1897");
  c.Person("P /Q/", 'M').Born("1910");
  EXPECT_EQ(Highlighted(c, "+39:ABT 1900"), Set{1});
  // Stepping 1897 by five years in place would log 1892 or 1902. The exact list also requires that
  // one event per individual is read, in order, and freed by now.
  EXPECT_EQ(c.FreedYears, (std::vector<int>{1897, 1910}));
}

TEST(HighlightNumbers, MissingNumbersAndAges) {
  HighlightCollection c;
  c->Person("A /B/", 'M').Born("1 JAN 1890"); // 110 on the fixed day
  c->Person("A /B/", 'M').Born("1 JAN 1891"); // 109
  c->Person("A /B/", 'M');                    // no age
  EXPECT_EQ(Highlighted(*c, "+44:3"), Set{});   // <= and no number
  // Operator 3 without a number makes the comparison false for everybody, so the negated rule
  // takes all three.
  EXPECT_EQ(Highlighted(*c, "-44:3"), (Set{1, 2, 3}));
  EXPECT_EQ(Highlighted(*c, "+44:210"), Set{}); // below 10, but no age is not 0
  // Without a usable limit the rule acts here like a limit of 110, which an age must stay below:
  // 109 is in, 110 is out. With 111 both are in. Individual 3 has no age and is in neither.
  EXPECT_EQ(Highlighted(*c, "+52:"), Set{2});
  EXPECT_EQ(Highlighted(*c, "+52:abc"), Set{2});
  EXPECT_EQ(Highlighted(*c, "+52:111"), (Set{1, 2}));
  EXPECT_EQ(Highlighted(*c, "+65:"), Set{2});
  // An unknown letter gives nobody and no description, unlike a bare "+17", which counts as male.
  EXPECT_EQ(Highlighted(*c, "+17:X"), Set{});
  EXPECT_EQ(qmtest::PreparedGroup(*c, "+17:X")->GetDescription(), "");
}

TEST(HighlightLDS, OnlyTheFirstSpouseFamilysSealingHasDateAndTemple) {
  HighlightCollection c;
  const std::int32_t a = c->Person("A /B/", 'M').Number;
  const std::int32_t w1 = c->Person("W /One/", 'F').Number;
  const std::int32_t w2 = c->Person("W /Two/", 'F').Number;
  // This unsealed family has to be added first. Kind 34 looks at all spouse families and finds the
  // man's second one, while the date and temple rules stop at his first. For the second wife the
  // sealed family is her first, so she is found each time.
  c->Family(a, w1);
  c->Family(a, w2).Sealed("1 JAN 1900", "SLAKE");
  EXPECT_EQ(Highlighted(*c, "+34"), (Set{1, 3}));
  EXPECT_EQ(Highlighted(*c, "+82"), Set{3});
  EXPECT_EQ(Highlighted(*c, "+86"), Set{3});
  EXPECT_EQ(Highlighted(*c, "+90:1"), Set{3});
}

TEST(HighlightFamilies, SpousesAndChildrenChecks) {
  HighlightCollection c;
  const std::int32_t man = c->Person("Solo /Man/", 'M').Number;         // 1
  c->Family(man, 0);
  const std::int32_t once = c->Person("Once /Wed/", 'M').Number;        // 2
  c->Family(once, c->Person("Same /Name/", 'F').Number);                // 3
  const std::int32_t twice = c->Person("Twice /Wed/", 'M').Number;      // 4
  c->Family(twice, c->Person("", 'F').Number);                          // 5
  c->Family(twice, c->Person("", 'F').Number);                          // 6
  // The 0 given as the second partner means no spouse is entered, which is what this rule looks
  // for.
  EXPECT_EQ(Highlighted(*c, "+36"), Set{1});
  // Two unnamed spouses count as the same name; one spouse family never does.
  EXPECT_EQ(Highlighted(*c, "+37"), Set{4});
}

TEST(HighlightFamilies, SameNamedChildrenSettleOnlyTheParentsConcerned) {
  HighlightCollection c;
  const std::int32_t i = c->Person("I /X/", 'M').Number;   // 1
  const std::int32_t p = c->Person("P /X/", 'F').Number;   // 2
  const std::int32_t q = c->Person("Q /X/", 'F').Number;   // 3
  const std::int32_t r = c->Person("R /X/", 'F').Number;   // 4
  c->Family(i, p).Child(c->Person("Ann /X/", 'F').Number);           // 5
  c->Family(i, q).Child(c->Person("Ann /X/", 'F').Number);           // 6
  c->Family(i, r).Child(c->Person("", 'M').Number).Child(c->Person("", 'M').Number); // 7, 8
  // i has same-named children twice; p and q each have one Ann only; r has
  // two unnamed children.
  const Set expected{1, 4};
  WHLChildSameName rule(c.get());
  rule.Prepare();
  // Must come before the check on r: it is this question that goes through the children of i and
  // settles r along the way.
  EXPECT_TRUE(rule.IsHighlighted(i));
  EXPECT_EQ(rule.GetStoredValue(r), 2); // settled without being asked
  // The two Anns are children of i in different families, so the match holds for i but for neither
  // mother.
  EXPECT_FALSE(rule.IsHighlighted(p));
  EXPECT_FALSE(rule.IsHighlighted(q));
  // Any order of asking gives the same answers.
  for (const Set& order : {Set{2, 3, 4, 1}, Set{1, 2, 3, 4}, Set{3, 1, 4, 2}}) {
    // Clears the stored answers, so that each order starts with nothing settled.
    rule.Prepare();
    Set got;
    for (std::int32_t n : order)
      if (rule.IsHighlighted(n))
        got.push_back(n);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
  }
}

// The man's first family is with a Jones and his second with a Smith. Whoever is asked first, the
// mismatch with b must not settle him as false before the family with a is looked at.
TEST(HighlightFamilies, CoupleSameSurnameDoesNotDependOnWhoIsAskedFirst) {
  HighlightCollection c;
  const std::int32_t s = c->Person("S /Smith/", 'M').Number;  // 1
  const std::int32_t a = c->Person("A /Smith/", 'F').Number;  // 2
  const std::int32_t b = c->Person("B /Jones/", 'F').Number;  // 3
  c->Family(s, b);
  c->Family(s, a);
  for (const Set& order : {Set{1, 2, 3}, Set{3, 1, 2}, Set{2, 3, 1}, Set{3, 2, 1}}) {
    WHLWarning rule(c.get(), 56);
    rule.Prepare();
    Set got;
    for (std::int32_t n : order)
      if (rule.IsHighlighted(n))
        got.push_back(n);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Set{1, 2}));
  }
  // Asks b alone: her own answer is false, yet her partner's is already stored as true because of
  // his other family.
  WHLWarning rule(c.get(), 56);
  rule.Prepare();
  EXPECT_FALSE(rule.IsHighlighted(b));
  EXPECT_EQ(rule.GetStoredValue(s), 2); // the partner is settled as well
}

TEST(HighlightFamilies, MarriagePlaceMarksTheMatchingSpouse) {
  HighlightCollection c;
  // C++ does not fix which of the two Person calls runs first, so either spouse may be individual
  // 1. The test holds both ways, since it asks 1 and expects 2 to be settled too.
  c->Family(c->Person("A /B/", 'M').Number, c->Person("C /D/", 'F').Number).Married("1900", "Paris");
  WHLStr rule(c.get(), 43);
  rule.SetParam("1PARIS");
  rule.Prepare();
  EXPECT_TRUE(rule.IsHighlighted(1));
  EXPECT_EQ(rule.GetStoredValue(2), 2);
}

TEST(HighlightRelatives, HalfSiblingsThroughEachParentFamily) {
  HighlightCollection c;
  const std::int32_t x = c->Person("X /X/", 'M').Number;
  const std::int32_t a = c->Person("A /A/", 'F').Number;
  const std::int32_t b = c->Person("B /B/", 'F').Number;
  c->Family(c->Person("F /F/", 'M').Number, c->Person("M /M/", 'F').Number).Child(x).Child(a);
  c->Family(c->Person("G /G/", 'M').Number, 0).Child(x).Child(b);
  // Each parent family of x is searched: a comes from the first and b from the second, and x is
  // not its own sibling.
  EXPECT_EQ(Highlighted(*c, "+62:1"), (Set{a, b}));
  EXPECT_EQ(Highlighted(*c, "+95:4"), Set{4}); // no parents: only itself
}

TEST(HighlightRelatives, ReferencesThatNameNobodyAreQuietlyFalse) {
  HighlightCollection c;
  qmtest::BuildHighlightFamily(*c);
  // Covers zero, negative, non-numeric and empty references, 17 as the first number past the
  // family, a number with a letter after it, and a negative generation limit on an individual who
  // exists.
  for (const char* text : {"+21:99^0", "+21:0^0", "+22:-4^2", "+22:1^-1", "+23:0", "+23:99", "+23:x", "+60:abc",
                           "+61:", "+62:17", "+63:-1", "+95:", "+96:1000", "+96:1x"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Highlighted(*c, text), Set{});
  }
  // The two kinds differ when the name is missing: the parent rule keeps its opening words, the
  // ancestor rule gives no text at all.
  EXPECT_EQ(qmtest::PreparedGroup(*c, "+60:99")->GetDescription(), "where ");
  EXPECT_EQ(qmtest::PreparedGroup(*c, "+21:99^2")->GetDescription(), "");
}

TEST(HighlightLineage, GenerationLimitSurvivesPedigreeCollapse) {
  // R's father's father's father is A (depth 3), and so is R's mother's
  // father (depth 2); A's parents are 3 generations from R through the
  // mother.
  HighlightCollection c;
  const std::int32_t r = c->Person("R", 'M').Number;    // 1
  const std::int32_t f = c->Person("F", 'M').Number;    // 2
  const std::int32_t m = c->Person("M", 'F').Number;    // 3
  const std::int32_t ff = c->Person("FF", 'M').Number;  // 4
  const std::int32_t a = c->Person("A", 'M').Number;    // 5
  const std::int32_t p1 = c->Person("P1", 'M').Number;  // 6
  const std::int32_t p2 = c->Person("P2", 'F').Number;  // 7
  c->Family(f, m).Child(r);
  c->Family(ff, 0).Child(f);
  c->Family(a, 0).Child(ff).Child(m);
  c->Family(p1, p2).Child(a);
  // P1 and P2 are four generations away through the father but three through the mother. A walk
  // that reached A at depth 3 first and then refused to visit A again at depth 2 would lose them.
  EXPECT_EQ(Highlighted(*c, "+21:1^3"), (Set{f, m, ff, a, p1, p2}));
  EXPECT_EQ(Highlighted(*c, "+21:1^2"), (Set{f, m, ff, a}));
  EXPECT_EQ(Highlighted(*c, "+21:1^0"), (Set{f, m, ff, a, p1, p2}));
  EXPECT_EQ(Highlighted(*c, "+22:6^2"), (Set{m, ff, a}));
  // R is four generations below P1 through FF and F but three through M, so the shorter way brings
  // R in, together with F.
  EXPECT_EQ(Highlighted(*c, "+22:6^3"), (Set{r, f, m, ff, a}));
}

TEST(HighlightLineage, WalksEndOnLoopedData) {
  // 1 is a child of 2, 2 a child of 3, and 3 a child of 1.
  HighlightCollection c;
  for (const char* name : {"A", "B", "C", "D"})
    c->Person(name, 'M');
  c->Family(2, 4).Child(1);
  c->Family(3, 0).Child(2);
  c->Family(1, 0).Child(3);
  // The walk comes back to 1 by way of 3, but the starting individual is not its own ancestor.
  EXPECT_EQ(Highlighted(*c, "+21:1^0"), (Set{2, 3, 4}));
  EXPECT_EQ(Highlighted(*c, "+22:1^0"), (Set{2, 3}));
  EXPECT_EQ(Highlighted(*c, "+21:1^2"), (Set{2, 3, 4}));
  // Every walk ends, with the answers worked out over the loop: 2, 3 and 4
  // are all ancestors of 1; counts stop at people already counted; nobody
  // has two children or a surname.
  struct Case {
    // For the counting rules the digit after the colon is the operator: "+50:51" asks for at least
    // 1 ancestor, which leaves out 4, who has no parents.
    const char* Text;
    Set Expected;
  } cases[] = {
      {"+23:1", {1, 2, 3, 4}}, {"+50:51", {1, 2, 3}}, {"+51:51", {1, 2, 3, 4}},
      {"+60:1", {3}},          {"+63:1", {2, 4}},     {"+38", {}},
      {"+56", {}},
  };
  for (const Case& k : cases) EXPECT_EQ(Highlighted(*c, k.Text), k.Expected) << k.Text;
  // The path includes its start and stops before repeating anyone: 1, 2, 3, where the next step
  // would be 1 again.
  EXPECT_EQ(Highlighted(*c, "+95:1"), (Set{1, 2, 3}));
  EXPECT_EQ(Highlighted(*c, "+96:1"), (Set{1, 2, 3}));
}

TEST(HighlightLineage, ChainOfAHundredThousandGenerations) {
  // Deep enough that a walk making one nested call per generation could run out of stack.
  constexpr std::int32_t kDepth = 100000;
  HighlightCollection c;
  // Individual k is the child of individual k + 1.
  for (std::int32_t k = 1; k <= kDepth + 1; ++k)
    c->Person("P /Chain/", 'M');
  for (std::int32_t k = 1; k <= kDepth; ++k)
    c->Family(k + 1, 0).Child(k);
  // Only the sizes are compared, which keeps a failure message from printing a hundred thousand
  // numbers.
  auto count = [&](const std::string& text) {
    return static_cast<std::int32_t>(Highlighted(*c, text).size());
  };
  EXPECT_EQ(count("+21:1^0"), kDepth);
  EXPECT_EQ(count("+21:1^7"), 7);
  EXPECT_EQ(count("+22:" + std::to_string(kDepth + 1) + "^0"), kDepth);
  // One more than the ancestor count, because a longest path includes the individual it starts
  // from.
  EXPECT_EQ(count("+95:1"), kDepth + 1);
  EXPECT_EQ(count("+96:" + std::to_string(kDepth + 1)), kDepth + 1);
  EXPECT_EQ(count("+60:5"), 1);
}

} // namespace
