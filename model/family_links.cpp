#include "model/family_links.h"

#include "model/collection.h"
#include "model/date.h"
#include "platform/file_map.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Block layout (28 bytes, as the arrays store it): three slots of 8 bytes
// {id 32-bit, flag A, flag B, 2 bytes padding} and the 32-bit index of the
// next block, 0 for the last. Without flags (16 bytes) the slots are the
// 32-bit ids alone.
struct WLinkArray::Block {
  WLink Slots[LinksPerBlock];
  std::int32_t Next = 0;
};

namespace {

constexpr std::size_t FlagSlotBytes = 8;
constexpr std::size_t IDSlotBytes = 4;

void PutInt(unsigned char* at, std::int32_t value) { std::memcpy(at, &value, sizeof value); }

std::int32_t TakeInt(const unsigned char* at) {
  std::int32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Row layout (16 bytes): husband, wife, the only child or the first block
// of the child chain, and the child count with the flags in its top bit.
constexpr std::size_t HusbandOffset = 0;
constexpr std::size_t WifeOffset = 4;
constexpr std::size_t FirstBlockOffset = 8;
constexpr std::size_t CountOffset = 12;

constexpr std::uint8_t InBirthOrder = 0x02; // the row's flags
constexpr std::uint32_t CountFlagBit = 0x80000000u; // set: in birth order
constexpr std::uint32_t CountMask = 0x7FFFFFFFu;

// A chain of more blocks than this keeps a set of its ids.
constexpr std::int32_t IndexedChainBlocks = 8;
// A chain of more blocks than this has its last block remembered; a
// shorter one is walked, which costs no more than the look-up.
constexpr std::int32_t RememberedChainBlocks = 3;

} // namespace

std::vector<std::size_t> StableDateOrder(const std::vector<const WDate*>& dates) {
  return StableDateOrderBy(
      dates.size(), [&dates](std::size_t k) { return dates[k] != nullptr; },
      [&dates](std::size_t a, std::size_t b) { return dates[a]->CompareDate(dates[b]) > 0; });
}

// --- WLinkArray -------------------------------------------------------------------

// The link tables are filled whole by the loads that make them: their
// stores live in anonymous memory rather than temporary files.

WLinkArray::WLinkArray(std::int32_t expectedBlocks, bool withFlags)
    : WABSArrayIndex(WMMF::WAnonymous{}, withFlags ? BlockSize : FlaglessBlockSize, expectedBlocks), withFlags_(withFlags),
      slotBytes_(withFlags ? FlagSlotBytes : IDSlotBytes) {}

WLinkArray::~WLinkArray() = default;

bool WLinkArray::ReadBlock(std::int32_t index, Block& block) {
  const unsigned char* record = static_cast<const unsigned char*>(RecordAt(index));
  if (!record)
    return false;
  for (std::int32_t s = 0; s < LinksPerBlock; ++s) {
    const unsigned char* slot = record + slotBytes_ * static_cast<std::size_t>(s);
    block.Slots[s].ID = TakeInt(slot);
    block.Slots[s].FlagA = withFlags_ ? slot[4] : 0;
    block.Slots[s].FlagB = withFlags_ ? slot[5] : 0;
  }
  block.Next = TakeInt(record + slotBytes_ * LinksPerBlock);
  return true;
}

void WLinkArray::WriteBlock(std::int32_t index, const Block& block) {
  unsigned char record[BlockSize] = {};
  for (std::int32_t s = 0; s < LinksPerBlock; ++s) {
    unsigned char* slot = record + slotBytes_ * static_cast<std::size_t>(s);
    PutInt(slot, block.Slots[s].ID);
    if (withFlags_) {
      slot[4] = block.Slots[s].FlagA;
      slot[5] = block.Slots[s].FlagB;
    }
  }
  PutInt(record + slotBytes_ * LinksPerBlock, block.Next);
  PutRecord(index, record);
}

void WLinkArray::PutSlot(unsigned char* record, std::int32_t s, std::int32_t id, std::uint8_t flagA,
                         std::uint8_t flagB) const {
  unsigned char* slot = record + slotBytes_ * static_cast<std::size_t>(s);
  PutInt(slot, id);
  if (withFlags_) {
    slot[4] = flagA;
    slot[5] = flagB;
  }
}

std::int32_t WLinkArray::AddLinkBlock(std::int32_t id, std::uint8_t flagA, std::uint8_t flagB) {
  unsigned char record[BlockSize] = {};
  PutSlot(record, 0, id, flagA, flagB);
  return AddRecord(record);
}

bool WLinkArray::AddLink(std::int32_t firstBlock, bool allowDuplicates, std::uint8_t flagA,
                         std::uint8_t flagB, std::int32_t id) {
  if (id == 0)
    return false; // an id of 0 would read as a free slot
  // The blocks are read and written where they lie: an append touches the
  // chain's blocks and nothing else.
  unsigned char* record = RecordAt(firstBlock);
  if (!record || SlotID(record, 0) == 0)
    return false;
  // Most tables never hold a long chain without duplicates.
  auto ids = chainIDs_.empty() ? chainIDs_.end() : chainIDs_.find(firstBlock);
  if (!allowDuplicates && ids != chainIDs_.end() && ids->second.count(id))
    return false;

  // The last block: remembered for long chains (a chain of one block needs
  // no look-up), else found by a walk that also tests for the id. A chain
  // visits each block at most once; more steps mean a damaged chain.
  std::int32_t index = firstBlock;
  bool remembered = false;
  auto last = lastBlock_.end();
  if ((allowDuplicates || ids != chainIDs_.end()) && !lastBlock_.empty() && NextOf(record) != 0)
    last = lastBlock_.find(firstBlock);
  std::int32_t blocks = 0;
  if (last == lastBlock_.end()) {
    for (std::int32_t steps = Count();; --steps) {
      if (steps <= 0 || !(record = RecordAt(index)) || SlotID(record, 0) == 0)
        return false;
      ++blocks;
      if (!allowDuplicates)
        for (std::int32_t s = 0; s < LinksPerBlock; ++s) {
          const std::int32_t slot = SlotID(record, s);
          if (slot == 0)
            break;
          if (slot == id)
            return false;
        }
      const std::int32_t next = NextOf(record);
      if (next == 0)
        break;
      index = next;
    }
    if (!allowDuplicates && blocks > IndexedChainBlocks) {
      // A long chain: its ids answer the next duplicate tests at once.
      std::unordered_set<std::int32_t> set;
      for (std::int32_t at = firstBlock, k = 0; k < blocks; ++k) {
        const unsigned char* b = RecordAt(at);
        if (!b)
          break;
        for (std::int32_t s = 0; s < LinksPerBlock; ++s)
          if (const std::int32_t slot = SlotID(b, s))
            set.insert(slot);
        at = NextOf(b);
      }
      ids = chainIDs_.emplace(firstBlock, std::move(set)).first;
    }
  } else {
    index = last->second;
    record = RecordAt(index);
    if (!record || NextOf(record) != 0) {
      // Not the end any more (changed by other means): find it again.
      lastBlock_.erase(last);
      chainIDs_.erase(firstBlock);
      return AddLink(firstBlock, allowDuplicates, flagA, flagB, id);
    }
    remembered = true;
  }

  std::int32_t free = 0;
  while (free < LinksPerBlock && SlotID(record, free) != 0)
    ++free;
  if (free < LinksPerBlock) {
    PutSlot(record, free, id, flagA, flagB);
    MarkUnsorted();
  } else {
    // The append may move the store: the block is found again after it.
    const std::int32_t added = AddLinkBlock(id, flagA, flagB);
    PutInt(RecordAt(index) + slotBytes_ * LinksPerBlock, added);
    index = added;
    ++blocks;
  }
  if (remembered)
    last->second = index;
  else if (blocks > RememberedChainBlocks)
    lastBlock_[firstBlock] = index;
  if (ids != chainIDs_.end())
    ids->second.insert(id);
  return true;
}

std::int32_t WLinkArray::BlockOfLink(std::int32_t firstBlock, std::int32_t n) {
  if (n < 1)
    return 0;
  std::int32_t target = (n - 1) / LinksPerBlock;
  if (target >= Count())
    return 0;
  // Reading a chain in order goes on from where the last walk ended.
  std::int32_t index = firstBlock;
  std::int32_t step = 0;
  if (cursor_.First == firstBlock && cursor_.Step <= target && IsValidIndex(cursor_.Index)) {
    index = cursor_.Index;
    step = cursor_.Step;
  }
  for (; step < target; ++step) {
    Block block;
    if (!ReadBlock(index, block) || block.Next == 0)
      return 0;
    index = block.Next;
  }
  if (!IsValidIndex(index))
    return 0;
  cursor_ = Cursor{firstBlock, target, index};
  return index;
}

bool WLinkArray::GetLink(std::int32_t firstBlock, std::int32_t n, WLink& link) {
  Block block;
  const std::int32_t index = BlockOfLink(firstBlock, n);
  if (index == 0 || !ReadBlock(index, block))
    return false;
  const WLink& slot = block.Slots[(n - 1) % LinksPerBlock];
  if (slot.ID == 0)
    return false;
  link = slot;
  return true;
}

std::int32_t WLinkArray::GetLinkID(std::int32_t firstBlock, std::int32_t n) {
  WLink link;
  return GetLink(firstBlock, n, link) ? link.ID : 0;
}

bool WLinkArray::SetLink(std::int32_t firstBlock, std::int32_t n, std::uint8_t flagA,
                         std::uint8_t flagB, std::int32_t id) {
  Block block;
  const std::int32_t index = BlockOfLink(firstBlock, n);
  if (index == 0 || !ReadBlock(index, block))
    return false;
  WLink& slot = block.Slots[(n - 1) % LinksPerBlock];
  // Writing into a free slot would leave a gap before the chain's end, and
  // writing 0 would open one.
  if (slot.ID == 0 || id == 0)
    return false;
  slot = WLink{id, flagA, flagB};
  WriteBlock(index, block);
  chainIDs_.erase(firstBlock);
  return true;
}

void WLinkArray::ReplaceLink(std::int32_t firstBlock, std::int32_t oldID, std::uint8_t flagA,
                             std::uint8_t flagB, std::int32_t newID) {
  if (oldID == 0 || newID == 0)
    return;
  chainIDs_.erase(firstBlock);
  std::int32_t index = firstBlock;
  for (std::int32_t steps = Count(); steps > 0 && index != 0; --steps) {
    Block block;
    if (!ReadBlock(index, block) || block.Slots[0].ID == 0)
      return;
    for (WLink& slot : block.Slots) {
      if (slot.ID == oldID) {
        slot = WLink{newID, flagA, flagB};
        WriteBlock(index, block);
        return;
      }
    }
    index = block.Next;
  }
}

std::int32_t WLinkArray::FindLinkSlot(std::int32_t firstBlock, std::int32_t id) {
  if (id == 0)
    return 0;
  std::int32_t index = firstBlock;
  std::int32_t base = 0;
  for (std::int32_t steps = Count(); steps > 0 && index != 0; --steps) {
    Block block;
    if (!ReadBlock(index, block))
      return 0;
    for (std::int32_t s = 0; s < LinksPerBlock; ++s)
      if (block.Slots[s].ID == id)
        return base + s + 1;
    base += LinksPerBlock;
    index = block.Next;
  }
  return 0;
}

// --- WFamLinks --------------------------------------------------------------------

struct WFamLinks::Row {
  std::uint8_t Flags = 0;
  std::int32_t Husband = 0;
  std::int32_t Wife = 0;
  std::int32_t ChildCount = 0;
  std::int32_t FirstBlock = 0; // with one child, the child
};

// Children carry no flags.
WFamLinks::WFamLinks(std::int32_t families)
    : WABSArrayIndex(WMMF::WAnonymous{}, RowSize, families > 0 ? families : 0),
      Children(families > 0 ? families : 0, false) {
  if (families > 0)
    ExtendTo(families);
}

WFamLinks::~WFamLinks() = default;

void WFamLinks::TakeRowsNow() {
  if (Count() > 0) TakePagesForWriting(RecordAt(1), static_cast<std::size_t>(Count()) * RowSize);
}

bool WFamLinks::ReadRow(std::int32_t family, Row& row) {
  const unsigned char* record = static_cast<const unsigned char*>(RecordAt(family));
  if (!record)
    return false;
  row.Husband = TakeInt(record + HusbandOffset);
  row.Wife = TakeInt(record + WifeOffset);
  row.FirstBlock = TakeInt(record + FirstBlockOffset);
  const auto count = static_cast<std::uint32_t>(TakeInt(record + CountOffset));
  row.ChildCount = static_cast<std::int32_t>(count & CountMask);
  row.Flags = (count & CountFlagBit) ? InBirthOrder : 0;
  return true;
}

void WFamLinks::WriteRow(std::int32_t family, const Row& row) {
  unsigned char record[RowSize] = {};
  PutInt(record + HusbandOffset, row.Husband);
  PutInt(record + WifeOffset, row.Wife);
  PutInt(record + FirstBlockOffset, row.FirstBlock);
  const std::uint32_t count = (static_cast<std::uint32_t>(row.ChildCount) & CountMask) |
                              ((row.Flags & InBirthOrder) ? CountFlagBit : 0u);
  PutInt(record + CountOffset, static_cast<std::int32_t>(count));
  PutRecord(family, record);
}

std::int32_t WFamLinks::AddFamily() {
  unsigned char record[RowSize] = {};
  return AddRecord(record);
}

void WFamLinks::SetFamHusband(std::int32_t family, std::int32_t individual) { SetRowField(family, HusbandOffset, individual); }

void WFamLinks::SetFamWife(std::int32_t family, std::int32_t individual) { SetRowField(family, WifeOffset, individual); }

void WFamLinks::SetRowField(std::int32_t family, std::size_t offset, std::int32_t value) {
  if (unsigned char* record = RecordAt(family)) {
    PutInt(record + offset, value);
    MarkUnsorted();
  }
}

void WFamLinks::SetFamEventID(std::int32_t family, std::int32_t id) {
  if (!IsValidIndex(family) || (id == 0 && !eventIDs_))
    return;
  if (!eventIDs_)
    eventIDs_ = std::make_unique<WIntArray>("", Count());
  eventIDs_->ExtendTo(Count()); // families added since
  eventIDs_->SetInt(family, id);
}

std::int32_t WFamLinks::GetFamHusband(std::int32_t family) {
  Row row;
  return ReadRow(family, row) ? row.Husband : 0;
}

std::int32_t WFamLinks::GetFamWife(std::int32_t family) {
  Row row;
  return ReadRow(family, row) ? row.Wife : 0;
}

std::int32_t WFamLinks::GetFamEventID(std::int32_t family) {
  return eventIDs_ && IsValidIndex(family) ? eventIDs_->GetInt(family) : 0;
}

void WFamLinks::AddFamChild(std::int32_t family, std::int32_t individual) { AddChild(family, individual, false); }

void WFamLinks::AppendFamChild(std::int32_t family, std::int32_t individual) { AddChild(family, individual, true); }

void WFamLinks::AddChild(std::int32_t family, std::int32_t individual, bool knownNew) {
  // The row is changed where it lies (the children's chains live in a
  // store of their own, so their appends do not move it).
  unsigned char* record = RecordAt(family);
  if (individual == 0 || !record)
    return;
  // Any change puts the list out of birth order.
  std::uint32_t count = static_cast<std::uint32_t>(TakeInt(record + CountOffset)) & CountMask;
  std::int32_t firstBlock = TakeInt(record + FirstBlockOffset);
  if (count == 0) {
    firstBlock = individual;
    count = 1;
  } else if (count == 1) {
    // A second child: both go into a chain.
    if (knownNew || firstBlock != individual) {
      const std::int32_t first = Children.AddLinkBlock(firstBlock);
      if (Children.AddLink(first, knownNew, 0, 0, individual)) {
        firstBlock = first;
        count = 2;
      }
    }
  } else if (Children.AddLink(firstBlock, knownNew, 0, 0, individual)) {
    ++count;
  }
  PutInt(record + FirstBlockOffset, firstBlock);
  PutInt(record + CountOffset, static_cast<std::int32_t>(count & CountMask));
  MarkUnsorted();
}

std::int32_t WFamLinks::GetFamChildCount(std::int32_t family) {
  Row row;
  return ReadRow(family, row) ? row.ChildCount : 0;
}

std::int32_t WFamLinks::GetFamChild(std::int32_t family, std::int32_t n) {
  Row row;
  if (!ReadRow(family, row) || row.FirstBlock == 0 || n < 1 || n > row.ChildCount)
    return 0;
  return row.ChildCount == 1 ? row.FirstBlock : Children.GetLinkID(row.FirstBlock, n);
}

bool WFamLinks::FamChildrenSorted(std::int32_t family) {
  Row row;
  return ReadRow(family, row) && (row.Flags & InBirthOrder) != 0;
}

void WFamLinks::SortFamChildren(std::int32_t family, WABSCollection* collection) {
  Row row;
  if (!collection || !ReadRow(family, row) || row.ChildCount < 2 || row.FirstBlock == 0 ||
      (row.Flags & InBirthOrder) != 0)
    return;

  // Each child with its first birth event, which owns the date compared.
  struct Entry {
    std::int32_t Child = 0;
    std::unique_ptr<WABSVitEvent> Birth;
    WDate* Date() const {
      if (!Birth)
        return nullptr;
      WDate* date = Birth->GetEventDate();
      // A date without text is no date: such children go after the dated.
      return date && date->HasDate() ? date : nullptr;
    }
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(row.ChildCount));
  for (std::int32_t n = 1; n <= row.ChildCount; ++n) {
    Entry entry;
    entry.Child = Children.GetLinkID(row.FirstBlock, n);
    if (entry.Child == 0)
      break; // a chain shorter than its count: sort what is there
    if (std::unique_ptr<WABSIndividual> individual = collection->GetIndividual(entry.Child))
      entry.Birth = individual->GetVitalEvent(EventBirth, 1);
    entries.push_back(std::move(entry));
  }

  // Dated children ascend; equal dates and the undated keep the file's
  // order.
  std::vector<const WDate*> dates;
  dates.reserve(entries.size());
  for (const Entry& entry : entries)
    dates.push_back(entry.Date());
  const std::vector<std::size_t> order = StableDateOrder(dates);

  for (std::size_t k = 0; k < order.size(); ++k)
    Children.SetLink(row.FirstBlock, static_cast<std::int32_t>(k + 1), 0, 0, entries[order[k]].Child);
  row.Flags = static_cast<std::uint8_t>(row.Flags | InBirthOrder);
  WriteRow(family, row);
}
