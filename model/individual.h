#pragma once
// The abstract individual that every reader implements: names, events,
// parents and spouse families of one person. The non-virtual helpers (display
// names, "date, place" texts, ages, source and note tests, LDS texts) are
// shared by all views, columns, rules and reports.
//
// Record objects a reader hands out are new and owned by the caller; dates
// (GetCreateDate, GetChangeDate) stay owned by the individual.
#include "model/records.h"

#include <cstdint>
#include <memory>
#include <string>

class WDateDiff;

class WABSIndividual : public WABSCollectionItem {
public:
  explicit WABSIndividual(std::int32_t number);
  ~WABSIndividual() override;

  // Forget what the last parse of the record found.
  virtual void ClearIndividualCache();
  // Hook for a reader's own clean-up; every reader leaves it empty.
  virtual void ReleaseIndividual();
  // Binds the object to a record (the individual number or a record offset,
  // as the reader defines) and drops cached values.
  virtual void SetIndividualRecord(std::int64_t record) = 0;
  // The record's ID as the file shows it.
  virtual std::string GetIndividualID() = 0;
  // The user's own ID of the individual.
  virtual std::string GetCustomID() = 0;
  // Ancestral File Number.
  virtual std::string GetAFN() = 0;
  // 'M', 'F' or 'U'.
  virtual char GetSex() = 0;
  // Owned by the individual; null when the file has none.
  virtual WDate* GetCreateDate() = 0;
  virtual WDate* GetChangeDate() = 0;
  virtual std::unique_ptr<WABSName> GetIndividualName() = 0;
  // Events of a type (1 birth, 2 death, 3 christening, 4 burial, 6 other).
  virtual std::int32_t GetVitalEventCount(std::int32_t type) = 0;
  virtual std::unique_ptr<WABSVitEvent> GetVitalEvent(std::int32_t type, std::int32_t n) = 0;
  // Ordinance 7 baptism, 8 endowment, 9 sealing to parents.
  virtual std::unique_ptr<WABSLDSEvent> GetLDSEvent(std::int32_t ordinance) = 0;
  virtual std::int32_t GetParentFamilyCount() = 0;
  // The family number of the n-th family in which the individual is a child.
  virtual std::int32_t GetParentFamily(std::int32_t n) = 0;
  // Relations are indexes into the relationship-type names of the collection.
  virtual bool GetParentFamilyRelations(std::int32_t n, std::int32_t& family,
                                        std::int32_t& fatherRelation,
                                        std::int32_t& motherRelation) = 0;
  virtual std::int32_t GetSpouseFamilyCount() = 0;
  virtual std::int32_t GetSpouseFamily(std::int32_t n) = 0;
  virtual std::int32_t GetWitnessCount();
  virtual std::unique_ptr<WABSWitness> GetWitness(std::int32_t n);
  // Born with a date, no dated death or burial, younger than the limit.
  virtual bool IsLiving(std::int32_t ageLimit);
  virtual bool HasNoParents();
  virtual bool HasNoSpouseFamily();
  virtual std::int32_t GetIndividualCitationCount() = 0;
  virtual std::unique_ptr<WABSCitation> GetIndividualCitation(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSNote> GetIndividualNote() = 0;
  // The raw text of the individual's record.
  virtual std::string GetIndividualRecordText() = 0;

  std::string GetGivenNameText();
  std::string GetSurnameText();
  std::string GetFullNameText(bool withPrefixSuffix);
  // The name views, lists and reports show: the full name and, when option
  // FNValueFlag is on, the number, custom ID or file ID that FNValue picks.
  std::string GetDisplayName();
  std::string GetNameBirthDeathText();
  // "date, place" of an event (the ", " always); empty without the event.
  std::string GetVitalDatePlaceText(std::int32_t type, std::int32_t n);
  std::string GetVitalPlaceText(std::int32_t type, std::int32_t n);
  std::string GetVitalDateText(std::int32_t type, std::int32_t n);
  bool VitalHasDate(std::int32_t type, std::int32_t n);
  std::int32_t GetVitalYear(std::int32_t type, std::int32_t n);
  std::string GetVitalQualifierLetter(std::int32_t type, std::int32_t n);
  bool HasLDSEvent(std::int32_t ordinance);
  std::string GetLDSDateText(std::int32_t ordinance);
  // The ordinance's place, or "Live" when asked for and no temple is named.
  std::string GetLDSTempleText(std::int32_t ordinance, bool live);
  std::string GetIndividualCitationsText();
  std::string GetIndividualNoteText();
  std::string GetChangeDateText();
  // The difference from birth (or christening) to death (or burial, or
  // today). substitute: a christening or burial date stood in; suffix: "?"
  // when today was used. Null when no age can be computed.
  std::unique_ptr<WDateDiff> GetAgeDifference(bool& substitute, std::string& suffix);
  // Such as "~50?" or "[73]"; empty when no age or over 110 years.
  std::string GetAgeText();
  // Whole years, -1 when no age can be computed.
  std::int32_t GetAgeYears();
  bool IndividualHasSource();
  bool IndividualHasNote();

protected:
  std::int32_t WitnessCount = 0;
};
