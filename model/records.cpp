/*
 * Turns what reader-implemented records return into display texts, and supplies default answers
 * for operations a reader may leave alone. The text builders call a virtual getter, receive a
 * record object they own, copy its text and let the object go; a null object adds nothing.
 * Citation lists of names and events share one static function that fetches by number through a
 * callback. Dates work differently: they stay inside the event, and the date getters run the
 * loader first, so callers need no separate load call. The LDS status words come from fixed tables
 * chosen by ordinance kind.
 */
#include "model/records.h"

#include "model/date.h"
#include "model/settings.h"
#include "model/text_utils.h"

#include <array>

namespace {

// Each table must supply exactly this many words. A shorter initializer would still compile but
// leave null pointers at its end, which the conversions to std::string below cannot take.
constexpr std::int32_t LDSStatusWordCount = 10;

using StatusTable = std::array<const char*, LDSStatusWordCount>;

// A word's position is its public number, so reordering a table changes what a stored number
// means. Numbers also depend on the kind: 4 is CHILD here, BIC for sealing to parents and CANCELED
// for sealing to spouse.
constexpr StatusTable BaptismEndowmentWords = {
    "SUBMITTED", "CLEARED",  "COMPLETED", "CHILD",     "INFANT",
    "QUALIFIED", "PRE-1970", "STILLBORN", "UNCLEARED", "DONTDOIT"};
constexpr StatusTable SealingToParentsWords = {
    "SUBMITTED", "CLEARED",  "COMPLETED", "BIC",       "DNS",
    "QUALIFIED", "PRE-1970", "STILLBORN", "UNCLEARED", "DONTDOIT"};
constexpr StatusTable SealingToSpouseWords = {
    "SUBMITTED", "CLEARED",   "COMPLETED", "CANCELED",  "DNS",
    "DNS/CAN",   "QUALIFIED", "PRE-1970",  "UNCLEARED", "DONTDOIT"};

// Null marks a kind without status words, such as EventOther (6), and callers test for it before
// using the table. The tables are static, so the pointer never expires.
const StatusTable* StatusWordsOf(std::int32_t kind) {
  switch (kind) {
  case LDSBaptism:
  case LDSEndowment:
    return &BaptismEndowmentWords;
  case LDSSealingToParents:
    return &SealingToParentsWords;
  case LDSSealingToSpouse:
    return &SealingToSpouseWords;
  default:
    return nullptr;
  }
}

// Appends a piece after ", " unless the text is still empty.
void AppendListed(std::string& text, const std::string& piece) {
  if (!text.empty())
    text += ", ";
  text += piece;
}

} // namespace

// --- WABSCollectionItem ------------------------------------------------------

WABSCollectionItem::WABSCollectionItem(std::int32_t number) : Number(number) {}

WABSCollectionItem::~WABSCollectionItem() = default;

// --- WABSNote ----------------------------------------------------------------

WABSNote::WABSNote() = default;

WABSNote::~WABSNote() = default;

void WABSNote::AddNoteLine(const std::string& line) { Lines.push_back(line); }

std::int32_t WABSNote::GetNoteLineCount() const {
  return static_cast<std::int32_t>(Lines.size());
}

std::string WABSNote::GetNoteLine(std::int32_t n) const {
  if (n < 1 || n > GetNoteLineCount())
    return std::string();
  return Lines[static_cast<std::size_t>(n - 1)];
}

std::vector<std::string> WABSNote::CopyNoteLines() const { return Lines; }

// Line breaks are written before a line rather than after it, so the text gets no extra break at
// its end. The lines "", "A", "", "B" give "A", CR LF, CR LF, "B"; a note of only empty lines
// gives an empty text.
std::string WABSNote::GetNoteText() const {
  std::string text;
  bool started = false;
  for (const std::string& line : Lines) {
    if (!started) {
      if (line.empty())
        continue;
      started = true;
    } else {
      text += "\r\n";
    }
    text += line;
  }
  return text;
}

// --- WABSSource ----------------------------------------------------------------

WABSSource::WABSSource() = default;

WABSSource::~WABSSource() = default;

std::string WABSSource::GetSourceRecordText() { return std::string(); }

// Unless overridden, the description note is the source note, newly made by the reader on each
// call.
std::unique_ptr<WABSNote> WABSSource::GetSourceDescriptionNote() { return GetSourceNote(); }

