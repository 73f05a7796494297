#include "tests/support/fake_collection.h"

#include "model/date.h"
#include "model/settings.h"
#include "model/text_measure.h"

#include <algorithm>

namespace qmtest {

namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos)
    return std::string();
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

FakeEventData MakeEvent(std::int32_t type, std::optional<std::string> date,
                        const std::string& place) {
  FakeEventData event;
  event.Type = type;
  event.Date = std::move(date);
  event.Place = place;
  return event;
}

std::unique_ptr<WDate> MakeDate(const std::optional<std::string>& text) {
  return text ? std::make_unique<WDate>(*text) : nullptr;
}

// --- record objects -----------------------------------------------------------

class FakeSource : public WABSSource {
public:
  explicit FakeSource(const FakeSourceData& data) : Data(data) {}
  std::int32_t GetSourceRepoNumber() override { return Data.Repo; }
  std::string GetSourceAuthor() override { return Data.Author; }
  std::string GetSourceTitle() override { return Data.Title; }
  std::string GetSourcePublication() override { return Data.Publication; }
  std::string GetSourceCallNumber() override { return Data.CallNumber; }
  std::string GetSourceAbbreviation() override { return Data.Abbreviation; }
  std::unique_ptr<WABSNote> GetSourceNote() override {
    return Data.Note ? MakeNote(*Data.Note) : nullptr;
  }
  std::unique_ptr<WABSNote> GetSourceText() override {
    return Data.Text ? MakeNote(*Data.Text) : nullptr;
  }
  std::string GetSourceRecordText() override { return Data.RecordText; }
  bool SourceHasNote() override { return Data.Note.has_value(); }
  bool SourceHasText() override { return Data.Text.has_value(); }
  bool SourceHasRepo() override { return Data.Repo != 0; }

private:
  FakeSourceData Data;
};

class FakeCitation : public WABSCitation {
public:
  FakeCitation(FakeCollection& owner, const FakeCitationData& data) : Owner(owner), Data(data) {}
  std::string GetCitationDetail() override { return Data.Detail; }
  std::unique_ptr<WABSNote> GetCitationNote() override {
    return Data.Note ? MakeNote(*Data.Note) : nullptr;
  }
  std::unique_ptr<WABSSource> GetCitationSource() override { return Owner.GetSource(Data.Source); }

private:
  FakeCollection& Owner;
  FakeCitationData Data;
};

std::unique_ptr<WABSCitation> CitationAt(FakeCollection& owner, const FakeCitations& list,
                                         std::int32_t n) {
  if (n < 1 || n > static_cast<std::int32_t>(list.size()))
    return nullptr;
  const auto& entry = list[static_cast<std::size_t>(n - 1)];
  return entry ? std::make_unique<FakeCitation>(owner, *entry) : nullptr;
}

class FakeName : public WABSName {
public:
  FakeName(FakeCollection& owner, const FakeNameData& data) : Owner(owner), Data(data) {
    CitationCount = static_cast<std::int32_t>(Data.Citations.size());
  }
  std::string GetSurname() override { return Data.Surname; }
  std::string GetGivenName() override { return Data.Given; }
  std::string GetNamePrefix() override { return Data.Prefix; }
  std::string GetNameSuffix() override { return Data.Suffix; }
  std::unique_ptr<WABSCitation> GetNameCitation(std::int32_t n) override {
    return CitationAt(Owner, Data.Citations, n);
  }
  std::unique_ptr<WABSNote> GetNameNote() override {
    return Data.Note ? MakeNote(*Data.Note) : nullptr;
  }

private:
  FakeCollection& Owner;
  FakeNameData Data;
};

