#include "model/islands.h"

#include "model/analysis/rel_calc.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/host.h"
#include "model/settings.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// Records read between two turns of the message loop while the family
// links are read.
constexpr std::int32_t kGraphPumpEvery = 500;
constexpr std::int32_t kWitnessPumpEvery = 2000;

// A table of the model's own kind holding elements 1..count of `values`
// (element 0 of `values` is unused).
std::unique_ptr<WIntArray> IntArrayOf(const std::vector<std::int32_t>& values, std::int32_t count) {
  auto array = std::make_unique<WIntArray>(std::string(), count);
  if (count > 0)
    std::memcpy(array->RecordAt(1), values.data() + 1, static_cast<std::size_t>(count) * sizeof(std::int32_t));
  return array;
}

// The elements 1..Count() of a table of the model's own kind, read and
// written in place: its records lie one after another in its store, which
// does not move while nothing is appended.
class IntCells {
public:
  explicit IntCells(WIntArray& array) : base_(array.Count() > 0 ? array.RecordAt(1) : nullptr) {}
  std::int32_t Get(std::int32_t i) const {
    std::int32_t value;
    std::memcpy(&value, base_ + Offset(i), sizeof value);
    return value;
  }
  void Set(std::int32_t i, std::int32_t value) { std::memcpy(base_ + Offset(i), &value, sizeof value); }

private:
  static std::size_t Offset(std::int32_t i) { return (static_cast<std::size_t>(i) - 1) * sizeof(std::int32_t); }
  std::uint8_t* base_;
};

// One record's family links at a time, read from the collection's link
// tables where it keeps them and from its record objects otherwise. The
// lists are reused from record to record, so that reading allocates
// nothing once they have grown.
class LinkReader {
public:
  explicit LinkReader(WABSCollection& collection) : collection_(collection) {}

  // Reads individual i's parent and spouse families; false when the
  // collection has no such individual.
  bool ReadIndividual(std::int32_t i) {
    Parents.clear();
    Spouses.clear();
    if (collection_.AppendIndividualLinks(i, Parents, Spouses))
      return true;
    std::unique_ptr<WABSIndividual> individual = collection_.GetIndividual(i);
    if (!individual)
      return false;
    for (std::int32_t k = 1, c = individual->GetParentFamilyCount(); k <= c; ++k)
      Parents.push_back(individual->GetParentFamily(k));
    for (std::int32_t k = 1, c = individual->GetSpouseFamilyCount(); k <= c; ++k)
      Spouses.push_back(individual->GetSpouseFamily(k));
    return true;
  }

  // Reads family f's husband, wife and children; false when the collection
  // has no such family.
  bool ReadFamily(std::int32_t f) {
    Husband = Wife = 0;
    Children.clear();
    if (collection_.AppendMarriageLinks(f, Husband, Wife, Children))
      return true;
    std::unique_ptr<WABSMarriage> family = CoupleFromObject(f);
    if (!family)
      return false;
    for (std::int32_t k = 1, c = family->GetChildCount(); k <= c; ++k)
      Children.push_back(family->GetChild(k));
    return true;
  }

  // Reads family f's husband and wife alone; false as ReadFamily.
  bool ReadCouple(std::int32_t f) {
    Husband = Wife = 0;
    return collection_.ReadMarriageCouple(f, Husband, Wife) || CoupleFromObject(f) != nullptr;
  }

  std::vector<std::int32_t> Parents, Spouses, Children;
  std::int32_t Husband = 0, Wife = 0;

private:
  // The family's object, its husband and wife read from it; null when the
  // collection has no such family.
  std::unique_ptr<WABSMarriage> CoupleFromObject(std::int32_t f) {
    std::unique_ptr<WABSMarriage> family = collection_.GetMarriage(f);
    if (family) {
      Husband = family->GetHusband();
      Wife = family->GetWife();
    }
    return family;
  }

  WABSCollection& collection_;
};

} // namespace

// --- WFamilyGraph ------------------------------------------------------------

namespace {
std::atomic<std::uint64_t> graphSerials{0};
} // namespace

WFamilyGraph::WFamilyGraph(WABSCollection& collection) : serial_(++graphSerials) {
  individualCount_ = std::max<std::int32_t>(collection.GetIndividualCount(), 0);
  familyCount_ = std::max<std::int32_t>(collection.GetMarriageCount(), 0);
  const std::size_t n = static_cast<std::size_t>(individualCount_);
  const std::size_t m = static_cast<std::size_t>(familyCount_);
  individualExists_.assign(n / 64 + 1, 0);
  parentOf_.Start.assign(n + 2, 0);
  spouseOf_.Start.assign(n + 2, 0);
  // Most people have one parent family and one spouse family at most.
  parentOf_.Items.reserve(n);
  spouseOf_.Items.reserve(n);
  LinkReader reader(collection);
  std::int32_t fetched = 0;
  for (std::int32_t i = 1; i <= individualCount_; ++i) {
    if (++fetched % kGraphPumpEvery == 0)
      Host().PumpMessages();
    const std::size_t at = static_cast<std::size_t>(i);
    parentOf_.Start[at] = static_cast<std::int32_t>(parentOf_.Items.size());
    spouseOf_.Start[at] = static_cast<std::int32_t>(spouseOf_.Items.size());
    if (!reader.ReadIndividual(i))
      continue;
    individualExists_[at / 64] |= std::uint64_t{1} << (at % 64);
    parentOf_.Items.insert(parentOf_.Items.end(), reader.Parents.begin(), reader.Parents.end());
    spouseOf_.Items.insert(spouseOf_.Items.end(), reader.Spouses.begin(), reader.Spouses.end());
  }
  parentOf_.Start[n + 1] = static_cast<std::int32_t>(parentOf_.Items.size());
  spouseOf_.Start[n + 1] = static_cast<std::int32_t>(spouseOf_.Items.size());

  familyExists_.assign(m / 64 + 1, 0);
  husband_.resize(m + 1);
  wife_.resize(m + 1);
  husband_[0] = wife_[0] = 0;
  for (std::int32_t f = 1; f <= familyCount_; ++f) {
    if (++fetched % kGraphPumpEvery == 0)
      Host().PumpMessages();
    const std::size_t at = static_cast<std::size_t>(f);
    if (!reader.ReadCouple(f)) {
      husband_[at] = wife_[at] = 0;
      continue;
    }
    familyExists_[at / 64] |= std::uint64_t{1} << (at % 64);
    husband_[at] = reader.Husband;
    wife_[at] = reader.Wife;
  }
}

