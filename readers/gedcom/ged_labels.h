#pragma once
// The cross-reference labels of one GEDCOM record type, found by hashing.
// Labels are not copied: each 4-byte slot holds the record that carries its
// label and a few bits of the label's hash, and the label itself is read
// again on the record's level-0 line (the first pair of '@' from the line's
// third byte), where a lookup compares the key with the text's bytes in
// place (a label ends at the '@' that closes it, so equal bytes followed by
// that '@' mean equal labels). Labels are compared in full. When several
// records carry one label, the first of them in file order answers.
//
// Most files number their records: a fixed prefix and a decimal number
// ("I1", "I2", ... or "I00001", "I00002", ...), and files merged from
// several often add a second number after a separator ("I12_3"). A label of
// that shape is its numbers in the table's own form (below), and a label in
// the form is found by its numbers alone, in an array of records indexed by
// them, with no hash and no read of the text: the form's labels and its
// pairs of numbers match one to one, so the answer is exact. Every other
// label goes through the hash slots.
//
// The form is set by the first label of the type that starts with a prefix
// of no digits followed by digits: the prefix, and the width, which is the
// number of those digits where they start with a '0' ("I00001": 5), else 1;
// the separator is the byte after the first number in the first label that
// has a second one (looked for among the first 64 labels not in the form). A label is in the form when it is the prefix, at least
// `width` digits, the first of them not '0' where there are more than
// `width` (so that a number has one spelling: zero-padded to the width, or
// without leading zeros when longer), and then either its end or the
// separator and digits without a leading zero (or "0"), each number below
// 2^31. Its index in the array is first + (second + 1) * stride, or first
// without a second number, where stride is one more than the largest first
// number of the records; a label whose index passes the array's bound
// (about the record count, so that the array takes no more memory than the
// slots it saves) is hashed instead.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "readers/offset_index.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class WGEDLabelTable {
public:
  // An empty table over the text, whose records start at the offsets of
  // `records` (no record is found until Build).
  WGEDLabelTable(const char* text, std::size_t size, const WOffsetIndex& records)
      : text_(text), size_(size), records_(records) {}

  // While the records are found, in record order: each record's label
  // (records without one are not records), lying in a text readable up to
  // readableEnd. Keeps its numbers or its hash (8 bytes) until Build.
  void Reserve(std::size_t records) {
    keys_.reserve(records);
    numbered_.reserve(records / 64 + 1);
  }
  void AddRecord(std::string_view label, const char* readableEnd);
  // Fills the table with records 1..n, the n labels added, and lets their
  // numbers and hashes go; labelOf(n) gives record n's label as a view into
  // the text, read when two labels' hashes share their slot's tag bits and
  // for a numbered label above the array's bound. Replaces what the table
  // held.
  template <typename LabelOf>
  void Build(LabelOf&& labelOf);
  std::int32_t Count() const { return count_; }

  // Where a lookup of a label goes: its number in the array (Number >= 0),
  // or its hash in the slots (Number < 0).
  struct Key {
    std::uint64_t Hash = 0;
    std::int64_t Number = -1;
  };
  // The key of a label that lies in a text readable up to readableEnd (its
  // hash reads its last bytes eight at once where the text goes on far
  // enough). Valid once Build has run.
  Key KeyOf(std::string_view label, const char* readableEnd) const;

  static std::uint64_t Hash(std::string_view label) { return Hash(label, label.data() + label.size()); }
  // The same hash of a label that lies in a text readable up to
  // readableEnd: its last bytes are read eight at once where the text goes
  // on far enough.
  static std::uint64_t Hash(std::string_view label, const char* readableEnd);
  // Record carrying the label, 0 when none (or for an empty label).
  std::int32_t Find(std::string_view label) const;
  // Find for a label read between its two '@' (so holding none), as a
  // link's label is, with its key.
  std::int32_t FindDelimited(std::string_view label, const Key& key) const;
  // The reads of a lookup, each brought into the cache a little before the
  // lookup needs it: the array's entry or the slot where the lookup starts,
  // then (for a hashed key) the offset of the record that slot holds, then
  // that record's line.
  void PrefetchSlot(const Key& key) const;
  void PrefetchRecord(const Key& key) const;
  void PrefetchLabel(const Key& key) const;

  // The shape of the numbered labels: no form while Width is 0; no second
  // number while Separator is -1.
  struct Form {
    std::string Prefix;
    std::size_t Width = 0;
    int Separator = -1;
    // The prefix's bytes (up to eight) as a word, and the mask of its bytes
    // in that word.
    std::uint64_t PrefixWord = 0, PrefixMask = 0;
  };
  // The numbers of a label in the form: the first, and the second plus one
  // (0 for none); false when the label is not in it. The label lies in a
  // text readable up to readableEnd.
  static bool NumbersInForm(std::string_view label, const char* readableEnd, const Form& form, std::uint32_t& first,
                            std::uint32_t& second);