class FakePlace : public WABSPlace {
public:
  FakePlace(FakeCollection& owner, const std::string& name, const FakeCitations& citations)
      : Owner(owner), Name(name), Citations(citations) {
    CitationCount = static_cast<std::int32_t>(Citations.size());
  }
  std::string GetPlaceName() override { return Name; }
  std::unique_ptr<WABSCitation> GetPlaceCitation(std::int32_t n) override {
    return CitationAt(Owner, Citations, n);
  }
  std::unique_ptr<WABSNote> GetPlaceNote() override { return nullptr; }

private:
  FakeCollection& Owner;
  std::string Name;
  FakeCitations Citations;
};

// The part every fake event shares; Base is one of the abstract event kinds.
template <class Base> class FakeEvent : public Base {
public:
  FakeEvent(FakeCollection& owner, const FakeEventData& data) : Owner(owner), Data(data) {
    this->CitationCount = static_cast<std::int32_t>(Data.Citations.size());
    this->EventName = Data.Name;
    this->Description = Data.Description;
  }
  void LoadEventDate() override {
    if (!Loaded) {
      this->FirstDate = MakeDate(Data.Date);
      Loaded = true;
    }
  }
  void LoadEventSecondDate() override {
    if (!Data.SecondDate) {
      Base::LoadEventSecondDate();
      return;
    }
    LoadEventDate();
    if (!this->OwnSecondDate)
      this->OwnSecondDate = MakeDate(Data.SecondDate);
  }
  std::unique_ptr<WABSPlace> GetEventPlace() override {
    if (Data.Place.empty())
      return nullptr;
    return std::make_unique<FakePlace>(Owner, Data.Place, Data.PlaceCitations);
  }
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override {
    return CitationAt(Owner, Data.Citations, n);
  }
  bool EventHasNote() override { return Data.Note.has_value(); }
  std::unique_ptr<WABSNote> GetEventNote() override {
    return Data.Note ? MakeNote(*Data.Note) : nullptr;
  }

protected:
  FakeCollection& Owner;
  FakeEventData Data;
  bool Loaded = false;
};

using FakeVitEvent = FakeEvent<WABSVitEvent>;

class FakeLDSEvent : public FakeEvent<WABSLDSEvent> {
public:
  FakeLDSEvent(FakeCollection& owner, const FakeEventData& data) : FakeEvent(owner, data) {
    TempleFlag = data.Temple;
  }
};

class FakeWitness : public WABSWitness {
public:
  explicit FakeWitness(const FakeEventData& data) : Data(data) {}
  void LoadEventDate() override {
    if (!FirstDate)
      FirstDate = MakeDate(Data.Date);
  }
  std::int32_t GetWitnessPrincipal1() override { return Data.Principal1; }
  std::int32_t GetWitnessPrincipal2() override { return Data.Principal2; }

private:
  FakeEventData Data;
};

