/*
 * Implements the highlighting rules that depend on family links: ancestry, relationship, close
 * relatives, longest paths, and comparisons of names within families. The rules follow two
 * patterns. Those with a reference individual mostly fill all answers with false in Prepare and
 * then mark the matches by walking outward from the reference, so Evaluate is left with a plain
 * false. The others, together with the relationship rule, reset the answers to unknown in Prepare
 * and work each one out in Evaluate on demand. Prepare must run first, as the reference that
 * Evaluate and GetDescription use is read there.
 */
#include "model/analysis/highlight_lineage.h"

#include "model/analysis/highlight_links.h"
#include "model/analysis/highlight_string.h"
#include "model/analysis/rel_calc.h"
#include "model/collection.h"
#include "model/text_utils.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A stored answer is 0 while unknown, 1 for false and 2 for true. The walks below compare against
// this value to see whether somebody has already been marked, so it must agree with what SetValue
// stores for true.
enum : std::uint8_t { StoredTrue = 2 };

// The reference read from a type-7 parameter: 0 when it is empty or no
// number, so that nobody is marked.
std::int32_t ReadReference(const std::string& param) {
  std::int32_t reference = 0;
  if (!ParseHLInt(param, reference))
    reference = 0;
  return reference;
}

// A number inside the range may still have no individual behind it, hence the lookup after the
// bounds. The object fetched for the test is released at once.
bool Exists(WABSCollection* collection, std::int32_t i) {
  return collection != nullptr && i >= 1 && i <= collection->GetIndividualCount() &&
         collection->GetIndividual(i) != nullptr;
}

// The reference's full name; empty when it names nobody.
std::string ReferenceName(WABSCollection* collection, std::int32_t i) {
  return Exists(collection, i) ? collection->GetFullNameOf(i) : std::string();
}

// Names are upper-cased before they are compared, so spellings that differ just in case count as
// equal.
std::string UpperFullName(WABSCollection& collection, std::int32_t i) {
  return UpperCaseByTable(collection.GetFullNameOf(i));
}

// An individual that is missing and one without a surname both give an empty text, which lets
// callers test for both at once.
std::string UpperSurname(WABSCollection& collection, std::int32_t i) {
  if (i == 0)
    return {};
  std::unique_ptr<WABSIndividual> individual = collection.GetIndividual(i);
  return individual ? UpperCaseByTable(individual->GetSurnameText()) : std::string();
}

// Marks the ancestors (or descendants) of `reference` up to `limit`
// generations away (a negative limit: no limit) by a breadth-first walk:
// everyone is reached first by a shortest path, so pedigree collapse never
// hides an individual within the limit, and each individual is expanded
// once, so loops end.
void MarkWithin(WABSHLInd& rule, WABSCollection& collection, std::int32_t reference, std::int32_t limit,
                bool ancestors) {
  WHLLinks links(collection);
  if (!links.IndividualExists(reference))
    return;
  std::vector<std::pair<std::int32_t, std::int32_t>> queue;
  std::vector<std::int32_t> next;
  // The reference is marked before the walk so that a loop leading back to it does not queue it
  // again. PrepareLineage takes this mark away afterwards.
  rule.SetValue(reference, true);
  queue.emplace_back(reference, 0);
  for (std::size_t head = 0; head < queue.size(); ++head) {
    // The pair is copied, not referenced: emplace_back below may reallocate the queue and would
    // leave a reference dangling.
    const auto [individual, depth] = queue[head];
    // Somebody at the limit is marked but not expanded. With limit 2 the reference has depth 0,
    // parents 1 and grandparents 2, and the walk stops there. A limit of 0 or more is needed for
    // this test to apply.
    if (limit >= 0 && depth >= limit)
      continue;
    if (ancestors)
      links.Parents(individual, next);
    else
      links.Children(individual, next);
    for (std::int32_t relative : next) {
      // The range is tested first so that the stored answer is read just for valid numbers.
      // Somebody already marked was reached by a path at least as short and is not queued twice.
      if (relative < 1 || relative > links.IndividualCount() || rule.GetStoredValue(relative) == StoredTrue)
        continue;
      rule.SetValue(relative, true);
      queue.emplace_back(relative, depth + 1);
    }
  }
}

