#include "model/analysis/attrib.h"

#include "model/date.h"
#include "model/host.h"
#include "model/individual.h"
#include "model/individual_lists.h"
#include "model/records.h"
#include "model/text_utils.h"
#include "platform/file_map.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cstring>
#include <utility>

namespace {

constexpr std::int32_t kFillPumpEvery = 50;

// Floats keep the value of the x87 extended format where the platform has
// it; elsewhere a double's.
constexpr bool kExtendedFloat = LDBL_MANT_DIG == 64 && sizeof(long double) >= 10;
// Whether OrderedBits reads a kept value exactly: the x87 format's bytes
// in little-endian order, or a double's.
constexpr bool kOrderedBitsExact =
    (kExtendedFloat && std::endian::native == std::endian::little) || (!kExtendedFloat && DBL_MANT_DIG == 53);

// The elements of a sort as the record sort's sequence: each key beside
// its individual in one plain array, so that a comparison reads the two
// elements and nothing else. The steps of the sort depend on the
// comparisons alone, so every individual ends where SortRecords over the
// list's records leaves it, equal keys included.
template <class Element, class Compare> struct ElementSequence {
  Element* Elements;
  const Compare& Cmp;
  const std::function<bool()>& PumpFn;
  Element Held{};

  Element& At(std::int32_t i) { return Elements[i - 1]; }
  void Hold(std::int32_t i) { Held = At(i); }
  void PutHeld(std::int32_t i) { At(i) = Held; }
  void Move(std::int32_t to, std::int32_t from) { At(to) = At(from); }
  void Swap(std::int32_t a, std::int32_t b) { std::swap(At(a), At(b)); }
  int CompareHeld(std::int32_t i) { return Cmp(Held, At(i)); }
  int CompareToHeld(std::int32_t i) { return Cmp(At(i), Held); }
  bool Pump() { return !PumpFn || PumpFn(); }
};

// Whether the elements were made for these individual numbers, one each,
// in their order.
template <class Element>
bool MadeFor(const WKeyVector<Element>& elements, const std::int32_t* individuals, std::int32_t count) {
  if (elements.size() != static_cast<std::size_t>(count))
    return false;
  for (std::size_t k = 0; k < elements.size(); ++k)
    if (elements[k].Individual != individuals[k])
      return false;
  return true;
}

// Sorts the elements made for the individual numbers (one each, in their
// order) by compare(element, element), and writes the numbers back in the
// elements' new order; nothing is written when the pump stops the sort.
template <class Element, class Compare>
bool SortMadeElements(std::int32_t* individuals, WKeyVector<Element>& elements, const std::function<bool()>& pump,
                      const Compare& compare) {
  ElementSequence<Element, Compare> sequence{elements.data(), compare, pump};
  if (!WRecordOrderSort<decltype(sequence)>(sequence).Run(static_cast<std::int32_t>(elements.size())))
    return false;
  for (std::size_t k = 0; k < elements.size(); ++k)
    individuals[k] = elements[k].Individual;
  return true;
}

// The common case: one key of a type that orders by value.
template <class Key>
bool SortByValues(std::int32_t* individuals, WKeyVector<WKeyedIndividual<Key>>& elements,
                  const std::function<bool()>& pump) {
  using Element = WKeyedIndividual<Key>;
  const auto compare = [](const Element& a, const Element& b) {
    return a.SortKey < b.SortKey ? -1 : (b.SortKey < a.SortKey ? 1 : 0);
  };
  return SortMadeElements(individuals, elements, pump, compare);
}

template <class T> int Order(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Accents stripped, then upper-cased: one table for both.
const std::array<unsigned char, 256>& KeyTable() {
  static const std::array<unsigned char, 256> table = [] {
    std::array<unsigned char, 256> t{};
    for (std::size_t c = 0; c < t.size(); ++c)
      t[c] = UpperCaseTable()[AccentTable()[c]];
    return t;
  }();
  return table;
}

// Upper-casing an upper-cased text changes nothing.
bool UpperCaseIsSettled() {
  static const bool settled = [] {
    const auto& table = UpperCaseTable();
    for (const unsigned char c : table)
      if (table[c] != c)
        return false;
    return true;
  }();
  return settled;
}

// Date key classes, in their order: an empty text, a text that holds no
// date, a date that did not parse, a parsed date.
constexpr std::uint64_t kDateEmpty = 0;
constexpr std::uint64_t kDateNone = 1;
constexpr std::uint64_t kDateUnparsed = 2;
constexpr std::uint64_t kDateParsed = 3;
constexpr int kDateClassShift = 62;

// A date key in 32 bits: the class in the top two, then for a parsed date
// the year (16 bits), month (4), day (5) and the qualifier's code (3), for
// a text that did not parse its rank above the code's bits. The qualifier
// codes are those of QualifierOrder's rows; code 7 stands for any other
// qualifier, which compares equal to every one.
constexpr int kPackedClassShift = 30;
constexpr int kPackedQualifierBits = 3;
constexpr std::uint32_t kPackedQualifierMask = 7;
constexpr std::uint32_t kPackedOtherQualifier = 7;
constexpr std::uint8_t kPackedQualifiers[7] = {0, 1, 2, 6, 7, 8, 9};

std::uint32_t PackedQualifierCode(std::uint8_t qualifier) {
  for (std::uint32_t code = 0; code < 7; ++code)
    if (kPackedQualifiers[code] == qualifier)
      return code;
  return kPackedOtherQualifier;
}

// CompareQualifiers of the codes' qualifiers.
const std::array<std::array<std::int8_t, 8>, 8>& PackedQualifierOrder() {
  static const std::array<std::array<std::int8_t, 8>, 8> order = [] {
    std::array<std::array<std::int8_t, 8>, 8> table{};
    for (std::size_t a = 0; a < 7; ++a)
      for (std::size_t b = 0; b < 7; ++b)
        table[a][b] = static_cast<std::int8_t>(WDate::CompareQualifiers(kPackedQualifiers[a], kPackedQualifiers[b]));
    return table; // row and column 7 stay 0
  }();
  return order;
}

// A date key in 32 bits where it fits (a month up to 15, a day up to 31, a
// text's number below the rank bits' limit); `text` the number of a text
// that did not parse, which the sort replaces by its rank.
bool PackDateKey(std::uint64_t key, std::uint8_t qualifier, std::uint32_t& packed) {
  constexpr std::uint64_t kIndex = (std::uint64_t{1} << kDateClassShift) - 1;
  const auto dateClass = static_cast<std::uint32_t>(key >> kDateClassShift);
  std::uint32_t low = 0;
  if (dateClass == kDateParsed) {
    const std::uint64_t year = (key >> 32) & 0xFFFF, month = (key >> 16) & 0xFFFF, day = key & 0xFFFF;
    if (month > 15 || day > 31)
      return false;
    low = static_cast<std::uint32_t>(year << 12 | month << 8 | day << 3) | PackedQualifierCode(qualifier);
  } else if (dateClass == kDateUnparsed) {
    const std::uint64_t text = key & kIndex;
    if (text >= (std::uint64_t{1} << (kPackedClassShift - kPackedQualifierBits)))
      return false;
    low = static_cast<std::uint32_t>(text << kPackedQualifierBits);
  }
  packed = dateClass << kPackedClassShift | low;
  return true;
}

// A float that is not NaN as (significand, sign and exponent) integers
// whose order, the second first, is the order of the values, -0 aside.
std::pair<std::uint64_t, std::uint16_t> OrderedBits(long double value) {
  if constexpr (kExtendedFloat) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    const auto top = static_cast<std::uint16_t>(bytes[8] | bytes[9] << 8);
    if (top & 0x8000) // negative: the larger the magnitude, the earlier
      return {~significand, static_cast<std::uint16_t>(~top)};
    return {significand, static_cast<std::uint16_t>(top | 0x8000)};
  } else {
    const double narrow = static_cast<double>(value);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &narrow, sizeof bits);
    return {bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63), 0};
  }
}