class FakeIndividual : public WABSIndividual {
public:
  FakeIndividual(FakeCollection& owner, const FakePersonData& data)
      : WABSIndividual(data.Number), Owner(owner), Data(data) {
    WitnessCount = static_cast<std::int32_t>(Data.Witnesses.size());
  }
  void SetIndividualRecord(std::int64_t record) override {
    if (FakePersonData* other = Owner.PersonData(static_cast<std::int32_t>(record))) {
      Data = *other;
      Number = other->Number;
      WitnessCount = static_cast<std::int32_t>(Data.Witnesses.size());
      ChangeDate.reset();
    }
  }
  std::string GetIndividualID() override { return Data.ID; }
  std::string GetCustomID() override { return Data.CustomID; }
  std::string GetAFN() override { return Data.AFN; }
  char GetSex() override { return Data.Sex; }
  WDate* GetCreateDate() override { return nullptr; }
  WDate* GetChangeDate() override {
    if (!ChangeDate)
      ChangeDate = MakeDate(Data.ChangeDate);
    return ChangeDate.get();
  }
  std::unique_ptr<WABSName> GetIndividualName() override {
    return Data.Name ? std::make_unique<FakeName>(Owner, *Data.Name) : nullptr;
  }
  std::int32_t GetVitalEventCount(std::int32_t type) override {
    return static_cast<std::int32_t>(
        std::count_if(Data.Events.begin(), Data.Events.end(),
                      [type](const FakeEventData& e) { return e.Type == type; }));
  }
  std::unique_ptr<WABSVitEvent> GetVitalEvent(std::int32_t type, std::int32_t n) override {
    std::int32_t seen = 0;
    for (const FakeEventData& event : Data.Events)
      if (event.Type == type && ++seen == n)
        return std::make_unique<FakeVitEvent>(Owner, event);
    return nullptr;
  }
  std::unique_ptr<WABSLDSEvent> GetLDSEvent(std::int32_t ordinance) override {
    for (const FakeEventData& event : Data.LDS)
      if (event.Type == ordinance)
        return std::make_unique<FakeLDSEvent>(Owner, event);
    return nullptr;
  }
  std::int32_t GetParentFamilyCount() override {
    return static_cast<std::int32_t>(Data.ParentFamilies.size());
  }
  std::int32_t GetParentFamily(std::int32_t n) override { return At(Data.ParentFamilies, n); }
  bool GetParentFamilyRelations(std::int32_t n, std::int32_t& family,
                                std::int32_t& fatherRelation,
                                std::int32_t& motherRelation) override {
    family = GetParentFamily(n);
    fatherRelation = 1;
    motherRelation = 7;
    if (n >= 1 && static_cast<std::size_t>(n) <= Data.ParentRelations.size()) {
      fatherRelation = Data.ParentRelations[static_cast<std::size_t>(n - 1)].first;
      motherRelation = Data.ParentRelations[static_cast<std::size_t>(n - 1)].second;
    }
    return true;
  }
  std::int32_t GetSpouseFamilyCount() override {
    return static_cast<std::int32_t>(Data.SpouseFamilies.size());
  }
  std::int32_t GetSpouseFamily(std::int32_t n) override { return At(Data.SpouseFamilies, n); }
  std::unique_ptr<WABSWitness> GetWitness(std::int32_t n) override {
    if (n < 1 || n > static_cast<std::int32_t>(Data.Witnesses.size()))
      return nullptr;
    return std::make_unique<FakeWitness>(Data.Witnesses[static_cast<std::size_t>(n - 1)]);
  }
  std::int32_t GetIndividualCitationCount() override {
    return static_cast<std::int32_t>(Data.Citations.size());
  }
  std::unique_ptr<WABSCitation> GetIndividualCitation(std::int32_t n) override {
    return CitationAt(Owner, Data.Citations, n);
  }
  std::unique_ptr<WABSNote> GetIndividualNote() override {
    return Data.Note ? MakeNote(*Data.Note) : nullptr;
  }
  std::string GetIndividualRecordText() override { return Data.RecordText; }

private:
  static std::int32_t At(const std::vector<std::int32_t>& list, std::int32_t n) {
    if (n < 1 || n > static_cast<std::int32_t>(list.size()))
      return 0;
    return list[static_cast<std::size_t>(n - 1)];
  }

  FakeCollection& Owner;
  FakePersonData Data;
  std::unique_ptr<WDate> ChangeDate;
};

