#pragma once
// Family link tables, built by the readers whose files keep no ready-made
// family records (GEDCOM, TMG) while they load.
//
// WLinkArray holds variable-length lists of links as chains of blocks of
// three links each; a chain is named by the index of its first block. Links
// are numbered 1, 2, 3 in the first block, 4, 5, 6 in the second, and so
// on; the free slots of a chain are only at its end.
//
// WFamLinks is one row per family (husband, wife, children, child count):
// an only child sits in the row itself, more children in a chain; a
// reader's event id per family is kept beside the rows once one is set.
// The children are put in birth order the first time they are asked for in
// order.
//
// Quiet bounds throughout: out-of-range numbers give 0 or false and writes
// to them are ignored. Every chain walk is bounded by the number of blocks,
// so a damaged chain cannot loop.
#include "model/record_arrays.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class WABSCollection;
class WDate;

// The order that puts dated entries first, ascending by CompareDate, and
// the undated ones after them; entries whose dates compare equal, and the
// undated ones among themselves, keep the order they had (a stable order,
// whatever the date comparison answers). Answers the entries' positions in
// their new order. Used for children by birth and spouse families by
// marriage.
std::vector<std::size_t> StableDateOrder(const std::vector<const WDate*>& dates);
// The same order of n entries whose dates are given by two questions:
// dated(k), whether entry k has a date, and later(a, b), whether dated
// entry a's date compares after dated entry b's (CompareDate > 0).
template <typename Dated, typename Later>
std::vector<std::size_t> StableDateOrderBy(std::size_t n, Dated&& dated, Later&& later) {
  // Entry b goes before entry a that stands earlier only when b is dated and
  // a is not, or a compares later than b: the exchanges of a selection by
  // dates, made stable. A merge sort keeps to that rule with any comparison.
  auto before = [&](std::size_t b, std::size_t a) { return dated(b) && (!dated(a) || later(a, b)); };
  std::vector<std::size_t> order(n), merged(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = lo + width < n ? lo + width : n;
      const std::size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      std::size_t a = lo, b = mid, out = lo;
      while (a < mid && b < hi) merged[out++] = before(order[b], order[a]) ? order[b++] : order[a++];
      while (a < mid) merged[out++] = order[a++];
      while (b < hi) merged[out++] = order[b++];
    }
    order.swap(merged);
  }
  return order;
}

// One link: an id (0 marks a free slot) and two flag bytes.
struct WLink {
  std::int32_t ID = 0;
  std::uint8_t FlagA = 0;
  std::uint8_t FlagB = 0;
};

class WLinkArray : public WABSArrayIndex {
public:
  static constexpr std::int32_t LinksPerBlock = 3;
  // Bytes of a block with the links' flags, and without them.
  static constexpr std::int32_t BlockSize = 28;
  static constexpr std::int32_t FlaglessBlockSize = 16;

  // Without flags, the links keep only their ids (their flags read as 0 and
  // flags given are dropped), in blocks of FlaglessBlockSize.
  explicit WLinkArray(std::int32_t expectedBlocks = 0, bool withFlags = true);
  ~WLinkArray() override;

