#include "model/analysis/rel_calc.h"

#include "model/collection.h"
#include "model/islands.h"

#include <algorithm>

namespace {

// Words of each relationship: male, female, either.
struct Words {
  const char* Male;
  const char* Female;
  const char* Either;
};
constexpr Words kSibling{"Brother", "Sister", "Brother or Sister"};
constexpr Words kNephew{"Nephew", "Neice", "Nephew or Neice"};
constexpr Words kChild{"Son", "Daughter", "Son or Daughter"};
constexpr Words kParent{"Father", "Mother", "Parent"};
constexpr Words kUncle{"Uncle", "Aunt", "Uncle or Aunt"};

std::string Word(const Words& words, char sex) {
  return sex == 'M' ? words.Male : (sex == 'F' ? words.Female : words.Either);
}

// "", "G", "GG", "GGG", then "4G", "5G" ...
std::string Greats(std::int32_t n) {
  if (n <= 0)
    return std::string();
  if (n <= 3)
    return std::string(static_cast<std::size_t>(n), 'G');
  return std::to_string(n) + "G";
}

std::string Cousin(std::int32_t r, std::int32_t o) {
  std::string text = std::to_string(std::min(r, o) - 1) + "C";
  if (r != o)
    text += std::to_string(r > o ? r - o : o - r) + "R";
  return text;
}

} // namespace

WRelCalc::WRelCalc(WABSCollection* collection) : collection_(collection) {}

WRelCalc::~WRelCalc() = default;

std::string WRelCalc::RelationshipName(std::int32_t r, std::int32_t o, char sex) {
  if (r < 0 || o < 0)
    return std::string();
  if (r == 0) {
    if (o == 0)
      return "* Selected Person *";
    if (o == 1)
      return Word(kChild, sex);
    if (o == 2)
      return "Grand " + Word(kChild, sex);
    return Greats(o - 2) + " Grand " + Word(kChild, sex);
  }
  if (r == 1) {
    if (o == 0)
      return Word(kParent, sex);
    if (o == 1)
      return Word(kSibling, sex);
    if (o == 2)
      return Word(kNephew, sex);
    if (o == 3)
      return "Grand " + Word(kNephew, sex);
    return Greats(o - 3) + " Grand " + Word(kNephew, sex);
  }
  if (r == 2) {
    if (o == 0)
      return "Grand " + Word(kParent, sex);
    if (o == 1)
      return Word(kUncle, sex);
    if (o == 2)
      return "1st Cousin";
    return "1C" + std::to_string(o - 2) + "R";
  }
  if (r == 3) {
    if (o == 0)
      return Greats(1) + " Grand " + Word(kParent, sex);
    if (o == 1)
      return "Great " + Word(kUncle, sex);
    return Cousin(r, o);
  }
  if (o == 0)
    return Greats(r - 2) + " Grand " + Word(kParent, sex);
  if (o == 1)
    return Greats(r - 3) + " Great " + Word(kUncle, sex);
  return Cousin(r, o);
}

// Least distances by a breadth-first walk up the parent families: the
// first time a person is reached is by a shortest line.
void WRelCalc::MarkAncestors(std::int32_t reference) {
  std::fill(distance_.begin(), distance_.end(), -1);
  markedReference_ = reference;
  marked_ = true;
  related_.assign(distance_.size(), 0);
  found_.assign(distance_.size(), Found{});
  const std::int32_t n = static_cast<std::int32_t>(distance_.size()) - 1;
  if (reference < 1 || reference > n)
    return;
  const WFamilyGraph* graph = CollectionAnalysis(*collection_).Graph();
  if (!graph)
    return;
  // The queue keeps every ancestor reached, in order.
  std::vector<std::int32_t> queue{reference};
  distance_[static_cast<std::size_t>(reference)] = 0;
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const std::int32_t p = queue[at];
    const std::int32_t next = distance_[static_cast<std::size_t>(p)] + 1;
    graph->ForEachParent(p, [&](std::int32_t q) {
      if (q >= 1 && q <= n && distance_[static_cast<std::size_t>(q)] < 0) {
        distance_[static_cast<std::size_t>(q)] = next;
        queue.push_back(q);
      }
    });
  }
  MarkRelated(*graph, queue);
}

// Down from the marked ancestors along the parent links turned round: who
// is reached can walk up to one of them, and nobody else can.
void WRelCalc::MarkRelated(const WFamilyGraph& graph, const std::vector<std::int32_t>& ancestors) {
  const std::int32_t n = static_cast<std::int32_t>(distance_.size()) - 1;
  const auto size = static_cast<std::size_t>(n) + 1;
  if (childStart_.size() != size + 1) {
    childStart_.assign(size + 1, 0);
    for (std::int32_t c = 1; c <= n; ++c)
      graph.ForEachParent(c, [&](std::int32_t q) {
        if (q >= 1 && q <= n)
          ++childStart_[static_cast<std::size_t>(q) + 1];
      });
    for (std::size_t k = 1; k <= size; ++k)
      childStart_[k] += childStart_[k - 1];
    children_.assign(static_cast<std::size_t>(childStart_[size]), 0);
    std::vector<std::int32_t> fill(childStart_.begin(), childStart_.end() - 1);
    for (std::int32_t c = 1; c <= n; ++c)
      graph.ForEachParent(c, [&](std::int32_t q) {
        if (q >= 1 && q <= n)
          children_[static_cast<std::size_t>(fill[static_cast<std::size_t>(q)]++)] = c;
      });
  }
  std::vector<std::int32_t> queue(ancestors);
  for (const std::int32_t p : queue)
    related_[static_cast<std::size_t>(p)] = 1;
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const auto p = static_cast<std::size_t>(queue[at]);
    for (std::int32_t k = childStart_[p]; k < childStart_[p + 1]; ++k) {
      const std::int32_t c = children_[static_cast<std::size_t>(k)];
      if (!related_[static_cast<std::size_t>(c)]) {
        related_[static_cast<std::size_t>(c)] = 1;
        queue.push_back(c);
      }
    }
  }
}

