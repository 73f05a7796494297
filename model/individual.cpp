/*
 * Builds the display texts, ages and yes/no tests of one person from the record objects that the
 * virtual getters supply. The event, name and note helpers fetch a new object, take a value from
 * it and let it go, turning an absent record into an empty string, 0 or false. Ages take a longer
 * path: ChooseAgeDates picks two dates, GetAgeDifference computes the span between them, and
 * GetAgeText and GetAgeYears present it. IsLiving then compares those years with its limit.
 */
#include "model/individual.h"

#include "model/date.h"
#include "model/date_diff.h"
#include "model/settings.h"

namespace {

// Ages above this are not shown: the dates are surely incomplete.
constexpr int MaxShownAge = 110;

// The dates an age runs between. The events are kept because they own the
// dates; "today" is owned here.
struct AgeDates {
  std::unique_ptr<WABSVitEvent> StartEvent;
  std::unique_ptr<WABSVitEvent> EndEvent;
  std::unique_ptr<WDate> Today;
  // Start and End borrow from the owners above. Moving the struct moves the owning pointers, not
  // the objects they hold, so both stay valid after ChooseAgeDates returns.
  WDate* Start = nullptr;
  WDate* End = nullptr;
  // One flag serves both ends: a christening or a burial date sets it.
  bool Substitute = false;
  std::string Suffix;
};

// The first event of the type when it carries a date with a text.
WDate* FirstDatedEvent(WABSIndividual& individual, std::int32_t type,
                       std::unique_ptr<WABSVitEvent>& event) {
  // The event goes to the caller because the returned date belongs to it. Calling again with the
  // same pointer destroys the earlier event and its date.
  event = individual.GetVitalEvent(type, 1);
  if (!event)
    return nullptr;
  WDate* date = event->GetEventDate();
  // An event without a usable date counts as no event, which lets the caller fall back to another
  // type.
  return date && date->HasDate() ? date : nullptr;
}

AgeDates ChooseAgeDates(WABSIndividual& individual) {
  AgeDates dates;
  // This option governs both ends: when it is off, only birth and death dates are considered.
  const bool substitutes = WOptions::GetOptionBool(WOptions::AgeCalcCB);
  dates.Start = FirstDatedEvent(individual, EventBirth, dates.StartEvent);
  if (!dates.Start && substitutes) {
    dates.Start = FirstDatedEvent(individual, EventChristening, dates.StartEvent);
    if (dates.Start)
      dates.Substitute = true;
  }
  // Without a start there is no age, so End stays null and GetAgeDifference answers null.
  if (!dates.Start)
    return dates;
  dates.End = FirstDatedEvent(individual, EventDeath, dates.EndEvent);
  if (!dates.End && substitutes) {
    dates.End = FirstDatedEvent(individual, EventBurial, dates.EndEvent);
    if (dates.End)
      dates.Substitute = true;
  }
  // A death event that exists but has no date also arrives here when no burial date replaces it;
  // the age then runs to today and carries the "?".
  if (!dates.End) {
    dates.Today = std::make_unique<WDate>("TODAY");
    dates.End = dates.Today.get();
    dates.Suffix = "?";
  }
  return dates;
}

} // namespace

WABSIndividual::WABSIndividual(std::int32_t number) : WABSCollectionItem(number) {}

WABSIndividual::~WABSIndividual() = default;

void WABSIndividual::ClearIndividualCache() {}

void WABSIndividual::ReleaseIndividual() {}

std::int32_t WABSIndividual::GetWitnessCount() { return WitnessCount; }

// WitnessCount starts at 0, matching the null given here; a reader that raises the count needs its
// own GetWitness too.
std::unique_ptr<WABSWitness> WABSIndividual::GetWitness(std::int32_t) { return nullptr; }

// GetAgeYears answers -1 when no age can be computed, which is below a limit of 0 or more, so a
// person with a dated birth but no computable age still counts as living.
bool WABSIndividual::IsLiving(std::int32_t ageLimit) {
  // A dated burial ends a life as surely as a dated death.
  return VitalHasDate(EventBirth, 1) && !VitalHasDate(EventDeath, 1) &&
         !VitalHasDate(EventBurial, 1) && GetAgeYears() < ageLimit;
}