// 65535 stands for no limit and is left out of the phrase; 3 gives " (3 generations)".
std::string GenerationsSuffix(std::int32_t generations) {
  return generations != 65535 ? " (" + std::to_string(generations) + " generations)" : std::string();
}

} // namespace

// --- WHLAncestor / WHLDescendents -----------------------------------------------

namespace {

// Steps 1 to 4 shared by kinds 21 and 22.
void PrepareLineage(WABSHLInd& rule, WABSCollection* collection, const std::string& param, bool ancestors,
                    std::int32_t& reference, std::int32_t& generations) {
  // Both values are cleared first, so an empty parameter does not keep the reference of an earlier
  // one. Reference 0 then marks nobody.
  reference = 0;
  generations = 0;
  if (!param.empty())
    WABSHLInd::ParseIndGensParam(param, reference, generations);
  // The parameter's 0 means no limit. It is kept as 65535 for the description, while the walk is
  // given -1.
  const bool unlimited = generations == 0;
  if (unlimited)
    generations = 65535;
  // Everyone starts as a settled false, so whoever the walk does not reach needs no evaluation of
  // their own.
  rule.FillAll(1);
  // Generations below 0 start no walk and leave all answers false.
  if (collection != nullptr && generations >= 0)
    MarkWithin(rule, *collection, reference, unlimited ? -1 : generations, ancestors);
  // Nobody counts as their own ancestor or descendant, not even where the links form a loop.
  rule.SetValue(reference, false);
}

} // namespace

WHLAncestor::WHLAncestor(WABSCollection* collection) : WABSHLInd(collection, 21) {}

void WHLAncestor::Prepare() { PrepareLineage(*this, Collection, Param, true, RefIndividual, Generations); }

// Prepare has already settled the answers, so this is a fallback that gives false for a number
// still unknown.
void WHLAncestor::Evaluate(std::int32_t i) { SetValue(i, false); }

std::string WHLAncestor::GetDescription() {
  if (!Exists(Collection, RefIndividual))
    return {};
  return (Negate ? "Not Ancestors of " : "Ancestors of ") + ReferenceName(Collection, RefIndividual) +
         GenerationsSuffix(Generations);
}

WHLDescendents::WHLDescendents(WABSCollection* collection) : WABSHLInd(collection, 22) {}

void WHLDescendents::Prepare() { PrepareLineage(*this, Collection, Param, false, RefIndividual, Generations); }

void WHLDescendents::Evaluate(std::int32_t i) { SetValue(i, false); }

std::string WHLDescendents::GetDescription() {
  if (!Exists(Collection, RefIndividual))
    return {};
  return (Negate ? "Not descendants of " : "Descendants of ") + ReferenceName(Collection, RefIndividual) +
         GenerationsSuffix(Generations);
}

// --- WHLRelation -------------------------------------------------------------

WHLRelation::WHLRelation(WABSCollection* collection)
    : WABSHLInd(collection, 23), Calculator(collection != nullptr ? std::make_unique<WRelCalc>(collection) : nullptr) {}

// Defined here because unique_ptr needs the complete type WRelCalc to delete the calculator.
WHLRelation::~WHLRelation() = default;

// Unlike the ancestor and descendant rules, this one marks nobody in advance: each relationship is
// calculated when its individual is first asked for.
void WHLRelation::Prepare() {
  RefIndividual = ReadReference(Param);
  FillAll(0);
}

void WHLRelation::Evaluate(std::int32_t i) {
  // An empty relationship text means not related. The tests run from left to right, so the
  // calculator is used just when it exists and the reference is a real individual.
  SetValue(i, Calculator && Exists(Collection, RefIndividual) && !Calculator->CalcRelationship(RefIndividual, i).empty());
}

