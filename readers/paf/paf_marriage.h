#pragma once
// A PAF family ("marriage" in the model): a type-3 record numbered by its
// MRIN. The children are read through the family's chain of child links
// when the object is bound, skipping children that are deleted or unknown.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/marriage.h"
#include "readers/paf/paf_records.h"

class WPAFCollection;

class WPAFMarriage : public WABSMarriage {
public:
  WPAFMarriage(WPAFCollection& collection, std::int64_t record, std::int32_t mrin);
  // The husband, wife and children of the family record at `record` (0:
  // none) exactly as its object gives them, without making one; the
  // children are appended.
  static void AppendMembersOf(WPAFCollection& collection, std::int64_t record, std::int32_t& husband,
                              std::int32_t& wife, std::vector<std::int32_t>& children);
  // The husband and wife alone, as AppendMembersOf gives them; the chain of
  // child links is not walked.
  static void ReadCoupleOf(WPAFCollection& collection, std::int64_t record, std::int32_t& husband,
                           std::int32_t& wife);
  ~WPAFMarriage() override;

  void LoadMarriageDate() override;
  std::int32_t GetHusband() override;
  std::int32_t GetWife() override;
  std::int32_t GetChild(std::int32_t n) override;
  std::int32_t GetSpouseCount() override;
  void SortChildren() override;
  std::int32_t GetSealingCount() override;
  std::unique_ptr<WABSLDSEvent> GetSealing(std::int32_t n) override;
  std::string GetMarriagePlaceText() override;
  std::string GetMarriageRecordText() override { return {}; }
  std::int32_t GetMarriageCitationCount() override;
  std::unique_ptr<WABSCitation> GetMarriageCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetMarriageNote() override;

  void LoadMarriageCitations();
  void SetMarriageRecord(std::int64_t record);

private:
  void LoadChildren();
  std::int32_t Spouse(std::int64_t at);

  WPAFCollection& coll_;
  bool v5_;
  std::int64_t record_ = 0;
  bool sorted_ = false;
  bool dateLoaded_ = false;
  std::vector<std::int32_t> children_;
  WPAFCitationList citations_;
};