// Age keys as one number: unknown 0; known: the years, then exact before
// approximate before approximate and open-ended.
constexpr std::uint64_t kAgeKnown = std::uint64_t{1} << 40;

std::uint64_t PackAge(const WAgeKey& key) {
  if (!key.Known)
    return 0;
  const std::uint64_t rank = key.Approximate ? (key.OpenEnded ? 2 : 1) : 0;
  return kAgeKnown | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(key.Years)) << 2) | rank;
}

} // namespace

// --- WAttrib -------------------------------------------------------------------

WAttrib::WAttrib(WABSCollection* collection, std::int32_t kind) : Collection(collection), Kind(kind) {}

WAttrib::~WAttrib() = default;

void WAttrib::SetAttribCollection(WABSCollection* collection) { Collection = collection; }

std::int32_t WAttrib::GetAttribInt(std::int32_t) { return 0; }

long double WAttrib::GetAttribFloat(std::int32_t) { return 0.0L; }

std::string WAttrib::GetAttribSortText(std::int32_t) { return std::string(); }

bool WAttrib::GetAttribSortDate(std::int32_t, WSortDate&) { return false; }

WAgeKey WAttrib::GetAttribAge(std::int32_t individual) {
  return WAttribAgeArray::ParseAge(GetAttribText(individual, 1));
}

