#pragma once
// What the highlighting rules read of a collection's family structure: the
// parents and children of an individual as the walks need them, and the
// cached counts and generations of the collection's analysis. The walks read
// the analysis's family graph when it exists (no record objects per step on
// a large file) and the record objects otherwise; both skip families that
// cannot be had.
#include <cstdint>
#include <vector>

class WABSCollection;
class WFamilyGraph;

class WHLLinks {
public:
  explicit WHLLinks(WABSCollection& collection);

  std::int32_t IndividualCount() const { return Count; }
  bool IndividualExists(std::int32_t i);
  // Husband then wife of each parent family of i, in family order; 0 for a
  // missing parent. Replaces the contents of `out`.
  void Parents(std::int32_t i, std::vector<std::int32_t>& out);
  // Every child of every spouse family of i (empty when i cannot be had).
  void Children(std::int32_t i, std::vector<std::int32_t>& out);

private:
  WABSCollection& Collection;
  const WFamilyGraph* Graph = nullptr;
  std::int32_t Count = 0;
};

std::int32_t HLCountAncestors(WABSCollection& collection, std::int32_t i);
std::int32_t HLCountDescendants(WABSCollection& collection, std::int32_t i);
std::int32_t HLMaxAncestorGenerations(WABSCollection& collection, std::int32_t i);
std::int32_t HLMaxDescendantGenerations(WABSCollection& collection, std::int32_t i);
