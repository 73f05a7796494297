#pragma once
// Highlighting rules that look beyond the individual's own record:
// ancestors and descendants of a chosen individual, relationship to one,
// parent, spouse, sibling and child of one, unlinked individuals, the
// longest ancestor and descendant paths, and the family checks on spouses,
// children and surnames.
//
// The precomputing rules (ancestors, descendants, parent/spouse/sibling/
// child of, the paths) walk the family links in Prepare with explicit
// queues, never by recursion, so a crafted chain of any depth cannot
// overflow the stack, and every walk marks an individual once, so looped
// data ends. The others are lazy.
#include "model/analysis/highlighter.h"

#include <memory>

class WRelCalc;

// Kind 21: the ancestors of the chosen individual within the generations
// (parameter "individual^generations", 0 generations = no limit).
class WHLAncestor : public WABSHLInd {
public:
  explicit WHLAncestor(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 22: the descendants likewise (spouses are not marked).
class WHLDescendents : public WABSHLInd {
public:
  explicit WHLDescendents(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 23: has a common ancestor with the chosen individual.
class WHLRelation : public WABSHLInd {
public:
  explicit WHLRelation(WABSCollection* collection);
  ~WHLRelation() override;
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

private:
  std::unique_ptr<WRelCalc> Calculator;
};

// Kinds 60-63: parent, spouse, sibling or child is the chosen individual
// (precomputed); 64: has no parent family and no spouse family (lazy).
class WHLRelationIs : public WABSHLInd {
public:
  WHLRelationIs(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kinds 95 and 96: on the longest ancestor or descendant path of the chosen
// individual (the individual included).
class WHLPaths : public WABSHLInd {
public:
  WHLPaths(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 36: a spouse family without the other spouse.
class WHLMarriedNoSpouse : public WABSHLInd {
public:
  explicit WHLMarriedNoSpouse(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 37: two or more spouse families with spouses of the same name.
class WHLMarriedSameName : public WABSHLInd {
public:
  explicit WHLMarriedSameName(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 38: two children of the same name.
class WHLChildSameName : public WABSHLInd {
public:
  explicit WHLChildSameName(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kinds 53-56: surname checks against the father, both parents, the mother
// and the spouses.
class WHLWarning : public WABSHLInd {
public:
  WHLWarning(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};
