#pragma once
// The TMG tables the reader uses, one class each over WTMGDBF: each finds
// its fields by name when opened, loads its rows with its key field and
// answers the lookups the records and sentences need. Also the TMG date
// (WTMGDate) and the per-person cache of prime events.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/date.h"
#include "model/record_arrays.h"
#include "readers/tmg/tmg_dbf.h"

// Blanks and control characters removed at both ends.
std::string TMGTrim(const std::string& text);
// The text split at every "$!&" (one part for a text without one; none for
// an empty text).
std::vector<std::string> TMGSplitValues(const std::string& text);

// A TMG date: the 30-character form of the tables (position 1 '1' for a
// regular date, year, month, day, qualifier digit, second date) or the
// 8-character "yyyymmdd" form.
class WTMGDate : public WDate {
public:
  static std::unique_ptr<WTMGDate> CreateLong(const std::string& text);
  static std::unique_ptr<WTMGDate> CreateShort(const std::string& text);
  // The text the date was made from.
  const std::string& GivenText() const { return given_; }

private:
  WTMGDate() = default;
  void ParseLong(const std::string& text);
  void ParseShort(const std::string& text);
  std::string given_;
};

// People ('$').
class WTMGTab_ : public WTMGDBF {
public:
  WTMGTab_(const std::string& directory, const std::string& prefix);
  char Sex(std::int32_t row) const { return GetRowChar(row, sex_); }
  bool IsLiving(std::int32_t row) const { return GetRowChar(row, living_) == 'Y'; }
  std::int32_t PerNo(std::int32_t row) const { return GetRowInt(row, perNo_); }
  std::string PBirth(std::int32_t row) const { return GetRowText(row, pBirth_); }
  std::string PDeath(std::int32_t row) const { return GetRowText(row, pDeath_); }
  std::string Reference(std::int32_t row) const { return TMGTrim(GetRowText(row, reference_)); }
  std::string LastEdit(std::int32_t row) const { return GetRowText(row, lastEdit_); }

private:
  std::int32_t sex_, living_, perNo_, pBirth_, pDeath_, reference_, lastEdit_;
};

// Names ('N'), keyed by the person (NPER).
class WTMGTabN : public WTMGDBF {
public:
  WTMGTabN(const std::string& directory, const std::string& prefix);
  std::int32_t RecNo(std::int32_t row) const { return GetRowInt(row, recNo_); }
  std::int32_t NameMemo(std::int32_t row) const { return GetRowInt(row, name_); }
  std::int32_t NoteMemo(std::int32_t row) const { return GetRowInt(row, nNote_); }
  std::int32_t AlType(std::int32_t row) const { return GetRowInt(row, alType_); }
  bool IsPrimaryName(std::int32_t row) const { return GetRowText(row, primary_) == "T"; }
  std::int32_t NPer(std::int32_t row) const { return GetRowInt(row, nPer_); }
  std::string NDate(std::int32_t row) const { return GetRowText(row, nDate_); }
  std::int32_t SentenceMemo(std::int32_t row) const { return GetRowInt(row, sentence_); }
  // The first index position of the person's names, 0 when none.
  std::int32_t FirstNameIndex(std::int32_t person) const { return FirstIndexOf(person); }

private:
  std::int32_t recNo_, name_, nNote_, alType_, primary_, nPer_, nDate_, sentence_;
};

// Parent-child relationships ('F').
class WTMGTabF : public WTMGDBF {
public:
  WTMGTabF(const std::string& directory, const std::string& prefix);
  void GetRelationship(std::int32_t row, std::int32_t& child, std::int32_t& type, std::int32_t& parent) const;

private:
  std::int32_t child_, parent_, pType_;
};

// Events ('G'), keyed by RECNO, with the event order: every row sorted by
// (PER1, SRTDATE as a date, PER2).
class WTMGTabG : public WTMGDBF {
public:
  WTMGTabG(const std::string& directory, const std::string& prefix);
  ~WTMGTabG() override;
  std::int32_t EType(std::int32_t row) const { return GetRowInt(row, eType_); }
  std::int32_t Per1(std::int32_t row) const { return GetRowInt(row, per1_); }
  std::int32_t Per2(std::int32_t row) const { return GetRowInt(row, per2_); }
  std::string EDate(std::int32_t row) const { return GetRowText(row, eDate_); }
  std::string SrtDate(std::int32_t row) const { return GetRowText(row, srtDate_); }
  std::int32_t RecNo(std::int32_t row) const { return GetRowInt(row, recNo_); }
  std::int32_t PlaceNum(std::int32_t row) const { return GetRowInt(row, placeNum_); }
  std::int32_t FootMemo(std::int32_t row) const { return GetRowInt(row, eFoot_); }
  bool GetEventPrincipals(std::int32_t row, std::int32_t& type, std::int32_t& per1, std::int32_t& per2) const;
  bool GetSortedEventPrincipals(std::int32_t position, std::int32_t& type, std::int32_t& per1,
                                std::int32_t& per2) const;
  std::int32_t SortedEventRow(std::int32_t position) const;
  // The first event position whose PER1 is the person, 0 when none.
  std::int32_t FirstEventOfPerson(std::int32_t person) const;
  std::int32_t EventPositionCount() const { return order_ ? order_->Count() : 0; }

private:
  static int CompareEvents(const void* left, const void* right, void* context);
  std::int32_t eType_, per1_, per2_, eDate_, srtDate_, recNo_, placeNum_, eFoot_;
  std::unique_ptr<WIntArray> order_;
};