private:
  // A slot: 0 when empty, else (tag << recordBits_) | record.
  using Slot = std::uint32_t;
  std::size_t Home(std::uint64_t hash) const {
    // The hash's top 32 bits scaled to the capacity (below 2^32).
    return static_cast<std::size_t>(((hash >> 32) * capacity_) >> 32);
  }
  // The tag comes from the same top 32 bits (their low bits, which the home
  // hardly depends on), so that 4 bytes of a hash place a label.
  std::uint32_t Tag(std::uint64_t hash) const { return static_cast<std::uint32_t>(hash >> 32) & tagMask_; }
  // The start of record n's label in the text.
  const char* LabelStart(std::int32_t record) const;
  bool SameLabel(std::int32_t record, std::string_view label) const;
  // Empty slots for `hashed` labels of records 1..count.
  void Reset(std::int32_t count, std::int32_t hashed);
  // An array of `entries` zero records by number.
  void ResetNumbers(std::size_t entries);
  // Sets the numbered form from the first label of its shape, and its
  // separator from the first with a second number.
  void ChooseForm(std::string_view label);
  // AddRecord of a label not in the form as it stands.
  void AddOtherRecord(std::string_view label, const char* readableEnd);
  template <typename LabelOf>
  void Insert(std::uint64_t hash, std::int32_t record, LabelOf& labelOf);

  const char* text_;
  std::size_t size_;
  const WOffsetIndex& records_;
  // Where the records' offsets lie, read once Build is called (the records
  // are all added by then): a lookup reads them without a call.
  const std::uint8_t* starts_ = nullptr;
  std::int32_t RecordOffset(std::int32_t record) const {
    std::int32_t offset;
    std::memcpy(&offset, starts_ + 4 * static_cast<std::size_t>(record - 1), sizeof offset);
    return offset;
  }
  struct FreeSlots {
    void operator()(void* table) const { std::free(table); }
  };
  std::unique_ptr<Slot[], FreeSlots> slots_;
  std::size_t capacity_ = 0;
  std::int32_t count_ = 0;
  int recordBits_ = 0;
  std::uint32_t recordMask_ = 0, tagMask_ = 0;
  // The numbered form, the array's stride and bound (a label of the form
  // whose index is above it is hashed) and the array, entries
  // 0..numbers_ - 1.
  Form form_;
  static constexpr int kFormTries = 64;
  int formTries_ = 0;
  std::int64_t stride_ = 0, numberBound_ = -1;
  std::unique_ptr<std::int32_t[], FreeSlots> byNumber_;
  std::size_t numbers_ = 0;
  // Until Build, for each record: its label's numbers (first | second << 32)
  // where the label is in the form and its bit of `numbered_` is set, else
  // the top 32 bits of its hash.
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint64_t> numbered_;
  // The index of a label's numbers, or -1 where the array does not hold
  // them.
  std::int64_t IndexOf(std::uint32_t first, std::uint32_t second) const {
    const std::int64_t index = first + second * stride_;
    return first < stride_ && index <= numberBound_ ? index : -1;
  }
};

namespace ged_label_hash {
inline std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  return h;
}
} // namespace ged_label_hash