void WFamilyGraph::ReadChildren(WABSCollection& collection) {
  if (childrenRead_)
    return;
  const std::size_t m = static_cast<std::size_t>(familyCount_);
  std::vector<std::int32_t> start(m + 2, 0), children;
  // About as many children as people.
  children.reserve(static_cast<std::size_t>(individualCount_));
  LinkReader reader(collection);
  for (std::int32_t f = 1; f <= familyCount_; ++f) {
    if (f % kGraphPumpEvery == 0)
      Host().PumpMessages();
    start[static_cast<std::size_t>(f)] = static_cast<std::int32_t>(children.size());
    // A family the couple's pass could not fetch has no children here.
    if (FamilyExists(f) && reader.ReadFamily(f))
      children.insert(children.end(), reader.Children.begin(), reader.Children.end());
  }
  start[m + 1] = static_cast<std::int32_t>(children.size());
  children.shrink_to_fit();
  childStart_ = std::move(start);
  children_ = std::move(children);
  childrenRead_ = true;
}

// --- WCollectionAnalysis: islands -------------------------------------------

WCollectionAnalysis::WCollectionAnalysis(WABSCollection& collection) : collection_(collection) {}

WCollectionAnalysis::~WCollectionAnalysis() = default;

const WFamilyGraph* WCollectionAnalysis::BuildGraph() {
  if (!graph_ && !buildingGraph_) {
    buildingGraph_ = true;
    try {
      graph_ = std::make_unique<WFamilyGraph>(collection_);
    } catch (...) {
      buildingGraph_ = false;
      throw;
    }
    buildingGraph_ = false;
  }
  return graph_.get();
}

const WFamilyGraph* WCollectionAnalysis::Graph() {
  if (!AncestorGraph())
    return nullptr;
  if (!graph_->ChildrenRead() && !buildingGraph_) {
    // A handler run by the pump meanwhile sees no graph, as while it is
    // first built.
    buildingGraph_ = true;
    std::unique_ptr<WFamilyGraph> graph = std::move(graph_);
    struct Restore {
      std::unique_ptr<WFamilyGraph>& to;
      std::unique_ptr<WFamilyGraph>& from;
      bool& building;
      ~Restore() {
        to = std::move(from);
        building = false;
      }
    } restore{graph_, graph, buildingGraph_};
    graph->ReadChildren(collection_);
  }
  return graph_.get();
}

void WCollectionAnalysis::PumpMessages() { Host().PumpMessages(); }

void WCollectionAnalysis::CalcIslands() {
  if (islandOf_ || calculating_)
    return;
  calculating_ = true;
  struct ClearFlag {
    bool& flag;
    ~ClearFlag() { flag = false; }
  } clearFlag{calculating_};

  const std::int32_t n = std::max<std::int32_t>(collection_.GetIndividualCount(), 0);
  const std::int32_t m = std::max<std::int32_t>(collection_.GetMarriageCount(), 0);

  // Witness links both ways, as an adjacency list for the fill; not looked
  // for in a file whose individuals cannot have witness records.
  std::vector<std::vector<std::int32_t>> witnessLinks;
  if (WOptions::GetOptionBool(WOptions::IslandWit) && collection_.MayHaveWitnesses()) {
    witnessLinks.resize(static_cast<std::size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i) {
      if (i % kWitnessPumpEvery == 0)
        Host().PumpMessages();
      std::unique_ptr<WABSIndividual> individual = collection_.GetIndividual(i);
      if (!individual)
        continue;
      for (std::int32_t w = 1, c = individual->GetWitnessCount(); w <= c; ++w) {
        std::unique_ptr<WABSWitness> witness = individual->GetWitness(w);
        if (!witness)
          continue;
        for (std::int32_t p : {witness->GetWitnessPrincipal1(), witness->GetWitnessPrincipal2()}) {
          if (p < 1 || p > n || p == i)
            continue;
          witnessLinks[static_cast<std::size_t>(i)].push_back(p);
          witnessLinks[static_cast<std::size_t>(p)].push_back(i);
        }
      }
    }
  }

  // The island of each individual and of each family are filled in the
  // tables that keep them, the per-island counts (indexed by island number)
  // in plain arrays; all become the analysis's when the fill is done, so
  // that a handler run by the pump sees either no islands or all of them.
  // Each individual's and each family's links are read once, when the
  // fill reaches it.
  auto islandTable = std::make_unique<WIntArray>(std::string(), n);
  auto familyTable = std::make_unique<WIntArray>(std::string(), m);
  IntCells islandOf(*islandTable), familyIsland(*familyTable);
  std::vector<std::int32_t> size(2, 0), families(2, 0), first(2, 0);
  std::int32_t islands = 0;
  LinkReader links(collection_);
  std::vector<std::int32_t> stack;
  // Only those the fill can still take are stacked: someone outside 1..n
  // or already in an island would be passed over anyway.
  auto push = [&](std::int32_t p) {
    if (p >= 1 && p <= n && islandOf.Get(p) == 0)
      stack.push_back(p);
  };
  for (std::int32_t i = 1; i <= n; ++i) {
    Step();
    if (islandOf.Get(i) != 0)
      continue;
    // Flood from i with an explicit stack of individuals.
    const std::int32_t a = islands + 1;
    const std::size_t at = static_cast<std::size_t>(a);
    auto floodFamily = [&](std::int32_t f) {
      if (f < 1 || f > m || familyIsland.Get(f) != 0 || !links.ReadFamily(f))
        return;
      familyIsland.Set(f, a);
      ++families[at];
      push(links.Husband);
      push(links.Wife);
      for (std::int32_t c : links.Children)
        push(c);
    };
    stack.clear();
    stack.push_back(i);
    while (!stack.empty()) {
      const std::int32_t b = stack.back();
      stack.pop_back();
      if (islandOf.Get(b) != 0)
        continue; // stacked twice
      Step();
      islandOf.Set(b, a);
      ++size[at];
      if (first[at] == 0)
        first[at] = b;
      if (links.ReadIndividual(b)) {
        for (std::int32_t f : links.Parents)
          floodFamily(f);
        for (std::int32_t f : links.Spouses)
          floodFamily(f);
      }
      if (!witnessLinks.empty())
        for (std::int32_t p : witnessLinks[static_cast<std::size_t>(b)])
          push(p);
    }
    ++islands;
    // One element more than there are islands, as the tables have always
    // been kept: the next island's, still zero.
    size.push_back(0);
    families.push_back(0);
    first.push_back(0);
  }

  // Each island's row holds its number and its individual count, in the
  // order of the numbers, before the sort (as counting the members one by
  // one into it leaves it).
  auto order = std::make_unique<WIslandSortIndex>(std::string(), islands);
  for (std::int32_t island = 1; island <= islands; ++island) {
    const std::int32_t row[2] = {island, size[static_cast<std::size_t>(island)]};
    order->PutRecord(island, row);
  }
  order->SortIslandsBySize();
  positionOfIsland_.assign(static_cast<std::size_t>(islands) + 1, 0);
  for (std::int32_t position = 1; position <= islands; ++position) {
    const std::int32_t island = order->GetIslandAt(position);
    if (island >= 1 && island <= islands)
      positionOfIsland_[static_cast<std::size_t>(island)] = position;
  }
  familyIsland_ = std::move(familyTable);
  islandSize_ = IntArrayOf(size, islands + 1);
  islandFamilies_ = IntArrayOf(families, islands + 1);
  islandFirst_ = IntArrayOf(first, islands + 1);
  islandCount_ = islands;
  islandOrder_ = std::move(order);
  islandOf_ = std::move(islandTable);
}