std::string WABSSource::GetSourceDescription() {
  std::string text;
  for (const std::string& piece : {GetSourceAuthor(), GetSourceTitle(), GetSourcePublication(),
                                   GetSourceCallNumber(), GetSourceAbbreviation()}) {
    // AppendListed adds its separator even for an empty piece, so empty fields must be filtered
    // out here. With only the title "A" and call number "B" the result is "A, B".
    if (!piece.empty())
      AppendListed(text, FlattenLineBreaks(piece));
  }
  return text;
}

// --- WABSCitation --------------------------------------------------------------

WABSCitation::WABSCitation() = default;

WABSCitation::~WABSCitation() = default;

// With detail "p. 5", no citation note and a source described as "Census" without a note, this
// gives "p. 5, Census". The source object is held until its own note has been read.
std::string WABSCitation::GetCitationText() {
  std::string text = GetCitationDetail();
  if (std::unique_ptr<WABSNote> note = GetCitationNote())
    AppendListed(text, note->GetNoteText());
  if (std::unique_ptr<WABSSource> source = GetCitationSource()) {
    AppendListed(text, source->GetSourceDescription());
    if (std::unique_ptr<WABSNote> sourceNote = source->GetSourceNote())
      AppendListed(text, sourceNote->GetNoteText());
  }
  return text;
}

std::string WABSCitation::CitationListText(
    std::int32_t count,
    const std::function<std::unique_ptr<WABSCitation>(std::int32_t)>& fetch) {
  std::string text;
  bool first = true;
  // n counts missing citations too, and later entries print it unchanged: with 1 and 3 missing out
  // of 4, the entries are numbered "1) " and "4) ".
  for (std::int32_t n = 1; n <= count; ++n) {
    std::unique_ptr<WABSCitation> citation = fetch(n);
    if (!citation)
      continue;
    if (first) {
      text += "1) ";
      first = false;
    } else {
      text += "\r\n\r\n" + std::to_string(n) + ") ";
    }
    text += citation->GetCitationText();
  }
  return text;
}

// --- WABSName ------------------------------------------------------------------

WABSName::WABSName() = default;

WABSName::~WABSName() = default;

std::string WABSName::FormatSurname() {
  std::string surname = GetSurname();
  if (WOptions::GetOptionBool(WOptions::NameUpper))
    surname = UpperCaseByTable(surname);
  return surname;
}

std::string WABSName::FormatFullName(bool withPrefixSuffix) {
  // Both the caller's flag and the PreSuf option must be on; either one alone leaves prefix and
  // suffix out.
  const bool prefixSuffix = withPrefixSuffix && WOptions::GetOptionBool(WOptions::PreSuf);
  std::string text;
  if (prefixSuffix) {
    text = GetNamePrefix();
    if (!text.empty())
      text += ' ';
  }
  text += GetGivenName();
  if (!text.empty())
    text += ' ';
  // The slashes enclose the surname after any upper-casing: "John" and "Smith" with NameSlash and
  // NameUpper on give "John /SMITH/". An empty surname still yields "//".
  if (WOptions::GetOptionBool(WOptions::NameSlash))
    text += "/" + FormatSurname() + "/";
  else
    text += FormatSurname();
  if (prefixSuffix) {
    std::string suffix = GetNameSuffix();
    if (!suffix.empty()) {
      if (!text.empty())
        text += ' ';
      text += suffix;
    }
  }
  return text;
}

std::string WABSName::GetNameCitationsText() {
  return WABSCitation::CitationListText(GetNameCitationCount(),
                                        [this](std::int32_t n) { return GetNameCitation(n); });
}

std::string WABSName::GetNameNoteText() {
  std::unique_ptr<WABSNote> note = GetNameNote();
  return note ? note->GetNoteText() : std::string();
}

// --- WABSAddress, WABSPlace --------------------------------------------------------

WABSAddress::WABSAddress() = default;

WABSAddress::~WABSAddress() = default;

WABSPlace::WABSPlace() = default;

WABSPlace::~WABSPlace() = default;

std::int32_t WABSPlace::GetPlaceCitationCount() { return CitationCount; }

// --- WABSEvent -----------------------------------------------------------------

WABSEvent::WABSEvent() = default;

// Defined here, where model/date.h is included: the header only forward-declares WDate, and the
// unique_ptr members need the complete type to delete the dates.
WABSEvent::~WABSEvent() = default;