// Inline: the scan hashes every record's label and the link passes every
// link's.
inline std::uint64_t WGEDLabelTable::Hash(std::string_view label, const char* readableEnd) {
  using ged_label_hash::Mix;
  std::uint64_t h = 0x9E3779B97F4A7C15ull * (label.size() + 1);
  const char* p = label.data();
  std::size_t n = label.size();
  while (n >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    h = Mix(h ^ w) * 0xBF58476D1CE4E5B9ull;
    p += 8;
    n -= 8;
  }
  if (n) {
    std::uint64_t w = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (readableEnd - p >= 8) {
      // The bytes past the label are masked off: the same word as a copy of
      // the n bytes alone.
      std::memcpy(&w, p, 8);
      w &= ~std::uint64_t(0) >> (64 - 8 * n);
    } else {
      std::memcpy(&w, p, n);
    }
#else
    (void)readableEnd;
    std::memcpy(&w, p, n);
#endif
    h = Mix(h ^ w) * 0xBF58476D1CE4E5B9ull;
  }
  return Mix(h);
}

// Inline: every link of a load is looked up through these.
inline const char* WGEDLabelTable::LabelStart(std::int32_t record) const {
  // Only records with a label are in the table: the line holds its '@' pair.
  const char* from = text_ + RecordOffset(record) + 2;
  if (*from == '@') return from + 1;
  const void* at = std::memchr(from, '@', size_ - static_cast<std::size_t>(from - text_));
  // None where the text was cut under it (the line reads as zeros): the
  // label then lies at the text's end, where no label matches.
  return at ? static_cast<const char*>(at) + 1 : text_ + size_;
}

inline bool WGEDLabelTable::SameLabel(std::int32_t record, std::string_view label) const {
  const char* start = LabelStart(record);
  std::size_t end = static_cast<std::size_t>(start - text_) + label.size();
  if (end >= size_ || text_[end] != '@') return false;
  // Most labels are short: compared as two words where both texts go on
  // far enough.
  const std::size_t n = label.size();
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The key is readable that far when it lies in the text too (a link's
  // label, read in place).
  const bool keyInText = label.data() >= text_ && label.data() + 16 <= text_ + size_;
  if (n <= 16 && end + 16 - n <= size_ && keyInText) {
    std::uint64_t a[2] = {0, 0}, b[2] = {0, 0};
    std::memcpy(a, start, 16);
    std::memcpy(b, label.data(), 16);
    const std::uint64_t low = n >= 8 ? ~std::uint64_t(0) : (n ? ~std::uint64_t(0) >> (64 - 8 * n) : 0);
    const std::uint64_t high = n >= 16 ? ~std::uint64_t(0) : (n > 8 ? ~std::uint64_t(0) >> (64 - 8 * (n - 8)) : 0);
    return ((a[0] ^ b[0]) & low) == 0 && ((a[1] ^ b[1]) & high) == 0;
  }
#endif
  return std::memcmp(start, label.data(), n) == 0;
}

namespace ged_label_form {
// The number of the digits [p, end) (at most ten, none not a digit), or -1.
inline std::int64_t DigitsValue(const char* p, const char* end) {
  if (p == end || end - p > 10) return -1;
  std::int64_t number = 0;
  for (; p < end; ++p) {
    const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (d > 9) return -1;
    number = number * 10 + d;
  }
  return number;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// The number of the n digits (1 to 8) that start the word w, the first the
// most significant: moved up to the word's last bytes, zeros before them,
// then summed in pairs, fours and eights.
inline std::uint32_t EightDigits(std::uint64_t w, unsigned n) {
  // (Two shifts: none of 64 bits for n = 0, whose number is unused.)
  std::uint64_t v = (w << (4 * (8 - n))) << (4 * (8 - n));
  v = ((v & 0x0F0F0F0F0F0F0F0Full) * 2561) >> 8;
  v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
  return static_cast<std::uint32_t>(((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32);
}
#endif
} // namespace ged_label_form

inline bool WGEDLabelTable::NumbersInForm(std::string_view label, const char* readableEnd, const Form& form,
                                          std::uint32_t& first, std::uint32_t& second) {
  using namespace ged_label_form;
  const std::size_t prefix = form.Prefix.size();
  if (!form.Width || label.size() < prefix + form.Width) return false;
  const char* p = label.data() + prefix;
  const char* end = label.data() + label.size();
  const auto len = static_cast<unsigned>(label.size() - prefix);
  unsigned n1, n2;
#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (len <= 16 && prefix <= 8 && readableEnd - p >= 16) {
    // The digits' places among the sixteen bytes after the prefix, found at
    // once: the first number runs from the start to the first other byte,
    // the second from after the separator to the label's end.
    std::uint64_t head, w;
    std::memcpy(&head, label.data(), 8);
    std::memcpy(&w, p, 8);
    const __m128i d = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('0'));
    const unsigned inLabel = (1u << len) - 1;
    const unsigned digits =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d))) & inLabel;
    n1 = static_cast<unsigned>(__builtin_ctz(~digits));
    if (n1 > 8 || len - n1 > 9) goto bytewise; // numbers of nine digits or ten
    const bool firstFits = ((head ^ form.PrefixWord) & form.PrefixMask) == 0 && n1 >= form.Width &&
                           (n1 == form.Width || (w & 0xFF) != '0');
    first = EightDigits(w, n1);
    second = 0;
    if (n1 == len) return firstFits;
    // The separator, then digits up to the end, not led by a '0' unless
    // alone.
    n2 = len - n1 - 1;
    std::memcpy(&w, p + n1 + 1, 8);
    second = EightDigits(w, n2) + 1;
    return firstFits && static_cast<unsigned char>(p[n1]) == form.Separator && n2 &&
           (digits | (1u << n1)) == inLabel && (n2 == 1 || (w & 0xFF) != '0');
  }
