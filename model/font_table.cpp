#include "model/font_table.h"

#include "model/text_utils.h"

namespace {
const WFontSubstitute Substitutes[] = {
    {"Arial", "Liberation Sans", "sans-serif"},
    {"Times New Roman", "Liberation Serif", "serif"},
    {"Courier New", "Liberation Mono", "monospace"},
};
} // namespace

const WFontSubstitute& FontSubstituteFor(const std::string& windowsFamily) {
  const std::string wanted = UpperCaseByTable(windowsFamily);
  for (const auto& entry : Substitutes)
    if (UpperCaseByTable(entry.WindowsFamily) == wanted)
      return entry;
  // An unmatched name, even an empty one, gets the first row, so the sans-serif entry must stay
  // first.
  return Substitutes[0];
}

std::string LocalFontFamily(const std::string& windowsFamily) {
  return FontSubstituteFor(windowsFamily).LocalFamily;
}
