#pragma once
// PAF events and places: vital events (birth, christening, death, burial,
// marriage) and LDS ordinances are fixed blocks inside the owning record;
// PAF 4 and 5 add additional events in records of their own, each with an
// event-type record that names it. Places are read from the same blocks:
// four place levels in PAF 3 and 4, one place text in PAF 5, a temple for
// an ordinance.
#include <cstdint>
#include <memory>
#include <string>

#include "model/records.h"
#include "readers/paf/paf_records.h"

class WDate;
class WPAFCollection;

// The date field at the offset: none when PAF 3/4's first four bytes are
// zero, or when a PAF 5 field holds neither a text nor any part.
std::unique_ptr<WDate> MakePafDate(const WPAFCollection& collection, std::int64_t at);

// Four place-level text ids joined by ", ", the empty ones left out, then
// converted from ANSEL.
std::string JoinPlaceLevels(WPAFCollection& collection, const std::int32_t (&ids)[4]);

class WPAFVitEvent : public WABSVitEvent {
public:
  // A standard event over its block.
  WPAFVitEvent(WPAFCollection& collection, std::int64_t block);
  // An additional event (PAF 4 and 5) over its record.
  static std::unique_ptr<WPAFVitEvent> FromEventRecord(WPAFCollection& collection, std::int64_t record);

  void LoadEventDate() override;
  std::unique_ptr<WABSPlace> GetEventPlace() override;
  std::int32_t GetEventCitationCount() override;
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  bool EventHasNote() override { return hasDescription_; }
  std::unique_ptr<WABSNote> GetEventNote() override;
  void LoadEventCitations();

private:
  WPAFCollection& coll_;
  std::int64_t block_;
  bool dateLoaded_ = false;
  WPAFCitationList citations_;
  std::string descriptionText_;
  bool hasDescription_ = false;
};

class WPAFLDSEvent : public WABSLDSEvent {
public:
  // extension: a PAF 4 individual's extension record (0 for none, and for
  // a family's sealing).
  WPAFLDSEvent(WPAFCollection& collection, std::int64_t block, std::int64_t extension);
  void LoadEventDate() override;
  std::unique_ptr<WABSPlace> GetEventPlace() override;
  std::int32_t GetEventCitationCount() override;
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  bool EventHasNote() override;
  std::unique_ptr<WABSNote> GetEventNote() override;

private:
  std::int32_t NoteId() const;
  WPAFCollection& coll_;
  std::int64_t block_;
  std::int64_t extension_;
  bool dateLoaded_ = false;
  WPAFCitationList citations_;
};

class WPAFVitPlace : public WABSPlace {
public:
  WPAFVitPlace(WPAFCollection& collection, std::int64_t block);
  std::string GetPlaceName() override;
  std::int32_t GetPlaceCitationCount() override;
  std::unique_ptr<WABSCitation> GetPlaceCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetPlaceNote() override { return nullptr; }
  void LoadPlaceCitations();

private:
  WPAFCollection& coll_;
  std::int64_t block_;
  WPAFCitationList citations_;
};

class WPAFLDSPlace : public WABSPlace {
public:
  WPAFLDSPlace(WPAFCollection& collection, std::int64_t block, std::int64_t extension);
  std::string GetPlaceName() override;
  std::int32_t GetPlaceCitationCount() override { return 0; }
  std::unique_ptr<WABSCitation> GetPlaceCitation(std::int32_t) override { return nullptr; }
  std::unique_ptr<WABSNote> GetPlaceNote() override;

private:
  WPAFCollection& coll_;
  std::int64_t block_;
  std::int64_t extension_;
};
