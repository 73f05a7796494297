#include "readers/gedcom/ged_labels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/file_map.h"

void WGEDLabelTable::Reset(std::int32_t count, std::int32_t hashed) {
  count_ = count > 0 ? count : 0;
  capacity_ = 0;
  slots_.reset();
  if (count <= 0 || hashed <= 0) return;
  // Record numbers take the low bits of a slot, the hash's tag the rest: a
  // lookup reads a record's label only when the tags agree.
  recordBits_ = 1;
  while (recordBits_ < 31 && (std::uint32_t(1) << recordBits_) <= static_cast<std::uint32_t>(count)) ++recordBits_;
  recordMask_ = (std::uint32_t(1) << recordBits_) - 1;
  tagMask_ = ~std::uint32_t(0) >> recordBits_;
  // At most three slots in four taken: a lookup reads the label of a slot
  // only when its tag agrees, so the slots passed on the way cost little.
  capacity_ = static_cast<std::size_t>(hashed) * 4 / 3 + 16;
  // Zeroed memory from the allocator, with no pass to clear it; the labels
  // spread over every page of the table, so all its pages are taken at once.
  slots_.reset(static_cast<Slot*>(std::calloc(capacity_, sizeof(Slot))));
  if (!slots_) throw std::bad_alloc();
  TakePagesForWriting(slots_.get(), capacity_ * sizeof(Slot));
}

void WGEDLabelTable::ResetNumbers(std::size_t entries) {
  numbers_ = 0;
  byNumber_.reset();
  if (!entries) return;
  // Records mostly come in the order of their numbers: the array is written
  // from its start to its end, its pages taken as the writes reach them.
  byNumber_.reset(static_cast<std::int32_t*>(std::calloc(entries, sizeof(std::int32_t))));
  if (!byNumber_) throw std::bad_alloc();
  TakePagesForWriting(byNumber_.get(), entries * sizeof(std::int32_t));
  numbers_ = entries;
}

void WGEDLabelTable::ChooseForm(std::string_view label) {
  auto digit = [](char c) { return static_cast<unsigned>(static_cast<unsigned char>(c) - '0') <= 9; };
  const char* p = label.data();
  const char* end = p + label.size();
  if (!form_.Width) {
    const char* first = std::find_if(p, end, digit);
    if (first == end) return;
    const char* after = std::find_if_not(first, end, digit);
    form_.Prefix.assign(p, first);
    const std::size_t n = std::min<std::size_t>(form_.Prefix.size(), 8);
    std::memcpy(&form_.PrefixWord, form_.Prefix.data(), n);
    form_.PrefixMask = n ? ~std::uint64_t(0) >> (64 - 8 * n) : 0;
    form_.Width = *first == '0' && after - first > 1 ? static_cast<std::size_t>(after - first) : 1;
  }
  // The separator: the byte after the first number, followed by digits to
  // the label's end.
  if (label.size() <= form_.Prefix.size() || std::memcmp(p, form_.Prefix.data(), form_.Prefix.size()) != 0) return;
  const char* after = std::find_if_not(p + form_.Prefix.size(), end, digit);
  if (after == p + form_.Prefix.size() || end - after < 2 || !std::all_of(after + 1, end, digit)) return;
  form_.Separator = static_cast<unsigned char>(*after);
}

void WGEDLabelTable::AddOtherRecord(std::string_view label, const char* readableEnd) {
  // The form is chosen, or completed with its separator, by the first label
  // that fits it only so (looked for among the first labels that do not
  // fit, so that a file of other labels pays little for it).
  std::uint32_t first, second;
  if (form_.Separator < 0 && formTries_ < kFormTries) {
    ++formTries_;
    ChooseForm(label);
    if (NumbersInForm(label, readableEnd, form_, first, second)) {
      keys_.push_back(first | static_cast<std::uint64_t>(second) << 32);
      numbered_.back() |= std::uint64_t(1) << ((keys_.size() - 1) % 64);
      return;
    }
  }
  keys_.push_back(Hash(label, readableEnd) >> 32);
}

std::int32_t WGEDLabelTable::Find(std::string_view label) const {
  // No label holds an '@' (its first one closes it): a key with one could
  // only match across a label's end.
  if (std::memchr(label.data(), '@', label.size())) return 0;
  return FindDelimited(label, KeyOf(label, label.data() + label.size()));
}
