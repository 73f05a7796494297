#pragma once
// For every individual of a collection, the families in which the individual
// is a child (parent families) and those in which it is a spouse. The first
// link of each kind sits in the individual's fixed row (most people have one
// of each); further links go to chained overflow blocks.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/individual.h"

class WABSCollection;

class WIndLinks {
public:
  // Rows 1..individuals, all empty.
  explicit WIndLinks(std::int32_t individuals);

  // Individual numbers outside 1..n are ignored. True when the link was
  // added (false for a duplicate refused, family 0 or an individual out of
  // range).
  bool LinkParentFamily(std::int32_t individual, bool allowDuplicates, std::int32_t family,
                        std::uint8_t fatherRelation, std::uint8_t motherRelation);
  void LinkSpouseFamily(std::int32_t individual, std::int32_t family);

  std::int32_t ParentFamilyCount(std::int32_t individual) const;
  std::int32_t SpouseFamilyCount(std::int32_t individual) const;
  // Family of the k-th link (1-based), 0 when out of range.
  std::int32_t ParentFamilyAt(std::int32_t individual, std::int32_t k) const;
  std::int32_t SpouseFamilyAt(std::int32_t individual, std::int32_t k) const;
  bool ParentFamilyLinkAt(std::int32_t individual, std::int32_t k, std::int32_t& family,
                          std::uint8_t& fatherRelation, std::uint8_t& motherRelation) const;
  // Orders every individual's spouse families by marriage date (undated
  // ones last, equal dates and undated ones in the order they had), once
  // per individual; at most the first 512 are ordered. With partsFirst, for
  // a collection that reads a date's parts without a date object, each
  // date is asked for by its parts first, and a plain one (no qualifier,
  // one part) is compared by them alone.
  void SortSpouseFamilies(WABSCollection& collection, bool partsFirst = false);

  std::int32_t Count() const { return count_; }
  // Takes the memory of every row now, for a file whose rows will nearly
  // all be written (cheaper than taking it page by page as rows are used).
  void TakeRowsNow();
  // Brings the individual's row into the cache ahead of a change to it.
  void Prefetch(std::int32_t individual) const {
    if (individual >= 1 && individual <= Count()) __builtin_prefetch(&rows_[individual - 1], 1);
  }

private:
  struct Link {
    std::int32_t Family = 0;
    std::int32_t Next = 0;   // index + 1 of the next link of the chain, 0 last
    std::int32_t Length = 0; // in a chain's first link: the links of the chain
    std::uint8_t Father = 0;
    std::uint8_t Mother = 0;
  };
  // A row is all most individuals need: their counts follow from the first
  // links and the lengths of the chains, so that a million rows stay small.
  struct Row {
    std::int32_t FirstParent = 0;    // 0 when none
    std::int32_t FirstSpouse = 0;    // 0 when none
    std::int32_t ParentOverflow = 0; // index + 1 in links_, 0 none
    std::int32_t SpouseOverflow = 0;
    std::uint8_t Flags = 0; // bit 1: spouse families ordered
    std::uint8_t FatherRelation = 0;
    std::uint8_t MotherRelation = 0;
  };
  std::int32_t ParentCountOf(const Row& r) const { return r.FirstParent ? 1 + ChainLength(r.ParentOverflow) : 0; }
  std::int32_t SpouseCountOf(const Row& r) const { return r.FirstSpouse ? 1 + ChainLength(r.SpouseOverflow) : 0; }
  std::int32_t ChainLength(std::int32_t head) const { return head ? links_[static_cast<size_t>(head) - 1].Length : 0; }
  Row* RowOf(std::int32_t individual);
  const Row* RowOf(std::int32_t individual) const;
  // Appends to a chain unless (without duplicates) the family is in it.
  bool AddToChain(std::int32_t& head, bool allowDuplicates, std::int32_t family, std::uint8_t f, std::uint8_t m);
  const Link* ChainAt(std::int32_t head, std::int32_t k) const;
  Link* ChainAt(std::int32_t head, std::int32_t k);

  // The rows come zeroed from the allocator (all-zero bytes are an empty
  // row), so a large table takes its pages as rows are first used, or all
  // at once through TakeRowsNow.
  struct FreeRows {
    void operator()(Row* rows) const { std::free(rows); }
  };
  std::unique_ptr<Row[], FreeRows> rows_;
  std::int32_t count_ = 0;
  std::vector<Link> links_;
  // What keeps a long chain linear to build and to read in order: the last
  // link of each long chain (a short one is walked), the families of each long chain (for
  // the duplicate test), and where the last walk of a chain ended.
  std::unordered_map<std::int32_t, std::int32_t> lastLink_;
  std::unordered_map<std::int32_t, std::unordered_set<std::int32_t>> chainFamilies_;
  struct Cursor {
    std::int32_t Head = 0;
    std::int32_t K = 0;
    std::int32_t At = 0;
  };
  mutable Cursor cursor_;
};

class WFamLinks;

// What the record objects of a reader built on these tables give: an
// individual's parent and spouse families (appended; nothing without
// tables), and a family's husband, wife and children in order.
void AppendLinksOf(const WIndLinks* links, std::int32_t individual, std::vector<std::int32_t>& parentFamilies,
                   std::vector<std::int32_t>& spouseFamilies);
void AppendMembersOf(WFamLinks* links, std::int32_t family, std::int32_t& husband, std::int32_t& wife,
                     std::vector<std::int32_t>& children);

// An individual whose collection keeps its family links in a WIndLinks
// table: the parent and spouse family accessors read that table, quietly 0
// while it is not built yet.
class WLinkedIndividual : public WABSIndividual {
public:
  using WABSIndividual::WABSIndividual;

  std::int32_t GetParentFamilyCount() override;
  std::int32_t GetParentFamily(std::int32_t n) override;
  std::int32_t GetSpouseFamilyCount() override;
  std::int32_t GetSpouseFamily(std::int32_t n) override;
  bool HasNoParents() override { return GetParentFamilyCount() == 0; }
  bool HasNoSpouseFamily() override { return GetSpouseFamilyCount() == 0; }

protected:
  // The collection's table, null before it is built.
  virtual const WIndLinks* Links() = 0;
};
