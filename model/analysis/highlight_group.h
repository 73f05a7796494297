#pragma once
// The condition group: up to ten highlighting rules joined by AND and OR,
// built from a condition string, with a cached answer of its own for every
// individual.
//
// The conditions are taken strictly from left to right with no precedence:
// "A OR B AND C" is (A or B) and C, and a failed AND ends the evaluation
// with false, so "A AND B OR C" is false whenever A and B are not both true.
#include "model/analysis/highlight_string.h"
#include "model/analysis/sorted_lists.h"
#include "model/analysis/highlighter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The rule for a condition kind, bound to the collection; null for kind 1
// (the editor's placeholder) and for any kind outside 2..100.
std::unique_ptr<WABSHLInd> CreateHighlightRule(std::int32_t kind, WABSCollection* collection);

// It is also the group the highlighted list is made from.
class WHLGroup : public WABSHighLighter, public WHighlightGroup {
public:
  static constexpr std::int32_t MaxRules = 10;

  explicit WHLGroup(WABSCollection* collection);
  ~WHLGroup() override;

  void ClearRules();
  // Parses the text and makes one rule per usable condition, in order. It
  // does not prepare them: CalculateHighlights does.
  void SetConditionString(const std::string& text) override;
  // Appends a rule for the condition. Beyond the tenth rule the user is
  // warned ("Error: Too many high lighting options") once per extra
  // condition and nothing is added; an unusable kind adds nothing.
  // `andAfter`: the operator written after this condition is AND.
  void AddCondition(bool negated, std::int32_t kind, const std::string& parameter, bool andAfter = false);

  std::int32_t GetRuleCount() const { return static_cast<std::int32_t>(Rules.size()); }
  // Rule j from 0; null out of range.
  WABSHLInd* GetRule(std::int32_t j) const;
  // The operator after rule j is AND (false for the last rule or out of range).
  bool IsAndAfterRule(std::int32_t j) const;
  const WHLString& GetParsed() const { return Parsed; }

  bool IsHighlighted(std::int32_t i) override { return WABSHighLighter::IsHighlighted(i); }
  void Evaluate(std::int32_t i) override;
  // Resets the group's own answers and prepares every rule in order.
  void Prepare() override;
  // The rules' descriptions joined by " AND " and " OR "; empty without rules.
  std::string GetDescription() override;
  void CalculateHighlights() override { WABSHighLighter::CalculateHighlights(); }

private:
  struct Entry {
    std::unique_ptr<WABSHLInd> Rule;
    bool AndAfter = false;
  };

  WHLString Parsed;
  std::vector<Entry> Rules;
};
