// Damaged TMG projects: every damage switch of the generator gives a clear
// result (a load, or an open error that names the file), and a sweep that
// cuts each table and memo file short opens and reads without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/mapped_store.h"
#include "model/settings.h"
#include "readers/reader_chooser.h"
#include "readers/tmg/tmg_collection.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

using namespace qmtest;

// Every sample project is written with this many people, so a load that leaves the people table
// usable has to report exactly this count.
constexpr std::int32_t kPeople = 30;

// Asks every record for everything a view would show.
void ReadEverything(WABSCollection& c) {
  // Set before the first event is asked for, and put back to its default at the end, because
  // options are static and would carry over into later tests.
  WOptions::SetOption(WOptions::TMGTagSent, "T");
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    auto ind = c.GetIndividual(i);
    // A failed assertion returns from this function only; OpenAndRead still returns "" while the
    // test is marked as failed.
    ASSERT_TRUE(ind);
    (void)ind->GetDisplayName();
    (void)ind->GetCustomID();
    (void)ind->GetChangeDateText();
    // An absent event is acceptable here, unlike an absent individual. Joining the texts makes
    // each getter run, and the result is thrown away.
    for (int type : {1, 2, 3, 4})
      if (auto e = ind->GetVitalEvent(type, 1)) (void)(e->GetEventDateText() + e->GetEventPlaceText() + e->GetEventNoteText() + e->GetEventCitationsText());
    for (int t = 7; t <= 9; ++t)
      if (auto e = ind->GetLDSEvent(t)) (void)e->GetEventNoteText();
    // Type 6 can occur many times per person, so its own count bounds the loop; types 1 to 4 are
    // asked only for their first event.
    for (std::int32_t n = 1; n <= ind->GetVitalEventCount(6); ++n)
      if (auto e = ind->GetVitalEvent(6, n)) (void)(e->GetEventName() + e->GetEventSecondDateText() + e->GetEventNoteText() + e->GetEventCitationsText());
    for (std::int32_t n = 1; n <= ind->GetWitnessCount(); ++n)
      if (auto w = ind->GetWitness(n)) (void)(w->GetEventDescription() + w->GetEventDateText());
    // The name is null when no name record can be tied to the person, as happens when the person
    // identifiers are garbage.
    if (auto name = ind->GetIndividualName()) (void)(name->GetNameCitationsText() + name->GetNameNoteText());
  }
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f) {
    auto m = c.GetMarriage(f);
    ASSERT_TRUE(m);
    (void)(m->GetMarriageDatePlaceText() + m->GetMarriageNoteText() + m->GetMarriageCitationsText());
    m->SortChildren();
    for (std::int32_t n = 1; n <= m->GetSealingCount(); ++n) (void)m->GetSealing(n)->GetEventDateText();
  }
  for (std::int32_t s = 1; s <= c.GetSourceCount(); ++s)
    if (auto src = c.GetSource(s)) (void)(src->GetSourceDescription() + src->GetSourceTitle() + src->GetSourceAuthor());
  (void)c.GetHeaderInfo();
  WOptions::SetOption(WOptions::TMGTagSent, WOptions::OptionDefault(WOptions::TMGTagSent));
}

// Opens through the chooser and loads: "" on success, else the error text.
std::string OpenAndRead(const std::string& path, std::int32_t* people = nullptr) {
  // The try block spans opening, loading and reading, so an EQMError raised by a late read also
  // comes back as text and fails a caller that expects "".
  try {
    std::string reason;
    auto c = OpenCollectionForFile(path, reason);
    if (!c) return "refused: " + reason;
    if (!c->Open()) return "cancelled";
    c->AfterOpen();
    // Stored before the full read, so the count survives an error there. A refusal, a cancel or an
    // open error leaves the caller's value untouched.
    if (people) *people = c->GetIndividualCount();
    ReadEverything(*c);
    return {};
  } catch (const EQMError& e) {
    return e.Message();
  }
}