std::int32_t WCollectionAnalysis::GetIslandCount() {
  CalcIslands();
  return islandOf_ ? islandCount_ : 0;
}

std::int32_t WCollectionAnalysis::IslandAtPosition(std::int32_t position) const {
  if (!islandOf_ || !islandOrder_ || position < 1 || position > islandCount_)
    return 0;
  return islandOrder_->GetIslandAt(position);
}

std::int32_t WCollectionAnalysis::GetIslandSize(std::int32_t position) const {
  const std::int32_t island = IslandAtPosition(position);
  return island ? islandSize_->GetInt(island) : 0;
}

std::int32_t WCollectionAnalysis::GetIslandMarriageCount(std::int32_t position) const {
  const std::int32_t island = IslandAtPosition(position);
  return island ? islandFamilies_->GetInt(island) : 0;
}

std::int32_t WCollectionAnalysis::GetIslandFirstIndividual(std::int32_t position) const {
  const std::int32_t island = IslandAtPosition(position);
  return island ? islandFirst_->GetInt(island) : 0;
}

std::int32_t WCollectionAnalysis::GetIslandNoteCount(std::int32_t) const { return 0; }

std::int32_t WCollectionAnalysis::GetIslandSourceCount(std::int32_t) const { return 0; }

std::int32_t WCollectionAnalysis::GetIslandNumberOf(std::int32_t individual) const {
  return islandOf_ ? islandOf_->GetInt(individual) : 0;
}

std::int32_t WCollectionAnalysis::GetIslandRankOf(std::int32_t individual) {
  CalcIslands();
  const std::int32_t island = GetIslandNumberOf(individual);
  if (island < 1 || static_cast<std::size_t>(island) >= positionOfIsland_.size())
    return 0;
  return positionOfIsland_[static_cast<std::size_t>(island)];
}

std::unique_ptr<WIslandIterator> WCollectionAnalysis::CreateIslandIterator(std::int32_t position) {
  CalcIslands();
  const std::int32_t island = IslandAtPosition(position);
  if (island == 0)
    return nullptr;
  return std::make_unique<WIslandIterator>(std::string(), island, &collection_, islandOf_.get(), 0);
}

void WCollectionAnalysis::SelectIsland(std::int32_t position) {
  if (islandView_) {
    ClearIslandSelection();
    return;
  }
  CalcIslands();
  if (IslandAtPosition(position) != 0) {
    islandView_ = CreateIslandIterator(position);
    selectedPosition_ = position;
  }
}

void WCollectionAnalysis::ClearIslandSelection() { islandView_.reset(); }

std::int32_t WCollectionAnalysis::GetViewCount() {
  return islandView_ ? islandView_->Count() : collection_.GetIndividualCount();
}

std::int32_t WCollectionAnalysis::ViewToIndividual(std::int32_t position) {
  return islandView_ ? islandView_->IndividualAt(position) : position;
}

std::int32_t WCollectionAnalysis::IndividualToView(std::int32_t individual) {
  if (!islandView_)
    return individual;
  return individual > 0 ? islandView_->RowOfIndividual(individual) : 0;
}

// --- Counts and generations -------------------------------------------------

std::uint32_t WCollectionAnalysis::NextStamp() {
  const WFamilyGraph* graph = graph_.get();
  const std::size_t size = static_cast<std::size_t>(graph ? graph->IndividualCount() : 0) + 1;
  if (stamp_.size() != size)
    stamp_.assign(size, 0);
  if (++currentStamp_ == 0) {
    // After four billion walks the stamps wrap: start the marks afresh.
    std::fill(stamp_.begin(), stamp_.end(), 0);
    currentStamp_ = 1;
  }
  return currentStamp_;
}

std::vector<std::uint8_t>& WCollectionAnalysis::OnPath(std::int32_t n) {
  if (onPath_.size() != static_cast<std::size_t>(n) + 1)
    onPath_.assign(static_cast<std::size_t>(n) + 1, 0);
  return onPath_;
}