class FakeMarriage : public WABSMarriage {
public:
  FakeMarriage(FakeCollection& owner, FakeFamilyData& data)
      : WABSMarriage(data.Number), Owner(owner), Data(data) {
    ChildCount = static_cast<std::int32_t>(Data.Children.size());
    CitationCount = static_cast<std::int32_t>(Data.Citations.size());
  }
  void LoadMarriageDate() override {
    if (!Loaded) {
      MarriageDate = MakeDate(Data.MarriageDate);
      Loaded = true;
    }
  }
  bool HasNoMarriageEvent() override { return Data.NoMarriageEvent; }
  std::int32_t GetHusband() override { return Data.Husband; }
  std::int32_t GetWife() override { return Data.Wife; }
  std::int32_t GetChild(std::int32_t n) override {
    if (n < 1 || n > static_cast<std::int32_t>(Data.Children.size()))
      return 0;
    return Data.Children[static_cast<std::size_t>(n - 1)];
  }
  // Birth order as the readers' link tables give it: dated children by
  // date, undated ones after them in their old order.
  void SortChildren() override {
    ++Data.SortCalls;
    std::stable_sort(Data.Children.begin(), Data.Children.end(),
                     [this](std::int32_t a, std::int32_t b) {
                       return CompareBirth(a, b) < 0;
                     });
  }
  std::int32_t GetSealingCount() override {
    return static_cast<std::int32_t>(Data.Sealings.size());
  }
  std::unique_ptr<WABSLDSEvent> GetSealing(std::int32_t n) override {
    if (n < 1 || n > static_cast<std::int32_t>(Data.Sealings.size()))
      return nullptr;
    return std::make_unique<FakeLDSEvent>(Owner, Data.Sealings[static_cast<std::size_t>(n - 1)]);
  }
  std::string GetMarriagePlaceText() override { return Data.MarriagePlace; }
  std::string GetMarriageRecordText() override { return Data.RecordText; }
  std::unique_ptr<WABSCitation> GetMarriageCitation(std::int32_t n) override {
    return CitationAt(Owner, Data.Citations, n);
  }
  std::unique_ptr<WABSNote> GetMarriageNote() override {
    return Data.Note ? MakeNote(*Data.Note) : nullptr;
  }

private:
  // -1 when a is born before b; undated births sort last.
  int CompareBirth(std::int32_t a, std::int32_t b) {
    std::unique_ptr<WABSIndividual> first = Owner.GetIndividual(a);
    std::unique_ptr<WABSIndividual> second = Owner.GetIndividual(b);
    std::unique_ptr<WABSVitEvent> firstBirth = first ? first->GetVitalEvent(EventBirth, 1) : nullptr;
    std::unique_ptr<WABSVitEvent> secondBirth =
        second ? second->GetVitalEvent(EventBirth, 1) : nullptr;
    const bool firstDated = firstBirth && firstBirth->EventHasDate();
    const bool secondDated = secondBirth && secondBirth->EventHasDate();
    if (!firstDated || !secondDated)
      return firstDated ? -1 : (secondDated ? 1 : 0);
    return firstBirth->GetEventDate()->CompareDate(secondBirth->GetEventDate());
  }

  FakeCollection& Owner;
  FakeFamilyData& Data;
  bool Loaded = false;
};

class FakeAddress : public WABSAddress {
public:
  explicit FakeAddress(const FakeAddressData& data) : Data(data) {}
  std::string GetAddressText() override { return Data.Text; }
  std::string GetAddressLine1() override { return Data.Line1; }
  std::string GetAddressLine2() override { return Data.Line2; }
  std::string GetAddressCity() override { return Data.City; }
  std::string GetAddressState() override { return Data.State; }
  std::string GetAddressPostalCode() override { return Data.PostalCode; }
  std::string GetAddressCountry() override { return Data.Country; }
  std::string GetAddressPhone() override { return Data.Phone; }

private:
  FakeAddressData Data;
};

class FakeRepo : public WABSRepo {
public:
  explicit FakeRepo(const FakeRepoData& data) : Data(data) {}
  std::string GetRepoName() override { return Data.Name; }
  std::unique_ptr<WABSAddress> GetRepoAddress() override {
    return Data.Address ? std::make_unique<FakeAddress>(*Data.Address) : nullptr;
  }

private:
  FakeRepoData Data;
};

template <class T> T* NumberedIn(std::deque<T>& list, std::int32_t n) {
  if (n < 1 || n > static_cast<std::int32_t>(list.size()))
    return nullptr;
  return &list[static_cast<std::size_t>(n - 1)];
}

} // namespace

std::unique_ptr<WABSNote> MakeNote(const Lines& lines) {
  auto note = std::make_unique<WABSNote>();
  for (const std::string& line : lines)
    note->AddNoteLine(line);
  return note;
}

