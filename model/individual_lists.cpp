#include "model/individual_lists.h"

#include "model/collection.h"
#include "model/text_utils.h"

#include <algorithm>
#include <cstring>

namespace {

std::int32_t LoadInt32(const std::uint8_t* p) {
  std::int32_t value = 0;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// The same folding the text sort keys get, so that a search agrees with
// the order of a list sorted by that text.
std::string FoldKey(const std::string& text) { return UpperCaseByTable(StripAccents(text)); }

// The folded key's first prefix-length bytes against the (folded) prefix.
// The key is folded before it is cut: a letter and its folded form need not
// take the same number of bytes in UTF-8 ("Ł" two, "L" one).
int ComparePrefix(const std::string& key, const std::string& foldedPrefix) {
  return CompareBytes(FoldKey(key).substr(0, foldedPrefix.size()), foldedPrefix);
}

enum SearchMode { kByName = 1, kByFullName = 2, kByCustomID = 3 };

struct SearchKey {
  WABSCollection* Collection;
  int Mode;
  std::string First;  // folded
  std::string Second; // folded
};

int CompareWithPrefix(const void* record, const void* keyPointer, void*) {
  const auto* key = static_cast<const SearchKey*>(keyPointer);
  if (record == nullptr || key == nullptr || key->Collection == nullptr)
    throw ECompareError("Error in compare function of WCollectionIterator - nil passed as an argument");
  std::unique_ptr<WABSIndividual> individual =
      key->Collection->GetIndividual(LoadInt32(static_cast<const std::uint8_t*>(record)));
  switch (key->Mode) {
  case kByName: {
    // An individual without a name is the empty key, as in the sort.
    std::unique_ptr<WABSName> name = individual ? individual->GetIndividualName() : nullptr;
    const int c = ComparePrefix(name ? name->FormatSurname() : std::string(), key->First);
    if (c != 0)
      return c;
    return ComparePrefix(name ? name->GetGivenName() : std::string(), key->Second);
  }
  case kByFullName:
    return ComparePrefix(individual ? individual->GetFullNameText(false) : std::string(), key->First);
  default:
    return ComparePrefix(individual ? individual->GetCustomID() : std::string(), key->First);
  }
}

} // namespace

// --- WCollectionIterator -----------------------------------------------------

WCollectionIterator::WCollectionIterator(const std::string& name, WABSCollection* collection,
                                         std::int32_t expectedCount)
    : WABSIterator(name, 4, expectedCount), collection_(collection) {}

WCollectionIterator::~WCollectionIterator() = default;

std::int32_t WCollectionIterator::RecordIndividual(std::int32_t row) const {
  const std::uint8_t* record = RecordAt(row);
  return record ? LoadInt32(record) : 0;
}

std::int32_t* WCollectionIterator::IndividualRecords() const {
  // Records of 4 bytes, one after another from a 4-byte boundary, each a
  // number as the machine keeps it.
  static_assert(WABSArrayIndex::kDataStart % alignof(std::int32_t) == 0);
  return Count() > 0 ? reinterpret_cast<std::int32_t*>(RecordAt(1)) : nullptr;
}

void WCollectionIterator::AppendIndividual(std::int32_t individual) { AddRecord(&individual); }

std::int32_t WCollectionIterator::FirstIndividual() {
  const std::uint8_t* record = FirstRecord();
  return record ? LoadInt32(record) : 0;
}

std::int32_t WCollectionIterator::NextIndividual() {
  const std::uint8_t* record = NextRecord();
  return record ? LoadInt32(record) : 0;
}

std::int32_t WCollectionIterator::PrevIndividual() {
  const std::uint8_t* record = PrevRecord();
  return record ? LoadInt32(record) : 0;
}

std::int32_t WCollectionIterator::LastIndividual() {
  const std::uint8_t* record = LastRecord();
  return record ? LoadInt32(record) : 0;
}

std::int32_t WCollectionIterator::IndividualAt(std::int32_t row) { return RecordIndividual(row); }

void WCollectionIterator::EnsureFilled() {
  if (filled_)
    return;
  filled_ = true;
  FillList();
}

std::int32_t WCollectionIterator::FindByPrefix(int mode, const std::string& first, const std::string& second) {
  if (!collection_ || Count() < 1)
    return 0;
  const SearchKey key{collection_, mode, FoldKey(first), FoldKey(second)};
  bool found = false;
  std::int32_t row = SearchNearest(CompareWithPrefix, &key, found);
  if (!found || row == 0)
    return row;
  while (row > 1 && CompareWithPrefix(RecordAt(row - 1), &key, nullptr) == 0)
    --row;
  return row;
}

std::int32_t WCollectionIterator::FindByName(const std::string& surnamePrefix, const std::string& givenPrefix) {
  if (givenPrefix.empty() || !collection_)
    return FindByPrefix(kByName, surnamePrefix, givenPrefix);
  // The rows whose surname begins with the prefix are one run, but among
  // them the given-name matches are one run per surname ("Smith Joan",
  // "Smith Mary", "Smithers Jonas"): a binary search over both prefixes
  // can land in a later run. Find the surname run, then its first row
  // whose given name matches.
  const std::int32_t start = FindByPrefix(kByName, surnamePrefix, std::string());
  const SearchKey surnameKey{collection_, kByName, FoldKey(surnamePrefix), std::string()};
  const SearchKey bothKey{collection_, kByName, FoldKey(surnamePrefix), FoldKey(givenPrefix)};
  const std::int32_t count = Count();
  for (std::int32_t row = start; row >= 1 && row <= count; ++row) {
    const std::uint8_t* record = RecordAt(row);
    if (CompareWithPrefix(record, &surnameKey, nullptr) != 0)
      break;
    if (CompareWithPrefix(record, &bothKey, nullptr) == 0)
      return row;
  }
  return FindByPrefix(kByName, surnamePrefix, givenPrefix);
}

std::int32_t WCollectionIterator::FindByFullName(const std::string& prefix) {
  return FindByPrefix(kByFullName, prefix, std::string());
}

std::int32_t WCollectionIterator::FindByCustomID(const std::string& prefix) {
  return FindByPrefix(kByCustomID, prefix, std::string());
}

std::int32_t WCollectionIterator::RowOfIndividual(std::int32_t individual) {
  const std::int32_t count = Count();
  for (std::int32_t row = 1; row <= count; ++row)
    if (IndividualAt(row) == individual)
      return row;
  return 0;
}

// --- WDesIterator --------------------------------------------------------------

WDesIterator::WDesIterator(const std::string& name, std::int32_t expectedCount)
    : WABSIterator(name, static_cast<std::int32_t>(sizeof(WDesRow)), expectedCount) {}

WDesIterator::~WDesIterator() = default;

bool WDesIterator::SetDesCollection(WABSCollection* collection) {
  collection_ = collection;
  return collection_ != nullptr;
}

WDesRow WDesIterator::GetDesRow(std::int32_t row) const {
  WDesRow result;
  if (const std::uint8_t* record = RecordAt(row))
    std::memcpy(&result, record, sizeof result);
  return result;
}

void WDesIterator::AppendRow(const WDesRow& row) { AddRecord(&row); }

bool WDesIterator::BuildDescendantList(std::int32_t root, std::int32_t generationLimit, bool allowRepeats) {
  if (root <= 0 || !collection_)
    return false;
  root_ = root;
  walked_ = -1;
  ClearRecords();
  limit_ = generationLimit >= 1 && generationLimit <= MaxGenerationLimit ? generationLimit : MaxGenerationLimit;
  allowRepeats_ = allowRepeats;
  repeatMarks_.reset();
  if (!allowRepeats_)
    repeatMarks_ = std::make_unique<WBoolArray>(std::string(), collection_->GetIndividualCount());
  WalkDescendants(root);
  return true;
}

// Depth first with an explicit stack of frames, one per individual being
// expanded; the rows come out in the order a recursive walk would give.
void WDesIterator::WalkDescendants(std::int32_t root) {
  struct Frame {
    std::int32_t Individual;
    std::int32_t Generation;
    std::int32_t FamilyCount;
    std::int32_t NextFamily;           // the spouse family to show next
    std::unique_ptr<WABSMarriage> Family; // the family whose children are walked
    std::int32_t NextChild;
  };
  const std::int32_t n = collection_->GetIndividualCount();
  // Who is on the current path: a walk that allows repeats does not expand
  // an individual inside its own line again (looped data would never end,
  // or grow exponentially).
  std::vector<std::uint8_t> onPath(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0);
  auto setOnPath = [&](std::int32_t i, bool on) {
    if (i >= 1 && i <= n)
      onPath[static_cast<std::size_t>(i)] = on ? 1 : 0;
  };
  std::vector<Frame> frames;

  // Starts one individual; pushes a frame when it has spouse families.
  auto visit = [&](std::int32_t individual, std::int32_t generation) {
    if (generation > limit_)
      return;
    const bool looped = individual >= 1 && individual <= n && onPath[static_cast<std::size_t>(individual)];
    if (!allowRepeats_) {
      if (repeatMarks_->GetBool(individual)) {
        AppendRow(WDesRow{static_cast<std::uint16_t>(generation), 0, 0, individual, 0, 1});
        return;
      }
      repeatMarks_->SetBool(individual, true);
    } else if (looped) {
      AppendRow(WDesRow{static_cast<std::uint16_t>(generation), 0, 0, individual, 0, 1});
      return;
    }
    ++walked_;
    std::unique_ptr<WABSIndividual> record = collection_->GetIndividual(individual);
    if (!record)
      return;
    const std::int32_t families = record->GetSpouseFamilyCount();
    if (families < 1) {
      AppendRow(WDesRow{static_cast<std::uint16_t>(generation), 0, 0, individual, 0, 0});
      return;
    }
    setOnPath(individual, true);
    frames.push_back(Frame{individual, generation, families, 1, nullptr, 0});
  };

  visit(root, 0);
  while (!frames.empty()) {
    Frame& top = frames.back();
    if (top.Family) {
      // Walking the children of the family shown last.
      if (top.NextChild <= top.Family->GetChildCount()) {
        const std::int32_t child = top.Family->GetChild(top.NextChild++);
        const std::int32_t generation = top.Generation + 1;
        if (child > 0)
          visit(child, generation); // may push a frame: `top` is not used after
        continue;
      }
      top.Family.reset();
    }
    if (top.NextFamily > top.FamilyCount) {
      setOnPath(top.Individual, false);
      frames.pop_back();
      continue;
    }
    const std::int32_t index = top.NextFamily++;
    std::unique_ptr<WABSIndividual> record = collection_->GetIndividual(top.Individual);
    std::unique_ptr<WABSMarriage> family = record ? collection_->GetMarriage(record->GetSpouseFamily(index)) : nullptr;
    if (!family)
      continue;
    family->SortChildren();
    const std::int32_t spouse = family->GetWife() == top.Individual ? family->GetHusband() : family->GetWife();
    AppendRow(WDesRow{static_cast<std::uint16_t>(top.Generation), static_cast<std::uint8_t>(std::min(index, 255)),
                      static_cast<std::uint8_t>(std::min(top.FamilyCount, 255)), top.Individual, spouse, 0});
    top.Family = std::move(family);
    top.NextChild = 1;
  }
}
