#pragma once
// The condition string: the one text in which the condition editor hands a
// whole set of highlighting conditions to the engine, and WHLString, its
// parsed form.
//
// The text is a sequence of items separated by ";": condition, operator,
// condition, operator, ... A condition is an optional "+" or "-" (negated),
// the decimal kind number and, for a kind with an option, ":" and the
// parameter text. An operator is "A" for AND; every other text means OR.
// Example: "+17:F;A;-29:1SMITH;O;+21:12^3".
#include <cstdint>
#include <string>
#include <vector>

// Cuts the text at every occurrence of the separator. Empty pieces between
// two separators are kept, a last empty piece is dropped: "17:" gives one
// piece, "17::x" three, "" none and ";" one empty piece.
std::vector<std::string> SplitHLText(const std::string& text, char separator);

// An optional sign followed by decimal digits that fit 32 bits; anything
// else (blanks, an empty text, overflow) answers false and leaves `value`.
bool ParseHLInt(const std::string& text, std::int32_t& value);

// One condition row as the condition editor writes it.
struct WHLConditionRow {
  bool Negated = false;
  std::int32_t Kind = 1;
  // The option panel's parameter text; written only for a kind with an option.
  std::string Param;
  // The operator after this row is AND (else OR); not written after the last.
  bool AndAfter = false;
};

// The condition string of the rows: "+" or "-", the kind and, for a kind
// with an option, ":" and the parameter; rows joined by ";A;" or ";O;". A
// row still at kind 1 (no condition chosen) makes the whole text empty.
std::string BuildConditionString(const std::vector<WHLConditionRow>& rows);

class WHLString {
public:
  WHLString();
  ~WHLString();
  WHLString(const WHLString&) = delete;
  WHLString& operator=(const WHLString&) = delete;

  void ClearConditions();
  // Clears, then reads the text. Nothing is validated here: a condition
  // that is not one answers kind 0 and is left out by the engine.
  void ParseConditions(const std::string& text);

  // Conditions are counted from 0; every accessor is quiet out of range.
  std::int32_t GetParsedCount() const;
  // The operator written after condition i is "A". Each condition keeps its
  // own following operator, so leaving a condition out never moves them.
  bool IsAndAfter(std::int32_t i) const;
  bool IsCondNegated(std::int32_t i) const;
  // The kind without its sign; 0 when the kind piece is not a number.
  std::int32_t GetCondKind(std::int32_t i) const;
  // Everything after the first ":" (a text parameter may hold ":" itself);
  // empty when there is none.
  std::string GetCondParam(std::int32_t i) const;
  std::string GetCondText(std::int32_t i) const;

private:
  struct Condition {
    std::string Text;
    bool AndAfter = false;
  };
  const Condition* At(std::int32_t i) const;

  std::vector<Condition> Conditions;
};
