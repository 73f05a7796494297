#pragma once
// Column attributes and their sort-key caches.
//
// A column attribute computes one value of an individual for a list: the
// text of a list cell and a sort key of one of five types. The 22 attribute
// classes of the 68 column kinds are in attrib_kinds.h.
//
// A sorted list builds one key cache (a WAttribArray subclass) per sort, so
// that each key is computed once per individual and not once per
// comparison. Caches are addressed by individual number 1..N.
#include "model/record_arrays.h"
#include "platform/file_map.h"

#include <array>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WABSCollection;
class WABSIndividual;
class WABSVitEvent;
class WCollectionIterator;
class WDate;

// The large arrays of the key caches and of their sorts: anonymous memory
// that goes back to the system as each is freed, so that what one step of a
// sort lets go does not stay with the program through the next.
template <class T> using WKeyVector = std::vector<T, WLargeTableAllocator<T>>;

// Sort types of attributes.
enum : std::int32_t {
  SortTypeText = 1,
  SortTypeInteger = 2,
  SortTypeDate = 3,
  SortTypeAge = 4,
  SortTypeFloat = 5,
};

// The parsed date a date key can be read from, with the records it belongs
// to, kept while it is read.
struct WSortDate {
  WSortDate();
  ~WSortDate();
  std::unique_ptr<WABSIndividual> Person;
  std::unique_ptr<WABSVitEvent> Event;
  const WDate* Date = nullptr; // null: no date
};

struct WAgeKey {
  bool Known = false;
  bool Approximate = false;
  std::int32_t Years = 0;
  bool OpenEnded = false;
};

// Pixel offsets of the tab-separated parts of a cell text.
struct WTabStops {
  std::int32_t Count = 0;
  std::int32_t Stops[3] = {0, 0, 0};
};

class WAttrib {
public:
  WAttrib(WABSCollection* collection, std::int32_t kind);
  virtual ~WAttrib();
  WAttrib(const WAttrib&) = delete;
  WAttrib& operator=(const WAttrib&) = delete;

  // Stores the collection (subclasses add a preparation step).
  virtual void SetAttribCollection(WABSCollection* collection);
  // The cell text; `family` is the 1-based spouse-family index for the
  // kinds that show something of one family.
  virtual std::string GetAttribText(std::int32_t individual, std::int32_t family) = 0;
  // GetAttribText(individual, 1) appended to text: a key cache asks it of
  // every row into one buffer.
  virtual void AppendAttribText(std::int32_t individual, std::string& text);
  virtual std::int32_t GetAttribInt(std::int32_t individual);
  virtual long double GetAttribFloat(std::int32_t individual);
  // The text used as a date key.
  virtual std::string GetAttribSortText(std::int32_t individual);
  // For a GEDCOM file, where a date is the parse of its text: the date whose
  // text GetAttribSortText gives, so that the key cache need not parse it
  // again. False when the attribute has none to give.
  virtual bool GetAttribSortDate(std::int32_t individual, WSortDate& date);
  // The age key of the text (WAttribAgeArray::ParseAge of GetAttribText);
  // an attribute may make it without the text.
  virtual WAgeKey GetAttribAge(std::int32_t individual);
  // Called before and after a key cache asks for the keys of a list's
  // rows, so that meanwhile an attribute may keep what many rows share
  // (today's date, a relative's date or name; nothing that a row's text can
  // change: the file and the options stay as they are while the keys are
  // made). Nothing by default.
  virtual void BeginKeys();
  virtual void EndKeys();

  void SetAttribReference(std::int32_t individual) { Reference = individual; }
  std::int32_t GetAttribReference() const { return Reference; }
  std::int32_t GetAttribKind() const { return Kind; }
  // Null when the text has no tab-separated parts.
  const WTabStops* GetAttribTabStops() const { return TabStops.Count > 0 ? &TabStops : nullptr; }
  std::int32_t GetAttribSortType() const { return SortType; }
  WABSCollection* GetAttribCollection() const { return Collection; }

protected:
  WABSCollection* Collection = nullptr; // not owned; may be null
  std::int32_t Kind = 0;
  std::int32_t SortType = SortTypeText;
  std::int32_t Reference = 0;
  WTabStops TabStops;
};

// A key beside the individual it is of: the element a sort moves.
template <class Key> struct WKeyedIndividual {
  Key SortKey{};
  std::int32_t Individual = 0;
};

// The key cache of one sort. Filled at construction: one key for each of
// the list's records, in their stored order (StoredIndividual), made into
// the element the sort moves, beside its individual; the attribute is asked
// row by row, and the message loop runs every 50 rows. An individual
// outside 1..n has the empty key.
class WAttribArray {
public:
  WAttribArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  virtual ~WAttribArray();
  WAttribArray(const WAttribArray&) = delete;
  WAttribArray& operator=(const WAttribArray&) = delete;

  std::int32_t KeyCount() const { return N; }
  WAttrib* GetAttribute() const { return Attribute; }
  WCollectionIterator* GetIterator() const { return Iterator; }
  // Sorts the list's records, the individual numbers the keys were made
  // for, in place into the order SortRecords would give them by the
  // kind's comparison of the keys: the same steps and comparisons over the
  // elements, so equal keys end in the same order too. False, the numbers
  // as they were, when they are not the numbers the keys were made for (a
  // handler the message loop ran changed the list meanwhile), or when
  // `pump`, run every 200 partition steps, answers false: the numbers are
  // read once, before the sort, and written once, after it. The keys serve
  // one sort: they are ranks or packed forms of the keys afterwards.
  virtual bool SortIndividuals(std::int32_t* individuals, std::int32_t count, const std::function<bool()>& pump) = 0;

protected:
  // The number of the list's records, as the keys are made.
  std::int32_t RowCount() const;
  // Calls store(k, individual) for every record k (0-based) of the first
  // `rows`.
  template <class Store> void FillKeys(std::int32_t rows, Store&& store);
  // Makes every record's key into `packed`, 32 bits beside its individual,
  // by pack(individual, element), false where a key does not fit; where one
  // does not, calls again() and makes every key whole into `whole` by
  // whole(individual).
  template <class Whole, class Pack, class MakeWhole, class Again>
  void FillPackedOrWhole(WKeyVector<WKeyedIndividual<std::uint32_t>>& packed, WKeyVector<Whole>& whole, Pack&& pack,
                         MakeWhole&& makeWhole, Again&& again);
  bool InRange(std::int32_t individual) const { return individual >= 1 && individual <= N; }

