/*
 * Presents the rows of a TMG data set through the general record model, so callers can walk it
 * without knowing its tables. An individual or a family is the entry point: it leads to events,
 * names and witnesses, events and names lead to citations and notes, and a citation leads to its
 * source. Children come back in a unique_ptr and belong to the caller, while the collection is
 * only referred to and is shared by all of them. Lists that take a table search are kept behind a
 * flag in the object that needs them, so two objects on the same row each gather their own.
 */
#pragma once
// The record objects a TMG collection hands out, reading its tables on
// demand: individuals (their name, prime events, other events and
// witnesses), families, events, name events, witnesses, names, places,
// sources, citations, notes and the (empty) submitter. Like every record of
// the model they are short-lived and must not outlive the collection.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/individual.h"
#include "model/marriage.h"
#include "model/records.h"
#include "readers/ind_links.h"

// Forward declarations are enough because the header uses these types only by pointer, by
// reference or inside a unique_ptr. Code that touches their members has to include their full
// definitions.
class WTMGCollection;
struct WTMGPrimeRecord;
class WTMGDate;

// A note made from a text: split at every CR into lines, every LF removed
// from each line (a break at the very end makes no extra line).
class WTMGNote : public WABSNote {
public:
  // For "a\r\nb\r" the note gets the two lines "a" and "b". An LF without a CR is no break, so
  // "a\nb" becomes the single line "ab".
  WTMGNote() = default;
  explicit WTMGNote(const std::string& text) { AddText(text); }
  void AddText(const std::string& text);
};

// The dashed line and label that put a sentence under a note.
extern const char* const TMGSentenceRuleText;

class WTMGIndividual : public WLinkedIndividual {
public:
  WTMGIndividual(WTMGCollection& collection, std::int32_t n);
  // Must be defined where WTMGDate is a complete type, because destroying changeDate_ deletes one.
  // An inline or defaulted destructor here would not compile for users that see only the forward
  // declaration.
  ~WTMGIndividual() override;

  void SetIndividualRecord(std::int64_t record) override;
  // The same number that GetPersonID returns, written out as decimal text.
  std::string GetIndividualID() override { return std::to_string(perNo_); }
  std::string GetCustomID() override;
  std::string GetAFN() override { return {}; }
  char GetSex() override;
  WDate* GetCreateDate() override { return nullptr; }
  WDate* GetChangeDate() override;
  std::unique_ptr<WABSName> GetIndividualName() override;
  std::int32_t GetVitalEventCount(std::int32_t type) override;
  std::unique_ptr<WABSVitEvent> GetVitalEvent(std::int32_t type, std::int32_t n) override;
  std::unique_ptr<WABSLDSEvent> GetLDSEvent(std::int32_t ordinance) override;
  bool GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& fatherRelation,
                                std::int32_t& motherRelation) override;
  std::int32_t GetWitnessCount() override;
  std::unique_ptr<WABSWitness> GetWitness(std::int32_t n) override;
  bool IsLiving(std::int32_t ageLimit) override;
  // Nothing is cited or noted on the person itself; citations and notes hang on the names and
  // events. The zero count and the null results here and below have to stay in agreement, since a
  // caller may loop on the count.
  std::int32_t GetIndividualCitationCount() override { return 0; }
  std::unique_ptr<WABSCitation> GetIndividualCitation(std::int32_t) override { return nullptr; }
  std::unique_ptr<WABSNote> GetIndividualNote() override { return nullptr; }
  std::string GetIndividualRecordText() override { return {}; }

  std::int32_t GetPersonID() const { return perNo_; }
  // The chosen name row, 0 when none.
  std::int32_t ChosenNameRow();

protected:
  const WIndLinks* Links() override;

private:
  void ChooseName();
  void WalkNames(std::vector<std::int32_t>* others);
  // Fills the prime record on first need; null without one.
  WTMGPrimeRecord* Prime();
  void GatherOtherEvents();
  void GatherWitnesses();

  WTMGCollection& coll_;
  std::int32_t perNo_ = 0;
  // -1 means that no choice has been made yet, which must stay distinct from 0, the answer for a
  // person without a name row.
  std::int32_t nameRow_ = -1;
  std::int32_t otherNames_ = 0;
  bool othersGathered_ = false;
  // Entries come from two different tables and carry no mark of their own, so only the position
  // tells a name row from an event row. Adding a name row after the first event row would make it
  // be read as an event.
  std::vector<std::int32_t> others_; // other name rows first, then other event rows
  bool witnessesGathered_ = false;
  std::vector<std::int32_t> witnesses_;
  // Owned by the individual, so a date pointer obtained from it is dead once the individual is
  // destroyed.
  std::unique_ptr<WTMGDate> changeDate_;
};

