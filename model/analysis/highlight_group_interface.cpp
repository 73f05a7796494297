/*
 * Supplies the row and text colours for an individual, taking the group's option colours when it
 * is highlighted and fixed defaults otherwise.
 */
#include "model/analysis/highlight_group_interface.h"

#include "model/settings.h"

std::uint32_t WHighlightGroup::HighlightBackColor() const {
  return static_cast<std::uint32_t>(WOptions::GetOptionInt(WOptions::HLCol));
}

std::uint32_t WHighlightGroup::HighlightTextColor() const {
  return static_cast<std::uint32_t>(WOptions::GetOptionInt(WOptions::HLTCol));
}

std::uint32_t RowColorOf(WHighlightGroup* group, std::int32_t individual) {
  // The null test comes first, so callers may pass no group; 16777215 is 0xFFFFFF, white.
  return group && group->IsHighlighted(individual) ? group->HighlightBackColor() : 16777215u;
}

std::uint32_t TextColorOf(WHighlightGroup* group, std::int32_t individual) {
  return group && group->IsHighlighted(individual) ? group->HighlightTextColor() : 0u;
}