// --- builders ------------------------------------------------------------------

FakeEventData& FakeEventData::Cite(const std::string& detail, std::int32_t source,
                                   std::optional<Lines> note) {
  Citations.push_back(FakeCitationData{detail, std::move(note), source});
  return *this;
}

FakeEventData& FakeEventData::MissingCitation() {
  Citations.push_back(std::nullopt);
  return *this;
}

FakeEventData& FakeEventData::WithNote(const Lines& note) {
  Note = note;
  return *this;
}

FakePersonData& FakePersonData::Born(std::optional<std::string> date, const std::string& place) {
  Events.push_back(MakeEvent(EventBirth, std::move(date), place));
  return *this;
}

FakePersonData& FakePersonData::Christened(std::optional<std::string> date,
                                           const std::string& place) {
  Events.push_back(MakeEvent(EventChristening, std::move(date), place));
  return *this;
}

FakePersonData& FakePersonData::Died(std::optional<std::string> date, const std::string& place) {
  Events.push_back(MakeEvent(EventDeath, std::move(date), place));
  return *this;
}

FakePersonData& FakePersonData::Buried(std::optional<std::string> date, const std::string& place) {
  Events.push_back(MakeEvent(EventBurial, std::move(date), place));
  return *this;
}

FakePersonData& FakePersonData::Other(const std::string& name, std::optional<std::string> date,
                                      const std::string& place) {
  Events.push_back(MakeEvent(EventOther, std::move(date), place));
  Events.back().Name = name;
  return *this;
}

FakePersonData& FakePersonData::Ordinance(std::int32_t kind, std::optional<std::string> date,
                                          const std::string& temple) {
  LDS.push_back(MakeEvent(kind, std::move(date), temple));
  LDS.back().Temple = !temple.empty();
  return *this;
}

FakePersonData& FakePersonData::Witnessed(std::int32_t principal1, std::int32_t principal2,
                                          std::optional<std::string> date) {
  FakeEventData witness = MakeEvent(EventOther, std::move(date), "");
  witness.Principal1 = principal1;
  witness.Principal2 = principal2;
  Witnesses.push_back(witness);
  return *this;
}

FakePersonData& FakePersonData::Cite(const std::string& detail, std::int32_t source,
                                     std::optional<Lines> note) {
  Citations.push_back(FakeCitationData{detail, std::move(note), source});
  return *this;
}

FakePersonData& FakePersonData::MissingCitation() {
  Citations.push_back(std::nullopt);
  return *this;
}

FakePersonData& FakePersonData::WithNote(const Lines& note) {
  Note = note;
  return *this;
}

FakePersonData& FakePersonData::Prefix(const std::string& prefix) {
  NameRecord().Prefix = prefix;
  return *this;
}

FakePersonData& FakePersonData::Suffix(const std::string& suffix) {
  NameRecord().Suffix = suffix;
  return *this;
}

FakePersonData& FakePersonData::Custom(const std::string& customID) {
  CustomID = customID;
  return *this;
}

FakePersonData& FakePersonData::Changed(const std::string& date) {
  ChangeDate = date;
  return *this;
}

FakeEventData& FakePersonData::LastEvent() {
  if (Events.empty())
    Events.push_back(FakeEventData{});
  return Events.back();
}

FakeNameData& FakePersonData::NameRecord() {
  if (!Name)
    Name = FakeNameData{};
  return *Name;
}

FakeFamilyData& FakeFamilyData::Married(std::optional<std::string> date, const std::string& place) {
  MarriageDate = std::move(date);
  MarriagePlace = place;
  return *this;
}

FakeFamilyData& FakeFamilyData::Sealed(std::optional<std::string> date, const std::string& temple) {
  Sealings.push_back(MakeEvent(LDSSealingToSpouse, std::move(date), temple));
  Sealings.back().Temple = !temple.empty();
  return *this;
}

