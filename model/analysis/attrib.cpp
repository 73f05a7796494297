#include "model/analysis/attrib.h"

#include "model/date.h"
#include "model/host.h"
#include "model/individual_lists.h"
#include "model/text_utils.h"

#include <cfloat>
#include <cstring>

namespace {

constexpr std::int32_t kFillPumpEvery = 50;

// Floats keep the 10 bytes of the x87 extended format where the platform
// has it; elsewhere a double fills the first 8 bytes.
constexpr bool kExtendedFloat = LDBL_MANT_DIG == 64 && sizeof(long double) >= 10;
constexpr std::int32_t kFloatRecordSize = 10;

struct AgeRecord {
  std::uint8_t Known;
  std::uint8_t Approximate;
  std::uint8_t OpenEnded;
  std::uint8_t Unused;
  std::int32_t Years;
};
static_assert(sizeof(AgeRecord) == 8, "an age key is 8 bytes");

std::int32_t LoadInt32(const void* p) {
  std::int32_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class Cache> const Cache& CacheOf(void* context) {
  if (context == nullptr)
    throw ECompareError("Error in compare function of WAttribArray - nil passed as an argument");
  return *static_cast<const Cache*>(context);
}

void CheckRecords(const void* left, const void* right) {
  if (left == nullptr || right == nullptr)
    throw ECompareError("Error in compare function of WAttribArray - nil passed as an argument");
}

int CompareStr(const void* left, const void* right, void* context) {
  CheckRecords(left, right);
  const auto& cache = CacheOf<WAttribStrArray>(context);
  return cache.CompareKeysInPlace(LoadInt32(left), LoadInt32(right));
}

int CompareInt(const void* left, const void* right, void* context) {
  CheckRecords(left, right);
  const auto& cache = CacheOf<WAttribIntArray>(context);
  const std::int32_t a = cache.ReadKey(LoadInt32(left));
  const std::int32_t b = cache.ReadKey(LoadInt32(right));
  return a < b ? -1 : (a > b ? 1 : 0);
}

int CompareDateRec(const void* left, const void* right, void* context) {
  CheckRecords(left, right);
  const auto& cache = CacheOf<WAttribDateArray>(context);
  return CompareDateKeys(cache.ReadKey(LoadInt32(left)), cache.ReadKey(LoadInt32(right)));
}

int CompareAge(const void* left, const void* right, void* context) {
  CheckRecords(left, right);
  const auto& cache = CacheOf<WAttribAgeArray>(context);
  return CompareAgeKeys(cache.ReadKey(LoadInt32(left)), cache.ReadKey(LoadInt32(right)));
}

int CompareFloat(const void* left, const void* right, void* context) {
  CheckRecords(left, right);
  const auto& cache = CacheOf<WAttribFloatArray>(context);
  const long double a = cache.ReadKey(LoadInt32(left));
  const long double b = cache.ReadKey(LoadInt32(right));
  return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// --- WAttrib -------------------------------------------------------------------

WAttrib::WAttrib(WABSCollection* collection, std::int32_t kind) : Collection(collection), Kind(kind) {}

WAttrib::~WAttrib() = default;

void WAttrib::SetAttribCollection(WABSCollection* collection) { Collection = collection; }

std::int32_t WAttrib::GetAttribInt(std::int32_t) { return 0; }

long double WAttrib::GetAttribFloat(std::int32_t) { return 0.0L; }

std::string WAttrib::GetAttribSortText(std::int32_t) { return std::string(); }

// --- Key comparisons -------------------------------------------------------------

int CompareTextKeys(const std::string& a, const std::string& b) { return CompareBytes(a, b); }

int CompareDateKeys(const WDate* a, const WDate* b) {
  if (!a || !b)
    return a ? 1 : (b ? -1 : 0);
  // A text that holds no date sorts after the empty key and before every
  // date, so that the order stays consistent.
  const bool aHas = a->HasDate();
  const bool bHas = b->HasDate();
  if (!aHas || !bHas)
    return aHas ? 1 : (bHas ? -1 : 0);
  const int c = a->CompareDate(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareAgeKeys(const WAgeKey& a, const WAgeKey& b) {
  if (!a.Known || !b.Known)
    return a.Known ? 1 : (b.Known ? -1 : 0);
  if (a.Years != b.Years)
    return a.Years < b.Years ? -1 : 1;
  if (a.Approximate != b.Approximate)
    return a.Approximate ? 1 : -1;
  if (a.Approximate && a.OpenEnded != b.OpenEnded)
    return a.OpenEnded ? 1 : -1;
  return 0;
}

// --- WAttribArray ------------------------------------------------------------------

WAttribArray::WAttribArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute,
                           std::int32_t recordSize)
    : WABSArrayIndex(std::string(), false, recordSize, n > 0 ? n : 0), Iterator(iterator), Attribute(attribute),
      N(n > 0 ? n : 0) {
  ExtendTo(N);
}

WAttribArray::~WAttribArray() = default;

template <class Store> void WAttribArray::FillKeys(Store&& store) {
  if (!Iterator || !Attribute)
    return;
  const std::int32_t rows = Iterator->Count();
  for (std::int32_t row = 1; row <= rows; ++row) {
    if (row % kFillPumpEvery == 0)
      Host().PumpMessages();
    store(Iterator->IndividualAt(row));
  }
}

// --- Text -------------------------------------------------------------------------

WAttribStrArray::WAttribStrArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute, KeyLength + 1) {
  FillKeys([this](std::int32_t i) { StoreKey(i, MakeKey(Attribute->GetAttribText(i, 1))); });
}

std::string WAttribStrArray::MakeKey(const std::string& text) {
  return UpperCaseByTable(StripAccents(text)).substr(0, KeyLength);
}

void WAttribStrArray::StoreKey(std::int32_t individual, const std::string& key) {
  if (individual < 1 || individual > N)
    return;
  char record[KeyLength + 1] = {};
  std::memcpy(record, key.data(), std::min<std::size_t>(key.size(), KeyLength));
  PutRecord(individual, record);
}

std::string WAttribStrArray::ReadKey(std::int32_t individual) const {
  const std::uint8_t* record = RecordAt(individual);
  if (!record)
    return std::string();
  const char* text = reinterpret_cast<const char*>(record);
  return std::string(text, strnlen(text, KeyLength));
}

int WAttribStrArray::CompareKeysInPlace(std::int32_t a, std::int32_t b) const {
  // The keys are zero-padded in their records: compared where they lie, as
  // ReadKey's texts compare (bytes unsigned, up to the first zero, a key
  // before every longer key that it begins).
  static const char kEmpty[1] = {0};
  const std::uint8_t* ra = RecordAt(a);
  const std::uint8_t* rb = RecordAt(b);
  const char* ka = ra ? reinterpret_cast<const char*>(ra) : kEmpty;
  const char* kb = rb ? reinterpret_cast<const char*>(rb) : kEmpty;
  const int c = std::strncmp(ka, kb, KeyLength);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

WCompareFunc WAttribStrArray::CompareFunction() const { return CompareStr; }

// --- Integer ---------------------------------------------------------------------

WAttribIntArray::WAttribIntArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute, 4) {
  FillKeys([this](std::int32_t i) { StoreKey(i, Attribute->GetAttribInt(i)); });
}

void WAttribIntArray::StoreKey(std::int32_t individual, std::int32_t key) {
  if (individual >= 1 && individual <= N)
    PutRecord(individual, &key);
}

std::int32_t WAttribIntArray::ReadKey(std::int32_t individual) const {
  const std::uint8_t* record = RecordAt(individual);
  return record ? LoadInt32(record) : 0;
}

WCompareFunc WAttribIntArray::CompareFunction() const { return CompareInt; }

// --- Date ------------------------------------------------------------------------

WAttribDateArray::WAttribDateArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute, 4) {
  FillKeys([this](std::int32_t i) { StoreKey(i, Attribute->GetAttribSortText(i)); });
}

WAttribDateArray::~WAttribDateArray() = default;

void WAttribDateArray::StoreKey(std::int32_t individual, const std::string& dateText) {
  if (individual < 1 || individual > N)
    return;
  std::int32_t slot = 0;
  if (!dateText.empty()) {
    Dates.emplace_back(dateText);
    slot = static_cast<std::int32_t>(Dates.size());
  }
  PutRecord(individual, &slot);
}

const WDate* WAttribDateArray::ReadKey(std::int32_t individual) const {
  const std::uint8_t* record = RecordAt(individual);
  const std::int32_t slot = record ? LoadInt32(record) : 0;
  if (slot < 1 || slot > static_cast<std::int32_t>(Dates.size()))
    return nullptr;
  return &Dates[static_cast<std::size_t>(slot - 1)];
}

WCompareFunc WAttribDateArray::CompareFunction() const { return CompareDateRec; }

// --- Age -------------------------------------------------------------------------

WAttribAgeArray::WAttribAgeArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute, static_cast<std::int32_t>(sizeof(AgeRecord))) {
  FillKeys([this](std::int32_t i) { StoreKey(i, ParseAge(Attribute->GetAttribText(i, 1))); });
}

WAgeKey WAttribAgeArray::ParseAge(const std::string& text) {
  WAgeKey key;
  if (text.empty())
    return key;
  key.Approximate = text.front() == '~';
  key.OpenEnded = text.back() == '?';
  // The digits in order form the years; brackets and marks are skipped.
  std::int64_t years = -1;
  for (char c : text) {
    if (c < '0' || c > '9')
      continue;
    years = (years < 0 ? 0 : years) * 10 + (c - '0');
    if (years > 0x7FFFFFFF) {
      years = -1; // not a number this key can hold
      break;
    }
  }
  key.Known = years != -1;
  key.Years = key.Known ? static_cast<std::int32_t>(years) : -1;
  return key;
}

void WAttribAgeArray::StoreKey(std::int32_t individual, const WAgeKey& key) {
  if (individual < 1 || individual > N)
    return;
  AgeRecord record{static_cast<std::uint8_t>(key.Known), static_cast<std::uint8_t>(key.Approximate),
                   static_cast<std::uint8_t>(key.OpenEnded), 0, key.Years};
  PutRecord(individual, &record);
}

WAgeKey WAttribAgeArray::ReadKey(std::int32_t individual) const {
  WAgeKey key;
  const std::uint8_t* bytes = RecordAt(individual);
  if (!bytes)
    return key;
  AgeRecord record;
  std::memcpy(&record, bytes, sizeof record);
  key.Known = record.Known != 0;
  key.Approximate = record.Approximate != 0;
  key.OpenEnded = record.OpenEnded != 0;
  key.Years = record.Years;
  return key;
}

WCompareFunc WAttribAgeArray::CompareFunction() const { return CompareAge; }

// --- Float -----------------------------------------------------------------------

WAttribFloatArray::WAttribFloatArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute, kFloatRecordSize) {
  FillKeys([this](std::int32_t i) { StoreKey(i, Attribute->GetAttribFloat(i)); });
}

