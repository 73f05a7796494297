#pragma once
// The PAF readers' smaller records: notes (chains of 256-byte pieces),
// sources, citations, repositories with their addresses, and the submitter
// kept in the header. Each reads its fields from the mapped file on every
// call; a missing record gives empty texts, false and null. The collection
// must outlive every record it hands out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/records.h"

class WPAFCollection;

// A note read from its first piece id: the pieces joined, split into lines
// at every carriage return. Empty (no lines) for 0, -1 or a missing piece.
class WPAFNote : public WABSNote {
public:
  WPAFNote(WPAFCollection& collection, std::int32_t id);
};
std::unique_ptr<WABSNote> MakePafNote(WPAFCollection& collection, std::int32_t id);
// A note of the id, or null for 0 and -1.
std::unique_ptr<WABSNote> MakePafNoteIfLinked(WPAFCollection& collection, std::int32_t id);

class WPAFSource : public WABSSource {
public:
  WPAFSource(WPAFCollection& collection, std::int32_t id);
  std::int32_t GetSourceRepoNumber() override;
  std::string GetSourceAuthor() override;
  std::string GetSourceTitle() override;
  std::string GetSourcePublication() override;
  std::string GetSourceCallNumber() override;
  std::string GetSourceAbbreviation() override { return {}; }
  std::unique_ptr<WABSNote> GetSourceNote() override;
  std::unique_ptr<WABSNote> GetSourceText() override;
  bool SourceHasNote() override;
  bool SourceHasText() override;
  bool SourceHasRepo() override;

private:
  std::string Field(std::int64_t at34, std::int64_t at5, std::int64_t size34, std::int64_t size5);
  std::int32_t TextNoteId();

  WPAFCollection& coll_;
  std::int64_t record_ = 0;
  std::int64_t textRecord_ = 0; // PAF 4's source-text record
};

class WPAFCitation : public WABSCitation {
public:
  WPAFCitation(WPAFCollection& collection, std::int32_t id);
  std::string GetCitationDetail() override;
  std::unique_ptr<WABSNote> GetCitationNote() override;
  std::unique_ptr<WABSSource> GetCitationSource() override;

private:
  WPAFCollection& coll_;
  std::int64_t record_ = 0;
};

// The citations of a chain, made on request.
class WPAFCitationList {
public:
  void Load(WPAFCollection& collection, std::int32_t first);
  bool Loaded() const { return loaded_; }
  std::int32_t Count() const { return static_cast<std::int32_t>(ids_.size()); }
  std::unique_ptr<WABSCitation> Get(WPAFCollection& collection, std::int32_t n) const;

private:
  bool loaded_ = false;
  std::vector<std::int32_t> ids_;
};

class WPAFAddress : public WABSAddress {
public:
  WPAFAddress(WPAFCollection& collection, std::int64_t repositoryRecord);
  std::string GetAddressText() override;
  std::string GetAddressLine1() override;
  std::string GetAddressLine2() override;
  std::string GetAddressCity() override { return {}; }
  std::string GetAddressState() override { return {}; }
  std::string GetAddressPostalCode() override { return {}; }
  std::string GetAddressCountry() override { return {}; }
  std::string GetAddressPhone() override;

private:
  std::string Field(std::int64_t at34, std::int64_t at5, std::int64_t size34, std::int64_t size5);
  WPAFCollection& coll_;
  std::int64_t record_;
};

class WPAFRepo : public WABSRepo {
public:
  WPAFRepo(WPAFCollection& collection, std::int32_t id);
  std::string GetRepoName() override;
  std::unique_ptr<WABSAddress> GetRepoAddress() override;
  std::unique_ptr<WABSNote> GetRepoNote() override { return nullptr; }

private:
  WPAFCollection& coll_;
  std::int64_t record_ = 0;
};

class WPAFSubmitter : public WABSSubmitter {
public:
  explicit WPAFSubmitter(WPAFCollection& collection) : coll_(collection) {}
  std::string GetSubmitterName() override;
  std::string GetSubmitterAddress1() override;
  std::string GetSubmitterAddress2() override;
  std::string GetSubmitterAddress3() override;
  std::string GetSubmitterCountry() override;
  std::string GetSubmitterPhone() override;
  std::string GetSubmitterEmail() override;
  std::string GetSubmitterRecordText() override { return {}; }

private:
  // PAF 3/4 fields as stored; PAF 5 fields from UTF-8.
  std::string Field(std::int64_t at34, std::int64_t size34, std::int64_t at5, std::int64_t size5);
  WPAFCollection& coll_;
};

// Blanks trimmed from both ends.
std::string PafTrim(const std::string& text);
