#pragma once
// GEDCOM individuals and families. Each object is bound to one record of the
// mapped file and answers by walking that record's lines; family relations
// come from the link tables the load built. The collection makes them on
// request and must outlive them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/marriage.h"
#include "readers/ind_links.h"

class WGEDCollection;
class WGEDTextMMF;
struct WGEDIndEntry;

// Fills the entry of a not yet visited individual from its record's lines,
// as the individual object's first visit would, where every line of the
// record reads plainly and each line the entry keeps lies within its
// distance; false, the entry untouched, for the object to walk the record.
bool FillGedEntry(const WGEDTextMMF& text, const char* record, WGEDIndEntry& entry);

class WGEDIndividual : public WLinkedIndividual {
public:
  WGEDIndividual(WGEDCollection& collection, WGEDIndEntry& entry, const char* record, std::int32_t number);
  ~WGEDIndividual() override;

  void ClearIndividualCache() override;
  void ReleaseIndividual() override {}
  void SetIndividualRecord(std::int64_t record) override;
  std::string GetIndividualID() override;
  std::string GetCustomID() override;
  std::string GetAFN() override;
  char GetSex() override;
  WDate* GetCreateDate() override { return nullptr; }
  WDate* GetChangeDate() override;
  std::unique_ptr<WABSName> GetIndividualName() override;
  std::int32_t GetVitalEventCount(std::int32_t type) override;
  std::unique_ptr<WABSVitEvent> GetVitalEvent(std::int32_t type, std::int32_t n) override;
  std::unique_ptr<WABSLDSEvent> GetLDSEvent(std::int32_t ordinance) override;
  bool GetParentFamilyRelations(std::int32_t n, std::int32_t& family, std::int32_t& fatherRelation,
                                std::int32_t& motherRelation) override;
  std::int32_t GetIndividualCitationCount() override;
  std::unique_ptr<WABSCitation> GetIndividualCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetIndividualNote() override;
  std::string GetIndividualRecordText() override;
  // The note and source records the record points to (island export).
  bool GetIndividualNoteSourceRefs(std::vector<std::int32_t>& sources, std::size_t sourceCapacity,
                                   std::vector<std::int32_t>& notes, std::size_t noteCapacity);

protected:
  const WIndLinks* Links() override;

private:
  // Lines of the record the frequent questions start from.
  struct Lines {
    const char *Name = nullptr, *AfnValue = nullptr, *Note = nullptr, *Birt = nullptr, *Chr = nullptr,
               *Deat = nullptr, *Buri = nullptr, *Chan = nullptr, *Bapl = nullptr, *Endl = nullptr,
               *Slgc = nullptr;
  };
  void FillLines();
  void GatherCitations();
  void GatherOtherEvents();

  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  WGEDIndEntry& entry_;
  const char* record_;
  Lines lines_;
  bool citationsGathered_ = false;
  std::vector<const char*> citations_;
  bool eventsGathered_ = false;
  std::vector<const char*> otherEvents_;
  bool changeDateRead_ = false;
  std::unique_ptr<WDate> changeDate_;
};

class WGEDMarriage : public WABSMarriage {
public:
  // Raises EIndexError for a family number outside 1..count.
  WGEDMarriage(WGEDCollection& collection, std::int32_t number, const char* record);
  ~WGEDMarriage() override;

  void LoadMarriageDate() override;
  std::int32_t GetHusband() override;
  std::int32_t GetWife() override;
  std::int32_t GetChild(std::int32_t n) override;
  std::int32_t GetSpouseCount() override;
  void SortChildren() override;
  std::int32_t GetSealingCount() override { return slgs_ ? 1 : 0; }
  std::unique_ptr<WABSLDSEvent> GetSealing(std::int32_t n) override;
  std::string GetMarriagePlaceText() override;
  std::string GetMarriageRecordText() override;
  std::unique_ptr<WABSCitation> GetMarriageCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetMarriageNote() override;
  bool GetMarriageNoteSourceRefs(std::vector<std::int32_t>& sources, std::size_t sourceCapacity,
                                 std::vector<std::int32_t>& notes, std::size_t noteCapacity);

private:
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char* record_;
  const char* marr_ = nullptr;
  const char* slgs_ = nullptr;
  const char* note_ = nullptr;
  std::vector<const char*> citations_;
};