void WAttrib::AppendAttribText(std::int32_t individual, std::string& text) { text += GetAttribText(individual, 1); }

void WAttrib::BeginKeys() {}

void WAttrib::EndKeys() {}

WSortDate::WSortDate() = default;

WSortDate::~WSortDate() = default;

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

WAttribArray::WAttribArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : Iterator(iterator), Attribute(attribute), N(n > 0 ? n : 0) {}

WAttribArray::~WAttribArray() = default;

std::int32_t WAttribArray::RowCount() const { return Iterator && Attribute ? Iterator->Count() : 0; }

template <class Store> void WAttribArray::FillKeys(std::int32_t rows, Store&& store) {
  if (!Iterator || !Attribute)
    return;
  struct Keys {
    WAttrib& Of;
    explicit Keys(WAttrib& attribute) : Of(attribute) { Of.BeginKeys(); }
    ~Keys() { Of.EndKeys(); }
    Keys(const Keys&) = delete;
    Keys& operator=(const Keys&) = delete;
  } keys(*Attribute);
  for (std::int32_t row = 1; row <= rows; ++row) {
    if (row % kFillPumpEvery == 0)
      Host().PumpMessages();
    store(static_cast<std::size_t>(row - 1), Iterator->StoredIndividual(row));
  }
}

template <class Whole, class Pack, class MakeWhole, class Again>
void WAttribArray::FillPackedOrWhole(WKeyVector<WKeyedIndividual<std::uint32_t>>& packed, WKeyVector<Whole>& whole,
                                     Pack&& pack, MakeWhole&& makeWhole, Again&& again) {
  const std::int32_t rows = RowCount();
  packed.resize(static_cast<std::size_t>(rows));
  bool fits = true;
  FillKeys(rows, [&](std::size_t k, std::int32_t i) {
    if (fits)
      fits = pack(i, packed[k]);
  });
  if (fits)
    return;
  WKeyVector<WKeyedIndividual<std::uint32_t>>().swap(packed);
  again();
  whole.resize(static_cast<std::size_t>(rows));
  FillKeys(rows, [&](std::size_t k, std::int32_t i) { whole[k] = makeWhole(i); });
}

// --- Text -------------------------------------------------------------------------

WAttribStrArray::WAttribStrArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute), Slots(1024, 0) {
  Bytes.reserve(4096); // never without its block, even before a key
  Intern("", 0);
  const std::int32_t rows = RowCount();
  Elements.resize(static_cast<std::size_t>(rows));
  std::string text;
  FillKeys(rows, [this, &text](std::size_t k, std::int32_t i) {
    std::uint32_t key = 0;
    if (InRange(i)) {
      text.clear();
      Attribute->AppendAttribText(i, text);
      key = KeyOf(text);
    }
    Elements[k] = {key, i};
  });
  // The hash table serves the filling only.
  WKeyVector<std::uint32_t>().swap(Slots);
}

std::string WAttribStrArray::MakeKey(const std::string& text) {
  const std::string key = UpperCaseByTable(StripAccents(text));
  return key.substr(0, CharsPrefixSize(key, KeyLength));
}

