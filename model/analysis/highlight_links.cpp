/*
 * Answers who the parents and children of an individual are, for code that walks the family tree.
 * The constructor takes the family graph pointer and the individual count once; the queries then
 * use the graph when there is one and otherwise load individual and family records by number. The
 * free functions at the end pass counts and generation depths straight through from the
 * collection's analysis.
 */
#include "model/analysis/highlight_links.h"

#include "model/collection.h"
#include "model/islands.h"

// The count is read once here, so the range tests below keep to it even if the collection grows
// later.
WHLLinks::WHLLinks(WABSCollection& collection)
    : Collection(collection), Graph(CollectionAnalysis(collection).Graph()),
      Count(collection.GetIndividualCount()) {}

bool WHLLinks::IndividualExists(std::int32_t i) {
  if (i < 1 || i > Count)
    return false;
  if (Graph != nullptr)
    return Graph->IndividualExists(i);
  return Collection.GetIndividual(i) != nullptr;
}

void WHLLinks::Parents(std::int32_t i, std::vector<std::int32_t>& out) {
  out.clear();
  if (i < 1 || i > Count)
    return;
  if (Graph != nullptr) {
    Graph->ForEachParent(i, [&out](std::int32_t p) { out.push_back(p); });
    return;
  }
  std::unique_ptr<WABSIndividual> individual = Collection.GetIndividual(i);
  if (!individual)
    return;
  for (std::int32_t k = 1, n = individual->GetParentFamilyCount(); k <= n; ++k) {
    std::unique_ptr<WABSMarriage> family = Collection.GetMarriage(individual->GetParentFamily(k));
    if (!family)
      continue;
    // A missing parent still takes a slot, so two families with the second wife missing give a
    // list such as 12, 13, 15, 0; callers must skip the 0.
    out.push_back(family->GetHusband());
    out.push_back(family->GetWife());
  }
}

void WHLLinks::Children(std::int32_t i, std::vector<std::int32_t>& out) {
  out.clear();
  if (!IndividualExists(i))
    return;
  if (Graph != nullptr) {
    Graph->ForEachChild(i, [&out](std::int32_t c) { out.push_back(c); });
    return;
  }
  std::unique_ptr<WABSIndividual> individual = Collection.GetIndividual(i);
  if (!individual)
    return;
  for (std::int32_t k = 1, n = individual->GetSpouseFamilyCount(); k <= n; ++k) {
    std::unique_ptr<WABSMarriage> family = Collection.GetMarriage(individual->GetSpouseFamily(k));
    if (!family)
      continue;
    // Positions count from 1. A child listed in two of the spouse families is added twice, so a
    // walk needs its own visited marks.
    for (std::int32_t j = 1, c = family->GetChildCount(); j <= c; ++j)
      out.push_back(family->GetChild(j));
  }
}

std::int32_t HLCountAncestors(WABSCollection& collection, std::int32_t i) {
  return CollectionAnalysis(collection).CountAncestors(i);
}

std::int32_t HLCountDescendants(WABSCollection& collection, std::int32_t i) {
  return CollectionAnalysis(collection).CountDescendants(i);
}

std::int32_t HLMaxAncestorGenerations(WABSCollection& collection, std::int32_t i) {
  return CollectionAnalysis(collection).MaxAncestorGenerations(i);
}

std::int32_t HLMaxDescendantGenerations(WABSCollection& collection, std::int32_t i) {
  return CollectionAnalysis(collection).MaxDescendantGenerations(i);
}
