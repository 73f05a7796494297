#pragma once
// The abstract record classes every reader implements (GEDCOM, PAF, TMG):
// notes, sources, citations, names, addresses, places, events, submitters,
// repositories, and the common base of individuals and marriages.
//
// Conventions of the whole model:
// - records are addressed by 1-based numbers, 0 meaning none;
// - every operation that returns a record object makes a new one that the
//   caller owns (std::unique_ptr); a missing record is a null result;
// - texts come back as return values, empty when there is nothing;
// - dates are the exception: an event or family owns its WDate objects and
//   hands out plain pointers that stay valid until the record is freed.
//
// Readers override the virtual operations; the non-virtual helpers here are
// what the views, columns, rules and reports call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WDate;

// Base of individuals and marriages: the record number within the collection.
class WABSCollectionItem {
public:
  explicit WABSCollectionItem(std::int32_t number);
  virtual ~WABSCollectionItem();
  WABSCollectionItem(const WABSCollectionItem&) = delete;
  WABSCollectionItem& operator=(const WABSCollectionItem&) = delete;

  std::int32_t GetNumber() const { return Number; }

protected:
  std::int32_t Number = 0;
};

// A note: lines of text. Readers fill it with AddNoteLine.
class WABSNote {
public:
  WABSNote();
  virtual ~WABSNote();

  void AddNoteLine(const std::string& line);
  std::int32_t GetNoteLineCount() const;
  // Line n (1-based); empty when out of range.
  std::string GetNoteLine(std::int32_t n) const;
  std::vector<std::string> CopyNoteLines() const;
  // The lines joined with CR LF. Leading empty lines are dropped (readers
  // often start a note with an empty continuation); later ones are kept.
  std::string GetNoteText() const;

private:
  std::vector<std::string> Lines;
};

class WABSSource {
public:
  WABSSource();
  virtual ~WABSSource();

  virtual std::int32_t GetSourceRepoNumber() = 0;
  virtual std::string GetSourceAuthor() = 0;
  virtual std::string GetSourceTitle() = 0;
  virtual std::string GetSourcePublication() = 0;
  virtual std::string GetSourceCallNumber() = 0;
  virtual std::string GetSourceAbbreviation() = 0;
  virtual std::unique_ptr<WABSNote> GetSourceNote() = 0;
  // The source's own text lines (GEDCOM TEXT), or null.
  virtual std::unique_ptr<WABSNote> GetSourceText() = 0;
  virtual std::string GetSourceRecordText();
  virtual std::unique_ptr<WABSNote> GetSourceDescriptionNote();
  virtual bool SourceHasNote() = 0;
  virtual bool SourceHasText() = 0;
  virtual bool SourceHasRepo() = 0;
  // Author, title, publication facts, call number and abbreviation, the
  // non-empty ones with their line breaks flattened, joined by ", ".
  virtual std::string GetSourceDescription();
};

class WABSCitation {
public:
  WABSCitation();
  virtual ~WABSCitation();

  // The citation's detail, such as a page.
  virtual std::string GetCitationDetail() = 0;
  virtual std::unique_ptr<WABSNote> GetCitationNote() = 0;
  virtual std::unique_ptr<WABSSource> GetCitationSource() = 0;

  // One line: the detail, the citation note, the source's description and
  // the source's note, joined by ", " (no leading separator).
  std::string GetCitationText();

  // The numbered citation list the views show: "1) text", then for every
  // further citation present CR LF CR LF, its own number, ") " and its
  // text. Missing citations are skipped; the first present is always "1) ".
  static std::string CitationListText(
      std::int32_t count,
      const std::function<std::unique_ptr<WABSCitation>(std::int32_t)>& fetch);
};

class WABSName {
public:
  WABSName();
  virtual ~WABSName();

  virtual std::string GetSurname() = 0;
  virtual std::string GetGivenName() = 0;
  virtual std::string GetNamePrefix() = 0;
  virtual std::string GetNameSuffix() = 0;
  virtual std::unique_ptr<WABSCitation> GetNameCitation(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSNote> GetNameNote() = 0;

  std::int32_t GetNameCitationCount() const { return CitationCount; }
  // The surname, upper-cased when option NameUpper is on.
  std::string FormatSurname();
  // Given names and surname as the options NameSlash, NameUpper and PreSuf
  // ask; prefix and suffix only when withPrefixSuffix is set.
  std::string FormatFullName(bool withPrefixSuffix);
  std::string GetNameCitationsText();
  std::string GetNameNoteText();

protected:
  std::int32_t CitationCount = 0; // set by the reader
};

class WABSAddress {
public:
  WABSAddress();
  virtual ~WABSAddress();