FakeFamilyData& FakeFamilyData::Cite(const std::string& detail, std::int32_t source) {
  Citations.push_back(FakeCitationData{detail, std::nullopt, source});
  return *this;
}

FakeFamilyData& FakeFamilyData::WithNote(const Lines& note) {
  Note = note;
  return *this;
}

FakeFamilyData& FakeFamilyData::Child(std::int32_t individual, std::int32_t fatherRelation,
                                      std::int32_t motherRelation) {
  Children.push_back(individual);
  if (Owner)
    if (FakePersonData* child = Owner->PersonData(individual)) {
      child->ParentRelations.resize(child->ParentFamilies.size(), {1, 7});
      child->ParentFamilies.push_back(Number);
      child->ParentRelations.emplace_back(fatherRelation, motherRelation);
    }
  return *this;
}

// --- the collection --------------------------------------------------------------

FakeCollection::FakeCollection() { FileKind = FileKindGEDCOM; }

FakeCollection::~FakeCollection() = default;

FakePersonData& FakeCollection::Person(const std::string& name, char sex) {
  FakePersonData& person = People.emplace_back();
  person.Number = static_cast<std::int32_t>(People.size());
  person.ID = "I" + std::to_string(person.Number);
  person.Sex = sex;
  if (!name.empty()) {
    FakeNameData& parts = person.NameRecord();
    const auto open = name.find('/');
    if (open == std::string::npos) {
      parts.Given = Trim(name);
    } else {
      parts.Given = Trim(name.substr(0, open));
      const auto close = name.find('/', open + 1);
      parts.Surname = name.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                       : close - open - 1);
      if (close != std::string::npos)
        parts.Suffix = Trim(name.substr(close + 1));
    }
  }
  return person;
}

FakeFamilyData& FakeCollection::Family(std::int32_t husband, std::int32_t wife) {
  FakeFamilyData& family = Families.emplace_back();
  family.Number = static_cast<std::int32_t>(Families.size());
  family.Husband = husband;
  family.Wife = wife;
  family.Owner = this;
  if (FakePersonData* h = PersonData(husband))
    h->SpouseFamilies.push_back(family.Number);
  if (wife != husband)
    if (FakePersonData* w = PersonData(wife))
      w->SpouseFamilies.push_back(family.Number);
  return family;
}

std::int32_t FakeCollection::AddSource(const FakeSourceData& source) {
  Sources.push_back(source);
  return static_cast<std::int32_t>(Sources.size());
}

std::int32_t FakeCollection::AddNote(const Lines& lines) {
  Notes.push_back(lines);
  return static_cast<std::int32_t>(Notes.size());
}

std::int32_t FakeCollection::AddRepo(const std::string& name) { return AddRepo(FakeRepoData{name, {}}); }

std::int32_t FakeCollection::AddRepo(const FakeRepoData& repo) {
  Repos.push_back(repo);
  return static_cast<std::int32_t>(Repos.size());
}

FakePersonData* FakeCollection::PersonData(std::int32_t n) { return NumberedIn(People, n); }

FakeFamilyData* FakeCollection::FamilyData(std::int32_t n) { return NumberedIn(Families, n); }

const FakeSourceData* FakeCollection::SourceData(std::int32_t n) const {
  if (n < 1 || n > static_cast<std::int32_t>(Sources.size()))
    return nullptr;
  return &Sources[static_cast<std::size_t>(n - 1)];
}

std::string FakeCollection::GetFileSizeText() { return "1,024"; }

std::string FakeCollection::GetFileDateText() { return std::string(); }

std::unique_ptr<WABSIndividual> FakeCollection::GetIndividual(std::int32_t n) {
  FakePersonData* person = PersonData(n);
  return person ? std::make_unique<FakeIndividual>(*this, *person) : nullptr;
}

std::unique_ptr<WABSMarriage> FakeCollection::GetMarriage(std::int32_t n) {
  FakeFamilyData* family = FamilyData(n);
  return family ? std::make_unique<FakeMarriage>(*this, *family) : nullptr;
}

