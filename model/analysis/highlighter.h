#pragma once
// The base of the highlighting engine: one cached answer byte per individual
// (0 not evaluated yet, 1 false, 2 true) in a scratch record array, so a
// large file costs no heap. WABSHighLighter is shared by the rules and the
// condition group; WABSHLInd is the base of every rule.
//
// Rules are either lazy (Prepare resets every byte to 0 and Evaluate works
// out one individual on its first query) or precomputing (Prepare sets every
// byte to false and walks the family links, storing true where the condition
// holds). A byte once 1 or 2 stays until the next Prepare.
#include "model/record_arrays.h"

#include <cstdint>
#include <string>

class WABSCollection;

class WABSHighLighter : public WABSArrayIndex {
public:
  // Windows colour values: white, and the default of the highlight options.
  static constexpr std::uint32_t NormalBackColor = 16777215;

  // One byte per individual, all 0 (not evaluated).
  WABSHighLighter(std::int32_t individualCount, WABSCollection* collection);
  ~WABSHighLighter() override;

  // The stored answer is true, evaluating i first when it is not yet; the
  // negate flag is not considered. False for i outside 1..Count().
  virtual bool IsSet(std::int32_t i);
  // Works out individual i and stores it with SetValue (a rule may store
  // answers for other individuals at the same time, when they are certain).
  virtual void Evaluate(std::int32_t i) = 0;
  // Resets or precomputes the cached answers.
  virtual void Prepare() = 0;
  // An English phrase for the condition, for the main window's highlight text.
  virtual std::string GetDescription() = 0;
  virtual void SetParam(const std::string& text);
  // As IsSet with the negate flag applied; an answer that is still not
  // evaluated after Evaluate is false either way.
  virtual bool IsHighlighted(std::int32_t i);
  // Nothing for i <= 0 (rules pass 0 for a missing relative) or beyond the
  // count; otherwise 2 for true, 1 for false.
  virtual void SetValue(std::int32_t i, bool value);
  virtual void FillAll(std::uint8_t value);

  void SetNegate(bool flag) { Negate = flag; }
  bool GetNegate() const { return Negate; }
  const std::string& GetParam() const { return Param; }
  // The raw byte of i (0 outside the array); for tests and the group.
  std::uint8_t GetStoredValue(std::int32_t i) const;

  // Runs Prepare; callers show "Calculating.  Please Wait..." around it.
  void CalculateHighlights();
  // Option HLCol when i is highlighted, else white.
  std::uint32_t GetRowColor(std::int32_t i);
  // Option HLTCol when i is highlighted, else black.
  std::uint32_t GetTextColor(std::int32_t i);
  static std::uint32_t GetHLBackColor();
  static std::uint32_t GetHLTextColor();

protected:
  WABSCollection* Collection = nullptr;
  bool Negate = false;
  std::string Param;
  std::uint32_t NormalColor = NormalBackColor;
};

class WABSHLInd : public WABSHighLighter {
public:
  // Sized by the collection's individual count (0 without a collection).
  WABSHLInd(WABSCollection* collection, std::int32_t kind);
  ~WABSHLInd() override;

  std::int32_t GetKind() const { return Kind; }
  std::int32_t GetReference() const { return RefIndividual; }
  std::int32_t GetGenerations() const { return Generations; }

  // "individual^generations": the individual 1 when its piece is no number,
  // the generations 0 when their piece is missing or no number.
  static void ParseIndGensParam(const std::string& text, std::int32_t& individual,
                                std::int32_t& generations);

protected:
  std::int32_t Kind = 0;
  std::int32_t RefIndividual = 0;
  std::int32_t Generations = 1;
};