  virtual std::string GetAddressText() = 0;
  virtual std::string GetAddressLine1() = 0;
  virtual std::string GetAddressLine2() = 0;
  virtual std::string GetAddressCity() = 0;
  virtual std::string GetAddressState() = 0;
  virtual std::string GetAddressPostalCode() = 0;
  virtual std::string GetAddressCountry() = 0;
  virtual std::string GetAddressPhone() = 0;
};

class WABSPlace {
public:
  WABSPlace();
  virtual ~WABSPlace();

  virtual std::string GetPlaceName() = 0;
  virtual std::int32_t GetPlaceCitationCount();
  virtual std::unique_ptr<WABSCitation> GetPlaceCitation(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSNote> GetPlaceNote() = 0;

protected:
  std::int32_t CitationCount = 0;
};

// Event types and LDS ordinance kinds used throughout the model.
enum : std::int32_t {
  EventBirth = 1,
  EventDeath = 2,
  EventChristening = 3,
  EventBurial = 4,
  EventOther = 6,
  LDSBaptism = 7,
  LDSEndowment = 8,
  LDSSealingToParents = 9,
  LDSSealingToSpouse = 10,
};

class WABSEvent {
public:
  WABSEvent();
  virtual ~WABSEvent();
  WABSEvent(const WABSEvent&) = delete;
  WABSEvent& operator=(const WABSEvent&) = delete;

  // Creates FirstDate from the record when it is not loaded yet.
  virtual void LoadEventDate() = 0;
  // Makes the second (sort) date available. Base: the first date serves as
  // the second one (shared, so it is freed once).
  virtual void LoadEventSecondDate();
  virtual std::string GetEventDescription();
  virtual std::unique_ptr<WABSPlace> GetEventPlace() = 0;
  virtual std::int32_t GetEventCitationCount();
  virtual std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) = 0;
  virtual bool EventHasNote() = 0;
  virtual std::unique_ptr<WABSNote> GetEventNote() = 0;

  // The first date, owned by the event; null when none.
  WDate* GetEventDate();
  // The date exists and has a text.
  bool EventHasDate();
  std::string GetEventDateText();
  WDate* GetEventSecondDate();
  std::string GetEventSecondDateText();
  std::string GetEventName() const { return EventName; }
  std::string GetEventPlaceText();
  std::string GetEventCitationsText();
  std::string GetEventNoteText();

protected:
  std::int32_t CitationCount = 0;
  // For "other" events the event's type text or its tag's name.
  std::string EventName;
  std::unique_ptr<WDate> FirstDate;
  // When set, the second date is FirstDate itself and OwnSecondDate is unused.
  bool SecondDateShared = false;
  std::unique_ptr<WDate> OwnSecondDate;
  std::string Description;
};

// A vital or other event (types 1, 2, 3, 4, 6).
class WABSVitEvent : public WABSEvent {
public:
  WABSVitEvent();
  ~WABSVitEvent() override;
};

// An LDS ordinance (kinds 7-10).
class WABSLDSEvent : public WABSEvent {
public:
  WABSLDSEvent();
  ~WABSLDSEvent() override;

  // 10 for the kinds 7-10, else 0.
  static std::int32_t GetLDSStatusCount(std::int32_t kind);
  // Word n (1-10) of the kind's status table; empty otherwise.
  static std::string GetLDSStatusWord(std::int32_t kind, std::int32_t n);
  // All words of the kind joined with ";".
  static std::string GetLDSStatusList(std::int32_t kind);
  bool GetLDSTempleFlag() const { return TempleFlag; }

protected:
  std::int32_t LDSValue = 0; // reader-defined
  bool TempleFlag = false;   // the ordinance names a temple
};

// An event an individual witnessed (only TMG makes them).
class WABSWitness : public WABSEvent {
public:
  WABSWitness();
  ~WABSWitness() override;

  std::unique_ptr<WABSPlace> GetEventPlace() override;
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  bool EventHasNote() override;
  std::unique_ptr<WABSNote> GetEventNote() override;
  // Individual numbers of the witnessed event's principals, 0 when none.
  virtual std::int32_t GetWitnessPrincipal1();
  virtual std::int32_t GetWitnessPrincipal2();
};

class WABSSubmitter {
public:
  WABSSubmitter();
  virtual ~WABSSubmitter();

  virtual std::string GetSubmitterName() = 0;
  virtual std::string GetSubmitterAddress1() = 0;
  virtual std::string GetSubmitterAddress2() = 0;
  virtual std::string GetSubmitterAddress3() = 0;
  virtual std::string GetSubmitterCountry() = 0;
  virtual std::string GetSubmitterPhone() = 0;
  virtual std::string GetSubmitterEmail() = 0;
  virtual std::string GetSubmitterRecordText() = 0;
};

class WABSRepo {
public:
  WABSRepo();
  virtual ~WABSRepo();

  virtual std::string GetRepoName() = 0;
  virtual std::unique_ptr<WABSAddress> GetRepoAddress() = 0;
  virtual std::unique_ptr<WABSNote> GetRepoNote();
  virtual std::string GetRepoRecordText();
};
