/*
 * Loads the TMG tables and turns their raw columns into trimmed texts, dates and row numbers. Each
 * table constructor loads its rows and looks up its field indexes once; the getters then need only
 * a row number. Rows and positions count from 1, so the lookups use 0 for "none". The event table
 * also sorts its rows on construction, comparing sort dates through WTMGDate, and the search for a
 * person's first event depends on that order. The citation table waits until the first lookup to
 * build its indexes.
 */
#include "readers/tmg/tmg_tables.h"

#include <cstring>

#include "model/wait.h"

// The cast to unsigned char matters: where char is signed, bytes from 0x80 up, such as accented
// letters, would be negative and be trimmed as blanks.
std::string TMGTrim(const std::string& text) {
  std::size_t a = 0, b = text.size();
  while (a < b && static_cast<unsigned char>(text[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(text[b - 1]) <= ' ') --b;
  return text.substr(a, b - a);
}

// Empty parts are kept so that a value's position stays meaningful: "a$!&$!&b" gives "a", "" and
// "b", and a separator at the end adds a last empty part.
std::vector<std::string> TMGSplitValues(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find("$!&", start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 3;
  }
}

// ------------------------------------------------------------------ WTMGDate

namespace {

// Decimal digits only; anything else gives 0.
int Digits(const std::string& text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    // One bad character voids the whole field instead of keeping the digits before it: "18?0"
    // gives 0, not 18. Running past the end of the text does the same.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// A digit without a case, '3' included, gives a date without qualifier.
std::uint8_t QualifierOf(char digit) {
  switch (digit) {
  case '0': return WDate::QualBEF;
  case '1': return WDate::QualSay;
  case '2': return WDate::QualABT;
  case '4': return WDate::QualAFT;
  case '5': return WDate::QualBET;
  default: return WDate::QualNone;
  }
}

} // namespace

// The constructor is private, so std::make_unique cannot reach it and plain new is used.
std::unique_ptr<WTMGDate> WTMGDate::CreateLong(const std::string& text) {
  std::unique_ptr<WTMGDate> d(new WTMGDate());
  d->ParseLong(text);
  return d;
}

std::unique_ptr<WTMGDate> WTMGDate::CreateShort(const std::string& text) {
  std::unique_ptr<WTMGDate> d(new WTMGDate());
  d->ParseShort(text);
  return d;
}

void WTMGDate::ParseLong(const std::string& text) {
  given_ = text;
  ClearAll();
  // Kept as the fallback text for dates that are not regular; it drops the leading marker
  // character. A regular date replaces it below.
  SetStoredText(TMGTrim(text.size() > 1 ? text.substr(1) : std::string()));
  SetNotParsedFlag(true);
  if (text.size() != 30) {
    SetNoDateFlag(true);
    return;
  }
  SetNoDateFlag(false);
  if (text[0] == '1') {
    // The offsets are 0-based: year 1-4, month 5-6, day 7-8, qualifier 10, then the second date
    // from 11 in the same layout. So "118500300" at the start reads as March 1850 with day 0.
    SetQualifierCode(QualifierOf(text[10]));
    DateRec& first = MutableFirstPart();
    first.Year = static_cast<std::uint16_t>(Digits(text, 1, 4));
    first.Month = static_cast<std::uint16_t>(Digits(text, 5, 2));
    first.Day = static_cast<std::uint16_t>(Digits(text, 7, 2));
    DateRec& second = MutableSecondPart();
    second.Year = static_cast<std::uint16_t>(Digits(text, 11, 4));
    second.Month = static_cast<std::uint16_t>(Digits(text, 15, 2));
    second.Day = static_cast<std::uint16_t>(Digits(text, 17, 2));
    SetNotParsedFlag(false);
    // An all-zero first date counts as no date. It is marked as not parsed again so that the
    // display text below does not replace the emptied text.
    if (first.Year == 0 && first.Month == 0 && first.Day == 0) {
      SetNoDateFlag(true);
      SetNotParsedFlag(true);
      SetStoredText(std::string());
    }
  }
  if (IsParsed()) SetStoredText(GetDateDisplayText());
}

void WTMGDate::ParseShort(const std::string& text) {
  given_ = text;
  ClearAll();
  SetStoredText(text);
  if (text.size() != 8) {
    SetNoDateFlag(true);
    return;
  }
  SetNoDateFlag(false);
  DateRec& first = MutableFirstPart();
  first.Year = static_cast<std::uint16_t>(Digits(text, 0, 4));
  first.Month = static_cast<std::uint16_t>(Digits(text, 4, 2));
  first.Day = static_cast<std::uint16_t>(Digits(text, 6, 2));
  SetStoredText(GetDateDisplayText());
}

// ------------------------------------------------------------------- tables

WTMGTab_::WTMGTab_(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, '$', prefix) {
  LoadRows("PER_NO");
  sex_ = FieldIndex("SEX");
  living_ = FieldIndex("LIVING");
  perNo_ = FieldIndex("PER_NO");
  pBirth_ = FieldIndex("PBIRTH");
  pDeath_ = FieldIndex("PDEATH");
  reference_ = FieldIndex("REFERENCE");
  lastEdit_ = FieldIndex("LAST_EDIT");
}

WTMGTabN::WTMGTabN(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'N', prefix) {
  LoadRows("NPER");
  recNo_ = FieldIndex("RECNO");
  name_ = FieldIndex("NAME");
  nNote_ = FieldIndex("NNOTE");
  alType_ = FieldIndex("ALTYPE");
  primary_ = FieldIndex("PRIMARY");
  nPer_ = FieldIndex("NPER");
  nDate_ = FieldIndex("NDATE");
  sentence_ = FieldIndex("SENTENCE");
}

WTMGTabF::WTMGTabF(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'F', prefix) {
  LoadRows(std::string());
  child_ = FieldIndex("CHILD");
  parent_ = FieldIndex("PARENT");
  pType_ = FieldIndex("PTYPE");
}

// All three outputs have the same type, so swapped arguments still compile: the order is child,
// type, parent.
void WTMGTabF::GetRelationship(std::int32_t row, std::int32_t& child, std::int32_t& type,
                               std::int32_t& parent) const {
  child = GetRowInt(row, child_);
  type = GetRowInt(row, pType_);
  parent = GetRowInt(row, parent_);
}

WTMGTabG::WTMGTabG(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'G', prefix) {
  LoadRows("RECNO");
  eType_ = FieldIndex("ETYPE");
  per1_ = FieldIndex("PER1");
  per2_ = FieldIndex("PER2");
  eDate_ = FieldIndex("EDATE");
  srtDate_ = FieldIndex("SRTDATE");
  recNo_ = FieldIndex("RECNO");
  placeNum_ = FieldIndex("PLACENUM");
  eFoot_ = FieldIndex("EFOOT");
  const std::int32_t rows = RowCount();
  order_ = std::make_unique<WIntArray>(std::string(), rows);
  // The array starts as the row numbers themselves, so after sorting, each position still leads
  // back to its table row.
  for (std::int32_t i = 1; i <= rows; ++i) order_->SetInt(i, i);
  if (!WaitCancelled()) order_->SortInts(CompareEvents, this);
}

WTMGTabG::~WTMGTabG() = default;

// The sort hands over pointers to row numbers, not rows, and the table comes in as context. PER1
// must stay the first key because FirstEventOfPerson searches on it. With equal PER1 and date,
// PER2 values 3 and 9 put the row with 3 first.
int WTMGTabG::CompareEvents(const void* left, const void* right, void* context) {
  const auto* g = static_cast<const WTMGTabG*>(context);
  std::int32_t a, b;
  std::memcpy(&a, left, sizeof a);
  std::memcpy(&b, right, sizeof b);
  const std::int32_t pa = g->Per1(a), pb = g->Per1(b);
  if (pa != pb) return pa < pb ? -1 : 1;
  const int byDate = WTMGDate::CreateLong(g->SrtDate(a))->CompareDate(*WTMGDate::CreateLong(g->SrtDate(b)));
  if (byDate != 0) return byDate;
  const std::int32_t qa = g->Per2(a), qb = g->Per2(b);
  return qa < qb ? -1 : (qa > qb ? 1 : 0);
}

// The result is true for every row, so it does not tell whether the row exists.
bool WTMGTabG::GetEventPrincipals(std::int32_t row, std::int32_t& type, std::int32_t& per1,
                                  std::int32_t& per2) const {
  type = EType(row);
  per1 = Per1(row);
  per2 = Per2(row);
  return true;
}

bool WTMGTabG::GetSortedEventPrincipals(std::int32_t position, std::int32_t& type, std::int32_t& per1,
                                        std::int32_t& per2) const {
  return GetEventPrincipals(SortedEventRow(position), type, per1, per2);
}

std::int32_t WTMGTabG::SortedEventRow(std::int32_t position) const {
  if (position <= 0 || !order_) return 0;
  return order_->GetInt(position);
}

// Binary search that goes on to the left after a hit. With PER1 values 2, 5, 5, 5, 9 and person 5,
// it hits position 3, tries 1, then hits 2 and returns 2.
std::int32_t WTMGTabG::FirstEventOfPerson(std::int32_t person) const {
  std::int32_t lo = 1, hi = EventPositionCount(), found = 0;
  while (lo <= hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    const std::int32_t p = Per1(SortedEventRow(mid));
    if (p == person) {
      found = mid;
      hi = mid - 1; // keep looking for an earlier one
    } else if (p < person) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return found;
}

WTMGTabS::WTMGTabS(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'S', prefix) {
  LoadRows(std::string());
  sType_ = FieldIndex("STYPE");
  refRec_ = FieldIndex("REFREC");
  majSource_ = FieldIndex("MAJSOURCE");
  subSource_ = FieldIndex("SUBSOURCE");
}

WTMGTabS::~WTMGTabS() = default;

// Files each citation row under its REFREC in the index of its kind. All four indexes are created
// before the rows are read, so a kind without citations still has an empty one. Sorting comes
// last, as GetCitations needs equal IDs side by side.
void WTMGTabS::BuildIndexes() const {
  for (auto& k : kinds_) k = std::make_unique<WTMGIDtoIndex>();
  for (std::int32_t row = 1, rows = RowCount(); row <= rows; ++row) {
    int kind = -1;
    switch (SType(row)) {
    case 'N': kind = 0; break;
    case 'F': kind = 1; break;
    case 'M': kind = 2; break;
    case 'E': kind = 3; break;
    default: break;
    }
    if (kind >= 0) kinds_[kind]->AddID(RefRec(row), row);
  }
  for (auto& k : kinds_) k->SortByID();
}

std::vector<std::int32_t> WTMGTabS::GetCitations(std::int32_t kind, std::int32_t record) const {
  std::vector<std::int32_t> rows;
  if (kind < 0 || kind > 3) return rows;
  // The first index stands for all four, since they are built together. This call changes the
  // mutable kinds_ although the method is const.
  if (!kinds_[0]) BuildIndexes();
  const WTMGIDtoIndex& index = *kinds_[kind];
  // Walks the run of equal IDs: with sorted IDs 4, 7, 7, 9 and record 7, it takes positions 2 and
  // 3 and stops at 4. Citations beyond MaxCitations are dropped without notice.
  for (std::int32_t p = index.FindFirstID(record); p > 0 && p <= index.Count() && index.IDAt(p) == record;
       ++p) {
    if (rows.size() >= MaxCitations) break;
    rows.push_back(index.PositionAt(p));
  }
  return rows;
}

WTMGTabM::WTMGTabM(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'M', prefix) {
  LoadRows("MAJNUM");
  type_ = FieldIndex("TYPE");
}

WTMGTabP::WTMGTabP(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'P', prefix) {
  LoadRows("RECNO");
  place_ = FieldIndex("PLACE");
}

WTMGTabE::WTMGTabE(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'E', prefix) {
  LoadRows("EPER");
  ePer_ = FieldIndex("EPER");
  gNum_ = FieldIndex("GNUM");
  primary_ = FieldIndex("PRIMARY");
  wSentence_ = FieldIndex("WSENTENCE");
}

std::int32_t WTMGTabE::FindWitnessSentence(std::int32_t person, std::int32_t event) const {
  if (person == 0) return 0;
  // A person's rows lie together in the index, so the first row of another person ends the search.
  // The first match decides, even if its memo number is 0, which looks the same as no match.
  for (std::int32_t p = FirstWitnessIndex(person); p > 0; ++p) {
    const std::int32_t row = RowAtIndex(p);
    if (row == 0 || EPer(row) != person) break;
    if (GNum(row) == event && !IsPrimary(row)) return SentenceMemo(row);
  }
  return 0;
}

WTMGTabT::WTMGTabT(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'T', prefix) {
  LoadRows("ETYPENUM");
  eTypeName_ = FieldIndex("ETYPENAME");
  tSentence_ = FieldIndex("TSENTENCE");
}

std::string WTMGTabT::GetTagTypeName(std::int32_t tagType) const {
  if (tagType <= 0) return {};
  return TMGTrim(GetRowText(IDToRow(tagType), eTypeName_));
}

std::int32_t WTMGTabT::GetTagSentence(std::int32_t tagType) const {
  if (tagType <= 0) return 0;
  return GetRowInt(IDToRow(tagType), tSentence_);
}

WTMGTabA::WTMGTabA(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'A', prefix) {
  LoadRows(std::string());
  sourType_ = FieldIndex("SOURTYPE");
  foot_ = FieldIndex("FOOT");
}

// Linear scan; if a type occurs twice, the lowest row wins. The row found is what
// GetSourceTypeFootnote takes.
std::int32_t WTMGTabA::FindSourceType(std::int32_t type) const {
  for (std::int32_t row = 1, rows = RowCount(); row <= rows; ++row)
    if (GetRowInt(row, sourType_) == type) return row;
  return 0;
}

WTMGTabU::WTMGTabU(const std::string& directory, const std::string& prefix) : WTMGDBF(directory, 'U', prefix) {
  LoadRows(std::string());
  element_ = FieldIndex("ELEMENT");
  groupNum_ = FieldIndex("GROUPNUM");
}

std::int32_t WTMGTabU::FindElementGroup(const std::string& element) const {
  if (element.empty()) return 0;
  for (std::int32_t row = 1, rows = RowCount(); row <= rows; ++row) {
    const std::string e = GetRowText(row, element_);
    // An empty ELEMENT would compare over zero characters and match any text, so it is skipped.
    if (e.empty()) continue;
    // Either text may be the longer one: ELEMENT "TITLE" matches both "TIT" (3 characters
    // compared) and "TITLE PAGE" (5). Row order therefore decides between elements that share a
    // beginning.
    const std::size_t n = e.size() < element.size() ? e.size() : element.size();
    if (e.compare(0, n, element, 0, n) == 0) return GetRowInt(row, groupNum_);
  }
  return 0;
}

// ------------------------------------------------------- WTMGPrimeEventArray

WTMGPrimeEventArray::WTMGPrimeEventArray(std::int32_t count)
    : WABSArrayIndex(std::string(), false, static_cast<std::int32_t>(sizeof(WTMGPrimeRecord)), count) {
  // The records must exist before the loop writes to them. The -1 marks a record as not yet
  // filled, which 0 could not do because it means a person without events.
  ExtendTo(count);
  for (std::int32_t n = 1; n <= count; ++n) PrimeRecord(n)->FirstEvent = -1;
}

// The base class knows only the record size given to it in the constructor, so the cast is right
// only while both use WTMGPrimeRecord.
WTMGPrimeRecord* WTMGPrimeEventArray::PrimeRecord(std::int32_t n) const {
  return reinterpret_cast<WTMGPrimeRecord*>(RecordAt(n));
}