namespace {

// The one fetchable family a person's walk starts from (parent families
// for ancestors, spouse families for descendants): 0 for none, -1 for more
// than one.
std::int32_t OnlyFamily(const WFamilyGraph& graph, std::int32_t p, bool ancestors) {
  std::int32_t only = 0;
  for (const std::int32_t f : ancestors ? graph.ParentFamilies(p) : graph.SpouseFamilies(p)) {
    if (!graph.FamilyExists(f))
      continue;
    if (only != 0 && f != only)
      return -1;
    only = f;
  }
  return only;
}

// The members of a family a walk goes on to: its husband and wife upwards,
// its children downwards.
template <class F> void ForEachMember(const WFamilyGraph& graph, std::int32_t f, bool ancestors, F&& visit) {
  if (ancestors) {
    visit(graph.Husband(f));
    visit(graph.Wife(f));
  } else {
    for (const std::int32_t c : graph.Children(f))
      visit(c);
  }
}

// The parts of the file that family links join (each link joins a person
// and a parent of theirs, or a child upwards), as far as a count in one
// direction follows them, hold at most this many people to be counted by
// the sets of bits below; a larger part's people are walked one by one.
constexpr std::int32_t kBitsPartLimit = 1 << 16;
// The room for the bits of one part at a time: a larger part's bits are
// made a band of its members at a time, each band a pass over the part.
constexpr std::size_t kBitsBandBytes = std::size_t{4} << 20;

// Everyone's number of different people reached upwards (parents, their
// parents, ...) or downwards, less themselves, counted for all people of
// each part of at most kBitsPartLimit at once: the people a person reaches
// are those the group of people that reach each other (a loop; most people
// are a group alone) reaches, which is the union of the next groups' sets
// and their members. Groups are found (Tarjan, with its own stack) so that
// every group comes after those it reaches, and each group's set is kept as
// bits over the part's members.
class PartReach {
public:
  PartReach(const WFamilyGraph& graph, bool ancestors) : graph_(graph), ancestors_(ancestors), n_(graph.IndividualCount()) {}

  // Sets counts(p) for each p of a part small enough; leaves the others.
  template <class Set> void CountAll(Set&& counts) {
    const auto size = static_cast<std::size_t>(n_) + 1;
    // The parts: each person's part is named by its lowest member.
    WLinkParts parts(size);
    std::vector<std::int32_t>& root = parts.Root;
    auto find = [&](std::int32_t p) { return parts.Find(p); };
    for (std::int32_t p = 1; p <= n_; ++p)
      Relatives(p, [&](std::int32_t q) { parts.Join(p, q); });
    // The members of each part, in number order, one run per part.
    std::vector<std::int32_t> start(size + 1, 0);
    for (std::int32_t p = 1; p <= n_; ++p) {
      root[static_cast<std::size_t>(p)] = find(p);
      ++start[static_cast<std::size_t>(root[static_cast<std::size_t>(p)]) + 1];
    }
    for (std::size_t k = 1; k <= size; ++k)
      start[k] += start[k - 1];
    std::vector<std::int32_t> members(static_cast<std::size_t>(start[size]));
    local_.assign(start.begin(), start.end() - 1);
    for (std::int32_t p = 1; p <= n_; ++p)
      members[static_cast<std::size_t>(local_[static_cast<std::size_t>(root[static_cast<std::size_t>(p)])]++)] = p;
    std::vector<std::int32_t>().swap(root);
    for (std::size_t r = 1; r < size; ++r) {
      const std::int32_t first = start[r], last = start[r + 1];
      if (last - first == 1)
        counts(members[static_cast<std::size_t>(first)], 0); // alone, or their own parent only
      else if (last - first > 1 && last - first <= kBitsPartLimit)
        CountPart(std::span<const std::int32_t>(members.data() + first, static_cast<std::size_t>(last - first)), counts);
    }
  }

private:
  template <class F> void Relatives(std::int32_t p, F&& visit) const {
    auto inRange = [&](std::int32_t q) {
      if (q >= 1 && q <= n_)
        visit(q);
    };
    if (ancestors_)
      graph_.ForEachParent(p, inRange);
    else
      graph_.ForEachChild(p, inRange);
  }

