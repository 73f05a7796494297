/*
 * Turns a condition string into a list of rule objects and combines their answers into one cached
 * answer per individual. SetConditionString parses the text and passes each condition to
 * AddCondition, which gets the rule from CreateHighlightRule and stores it with the operator that
 * follows it. CalculateHighlights must run after the rules change, since Prepare is what clears
 * the group's answers and readies the rules. Evaluate then asks the rules from left to right when
 * an individual's answer is needed.
 */
#include "model/analysis/highlight_group.h"

#include "model/analysis/highlight_compare.h"
#include "model/analysis/highlight_lineage.h"
#include "model/analysis/highlight_presence.h"
#include "model/collection.h"
#include "model/host.h"

namespace {

// Called while the base class is being constructed, so a group without a collection gets a size of
// 0 instead of a null dereference.
std::int32_t CountOf(WABSCollection* collection) {
  return collection != nullptr ? collection->GetIndividualCount() : 0;
}

} // namespace

// Classes that serve several kinds are given the kind and branch on it themselves; the others
// stand for a single kind. A new kind needs a case here as well as its table text, or AddCondition
// silently drops it.
std::unique_ptr<WABSHLInd> CreateHighlightRule(std::int32_t kind, WABSCollection* collection) {
  switch (kind) {
  case 2: case 4: case 6: case 8: case 10:
    return std::make_unique<WHLNoDate>(collection, kind);
  case 3: case 5: case 7: case 9: case 11: case 12:
    return std::make_unique<WHLNoPlace>(collection, kind);
  case 13:
    return std::make_unique<WHLNoSurname>(collection);
  case 14:
    return std::make_unique<WHLNoGivenName>(collection);
  case 15:
    return std::make_unique<WHLNoFather>(collection);
  case 16:
    return std::make_unique<WHLNoMother>(collection);
  case 17:
    return std::make_unique<WHLSex>(collection);
  case 18: case 52:
    return std::make_unique<WHLHas>(collection, kind);
  case 20:
    return std::make_unique<WHLAFN>(collection);
  case 31: case 32: case 33: case 34:
  case 79: case 80: case 81: case 82: case 83: case 84: case 85: case 86:
    return std::make_unique<WHLHasLDS>(collection, kind);
  case 35:
    return std::make_unique<WHLLDS>(collection);
  case 65:
    return std::make_unique<WHLALive>(collection);
  case 66: case 67: case 68: case 69: case 70: case 71: case 99:
    return std::make_unique<WHLHasSource>(collection, kind);
  case 72: case 73: case 74: case 75: case 76: case 77: case 100:
    return std::make_unique<WHLHasNote>(collection, kind);
  case 19: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 43:
  case 57: case 58: case 59: case 91: case 92: case 93: case 94: case 97: case 98:
    return std::make_unique<WHLStr>(collection, kind);
  case 39: case 40: case 41: case 42:
    return std::make_unique<WHLDate>(collection, kind);
  case 44: case 45: case 46: case 47: case 48: case 49: case 50: case 51: case 78:
    return std::make_unique<WHLInt>(collection, kind);
  case 87: case 88: case 89: case 90:
    return std::make_unique<WHLLDSDate>(collection, kind);
  case 21:
    return std::make_unique<WHLAncestor>(collection);
  case 22:
    return std::make_unique<WHLDescendents>(collection);
  case 23:
    return std::make_unique<WHLRelation>(collection);
  case 60: case 61: case 62: case 63: case 64:
    return std::make_unique<WHLRelationIs>(collection, kind);
  case 95: case 96:
    return std::make_unique<WHLPaths>(collection, kind);
  case 36:
    return std::make_unique<WHLMarriedNoSpouse>(collection);
  case 37:
    return std::make_unique<WHLMarriedSameName>(collection);
  case 38:
    return std::make_unique<WHLChildSameName>(collection);
  case 53: case 54: case 55: case 56:
    return std::make_unique<WHLWarning>(collection, kind);
  default:
    return nullptr;
  }
}

WHLGroup::WHLGroup(WABSCollection* collection) : WABSHighLighter(CountOf(collection), collection) {}

WHLGroup::~WHLGroup() { ClearRules(); }

void WHLGroup::ClearRules() { Rules.clear(); }

void WHLGroup::SetConditionString(const std::string& text) {
  Parsed.ParseConditions(text);
  ClearRules();
  for (std::int32_t i = 0; i < Parsed.GetParsedCount(); ++i)
    AddCondition(Parsed.IsCondNegated(i), Parsed.GetCondKind(i), Parsed.GetCondParam(i), Parsed.IsAndAfter(i));
}

void WHLGroup::AddCondition(bool negated, std::int32_t kind, const std::string& parameter, bool andAfter) {
  // The limit is tested before the kind, so once ten rules exist even a condition of an unusable
  // kind brings up the warning.
  if (GetRuleCount() >= MaxRules) {
    Host().ShowWarning("Error: Too many high lighting options");
    return;
  }
  std::unique_ptr<WABSHLInd> rule = CreateHighlightRule(kind, Collection);
  // A skipped condition takes its own operator with it. In "A OR x AND B" with x unusable, A keeps
  // its OR and the group becomes "A OR B".
  if (!rule)
    return;
  rule->SetParam(parameter);
  rule->SetNegate(negated);
  Rules.push_back({std::move(rule), andAfter});
}

// The group keeps ownership. The pointer stays valid when more rules are added, but not after
// ClearRules or SetConditionString.
WABSHLInd* WHLGroup::GetRule(std::int32_t j) const {
  if (j < 0 || j >= GetRuleCount())
    return nullptr;
  return Rules[static_cast<std::size_t>(j)].Rule.get();
}

bool WHLGroup::IsAndAfterRule(std::int32_t j) const {
  // The second test makes the last rule answer false even when an AND was stored with it, since
  // nothing follows for it to join.
  if (j < 0 || j + 1 >= GetRuleCount())
    return false;
  return Rules[static_cast<std::size_t>(j)].AndAfter;
}

void WHLGroup::Evaluate(std::int32_t i) {
  if (Rules.empty()) {
    SetValue(i, false);
    return;
  }
  // The first rule's answer starts the running result; it has no operator before it.
  bool acc = Rules[0].Rule->IsHighlighted(i);
  for (std::size_t j = 1; j < Rules.size(); ++j) {
    const bool b = Rules[j].Rule->IsHighlighted(i);
    // The operator between the running result and rule j is stored with rule j - 1. With A true, B
    // false and C false, "A OR B AND C" holds true after B, then fails at the AND and ends as
    // false.
    if (Rules[j - 1].AndAfter && !(acc && b)) {
      SetValue(i, false);
      return;
    }
    // After an AND that held, both sides are true, so this OR leaves the result true and serves
    // both operators.
    acc = acc || b;
  }
  SetValue(i, acc);
}

void WHLGroup::Prepare() {
  // Zero marks an answer as not yet worked out, so answers from earlier conditions are not reused.
  FillAll(0);
  for (Entry& entry : Rules)
    entry.Rule->CalculateHighlights();
}

std::string WHLGroup::GetDescription() {
  std::string text;
  for (std::size_t j = 0; j < Rules.size(); ++j) {
    text += Rules[j].Rule->GetDescription();
    if (j + 1 < Rules.size())
      text += Rules[j].AndAfter ? " AND " : " OR ";
  }
  return text;
}