std::string WHLRelation::GetDescription() {
  if (!Calculator || !Exists(Collection, RefIndividual))
    return {};
  return (Negate ? "not related to " : "related to ") + ReferenceName(Collection, RefIndividual);
}

// --- WHLRelationIs -----------------------------------------------------------

WHLRelationIs::WHLRelationIs(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLRelationIs::Prepare() {
  // Kind 64 has no reference; its answers come from each individual's own links in Evaluate.
  if (Kind == 64) {
    if (Collection != nullptr)
      FillAll(0);
    return;
  }
  RefIndividual = 0;
  if (Collection == nullptr || Param.empty()) {
    // Nothing to look for: every answer is worked out (as false) on demand.
    FillAll(0);
    return;
  }
  RefIndividual = ReadReference(Param);
  // From here on everyone is false unless marked below, so a reference that does not exist
  // highlights nobody.
  FillAll(1);
  if (!Exists(Collection, RefIndividual))
    return;
  std::unique_ptr<WABSIndividual> x = Collection->GetIndividual(RefIndividual);
  // The search starts from the reference, so the relation is turned round: "parent is X" marks X's
  // children. Kinds 60 and 61 therefore look at the families where X is a spouse, and kinds 62 and
  // 63 at those where X is a child.
  const bool spouseFamilies = Kind == 60 || Kind == 61;
  const std::int32_t count = spouseFamilies ? x->GetSpouseFamilyCount() : x->GetParentFamilyCount();
  for (std::int32_t k = 1; k <= count; ++k) {
    const std::int32_t number = spouseFamilies ? x->GetSpouseFamily(k) : x->GetParentFamily(k);
    if (number <= 0)
      continue;
    std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(number);
    if (!family)
      continue;
    switch (Kind) {
    case 60:
    case 62:
      // For kind 60 these are the reference's own children; for kind 62 they are the children of
      // its parents, half-siblings included where they appear in another of its parent families.
      for (std::int32_t j = 1; j <= family->GetChildCount(); ++j)
        SetValue(family->GetChild(j), true);
      break;
    case 61:
      SetValue(family->GetOtherSpouse(RefIndividual), true);
      break;
    case 63:
      // For "child is X" both partners of each family X was born or placed into are marked.
      SetValue(family->GetHusband(), true);
      SetValue(family->GetWife(), true);
      break;
    default:
      break;
    }
  }
  // The reference is in the child list of its own parent families and was marked with its
  // siblings, so it is taken out once all the families are done.
  if (Kind == 62)
    SetValue(RefIndividual, false);
}

void WHLRelationIs::Evaluate(std::int32_t i) {
  // Kinds 60 to 63 get here just for answers Prepare left unknown, as with an empty parameter, and
  // those are false.
  if (Kind != 64) {
    SetValue(i, false);
    return;
  }
  // An individual that cannot be had is neither linked nor unlinked.
  if (Exists(Collection, i))
    SetValue(i, !Collection->HasFamilyLinks(i));
}

std::string WHLRelationIs::GetDescription() {
  if (Kind == 64)
    return Negate ? "who are linked" : "who are unlinked";
  static const char* const words[4] = {"parent", "spouse", "sibling", "child"};
  if (!Exists(Collection, RefIndividual))
    return "where ";
  // Kind 60 gives index 0, "parent", and kind 63 gives index 3, "child"; the order of the words
  // must follow the kinds.
  const std::int32_t index = Kind - 60;
  return std::string("where ") + (index >= 0 && index < 4 ? words[index] : "") + (Negate ? " is not " : " is ") +
         ReferenceName(Collection, RefIndividual);
}

// --- WHLPaths ----------------------------------------------------------------

WHLPaths::WHLPaths(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

// Builds one path by a greedy walk: from the reference it moves again and again to the parent
// (kind 95) or child (kind 96) with the highest generation value, marking each one. Side branches
// stay false.
void WHLPaths::Prepare() {
  RefIndividual = ReadReference(Param);
  FillAll(1);
  if (Collection == nullptr || !Exists(Collection, RefIndividual))
    return;
  const bool ancestors = Kind == 95;
  WHLLinks links(*Collection);
  std::vector<std::int32_t> candidates;
  // The reference belongs to its own path, unlike in kinds 21 and 22, where it is removed.
  SetValue(RefIndividual, true);
  // Each step marks a new individual, so a loop in the links ends the path.
  for (std::int32_t a = RefIndividual; a != 0;) {
    if (ancestors)
      links.Parents(a, candidates);
    else
      links.Children(a, candidates);
    std::int32_t winner = 0;
    // Starting below 0 lets a candidate with the value 0 win, so the path includes its last
    // individual. The comparison is strict, so a tie goes to the one listed first: of the values
    // 2, 4 and 4 the second candidate is taken.
    std::int32_t best = -1;
    for (std::int32_t candidate : candidates) {
      if (candidate < 1 || candidate > links.IndividualCount())
        continue;
      const std::int32_t value = ancestors ? HLMaxAncestorGenerations(*Collection, candidate)
                                           : HLMaxDescendantGenerations(*Collection, candidate);
      if (value > best) {
        best = value;
        winner = candidate;
      }
    }
    // The path ends when there is no valid candidate or when the best one is already on it.
    // Without the second test a loop in the links would never finish.
    if (winner == 0 || GetStoredValue(winner) == StoredTrue)
      break;
    SetValue(winner, true);
    a = winner;
  }
}

void WHLPaths::Evaluate(std::int32_t i) { SetValue(i, false); }

std::string WHLPaths::GetDescription() {
  if (!Exists(Collection, RefIndividual))
    return {};
  const std::string name = ReferenceName(Collection, RefIndividual);
  if (Kind == 95)
    return (Negate ? "Not longest Ancestor path of " : "Longest ancestor path of ") + name;
  return (Negate ? "Not longest descendant path of " : "Longest descendant path of ") + name;
}

// --- WHLMarriedNoSpouse ------------------------------------------------------

WHLMarriedNoSpouse::WHLMarriedNoSpouse(WABSCollection* collection) : WABSHLInd(collection, 36) {}

// All answers become unknown, which leaves the work to Evaluate.
void WHLMarriedNoSpouse::Prepare() { FillAll(0); }

void WHLMarriedNoSpouse::Evaluate(std::int32_t i) {
  std::unique_ptr<WABSIndividual> ind = Collection != nullptr ? Collection->GetIndividual(i) : nullptr;
  if (!ind) {
    SetValue(i, false);
    return;
  }
  for (std::int32_t k = 1, n = ind->GetSpouseFamilyCount(); k <= n; ++k) {
    std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(ind->GetSpouseFamily(k));
    // One family without another spouse is enough, even when the individual's other families have
    // one. Families that cannot be loaded are passed over.
    if (family && family->GetOtherSpouse(i) == 0) {
      SetValue(i, true);
      return;
    }
  }
  SetValue(i, false);
}

std::string WHLMarriedNoSpouse::GetDescription() {
  return Negate ? "married with spouse entered" : "married with no spouse entered";
}

// --- WHLMarriedSameName ------------------------------------------------------

WHLMarriedSameName::WHLMarriedSameName(WABSCollection* collection) : WABSHLInd(collection, 37) {}

void WHLMarriedSameName::Prepare() { FillAll(0); }

void WHLMarriedSameName::Evaluate(std::int32_t i) {
  std::unique_ptr<WABSIndividual> ind = Collection != nullptr ? Collection->GetIndividual(i) : nullptr;
  if (!ind) {
    SetValue(i, false);
    return;
  }
  std::vector<std::string> names;
  const std::int32_t count = ind->GetSpouseFamilyCount();
  // A name cannot repeat with fewer than two families, so the list stays empty and the answer is
  // false without loading any.
  if (count >= 2) {
    for (std::int32_t k = 1; k <= count; ++k) {
      std::unique_ptr<WABSMarriage> family = Collection->GetMarriage(ind->GetSpouseFamily(k));
      if (!family)
        continue;
      // Names are compared, not numbers, so two families with the same spouse also count as a
      // match.
      const std::int32_t other = family->GetOtherSpouse(i);
      if (other != 0)
        names.push_back(UpperFullName(*Collection, other));
    }
  }
  // Sorting brings equal names together, so comparing neighbours is enough to find any repeat.
  std::sort(names.begin(), names.end());
  SetValue(i, std::adjacent_find(names.begin(), names.end()) != names.end());
}

std::string WHLMarriedSameName::GetDescription() {
  return Negate ? "married with spouses with different names" : "married with spouses with same names";
}

// --- WHLChildSameName --------------------------------------------------------

namespace {

// One child seen from one parent: the upper-cased full name, and the other parent of that family,
// or 0 when none is recorded.
struct ChildEntry {
  std::string Name;
  std::int32_t OtherParent = 0;
};

// Whether two of i's children share a name; `partners` receives the other
// parents recorded with such children.
bool HasSameNamedChildren(WABSCollection& collection, std::int32_t i, std::vector<std::int32_t>* partners) {
  // Children from all of the individual's families go into one list, so half-siblings with the
  // same name are found too, and each keeps the other parent of its own family.
  std::unique_ptr<WABSIndividual> ind = collection.GetIndividual(i);
  if (!ind)
    return false;
  std::vector<ChildEntry> entries;
  for (std::int32_t k = 1, n = ind->GetSpouseFamilyCount(); k <= n; ++k) {
    std::unique_ptr<WABSMarriage> family = collection.GetMarriage(ind->GetSpouseFamily(k));
    if (!family)
      continue;
    const std::int32_t other = family->GetOtherSpouse(i);
    for (std::int32_t j = 1, c = family->GetChildCount(); j <= c; ++j) {
      const std::int32_t child = family->GetChild(j);
      if (child > 0)
        entries.push_back({UpperFullName(collection, child), other});
    }
  }
  // Just the name decides the order, which is all the comparison of neighbours below needs.
  std::sort(entries.begin(), entries.end(),
            [](const ChildEntry& a, const ChildEntry& b) { return a.Name < b.Name; });
  bool found = false;
  for (std::size_t e = 1; e < entries.size(); ++e) {
    if (entries[e].Name != entries[e - 1].Name)
      continue;
    found = true;
    // Without a list to fill, the first match settles the answer. With one, the scan goes on to
    // collect the parents of every matching pair.
    if (partners == nullptr)
      break;
    // The list may hold zeros, repeats and the individual itself; Evaluate filters these out.
    partners->push_back(entries[e].OtherParent);
    partners->push_back(entries[e - 1].OtherParent);
  }
  return found;
}

} // namespace

WHLChildSameName::WHLChildSameName(WABSCollection* collection) : WABSHLInd(collection, 38) {}

void WHLChildSameName::Prepare() { FillAll(0); }

void WHLChildSameName::Evaluate(std::int32_t i) {
  if (Collection == nullptr) {
    SetValue(i, false);
    return;
  }
  std::vector<std::int32_t> partners;
  // For children named alike in families with partners 7 and 9, the list receives 9 and 7 in some
  // order, and both are then judged below.
  const bool found = HasSameNamedChildren(*Collection, i, &partners);
  SetValue(i, found);
  // The other parents are settled now as well, each by its own children,
  // so that no answer depends on who was asked first.
  for (std::int32_t partner : partners)
    if (partner > 0 && partner != i && IsValidIndex(partner) && GetStoredValue(partner) == 0)
      SetValue(partner, HasSameNamedChildren(*Collection, partner, nullptr));
}

std::string WHLChildSameName::GetDescription() {
  return Negate ? "with no children having the same name" : "with children having the same name";
}

// --- WHLWarning --------------------------------------------------------------

namespace {

// The answer of kinds 53-56 for i, without side answers. `spouses`
// receives the spouses compared for kind 56.
bool SurnameWarning(WABSCollection& collection, std::int32_t kind, std::int32_t i,
                    std::vector<std::int32_t>* spouses) {
  std::unique_ptr<WABSIndividual> ind = collection.GetIndividual(i);
  if (!ind)
    return false;
  const std::string s = UpperCaseByTable(ind->GetSurnameText());
  // Without a surname there is nothing to compare, so none of the four kinds applies.
  if (s.empty())
    return false;
  if (kind == 56) {
    bool acc = false;
    for (std::int32_t k = 1, n = ind->GetSpouseFamilyCount(); k <= n; ++k) {
      const std::int32_t number = ind->GetSpouseFamily(k);
      if (number == 0)
        continue;
      std::unique_ptr<WABSMarriage> family = collection.GetMarriage(number);
      if (!family)
        continue;
      const std::int32_t other = family->GetOtherSpouse(i);
      const std::string theirs = UpperSurname(collection, other);
      // Spouses who are missing or have no surname neither count as a match nor get an answer of
      // their own from here.
      if (other == 0 || theirs.empty())
        continue;
      // The loop does not stop at a match, because the remaining spouses still have to be
      // collected for the caller.
      acc = acc || s == theirs;
      if (spouses != nullptr)
        spouses->push_back(other);
    }
    return acc;
  }
  const std::string father = UpperSurname(collection, collection.GetFather(i));
  const std::string mother = UpperSurname(collection, collection.GetMother(i));
  // A parent who is not recorded and one without a surname are treated alike, as absent.
  const bool haveFather = !father.empty();
  const bool haveMother = !mother.empty();
  // With surname SMITH, father JONES and mother SMITH, kind 53 is true, 54 false and 55 true.
  // Without a father, 53 and 54 are false and 55 is still true. When father and mother are both
  // SMITH, 55 is false, as the name may be the father's.
  switch (kind) {
  case 53:
    return haveFather && s != father;
  case 54:
    return haveFather && haveMother && s != father && s != mother;
  case 55:
    return ((haveFather && s != father) || !haveFather) && haveMother && s == mother;
  default:
    return false;
  }
}

} // namespace

WHLWarning::WHLWarning(WABSCollection* collection, std::int32_t kind) : WABSHLInd(collection, kind) {}

void WHLWarning::Prepare() { FillAll(0); }

void WHLWarning::Evaluate(std::int32_t i) {
  // A first answer of false is stored so that the early return for a missing collection does not
  // leave it unknown.
  SetValue(i, false);
  if (Collection == nullptr)
    return;
  std::vector<std::int32_t> spouses;
  // The spouse list is filled just for kind 56; for the other kinds it stays empty and the loop
  // below does nothing.
  SetValue(i, SurnameWarning(*Collection, Kind, i, &spouses));
  // Each spouse's answer depends on all of its own families, so it is
  // worked out in full rather than taken from this one couple.
  for (std::int32_t spouse : spouses)
    if (spouse != i && IsValidIndex(spouse) && GetStoredValue(spouse) == 0)
      SetValue(spouse, SurnameWarning(*Collection, Kind, spouse, nullptr));
}

// Kinds 53 and 54 report a difference, 55 and 56 a match, so the two pairs need opposite wording
// for the same Negate flag.
std::string WHLWarning::GetDescription() {
  if (Kind == 53 || Kind == 54)
    return std::string(Negate ? "with surname not different than " : "with surname different than ") +
           (Kind == 53 ? "father" : "parents");
  return std::string(Negate ? "with surname not same as " : "with surname same as ") +
         (Kind == 55 ? "mother" : "spouse");
}