  template <class Set> void CountPart(std::span<const std::int32_t> part, Set&& counts) {
    const auto s = static_cast<std::int32_t>(part.size());
    // The part's links between its members' places in it.
    for (std::int32_t k = 0; k < s; ++k)
      local_[static_cast<std::size_t>(part[static_cast<std::size_t>(k)])] = k;
    next_.clear();
    nextStart_.assign(static_cast<std::size_t>(s) + 1, 0);
    for (std::int32_t k = 0; k < s; ++k) {
      Relatives(part[static_cast<std::size_t>(k)],
                [&](std::int32_t q) { next_.push_back(local_[static_cast<std::size_t>(q)]); });
      nextStart_[static_cast<std::size_t>(k) + 1] = static_cast<std::int32_t>(next_.size());
    }
    const std::int32_t groups = FindGroups(s);
    // The members of each group, one run per group in the order found: a
    // member's bit is its place in that order, so that a group reaches
    // only bits below the end of its own run.
    groupStart_.assign(static_cast<std::size_t>(groups) + 1, 0);
    for (std::int32_t k = 0; k < s; ++k)
      ++groupStart_[static_cast<std::size_t>(group_[static_cast<std::size_t>(k)]) + 1];
    for (std::size_t g = 1; g <= static_cast<std::size_t>(groups); ++g)
      groupStart_[g] += groupStart_[g - 1];
    groupMembers_.resize(static_cast<std::size_t>(s));
    bitOf_.resize(static_cast<std::size_t>(s));
    {
      std::vector<std::int32_t>& fill = order_; // free again here
      fill.assign(groupStart_.begin(), groupStart_.end() - 1);
      for (std::int32_t k = 0; k < s; ++k) {
        const std::int32_t at = fill[static_cast<std::size_t>(group_[static_cast<std::size_t>(k)])]++;
        groupMembers_[static_cast<std::size_t>(at)] = k;
        bitOf_[static_cast<std::size_t>(k)] = at;
      }
    }
    // A person alone in their group whose links come down to one family
    // reaches what everyone else of that family's children (spouses) does:
    // such groups share the first one's set. Every other group has its own.
    slot_.resize(static_cast<std::size_t>(groups));
    std::int32_t slots = 0;
    sharedFamilies_.clear();
    for (std::int32_t g = 0; g < groups; ++g) {
      slot_[static_cast<std::size_t>(g)] = -1;
      if (groupStart_[static_cast<std::size_t>(g) + 1] - groupStart_[static_cast<std::size_t>(g)] == 1) {
        const std::int32_t u = groupMembers_[static_cast<std::size_t>(groupStart_[static_cast<std::size_t>(g)])];
        const std::int32_t f = OnlyFamily(graph_, part[static_cast<std::size_t>(u)], ancestors_);
        if (f > 0) {
          std::int32_t& first = FirstGroupOf(f);
          if (first >= 0) {
            slot_[static_cast<std::size_t>(g)] = slot_[static_cast<std::size_t>(first)];
            continue;
          }
          first = g;
        }
      }
      slot_[static_cast<std::size_t>(g)] = slots++;
    }
    for (const std::int32_t f : sharedFamilies_)
      firstGroup_[static_cast<std::size_t>(f)] = -1;
    // The bits of every set, a band of words at a time.
    const std::size_t words = (static_cast<std::size_t>(s) + 63) / 64;
    const std::size_t band =
        std::clamp<std::size_t>(kBitsBandBytes / (sizeof(std::uint64_t) * static_cast<std::size_t>(slots)), 1, words);
    found_.assign(static_cast<std::size_t>(s), 0);
    reached_.resize(static_cast<std::size_t>(slots));
    slotWords_.resize(static_cast<std::size_t>(slots));
    bits_.resize(band * static_cast<std::size_t>(slots));
    for (std::size_t firstWord = 0; firstWord < words; firstWord += band) {
      const std::size_t width = std::min(band, words - firstWord);
      // The words of the band that a group's set may have bits in.
      auto wordsOf = [&](std::int32_t g) {
        const std::size_t end = (static_cast<std::size_t>(groupStart_[static_cast<std::size_t>(g) + 1]) + 63) / 64;
        return end <= firstWord ? 0 : std::min(width, end - firstWord);
      };
      const auto lo = static_cast<std::int32_t>(firstWord * 64);
      const auto hi = static_cast<std::int32_t>(std::min<std::size_t>((firstWord + width) * 64, static_cast<std::size_t>(s)));
      std::int32_t done = 0; // the slots made so far in this band
      for (std::int32_t g = 0; g < groups; ++g) {
        const std::int32_t own = slot_[static_cast<std::size_t>(g)];
        const std::size_t used = wordsOf(g);
        std::uint64_t* row = bits_.data() + static_cast<std::size_t>(own) * band;
        if (own == done) {
          ++done;
          std::fill(row, row + used, 0);
          if (used > 0) {
            for (std::int32_t m = groupStart_[static_cast<std::size_t>(g)]; m < groupStart_[static_cast<std::size_t>(g) + 1]; ++m) {
              const std::int32_t u = groupMembers_[static_cast<std::size_t>(m)];
              for (std::int32_t e = nextStart_[static_cast<std::size_t>(u)]; e < nextStart_[static_cast<std::size_t>(u) + 1]; ++e) {
                const std::int32_t v = next_[static_cast<std::size_t>(e)];
                const std::int32_t h = group_[static_cast<std::size_t>(v)];
                if (h != g) {
                  const auto other = static_cast<std::size_t>(slot_[static_cast<std::size_t>(h)]);
                  const std::uint64_t* bits = bits_.data() + other * band;
                  for (std::size_t w = 0, c = slotWords_[other]; w < c; ++w)
                    row[w] |= bits[w];
                }
                const std::int32_t bit = bitOf_[static_cast<std::size_t>(v)];
                if (bit >= lo && bit < hi)
                  row[static_cast<std::size_t>(bit - lo) / 64] |= std::uint64_t{1} << ((bit - lo) % 64);
              }
            }
          }
          std::int32_t reached = 0;
          for (std::size_t w = 0; w < used; ++w)
            reached += std::popcount(row[w]);
          reached_[static_cast<std::size_t>(own)] = reached;
          slotWords_[static_cast<std::size_t>(own)] = used;
        }
        for (std::int32_t m = groupStart_[static_cast<std::size_t>(g)]; m < groupStart_[static_cast<std::size_t>(g) + 1]; ++m) {
          const std::int32_t u = groupMembers_[static_cast<std::size_t>(m)];
          // A person in a loop reaches themselves, and is not counted.
          const std::int32_t bit = bitOf_[static_cast<std::size_t>(u)];
          const bool self = bit >= lo && static_cast<std::size_t>(bit - lo) / 64 < slotWords_[static_cast<std::size_t>(own)] && (row[static_cast<std::size_t>(bit - lo) / 64] >> ((bit - lo) % 64) & 1) != 0;
          found_[static_cast<std::size_t>(u)] += reached_[static_cast<std::size_t>(own)] - (self ? 1 : 0);
        }
      }
    }
    for (std::int32_t k = 0; k < s; ++k)
      counts(part[static_cast<std::size_t>(k)], found_[static_cast<std::size_t>(k)]);
  }

  // The first group of the part found whose person's links come down to
  // family f (-1 for none yet); cleared again after the part.
  std::int32_t& FirstGroupOf(std::int32_t f) {
    if (firstGroup_.empty())
      firstGroup_.assign(static_cast<std::size_t>(graph_.FamilyCount()) + 1, -1);
    if (firstGroup_[static_cast<std::size_t>(f)] < 0)
      sharedFamilies_.push_back(f);
    return firstGroup_[static_cast<std::size_t>(f)];
  }

