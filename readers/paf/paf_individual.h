#pragma once
// PAF individuals and names over the individual record (PAF 3 and 4 share
// one layout, PAF 4 adds an extension record; PAF 5 has its own). Lists
// (parent links, spouse families, citations, additional events) are read
// on first use and kept; every walk stops at a repeated link and at its cap.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/individual.h"
#include "readers/paf/paf_records.h"

class WPAFCollection;

class WPAFIndividual : public WABSIndividual {
public:
  // record: the file offset of the individual record (0: none).
  WPAFIndividual(WPAFCollection& collection, std::int64_t record, std::int32_t rin);
  // Appends the parent and spouse families of the individual record at
  // `record` (0: none) exactly as its object gives them, without making one.
  static void AppendFamiliesOf(WPAFCollection& collection, std::int64_t record, std::int32_t rin,
                               std::vector<std::int32_t>& parentFamilies, std::vector<std::int32_t>& spouseFamilies);
  ~WPAFIndividual() override;

  void SetIndividualRecord(std::int64_t record) override;
  std::string GetIndividualID() override { return std::to_string(rin_); }
  std::string GetCustomID() override;
  std::string GetAFN() override;
  char GetSex() override;
  WDate* GetCreateDate() override;
  WDate* GetChangeDate() override;
  std::unique_ptr<WABSName> GetIndividualName() override;
  std::int32_t GetVitalEventCount(std::int32_t type) override;
  std::unique_ptr<WABSVitEvent> GetVitalEvent(std::int32_t type, std::int32_t n) override;
  std::unique_ptr<WABSLDSEvent> GetLDSEvent(std::int32_t ordinance) override;
  std::int32_t GetParentFamilyCount() override;
  std::int32_t GetParentFamily(std::int32_t n) override;
  bool GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& fatherRelation,
                                std::int32_t& motherRelation) override;
  std::int32_t GetSpouseFamilyCount() override;
  std::int32_t GetSpouseFamily(std::int32_t n) override;
  bool HasNoParents() override;
  bool HasNoSpouseFamily() override;
  std::int32_t GetIndividualCitationCount() override;
  std::unique_ptr<WABSCitation> GetIndividualCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetIndividualNote() override;
  std::string GetIndividualRecordText() override { return {}; }

  void LoadOtherEvents();
  std::unique_ptr<WABSVitEvent> MakeVitalEvent(std::int64_t block);
  std::unique_ptr<WABSLDSEvent> MakeLDSEvent(std::int64_t block);
  std::unique_ptr<WABSVitEvent> GetOtherEvent(std::int32_t n);
  // The PAF 5 identifier text of a kind (10 AFN, 11 custom ID).
  std::string FindFactText(std::uint8_t kind);

private:
  std::unique_ptr<WDate> SecondsDate(std::int64_t at);
  void LoadParentFamilies();

  WPAFCollection& coll_;
  std::int32_t rin_;
  bool v5_;
  std::int64_t record_ = 0;
  std::int64_t extension_ = 0; // PAF 4
  bool spousesLoaded_ = false;
  std::vector<std::int32_t> spouseFamilies_;
  bool datesLoaded_ = false;
  std::unique_ptr<WDate> createDate_, changeDate_;
  WPAFCitationList citations_;
  bool parentsLoaded_ = false;
  std::vector<std::int32_t> parentLinks_;
  bool eventsLoaded_ = false;
  std::vector<std::int64_t> otherEvents_;
};

class WPAFName : public WABSName {
public:
  WPAFName(WPAFCollection& collection, std::int64_t record, std::int64_t extension);
  std::string GetSurname() override;
  std::string GetGivenName() override;
  std::string GetNamePrefix() override;
  std::string GetNameSuffix() override;
  std::unique_ptr<WABSCitation> GetNameCitation(std::int32_t) override { return nullptr; }
  std::unique_ptr<WABSNote> GetNameNote() override { return nullptr; }

private:
  void SplitPaf5Name();
  WPAFCollection& coll_;
  std::int64_t record_;
  std::int64_t extension_;
  bool split_ = false;
  std::string given_, surname_, suffix_;
};