namespace {

std::size_t KeyHash(const char* bytes, std::size_t size) {
  std::uint64_t h = 14695981039346656037ULL;
  for (std::size_t k = 0; k < size; ++k)
    h = (h ^ static_cast<unsigned char>(bytes[k])) * 1099511628211ULL;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

} // namespace

std::uint32_t WAttribStrArray::Intern(const char* key, std::size_t length) {
  if (Slots.empty())
    PlaceKeys(1024);
  const std::size_t mask = Slots.size() - 1;
  std::size_t at = KeyHash(key, length) & mask;
  for (; Slots[at] != 0; at = (at + 1) & mask) {
    const std::uint32_t id = Slots[at] - 1;
    if (KeySize[id] == length && std::memcmp(Bytes.data() + KeyStart[id], key, length) == 0)
      return id;
  }
  const auto id = static_cast<std::uint32_t>(KeyStart.size());
  KeyStart.push_back(static_cast<std::uint32_t>(Bytes.size()));
  KeySize.push_back(static_cast<std::uint8_t>(length));
  Bytes.insert(Bytes.end(), key, key + length);
  Slots[at] = id + 1;
  if (KeyStart.size() * 2 > Slots.size())
    PlaceKeys(Slots.size() * 2); // twice the room
  return id;
}

void WAttribStrArray::PlaceKeys(std::size_t slots) {
  while (slots < KeyStart.size() * 2)
    slots *= 2;
  Slots.assign(slots, 0);
  const std::size_t mask = Slots.size() - 1;
  for (std::uint32_t k = 0; k < KeyStart.size(); ++k) {
    std::size_t slot = KeyHash(Bytes.data() + KeyStart[k], KeySize[k]) & mask;
    while (Slots[slot] != 0)
      slot = (slot + 1) & mask;
    Slots[slot] = k + 1;
  }
}

std::uint32_t WAttribStrArray::KeyOf(const std::string& text) {
  // Rows one after another often share a text (brothers and sisters, the
  // same few flags).
  if (text == LastText)
    return LastKey;
  LastText = text;
  LastKey = KeyOfNew(text);
  return LastKey;
}

std::uint32_t WAttribStrArray::KeyOfNew(const std::string& text) {
  // MakeKey's bytes, up to the first zero byte as a stored key ends there.
  // Plain ASCII, one table read a byte; anything else through MakeKey.
  const auto& table = KeyTable();
  char key[KeyLength];
  std::size_t length = 0;
  for (const char c : text) {
    if (length == static_cast<std::size_t>(KeyLength))
      break;
    if (static_cast<unsigned char>(c) >= 0x80)
      return KeyAsItStands(MakeKey(text));
    const unsigned char k = table[static_cast<unsigned char>(c)];
    if (k == 0)
      break;
    key[length++] = static_cast<char>(k);
  }
  return Intern(key, length);
}

std::uint32_t WAttribStrArray::KeyAsItStands(const std::string& key) {
  const std::size_t length = CharsPrefixSize(key, KeyLength);
  return Intern(key.data(), strnlen(key.data(), length));
}

int WAttribStrArray::CompareInterned(std::uint32_t a, std::uint32_t b) const {
  // Bytes unsigned, a key before every longer key that it begins.
  if (a == b)
    return 0;
  const std::size_t la = KeySize[a];
  const std::size_t lb = KeySize[b];
  const int c = std::memcmp(Bytes.data() + KeyStart[a], Bytes.data() + KeyStart[b], std::min(la, lb));
  return c != 0 ? (c < 0 ? -1 : 1) : Order(la, lb);
}

bool WAttribStrArray::SortIndividuals(std::int32_t* individuals, std::int32_t count,
                                      const std::function<bool()>& pump) {
  if (individuals == nullptr || count < 1)
    return true;
  if (!MadeFor(Elements, individuals, count))
    return false;
  // The distinct keys put in order once; their ranks then compare as the
  // keys do, equal keys having one rank.
  // Each key's first eight bytes as a number that orders as they do (a key
  // holds no zero byte, so a shorter key's padding orders it before the
  // longer keys it begins); only keys whose first eight bytes are equal
  // are compared whole.
  struct Prefixed {
    std::uint64_t Prefix;
    std::uint32_t Key;
  };
  {
    WKeyVector<Prefixed> byKey(KeyStart.size());
    for (std::uint32_t k = 0; k < byKey.size(); ++k) {
      std::uint64_t prefix = 0;
      const std::size_t size = std::min<std::size_t>(KeySize[k], 8);
      const char* bytes = Bytes.data() + KeyStart[k];
      for (std::size_t b = 0; b < 8; ++b)
        prefix = prefix << 8 | (b < size ? static_cast<unsigned char>(bytes[b]) : 0u);
      byKey[k] = {prefix, k};
    }
    std::sort(byKey.begin(), byKey.end(), [this](const Prefixed& a, const Prefixed& b) {
      if (a.Prefix != b.Prefix)
        return a.Prefix < b.Prefix;
      return CompareInterned(a.Key, b.Key) < 0;
    });
    // The keys' ranks where their starts were: the keys are read no more.
    for (std::uint32_t k = 0; k < byKey.size(); ++k)
      KeyStart[byKey[k].Key] = k;
  }
  WKeyVector<char>().swap(Bytes);
  WKeyVector<std::uint8_t>().swap(KeySize);
  for (auto& element : Elements)
    element.SortKey = KeyStart[element.SortKey];
  WKeyVector<std::uint32_t>().swap(KeyStart);
  return SortByValues(individuals, Elements, pump);
}

// --- Integer ---------------------------------------------------------------------

WAttribIntArray::WAttribIntArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute) {
  const std::int32_t rows = RowCount();
  Elements.resize(static_cast<std::size_t>(rows));
  FillKeys(rows, [this](std::size_t k, std::int32_t i) {
    Elements[k] = {InRange(i) ? Attribute->GetAttribInt(i) : 0, i};
  });
}

