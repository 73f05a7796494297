#pragma once
// A small in-memory collection for tests: people and families declared in a
// few lines, read back through the abstract model exactly as a reader's
// records would be.
//
//   qmtest::FakeCollection c;
//   auto& john = c.Person("John /Smith/", 'M').Born("1 JAN 1900", "Leeds");
//   auto& mary = c.Person("Mary /Jones/", 'F');
//   c.Family(john.Number, mary.Number).Married("1925", "York")
//       .Child(c.Person("Ann /Smith/", 'F').Born("1926").Number);
//
// Numbers are 1-based in declaration order. Links may name records that do
// not exist (damaged files); the collection then answers null for them.
#include "model/collection.h"
#include "model/host.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qmtest {

using Lines = std::vector<std::string>;

class FakeCollection;

struct FakeCitationData {
  std::string Detail;
  std::optional<Lines> Note;
  std::int32_t Source = 0; // source number, 0 none
};

// A citation list; an empty optional is a citation the reader cannot fetch.
using FakeCitations = std::vector<std::optional<FakeCitationData>>;

struct FakeEventData {
  std::int32_t Type = 0;
  // No value: the event has no date object; "" : a date object without text.
  std::optional<std::string> Date;
  // No second date of its own: the first date is shared.
  std::optional<std::string> SecondDate;
  std::string Place; // empty: no place record
  std::string Name;
  std::string Description;
  FakeCitations Citations;
  FakeCitations PlaceCitations;
  std::optional<Lines> Note;
  bool Temple = false;              // LDS ordinances
  std::int32_t Principal1 = 0;      // witnesses
  std::int32_t Principal2 = 0;

  FakeEventData& Cite(const std::string& detail, std::int32_t source = 0,
                      std::optional<Lines> note = std::nullopt);
  FakeEventData& MissingCitation();
  FakeEventData& WithNote(const Lines& note);
};

struct FakeNameData {
  std::string Given, Surname, Prefix, Suffix;
  FakeCitations Citations;
  std::optional<Lines> Note;
};

struct FakePersonData {
  std::int32_t Number = 0;
  std::string ID; // the file's ID; "I<number>" unless set
  std::string CustomID;
  std::string AFN;
  char Sex = 'U';
  std::optional<FakeNameData> Name;
  std::vector<FakeEventData> Events; // vital and other events, in file order
  std::vector<FakeEventData> LDS;    // ordinances (Type 7, 8, 9)
  std::vector<FakeEventData> Witnesses;
  std::vector<std::int32_t> ParentFamilies;
  // The father's and mother's relation in each parent family, in the same
  // order; a family without an entry is a natural one (Father, Mother).
  std::vector<std::pair<std::int32_t, std::int32_t>> ParentRelations;
  std::vector<std::int32_t> SpouseFamilies;
  FakeCitations Citations;
  std::optional<Lines> Note;
  std::optional<std::string> ChangeDate;
  std::string RecordText;

  FakePersonData& Born(std::optional<std::string> date, const std::string& place = "");
  FakePersonData& Christened(std::optional<std::string> date, const std::string& place = "");
  FakePersonData& Died(std::optional<std::string> date, const std::string& place = "");
  FakePersonData& Buried(std::optional<std::string> date, const std::string& place = "");
  // An "other" event (type 6) with its name.
  FakePersonData& Other(const std::string& name, std::optional<std::string> date,
                        const std::string& place = "");
  FakePersonData& Ordinance(std::int32_t kind, std::optional<std::string> date,
                            const std::string& temple = "");
  FakePersonData& Witnessed(std::int32_t principal1, std::int32_t principal2 = 0,
                            std::optional<std::string> date = std::nullopt);
  FakePersonData& Cite(const std::string& detail, std::int32_t source = 0,
                       std::optional<Lines> note = std::nullopt);
  FakePersonData& MissingCitation();
  FakePersonData& WithNote(const Lines& note);
  FakePersonData& Prefix(const std::string& prefix);
  FakePersonData& Suffix(const std::string& suffix);
  FakePersonData& Custom(const std::string& customID);
  FakePersonData& Changed(const std::string& date);
  // The event added last (to add citations or notes to it).
  FakeEventData& LastEvent();
  FakeNameData& NameRecord(); // creates an empty name when there is none
};

struct FakeFamilyData {
  std::int32_t Number = 0;
  std::int32_t Husband = 0;
  std::int32_t Wife = 0;
  std::vector<std::int32_t> Children;
  std::optional<std::string> MarriageDate;
  std::string MarriagePlace;
  bool NoMarriageEvent = false; // the file holds no marriage event for the family
  std::vector<FakeEventData> Sealings;
  FakeCitations Citations;
  std::optional<Lines> Note;
  std::string RecordText;
  std::int32_t SortCalls = 0;

