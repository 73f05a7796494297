/*
 * Answers whether an individual is highlighted, and in which colours, from one cached byte each. A
 * query checks the index, calls Evaluate while the byte is still 0 and then reads the byte again,
 * because Evaluate returns nothing and reports through SetValue. Negation is applied on reading,
 * so the stored bytes hold the plain answer.
 */
#include "model/analysis/highlighter.h"

#include "model/analysis/highlight_string.h"
#include "model/collection.h"
#include "model/settings.h"

#include <cstring>
#include <vector>

namespace {

// False has its own value apart from 0, so that a "no" already worked out is not evaluated again
// on each query.
enum : std::uint8_t { NotEvaluated = 0, StoredFalse = 1, StoredTrue = 2 };

std::int32_t CountOf(WABSCollection* collection) {
  return collection != nullptr ? collection->GetIndividualCount() : 0;
}

std::int32_t AtLeastZero(std::int32_t n) { return n > 0 ? n : 0; }

} // namespace

WABSHighLighter::WABSHighLighter(std::int32_t individualCount, WABSCollection* collection)
    : WABSArrayIndex(std::string(), false, 1, AtLeastZero(individualCount)), Collection(collection) {
  ExtendTo(AtLeastZero(individualCount));
}

WABSHighLighter::~WABSHighLighter() = default;

std::uint8_t WABSHighLighter::GetStoredValue(std::int32_t i) const {
  const std::uint8_t* record = RecordAt(i);
  return record != nullptr ? *record : static_cast<std::uint8_t>(NotEvaluated);
}

bool WABSHighLighter::IsSet(std::int32_t i) {
  if (!IsValidIndex(i))
    return false;
  if (GetStoredValue(i) == NotEvaluated)
    Evaluate(i);
  return GetStoredValue(i) == StoredTrue;
}

// The cached bytes are not touched here: answers worked out under the former parameter stay until
// Prepare runs.
void WABSHighLighter::SetParam(const std::string& text) { Param = text; }

bool WABSHighLighter::IsHighlighted(std::int32_t i) {
  if (!IsValidIndex(i))
    return false;
  if (GetStoredValue(i) == NotEvaluated)
    Evaluate(i);
  const std::uint8_t value = GetStoredValue(i);
  // Comparing with StoredFalse, rather than testing for "not StoredTrue", keeps a byte that is
  // still 0 from counting as highlighted under negation.
  return Negate ? value == StoredFalse : value == StoredTrue;
}

void WABSHighLighter::SetValue(std::int32_t i, bool value) {
  if (i <= 0)
    return;
  const std::uint8_t byte = value ? StoredTrue : StoredFalse;
  PutRecord(i, &byte);
}

void WABSHighLighter::FillAll(std::uint8_t value) {
  // One memset covers the array because a record is a single byte and the records follow one
  // another from index 1. An empty array has no record 1 to start from, hence the test.
  if (Count() > 0)
    std::memset(RecordAt(1), value, static_cast<std::size_t>(Count()));
}

void WABSHighLighter::CalculateHighlights() { Prepare(); }

std::uint32_t WABSHighLighter::GetRowColor(std::int32_t i) {
  return IsHighlighted(i) ? GetHLBackColor() : NormalColor;
}

std::uint32_t WABSHighLighter::GetTextColor(std::int32_t i) { return IsHighlighted(i) ? GetHLTextColor() : 0; }

std::uint32_t WABSHighLighter::GetHLBackColor() {
  return static_cast<std::uint32_t>(WOptions::GetOptionInt(WOptions::HLCol));
}

std::uint32_t WABSHighLighter::GetHLTextColor() {
  return static_cast<std::uint32_t>(WOptions::GetOptionInt(WOptions::HLTCol));
}

WABSHLInd::WABSHLInd(WABSCollection* collection, std::int32_t kind)
    : WABSHighLighter(CountOf(collection), collection), Kind(kind) {}

WABSHLInd::~WABSHLInd() = default;

void WABSHLInd::ParseIndGensParam(const std::string& text, std::int32_t& individual,
                                  std::int32_t& generations) {
  // "5^3" gives individual 5 and 3 generations, "5" gives 5 and 0, and "^3" gives 1 and 3, since
  // the empty first piece is no number.
  const std::vector<std::string> pieces = SplitHLText(text, '^');
  individual = 1;
  generations = 0;
  if (!pieces.empty() && !ParseHLInt(pieces[0], individual))
    individual = 1;
  if (pieces.size() > 1 && !ParseHLInt(pieces[1], generations))
    generations = 0;
}
