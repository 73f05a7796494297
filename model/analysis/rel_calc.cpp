#include "model/analysis/rel_calc.h"

#include "model/collection.h"
#include "model/islands.h"

#include <algorithm>
#include <new>
#include <span>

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

// --- WRelationMarks -----------------------------------------------------------

// Least distances by a breadth-first walk up the parent families: the
// first time a person is reached is by a shortest line.
WRelationMarks::WRelationMarks(const WFamilyGraph& graph, std::int32_t reference)
    : reference_(reference), serial_(graph.Serial()), n_(graph.IndividualCount()),
      state_(static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(n_) + 1, sizeof(std::uint8_t)))),
      slot_(static_cast<Slot*>(std::calloc(static_cast<std::size_t>(n_) + 1, sizeof(Slot)))) {
  if (!state_ || !slot_)
    throw std::bad_alloc();
  if (!InRange(reference))
    return;
  MarkOtherParts(graph);
  std::vector<std::int32_t> queue{reference};
  SetState(reference, kAncestor);
  slot_[static_cast<std::size_t>(reference)].A = 0;
  for (std::size_t at = 0; at < queue.size(); ++at) {
    const std::int32_t p = queue[at];
    const std::int32_t next = slot_[static_cast<std::size_t>(p)].A + 1;
    graph.ForEachParent(p, [&](std::int32_t q) {
      if (InRange(q) && State(q) != kAncestor) {
        SetState(q, kAncestor);
        slot_[static_cast<std::size_t>(q)].A = next;
        queue.push_back(q);
      }
    });
  }
}

// The parent links join people into parts (each link joins a person and a
// parent, either way); a line up from someone to the reference's ancestors
// stays within the reference's part, so everyone of another part is
// unrelated, told here for all at once (each part named by its lowest
// member, as the links are met).
void WRelationMarks::MarkOtherParts(const WFamilyGraph& graph) {
  WLinkParts parts(static_cast<std::size_t>(n_) + 1);
  for (std::int32_t p = 1; p <= n_; ++p)
    graph.ForEachParent(p, [&](std::int32_t q) {
      if (InRange(q))
        parts.Join(p, q);
    });
  const std::int32_t own = parts.Find(reference_);
  for (std::int32_t p = 1; p <= n_; ++p)
    if (parts.Find(p) != own)
      state_[static_cast<std::size_t>(p)] = kUnrelated;
}

// Depth first up the parent families from p, finding the groups of people
// that reach each other (Tarjan's way, with its own stack). The first one
// met who is known to be related makes everyone still open related: each
// of them reaches someone on the path to that person. A group closed with
// none met reaches nobody related, and none of its members is.
bool WRelationMarks::Search(const WFamilyGraph& graph, std::int32_t p) {
  // Most often every parent's answer is known already.
  bool unknownParent = false, relatedParent = false;
  graph.ForEachParent(p, [&](std::int32_t q) {
    if (!InRange(q))
      return;
    const std::uint8_t state = State(q);
    relatedParent = relatedParent || state == kRelated || state == kAncestor;
    unknownParent = unknownParent || state == kUnknown;
  });
  if (relatedParent || !unknownParent) {
    SetState(p, relatedParent ? kRelated : kUnrelated);
    if (relatedParent)
      slot_[static_cast<std::size_t>(p)] = Slot{-1, 0};
    return relatedParent;
  }
  std::int32_t order = 0;
  auto enter = [&](std::int32_t u) {
    SetState(u, kOpen);
    slot_[static_cast<std::size_t>(u)] = Slot{order, order};
    ++order;
    open_.push_back(u);
    frames_.push_back(Frame{u, 0});
  };
  frames_.clear();
  open_.clear();
  enter(p);
  while (!frames_.empty()) {
    Frame& top = frames_.back();
    const std::int32_t u = top.Person;
    const std::span<const std::int32_t> families = graph.ParentFamilies(u);
    if (static_cast<std::size_t>(top.Next) < 2 * families.size()) {
      const std::int32_t f = families[static_cast<std::size_t>(top.Next) / 2];
      const bool wife = (top.Next & 1) != 0;
      ++top.Next;
      if (!graph.FamilyExists(f))
        continue;
      const std::int32_t q = wife ? graph.Wife(f) : graph.Husband(f);
      if (!InRange(q))
        continue;
      switch (State(q)) {
      case kUnknown:
        enter(q);
        break;
      case kOpen:
        slot_[static_cast<std::size_t>(u)].B = std::min(slot_[static_cast<std::size_t>(u)].B, slot_[static_cast<std::size_t>(q)].A);
        break;
      case kRelated:
      case kAncestor:
        for (const std::int32_t v : open_) {
          SetState(v, kRelated);
          slot_[static_cast<std::size_t>(v)] = Slot{-1, 0};
        }
        frames_.clear();
        open_.clear();
        return true;
      default:
        break;
      }
      continue;
    }
    const Slot own = slot_[static_cast<std::size_t>(u)];
    frames_.pop_back();
    if (!frames_.empty()) {
      std::int32_t& low = slot_[static_cast<std::size_t>(frames_.back().Person)].B;
      low = std::min(low, own.B);
    }
    if (own.B == own.A) {
      std::int32_t v;
      do {
        v = open_.back();
        open_.pop_back();
        SetState(v, kUnrelated);
      } while (v != u);
    }
  }
  return false;
}