namespace {
class FakeSubmitter : public WABSSubmitter {
public:
  explicit FakeSubmitter(FakeSubmitterData data) : Data(std::move(data)) {}
  std::string GetSubmitterName() override { return Data.Name; }
  std::string GetSubmitterAddress1() override { return Data.Address1; }
  std::string GetSubmitterAddress2() override { return Data.Address2; }
  std::string GetSubmitterAddress3() override { return Data.Address3; }
  std::string GetSubmitterCountry() override { return Data.Country; }
  std::string GetSubmitterPhone() override { return Data.Phone; }
  std::string GetSubmitterEmail() override { return Data.Email; }
  std::string GetSubmitterRecordText() override { return {}; }

private:
  FakeSubmitterData Data;
};
} // namespace

std::unique_ptr<WABSSubmitter> FakeCollection::GetSubmitter() {
  return Submitter ? std::make_unique<FakeSubmitter>(*Submitter) : nullptr;
}

std::unique_ptr<WABSNote> FakeCollection::GetNote(std::int32_t n) {
  if (n < 1 || n > static_cast<std::int32_t>(Notes.size()))
    return nullptr;
  return MakeNote(Notes[static_cast<std::size_t>(n - 1)]);
}

std::unique_ptr<WABSSource> FakeCollection::GetSource(std::int32_t n) {
  const FakeSourceData* source = SourceData(n);
  return source ? std::make_unique<FakeSource>(*source) : nullptr;
}

std::unique_ptr<WABSRepo> FakeCollection::GetRepo(std::int32_t n) {
  if (n < 1 || n > static_cast<std::int32_t>(Repos.size()))
    return nullptr;
  return std::make_unique<FakeRepo>(Repos[static_cast<std::size_t>(n - 1)]);
}

std::int32_t FakeCollection::GetIndividualCount() { return static_cast<std::int32_t>(People.size()); }

std::int32_t FakeCollection::GetMarriageCount() { return static_cast<std::int32_t>(Families.size()); }

std::int32_t FakeCollection::GetNoteCount() { return static_cast<std::int32_t>(Notes.size()); }

std::int32_t FakeCollection::GetSourceCount() { return static_cast<std::int32_t>(Sources.size()); }

std::vector<HeaderRec> FakeCollection::GetHeaderInfo() { return HeaderRows; }

std::string FakeCollection::GetHeaderText() { return HeaderText; }

std::string FakeCollection::GetPlaceholderText() { return "N/A"; }

bool FakeCollection::Open() { return OpenResult; }

std::int32_t FakeCollection::FindIndividualByID(const std::string& id) {
  for (const FakePersonData& person : People)
    if (person.ID == id)
      return person.Number;
  return 0;
}

// --- option and host helpers ------------------------------------------------------

ScopedOption::ScopedOption(int option, const std::string& value)
    : Option(option), Previous(WOptions::GetOption(option)) {
  WOptions::SetOption(option, value);
}

ScopedOption::~ScopedOption() { WOptions::SetOption(Option, Previous); }

DefaultNameOptions::DefaultNameOptions()
    : Slash(WOptions::NameSlash, "T"), Upper(WOptions::NameUpper, "F"),
      PreSuf(WOptions::PreSuf, "T"), Flag(WOptions::FNValueFlag, "T"),
      Value(WOptions::FNValue, "1"), AgeCalc(WOptions::AgeCalcCB, "T") {}

// The screen resolution is asked once and cached, so a host with another
// resolution starts and ends with a fresh answer.
FixedHost::FixedHost(WCalendarDay today, int dpi) : TodayValue(today), Dpi(dpi) {
  SetHost(this);
  ResetLargeFontsCache();
}

FixedHost::~FixedHost() {
  SetHost(nullptr);
  ResetLargeFontsCache();
}

} // namespace qmtest
