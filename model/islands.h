#pragma once
// Islands, ancestor and descendant counts and generations of one collection.
//
// An island is everyone reachable from one individual through parent and
// spouse families (and through witness records when option IslandWit is
// on). Islands are numbered in the order of their lowest-numbered member
// and listed by position, biggest first. The counts and generations are
// cached per individual for the life of the collection.
//
// No walk here recurses on the family graph: every fill and every ancestor
// or descendant walk keeps its own stack, so a file of a million people or
// a crafted chain of any depth cannot overflow the call stack, and every
// walk ends on looped data (someone who is their own ancestor).
//
// The analysis of a collection is reached with CollectionAnalysis(c); it is
// made on first use and held by the collection, which frees it with itself.
// ReleaseCollectionAnalysis(c) frees it earlier.
#include "model/record_arrays.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class WABSCollection;
class WIslandIterator;

// The family links of a collection read once into plain tables, so that
// counts, generations and relationship walks over a large file touch no
// record objects. Individuals 1..n, families 1..m; index 0 is unused.
// What the walks up the parent families read (each individual's parent and
// spouse families, each family's husband and wife) is read at once; each
// family's children, which only the walks down need, by ReadChildren.
class WFamilyGraph {
public:
  // Reads every individual and every family's couple; lets the message
  // loop run now and then.
  explicit WFamilyGraph(WABSCollection& collection);

  // A number no other graph of this run has: what is made from one graph
  // can tell it from a later one.
  std::uint64_t Serial() const { return serial_; }
  std::int32_t IndividualCount() const { return individualCount_; }
  std::int32_t FamilyCount() const { return familyCount_; }

  // Reads every family's children (nothing when read already).
  void ReadChildren(WABSCollection& collection);
  bool ChildrenRead() const { return childrenRead_; }

  // A record object exists for the number.
  bool IndividualExists(std::int32_t i) const {
    return i >= 1 && i <= individualCount_ && Bit(individualExists_, i);
  }
  bool FamilyExists(std::int32_t f) const { return f >= 1 && f <= familyCount_ && Bit(familyExists_, f); }
  // The individual's parent and spouse families as its record lists them
  // (any number, also one the collection cannot fetch); empty outside 1..n.
  std::span<const std::int32_t> ParentFamilies(std::int32_t i) const { return Families(parentOf_, i); }
  std::span<const std::int32_t> SpouseFamilies(std::int32_t i) const { return Families(spouseOf_, i); }
  std::int32_t ParentFamilyCount(std::int32_t i) const { return static_cast<std::int32_t>(ParentFamilies(i).size()); }
  std::int32_t ParentFamily(std::int32_t i, std::int32_t n) const { return At(ParentFamilies(i), n); }
  std::int32_t SpouseFamilyCount(std::int32_t i) const { return static_cast<std::int32_t>(SpouseFamilies(i).size()); }
  std::int32_t SpouseFamily(std::int32_t i, std::int32_t n) const { return At(SpouseFamilies(i), n); }
  // Members of a family that can be fetched; 0 (no children) otherwise,
  // and no children before ReadChildren.
  std::int32_t Husband(std::int32_t f) const { return FamilyExists(f) ? husband_[static_cast<std::size_t>(f)] : 0; }
  std::int32_t Wife(std::int32_t f) const { return FamilyExists(f) ? wife_[static_cast<std::size_t>(f)] : 0; }
  std::span<const std::int32_t> Children(std::int32_t f) const {
    if (f < 1 || static_cast<std::size_t>(f) + 1 >= childStart_.size())
      return {};
    const auto first = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(f)]);
    const auto last = static_cast<std::size_t>(childStart_[static_cast<std::size_t>(f) + 1]);
    return {children_.data() + first, last - first};
  }
  std::int32_t ChildCount(std::int32_t f) const { return static_cast<std::int32_t>(Children(f).size()); }
  std::int32_t Child(std::int32_t f, std::int32_t n) const { return At(Children(f), n); }

  // Calls visit(p) for the husband and then the wife of each fetchable
  // parent family of i, in family order (0 included).
  template <class F> void ForEachParent(std::int32_t i, F&& visit) const {
    for (const std::int32_t f : ParentFamilies(i)) {
      if (!FamilyExists(f))
        continue;
      visit(husband_[static_cast<std::size_t>(f)]);
      visit(wife_[static_cast<std::size_t>(f)]);
    }
  }
  // Calls visit(c) for each child of each fetchable spouse family of i.
  template <class F> void ForEachChild(std::int32_t i, F&& visit) const {
    for (const std::int32_t f : SpouseFamilies(i)) {
      if (!FamilyExists(f))
        continue;
      for (const std::int32_t c : Children(f))
        visit(c);
    }
  }

