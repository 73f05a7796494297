#pragma once
// How one individual (the other person) is related by blood to a reference
// individual (the selected person): their closest common ancestor through
// parent families, and the English name of the two generation distances,
// such as "Father", "1st Cousin" or "2C1R". Half relations and relations
// by marriage are not told apart.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WABSCollection;

class WRelCalc {
public:
  explicit WRelCalc(WABSCollection* collection);
  ~WRelCalc();
  WRelCalc(const WRelCalc&) = delete;
  WRelCalc& operator=(const WRelCalc&) = delete;

  // The relationship name, empty without collection or common ancestor.
  std::string CalcRelationship(std::int32_t reference, std::int32_t other);
  // True when CalcRelationship(reference, other) surely finds no common
  // ancestor, told without a walk from what an earlier call for the same
  // reference marked: the other person reaches none of the reference's
  // ancestors. False when it cannot tell.
  bool SurelyUnrelated(std::int32_t reference, std::int32_t other) const {
    return marked_ && reference == markedReference_ && related_.size() == distance_.size() && other >= 1 &&
           static_cast<std::size_t>(other) < related_.size() && !related_[static_cast<std::size_t>(other)];
  }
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
  void MarkAncestors(std::int32_t reference);
  void MarkRelated(const class WFamilyGraph& graph, const std::vector<std::int32_t>& ancestors);
  void FindCommonAncestor(std::int32_t other);
  void WalkToCommonAncestor(std::int32_t other);

  WABSCollection* collection_ = nullptr;
  std::int32_t markedReference_ = 0;
  bool marked_ = false;
  // Least generations from the marked reference up to each individual, -1
  // when not an ancestor.
  std::vector<std::int32_t> distance_;
  // 1 for the individuals that reach an ancestor of the marked reference
  // (or the reference) through parent families, itself included: the walk
  // from anyone else finds nothing, so it is not made.
  std::vector<std::uint8_t> related_;
  // The children of each individual as the parent families give them
  // (each individual's parents, turned round), built once.
  std::vector<std::int32_t> childStart_;
  std::vector<std::int32_t> children_;
  // The result of each person's walk for the marked reference, once made
  // (Ancestor -1 until then): someone whose walk goes on to just one
  // parent has that parent's result one generation further, so a long
  // line is walked once rather than once for everyone on it.
  struct Found {
    std::int32_t Ancestor = -1;
    std::int32_t R = 0;
    std::int32_t O = 0;
  };
  std::vector<Found> found_;
  // Per-call stamps of the other person's walk.
  std::vector<std::uint32_t> visited_;
  std::uint32_t stamp_ = 0;
  std::int32_t commonAncestor_ = 0;
  std::int32_t r_ = 65535;
  std::int32_t o_ = 65535;
};
