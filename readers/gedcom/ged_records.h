#pragma once
// The GEDCOM reader's smaller records: names, places, events, LDS
// ordinances, citations, sources, notes, repositories, addresses and the
// submitter. Each is made on one line of the mapped text, remembers the
// positions of the sub-lines it answers from, and reads and converts a value
// only when asked. The collection must outlive every record it hands out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

class WGEDCollection;
class WGEDTextMMF;
struct WDateParts;

// Citation lists keep at most this many SOUR lines, in file order.
inline constexpr std::size_t GedMaxCitations = 99;

class WGEDName : public WABSName {
public:
  WGEDName(WGEDCollection& collection, const char* nameLine);
  // GetSurname of a NAME line without sub-lines whose value is plain
  // printable ASCII (no '@'), which every character set reads as it
  // stands: the text between its first two slashes, read in place. False
  // for any other line, which the name object reads.
  static bool PlainSurname(const WGEDTextMMF& text, const char* nameLine, std::string& surname);
  std::string GetSurname() override;
  std::string GetGivenName() override;
  std::string GetNamePrefix() override;
  std::string GetNameSuffix() override;
  std::unique_ptr<WABSCitation> GetNameCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetNameNote() override;

private:
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char* line_;
  const char* note_ = nullptr;
  const char* surn_ = nullptr;
  const char* spfx_ = nullptr;
  const char* givn_ = nullptr;
  const char* npfx_ = nullptr;
  const char* nsfx_ = nullptr;
  std::vector<const char*> citations_;
  std::optional<std::string> surname_, given_, prefix_, suffix_;
  // The NAME line's value, read once for the parts that come from it.
  const std::string& NameValue();
  std::optional<std::string> value_;
};

// The given name and the suffix of a NAME value (its leading blanks
// skipped) without GIVN or NSFX lines: the given name stands before the
// first '/', or, where the value begins with the surname ("/Kovács/
// János"), after its closing '/'; the suffix is what follows the second
// '/' of a value that begins with the given name.
std::string_view GivenNameOfValue(std::string_view value);
std::string_view SuffixOfValue(std::string_view value);

// The text WGEDName's FormatFullName(true) gives (lastFirst: its
// FormatSurname, ", " and its GetGivenName) appended to out, written from
// the NAME line's value where it lies; false, out as it was, when a line
// below the NAME line holds a part of the name or the value is not plain
// ASCII without an '@' (a text another character set would convert).
bool AppendPlainGedName(const WGEDTextMMF& text, const char* nameLine, bool lastFirst, std::string& out);

class WGEDPlace : public WABSPlace {
public:
  // placeLine may be null: a place without a name.
  WGEDPlace(WGEDCollection& collection, const char* placeLine);
  std::string GetPlaceName() override;
  std::unique_ptr<WABSCitation> GetPlaceCitation(std::int32_t n) override;
  std::unique_ptr<WABSNote> GetPlaceNote() override;

private:
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char* line_;
  const char* note_ = nullptr;
  std::vector<const char*> citations_;
};

// The event type and name of an individual's event line, by its tag.
struct WGEDEventKind {
  std::int32_t Type = 6;
  const char* Name = "";
};
WGEDEventKind GedEventKindOf(const WGEDTextMMF& text, const char* eventLine);

// The date of an event line as its WGEDVitEvent gives it (its last DATE
// line, else its last QUAL line), set into date; false when the event has
// none or it has no date.
bool ReadGedEventDate(const WGEDCollection& collection, const char* eventLine, WDate& date);
// The parts of that date, with the same answer.
bool ReadGedEventDateParts(const WGEDCollection& collection, const char* eventLine, WDateParts& parts);
// The place name of an event line as its WGEDVitEvent's place gives it
// (GetEventPlaceText: its last PLAC line), empty when it has none.
std::string ReadGedEventPlaceText(const WGEDCollection& collection, const char* eventLine);

class WGEDVitEvent : public WABSVitEvent {
public:
  WGEDVitEvent(WGEDCollection& collection, const char* eventLine);
  void LoadEventDate() override;
  std::unique_ptr<WABSPlace> GetEventPlace() override;
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  bool EventHasNote() override;
  std::unique_ptr<WABSNote> GetEventNote() override;
  std::int32_t GetEventType() const { return type_; }

private:
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  std::int32_t type_ = 6;
  const char* place_ = nullptr;
  const char* date_ = nullptr;
  const char* note_ = nullptr;
  const char* qual_ = nullptr;
  const char* addr_ = nullptr;
  std::vector<const char*> citations_;
};

class WGEDLDSEvent : public WABSLDSEvent {
public:
  WGEDLDSEvent(WGEDCollection& collection, const char* ordinanceLine);
  void LoadEventDate() override;
  // Never null: an ordinance without PLAC or TEMP has a nameless place.
  std::unique_ptr<WABSPlace> GetEventPlace() override;
  std::unique_ptr<WABSCitation> GetEventCitation(std::int32_t n) override;
  bool EventHasNote() override;
  std::unique_ptr<WABSNote> GetEventNote() override;
  // 7 baptism, 8 endowment, 9 sealing to parents, 0 a family's sealing.
  std::int32_t GetOrdinance() const { return ordinance_; }

private:
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  std::int32_t ordinance_ = 0;
  const char* place_ = nullptr;
  const char* date_ = nullptr;
  const char* note_ = nullptr;
  const char* qual_ = nullptr;
  const char* stat_ = nullptr;
  const char* addr_ = nullptr;
  std::vector<const char*> citations_;
};