private:
  // Each individual's families of one kind, one run per individual
  // (Start[i] .. Start[i + 1]).
  struct FamilyLists {
    std::vector<std::int32_t> Start;
    std::vector<std::int32_t> Items;
  };
  static std::span<const std::int32_t> Families(const FamilyLists& lists, std::int32_t i) {
    if (i < 1 || static_cast<std::size_t>(i) + 1 >= lists.Start.size())
      return {};
    const auto first = static_cast<std::size_t>(lists.Start[static_cast<std::size_t>(i)]);
    const auto last = static_cast<std::size_t>(lists.Start[static_cast<std::size_t>(i) + 1]);
    return {lists.Items.data() + first, last - first};
  }
  static std::int32_t At(std::span<const std::int32_t> run, std::int32_t n) {
    return n >= 1 && static_cast<std::size_t>(n) <= run.size() ? run[static_cast<std::size_t>(n) - 1] : 0;
  }
  static bool Bit(const std::vector<std::uint64_t>& bits, std::int32_t k) {
    return (bits[static_cast<std::size_t>(k) / 64] >> (static_cast<std::size_t>(k) % 64) & 1) != 0;
  }

  std::uint64_t serial_ = 0;
  std::int32_t individualCount_ = 0;
  std::int32_t familyCount_ = 0;
  bool childrenRead_ = false;
  std::vector<std::uint64_t> individualExists_, familyExists_;
  FamilyLists parentOf_, spouseOf_;
  std::vector<std::int32_t> husband_, wife_, childStart_, children_;
};

// The parts of 0 .. size - 1 that links join, each named by its lowest
// member: a table of roots, the path halved on every look-up.
struct WLinkParts {
  explicit WLinkParts(std::size_t size) : Root(size) {
    for (std::size_t p = 0; p < size; ++p)
      Root[p] = static_cast<std::int32_t>(p);
  }
  std::int32_t Find(std::int32_t p) {
    while (Root[static_cast<std::size_t>(p)] != p) {
      Root[static_cast<std::size_t>(p)] = Root[static_cast<std::size_t>(Root[static_cast<std::size_t>(p)])];
      p = Root[static_cast<std::size_t>(p)];
    }
    return p;
  }
  void Join(std::int32_t p, std::int32_t q) {
    const std::int32_t a = Find(p), b = Find(q);
    if (a != b)
      Root[static_cast<std::size_t>(a < b ? b : a)] = a < b ? a : b;
  }
  std::vector<std::int32_t> Root;
};

class WRelationMarks;

class WCollectionAnalysis {
public:
  explicit WCollectionAnalysis(WABSCollection& collection);
  ~WCollectionAnalysis();
  WCollectionAnalysis(const WCollectionAnalysis&) = delete;
  WCollectionAnalysis& operator=(const WCollectionAnalysis&) = delete;

  WABSCollection& Collection() const { return collection_; }

  // --- Islands (positions are 1-based, biggest island first) ---
  // Computes the islands once; nothing when they exist or are being
  // computed.
  void CalcIslands();
  bool IslandsCalculated() const { return islandOf_ != nullptr; }
  bool IsCalculatingIslands() const { return calculating_; }
  std::int32_t GetIslandCount();
  // 0 when the islands are not computed or the position is not one.
  std::int32_t GetIslandSize(std::int32_t position) const;
  std::int32_t GetIslandMarriageCount(std::int32_t position) const;
  std::int32_t GetIslandFirstIndividual(std::int32_t position) const;
  std::int32_t GetIslandNoteCount(std::int32_t position) const;
  std::int32_t GetIslandSourceCount(std::int32_t position) const;
  // The position of the individual's island, 0 when none.
  std::int32_t GetIslandRankOf(std::int32_t individual);
  // The island number (not position) of an individual, 0 when none or not
  // computed.
  std::int32_t GetIslandNumberOf(std::int32_t individual) const;
  // The island number at a position, 0 when none.
  std::int32_t IslandAtPosition(std::int32_t position) const;
  // The members of the island at a position; null when there is none.
  std::unique_ptr<WIslandIterator> CreateIslandIterator(std::int32_t position);
  // Restricts the view to the island at a position; when an island is
  // selected already, only clears the selection.
  void SelectIsland(std::int32_t position);
  void ClearIslandSelection();
  bool IslandSelected() const { return islandView_ != nullptr; }
  // The position of the selected island, 0 when none is.
  std::int32_t SelectedIslandPosition() const { return islandView_ ? selectedPosition_ : 0; }
  // The individual-to-island table (null before the islands exist).
  const WIntArray* IslandTable() const { return islandOf_.get(); }

