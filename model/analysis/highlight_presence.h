#pragma once
// Highlighting rules that test whether an individual's own record holds a
// piece of data: dates, places, name parts, parents, sex, AFN, LDS
// ordinances, notes, sources, a computable age, being alive. All are lazy.
// The classes that serve several condition kinds keep the kind.
#include "model/analysis/highlighter.h"

// Kinds 2, 4, 6, 8 (no birth, christening, death, burial date), 10 (no
// spouse family has a marriage date).
class WHLNoDate : public WABSHLInd {
public:
  WHLNoDate(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kinds 3, 5, 7, 9 (no birth .. burial place), 11 (no marriage place),
// 12 (none of the four vital places).
class WHLNoPlace : public WABSHLInd {
public:
  WHLNoPlace(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 13.
class WHLNoSurname : public WABSHLInd {
public:
  explicit WHLNoSurname(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 14.
class WHLNoGivenName : public WABSHLInd {
public:
  explicit WHLNoGivenName(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 15.
class WHLNoFather : public WABSHLInd {
public:
  explicit WHLNoFather(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 16.
class WHLNoMother : public WABSHLInd {
public:
  explicit WHLNoMother(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 17: the individual's sex letter is the one sought ("M" unless the
// parameter's first character says otherwise).
class WHLSex : public WABSHLInd {
public:
  explicit WHLSex(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

private:
  char SexSought = 'M';
};

// Kinds 18 (has a note anywhere) and 52 (has an age below the limit).
class WHLHas : public WABSHLInd {
public:
  WHLHas(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

private:
  std::int32_t AgeLimit = 110;
};

// Kind 20.
class WHLAFN : public WABSHLInd {
public:
  explicit WHLAFN(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kinds 31-34 (has the ordinance), 79-82 (has its date), 83-86 (has its
// temple); the spouse sealing looks at the first spouse family's first
// sealing for the date and temple.
class WHLHasLDS : public WABSHLInd {
public:
  WHLHasLDS(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 35: any LDS ordinance.
class WHLLDS : public WABSHLInd {
public:
  explicit WHLLDS(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kind 65: living under the age limit.
class WHLALive : public WABSHLInd {
public:
  explicit WHLALive(WABSCollection* collection);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;

private:
  std::int32_t AgeLimit = 110;
};

// Kinds 66-71 and 99: has any source, a name, vital event or marriage source.
class WHLHasSource : public WABSHLInd {
public:
  WHLHasSource(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};

// Kinds 72-77 and 100: has a name, vital event, any or marriage note.
class WHLHasNote : public WABSHLInd {
public:
  WHLHasNote(WABSCollection* collection, std::int32_t kind);
  void Evaluate(std::int32_t i) override;
  void Prepare() override;
  std::string GetDescription() override;
};