bool WRelationMarks::Found(std::int32_t p, std::int32_t& ancestor, std::int32_t& o) const {
  if (!InRange(p) || State(p) != kRelated || slot_[static_cast<std::size_t>(p)].A < 0)
    return false;
  ancestor = slot_[static_cast<std::size_t>(p)].A;
  o = slot_[static_cast<std::size_t>(p)].B;
  return true;
}

void WRelationMarks::SetFound(std::int32_t p, std::int32_t ancestor, std::int32_t o) {
  if (InRange(p) && State(p) == kRelated)
    slot_[static_cast<std::size_t>(p)] = Slot{ancestor, o};
}

void WRelationMarks::Visit(std::int32_t p) {
  state_[static_cast<std::size_t>(p)] |= kVisited;
  visits_.push_back(p);
}

void WRelationMarks::ClearVisits() {
  for (const std::int32_t p : visits_)
    state_[static_cast<std::size_t>(p)] &= static_cast<std::uint8_t>(~kVisited);
  visits_.clear();
}

// --- WRelCalc ----------------------------------------------------------------

WRelationMarks* WRelCalc::MarksFor(std::int32_t reference, const WFamilyGraph*& graph) {
  graph = nullptr;
  if (!collection_)
    return nullptr;
  WCollectionAnalysis& analysis = CollectionAnalysis(*collection_);
  graph = analysis.AncestorGraph();
  if (!graph)
    return nullptr;
  auto current = [&](const std::shared_ptr<WRelationMarks>& marks) {
    return marks && marks->Reference() == reference && marks->GraphSerial() == graph->Serial();
  };
  if (!current(marks_)) {
    // Another calculator of the collection may have marked the reference
    // already; the analysis keeps the last marks made.
    std::shared_ptr<WRelationMarks>& shared = analysis.LastRelationMarks();
    if (!current(shared))
      shared = std::make_shared<WRelationMarks>(*graph, reference);
    marks_ = shared;
  }
  return marks_.get();
}

bool WRelCalc::SurelyUnrelated(std::int32_t reference, std::int32_t other) {
  const WFamilyGraph* graph = nullptr;
  WRelationMarks* marks = MarksFor(reference, graph);
  return marks && other >= 1 && other <= marks->IndividualCount() && !marks->Related(*graph, other);
}

// The walk from someone who is no ancestor of the reference visits them
// and then walks on from their parents that reach a marked ancestor. When
// that is one parent q (however often listed), the walk is q's own, one
// generation deeper: visiting the person first changes nothing, as q's
// walk could only come back to them to go on to q again. So the results
// down a line follow from the first one above it that is known, is an
// ancestor of the reference or has more than one such parent.
void WRelCalc::FindCommonAncestor(WRelationMarks& marks, const WFamilyGraph& graph, std::int32_t other) {
  const std::int32_t n = marks.IndividualCount();
  if (other < 1 || other > n || !marks.Related(graph, other))
    return;
  std::vector<std::int32_t> line;
  std::int32_t p = other;
  std::int32_t ancestor = 0, o = 0;
  for (;;) {
    if (marks.Found(p, ancestor, o))
      break;
    if (marks.Distance(p) >= 0) {
      ancestor = p;
      o = 0;
      break;
    }
    std::int32_t only = 0;
    bool several = false;
    graph.ForEachParent(p, [&](std::int32_t q) {
      if (q >= 1 && q <= n && marks.Related(graph, q)) {
        several = several || (only != 0 && q != only);
        only = q;
      }
    });
    if (several || only == 0 || line.size() > static_cast<std::size_t>(n)) {
      commonAncestor_ = 0;
      r_ = 65535;
      o_ = 65535;
      WalkToCommonAncestor(marks, graph, p);
      ancestor = commonAncestor_;
      o = o_;
      marks.SetFound(p, ancestor, o);
      break;
    }
    line.push_back(p);
    p = only;
  }
  for (auto it = line.rbegin(); it != line.rend(); ++it) {
    if (ancestor != 0)
      ++o;
    marks.SetFound(*it, ancestor, o);
  }
  commonAncestor_ = ancestor;
  r_ = ancestor != 0 ? marks.Distance(ancestor) : 65535;
  o_ = ancestor != 0 ? o : 65535;
}

// Depth first from the other person, father's side before mother's, with
// an explicit stack whose visiting order is the recursive walk's: the
// first ancestor of the reference met at the least distance wins.
void WRelCalc::WalkToCommonAncestor(WRelationMarks& marks, const WFamilyGraph& graph, std::int32_t other) {
  const std::int32_t n = marks.IndividualCount();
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
    if (p < 1 || p > n || marks.Visited(p))
      continue;
    marks.Visit(p);
    const std::int32_t d = marks.Distance(p);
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
    graph.ForEachParent(p, [&](std::int32_t q) {
      if (q >= 1 && q <= n && marks.Related(graph, q))
        parents.push_back(q);
    });
    for (auto it = parents.rbegin(); it != parents.rend(); ++it)
      stack.push_back(Entry{*it, entry.Depth + 1});
  }
  marks.ClearVisits();
}

std::string WRelCalc::CalcRelationship(std::int32_t reference, std::int32_t other) {
  commonAncestor_ = 0;
  r_ = 65535;
  o_ = 65535;
  const WFamilyGraph* graph = nullptr;
  WRelationMarks* marks = MarksFor(reference, graph);
  if (!marks)
    return std::string();
  FindCommonAncestor(*marks, *graph, other);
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
