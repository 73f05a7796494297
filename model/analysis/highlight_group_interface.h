#pragma once
// The one face of the highlighting of the open file that everything above
// the engine sees: the highlighted list, the views, the navigator and the
// condition editor. The condition group implements it; tests give small
// stand-ins.
#include <cstdint>
#include <string>

class WHighlightGroup {
public:
  virtual ~WHighlightGroup() = default;
  // The individual matches the conditions (evaluated on first query).
  virtual bool IsHighlighted(std::int32_t individual) = 0;
  // Replaces the conditions; CalculateHighlights makes them current.
  virtual void SetConditionString(const std::string& text) { (void)text; }
  virtual void CalculateHighlights() {}
  // An English phrase for the conditions; empty without conditions.
  virtual std::string GetDescription() { return {}; }
  // Windows colours of highlighted rows: options HLCol and HLTCol.
  virtual std::uint32_t HighlightBackColor() const;
  virtual std::uint32_t HighlightTextColor() const;
};

// White and black for individuals the group does not highlight, or
// without a group.
std::uint32_t RowColorOf(WHighlightGroup* group, std::int32_t individual);
std::uint32_t TextColorOf(WHighlightGroup* group, std::int32_t individual);
