/*
 * Turns sentence templates into readable text for sources, events and names. Render picks one of
 * two forms at "||", and RenderPart then chooses by the number of principals at a single "|",
 * copies plain text, drops "<...>" groups whose variables are all empty and replaces each "[...]"
 * through the virtual GetVariableValue. Sources look variables up in a value list, while events
 * and names share EventValue and the principals loaded in the constructor. Constructors must set
 * the template before GetSentenceText is called, as that renders once and keeps the result.
 */
#include "readers/tmg/tmg_sentence.h"

#include <cstdio>

#include "model/date_diff.h"
#include "readers/tmg/tmg_collection.h"
#include "readers/tmg/tmg_records.h"

namespace {

const char* const kUnknownValue = "(an unknown value)";

// Without a space, find gives npos and the whole text is returned. "Anna Maria" gives "Anna".
std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// The name the event variables are told by: its first four characters
// (trailing padding does not count), COUNTY and COUNTRY by their full name.
std::string VariableKey(const std::string& name) {
  // Cut to four characters both would become "COUN" and the two place parts could not be told
  // apart.
  if (name == "COUNTY" || name == "COUNTRY") return name;
  // So "DETAIL" is known as "DETA", and "PF" padded with blanks becomes "PF". The keys compared in
  // EventValue and WTMGNameSent must therefore be at most four characters long, apart from the two
  // full names above.
  std::string key = name.substr(0, 4);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// 1-9 for "M1".."M9", else 0.
int MemoAlternative(const std::string& key) {
  return key.size() == 2 && key[0] == 'M' && key[1] >= '1' && key[1] <= '9' ? key[1] - '0' : 0;
}

std::string DateValue(const std::string& stored, bool inGroup, bool alone) {
  std::unique_ptr<WTMGDate> date = WTMGDate::CreateLong(stored);
  const std::string text = date->GetDateText();
  // Inside a group the empty result lets the group vanish; outside one the sentence needs words in
  // that place.
  if (text.empty()) return inGroup ? std::string() : "on an unknown date";
  if (!alone) return text;
  // A date without a day takes "in", a full one "on". The preposition is added only when the
  // variable is the whole part, since otherwise the surrounding template text supplies it.
  return (date->GetDay() == 0 ? "in " : "on ") + text;
}

} // namespace

// ---------------------------------------------------------------- WTMGSentence

WTMGSentence::~WTMGSentence() = default;

// Counts from 1. With "a||b||c" and n = 2 the first pass moves start past the bars to 3, and the
// second returns "b". An n below 1 or beyond the last alternative gives an empty string.
std::string WTMGSentence::NthAlternative(const std::string& text, int n) {
  if (n < 1) return {};
  std::size_t start = 0;
  for (int i = 1;; ++i) {
    const std::size_t bar = text.find("||", start);
    if (i == n) return text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (bar == std::string::npos) return {};
    start = bar + 2;
  }
}

std::string WTMGSentence::Render(const std::string& text) {
  // Reset here and not in RenderPart, because the recursive calls for groups have to share it:
  // once [P] has given the name, a [P] in a later group becomes "He" or "She". Each section is
  // rendered by its own call and so starts with the name again.
  firstP_ = true;
  bool gave = false;
  // Has to be handled before RenderPart, which would take the first of the two bars as the choice
  // by number of principals.
  const std::size_t choice = text.find("||");
  if (choice == std::string::npos) return RenderPart(text, false, gave);
  return UseSecondForm() ? RenderPart(text.substr(choice + 2), false, gave)
                         : RenderPart(text.substr(0, choice), false, gave);
}

// Renders one part, calling itself for the chosen side of a bar and for each group. gaveText
// reports whether the text is worth keeping; the group branch is what acts on it, while Render
// ignores it.
std::string WTMGSentence::RenderPart(const std::string& part, bool inGroup, bool& gaveText) {
  gaveText = false;
  if (part.empty()) return {};
  int depth = 0;
  // Looks for a bar outside all groups: "was|were" gives "was" for fewer than two principals and
  // "were" for two. A bar inside "<...>" is left to the call that renders that group.
  for (std::size_t i = 0; i < part.size(); ++i) {
    const char c = part[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == '|' && depth == 0)
      return GetPrincipalCount() < 2 ? RenderPart(part.substr(0, i), false, gaveText)
                                     : RenderPart(part.substr(i + 1), false, gaveText);
  }
  // True only when the part is a single variable, such as "[D]". The loop rules out "[P][D]",
  // which also starts and ends with brackets.
  bool alone = part.size() >= 2 && part.front() == '[' && part.back() == ']';
  for (std::size_t i = 1; alone && i + 1 < part.size(); ++i)
    if (part[i] == '[' || part[i] == ']') alone = false;

  std::string out, collected;
  // Text after "<" or "[" is collected until the closing sign and only then used, so an opening
  // sign that is not closed swallows the rest of the part.
  enum { Outside, Group, Variable } state = Outside;
  bool metVariable = false;
  for (char c : part) {
    switch (state) {
    case Outside:
      if (c == '<') {
        state = Group;
        collected.clear();
      } else if (c == '[') {
        state = Variable;
        collected.clear();
      } else {
        out += c;
      }
      break;
    case Group:
      if (c != '>') {
        collected += c;
        break;
      }
      state = Outside;
      {
        // The fixed words of a group stand or fall with its variables: "<in [CITY]>" leaves no
        // stray "in" when the city is empty.
        const std::string group = RenderPart(collected, true, gaveText);
        if (gaveText) out += group;
      }
      break;
    case Variable:
      if (c != ']') {
        collected += c;
        break;
      }
      state = Outside;
      metVariable = true;
      {
        const std::string value = VariableValue(collected, inGroup, alone);
        if (!value.empty()) {
          out += value;
          gaveText = true;
        }
      }
      break;
    }
  }
  // A group without variables has nothing that could be missing, so its plain text is kept.
  if (!metVariable) gaveText = true;
  return out;
}

// Handles the one variable whose value depends on what came before. Only the exact name "P"
// becomes a pronoun; "P1" repeats the full name each time. Any sex other than 'F' gives "He".
std::string WTMGSentence::VariableValue(const std::string& name, bool inGroup, bool alone) {
  if (name != "P") return GetVariableValue(name, inGroup, alone);
  if (firstP_) {
    firstP_ = false;
    return GetVariableValue(name, inGroup, alone);
  }
  return GetPrincipalSex() == 'F' ? "She" : "He";
}

// -------------------------------------------------------------- WTMGSourceSent

WTMGSourceSent::WTMGSourceSent(WTMGCollection& collection, const std::string& templateText, const std::string& info)
    : coll_(collection), template_(templateText), values_(TMGSplitValues(info)) {}

// The element table is searched with the brackets put back around the name. The group it returns
// counts from 1, so group 3 reads values_[2]; an unknown element or a list that is too short gives
// an empty value.
std::string WTMGSourceSent::GetVariableValue(const std::string& name, bool, bool) {
  const WTMGTabU* elements = coll_.Elements();
  const std::int32_t g = elements ? elements->FindElementGroup("[" + name + "]") : 0;
  if (g <= 0 || static_cast<std::size_t>(g) > values_.size()) return {};
  return values_[static_cast<std::size_t>(g - 1)];
}

std::string WTMGSourceSent::GetSentenceText() {
  // A flag is used because an empty text is a valid result and would otherwise be rendered again
  // on each call.
  if (!rendered_) {
    rendered_ = true;
    text_ = Render(template_);
  }
  return text_;
}

// --------------------------------------------------------------- WTMGEventSent

WTMGEventSent::WTMGEventSent(WTMGCollection& collection, std::int32_t eventRow, std::int32_t tagType)
    : coll_(collection), row_(eventRow), tag_(tagType) {
  const WTMGTabG* g = coll_.Events();
  if (!g) return;
  const std::int32_t per1 = g->Per1(row_), per2 = g->Per2(row_);
  individual1_ = coll_.PersonToIndividual(per1);
  individual2_ = coll_.PersonToIndividual(per2);
  if (individual1_) p1_ = coll_.GetIndividual(individual1_);
  if (individual2_) p2_ = coll_.GetIndividual(individual2_);
  std::string text;
  // A sentence stored for the first person as witness of this event wins over the general sentence
  // of the tag type. With neither, the template is empty.
  const std::int32_t witness = coll_.Witnesses() ? coll_.Witnesses()->FindWitnessSentence(per1, g->RecNo(row_)) : 0;
  if (witness > 0) text = coll_.Memo('E', witness);
  else if (tag_ > 0 && coll_.TagTypes() && coll_.TagTypes()->GetTagSentence(tag_) > 0)
    text = coll_.Memo('T', coll_.TagTypes()->GetTagSentence(tag_));
  SetTemplate(text);
}

WTMGEventSent::WTMGEventSent(WTMGCollection& collection, std::int32_t individual) : coll_(collection) {
  individual1_ = individual;
  p1_ = coll_.GetIndividual(individual);
  // Keeps the number and the object in step: the parent lookups use individual1_, everything else
  // p1_.
  if (!p1_) individual1_ = 0;
}

WTMGEventSent::~WTMGEventSent() = default;

// Splits the template into role sections and puts ordinary variables back in brackets for
// RenderPart. "[R=Groom]x[R=Bride]y" gives two sections, because the first marker finds the
// opening section still empty and only names it. A bracket that is never closed is dropped with
// its content.
void WTMGEventSent::SetTemplate(const std::string& templateText) {
  template_ = templateText;
  sections_.assign(1, Section{});
  bool inBracket = false;
  std::string name;
  for (char c : template_) {
    if (!inBracket) {
      if (c == '[') {
        inBracket = true;
        name.clear();
      } else {
        sections_.back().Text += c;
      }
      continue;
    }
    if (c != ']') {
      name += c;
      continue;
    }
    inBracket = false;
    if (name.size() >= 2 && (name[0] == 'R' || name[0] == 'r') && name[1] == '=') {
      // There is room for so many sections; later roles stay in the last one.
      if (!sections_.back().Text.empty() && sections_.size() < MaxSections) sections_.push_back(Section{});
      sections_.back().Role = name.substr(2);
    } else if (name.size() >= 3 && name[1] == '=') {
      // Other markers of the form [X=...] are not shown.
    } else {
      sections_.back().Text += "[" + name + "]";
    }
  }
}

// The second form is for a first principal who counts as living with an age limit of 110; without
// a first principal the first form is used.
bool WTMGEventSent::UseSecondForm() { return p1_ && p1_->IsLiving(110); }

char WTMGEventSent::GetPrincipalSex() { return p1_ ? p1_->GetSex() : 'U'; }

// Ranges from 0 to 2. RenderPart treats 0 like 1 and takes the singular side.
int WTMGEventSent::GetPrincipalCount() { return (p1_ ? 1 : 0) + (p2_ ? 1 : 0); }

std::string WTMGEventSent::GetSentenceText() {
  if (!rendered_) {
    rendered_ = true;
    std::string body;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
      if (i > 0) body += "\r\n";
      if (!sections_[i].Role.empty()) body += sections_[i].Role + ": ";
      body += Render(sections_[i].Text);
    }
    // The raw template comes first, then an empty line, then the rendered sections, each on its
    // own line with its role in front if it has one.
    text_ = template_ + "\r\n\r\n" + body;
  }
  return text_;
}

