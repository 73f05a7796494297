/*
 * Writes condition rows as one line of text and reads such text back into conditions that can be
 * asked for by index. ParseConditions cuts the text at ";" and keeps each condition's text
 * uninterpreted. The accessors take the sign, kind and parameter out of it on each call, so a
 * malformed condition shows up only there, as kind 0. Out-of-range indexes are handled in one
 * place, At.
 */
#include "model/analysis/highlight_string.h"

#include "model/analysis/highlight_consts.h"

#include <limits>

std::vector<std::string> SplitHLText(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      // A text that ends in a separator arrives here with start equal to its size: "17:" pushes
      // "17", sets start to 3 and adds nothing more.
      if (start < text.size())
        pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return pieces;
}

bool ParseHLInt(const std::string& text, std::int32_t& value) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  if (pos >= text.size())
    return false;
  std::int64_t result = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9')
      return false;
    result = result * 10 + (c - '0');
    // The + 1 lets the magnitude 2147483648 through for "-2147483648"; without the minus sign the
    // range test after the loop turns it away. Testing at each digit also keeps a very long text
    // from overflowing the 64-bit sum.
    if (result > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
      return false;
  }
  if (negative)
    result = -result;
  if (result > std::numeric_limits<std::int32_t>::max() || result < std::numeric_limits<std::int32_t>::min())
    return false;
  value = static_cast<std::int32_t>(result);
  return true;
}

std::string BuildConditionString(const std::vector<WHLConditionRow>& rows) {
  std::string text;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const WHLConditionRow& row = rows[r];
    if (row.Kind == 1)
      return {};
    if (r > 0)
      text += rows[r - 1].AndAfter ? ";A;" : ";O;";
    text += row.Negated ? '-' : '+';
    text += std::to_string(row.Kind);
    // The colon is written even when Param is empty, as in "+17:", which GetCondParam reads back
    // as an empty parameter.
    if (GetHLOptionCount(row.Kind) > 0)
      text += ":" + row.Param;
  }
  return text;
}

WHLString::WHLString() = default;

WHLString::~WHLString() { ClearConditions(); }

void WHLString::ClearConditions() { Conditions.clear(); }

void WHLString::ParseConditions(const std::string& text) {
  ClearConditions();
  const std::vector<std::string> pieces = SplitHLText(text, ';');
  for (std::size_t position = 0; position < pieces.size(); ++position) {
    // Position 0 is a condition, so back() has an element by the time an operator is met. An empty
    // piece in a condition's place is kept as a condition with empty text, which holds the
    // alternation of conditions and operators in step.
    if (position % 2 == 0)
      Conditions.push_back({pieces[position], false});
    else
      Conditions.back().AndAfter = pieces[position] == "A";
  }
}

// The pointer refers into Conditions and is good only until the next ParseConditions or
// ClearConditions.
const WHLString::Condition* WHLString::At(std::int32_t i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= Conditions.size())
    return nullptr;
  return &Conditions[static_cast<std::size_t>(i)];
}

std::int32_t WHLString::GetParsedCount() const { return static_cast<std::int32_t>(Conditions.size()); }

bool WHLString::IsAndAfter(std::int32_t i) const {
  const Condition* c = At(i);
  return c != nullptr && c->AndAfter;
}

bool WHLString::IsCondNegated(std::int32_t i) const {
  const Condition* c = At(i);
  return c != nullptr && !c->Text.empty() && c->Text[0] == '-';
}

std::int32_t WHLString::GetCondKind(std::int32_t i) const {
  const Condition* c = At(i);
  if (c == nullptr)
    return 0;
  // The sign is read as part of the number: "-29:1SMITH" is cut into "-29" and "1SMITH", parses as
  // -29 and is answered as 29. The negation itself is reported by IsCondNegated.
  const std::vector<std::string> pieces = SplitHLText(c->Text, ':');
  std::int32_t kind = 0;
  if (pieces.empty() || !ParseHLInt(pieces[0], kind))
    return 0;
  // The most negative number has no positive counterpart; it is no kind.
  if (kind == std::numeric_limits<std::int32_t>::min())
    return 0;
  return kind < 0 ? -kind : kind;
}

std::string WHLString::GetCondParam(std::int32_t i) const {
  const Condition* c = At(i);
  if (c == nullptr)
    return {};
  const std::size_t colon = c->Text.find(':');
  return colon == std::string::npos ? std::string() : c->Text.substr(colon + 1);
}

std::string WHLString::GetCondText(std::int32_t i) const {
  const Condition* c = At(i);
  return c != nullptr ? c->Text : std::string();
}
