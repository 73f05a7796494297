/*
 * Judges a column list as a whole: the text is cut at commas, each piece trimmed and tested, and
 * one bad piece rejects the entire list.
 */
#include "ui/window/column_specs.h"

namespace {
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

bool IsInteger(const std::string& s) {
  size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
  // A lone sign fails here, and the limit of nine digits keeps the number within a 32-bit int.
  if (i >= s.size() || s.size() - i > 9) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
} // namespace

bool IsReadableColumnSpec(const std::string& spec) {
  if (Trim(spec).empty()) return false;
  int items = 0;
  size_t start = 0;
  while (true) {
    const size_t comma = spec.find(',', start);
    const std::string item =
        Trim(spec.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!IsInteger(item)) return false;
    if (++items > 68) return false;
    if (comma == std::string::npos) return true;
    // After a trailing comma, as in "1,2,", start equals the length, so substr gives an empty item
    // and the list is refused.
    start = comma + 1;
  }
}

std::string ReadableColumnSpecOr(const std::string& spec, const std::string& fallback) {
  return IsReadableColumnSpec(spec) ? spec : fallback;
}