  FakeFamilyData& Married(std::optional<std::string> date, const std::string& place = "");
  FakeFamilyData& Sealed(std::optional<std::string> date, const std::string& temple = "");
  FakeFamilyData& Cite(const std::string& detail, std::int32_t source = 0);
  FakeFamilyData& WithNote(const Lines& note);
  // Adds the child and links the family as the child's parent family, with
  // the father's and mother's relation types (natural by default).
  FakeFamilyData& Child(std::int32_t individual, std::int32_t fatherRelation = 1,
                        std::int32_t motherRelation = 7);

  FakeCollection* Owner = nullptr; // the collection that made the family
};

struct FakeSourceData {
  std::string Author, Title, Publication, CallNumber, Abbreviation;
  std::optional<Lines> Note;
  std::optional<Lines> Text;
  std::int32_t Repo = 0;
  std::string RecordText;
};

struct FakeAddressData {
  std::string Text, Line1, Line2, City, State, PostalCode, Country, Phone;
};

struct FakeSubmitterData {
  std::string Name, Address1, Address2, Address3, Country, Phone, Email;
};

struct FakeRepoData {
  std::string Name;
  std::optional<FakeAddressData> Address;
};

class FakeCollection : public WABSCollection {
public:
  FakeCollection();
  ~FakeCollection() override;

  // "Given /Surname/ Suffix" as GEDCOM writes names; "" gives no name.
  FakePersonData& Person(const std::string& name = "", char sex = 'U');
  // Links the family into the spouses' spouse families (when they exist).
  FakeFamilyData& Family(std::int32_t husband, std::int32_t wife);
  std::int32_t AddSource(const FakeSourceData& source);
  std::int32_t AddNote(const Lines& lines);
  std::int32_t AddRepo(const std::string& name);
  std::int32_t AddRepo(const FakeRepoData& repo);

  FakePersonData* PersonData(std::int32_t n);
  FakeFamilyData* FamilyData(std::int32_t n);
  const FakeSourceData* SourceData(std::int32_t n) const;

  std::vector<HeaderRec> HeaderRows;
  std::string HeaderText;
  std::optional<FakeSubmitterData> Submitter; // none: the file has no submitter
  bool OpenResult = true;
  std::uint8_t& Kind() { return FileKind; }

  std::string GetFileSizeText() override;
  std::string GetFileDateText() override;
  std::unique_ptr<WABSIndividual> GetIndividual(std::int32_t n) override;
  std::unique_ptr<WABSMarriage> GetMarriage(std::int32_t n) override;
  std::unique_ptr<WABSSubmitter> GetSubmitter() override;
  std::unique_ptr<WABSNote> GetNote(std::int32_t n) override;
  std::unique_ptr<WABSSource> GetSource(std::int32_t n) override;
  std::unique_ptr<WABSRepo> GetRepo(std::int32_t n) override;
  std::int32_t GetIndividualCount() override;
  std::int32_t GetMarriageCount() override;
  std::int32_t GetNoteCount() override;
  std::int32_t GetSourceCount() override;
  std::vector<HeaderRec> GetHeaderInfo() override;
  std::string GetHeaderText() override;
  std::string GetPlaceholderText() override;
  bool Open() override;
  std::int32_t FindIndividualByID(const std::string& id) override;

private:
  std::deque<FakePersonData> People;
  std::deque<FakeFamilyData> Families;
  std::vector<FakeSourceData> Sources;
  std::vector<Lines> Notes;
  std::vector<FakeRepoData> Repos;
};

// A note record built from lines.
std::unique_ptr<WABSNote> MakeNote(const Lines& lines);

// Sets an option for the lifetime of the object and restores it afterwards.
class ScopedOption {
public:
  ScopedOption(int option, const std::string& value);
  ~ScopedOption();
  ScopedOption(const ScopedOption&) = delete;
  ScopedOption& operator=(const ScopedOption&) = delete;

private:
  int Option;
  std::string Previous;
};

// The name and age options at their defaults, whatever an ini file says.
class DefaultNameOptions {
public:
  DefaultNameOptions();

private:
  ScopedOption Slash, Upper, PreSuf, Flag, Value, AgeCalc;
};

// A host whose today and screen resolution the test chooses; installed for
// the lifetime of the object.
class FixedHost : public WHost {
public:
  explicit FixedHost(WCalendarDay today = {2000, 6, 15}, int dpi = 96);
  ~FixedHost() override;
  WCalendarDay Today() const override { return TodayValue; }
  int ScreenPixelsPerInch() const override { return Dpi; }

  WCalendarDay TodayValue;
  int Dpi;
};

} // namespace qmtest