bool WABSIndividual::HasNoParents() { return GetParentFamilyCount() <= 0; }

bool WABSIndividual::HasNoSpouseFamily() { return GetSpouseFamilyCount() <= 0; }

std::string WABSIndividual::GetGivenNameText() {
  std::unique_ptr<WABSName> name = GetIndividualName();
  return name ? name->GetGivenName() : std::string();
}

std::string WABSIndividual::GetSurnameText() {
  std::unique_ptr<WABSName> name = GetIndividualName();
  return name ? name->FormatSurname() : std::string();
}

std::string WABSIndividual::GetFullNameText(bool withPrefixSuffix) {
  std::unique_ptr<WABSName> name = GetIndividualName();
  return name ? name->FormatFullName(withPrefixSuffix) : std::string();
}

std::string WABSIndividual::GetDisplayName() {
  std::string text = GetFullNameText(true);
  if (!WOptions::GetOptionBool(WOptions::FNValueFlag))
    return text;
  // For number 12, value 2 appends " (12)". Any value other than 2 or 3 falls back to the file's
  // own ID in square brackets.
  switch (WOptions::GetOptionInt(WOptions::FNValue)) {
  case 2:
    return text + " (" + std::to_string(GetNumber()) + ")";
  case 3:
    return text + " {" + GetCustomID() + "}";
  default:
    return text + " [" + GetIndividualID() + "]";
  }
}

// The punctuation is fixed, so a person with neither event reads "Name, (b. , ), (d. , )".
std::string WABSIndividual::GetNameBirthDeathText() {
  std::string text = GetDisplayName();
  text += ", (b. " + GetVitalDateText(EventBirth, 1) + ", " + GetVitalPlaceText(EventBirth, 1);
  text += "), (d. " + GetVitalDateText(EventDeath, 1) + ", " + GetVitalPlaceText(EventDeath, 1);
  text += ")";
  return text;
}

std::string WABSIndividual::GetVitalDatePlaceText(std::int32_t type, std::int32_t n) {
  std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, n);
  if (!event)
    return std::string();
  return event->GetEventDateText() + ", " + event->GetEventPlaceText();
}

std::string WABSIndividual::GetVitalPlaceText(std::int32_t type, std::int32_t n) {
  std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, n);
  return event ? event->GetEventPlaceText() : std::string();
}

std::string WABSIndividual::GetVitalDateText(std::int32_t type, std::int32_t n) {
  std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, n);
  return event ? event->GetEventDateText() : std::string();
}

bool WABSIndividual::VitalHasDate(std::int32_t type, std::int32_t n) {
  std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, n);
  return event && event->EventHasDate();
}

// 0 stands for both a missing event and an event without a date object.
std::int32_t WABSIndividual::GetVitalYear(std::int32_t type, std::int32_t n) {
  std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, n);
  WDate* date = event ? event->GetEventDate() : nullptr;
  return date ? date->GetYear() : 0;
}

std::string WABSIndividual::GetVitalQualifierLetter(std::int32_t type, std::int32_t n) {
  std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, n);
  WDate* date = event ? event->GetEventDate() : nullptr;
  return date ? date->GetQualifierLetter() : std::string();
}

bool WABSIndividual::HasLDSEvent(std::int32_t ordinance) {
  return GetLDSEvent(ordinance) != nullptr;
}

std::string WABSIndividual::GetLDSDateText(std::int32_t ordinance) {
  std::unique_ptr<WABSLDSEvent> event = GetLDSEvent(ordinance);
  return event ? event->GetEventDateText() : std::string();
}

// The place text is also returned when no temple is named but live is false.
std::string WABSIndividual::GetLDSTempleText(std::int32_t ordinance, bool live) {
  std::unique_ptr<WABSLDSEvent> event = GetLDSEvent(ordinance);
  if (!event)
    return std::string();
  if (live && !event->GetLDSTempleFlag())
    return "Live";
  return event->GetEventPlaceText();
}