  // Numbers the groups of members 0 .. s - 1 in group_, each group after
  // every group it reaches; answers their number.
  std::int32_t FindGroups(std::int32_t s) {
    constexpr std::int32_t kNone = -1;
    order_.assign(static_cast<std::size_t>(s), kNone); // the order of the first visit
    low_.assign(static_cast<std::size_t>(s), 0);
    group_.assign(static_cast<std::size_t>(s), kNone);
    open_.clear();
    std::vector<Frame>& frames = frames_;
    std::int32_t visited = 0, groups = 0;
    for (std::int32_t from = 0; from < s; ++from) {
      if (order_[static_cast<std::size_t>(from)] != kNone)
        continue;
      auto enter = [&](std::int32_t u) {
        order_[static_cast<std::size_t>(u)] = low_[static_cast<std::size_t>(u)] = visited++;
        open_.push_back(u);
        frames.push_back({u, nextStart_[static_cast<std::size_t>(u)]});
      };
      enter(from);
      while (!frames.empty()) {
        Frame& top = frames.back();
        const std::int32_t u = top.u;
        if (top.e < nextStart_[static_cast<std::size_t>(u) + 1]) {
          const std::int32_t v = next_[static_cast<std::size_t>(top.e++)];
          if (order_[static_cast<std::size_t>(v)] == kNone)
            enter(v);
          else if (group_[static_cast<std::size_t>(v)] == kNone)
            low_[static_cast<std::size_t>(u)] = std::min(low_[static_cast<std::size_t>(u)], order_[static_cast<std::size_t>(v)]);
          continue;
        }
        frames.pop_back();
        if (!frames.empty()) {
          const std::int32_t parent = frames.back().u;
          low_[static_cast<std::size_t>(parent)] = std::min(low_[static_cast<std::size_t>(parent)], low_[static_cast<std::size_t>(u)]);
        }
        if (low_[static_cast<std::size_t>(u)] == order_[static_cast<std::size_t>(u)]) {
          std::int32_t w;
          do {
            w = open_.back();
            open_.pop_back();
            group_[static_cast<std::size_t>(w)] = groups;
          } while (w != u);
          ++groups;
        }
      }
    }
    return groups;
  }

  const WFamilyGraph& graph_;
  const bool ancestors_;
  const std::int32_t n_;
  // Reused from part to part: a person's place in their part (by number),
  // the part's links (one run per member), the groups and their members,
  // the walk's stacks, the bits of a band and each member's count so far.
  std::vector<std::int32_t> local_, next_, nextStart_, order_, low_, group_, open_, groupStart_, groupMembers_, found_;
  // Each member's bit, each group's set (groups of one family's people
  // share one), the bits set in each set's band, and each family's first
  // group in the part with the families given one.
  std::vector<std::int32_t> bitOf_, slot_, reached_, firstGroup_, sharedFamilies_;
  std::vector<std::size_t> slotWords_; // the words of the band each set has bits in
  // A member being visited and the next of its links to follow.
  struct Frame {
    std::int32_t u, e;
  };
  std::vector<Frame> frames_;
  std::vector<std::uint64_t> bits_;
};

} // namespace

const WCollectionAnalysis::ChainFacts& WCollectionAnalysis::Chain(bool ancestors) {
  ChainFacts& facts = ancestors ? ancestorChain_ : descendantChain_;
  const WFamilyGraph* graph = ancestors ? AncestorGraph() : Graph();
  const std::int32_t n = graph ? graph->IndividualCount() : 0;
  if (!graph || facts.LoopFree.size() == static_cast<std::size_t>(n) + 1)
    return facts;
  const auto size = static_cast<std::size_t>(n) + 1;
  auto relatives = [&](std::int32_t p, auto&& visit) {
    auto inRange = [&](std::int32_t q) {
      if (q >= 1 && q <= n)
        visit(q);
    };
    if (ancestors)
      graph->ForEachParent(p, inRange);
    else
      graph->ForEachChild(p, inRange);
  };
  // Free of loops: everyone whose relatives (parents; children) all are,
  // found from those without relatives on, each link counted as often as
  // the walks follow it.
  std::vector<std::int32_t> left(size, 0), start(size + 1, 0);
  for (std::int32_t p = 1; p <= n; ++p)
    relatives(p, [&](std::int32_t q) {
      ++left[static_cast<std::size_t>(p)];
      ++start[static_cast<std::size_t>(q) + 1];
    });
  for (std::size_t k = 1; k <= size; ++k)
    start[k] += start[k - 1];
  // Filled from each run's start, which leaves it at the next run's; moved
  // back one afterwards.
  std::vector<std::int32_t> from(static_cast<std::size_t>(start[size]));
  for (std::int32_t p = 1; p <= n; ++p)
    relatives(p, [&](std::int32_t q) { from[static_cast<std::size_t>(start[static_cast<std::size_t>(q)]++)] = p; });
  for (std::size_t k = size; k >= 1; --k)
    start[k] = start[k - 1];
  start[0] = 0;
  facts.LoopFree.assign(size, 0);
  std::vector<std::int32_t> ready;
  for (std::int32_t p = 1; p <= n; ++p)
    if (left[static_cast<std::size_t>(p)] == 0)
      ready.push_back(p);
  while (!ready.empty()) {
    const auto q = static_cast<std::size_t>(ready.back());
    ready.pop_back();
    facts.LoopFree[q] = 1;
    for (std::int32_t k = start[q]; k < start[q + 1]; ++k)
      if (--left[static_cast<std::size_t>(from[static_cast<std::size_t>(k)])] == 0)
        ready.push_back(from[static_cast<std::size_t>(k)]);
  }
  facts.Places.assign(size, 0);
  for (std::int32_t f = 1; f <= graph->FamilyCount(); ++f) {
    if (!graph->FamilyExists(f))
      continue;
    ForEachMember(*graph, f, ancestors, [&](std::int32_t p) {
      if (p >= 1 && p <= n)
        if (std::uint8_t& places = facts.Places[static_cast<std::size_t>(p)]; places < 2)
          ++places; // one place, or more than one
    });
  }
  return facts;
}

// A family's reach (everyone its parents reach upwards, or its children
// downwards, themselves included) follows from one other family's when its
// members are free of loops, one of them (h) has that family G as their only
// family and every other member has no family and stands in no family
// but this one: then the reach is G's plus the members. h is not in G's
// reach, or h would be their own ancestor (descendant); nor is another
// member m, for a line from m to h would leave m through this family, whose
// other members include h, closing a loop through h. Answers G (the members
// in `added`), 0 when no member has a family (the reach is the members), or
// -1 when the rule does not hold and the family's reach must be walked.
std::int32_t WCollectionAnalysis::FamilyChainStep(std::int32_t family, bool ancestors, std::int32_t& added) {
  const WFamilyGraph* graph = ancestors ? AncestorGraph() : Graph();
  const ChainFacts& facts = Chain(ancestors);
  const std::int32_t n = graph->IndividualCount();
  std::vector<std::int32_t> members;
  ForEachMember(*graph, family, ancestors, [&](std::int32_t p) {
    if (p >= 1 && p <= n)
      members.push_back(p);
  });
  std::sort(members.begin(), members.end());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  std::int32_t next = 0;
  bool standsElsewhere = false; // a member without a family stands in another family too
  for (const std::int32_t p : members) {
    if (!facts.LoopFree[static_cast<std::size_t>(p)])
      return -1;
    const std::int32_t only = OnlyFamily(*graph, p, ancestors);
    if (only < 0 || (only > 0 && next != 0))
      return -1;
    if (only > 0)
      next = only;
    else if (facts.Places[static_cast<std::size_t>(p)] != 1)
      standsElsewhere = true;
  }
  if (next != 0 && standsElsewhere)
    return -1;
  added = static_cast<std::int32_t>(members.size());
  return next;
}