// Works out the age from the person's first event of type 1 to the date of this event. A missing
// person, event table or birth, or a difference that cannot be calculated, gives an empty string,
// and the caller decides how to word that.
std::string WTMGEventSent::AgeText(WABSIndividual* person, bool exact) {
  if (!person || !coll_.Events()) return {};
  std::unique_ptr<WABSVitEvent> birth = person->GetVitalEvent(1, 1);
  if (!birth) return {};
  std::unique_ptr<WTMGDate> at = WTMGDate::CreateLong(coll_.Events()->EDate(row_));
  WDateDiff diff;
  if (!diff.CalcDateDiff(birth->GetEventDate(), at.get())) return {};
  if (!exact) return std::to_string(diff.GetDiffYears());
  // Three int values take at most 33 characters and the fixed words 25, so the buffer has room to
  // spare.
  char text[96];
  std::snprintf(text, sizeof text, "%d years, %d months and %d days", diff.GetDiffYears(), diff.GetDiffMonths(),
                diff.GetDiffDays());
  return text;
}

// Uses the first parent family only. One known parent is enough, giving "son of" and that name;
// with none the result is empty so that the caller can put its own phrase.
std::string WTMGEventSent::Parentage(WABSIndividual* person, std::int32_t individual) {
  if (!person) return {};
  std::unique_ptr<WABSMarriage> family = coll_.GetMarriage(person->GetParentFamily(1));
  if (!family) return {};
  const std::int32_t father = family->GetHusband(), mother = family->GetWife();
  if (father <= 0 && mother <= 0) return {};
  (void)individual;
  const char sex = person->GetSex();
  std::string text = sex == 'M' ? "son" : (sex == 'F' ? "daughter" : "child");
  text += " of ";
  if (father > 0) text += coll_.GetFullNameOf(father);
  if (father > 0 && mother > 0) text += " and ";
  if (mother > 0) text += coll_.GetFullNameOf(mother);
  return text;
}