// A reader with a separate second date overrides this, fills OwnSecondDate and leaves
// SecondDateShared false; once the flag is set, GetEventSecondDate ignores OwnSecondDate.
void WABSEvent::LoadEventSecondDate() {
  SecondDateShared = true;
  LoadEventDate();
}

std::string WABSEvent::GetEventDescription() { return Description; }

std::int32_t WABSEvent::GetEventCitationCount() { return CitationCount; }

// The loader runs on every call, so an override has to leave an already loaded date alone;
// replacing it would invalidate pointers handed out earlier.
WDate* WABSEvent::GetEventDate() {
  LoadEventDate();
  return FirstDate.get();
}

bool WABSEvent::EventHasDate() {
  WDate* date = GetEventDate();
  return date && date->HasDate();
}

std::string WABSEvent::GetEventDateText() {
  WDate* date = GetEventDate();
  return date ? date->GetDateText() : std::string();
}

// The load must come before the flag is read, because the loader is what sets it. When shared, a
// missing first date means a null second date as well.
WDate* WABSEvent::GetEventSecondDate() {
  LoadEventSecondDate();
  return SecondDateShared ? FirstDate.get() : OwnSecondDate.get();
}

std::string WABSEvent::GetEventSecondDateText() {
  WDate* date = GetEventSecondDate();
  return date ? date->GetDateText() : std::string();
}

std::string WABSEvent::GetEventPlaceText() {
  std::unique_ptr<WABSPlace> place = GetEventPlace();
  return place ? place->GetPlaceName() : std::string();
}

std::string WABSEvent::GetEventCitationsText() {
  return WABSCitation::CitationListText(GetEventCitationCount(),
                                        [this](std::int32_t n) { return GetEventCitation(n); });
}

std::string WABSEvent::GetEventNoteText() {
  std::unique_ptr<WABSNote> note = GetEventNote();
  return note ? note->GetNoteText() : std::string();
}

WABSVitEvent::WABSVitEvent() = default;

WABSVitEvent::~WABSVitEvent() = default;

// --- WABSLDSEvent --------------------------------------------------------------

WABSLDSEvent::WABSLDSEvent() = default;

WABSLDSEvent::~WABSLDSEvent() = default;

std::int32_t WABSLDSEvent::GetLDSStatusCount(std::int32_t kind) {
  return StatusWordsOf(kind) ? LDSStatusWordCount : 0;
}

// n is checked before it becomes a zero-based index: for LDSSealingToSpouse, 6 reads element 5,
// "DNS/CAN", while 0 and 11 give an empty text.
std::string WABSLDSEvent::GetLDSStatusWord(std::int32_t kind, std::int32_t n) {
  const StatusTable* words = StatusWordsOf(kind);
  if (!words || n < 1 || n > LDSStatusWordCount)
    return std::string();
  return (*words)[static_cast<std::size_t>(n - 1)];
}

std::string WABSLDSEvent::GetLDSStatusList(std::int32_t kind) {
  const StatusTable* words = StatusWordsOf(kind);
  std::string list;
  if (!words)
    return list;
  for (const char* word : *words) {
    if (!list.empty())
      list += ';';
    list += word;
  }
  return list;
}

// --- WABSWitness ---------------------------------------------------------------

WABSWitness::WABSWitness() = default;

WABSWitness::~WABSWitness() = default;

// The null results here make the inherited text helpers return empty place, citation and note
// texts, whatever CitationCount holds. An override of GetEventNote needs a matching EventHasNote,
// since nothing links the two.
std::unique_ptr<WABSPlace> WABSWitness::GetEventPlace() { return nullptr; }

std::unique_ptr<WABSCitation> WABSWitness::GetEventCitation(std::int32_t) { return nullptr; }

bool WABSWitness::EventHasNote() { return false; }

std::unique_ptr<WABSNote> WABSWitness::GetEventNote() { return nullptr; }

std::int32_t WABSWitness::GetWitnessPrincipal1() { return 0; }

std::int32_t WABSWitness::GetWitnessPrincipal2() { return 0; }

// --- WABSSubmitter, WABSRepo ---------------------------------------------------------

WABSSubmitter::WABSSubmitter() = default;

WABSSubmitter::~WABSSubmitter() = default;

WABSRepo::WABSRepo() = default;

WABSRepo::~WABSRepo() = default;

std::unique_ptr<WABSNote> WABSRepo::GetRepoNote() { return nullptr; }

std::string WABSRepo::GetRepoRecordText() { return std::string(); }
