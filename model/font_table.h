#pragma once
// The Windows font families the program's layouts name, and the
// metric-compatible families that stand in for them here (fonts-liberation2).
// The grids and the reports both take their fonts from this one table.
#include <string>

struct WFontSubstitute {
  const char* WindowsFamily;
  const char* LocalFamily;
  // The generic kind, for writers whose readers may lack both families:
  // "sans-serif", "serif" or "monospace".
  const char* Generic;
};

// The substitute of a Windows family, matched without regard to case; an
// unknown family maps to the sans-serif entry.
const WFontSubstitute& FontSubstituteFor(const std::string& windowsFamily);
// FontSubstituteFor(...).LocalFamily.
std::string LocalFontFamily(const std::string& windowsFamily);