bool WAttribIntArray::SortIndividuals(std::int32_t* individuals, std::int32_t count,
                                      const std::function<bool()>& pump) {
  if (individuals == nullptr || count < 1)
    return true;
  return MadeFor(Elements, individuals, count) && SortByValues(individuals, Elements, pump);
}

// --- Date ------------------------------------------------------------------------

WAttribDateArray::WAttribDateArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute), Scratch(std::make_unique<WDate>()) {
  // Where a key does not fit in 32 bits (never for a date that parsed
  // within the calendar), every key again, whole.
  FillPackedOrWhole(
      Packed, Elements,
      [this](std::int32_t i, WKeyedIndividual<std::uint32_t>& element) {
        const Key key = KeyOfRow(i);
        element.Individual = i;
        return PackDateKey(key.Value, key.Qualifier, element.SortKey);
      },
      [this](std::int32_t i) {
        const Key key = KeyOfRow(i);
        return Element{key.Value, i, key.Qualifier};
      },
      [this] { Unparsed.clear(); });
}

WAttribDateArray::~WAttribDateArray() = default;

WAttribDateArray::Key WAttribDateArray::KeyOfRow(std::int32_t individual) {
  if (!InRange(individual))
    return {};
  WSortDate date;
  return Attribute->GetAttribSortDate(individual, date) ? KeyOfDate(date.Date)
                                                        : KeyOfText(Attribute->GetAttribSortText(individual));
}

WAttribDateArray::Key WAttribDateArray::KeyOfText(const std::string& dateText) {
  if (dateText.empty())
    return {kDateEmpty, 0};
  Scratch->SetDateText(dateText);
  return KeyOfDate(Scratch.get());
}

