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

// The key cache of one sort. Filled at construction from the rows of the
// list being sorted (Count and IndividualAt), yielding to the message loop
// every 50 rows. Keys are kept in compact arrays by individual number (an
// individual the list does not hold has the empty key), and a sort compares
// them where they lie.
class WAttribArray {
public:
  WAttribArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  virtual ~WAttribArray();
  WAttribArray(const WAttribArray&) = delete;
  WAttribArray& operator=(const WAttribArray&) = delete;

  std::int32_t KeyCount() const { return N; }
  WAttrib* GetAttribute() const { return Attribute; }
  WCollectionIterator* GetIterator() const { return Iterator; }
  // The compare function for SortRecords of the list (context: this cache).
  virtual WCompareFunc CompareFunction() const = 0;
  // Sorts the individual numbers in place into the order SortRecords gives
  // them with CompareFunction: the same steps and comparisons over a plain
  // array, so equal keys end in the same order too. `pump` runs every 200
  // partition steps and answers false to stop the sort, which then answers
  // false, the numbers as they were: they are read once, before the sort,
  // and written once, after it.
  virtual bool SortIndividuals(std::int32_t* individuals, std::int32_t count,
                               const std::function<bool()>& pump) const = 0;

protected:
  // Calls store(individual) for every row of the list.
  template <class Store> void FillKeys(Store&& store);
  bool InRange(std::int32_t individual) const { return individual >= 1 && individual <= N; }

  WCollectionIterator* Iterator = nullptr; // not owned
  WAttrib* Attribute = nullptr;            // not owned
  std::int32_t N = 0;
};

class WAttribStrArray : public WAttribArray {
public:
  static constexpr std::int32_t KeyLength = 47;
  WAttribStrArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  // Stores a key as it stands (its first 47 characters, up to a zero byte).
  void StoreKey(std::int32_t individual, const std::string& key);
  std::string ReadKey(std::int32_t individual) const;
  // The order of the two individuals' keys, as CompareTextKeys of ReadKey.
  int CompareKeys(std::int32_t a, std::int32_t b) const;
  WCompareFunc CompareFunction() const override;
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count,
                       const std::function<bool()>& pump) const override;
  // The key of a text: accents stripped, upper-cased, at most 47 characters.
  static std::string MakeKey(const std::string& text);

private:
  // Stores the key of a text (MakeKey) without making it first.
  void StoreKeyOf(std::int32_t individual, const std::string& text);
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
  WKeyVector<std::uint32_t> Ids;   // by individual: the number of its key
};

class WAttribIntArray : public WAttribArray {
public:
  WAttribIntArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  void StoreKey(std::int32_t individual, std::int32_t key);
  std::int32_t ReadKey(std::int32_t individual) const;
  int CompareKeys(std::int32_t a, std::int32_t b) const;
  WCompareFunc CompareFunction() const override;
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count,
                       const std::function<bool()>& pump) const override;

private:
  WKeyVector<std::int32_t> Keys;
};

// Date keys keep the whole date text and are parsed once, when stored, into
// what the comparison of two dates reads: whether there is a date, whether
// it parsed, the first part's year, month and day and the qualifier, or,
// for a text that did not parse, the text.
class WAttribDateArray : public WAttribArray {
public:
  WAttribDateArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  ~WAttribDateArray() override;
  void StoreKey(std::int32_t individual, const std::string& dateText);
  // The key of a date parsed from its text, as StoreKey of that text.
  void StoreDate(std::int32_t individual, const WDate* date);
  // As CompareDateKeys of the two texts' dates (null for an empty text).
  int CompareKeys(std::int32_t a, std::int32_t b) const;
  WCompareFunc CompareFunction() const override;
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count,
                       const std::function<bool()>& pump) const override;

private:
  std::unique_ptr<WDate> Scratch;     // every text is parsed into it
  WKeyVector<std::uint64_t> Keys;    // the class in the top two bits, then year, month, day
  WKeyVector<std::uint8_t> Qualifier;
  std::vector<std::string> Unparsed;  // texts that are no parsed date, by the low bits of their key
};

class WAttribAgeArray : public WAttribArray {
public:
  WAttribAgeArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  void StoreKey(std::int32_t individual, const WAgeKey& key);
  // As CompareAgeKeys.
  int CompareKeys(std::int32_t a, std::int32_t b) const;
  WCompareFunc CompareFunction() const override;
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count,
                       const std::function<bool()>& pump) const override;
  // The key of an age text such as "~45?" or "[73]".
  static WAgeKey ParseAge(const std::string& text);

private:
  // One number that orders as CompareAgeKeys does.
  WKeyVector<std::uint64_t> Keys;
};

class WAttribFloatArray : public WAttribArray {
public:
  WAttribFloatArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);
  void StoreKey(std::int32_t individual, long double key);
  long double ReadKey(std::int32_t individual) const;
  int CompareKeys(std::int32_t a, std::int32_t b) const;
  WCompareFunc CompareFunction() const override;
  bool SortIndividuals(std::int32_t* individuals, std::int32_t count,
                       const std::function<bool()>& pump) const override;

private:
  // The bytes of each value that carry it (the x87 extended format's ten,
  // elsewhere a double's eight), all zero for 0.0.
  static constexpr std::size_t KeyBytes = LDBL_MANT_DIG == 64 && sizeof(long double) >= 10 ? 10 : sizeof(double);
  WKeyVector<std::array<unsigned char, KeyBytes>> Keys;
};

// A new cache of the attribute's sort type, filled.
std::unique_ptr<WAttribArray> CreateAttribArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute);

// The comparisons of two keys, as the caches' compare functions use them.
int CompareTextKeys(const std::string& a, const std::string& b);
int CompareDateKeys(const WDate* a, const WDate* b);
int CompareAgeKeys(const WAgeKey& a, const WAgeKey& b);
