#pragma once
// A small family for the highlighting tests, with a fixed "today"
// (15 Jun 2000) and the name options at their defaults.
//
//  1 John /Smith/ M  b. 1 JAN 1850 London, England (cited, note), chr. 5 JAN
//    1850 St Paul, London (cited), d. 3 MAR 1920 Leeds, bur. 1920 Leeds
//    Cemetery (cited); Residence in Paris; note "Was a blacksmith"; AFN
//    AFN1, custom ID C1; name cited and noted; LDS baptism 1 FEB 1900
//    SLAKE, endowment COMPLETED
//  2 Mary /Jones/ F  b. ABT 1855 York, d. 1930 (cited, note)
//    F1 = 1 + 2, m. 1875 London (cited, note, sealed 1 JAN 1901 SLAKE):
//    children 3, 4, 5
//  3 William /Smith/ M b. 1876 London; sealed to parents 1 JAN 1950 LOGAN
//  4 Ann /Smith/ F b. 1878      5 Ann /Smith/ F b. 1880
//  6 Sarah /Smith/ F b. 1877 Bristol
//    F2 = 3 + 6, m. 1899: child 7
//  7 Tom /Smith/ M b. 1900
//  8 (no name) U, unlinked
//  9 Peter /Brown/ M   11 Kate /White/ F
//    F3 = 9 + 11: children 10, 16
// 10 Jim /Green/ M b. 1910   16 Lucy /White/ F
// 12 Lone /Widow/ F: F4 = (no husband) + 12
// 13 Henry /Eight/ M: F5 = 13 + 14, F6 = 13 + 15 m. 1533 Westminster
// 14 Anne /Boleyn/ F   15 Anne /Boleyn/ F
#include "model/host.h"
#include "tests/support/fake_collection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WHLGroup;

namespace qmtest {

// A host that records the warnings it is asked to show.
class RecordingHost : public FixedHost {
public:
  void ShowWarning(const std::string& text) override { Warnings.push_back(text); }
  std::vector<std::string> Warnings;
};

// A collection for highlighting with its host and name options in place
// for as long as it lives (the collection frees its own analysis).
class HighlightCollection {
public:
  HighlightCollection();
  HighlightCollection(const HighlightCollection&) = delete;
  HighlightCollection& operator=(const HighlightCollection&) = delete;

  FakeCollection& operator*() { return *Collection; }
  FakeCollection* operator->() { return Collection.get(); }
  FakeCollection* get() { return Collection.get(); }

  RecordingHost Host;

private:
  DefaultNameOptions Names;
  std::unique_ptr<FakeCollection> Collection;
};

// Fills the collection with the family above.
void BuildHighlightFamily(FakeCollection& c);

// The individuals 1..count that the group highlights, in number order.
std::vector<std::int32_t> HighlightedIndividuals(WHLGroup& group);
// A prepared group for the condition string over the collection.
std::unique_ptr<WHLGroup> PreparedGroup(WABSCollection& collection, const std::string& conditions);
// Both in one: the individuals highlighted by the condition string.
std::vector<std::int32_t> Highlighted(WABSCollection& collection, const std::string& conditions);

} // namespace qmtest