WAttribDateArray::Key WAttribDateArray::KeyOfDate(const WDate* date) {
  const std::string empty;
  const std::string& text = date ? date->GetDateText() : empty;
  if (text.empty())
    return {kDateEmpty, 0};
  // A date parsed from a text holds that text upper-cased; parsing it again
  // gives the same date, but for "TODAY", which a text names only when it
  // was not upper case already.
  if (date != Scratch.get() && (text == "TODAY" || !UpperCaseIsSettled()))
    return KeyOfText(text);
  if (!date->HasDate())
    return {kDateNone << kDateClassShift, 0};
  if (!date->IsParsed()) {
    Unparsed.push_back(text);
    return {(kDateUnparsed << kDateClassShift) | (Unparsed.size() - 1), 0};
  }
  const DateRec& part = date->FirstPart();
  return {(kDateParsed << kDateClassShift) | (std::uint64_t{part.Year} << 32) | (std::uint64_t{part.Month} << 16) |
              part.Day,
          static_cast<std::uint8_t>(date->GetQualifier())};
}

bool WAttribDateArray::SortIndividuals(std::int32_t* individuals, std::int32_t count,
                                       const std::function<bool()>& pump) {
  if (individuals == nullptr || count < 1)
    return true;
  if (Packed.empty() ? !MadeFor(Elements, individuals, count) : !MadeFor(Packed, individuals, count))
    return false;
  // The texts that did not parse put in order once, so that their keys
  // carry the rank of their text (equal texts one rank) and compare as one
  // number, as the parsed dates' keys do.
  std::vector<std::uint64_t> unparsedRank(Unparsed.size());
  {
    std::vector<std::uint32_t> byText(Unparsed.size());
    for (std::uint32_t k = 0; k < byText.size(); ++k)
      byText[k] = k;
    std::sort(byText.begin(), byText.end(),
              [this](std::uint32_t a, std::uint32_t b) { return CompareBytes(Unparsed[a], Unparsed[b]) < 0; });
    std::uint64_t rank = 0;
    for (std::size_t k = 0; k < byText.size(); ++k) {
      if (k > 0 && CompareBytes(Unparsed[byText[k - 1]], Unparsed[byText[k]]) != 0)
        ++rank;
      unparsedRank[byText[k]] = rank;
    }
  }
  std::vector<std::string>().swap(Unparsed);
  if (!Packed.empty()) {
    // The key and the qualifier's code in 32 bits: the same comparisons
    // over elements of half the size.
    for (auto& element : Packed)
      if (element.SortKey >> kPackedClassShift == kDateUnparsed)
        element.SortKey = static_cast<std::uint32_t>(
            kDateUnparsed << kPackedClassShift |
            unparsedRank[(element.SortKey & ((1u << kPackedClassShift) - 1)) >> kPackedQualifierBits]
                << kPackedQualifierBits);
    const auto& order = PackedQualifierOrder();
    const auto comparePacked = [&order](const WKeyedIndividual<std::uint32_t>& a,
                                        const WKeyedIndividual<std::uint32_t>& b) {
      if (a.SortKey >> kPackedQualifierBits != b.SortKey >> kPackedQualifierBits)
        return a.SortKey < b.SortKey ? -1 : 1;
      if (a.SortKey >> kPackedClassShift != kDateParsed)
        return 0;
      return static_cast<int>(order[a.SortKey & kPackedQualifierMask][b.SortKey & kPackedQualifierMask]);
    };
    return SortMadeElements(individuals, Packed, pump, comparePacked);
  }
  constexpr std::uint64_t kIndex = (std::uint64_t{1} << kDateClassShift) - 1;
  for (auto& element : Elements)
    if (element.SortKey >> kDateClassShift == kDateUnparsed)
      element.SortKey = (kDateUnparsed << kDateClassShift) | unparsedRank[element.SortKey & kIndex];
  // As CompareDateKeys: the class, then the date or the text's rank, then
  // for two parsed dates of one day the qualifiers.
  const auto compare = [](const Element& a, const Element& b) {
    if (a.SortKey != b.SortKey)
      return a.SortKey < b.SortKey ? -1 : 1;
    if (a.SortKey >> kDateClassShift != kDateParsed)
      return 0;
    return WDate::CompareQualifiers(a.Qualifier, b.Qualifier);
  };
  return SortMadeElements(individuals, Elements, pump, compare);
}

// --- Age -------------------------------------------------------------------------