  WCollectionIterator* Iterator = nullptr; // not owned
  WAttrib* Attribute = nullptr;            // not owned
  std::int32_t N = 0;
};

class WAttribStrArray : public WAttribArray {
public:
  static constexpr std::int32_t KeyLength = 47;
  WAttribStrArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count, const std::function<bool()>& pump) override;
  // The key of a text: accents stripped, upper-cased, at most 47 characters.
  static std::string MakeKey(const std::string& text);

private:
  // The number of the key of a text (MakeKey), the key made without MakeKey
  // where it can be.
  std::uint32_t KeyOf(const std::string& text);
  std::uint32_t KeyOfNew(const std::string& text);
  // The number of a key as it stands (its first 47 characters, up to a
  // zero byte).
  std::uint32_t KeyAsItStands(const std::string& key);
  // The number of a key, the key added when it is new.
  std::uint32_t Intern(const char* key, std::size_t length);
  // A hash table of at least `slots` slots (a power of two), room for
  // twice the keys, every key placed in it.
  void PlaceKeys(std::size_t slots);
  int CompareInterned(std::uint32_t a, std::uint32_t b) const;

  // Each distinct key once (number 0 is the empty key): its bytes lie in
  // Bytes from KeyStart, KeySize long.
  WKeyVector<char> Bytes;
  WKeyVector<std::uint32_t> KeyStart;
  WKeyVector<std::uint8_t> KeySize;
  WKeyVector<std::uint32_t> Slots; // a hash table of the keys: 0 free, else the key's number + 1; empty once filled
  // By record: the number of its key, then, for the sort, the key's rank.
  WKeyVector<WKeyedIndividual<std::uint32_t>> Elements;
  std::string LastText; // the text of the key made last, and its number
  std::uint32_t LastKey = 0;
};

class WAttribIntArray : public WAttribArray {
public:
  WAttribIntArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count, const std::function<bool()>& pump) override;

private:
  WKeyVector<WKeyedIndividual<std::int32_t>> Elements;
};

// Date keys are the parse of the whole date text, made once, when the key
// is made, into what the comparison of two dates reads: whether there is a
// date, whether it parsed, the first part's year, month and day and the
// qualifier, or, for a text that did not parse, the text.
class WAttribDateArray : public WAttribArray {
public:
  WAttribDateArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  ~WAttribDateArray() override;
  // As CompareDateKeys of the texts' dates (null for an empty text).
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count, const std::function<bool()>& pump) override;

  // A date's key: the class in the top two bits, then year, month and day
  // (or a text's number), and the qualifier.
  struct Key {
    std::uint64_t Value = 0;
    std::uint8_t Qualifier = 0;
  };
  struct Element {
    std::uint64_t SortKey = 0;
    std::int32_t Individual = 0;
    std::uint8_t Qualifier = 0;
  };

private:
  Key KeyOfText(const std::string& dateText);
  Key KeyOfDate(const WDate* date);
  // The key of a row's individual.
  Key KeyOfRow(std::int32_t individual);

  std::unique_ptr<WDate> Scratch;    // every text is parsed into it
  std::vector<std::string> Unparsed; // texts that are no parsed date, by the low bits of their key
  // By record, one of the two: every key packed into 32 bits (the class,
  // then the date and the qualifier's code, or a text's number), else whole.
  WKeyVector<WKeyedIndividual<std::uint32_t>> Packed;
  WKeyVector<Element> Elements;
};

class WAttribAgeArray : public WAttribArray {
public:
  WAttribAgeArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  // As CompareAgeKeys.
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count, const std::function<bool()>& pump) override;
  // The key of an age text such as "~45?" or "[73]".
  static WAgeKey ParseAge(const std::string& text);

private:
  // By record, one of the two: one number that orders as CompareAgeKeys
  // does, in 32 bits where every key fits (years below 2^29), else in 64.
  WKeyVector<WKeyedIndividual<std::uint32_t>> Packed;
  WKeyVector<WKeyedIndividual<std::uint64_t>> Elements;
};

class WAttribFloatArray : public WAttribArray {
public:
  WAttribFloatArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count, const std::function<bool()>& pump) override;

  // A value's bytes that carry it (the x87 extended format's ten: Low the
  // first eight, High the last two; elsewhere a double's eight in Low), or
  // for the sort, where no value is NaN, two integers whose order is the
  // values' (High first).
  struct Element {
    std::uint64_t Low = 0;
    std::uint16_t High = 0;
    std::int32_t Individual = 0;
  };

private:
  WKeyVector<Element> Elements;
  bool AnyNaN = false;
};

// A new cache of the attribute's sort type, filled.
std::unique_ptr<WAttribArray> CreateAttribArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);

// The comparisons of two keys, as the caches' compare functions use them.
int CompareTextKeys(const std::string& a, const std::string& b);
int CompareDateKeys(const WDate* a, const WDate* b);
int CompareAgeKeys(const WAgeKey& a, const WAgeKey& b);