class WGEDCitation : public WABSCitation {
public:
  WGEDCitation(WGEDCollection& collection, const char* sourLine);
  std::string GetCitationDetail() override;
  std::unique_ptr<WABSNote> GetCitationNote() override;
  std::unique_ptr<WABSSource> GetCitationSource() override;

private:
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char* line_;
  const char* page_ = nullptr;
  const char* note_ = nullptr;
};

class WGEDSource : public WABSSource {
public:
  // A source record at its level-0 line.
  static std::unique_ptr<WGEDSource> FromRecord(WGEDCollection& collection, const char* record);
  // An inline source: a SOUR line whose value is the title, not a pointer.
  static std::unique_ptr<WGEDSource> Inline(WGEDCollection& collection, const char* sourLine);

  std::int32_t GetSourceRepoNumber() override;
  std::string GetSourceAuthor() override;
  std::string GetSourceTitle() override;
  std::string GetSourcePublication() override;
  std::string GetSourceCallNumber() override;
  std::string GetSourceAbbreviation() override;
  std::unique_ptr<WABSNote> GetSourceNote() override;
  std::unique_ptr<WABSNote> GetSourceText() override;
  std::string GetSourceRecordText() override;
  bool SourceHasNote() override { return note_ != nullptr; }
  bool SourceHasText() override { return textLine_ != nullptr; }
  bool SourceHasRepo() override { return repo_ != nullptr; }

private:
  WGEDSource(WGEDCollection& collection, const char* record);
  std::string Continued(const char* line) const;

  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char* record_ = nullptr; // null for an inline source
  const char* title_ = nullptr;
  const char* author_ = nullptr;
  const char* publication_ = nullptr;
  const char* callNumber_ = nullptr;
  const char* abbreviation_ = nullptr;
  const char* repo_ = nullptr;
  const char* note_ = nullptr;
  const char* textLine_ = nullptr;
};

// A note record, filled at creation.
class WGEDNote : public WABSNote {
public:
  WGEDNote(WGEDCollection& collection, const char* record);
  // The raw record, line breaks CR LF when the file uses line feeds, not
  // converted (the island export writes it as it stands).
  std::string GetNoteRecordText() const;

private:
  WGEDCollection& coll_;
  const char* record_;
};

class WGEDAddress : public WABSAddress {
public:
  WGEDAddress(WGEDCollection& collection, const char* addrLine);
  std::string GetAddressText() override { return Continued(addr_); }
  std::string GetAddressLine1() override { return Continued(adr1_); }
  std::string GetAddressLine2() override { return Continued(adr2_); }
  std::string GetAddressCity() override { return Continued(city_); }
  std::string GetAddressState() override { return Continued(stae_); }
  std::string GetAddressPostalCode() override { return Continued(post_); }
  std::string GetAddressCountry() override { return Continued(ctry_); }
  std::string GetAddressPhone() override { return Continued(phon_); }

private:
  std::string Continued(const char* line) const;
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char *addr_ = nullptr, *adr1_ = nullptr, *adr2_ = nullptr, *city_ = nullptr, *stae_ = nullptr,
             *post_ = nullptr, *ctry_ = nullptr, *phon_ = nullptr;
};

class WGEDRepo : public WABSRepo {
public:
  WGEDRepo(WGEDCollection& collection, const char* record);
  std::string GetRepoName() override;
  std::unique_ptr<WABSAddress> GetRepoAddress() override;
  std::unique_ptr<WABSNote> GetRepoNote() override { return nullptr; }
  std::string GetRepoRecordText() override;

private:
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char* record_;
  const char* name_ = nullptr;
  const char* addr_ = nullptr;
  const char* note_ = nullptr;
  std::optional<std::string> nameText_;
};

class WGEDSubmitter : public WABSSubmitter {
public:
  WGEDSubmitter(WGEDCollection& collection, const char* record);
  std::string GetSubmitterName() override;
  std::string GetSubmitterAddress1() override { return AddressLine(0); }
  std::string GetSubmitterAddress2() override { return AddressLine(1); }
  std::string GetSubmitterAddress3() override { return AddressLine(2); }
  std::string GetSubmitterCountry() override;
  std::string GetSubmitterPhone() override;
  std::string GetSubmitterEmail() override;
  std::string GetSubmitterRecordText() override;

private:
  std::string AddressLine(std::size_t index) const;
  WGEDCollection& coll_;
  const WGEDTextMMF& text_;
  const char* record_;
  const char *name_ = nullptr, *addr_ = nullptr, *ctry_ = nullptr, *phon_ = nullptr, *email_ = nullptr;
};