WAttribAgeArray::WAttribAgeArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute) {
  const auto keyOf = [this](std::int32_t i) { return InRange(i) ? PackAge(Attribute->GetAttribAge(i)) : 0; };
  // Where a key does not fit in 32 bits (an age of 2^29 years or more, read
  // from a text), every key again, in 64.
  FillPackedOrWhole(
      Packed, Elements,
      [&keyOf](std::int32_t i, WKeyedIndividual<std::uint32_t>& element) {
        // The known flag moved from bit 40 to bit 31, the years and the
        // rank below it as they are.
        constexpr std::uint64_t kLow = (std::uint64_t{1} << 31) - 1;
        const std::uint64_t key = keyOf(i);
        element = {key == 0 ? 0u : static_cast<std::uint32_t>((std::uint64_t{1} << 31) | (key & kLow)), i};
        return key == 0 || (key & ~kAgeKnown) <= kLow;
      },
      [&keyOf](std::int32_t i) { return WKeyedIndividual<std::uint64_t>{keyOf(i), i}; }, [] {});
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

bool WAttribAgeArray::SortIndividuals(std::int32_t* individuals, std::int32_t count,
                                      const std::function<bool()>& pump) {
  if (individuals == nullptr || count < 1)
    return true;
  if (!Packed.empty())
    return MadeFor(Packed, individuals, count) && SortByValues(individuals, Packed, pump);
  return MadeFor(Elements, individuals, count) && SortByValues(individuals, Elements, pump);
}

// --- Float -----------------------------------------------------------------------

WAttribFloatArray::WAttribFloatArray(WCollectionIterator* iterator, std::int32_t n, WAttrib* attribute)
    : WAttribArray(iterator, n, attribute) {
  const std::int32_t rows = RowCount();
  Elements.resize(static_cast<std::size_t>(rows));
  FillKeys(rows, [this](std::size_t k, std::int32_t i) {
    const long double value = InRange(i) ? Attribute->GetAttribFloat(i) : 0.0L;
    AnyNaN = AnyNaN || value != value;
    Element& element = Elements[k];
    element.Individual = i;
    if constexpr (kExtendedFloat) {
      unsigned char bytes[sizeof(long double)] = {};
      std::memcpy(bytes, &value, sizeof value);
      std::memcpy(&element.Low, bytes, sizeof element.Low);
      std::memcpy(&element.High, bytes + sizeof element.Low, sizeof element.High);
    } else {
      const double narrow = static_cast<double>(value);
      std::memcpy(&element.Low, &narrow, sizeof narrow);
    }
  });
}

namespace {

// The value an element's bytes carry.
long double FloatValueOf(const WAttribFloatArray::Element& element) {
  if constexpr (kExtendedFloat) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &element.Low, sizeof element.Low);
    std::memcpy(bytes + sizeof element.Low, &element.High, sizeof element.High);
    long double value = 0.0L;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  } else {
    double value = 0.0;
    std::memcpy(&value, &element.Low, sizeof value);
    return value;
  }
}

} // namespace

bool WAttribFloatArray::SortIndividuals(std::int32_t* individuals, std::int32_t count,
                                        const std::function<bool()>& pump) {
  if (individuals == nullptr || count < 1)
    return true;
  if (!MadeFor(Elements, individuals, count))
    return false;
  if (!kOrderedBitsExact || AnyNaN) {
    const auto compare = [](const Element& a, const Element& b) { return Order(FloatValueOf(a), FloatValueOf(b)); };
    return SortMadeElements(individuals, Elements, pump, compare);
  }
  // Where no value is NaN, which orders before and after nothing, each
  // value as two integers that order as the values do (the x87 extended
  // format: the sign and exponent, then the 64-bit significand; a double's
  // bits where that is the type), compared where the values would be
  // loaded and compared.
  for (Element& element : Elements) {
    long double value = FloatValueOf(element);
    if (value == 0.0L)
      value = 0.0L; // -0 equals 0
    const auto [low, high] = OrderedBits(value);
    element.Low = low;
    element.High = high;
  }
  const auto compareOrdered = [](const Element& a, const Element& b) {
    if (a.High != b.High)
      return a.High < b.High ? -1 : 1;
    return Order(a.Low, b.Low);
  };
  return SortMadeElements(individuals, Elements, pump, compareOrdered);
}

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
