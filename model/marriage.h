#pragma once
// The abstract family ("marriage") that every reader implements: husband,
// wife, children and the marriage event. The marriage keeps its WDate
// objects; everything else it hands out is new and owned by the caller.
#include "model/records.h"

#include <cstdint>
#include <memory>
#include <string>

class WABSMarriage : public WABSCollectionItem {
public:
  explicit WABSMarriage(std::int32_t number);
  ~WABSMarriage() override;

  // Creates MarriageDate from the record when it is not loaded yet.
  virtual void LoadMarriageDate() = 0;
  // Makes the second (sort) date available. Base: the marriage date serves
  // as the second one (shared, so it is freed once).
  virtual void LoadMarriageSecondDate();
  virtual std::int32_t GetHusband() = 0;
  virtual std::int32_t GetWife() = 0;
  // Individual number of child n (1 to the child count), 0 when none.
  virtual std::int32_t GetChild(std::int32_t n) = 0;
  virtual std::int32_t GetSpouseCount();
  // Orders the children by birth date once.
  virtual void SortChildren();
  virtual bool HasNoMarriageEvent();
  virtual std::int32_t GetSealingCount() = 0;
  virtual std::unique_ptr<WABSLDSEvent> GetSealing(std::int32_t n) = 0;
  virtual std::string GetMarriagePlaceText() = 0;
  virtual std::string GetMarriageRecordText() = 0;
  virtual std::int32_t GetMarriageCitationCount();
  virtual std::unique_ptr<WABSCitation> GetMarriageCitation(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSNote> GetMarriageNote() = 0;

  std::int32_t GetChildCount() const { return ChildCount; }
  // The wife when the individual is the husband, otherwise the husband.
  std::int32_t GetOtherSpouse(std::int32_t individual);
  WDate* GetMarriageDate();
  std::string GetMarriageDateText();
  WDate* GetMarriageSecondDate();
  std::string GetMarriageSecondDateText();
  // The date text, and ", " and the place when there is a place.
  std::string GetMarriageDatePlaceText();
  std::string GetMarriageCitationsText();
  std::string GetMarriageNoteText();

protected:
  std::int32_t ChildCount = 0; // set by the reader
  std::unique_ptr<WDate> MarriageDate;
  // When set, the second date is MarriageDate and OwnSecondDate is unused.
  bool SecondDateShared = false;
  std::unique_ptr<WDate> OwnSecondDate;
  std::int32_t CitationCount = 0;
};