bytewise:
#endif
  (void)readableEnd;
  if (std::memcmp(label.data(), form.Prefix.data(), prefix) != 0) return false;
  const char* sep = p;
  while (sep < end && static_cast<unsigned>(static_cast<unsigned char>(*sep)) - '0' <= 9) ++sep;
  n1 = static_cast<unsigned>(sep - p);
  const std::int64_t a = DigitsValue(p, sep);
  if (a < 0 || a >= (std::int64_t(1) << 31) || n1 < form.Width || (n1 > form.Width && *p == '0')) return false;
  first = static_cast<std::uint32_t>(a);
  second = 0;
  if (sep == end) return true;
  if (static_cast<unsigned char>(*sep) != form.Separator) return false;
  const std::int64_t b = DigitsValue(sep + 1, end);
  if (b < 0 || b + 1 >= (std::int64_t(1) << 31) || (end - sep > 2 && sep[1] == '0')) return false;
  second = static_cast<std::uint32_t>(b + 1);
  return true;
}

inline WGEDLabelTable::Key WGEDLabelTable::KeyOf(std::string_view label, const char* readableEnd) const {
  Key key;
  std::uint32_t first, second;
  if (NumbersInForm(label, readableEnd, form_, first, second)) {
    // A first number above every record's has no record.
    if (first >= stride_) key.Number = std::numeric_limits<std::int64_t>::max();
    else key.Number = IndexOf(first, second);
  }
  if (key.Number < 0) key.Hash = Hash(label, readableEnd);
  return key;
}