  // --- The view: the selected island, or the whole file ---
  std::int32_t GetViewCount();
  std::int32_t ViewToIndividual(std::int32_t position);
  std::int32_t IndividualToView(std::int32_t individual);

  // --- Counts and generations ---
  std::int32_t CountAncestors(std::int32_t i);
  std::int32_t CountDescendants(std::int32_t i);
  // -1 for individual 0.
  std::int32_t MaxAncestorGenerations(std::int32_t i);
  std::int32_t MaxDescendantGenerations(std::int32_t i);
  // -1.0 for individual 0, 0.0 without lines.
  long double AvgAncestorGenerations(std::int32_t i);
  long double AvgDescendantGenerations(std::int32_t i);

  // The family links read once (built on first use). Null only while it
  // is being built, when a handler run by the message pump asks for it.
  const WFamilyGraph* Graph();
  // The same graph, its families' children perhaps not read yet: what the
  // walks up the parent families need.
  const WFamilyGraph* AncestorGraph() { return graph_ ? graph_.get() : BuildGraph(); }
  // The last marks a relationship calculator of this collection made, for
  // the next one that asks about the same reference.
  std::shared_ptr<WRelationMarks>& LastRelationMarks() { return relationMarks_; }

private:
  void Step() {
    if (++steps_ % kIslandPumpEvery == 0)
      PumpMessages();
  }
  static void PumpMessages();
  const WFamilyGraph* BuildGraph();
  static constexpr std::int64_t kIslandPumpEvery = 50;
  std::uint32_t NextStamp();
  std::vector<std::uint8_t>& OnPath(std::int32_t n);
  std::int32_t CountReachable(std::int32_t i, bool ancestors);
  std::int32_t MaxGenerations(std::int32_t i, bool ancestors);
  long double AvgGenerations(std::int32_t i, bool ancestors);

  WABSCollection& collection_;
  bool calculating_ = false;
  bool buildingGraph_ = false;
  std::unique_ptr<WFamilyGraph> graph_;
  std::shared_ptr<WRelationMarks> relationMarks_;
  std::unique_ptr<WIntArray> islandOf_;
  std::unique_ptr<WIntArray> familyIsland_;
  std::unique_ptr<WIntArray> islandSize_, islandFamilies_, islandFirst_;
  std::unique_ptr<WIslandSortIndex> islandOrder_;
  std::vector<std::int32_t> positionOfIsland_; // by island number
  std::int32_t islandCount_ = 0;
  std::unique_ptr<WIslandIterator> islandView_;
  std::int32_t selectedPosition_ = 0;
  std::int64_t steps_ = 0;

  // Per-call stamps: a walk marks individual i by stamp_[i] = its own
  // number, so no walk clears the marks of the whole file.
  std::vector<std::uint32_t> stamp_;
  // The people a count still has to visit (kept between counts).
  std::vector<std::int32_t> toVisit_;
  // Everyone whose parent families (for ancestors; spouse families for
  // descendants) come down to one family f reaches the people f reaches
  // from its parents (its children), less themselves when they are among
  // them: that count is made once per family (-1 until then), with a mark on
  // each such person found among the family's own reach.
  std::vector<std::int32_t> familyAncestors_, familyDescendants_;
  std::vector<std::uint8_t> inOwnAncestors_, inOwnDescendants_;
  // What lets a family's count follow from the next family's up (down) a
  // line without a walk, per direction (see FamilyChainStep): whether
  // everyone a person reaches is free of loops, and in how many places of
  // fetchable families (husband or wife; child) each person stands.
  struct ChainFacts {
    std::vector<std::uint8_t> LoopFree;
    std::vector<std::uint8_t> Places; // 2 for two or more
  };
  ChainFacts ancestorChain_, descendantChain_;
  const ChainFacts& Chain(bool ancestors);
  std::int32_t FamilyChainStep(std::int32_t family, bool ancestors, std::int32_t& added);
  // Who is on the path of the generation walk running now; every walk
  // leaves it all clear again, so it is made once per file.
  std::vector<std::uint8_t> onPath_;
  std::uint32_t currentStamp_ = 0;
  std::unique_ptr<WIntArray> ancestorCount_, descendantCount_;
  std::unique_ptr<WIntArray> maxAncestorGens_, maxDescendantGens_;
  std::unique_ptr<WFloatArray> ancestorLines_, ancestorSums_, descendantLines_, descendantSums_;
};

// The analysis of a collection, made on first use.
WCollectionAnalysis& CollectionAnalysis(WABSCollection& collection);
// Frees the analysis of a collection (nothing when it has none).
void ReleaseCollectionAnalysis(const WABSCollection* collection);