std::int32_t WCollectionAnalysis::CountReachable(std::int32_t i, bool ancestors) {
  std::unique_ptr<WIntArray>& cache = ancestors ? ancestorCount_ : descendantCount_;
  const WFamilyGraph* graph = ancestors ? AncestorGraph() : Graph();
  if (!graph || i < 1 || i > graph->IndividualCount())
    return 0;
  if (!cache) {
    cache = std::make_unique<WIntArray>(std::string(), graph->IndividualCount());
    cache->FillInts(-1);
    IntCells cells(*cache);
    PartReach(*graph, ancestors).CountAll([&](std::int32_t p, std::int32_t count) { cells.Set(p, count); });
  }
  const std::int32_t cached = cache->GetInt(i);
  if (cached != -1)
    return cached;

  const std::int32_t n = graph->IndividualCount();
  auto onlyFamily = [&](std::int32_t p) { return OnlyFamily(*graph, p, ancestors); };
  // A walk: everyone it starts from is pushed, then each person reached is
  // stamped, counted, seen by visit(p) and followed to their parents (or
  // children) not stamped yet.
  std::vector<std::int32_t>& stack = toVisit_;
  std::uint32_t stamp = 0;
  auto push = [&](std::int32_t p) {
    if (p >= 1 && p <= n && stamp_[static_cast<std::size_t>(p)] != stamp)
      stack.push_back(p);
  };
  auto walk = [&](auto&& visit) {
    std::int32_t count = 0;
    while (!stack.empty()) {
      const std::int32_t p = stack.back();
      stack.pop_back();
      if (stamp_[static_cast<std::size_t>(p)] == stamp)
        continue;
      stamp_[static_cast<std::size_t>(p)] = stamp;
      ++count;
      visit(p);
      if (ancestors)
        graph->ForEachParent(p, push);
      else
        graph->ForEachChild(p, push);
    }
    return count;
  };

  std::int32_t count = 0;
  stack.clear();
  const std::int32_t family = onlyFamily(i);
  if (family > 0) {
    std::vector<std::int32_t>& counts = ancestors ? familyAncestors_ : familyDescendants_;
    std::vector<std::uint8_t>& inOwn = ancestors ? inOwnAncestors_ : inOwnDescendants_;
    if (counts.empty()) {
      counts.assign(static_cast<std::size_t>(graph->FamilyCount()) + 1, -1);
      inOwn.assign(static_cast<std::size_t>(n) + 1, 0);
    }
    // Everyone a family's parents (children) reach, marking those whose
    // only family it is.
    auto walkFamily = [&](std::int32_t f) {
      stamp = NextStamp();
      ForEachMember(*graph, f, ancestors, push);
      return walk([&](std::int32_t p) {
        if (onlyFamily(p) == f)
          inOwn[static_cast<std::size_t>(p)] = 1;
      });
    };
    // Down a line of families that each follow from the next by the chain
    // rule, to one whose reach is known, has no further family or must be
    // walked; then back up the line.
    std::vector<std::pair<std::int32_t, std::int32_t>> line; // family, members it adds
    std::int32_t f = family;
    while (counts[static_cast<std::size_t>(f)] < 0 && line.size() <= static_cast<std::size_t>(graph->FamilyCount())) {
      std::int32_t added = 0;
      const std::int32_t next = FamilyChainStep(f, ancestors, added);
      if (next <= 0) {
        counts[static_cast<std::size_t>(f)] = next == 0 ? added : walkFamily(f);
        break;
      }
      line.emplace_back(f, added);
      f = next;
    }
    if (counts[static_cast<std::size_t>(f)] >= 0)
      for (auto it = line.rbegin(); it != line.rend(); ++it) {
        counts[static_cast<std::size_t>(it->first)] = counts[static_cast<std::size_t>(f)] + it->second;
        f = it->first;
      }
    std::int32_t& reach = counts[static_cast<std::size_t>(family)];
    if (reach < 0)
      reach = walkFamily(family);
    count = reach - inOwn[static_cast<std::size_t>(i)];
  } else {
    stamp = NextStamp();
    stamp_[static_cast<std::size_t>(i)] = stamp;
    if (ancestors)
      graph->ForEachParent(i, push);
    else
      graph->ForEachChild(i, push);
    count = walk([](std::int32_t) {});
  }
  cache->SetInt(i, count);
  return count;
}

std::int32_t WCollectionAnalysis::CountAncestors(std::int32_t i) { return CountReachable(i, true); }

std::int32_t WCollectionAnalysis::CountDescendants(std::int32_t i) { return CountReachable(i, false); }