// Goes from the event to its place number, from there to the place's row and memo, and splits that
// memo. n counts from 1 as in placeKeys, and a part beyond the end is empty.
std::string WTMGEventSent::PlacePart(std::size_t n) {
  const WTMGTabG* g = coll_.Events();
  const WTMGTabP* places = coll_.Places();
  if (!g || !places || row_ <= 0) return {};
  const std::int32_t place = g->PlaceNum(row_);
  if (place <= 0) return {};
  const std::vector<std::string> parts = TMGSplitValues(coll_.Memo('P', places->PlaceMemo(places->IDToRow(place))));
  return n >= 1 && n <= parts.size() ? parts[n - 1] : std::string();
}

// Kept apart from EventValue so that WTMGNameSent can override this one and still use the common
// values.
std::string WTMGEventSent::GetVariableValue(const std::string& name, bool inGroup, bool alone) {
  return EventValue(name, inGroup, alone);
}

std::string WTMGEventSent::EventValue(const std::string& name, bool inGroup, bool alone) {
  // Everything below relies on a first principal, p1->GetSex() included, so without one all
  // variables are empty, even date and place.
  if (!p1_) return {};
  const std::string key = VariableKey(name);
  // A missing value becomes a phrase only outside a group. Inside one it has to stay empty, or
  // RenderPart would keep the group.
  auto orUnknown = [inGroup](const std::string& value, const char* unknown) {
    return value.empty() && !inGroup ? std::string(unknown) : value;
  };
  auto fullName = [](WABSIndividual* p) { return p ? p->GetFullNameText(true) : std::string(); };
  auto firstGiven = [](WABSIndividual* p) { return p ? FirstWord(p->GetGivenNameText()) : std::string(); };
  auto given = [](WABSIndividual* p) { return p ? p->GetGivenNameText() : std::string(); };
  auto possessive = [](const std::string& s) { return s.empty() ? s : s + "'s"; };
  WABSIndividual* p1 = p1_.get();
  WABSIndividual* p2 = p2_.get();

  if (IsOneOf(key, {"A", "A1", "A2", "AO"})) {
    std::string age = AgeText(key == "A" || key == "A1" ? p1 : p2, false);
    // "[A]" on its own gives "at age 34", while "aged [A]" gives "aged 34".
    if (!age.empty() && alone) age = "at age " + age;
    return orUnknown(age, "at an unknown age");
  }
  // The exact ages have no phrase for an unknown age and stay empty even outside a group.
  if (IsOneOf(key, {"AE", "A1E"})) return AgeText(p1, true);
  if (IsOneOf(key, {"A2E", "AOE"})) return AgeText(p2, true);
  if (IsOneOf(key, {"D", "DD"})) return DateValue(coll_.Events() ? coll_.Events()->EDate(row_) : "", inGroup, alone);
  if (key == "L") {
    const std::string place = coll_.Events() && row_ > 0 ? coll_.PlaceText(coll_.Events()->PlaceNum(row_)) : "";
    // The preposition is always part of this value, so a template must not write its own "in"
    // before [L]. An unknown place stays empty.
    return place.empty() ? place : "in " + place;
  }
  struct PlaceKey {
    const char* Short;
    const char* Long;
    std::size_t Part;
  };
  // Each part answers to a short and a long key, the long one in the shortened form VariableKey
  // makes: [DETAIL] arrives as "DETA" and reads part 2, just as [LD] does.
  static const PlaceKey placeKeys[] = {{"LA", "ADDR", 1}, {"LD", "DETA", 2},    {"LCI", "CITY", 3},
                                       {"LCN", "COUNTY", 4}, {"LS", "STAT", 5}, {"LCR", "COUNTRY", 6},
                                       {"LZ", "ZIP", 7},   {"LP", "PHON", 8},   {"LL", "LATL", 9}};
  for (const PlaceKey& k : placeKeys)
    if (key == k.Short || key == k.Long) return PlacePart(k.Part);
  // Read for every key that gets this far, whether it uses the memo or not.
  const std::string memo = coll_.Events() && row_ > 0 ? coll_.Memo('G', coll_.Events()->FootMemo(row_)) : "";
  if (key == "M") return orUnknown(memo, kUnknownValue);
  // With the memo "a||b", M2 gives "b" and M3 an empty value. The unknown phrase appears only when
  // there is no memo at all.
  if (int k = MemoAlternative(key)) return memo.empty() ? orUnknown("", kUnknownValue) : NthAlternative(memo, k);
  if (IsOneOf(key, {"P", "P1"})) return fullName(p1);
  // The phrase stands for a missing second principal; one who exists without a name gives an empty
  // text.
  if (IsOneOf(key, {"PO", "P2"})) return p2 ? fullName(p2) : orUnknown("", "an unknown person");
  if (IsOneOf(key, {"PF", "P1F"})) return firstGiven(p1);
  if (IsOneOf(key, {"P2F", "POF"})) return firstGiven(p2);
  if (IsOneOf(key, {"PG", "P1G"})) return given(p1);
  if (IsOneOf(key, {"P2G", "POG"})) return given(p2);
  if (IsOneOf(key, {"PS", "P1S"})) return possessive(fullName(p1));
  if (IsOneOf(key, {"P2S", "POS"})) return possessive(fullName(p2));
  if (IsOneOf(key, {"PFS", "P1FS"})) return possessive(firstGiven(p1));
  if (IsOneOf(key, {"P2FS", "POFS"})) return possessive(firstGiven(p2));
  if (IsOneOf(key, {"PGS", "P1GS"})) return possessive(given(p1));
  if (IsOneOf(key, {"P2GS", "POGS"})) return possessive(given(p2));
  const char sex = p1->GetSex();
  if (key == "PP") return sex == 'M' ? "his" : (sex == 'F' ? "her" : "their");
  if (key == "OBJ") return sex == 'M' ? "him" : (sex == 'F' ? "her" : "their");
  if (IsOneOf(key, {"PAR", "PAR1"})) return orUnknown(Parentage(p1, individual1_), "whose parents are unknown");
  if (IsOneOf(key, {"PAR0", "PAR2"})) return orUnknown(Parentage(p2, individual2_), "whose parents are unknown");
  if (key == "FATH") return coll_.GetFullNameOf(coll_.GetFather(individual1_));
  if (key == "MOTH") return coll_.GetFullNameOf(coll_.GetMother(individual1_));
  // W, WO, N (an event names no name of its own) and every other name.
  return {};
}