void WAttribFloatArray::StoreKey(std::int32_t individual, long double key) {
  if (individual < 1 || individual > N)
    return;
  std::uint8_t record[kFloatRecordSize] = {};
  if constexpr (kExtendedFloat) {
    std::memcpy(record, &key, kFloatRecordSize);
  } else {
    const double value = static_cast<double>(key);
    std::memcpy(record, &value, sizeof value);
  }
  PutRecord(individual, record);
}

long double WAttribFloatArray::ReadKey(std::int32_t individual) const {
  const std::uint8_t* record = RecordAt(individual);
  if (!record)
    return 0.0L;
  if constexpr (kExtendedFloat) {
    long double value = 0.0L;
    std::memcpy(&value, record, kFloatRecordSize);
    return value;
  } else {
    double value = 0.0;
    std::memcpy(&value, record, sizeof value);
    return value;
  }
}

WCompareFunc WAttribFloatArray::CompareFunction() const { return CompareFloat; }

std::unique_ptr<WAttribArray> CreateAttribArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute) {
  if (!attribute)
    return nullptr;
  switch (attribute->GetAttribSortType()) {
  case SortTypeInteger:
    return std::make_unique<WAttribIntArray>(iterator, n, attribute);
  case SortTypeDate:
    return std::make_unique<WAttribDateArray>(iterator, n, attribute);
  case SortTypeAge:
    return std::make_unique<WAttribAgeArray>(iterator, n, attribute);
  case SortTypeFloat:
    return std::make_unique<WAttribFloatArray>(iterator, n, attribute);
  default:
    return std::make_unique<WAttribStrArray>(iterator, n, attribute);
  }
}