std::int32_t WCollectionAnalysis::MaxGenerations(std::int32_t i, bool ancestors) {
  if (i == 0)
    return -1;
  const WFamilyGraph* graph = ancestors ? AncestorGraph() : Graph();
  if (!graph || i < 1 || i > graph->IndividualCount())
    return 0;
  std::unique_ptr<WIntArray>& cache = ancestors ? maxAncestorGens_ : maxDescendantGens_;
  if (!cache) {
    cache = std::make_unique<WIntArray>(std::string(), graph->IndividualCount());
    cache->FillInts(-1);
  }
  if (cache->GetInt(i) != -1)
    return cache->GetInt(i);

  const std::int32_t n = graph->IndividualCount();
  // Whether a person is on the current path; set on entry, cleared on exit.
  std::vector<std::uint8_t>& onPath = OnPath(n);
  struct Frame {
    std::int32_t person;
    std::vector<std::int32_t> next; // relatives still to visit
    std::size_t at;
    std::int32_t best;
  };
  std::vector<Frame> frames;
  std::int32_t returned = 0; // the value the last finished frame produced

  auto relatives = [&](std::int32_t p) {
    std::vector<std::int32_t> list;
    if (ancestors)
      graph->ForEachParent(p, [&](std::int32_t q) { list.push_back(q); });
    else
      graph->ForEachChild(p, [&](std::int32_t q) {
        if (q > 0)
          list.push_back(q);
      });
    return list;
  };
  auto hasLinks = [&](std::int32_t p) {
    return ancestors ? graph->ParentFamilyCount(p) > 0 : graph->SpouseFamilyCount(p) > 0;
  };
  // Enters p: answers true when a frame was pushed, false with `returned`
  // set when p's value is known at once.
  auto enter = [&](std::int32_t p) {
    if (p < 1 || p > n || onPath[static_cast<std::size_t>(p)]) {
      returned = 0;
      return false;
    }
    const std::int32_t known = cache->GetInt(p);
    if (known != -1) {
      returned = known;
      return false;
    }
    if (!hasLinks(p)) {
      cache->SetInt(p, 0);
      returned = 0;
      return false;
    }
    onPath[static_cast<std::size_t>(p)] = 1;
    frames.push_back(Frame{p, relatives(p), 0, 0});
    return true;
  };

  if (!enter(i))
    return returned;
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.at < top.next.size()) {
      const std::int32_t q = top.next[top.at++];
      if (!enter(q))
        frames.back().best = std::max(frames.back().best, returned);
      continue;
    }
    const std::int32_t value = top.best + 1;
    cache->SetInt(top.person, value);
    onPath[static_cast<std::size_t>(top.person)] = 0;
    frames.pop_back();
    returned = value;
    if (!frames.empty())
      frames.back().best = std::max(frames.back().best, value);
  }
  return cache->GetInt(i);
}

std::int32_t WCollectionAnalysis::MaxAncestorGenerations(std::int32_t i) { return MaxGenerations(i, true); }

std::int32_t WCollectionAnalysis::MaxDescendantGenerations(std::int32_t i) { return MaxGenerations(i, false); }

long double WCollectionAnalysis::AvgGenerations(std::int32_t i, bool ancestors) {
  if (i == 0)
    return -1.0L;
  const WFamilyGraph* graph = ancestors ? AncestorGraph() : Graph();
  if (!graph || i < 1 || i > graph->IndividualCount())
    return 0.0L;
  std::unique_ptr<WFloatArray>& lines = ancestors ? ancestorLines_ : descendantLines_;
  std::unique_ptr<WFloatArray>& sums = ancestors ? ancestorSums_ : descendantSums_;
  if (!lines) {
    lines = std::make_unique<WFloatArray>(std::string(), graph->IndividualCount());
    lines->FillFloats(-1.0L);
    sums = std::make_unique<WFloatArray>(std::string(), graph->IndividualCount());
    sums->FillFloats(-1.0L);
  }
  const std::int32_t n = graph->IndividualCount();
  auto result = [&](std::int32_t p) {
    const long double l = lines->GetFloat(p);
    return l > 0.0L ? sums->GetFloat(p) / l : 0.0L;
  };
  if (lines->GetFloat(i) >= 0.0L)
    return result(i);

  std::vector<std::uint8_t>& onPath = OnPath(n);
  struct Frame {
    std::int32_t person;
    std::vector<std::int32_t> next;
    std::size_t at;
    long double lines;
    long double sum;
  };
  std::vector<Frame> frames;
  auto relatives = [&](std::int32_t p) {
    std::vector<std::int32_t> list;
    auto add = [&](std::int32_t q) {
      if (q > 0)
        list.push_back(q);
    };
    if (ancestors)
      graph->ForEachParent(p, add);
    else
      graph->ForEachChild(p, add);
    return list;
  };
  // Adds the contribution of a relative q whose L and S are known.
  auto addLine = [](Frame& frame, long double l, long double s) {
    frame.lines += l + 1.0L;
    frame.sum += s + l + 1.0L;
  };

  onPath[static_cast<std::size_t>(i)] = 1;
  frames.push_back(Frame{i, relatives(i), 0, 0.0L, 0.0L});
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.at < top.next.size()) {
      const std::int32_t q = top.next[top.at++];
      if (q > n) {
        addLine(top, 0.0L, 0.0L);
      } else if (onPath[static_cast<std::size_t>(q)]) {
        // A loop: the person met again while it is being computed counts
        // as a line end.
        addLine(top, 0.0L, 0.0L);
      } else if (lines->GetFloat(q) >= 0.0L) {
        addLine(top, lines->GetFloat(q), sums->GetFloat(q));
      } else {
        onPath[static_cast<std::size_t>(q)] = 1;
        frames.push_back(Frame{q, relatives(q), 0, 0.0L, 0.0L});
      }
      continue;
    }
    const Frame done = std::move(top);
    frames.pop_back();
    lines->SetFloat(done.person, done.lines);
    sums->SetFloat(done.person, done.sum);
    onPath[static_cast<std::size_t>(done.person)] = 0;
    if (!frames.empty())
      addLine(frames.back(), done.lines, done.sum);
  }
  return result(i);
}

long double WCollectionAnalysis::AvgAncestorGenerations(std::int32_t i) { return AvgGenerations(i, true); }

long double WCollectionAnalysis::AvgDescendantGenerations(std::int32_t i) { return AvgGenerations(i, false); }

// --- The collection's own analysis ---------------------------------------

WCollectionAnalysis& CollectionAnalysis(WABSCollection& collection) {
  if (!collection.Analysis)
    collection.Analysis = std::make_unique<WCollectionAnalysis>(collection);
  return *collection.Analysis;
}

void ReleaseCollectionAnalysis(const WABSCollection* collection) {
  if (!collection || !collection->Analysis)
    return;
  // Moved out first: freeing the island view must not find a half-freed
  // analysis.
  std::unique_ptr<WCollectionAnalysis> analysis = std::move(collection->Analysis);
}