// Citations ('S'), with one index per citation kind built on first use.
class WTMGTabS : public WTMGDBF {
public:
  // Room callers give for the citations of one record.
  static constexpr std::size_t MaxCitations = 100;
  WTMGTabS(const std::string& directory, const std::string& prefix);
  ~WTMGTabS() override;
  char SType(std::int32_t row) const { return GetRowChar(row, sType_); }
  std::int32_t RefRec(std::int32_t row) const { return GetRowInt(row, refRec_); }
  std::int32_t MajSource(std::int32_t row) const { return GetRowInt(row, majSource_); }
  std::int32_t SubSourceMemo(std::int32_t row) const { return GetRowInt(row, subSource_); }
  // Rows of kind 0 'N', 1 'F', 2 'M' or 3 'E' citing the record, in index
  // order, at most MaxCitations; empty for another kind.
  std::vector<std::int32_t> GetCitations(std::int32_t kind, std::int32_t record) const;

private:
  void BuildIndexes() const;
  std::int32_t sType_, refRec_, majSource_, subSource_;
  mutable std::unique_ptr<WTMGIDtoIndex> kinds_[4];
};

// Master sources ('M'), keyed by MAJNUM.
class WTMGTabM : public WTMGDBF {
public:
  WTMGTabM(const std::string& directory, const std::string& prefix);
  std::int32_t Type(std::int32_t row) const { return GetRowInt(row, type_); }

private:
  std::int32_t type_;
};

// Places ('P'), keyed by RECNO.
class WTMGTabP : public WTMGDBF {
public:
  WTMGTabP(const std::string& directory, const std::string& prefix);
  std::int32_t PlaceMemo(std::int32_t row) const { return GetRowInt(row, place_); }

private:
  std::int32_t place_;
};

// Witnesses ('E'), keyed by the witness (EPER).
class WTMGTabE : public WTMGDBF {
public:
  WTMGTabE(const std::string& directory, const std::string& prefix);
  std::int32_t EPer(std::int32_t row) const { return GetRowInt(row, ePer_); }
  std::int32_t GNum(std::int32_t row) const { return GetRowInt(row, gNum_); }
  bool IsPrimary(std::int32_t row) const { return GetRowText(row, primary_) == "T"; }
  std::int32_t SentenceMemo(std::int32_t row) const { return GetRowInt(row, wSentence_); }
  std::int32_t FirstWitnessIndex(std::int32_t person) const { return FirstIndexOf(person); }
  // WSENTENCE of the person's first non-primary row for the event, 0 when none.
  std::int32_t FindWitnessSentence(std::int32_t person, std::int32_t event) const;

private:
  std::int32_t ePer_, gNum_, primary_, wSentence_;
};

// Tag types ('T'), keyed by ETYPENUM.
class WTMGTabT : public WTMGDBF {
public:
  WTMGTabT(const std::string& directory, const std::string& prefix);
  std::string GetTagTypeName(std::int32_t tagType) const;
  std::int32_t GetTagSentence(std::int32_t tagType) const;

private:
  std::int32_t eTypeName_, tSentence_;
};

// Source types ('A').
class WTMGTabA : public WTMGDBF {
public:
  WTMGTabA(const std::string& directory, const std::string& prefix);
  std::int32_t FindSourceType(std::int32_t type) const;
  std::int32_t GetSourceTypeFootnote(std::int32_t row) const { return GetRowInt(row, foot_); }

private:
  std::int32_t sourType_, foot_;
};

// Source elements ('U').
class WTMGTabU : public WTMGDBF {
public:
  WTMGTabU(const std::string& directory, const std::string& prefix);
  // GROUPNUM of the first row whose ELEMENT begins with the text (compared
  // over the shorter length), 0 when none.
  std::int32_t FindElementGroup(const std::string& element) const;

private:
  std::int32_t element_, groupNum_;
};

// Event rows standing for a person's prime events; first event position -1
// until filled, 0 when the person is first principal of no event.
struct WTMGPrimeRecord {
  std::int32_t FirstEvent;
  std::int32_t Birth;
  std::int32_t Christening;
  std::int32_t Death;
  std::int32_t Burial;
  std::int32_t Baptism;
  std::int32_t Endowment;
  std::int32_t SealingToParents;
};

class WTMGPrimeEventArray : public WABSArrayIndex {
public:
  explicit WTMGPrimeEventArray(std::int32_t count);
  // The record of individual n, null out of range. Valid while the array lives.
  WTMGPrimeRecord* PrimeRecord(std::int32_t n) const;
};
