#pragma once
// Highlighting rules that compare a value of the individual with the
// condition's parameter: texts (places, names, IDs, notes, Soundex codes),
// vital event dates, numbers (age and counts) and LDS ordinance dates. All
// are lazy; Prepare reads the parameter once.
#include "model/analysis/highlighter.h"
#include "model/date.h"

// Kinds 19, 24-30, 43, 57-59, 91-94, 97, 98. The parameter is a mode digit
// and the text (1 contains, 2 equals, 3 begins with, 4 ends with; for the
// Soundex kinds 57 and 58: 1 a name, 2 a code).
class WHLStr : public WABSHLInd {
public:
  WHLStr(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

  // Both texts upper-cased already; false when either is empty.
  bool MatchText(const std::string& pattern, const std::string& text) const;
  std::int32_t GetMode() const { return Mode; }
  const std::string& GetPattern() const { return Pattern; }

private:
  const std::string& SearchCode();
  bool Matches(const std::string& text) const;

  std::int32_t Mode = 1;
  std::string Pattern;
  std::int32_t PatternLength = 0;
  std::string Soundex;
};

// Kinds 39-42: the first birth, christening, death or burial date against
// the parameter's date, with its qualifier BEF, AFT or ABT (within five
// years), else equal.
class WHLDate : public WABSHLInd {
public:
  WHLDate(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

private:
  WDate Comparison{"TODAY"};
  std::int32_t Qualifier = 0;
};

// Kinds 44-51, 78: a number of the individual (age, marriages, parents,
// children, sons, daughters, ancestors, descendants, parent families)
// against the parameter's operator digit (1 =, 2 <, 3 <=, 4 >, 5 >=) and
// number.
class WHLInt : public WABSHLInd {
public:
  WHLInt(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

private:
  std::int32_t Operator = 1;
  std::int32_t Number = -1;
};

// Kinds 87-90: the date of the baptism, endowment, sealing to parents or the
// first sealing to a spouse is a date (mode 1) or the status word
// mode - 1 of its ordinance.
class WHLLDSDate : public WABSHLInd {
public:
  WHLLDSDate(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

private:
  std::int32_t Mode = 1;
  std::string StatusWord;
};