// The citations are fetched one at a time through the callback, which uses this object during the
// call.
std::string WABSIndividual::GetIndividualCitationsText() {
  return WABSCitation::CitationListText(
      GetIndividualCitationCount(), [this](std::int32_t n) { return GetIndividualCitation(n); });
}

std::string WABSIndividual::GetIndividualNoteText() {
  std::unique_ptr<WABSNote> note = GetIndividualNote();
  return note ? note->GetNoteText() : std::string();
}

std::string WABSIndividual::GetChangeDateText() {
  WDate* date = GetChangeDate();
  return date ? date->GetDateText() : std::string();
}

std::unique_ptr<WDateDiff> WABSIndividual::GetAgeDifference(bool& substitute,
                                                            std::string& suffix) {
  // This local must outlive the calculation below, since it owns the events behind both dates.
  AgeDates dates = ChooseAgeDates(*this);
  // Both outputs are set before any early return, so they are overwritten even when the result is
  // null.
  substitute = dates.Substitute;
  suffix = dates.Suffix;
  if (!dates.Start || !dates.End)
    return nullptr;
  auto difference = std::make_unique<WDateDiff>();
  // No age from a date that did not parse or has no year: a difference of
  // 0 days would read as an age of "~0".
  if (!difference->CalcDateDiff(dates.Start, dates.End))
    return nullptr;
  return difference;
}

std::string WABSIndividual::GetAgeText() {
  bool substitute = false;
  std::string suffix;
  std::unique_ptr<WDateDiff> difference = GetAgeDifference(substitute, suffix);
  // An age of exactly 110 is still shown; 111 gives an empty text.
  if (!difference || difference->GetDiffYears() > MaxShownAge)
    return std::string();
  // The suffix goes inside the brackets: a christening date measured to today, with a years text
  // of "50", gives "[50?]".
  std::string text = difference->GetDiffYearsText() + suffix;
  return substitute ? "[" + text + "]" : text;
}

std::int32_t WABSIndividual::GetAgeYears() {
  bool substitute = false;
  std::string suffix;
  std::unique_ptr<WDateDiff> difference = GetAgeDifference(substitute, suffix);
  return difference ? difference->GetDiffYears() : -1;
}

// Looks at the person, the name and the events in turn, stopping at the first citation found.
bool WABSIndividual::IndividualHasSource() {
  if (GetIndividualCitationCount() > 0)
    return true;
  if (std::unique_ptr<WABSName> name = GetIndividualName())
    if (name->GetNameCitationCount() > 0)
      return true;
  // Only the first event of each of these four types is examined, whereas the loop below goes
  // through all events of type EventOther.
  for (std::int32_t type : {EventBirth, EventChristening, EventDeath, EventBurial}) {
    std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, 1);
    if (event && event->GetEventCitationCount() > 0)
      return true;
  }
  const std::int32_t others = GetVitalEventCount(EventOther);
  for (std::int32_t n = 1; n <= others; ++n) {
    std::unique_ptr<WABSVitEvent> event = GetVitalEvent(EventOther, n);
    if (event && event->GetEventCitationCount() > 0)
      return true;
  }
  return false;
}

// Walks the same records as IndividualHasSource, so a change in which events count belongs in
// both. The person's own note must have text, while a name note counts by merely existing.
bool WABSIndividual::IndividualHasNote() {
  if (!GetIndividualNoteText().empty())
    return true;
  if (std::unique_ptr<WABSName> name = GetIndividualName())
    if (name->GetNameNote())
      return true;
  for (std::int32_t type : {EventBirth, EventChristening, EventDeath, EventBurial}) {
    std::unique_ptr<WABSVitEvent> event = GetVitalEvent(type, 1);
    if (event && event->EventHasNote())
      return true;
  }
  // Event numbers run from 1, so the loop includes the count itself; a null event is skipped
  // without ending the search.
  const std::int32_t others = GetVitalEventCount(EventOther);
  for (std::int32_t n = 1; n <= others; ++n) {
    std::unique_ptr<WABSVitEvent> event = GetVitalEvent(EventOther, n);
    if (event && event->EventHasNote())
      return true;
  }
  return false;
}
