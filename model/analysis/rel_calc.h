#pragma once
// How one individual (the other person) is related by blood to a reference
// individual (the selected person): their closest common ancestor through
// parent families, and the English name of the two generation distances,
// such as "Father", "1st Cousin" or "2C1R". Half relations and relations
// by marriage are not told apart.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class WABSCollection;
class WFamilyGraph;

// What the relationships to one reference are told from, shared by every
// calculator of a collection that asks about the same reference: the least
// generations from the reference up to each of its ancestors, whether each
// individual reaches one of them through parent families (found for each
// individual when first asked), and the result of each individual's walk
// once made. One byte and one pair of numbers a person.
class WRelationMarks {
public:
  // Marks the reference's ancestors in the graph (nothing outside 1..n).
  WRelationMarks(const WFamilyGraph& graph, std::int32_t reference);

  std::int32_t Reference() const { return reference_; }
  // The graph the marks were made from (see WFamilyGraph::Serial).
  std::uint64_t GraphSerial() const { return serial_; }
  std::int32_t IndividualCount() const { return n_; }

  // Least generations from the reference up to p, -1 when p is neither
  // the reference nor one of its ancestors.
  std::int32_t Distance(std::int32_t p) const {
    return InRange(p) && State(p) == kAncestor ? slot_[static_cast<std::size_t>(p)].A : -1;
  }
  // p reaches the reference or one of its ancestors through parent
  // families (itself included); false outside 1..n.
  bool Related(const WFamilyGraph& graph, std::int32_t p) {
    if (!InRange(p))
      return false;
    const std::uint8_t known = State(p);
    if (known == kUnknown)
      return Search(graph, p);
    return known == kRelated || known == kAncestor;
  }

  // The result of p's walk for a related non-ancestor p once stored:
  // the common ancestor (0 none) and the generations from p up to it.
  bool Found(std::int32_t p, std::int32_t& ancestor, std::int32_t& o) const;
  void SetFound(std::int32_t p, std::int32_t ancestor, std::int32_t o);

  // The marks of one walk over related people: set, asked, and all
  // cleared again at the walk's end.
  bool Visited(std::int32_t p) const { return (state_[static_cast<std::size_t>(p)] & kVisited) != 0; }
  void Visit(std::int32_t p);
  void ClearVisits();

private:
  // The state of an individual, in the low bits of its byte.
  enum : std::uint8_t { kUnknown = 0, kOpen = 1, kUnrelated = 2, kRelated = 3, kAncestor = 4, kStateBits = 7, kVisited = 0x80 };
  // Marks everyone unrelated who is not in the reference's part.
  void MarkOtherParts(const WFamilyGraph& graph);
  // Finds whether p, whose answer is not known yet, is related.
  bool Search(const WFamilyGraph& graph, std::int32_t p);
  bool InRange(std::int32_t p) const { return p >= 1 && p <= n_; }
  std::uint8_t State(std::int32_t p) const { return state_[static_cast<std::size_t>(p)] & kStateBits; }
  void SetState(std::int32_t p, std::uint8_t state) {
    std::uint8_t& byte = state_[static_cast<std::size_t>(p)];
    byte = static_cast<std::uint8_t>((byte & ~kStateBits) | state);
  }

  std::int32_t reference_ = 0;
  std::uint64_t serial_ = 0;
  std::int32_t n_ = 0;
  // Both tables come zeroed from the system and take their pages as they
  // are first written: a person found unrelated at once writes no slot.
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t[], Free> state_;
  // An ancestor's distance in A; a related person's walk result (common
  // ancestor in A, -1 until made; generations up to it in B); while the
  // search for related people runs, an open person's visiting order (A)
  // and the least order it reaches (B).
  struct Slot {
    std::int32_t A = 0;
    std::int32_t B = 0;
  };
  std::unique_ptr<Slot[], Free> slot_;
  // The search's work, kept between searches.
  struct Frame {
    std::int32_t Person;
    std::int32_t Next; // the next of its parents to follow (two a family)
  };
  std::vector<Frame> frames_;
  std::vector<std::int32_t> open_;
  std::vector<std::int32_t> visits_;
};

class WRelCalc {
public:
  explicit WRelCalc(WABSCollection* collection);
  ~WRelCalc();
  WRelCalc(const WRelCalc&) = delete;
  WRelCalc& operator=(const WRelCalc&) = delete;

  // The relationship name, empty without collection or common ancestor.
  std::string CalcRelationship(std::int32_t reference, std::int32_t other);
  // True when CalcRelationship(reference, other) surely finds no common
  // ancestor: the other person reaches none of the reference's ancestors
  // (told without the walk). False when it cannot tell.
  bool SurelyUnrelated(std::int32_t reference, std::int32_t other);
  // The common ancestor of the last CalcRelationship for the same pair;
  // empty when none, or when it is the reference or the other person.
  // displayName: the display name; otherwise "Surname, Given".
  std::string GetCommonAncestorName(std::int32_t reference, std::int32_t other, bool displayName);

  // The last result: common ancestor (0 none), generations from the
  // reference (R) and from the other person (O) up to it.
  std::int32_t GetCommonAncestor() const { return commonAncestor_; }
  std::int32_t GetReferenceDistance() const { return r_; }
  std::int32_t GetOtherDistance() const { return o_; }

  // The name of a relationship from the two distances and the other
  // person's sex letter ('M', 'F', anything else).
  static std::string RelationshipName(std::int32_t r, std::int32_t o, char sex);

private:
  // The marks of the reference over the collection's graph now, made or
  // taken from the collection's analysis; null without a graph.
  WRelationMarks* MarksFor(std::int32_t reference, const WFamilyGraph*& graph);
  void FindCommonAncestor(WRelationMarks& marks, const WFamilyGraph& graph, std::int32_t other);
  void WalkToCommonAncestor(WRelationMarks& marks, const WFamilyGraph& graph, std::int32_t other);

  WABSCollection* collection_ = nullptr;
  std::shared_ptr<WRelationMarks> marks_;
  std::int32_t commonAncestor_ = 0;
  std::int32_t r_ = 65535;
  std::int32_t o_ = 65535;
};
