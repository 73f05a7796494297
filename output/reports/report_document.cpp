/*
 * Equal fonts share one index, found by a linear search, and an index past the table answers a
 * default font instead of failing.
 */
#include "output/reports/report_document.h"

std::uint16_t WReportDocument::FontIndex(const WReportFont& font) {
  for (std::size_t i = 0; i < Fonts.size(); ++i)
    if (Fonts[i] == font)
      return static_cast<std::uint16_t>(i);
  Fonts.push_back(font);
  return static_cast<std::uint16_t>(Fonts.size() - 1);
}

const WReportFont& WReportDocument::FontAt(std::uint16_t index) const {
  static const WReportFont fallback;
  return index < Fonts.size() ? Fonts[index] : fallback;
}
