#pragma once
// Lists of individuals over a collection.
//
// WCollectionIterator is the base of every ordered list of individuals the
// viewer shows (sorted lists, an island's members, the highlighted
// individuals): 4-byte individual numbers with a cursor, filled once on
// demand, and the prefix searches of the find dialogs.
//
// WDesIterator is the descendant walk behind the Descendants view and
// report: one 16-byte row per individual and spouse family, depth first,
// limited in generations and optionally listing each person only once.
#include "model/record_arrays.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WABSCollection;

class WCollectionIterator : public WABSIterator {
public:
  WCollectionIterator(const std::string& name, WABSCollection* collection, std::int32_t expectedCount);
  ~WCollectionIterator() override;

  // Fills the records; derived lists implement it.
  virtual void FillList() = 0;
  // Move the cursor and answer the individual there, 0 when none.
  virtual std::int32_t FirstIndividual();
  virtual std::int32_t NextIndividual();
  virtual std::int32_t PrevIndividual();
  virtual std::int32_t LastIndividual();
  // The individual of a 1-based row, 0 when out of range.
  virtual std::int32_t IndividualAt(std::int32_t row);
  // The individual of a 1-based row in the stored order, whichever way a
  // derived list shows it (a sort's keys are made in this order, where the
  // sort finds the records), 0 when out of range.
  std::int32_t StoredIndividual(std::int32_t row) const { return RecordIndividual(row); }

  // Calls FillList once (the filled flag is set before the call).
  void EnsureFilled();
  void PrepareList() { EnsureFilled(); }
  bool IsFilled() const { return filled_; }

  // Prefix searches over a list sorted by the same key: the first row of
  // the run that begins with the prefix, or, when none does, the row where
  // the list would continue with it (0 for an empty list). Letters are
  // compared as the sort keys are made: accents stripped, upper-cased.
  std::int32_t FindByName(const std::string& surnamePrefix, const std::string& givenPrefix);
  std::int32_t FindByFullName(const std::string& prefix);
  std::int32_t FindByCustomID(const std::string& prefix);
  // The first row holding the individual, 0 when absent.
  std::int32_t RowOfIndividual(std::int32_t individual);

  WABSCollection* GetCollection() const { return collection_; }

protected:
  // The individual stored in record `row` (stored order), 0 when none.
  std::int32_t RecordIndividual(std::int32_t row) const;
  // The stored individuals as one array (row 1 first), null when there are
  // none; valid until the next append.
  std::int32_t* IndividualRecords() const;
  void AppendIndividual(std::int32_t individual);
  // Appends `count` individuals, the k-th (from 1) individualAt(k), each
  // written where its record lies.
  template <class IndividualAt> void AppendIndividuals(std::int32_t count, IndividualAt&& individualAt) {
    if (count < 1)
      return;
    const std::int32_t first = WABSArrayIndex::Count();
    ExtendTo(first + count);
    MarkUnsorted();
    static_assert(WABSArrayIndex::kDataStart % alignof(std::int32_t) == 0);
    auto* records = reinterpret_cast<std::int32_t*>(RecordAt(first + 1));
    for (std::int32_t k = 1; k <= count; ++k)
      records[k - 1] = individualAt(k);
  }
  void SetFilled(bool filled) { filled_ = filled; }

  WABSCollection* collection_ = nullptr;

private:
  std::int32_t FindByPrefix(int mode, const std::string& first, const std::string& second);

  bool filled_ = false;
};

// One row of the descendant walk (the 16-byte record).
struct WDesRow {
  std::uint16_t Generation = 0;   // 0 for the root
  std::uint8_t FamilyIndex = 0;   // 1-based spouse family shown, 0 none
  std::uint8_t FamilyCount = 0;   // spouse families of the individual (0 on a repeat)
  std::int32_t Individual = 0;
  std::int32_t Spouse = 0;        // the other spouse of that family, 0 none
  std::int32_t Repeated = 0;      // 1 when the individual was listed before
};
static_assert(sizeof(WDesRow) == 16, "a descendant row is 16 bytes");

class WDesIterator : public WABSIterator {
public:
  static constexpr std::int32_t MaxGenerationLimit = 255;

  WDesIterator(const std::string& name = std::string(), std::int32_t expectedCount = 0);
  ~WDesIterator() override;

  // False (and no collection) for null.
  bool SetDesCollection(WABSCollection* collection);
  // False when the root is not above 0 or there is no collection (the
  // previous rows stay); otherwise walks and answers true. A limit outside
  // 1..255 means 255.
  bool BuildDescendantList(std::int32_t root, std::int32_t generationLimit, bool allowRepeats);
  // Individuals expanded below the root in the last build.
  std::int32_t GetDescendantCount() const { return walked_; }
  // The row decoded; an all-zero row when out of range.
  WDesRow GetDesRow(std::int32_t row) const;

  std::int32_t GetRoot() const { return root_; }
  std::int32_t GetGenerationLimit() const { return limit_; }
  bool GetAllowRepeats() const { return allowRepeats_; }

private:
  void WalkDescendants(std::int32_t root);
  void AppendRow(const WDesRow& row);

  std::int32_t root_ = 0;
  WABSCollection* collection_ = nullptr;
  std::int32_t limit_ = MaxGenerationLimit;
  bool allowRepeats_ = true;
  std::int32_t walked_ = 0;
  std::unique_ptr<WBoolArray> repeatMarks_;
};