// The walk from someone who is no ancestor of the reference visits them
// and then walks on from their parents that reach a marked ancestor. When
// that is one parent q (however often listed), the walk is q's own, one
// generation deeper: visiting the person first changes nothing, as q's
// walk could only come back to them to go on to q again. So the results
// down a line follow from the first one above it that is known, is an
// ancestor of the reference or has more than one such parent.
void WRelCalc::FindCommonAncestor(std::int32_t other) {
  const std::int32_t n = static_cast<std::int32_t>(distance_.size()) - 1;
  if (other < 1 || other > n || related_.size() != distance_.size() || !related_[static_cast<std::size_t>(other)])
    return;
  const WFamilyGraph* graph = CollectionAnalysis(*collection_).Graph();
  if (!graph)
    return;
  std::vector<std::int32_t> line;
  std::int32_t p = other;
  Found result;
  for (;;) {
    const Found& known = found_[static_cast<std::size_t>(p)];
    if (known.Ancestor != -1) {
      result = known;
      break;
    }
    const std::int32_t d = distance_[static_cast<std::size_t>(p)];
    if (d >= 0) {
      result = Found{p, d, 0};
      break;
    }
    std::int32_t only = 0;
    bool several = false;
    graph->ForEachParent(p, [&](std::int32_t q) {
      if (q >= 1 && q <= n && related_[static_cast<std::size_t>(q)]) {
        several = several || (only != 0 && q != only);
        only = q;
      }
    });
    if (several || only == 0 || line.size() > static_cast<std::size_t>(n)) {
      commonAncestor_ = 0;
      r_ = 65535;
      o_ = 65535;
      WalkToCommonAncestor(p);
      result = Found{commonAncestor_, r_, o_};
      break;
    }
    line.push_back(p);
    p = only;
  }
  found_[static_cast<std::size_t>(p)] = result;
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    if (result.Ancestor != 0)
      ++result.O;
    found_[static_cast<std::size_t>(*it)] = result;
  }
  commonAncestor_ = result.Ancestor;
  r_ = result.Ancestor != 0 ? result.R : 65535;
  o_ = result.Ancestor != 0 ? result.O : 65535;
}

// Depth first from the other person, father's side before mother's, with
// an explicit stack whose visiting order is the recursive walk's: the
// first ancestor of the reference met at the least distance wins.
void WRelCalc::WalkToCommonAncestor(std::int32_t other) {
  const std::int32_t n = static_cast<std::int32_t>(distance_.size()) - 1;
  const WFamilyGraph* graph = CollectionAnalysis(*collection_).Graph();
  if (visited_.size() != distance_.size())
    visited_.assign(distance_.size(), 0);
  if (++stamp_ == 0) {
    std::fill(visited_.begin(), visited_.end(), 0);
    stamp_ = 1;
  }
  struct Entry {
    std::int32_t Person;
    std::int32_t Depth;
  };
  std::vector<Entry> stack{{other, 0}};
  std::vector<std::int32_t> parents;
  while (!stack.empty()) {
    const Entry entry = stack.back();
    stack.pop_back();
    const std::int32_t p = entry.Person;
    if (p < 1 || p > n || visited_[static_cast<std::size_t>(p)] == stamp_)
      continue;
    visited_[static_cast<std::size_t>(p)] = stamp_;
    const std::int32_t d = distance_[static_cast<std::size_t>(p)];
    if (d >= 0) {
      // An ancestor of the reference (or the reference): its own
      // ancestors are not walked.
      if (d < r_) {
        commonAncestor_ = p;
        r_ = d;
        o_ = entry.Depth;
      }
      continue;
    }
    parents.clear();
    // Parents that reach no marked ancestor lead to none: they are left out
    // of the walk, which meets the others as before.
    graph->ForEachParent(p, [&](std::int32_t q) {
      if (q >= 1 && q <= n && related_[static_cast<std::size_t>(q)])
        parents.push_back(q);
    });
    for (auto it = parents.rbegin(); it != parents.rend(); ++it)
      stack.push_back(Entry{*it, entry.Depth + 1});
  }
}

std::string WRelCalc::CalcRelationship(std::int32_t reference, std::int32_t other) {
  commonAncestor_ = 0;
  r_ = 65535;
  o_ = 65535;
  if (!collection_)
    return std::string();
  const std::int32_t n = collection_->GetIndividualCount();
  if (distance_.size() != static_cast<std::size_t>(n > 0 ? n : 0) + 1) {
    distance_.assign(static_cast<std::size_t>(n > 0 ? n : 0) + 1, -1);
    visited_.clear();
    marked_ = false;
  }
  if (!marked_ || reference != markedReference_)
    MarkAncestors(reference);
  FindCommonAncestor(other);
  if (commonAncestor_ == 0)
    return std::string();
  std::unique_ptr<WABSIndividual> person = collection_->GetIndividual(other);
  return RelationshipName(r_, o_, person ? person->GetSex() : 'U');
}

std::string WRelCalc::GetCommonAncestorName(std::int32_t reference, std::int32_t other, bool displayName) {
  if (!collection_ || commonAncestor_ == 0 || commonAncestor_ == reference || commonAncestor_ == other)
    return std::string();
  std::unique_ptr<WABSIndividual> ancestor = collection_->GetIndividual(commonAncestor_);
  if (!ancestor)
    return std::string();
  if (displayName)
    return ancestor->GetDisplayName();
  return ancestor->GetSurnameText() + ", " + ancestor->GetGivenNameText();
}