TEST(TmgDamage, EverySwitchGivesAClearResult) {
  const TmgProject project = TmgSampleProject(kPeople);
  // A people value of -1 means the load must succeed but its count is not checked, while 0 is
  // checked: a huge record length in table '$' must load with no people, yet in table 'N' all 30
  // must remain.
  struct Case {
    TmgDamage damage;
    char letter;
    bool opens;           // else an open error naming the file
    std::int32_t people;  // when it opens
  } cases[] = {
      {TmgDamage::CountTooLarge, '$', true, kPeople},    {TmgDamage::CountTooLarge, 'G', true, kPeople},
      {TmgDamage::RecordLengthHuge, '$', true, 0},       {TmgDamage::RecordLengthHuge, 'N', true, kPeople},
      {TmgDamage::RecordLengthZero, '$', true, 0},       {TmgDamage::RecordLengthZero, 'F', true, kPeople},
      {TmgDamage::RecordLengthShort, '$', true, -1},     {TmgDamage::RecordLengthShort, 'G', true, kPeople},
      {TmgDamage::NoTerminator, '$', true, 0},           {TmgDamage::NoTerminator, 'E', true, kPeople},
      {TmgDamage::ManyFields, '$', true, -1},            {TmgDamage::ManyFields, 'M', true, kPeople},
      {TmgDamage::MemoBlockBeyond, 'N', true, kPeople},  {TmgDamage::MemoBlockBeyond, 'G', true, kPeople},
      {TmgDamage::MemoLengthBeyond, 'N', true, kPeople}, {TmgDamage::MemoLengthBeyond, 'T', true, kPeople},
      {TmgDamage::GarbageNumbers, '$', true, kPeople},   {TmgDamage::GarbageNumbers, 'F', true, kPeople},
      {TmgDamage::MissingTable, 'U', false, 0},          {TmgDamage::MissingTable, 'W', false, 0},
      {TmgDamage::MissingMemo, 'R', false, 0},           {TmgDamage::EmptyTable, 'G', false, 0},
  };
  for (const Case& c : cases) {
    ScratchDir dir("qmtmgdmg");
    TmgWriteOptions o;
    o.Damage = c.damage;
    o.DamageLetter = c.letter;
    const std::string path = WriteTmgProject(dir.Path().string(), project, o);
    // No case expects -2, so a count that was never stored cannot pass for a real one.
    std::int32_t people = -2;
    const std::string result = OpenAndRead(path, &people);
    const std::string what = std::to_string(static_cast<int>(c.damage)) + " on " + c.letter;
    if (c.opens) {
      EXPECT_EQ(result, "") << what;
      if (c.people >= 0) {
        EXPECT_EQ(people, c.people) << what;
      }
    } else {
      // Among the cases that must not open, only a missing memo is reported under .fpt; a missing
      // or empty table is reported under .dbf.
      const bool memo = c.damage == TmgDamage::MissingMemo;
      EXPECT_NE(result.find(TmgFileBase("family", c.letter) + (memo ? ".fpt" : ".dbf")), std::string::npos)
          << what << ": " << result;
    }
  }
}

// Families still come from the marriage events, but their links must be empty: an unreadable
// number counts as 0, and looking up key 0 gives row 0, meaning nobody.
TEST(TmgDamage, GarbageNumbersLeaveNoLinks) {
  ScratchDir dir("qmtmgdmg");
  TmgWriteOptions o;
  o.Damage = TmgDamage::GarbageNumbers;
  o.DamageLetter = '$';
  WTMGCollection c(WriteTmgProject(dir.Path().string(), TmgSampleProject(kPeople), o));
  ASSERT_TRUE(c.Open());
  // No person identifier reads as a number: no family has a spouse or child.
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f) {
    auto m = c.GetMarriage(f);
    EXPECT_EQ(m->GetHusband() + m->GetWife() + m->GetChildCount(), 0);
  }
  // The person's row still exists, so the individual is returned, but its name is found through
  // the identifier and is therefore null.
  EXPECT_EQ(c.GetIndividual(1)->GetIndividualName(), nullptr);
}

TEST(TmgDamage, TruncationSweep) {
  ScratchDir source("qmtmgcut");
  const std::string project = WriteTmgProject(source.Path().string(), TmgSampleProject(kPeople));
  std::int32_t full = 0;
  // The uncut project must load completely first, otherwise a failure further down could not be
  // blamed on the cut.
  ASSERT_EQ(OpenAndRead(project, &full), "");
  ASSERT_EQ(full, kPeople);
  for (const auto& entry : std::filesystem::directory_iterator(source.Path())) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".tmg") continue;
    const Bytes bytes = ReadBytes(entry.path().string());
    ASSERT_FALSE(bytes.empty()) << name;
    // Gives at most 12 cuts per file: 1000 bytes give a step of 84 and cuts at 0, 84 and so on up
    // to 924. Adding 1 keeps the step above zero for files under 12 bytes, where the loop would
    // otherwise never end.
    const std::size_t step = bytes.size() / 12 + 1;
    for (std::size_t size = 0; size < bytes.size(); size += step) {
      // Each cut works on a fresh copy, so exactly one file is short and the source directory
      // stays unchanged while the outer loop is still walking it.
      ScratchDir dir("qmtmgcut");
      for (const auto& other : std::filesystem::directory_iterator(source.Path()))
        std::filesystem::copy_file(other.path(), dir.Path() / other.path().filename());
      std::filesystem::resize_file(dir.Path() / name, size);
      const std::string result = OpenAndRead((dir.Path() / "family.tmg").string());
      // Only an empty file fails to open; any other cut reads as what is left.
      if (size == 0) EXPECT_NE(result.find(name), std::string::npos) << name;
      else EXPECT_EQ(result, "") << name << " cut at " << size;
    }
  }
}

} // namespace