// ---------------------------------------------------------------- WTMGNameSent

WTMGNameSent::WTMGNameSent(WTMGCollection& collection, std::int32_t nameRow, std::int32_t tagType,
                           std::int32_t individual)
    : WTMGEventSent(collection, individual), nameRow_(nameRow) {
  // The base constructor used here takes only the individual, so the tag type has to be set before
  // the sentence is looked up below. The name's own sentence goes before that of the tag type.
  tag_ = tagType;
  const WTMGTabN* names = coll_.Names();
  std::string text;
  const std::int32_t own = names ? names->SentenceMemo(nameRow_) : 0;
  if (own > 0) text = coll_.Memo('N', own);
  else if (tag_ > 0 && coll_.TagTypes() && coll_.TagTypes()->GetTagSentence(tag_) > 0)
    text = coll_.Memo('T', coll_.TagTypes()->GetTagSentence(tag_));
  SetTemplate(text);
}

std::string WTMGNameSent::GetVariableValue(const std::string& name, bool inGroup, bool alone) {
  // Person variables such as PG or PP keep this value and are returned at the end; the keys tested
  // below replace it. No second principal is ever set for a name, so [PO] outside a group reads
  // "an unknown person".
  std::string value = EventValue(name, inGroup, alone);
  if (!p1_) return value;
  const std::string key = VariableKey(name);
  // These describe an event or the parents and are blanked outright. This also removes phrases
  // such as "at an unknown age" that EventValue has just supplied.
  if (IsOneOf(key, {"A", "A1", "A2", "AO", "AE", "A1E", "A2E", "AOE", "L", "LA", "LD", "LCI", "LCN", "LS", "LCR",
                    "LZ", "LP", "LL", "ADDR", "DETA", "CITY", "STAT", "ZIP", "PHON", "LATL", "PAR", "PAR0", "PAR1",
                    "PAR2", "FATH", "MOTH", "W", "WO", "COUNTY", "COUNTRY"}))
    return {};
  const WTMGTabN* names = coll_.Names();
  if (IsOneOf(key, {"D", "DD"})) return DateValue(names ? names->NDate(nameRow_) : "", inGroup, alone);
  // Takes the note of the name row in place of an event's memo; M and M1 to M9 then follow the
  // same rules as for events.
  const std::string memo = names ? coll_.Memo('N', names->NoteMemo(nameRow_)) : "";
  if (key == "M") return memo.empty() && !inGroup ? kUnknownValue : memo;
  if (int k = MemoAlternative(key)) return memo.empty() ? (inGroup ? "" : kUnknownValue) : NthAlternative(memo, k);
  // Formats the very name row this sentence is about, where [P] gives the person's full name.
  if (key == "N") return WTMGName(&coll_, nameRow_).FormatFullName(true);
  return value;
}
