/*
 * Builds the marriage texts and lookups that readers share from the virtual getters each reader
 * supplies. A date request runs the load step first, then hands out a pointer the marriage still
 * owns, so callers must not delete it. The text getters turn a missing date or note into an empty
 * string.
 */
#include "model/marriage.h"

#include "model/date.h"

WABSMarriage::WABSMarriage(std::int32_t number) : WABSCollectionItem(number) {}

WABSMarriage::~WABSMarriage() = default;

void WABSMarriage::LoadMarriageSecondDate() {
  SecondDateShared = true;
  LoadMarriageDate();
}

std::int32_t WABSMarriage::GetSpouseCount() {
  return (GetHusband() != 0 ? 1 : 0) + (GetWife() != 0 ? 1 : 0);
}

void WABSMarriage::SortChildren() {}

bool WABSMarriage::HasNoMarriageEvent() { return false; }

std::int32_t WABSMarriage::GetMarriageCitationCount() { return CitationCount; }

std::int32_t WABSMarriage::GetOtherSpouse(std::int32_t individual) {
  // With husband 12 and wife 15, individual 12 gives 15, while 15 and an unrelated 99 both give
  // 12.
  const std::int32_t husband = GetHusband();
  return individual == husband ? GetWife() : husband;
}

WDate* WABSMarriage::GetMarriageDate() {
  LoadMarriageDate();
  return MarriageDate.get();
}

std::string WABSMarriage::GetMarriageDateText() {
  WDate* date = GetMarriageDate();
  return date ? date->GetDateText() : std::string();
}

WDate* WABSMarriage::GetMarriageSecondDate() {
  LoadMarriageSecondDate();
  // The flag is read only after the load, because the load decides which of the two dates applies.
  return SecondDateShared ? MarriageDate.get() : OwnSecondDate.get();
}

std::string WABSMarriage::GetMarriageSecondDateText() {
  WDate* date = GetMarriageSecondDate();
  return date ? date->GetDateText() : std::string();
}

std::string WABSMarriage::GetMarriageDatePlaceText() {
  std::string text = GetMarriageDateText();
  const std::string place = GetMarriagePlaceText();
  if (!place.empty())
    text += ", " + place;
  return text;
}

std::string WABSMarriage::GetMarriageCitationsText() {
  return WABSCitation::CitationListText(
      GetMarriageCitationCount(), [this](std::int32_t n) { return GetMarriageCitation(n); });
}

std::string WABSMarriage::GetMarriageNoteText() {
  std::unique_ptr<WABSNote> note = GetMarriageNote();
  return note ? note->GetNoteText() : std::string();
}