inline std::int32_t WGEDLabelTable::FindDelimited(std::string_view label, const Key& key) const {
  if (key.Number >= 0) return static_cast<std::size_t>(key.Number) < numbers_ ? byNumber_[static_cast<std::size_t>(key.Number)] : 0;
  if (label.empty() || !capacity_) return 0;
  const std::uint32_t tag = Tag(key.Hash);
  for (std::size_t i = Home(key.Hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
    const Slot s = slots_[i];
    if (s == 0) return 0;
    const auto record = static_cast<std::int32_t>(s & recordMask_);
    if (s >> recordBits_ == tag && SameLabel(record, label)) return record;
  }
}

inline void WGEDLabelTable::PrefetchSlot(const Key& key) const {
  if (key.Number >= 0) {
    if (static_cast<std::size_t>(key.Number) < numbers_) __builtin_prefetch(&byNumber_[static_cast<std::size_t>(key.Number)]);
  } else if (capacity_) {
    __builtin_prefetch(&slots_[Home(key.Hash)]);
  }
}

inline void WGEDLabelTable::PrefetchRecord(const Key& key) const {
  if (key.Number >= 0 || !capacity_) return;
  const Slot s = slots_[Home(key.Hash)];
  if (s != 0 && s >> recordBits_ == Tag(key.Hash)) __builtin_prefetch(starts_ + 4 * static_cast<std::size_t>((s & recordMask_) - 1));
}

inline void WGEDLabelTable::PrefetchLabel(const Key& key) const {
  if (key.Number >= 0 || !capacity_) return;
  const Slot s = slots_[Home(key.Hash)];
  if (s != 0 && s >> recordBits_ == Tag(key.Hash)) __builtin_prefetch(text_ + RecordOffset(static_cast<std::int32_t>(s & recordMask_)));
}

inline void WGEDLabelTable::AddRecord(std::string_view label, const char* readableEnd) {
  const std::size_t k = keys_.size();
  if (k % 64 == 0) numbered_.push_back(0);
  std::uint32_t first, second;
  if (NumbersInForm(label, readableEnd, form_, first, second)) {
    keys_.push_back(first | static_cast<std::uint64_t>(second) << 32);
    numbered_.back() |= std::uint64_t(1) << (k % 64);
  } else {
    AddOtherRecord(label, readableEnd);
  }
}

template <typename LabelOf>
void WGEDLabelTable::Build(LabelOf&& labelOf) {
  std::vector<std::uint64_t> keys, numbered;
  keys.swap(keys_);
  numbered.swap(numbered_);
  const std::size_t count = keys.size();
  auto isNumbered = [&numbered](std::size_t k) { return (numbered[k / 64] >> (k % 64)) & 1; };
  // The array's bound: as many entries as the slots the labels would take.
  numberBound_ = static_cast<std::int64_t>(count) * 4 / 3 + 16;
  stride_ = 0;
  for (std::size_t k = 0; k < count; ++k)
    if (isNumbered(k)) stride_ = std::max<std::int64_t>(stride_, std::int64_t(static_cast<std::uint32_t>(keys[k])) + 1);
  // Each numbered key becomes its index in the array; one past the bound
  // becomes the hash of its label, read again from the text.
  std::int64_t highest = -1;
  std::int32_t hashed = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (isNumbered(k)) {
      const std::int64_t index = IndexOf(static_cast<std::uint32_t>(keys[k]), static_cast<std::uint32_t>(keys[k] >> 32));
      if (index >= 0) {
        keys[k] = static_cast<std::uint64_t>(index);
        highest = std::max(highest, index);
        continue;
      }
      numbered[k / 64] &= ~(std::uint64_t(1) << (k % 64));
      keys[k] = Hash(labelOf(static_cast<std::int32_t>(k + 1))) >> 32;
    }
    ++hashed;
  }
  Reset(static_cast<std::int32_t>(count), hashed);
  ResetNumbers(static_cast<std::size_t>(highest + 1));
  starts_ = records_.RecordAt(1);
  auto hash = [&keys](std::size_t k) { return keys[k] << 32; };
  // Each slot is fetched a few records before its insert.
  constexpr std::size_t kAhead = 16;
  for (std::size_t k = 0; k < count && k < kAhead; ++k)
    if (!isNumbered(k)) PrefetchSlot(Key{hash(k), -1});
  for (std::size_t k = 0; k < count; ++k) {
    if (k + kAhead < count && !isNumbered(k + kAhead)) PrefetchSlot(Key{hash(k + kAhead), -1});
    if (isNumbered(k)) {
      // The first record of a label keeps it.
      std::int32_t& entry = byNumber_[static_cast<std::size_t>(keys[k])];
      if (!entry) entry = static_cast<std::int32_t>(k + 1);
    } else {
      Insert(hash(k), static_cast<std::int32_t>(k + 1), labelOf);
    }
  }
}

template <typename LabelOf>
void WGEDLabelTable::Insert(std::uint64_t hash, std::int32_t record, LabelOf& labelOf) {
  // The first record of a label keeps it.
  const std::uint32_t tag = Tag(hash);
  for (std::size_t i = Home(hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
    Slot& s = slots_[i];
    if (s == 0) {
      s = tag << recordBits_ | static_cast<std::uint32_t>(record);
      return;
    }
    if (s >> recordBits_ == tag && SameLabel(static_cast<std::int32_t>(s & recordMask_), labelOf(record))) return;
  }
}