// The prime events chosen for a person (filled when still -1).
void FillPrimeEvents(const WTMGCollection& collection, std::int32_t person, WTMGPrimeRecord& record);

class WTMGVitEvent : public WABSVitEvent {
public:
  WTMGVitEvent(WTMGCollection& collection, std::int32_t eventRow, std::int32_t tagType);
  void LoadEventDate() override;
  void LoadEventSecondDate() override;
  std::unique_ptr<WABSPlace> GetEventPlace() override;
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  // Builds the whole note just to test for it and then drops it. A caller that wants the text as
  // well does better to call GetEventNote once and check for null.
  bool EventHasNote() override { return GetEventNote() != nullptr; }
  std::unique_ptr<WABSNote> GetEventNote() override;

private:
  WTMGCollection& coll_;
  std::int32_t row_;
  std::int32_t tag_;
  std::vector<std::int32_t> citations_;
};

// Keeps no list of citation rows, unlike the other event classes here, which is why it overrides
// the citation count as well as the access by number.
class WTMGLDSEvent : public WABSLDSEvent {
public:
  WTMGLDSEvent(WTMGCollection& collection, std::int32_t eventRow, std::int32_t tagType);
  void LoadEventDate() override;
  std::unique_ptr<WABSPlace> GetEventPlace() override;
  std::int32_t GetEventCitationCount() override;
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  bool EventHasNote() override { return GetEventNote() != nullptr; }
  std::unique_ptr<WABSNote> GetEventNote() override;

private:
  WTMGCollection& coll_;
  std::int32_t row_;
  std::int32_t tag_;
};

// A further name of a person, shown as one of the person's other events.
class WTMGNameEvent : public WABSVitEvent {
public:
  WTMGNameEvent(WTMGCollection& collection, std::int32_t nameRow, std::int32_t tagType, std::int32_t individual);
  void LoadEventDate() override;
  // A name row has no place; WTMGNameSent likewise leaves the place variables of a name's sentence
  // empty.
  std::unique_ptr<WABSPlace> GetEventPlace() override { return nullptr; }
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  bool EventHasNote() override { return GetEventNote() != nullptr; }
  std::unique_ptr<WABSNote> GetEventNote() override;
  std::string GetFullNameText() const { return fullName_; }

private:
  WTMGCollection& coll_;
  std::int32_t row_;
  std::int32_t tag_;
  std::int32_t individual_;
  std::string fullName_;
  std::vector<std::int32_t> citations_;
};

class WTMGWitness : public WABSWitness {
public:
  WTMGWitness(WTMGCollection& collection, std::int32_t witnessRow);
  void LoadEventDate() override;
  void LoadEventSecondDate() override;
  std::string GetEventDescription() override;
  std::int32_t GetWitnessPrincipal1() override;
  std::int32_t GetWitnessPrincipal2() override;

private:
  void Resolve();
  WTMGCollection& coll_;
  std::int32_t row_;
  // Needed because 0 in the four fields below can mean either not looked up yet or looked up and
  // not found. Code that reads those fields has to go through Resolve first.
  bool resolved_ = false;
  std::int32_t event_ = 0;
  std::int32_t tag_ = 0;
  std::int32_t principal1_ = 0;
  std::int32_t principal2_ = 0;
};

class WTMGMarriage : public WABSMarriage {
public:
  // Room for the sealings of one family.
  static constexpr std::size_t MaxSealings = 100;
  WTMGMarriage(WTMGCollection& collection, std::int32_t family);
  void LoadMarriageDate() override;
  void LoadMarriageSecondDate() override;
  std::int32_t GetHusband() override;
  std::int32_t GetWife() override;
  std::int32_t GetChild(std::int32_t n) override;
  void SortChildren() override;
  // A family can exist through its members alone. Zero or a negative event_ means it has no
  // marriage event, so date, place, citations and note have no event row to come from.
  bool HasNoMarriageEvent() override { return event_ <= 0; }
  std::int32_t GetSealingCount() override;
  std::unique_ptr<WABSLDSEvent> GetSealing(std::int32_t n) override;
  std::string GetMarriagePlaceText() override;
  std::string GetMarriageRecordText() override { return {}; }
  std::unique_ptr<WABSCitation> GetMarriageCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetMarriageNote() override;

private:
  void GatherSealings();
  WTMGCollection& coll_;
  std::int32_t event_ = 0;
  std::vector<std::int32_t> citations_;
  // Tells an empty sealings_ that was already gathered from one that was not, so a family without
  // sealings is not searched again.
  bool sealingsGathered_ = false;
  std::vector<std::int32_t> sealings_;
};

