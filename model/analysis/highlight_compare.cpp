/*
 * Decides, one individual at a time, whether a person meets a highlight rule about a text, a vital
 * event date, a number or an LDS ordinance date. In each class Prepare splits Param into members,
 * Evaluate weighs the record against them and stores the answer through SetValue, and
 * GetDescription words the rule from the same members. Prepare must therefore run before the other
 * two, and again whenever Param changes. Negate alters only the wording here: Evaluate stores the
 * plain, un-negated answer. Kind picks the field examined, so the cases of Evaluate and
 * GetDescription have to stay in step.
 */
#include "model/analysis/highlight_compare.h"

#include "model/analysis/highlight_links.h"
#include "model/analysis/highlight_string.h"
#include "model/collection.h"
#include "model/text_utils.h"

#include <memory>

namespace {

using IndividualPtr = std::unique_ptr<WABSIndividual>;

// The caller owns the object it gets and must test it for null, which also stands for a rule
// without a collection.
IndividualPtr Fetch(WABSCollection* collection, std::int32_t i) {
  return collection != nullptr ? collection->GetIndividual(i) : nullptr;
}

// The leading digit of a parameter; `fallback` when there is none.
std::int32_t LeadingDigit(const std::string& param, std::int32_t fallback) {
  // Only the first character counts: "12" gives 1, while an empty parameter or one starting with a
  // letter gives the fallback.
  if (param.empty() || param[0] < '0' || param[0] > '9')
    return fallback;
  return param[0] - '0';
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Takes the note over and frees it on return; a null note is no match. The text is upper-cased
// here because MatchText compares most modes as they stand.
bool NoteMatches(const WHLStr& rule, std::unique_ptr<WABSNote> note) {
  return note && rule.MatchText(rule.GetPattern(), UpperCaseByTable(note->GetNoteText()));
}

} // namespace

// --- WHLStr ------------------------------------------------------------------

WHLStr::WHLStr(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

// Param is a mode digit followed by the search text: "3smi" becomes Mode 3 with Pattern "SMI". A
// parameter of one character leaves Pattern empty, and Evaluate then matches nobody.
void WHLStr::Prepare() {
  // SearchCode keeps its result in Soundex, so a code left from an earlier Param would go on being
  // used if it were not cleared here.
  Soundex.clear();
  Mode = LeadingDigit(Param, 1);
  Pattern = Param.size() > 1 ? UpperCaseByTable(Param.substr(1)) : std::string();
  PatternLength = static_cast<std::int32_t>(Pattern.size());
  FillAll(0);
}

// Modes 1 to 4 mean contains, equals, begins with and ends with. Both arguments must already be
// upper case, since only mode 2 folds them itself. An empty pattern never matches, although find
// would report it in any text.
bool WHLStr::MatchText(const std::string& pattern, const std::string& text) const {
  if (pattern.empty() || text.empty())
    return false;
  switch (Mode) {
  case 1:
    return text.find(pattern) != std::string::npos;
  case 2:
    return text.size() == pattern.size() && UpperCaseByTable(text) == UpperCaseByTable(pattern);
  case 3:
    // The size test comes first so that a text shorter than the pattern fails at once; in mode 4
    // it also keeps the start position from wrapping below zero.
    return text.size() >= pattern.size() && text.compare(0, pattern.size(), pattern) == 0;
  case 4:
    return text.size() >= pattern.size() &&
           text.compare(text.size() - pattern.size(), pattern.size(), pattern) == 0;
  default:
    return false;
  }
}

bool WHLStr::Matches(const std::string& text) const { return MatchText(Pattern, UpperCaseByTable(text)); }

// Works out the code at first use and keeps it until the next Prepare. In mode 1 Pattern is a name
// to be coded, in mode 2 it is the code itself; any other mode gives an empty code, which the
// callers treat as no match.
const std::string& WHLStr::SearchCode() {
  if (Soundex.empty()) {
    if (Mode == 1)
      Soundex = SoundexCode(Pattern);
    else if (Mode == 2)
      Soundex = Pattern;
  }
  return Soundex;
}

void WHLStr::Evaluate(std::int32_t i) {
  if (Pattern.empty()) {
    SetValue(i, false);
    return;
  }
  IndividualPtr ind = Fetch(Collection, i);
  // Without a record nothing is stored, so the value stays as it was.
  if (!ind)
    return;
  switch (Kind) {
  case 24: SetValue(i, Matches(ind->GetVitalPlaceText(EventBirth, 1))); break;
  case 25: SetValue(i, Matches(ind->GetVitalPlaceText(EventChristening, 1))); break;
  case 26: SetValue(i, Matches(ind->GetVitalPlaceText(EventDeath, 1))); break;
  case 27: SetValue(i, Matches(ind->GetVitalPlaceText(EventBurial, 1))); break;
  case 29: SetValue(i, Matches(ind->GetSurnameText())); break;
  case 30: SetValue(i, Matches(ind->GetGivenNameText())); break;
  case 59: SetValue(i, Matches(ind->GetCustomID())); break;
  case 91: SetValue(i, Matches(ind->GetLDSTempleText(LDSBaptism, false))); break;
  case 92: SetValue(i, Matches(ind->GetLDSTempleText(LDSEndowment, false))); break;
  case 93: SetValue(i, Matches(ind->GetLDSTempleText(LDSSealingToParents, false))); break;
  case 94: SetValue(i, Matches(Collection->GetSealingTempleText(i, 1, 1, false))); break;
  case 97: SetValue(i, Matches(ind->GetAFN())); break;
  case 98: SetValue(i, Matches(ind->GetIndividualID())); break;
  case 28: {
    bool found = false;
    for (std::int32_t type : {EventBirth, EventDeath, EventChristening, EventBurial})
      if (!found && Matches(ind->GetVitalPlaceText(type, 1)))
        found = true;
    // Other events can occur more than once and are numbered from 1, so each is tried until one
    // place matches.
    const std::int32_t others = ind->GetVitalEventCount(EventOther);
    for (std::int32_t n = 1; !found && n <= others; ++n) {
      std::unique_ptr<WABSVitEvent> event = ind->GetVitalEvent(EventOther, n);
      found = event && Matches(event->GetEventPlaceText());
    }
    SetValue(i, found);
    break;
  }
  case 43: {
    // A matching family settles the spouse as well: the same family is one
    // of the spouse's own, so its answer is true whatever else it has.
    SetValue(i, false);
    // The loop goes on after a match, because every further matching family has another spouse to
    // mark.
    const std::int32_t count = ind->GetSpouseFamilyCount();
    for (std::int32_t k = 1; k <= count; ++k) {
      const std::int32_t number = ind->GetSpouseFamily(k);
      if (number == 0)
        continue;
      std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(number);
      if (!family || !Matches(family->GetMarriagePlaceText()))
        continue;
      SetValue(i, true);
      SetValue(family->GetOtherSpouse(i), true);
    }
    break;
  }
  case 19: {
    // Notes are tried from the individual's own to the name's, the vital events' and the other
    // events'; the first hit spares the remaining reads.
    bool found = NoteMatches(*this, ind->GetIndividualNote());
    if (!found) {
      std::unique_ptr<WABSName> name = ind->GetIndividualName();
      found = name && NoteMatches(*this, name->GetNameNote());
    }
    for (std::int32_t type : {EventBirth, EventChristening, EventDeath, EventBurial}) {
      if (found)
        break;
      std::unique_ptr<WABSVitEvent> event = ind->GetVitalEvent(type, 1);
      found = event && NoteMatches(*this, event->GetEventNote());
    }
    const std::int32_t others = ind->GetVitalEventCount(EventOther);
    for (std::int32_t n = 1; !found && n <= others; ++n) {
      std::unique_ptr<WABSVitEvent> event = ind->GetVitalEvent(EventOther, n);
      found = event && NoteMatches(*this, event->GetEventNote());
    }
    SetValue(i, found);
    break;
  }
  case 57: {
    const std::string& code = SearchCode();
    SetValue(i, !code.empty() && code == SoundexCode(ind->GetSurnameText()));
    break;
  }
  case 58: {
    const std::string given = ind->GetGivenNameText();
    if (given.empty()) {
      SetValue(i, false);
      break;
    }
    const std::string& code = SearchCode();
    bool found = false;
    // Each word of the given names is coded by itself, so a second or third name can match as well
    // as the first.
    for (const std::string& piece : SplitHLText(given, ' '))
      if (!code.empty() && SoundexCode(piece) == code)
        found = true;
    SetValue(i, found);
    break;
  }
  default:
    break;
  }
}

std::string WHLStr::GetDescription() {
  std::string text = "with ";
  if (Kind == 57 || Kind == 58) {
    text += Kind == 57 ? "surname soundex" : "given name soundex";
    if (Negate)
      text += " not";
    // For a name the code is shown beside it, so the reader sees what is really compared; for a
    // code the pattern says it all.
    if (Mode == 1)
      text += " text = " + Quoted(Pattern) + " (" + SoundexCode(Pattern) + ")";
    else if (Mode == 2)
      text += " code = " + Quoted(Pattern);
    return text;
  }
  switch (Kind) {
  case 19: text += "note"; break;
  case 24: text += "birth place"; break;
  case 25: text += "christening place"; break;
  case 26: text += "death place"; break;
  case 27: text += "burial place"; break;
  case 28: text += "place"; break;
  case 29: text += "surname"; break;
  case 30: text += "name"; break;
  case 43: text += "marriage place"; break;
  case 59: text += "custom ID"; break;
  case 91: text += "LDS Baptism place"; break;
  case 92: text += "LDS Endowment place"; break;
  case 93: text += "LDS Sealed to Parents place"; break;
  case 94: text += "LDS Sealed to Spouse place"; break;
  case 97: text += "AFN"; break;
  case 98: text += "Reference ID"; break;
  default: break;
  }
  if (Negate)
    text += " not";
  switch (Mode) {
  case 1: text += " containing "; break;
  case 2: text += " equal to "; break;
  case 3: text += " begining with "; break;
  case 4: text += " ending with "; break;
  default: break;
  }
  return text + Quoted(Pattern);
}

// --- WHLDate -----------------------------------------------------------------

WHLDate::WHLDate(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

// The whole of Param is a date text here, with no leading digit; its qualifier chooses the test
// Evaluate makes.
void WHLDate::Prepare() {
  FillAll(0);
  Comparison.SetDateText(Param);
  Qualifier = Comparison.GetQualifier();
}

void WHLDate::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  if (!ind) {
    SetValue(i, false);
    return;
  }
  // The order must follow kinds 39 to 42, as must the words in GetDescription. Any other kind gets
  // no event and so the answer false.
  static const std::int32_t types[4] = {EventBirth, EventChristening, EventDeath, EventBurial};
  const std::int32_t index = Kind - 39;
  std::unique_ptr<WABSVitEvent> event = index >= 0 && index < 4 ? ind->GetVitalEvent(types[index], 1) : nullptr;
  const WDate* eventDate = event ? event->GetEventDate() : nullptr;
  // An event date object without a date compares as "no date" (-2), which
  // must not pass the AFT test below.
  if (eventDate == nullptr || !eventDate->HasDate()) {
    SetValue(i, false);
    return;
  }
  // The ABT test steps the date; the event's own date stays as it is.
  WDate date(*eventDate);
  // The sign is seen from the rule's date: above 0 the rule's date is later, so the event came
  // before it.
  const int c = Comparison.CompareDate(date);
  bool result = false;
  switch (Qualifier) {
  case WDate::QualBEF:
    result = c > 0;
    break;
  case WDate::QualAFT:
    result = c < 0 && c != -2;
    break;
  case WDate::QualABT:
    // The event must lie less than five years from the rule's date on either side. With plain
    // years and a rule of 1850, an event of 1853 passes, as 1848 is earlier and 1858 later; 1855
    // fails, as 1850 is not earlier than 1850.
    date.SubtractYears(5);
    if (Comparison.CompareDate(date) < 1 || Comparison.CompareDate(date) == -2) {
      result = false;
      break;
    }
    // Ten years up from the lowered date gives the event's date plus five, the upper test.
    date.AddYears(10);
    {
      const int upper = Comparison.CompareDate(date);
      result = upper < 0 && upper != -2;
    }
    break;
  default:
    result = c == 0;
    break;
  }
  SetValue(i, result);
}

std::string WHLDate::GetDescription() {
  static const char* const words[4] = {"birth date", "christening date", "death date", "burial date"};
  const std::int32_t index = Kind - 39;
  std::string text = Negate ? "with not " : "with ";
  text += index >= 0 && index < 4 ? words[index] : "";
  text += " ";
  if (Qualifier != WDate::QualBEF && Qualifier != WDate::QualAFT && Qualifier != WDate::QualABT)
    text += "= ";
  return text + Comparison.GetDateText();
}

// --- WHLInt ------------------------------------------------------------------

WHLInt::WHLInt(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

// Param is an operator digit followed by the number: "512" means at least 12. Number stays -1 when
// the digits are missing or cannot be read, and Evaluate then answers false for everyone.
void WHLInt::Prepare() {
  Operator = LeadingDigit(Param, 1);
  Number = -1;
  if (Param.size() > 1 && !ParseHLInt(Param.substr(1), Number))
    Number = -1;
  FillAll(0);
}

void WHLInt::Evaluate(std::int32_t i) {
  if (Number < 0) {
    SetValue(i, false);
    return;
  }
  if (Collection == nullptr)
    return;
  // -1 stands for no value, so a missing individual or an unlisted kind passes no comparison, not
  // even "less than"; a count of 0 is compared like any other.
  std::int32_t value = -1;
  switch (Kind) {
  case 44:
  case 45:
  case 78: {
    IndividualPtr ind = Fetch(Collection, i);
    if (ind)
      value = Kind == 44 ? ind->GetAgeYears() : Kind == 45 ? ind->GetSpouseFamilyCount() : ind->GetParentFamilyCount();
    break;
  }
  case 46: value = Collection->CountParents(i); break;
  case 47: value = Collection->CountChildren(i); break;
  case 48: value = Collection->CountSons(i); break;
  case 49: value = Collection->CountDaughters(i); break;
  case 50: value = HLCountAncestors(*Collection, i); break;
  case 51: value = HLCountDescendants(*Collection, i); break;
  default: break;
  }
  bool result = false;
  if (value >= 0) {
    switch (Operator) {
    case 1: result = value == Number; break;
    case 2: result = value < Number; break;
    case 3: result = value <= Number; break;
    case 4: result = value > Number; break;
    case 5: result = value >= Number; break;
    default: break;
    }
  }
  SetValue(i, result);
}

std::string WHLInt::GetDescription() {
  std::string word;
  switch (Kind) {
  case 44: word = "age"; break;
  case 45: word = "# marriages"; break;
  case 46: word = "# parents"; break;
  case 47: word = "# children"; break;
  case 48: word = "# sons"; break;
  case 49: word = "# daughters"; break;
  case 50: word = "# ancestors"; break;
  case 51: word = "# descendants"; break;
  case 78: word = "# families"; break;
  default: break;
  }
  static const char* const plain[5] = {" = ", " < ", " <= ", " > ", " >= "};
  // Each entry is the opposite of the one above it in plain, so Operator 2 with Negate and 12
  // reads " >= 12".
  static const char* const negated[5] = {" <> ", " >= ", " > ", " <= ", " < "};
  const char* op = Operator >= 1 && Operator <= 5 ? (Negate ? negated : plain)[Operator - 1] : " ";
  return "with " + word + op + std::to_string(Number);
}

// --- WHLLDSDate --------------------------------------------------------------

WHLLDSDate::WHLLDSDate(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

// Param as a whole is the mode, not just its first digit. Mode 1, also used when Param is empty or
// unreadable, asks for a real date; a higher mode asks for status word Mode - 1, so 3 looks up
// word 2.
void WHLLDSDate::Prepare() {
  Mode = 1;
  if (!Param.empty() && !ParseHLInt(Param, Mode))
    Mode = 1;
  StatusWord.clear();
  if (Mode > 1)
    StatusWord = WABSLDSEvent::GetLDSStatusWord(LDSBaptism + (Kind - 87), Mode - 1);
  FillAll(0);
}

void WHLLDSDate::Evaluate(std::int32_t i) {
  IndividualPtr ind = Fetch(Collection, i);
  if (!ind)
    return;
  std::unique_ptr<WABSLDSEvent> ordinance;
  // Kinds 87 to 89 are read from the individual by their distance from LDSBaptism, so those
  // constants must stay consecutive; the sealing to a spouse comes from the collection.
  if (Kind >= 87 && Kind <= 89)
    ordinance = ind->GetLDSEvent(LDSBaptism + (Kind - 87));
  else if (Kind == 90)
    ordinance = Collection->GetSpouseFamilySealing(i, 1, 1);
  const WDate* date = ordinance ? ordinance->GetEventDate() : nullptr;
  if (date == nullptr || !date->HasDate()) {
    SetValue(i, false);
    return;
  }
  if (Mode == 1)
    SetValue(i, date->IsParsed());
  else
    SetValue(i, !StatusWord.empty() && date->GetDateValueText() == StatusWord);
}

std::string WHLLDSDate::GetDescription() {
  static const char* const words[4] = {"Baptism date", "Endowment date", "Sealed to Parents date",
                                       "Sealed to Spouse date"};
  const std::int32_t index = Kind - 87;
  std::string text = "where LDS ";
  text += index >= 0 && index < 4 ? words[index] : "";
  text += Negate ? " is not " : " is ";
  return text + (Mode == 1 ? std::string("a date") : StatusWord);
}