  // A new block holding the link in slot 1; returns its index.
  std::int32_t AddLinkBlock(std::int32_t id, std::uint8_t flagA = 0, std::uint8_t flagB = 0);
  // Appends the link to the chain: false when the chain is empty (its first
  // slot is free) or, without duplicates, when the id is already there.
  bool AddLink(std::int32_t firstBlock, bool allowDuplicates, std::uint8_t flagA,
               std::uint8_t flagB, std::int32_t id);
  // The id of link n; 0 when the chain is shorter.
  std::int32_t GetLinkID(std::int32_t firstBlock, std::int32_t n);
  // Link n; false when the chain has no such link.
  bool GetLink(std::int32_t firstBlock, std::int32_t n, WLink& link);
  // Overwrites link n; false when the chain has no such link.
  bool SetLink(std::int32_t firstBlock, std::int32_t n, std::uint8_t flagA, std::uint8_t flagB,
               std::int32_t id);
  // Overwrites the first link whose id is oldID.
  void ReplaceLink(std::int32_t firstBlock, std::int32_t oldID, std::uint8_t flagA,
                   std::uint8_t flagB, std::int32_t newID);
  // The number of the first link holding the id, 0 when absent.
  std::int32_t FindLinkSlot(std::int32_t firstBlock, std::int32_t id);

private:
  struct Block;
  bool ReadBlock(std::int32_t index, Block& block);
  // Slot s's id and the next block's index, in a block's bytes.
  std::int32_t SlotID(const unsigned char* record, std::int32_t s) const {
    std::int32_t id;
    std::memcpy(&id, record + slotBytes_ * static_cast<std::size_t>(s), sizeof id);
    return id;
  }
  std::int32_t NextOf(const unsigned char* record) const { return SlotID(record, LinksPerBlock); }
  void PutSlot(unsigned char* record, std::int32_t s, std::int32_t id, std::uint8_t flagA, std::uint8_t flagB) const;
  void WriteBlock(std::int32_t index, const Block& block);
  // The index of the block that holds link n, 0 when the chain is shorter.
  std::int32_t BlockOfLink(std::int32_t firstBlock, std::int32_t n);

  bool withFlags_ = true;
  std::size_t slotBytes_ = 8;

  // What keeps a long chain linear to build and to read in order. They
  // follow what this class writes; bytes written into the records by other
  // means are not seen by them (the walks stay bounded all the same).
  // The last block of each chain of more than a few blocks, by first block.
  std::unordered_map<std::int32_t, std::int32_t> lastBlock_;
  // The ids of each long chain, by first block, for the duplicate test.
  std::unordered_map<std::int32_t, std::unordered_set<std::int32_t>> chainIDs_;
  // Where the last walk ended: block number Step (0 = the first block) of
  // the chain that starts at First is the block at Index.
  struct Cursor {
    std::int32_t First = 0;
    std::int32_t Step = 0;
    std::int32_t Index = 0;
  } cursor_;
};

class WFamLinks : public WABSArrayIndex {
public:
  static constexpr std::int32_t RowSize = 16;

  // One zero row per family.
  explicit WFamLinks(std::int32_t families);
  ~WFamLinks() override;

  // Appends a zero row; returns its family number.
  std::int32_t AddFamily();
  void SetFamHusband(std::int32_t family, std::int32_t individual);
  void SetFamWife(std::int32_t family, std::int32_t individual);
  void SetFamEventID(std::int32_t family, std::int32_t id);
  std::int32_t GetFamHusband(std::int32_t family);
  std::int32_t GetFamWife(std::int32_t family);
  std::int32_t GetFamEventID(std::int32_t family);
  // Adds a child once (a child already listed, and individual 0, are
  // ignored) and marks the list as no longer in birth order.
  void AddFamChild(std::int32_t family, std::int32_t individual);
  // AddFamChild for a child the caller knows is not listed yet (a load that
  // keeps each child's parent families beside it): no search of the list.
  void AppendFamChild(std::int32_t family, std::int32_t individual);
  std::int32_t GetFamChildCount(std::int32_t family);
  // Takes the memory of every row now, for a load that will write them all
  // (cheaper than taking it page by page as rows are used).
  void TakeRowsNow();
  // Brings the family's row into the cache ahead of a change to it.
  void Prefetch(std::int32_t family) const {
    if (const std::uint8_t* row = RecordAt(family)) __builtin_prefetch(row, 1);
  }
  std::int32_t GetFamChild(std::int32_t family, std::int32_t n);
  // Puts the children in birth order (undated births last), once until the
  // next AddFamChild. Nothing without a collection.
  void SortFamChildren(std::int32_t family, WABSCollection* collection);
  // The list is in birth order.
  bool FamChildrenSorted(std::int32_t family);

private:
  struct Row;
  bool ReadRow(std::int32_t family, Row& row);
  void AddChild(std::int32_t family, std::int32_t individual, bool knownNew);
  void WriteRow(std::int32_t family, const Row& row);
  // Writes one 32-bit field of the row where it lies.
  void SetRowField(std::int32_t family, std::size_t offset, std::int32_t value);

  WLinkArray Children;
  // The event ids, made by the first one set.
  std::unique_ptr<WIntArray> eventIDs_;
};