class WTMGName : public WABSName {
public:
  // collection may be null: a name with empty texts.
  WTMGName(WTMGCollection* collection, std::int32_t nameRow);
  // The getters return copies of texts held in the object, so a returned string stays usable after
  // the name is gone.
  std::string GetSurname() override { return surname_; }
  std::string GetGivenName() override { return given_; }
  std::string GetNamePrefix() override { return prefix_; }
  std::string GetNameSuffix() override { return suffix_; }
  std::unique_ptr<WABSCitation> GetNameCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetNameNote() override;

private:
  WTMGCollection* coll_;
  std::int32_t row_;
  std::string surname_, given_, prefix_, suffix_;
  std::vector<std::int32_t> citations_;
};

// Keeps only its finished text and no reference to the collection, which is why the constructor
// can take a const one.
class WTMGPlace : public WABSPlace {
public:
  WTMGPlace(const WTMGCollection& collection, std::int32_t placeNumber);
  std::string GetPlaceName() override { return text_; }
  std::unique_ptr<WABSCitation> GetPlaceCitation(std::int32_t) override { return nullptr; }
  std::unique_ptr<WABSNote> GetPlaceNote() override { return nullptr; }

private:
  std::string text_;
};

class WTMGSource : public WABSSource {
public:
  // On a row of the master sources table.
  WTMGSource(WTMGCollection& collection, std::int32_t row);
  // On a MAJNUM identifier.
  static std::unique_ptr<WTMGSource> FromID(WTMGCollection& collection, std::int32_t id);

  std::int32_t GetSourceRepoNumber() override { return 0; }
  // Author and publication are picked by fixed position from the source's value list, so these
  // numbers depend on the order in which that list is stored.
  std::string GetSourceAuthor() override { return Value(6); }
  std::string GetSourceTitle() override;
  std::string GetSourcePublication() override { return Value(15); }
  std::string GetSourceCallNumber() override { return {}; }
  std::string GetSourceAbbreviation() override;
  std::unique_ptr<WABSNote> GetSourceNote() override { return nullptr; }
  std::unique_ptr<WABSNote> GetSourceText() override;
  std::string GetSourceRecordText() override { return {}; }
  std::unique_ptr<WABSNote> GetSourceDescriptionNote() override;
  bool SourceHasNote() override { return false; }
  bool SourceHasText() override;
  bool SourceHasRepo() override { return false; }
  std::string GetSourceDescription() override;
  // Returns a reference into this source; copy the text if it has to outlive the object.
  const std::string& GetTemplate() const { return template_; }

private:
  std::string Value(std::size_t n) const;
  WTMGCollection& coll_;
  std::int32_t row_;
  std::string info_;
  std::vector<std::string> values_;
  std::string template_;
};

class WTMGCitation : public WABSCitation {
public:
  // Stores the reference and the row and reads no table, so making a citation costs nothing until
  // its note or source is asked for.
  WTMGCitation(WTMGCollection& collection, std::int32_t row) : coll_(collection), row_(row) {}
  std::string GetCitationDetail() override { return {}; }
  std::unique_ptr<WABSNote> GetCitationNote() override;
  std::unique_ptr<WABSSource> GetCitationSource() override;

private:
  WTMGCollection& coll_;
  std::int32_t row_;
};

// Holds no state and needs no collection; every field is an empty string, so callers can print it
// without a special case.
class WTMGSubmitter : public WABSSubmitter {
public:
  std::string GetSubmitterName() override { return {}; }
  std::string GetSubmitterAddress1() override { return {}; }
  std::string GetSubmitterAddress2() override { return {}; }
  std::string GetSubmitterAddress3() override { return {}; }
  std::string GetSubmitterCountry() override { return {}; }
  std::string GetSubmitterPhone() override { return {}; }
  std::string GetSubmitterEmail() override { return {}; }
  std::string GetSubmitterRecordText() override { return {}; }
};
