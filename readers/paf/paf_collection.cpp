/*
 * Opens a mapped PAF database and turns record numbers into file offsets for the record objects it
 * hands out. Open reads the header's counts, has the version's ReadLayout build the page
 * directory, and then follows the two lists of deleted records, which already need that directory
 * to find their records. From then on a lookup goes through RecordOffset to the version's
 * LocateRecord, and the answer is checked against the file size. Individuals are renumbered
 * without gaps, so index and RIN can differ, while families keep their own numbers and a deleted
 * one answers null.
 */
#include "readers/paf/paf_collection.h"

#include <algorithm>
#include <cstring>

#include "model/host.h"
#include "model/text_utils.h"
#include "readers/file_date.h"
#include "readers/paf/paf_individual.h"
#include "readers/paf/paf_marriage.h"
#include "readers/paf/paf_records.h"

namespace {

// Citation lists keep at most this many ids.
constexpr std::size_t kMaxCitations = 99;

// Header offsets of the two layouts.
struct HeaderLayout {
  std::int64_t IndividualCount, FirstDeletedIndividual, MarriageCount, FirstDeletedMarriage, NoteCount, SourceCount;
};
constexpr HeaderLayout kHeader34 = {14, 26, 30, 38, 62, 86};
constexpr HeaderLayout kHeader5 = {22, 34, 130, 142, 150, 190};

// Both 0 and -1 end a chain or stand for no record.
bool IsLink(std::int32_t id) { return id != 0 && id != -1; }

} // namespace

// ------------------------------------------------------------ WPAFBlockArray

WPAFBlockArray::WPAFBlockArray(std::int32_t count, int types)
    : types_(types), maps_(static_cast<std::size_t>(std::max(count, 0)),
                           std::vector<std::vector<std::uint16_t>>(static_cast<std::size_t>(types))) {}

// Walks the pages upwards, so each list comes out ascending, the order in which LocateRecord
// counts pages. Starting at 1 leaves 0 free to mean "no page" in PageOfType. Types outside
// 1..types_ are dropped, among them the 0 of pages past the file's end.
void WPAFBlockArray::BuildMapDirectory(std::int32_t m, const std::uint8_t* table) {
  if (m < 0 || m >= Count()) return;
  auto& lists = maps_[static_cast<std::size_t>(m)];
  for (std::uint16_t p = 1; p < 8192; ++p) {
    int t = table[p];
    if (t >= 1 && t <= types_) lists[static_cast<std::size_t>(t - 1)].push_back(p);
  }
}

std::int32_t WPAFBlockArray::PageOfType(std::int32_t m, int t, std::int32_t i) const {
  if (m < 0 || m >= Count() || t < 1 || t > types_ || i < 0) return 0;
  const auto& list = maps_[static_cast<std::size_t>(m)][static_cast<std::size_t>(t - 1)];
  return static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0;
}

// ------------------------------------------------------------ WPAFCollection

WPAFCollection::WPAFCollection(const std::string& fileName, int version)
    : file_(std::make_unique<WPAFMMF>(fileName)), fileName_(fileName), version_(version) {
  FileKind = FileKindPAF;
  // Points into memory that file_ holds, so file_ must stay in place as long as data_ is read.
  data_ = file_->GetMemory();
  size_ = file_->GetSize();
}

WPAFCollection::~WPAFCollection() = default;

std::int32_t WPAFCollection::Read32(std::int64_t offset) const {
  if (offset < 0 || offset + 4 > size_) return 0;
  // Little-endian, put together byte by byte, so the offset needs no alignment. Widening to
  // unsigned first keeps the shift by 24 out of the sign bit of an int.
  std::uint32_t v = std::uint32_t(data_[offset]) | std::uint32_t(data_[offset + 1]) << 8 |
                    std::uint32_t(data_[offset + 2]) << 16 | std::uint32_t(data_[offset + 3]) << 24;
  return static_cast<std::int32_t>(v);
}

std::int32_t WPAFCollection::Read16(std::int64_t offset) const {
  if (offset < 0 || offset + 2 > size_) return 0;
  // The cast to a signed 16-bit value comes before the widening, so the bytes FF FF give -1 and
  // not 65535.
  return static_cast<std::int16_t>(std::uint16_t(data_[offset] | data_[offset + 1] << 8));
}

std::uint8_t WPAFCollection::Read8(std::int64_t offset) const {
  return offset < 0 || offset >= size_ ? 0 : data_[offset];
}

std::string WPAFCollection::ReadField(std::int64_t offset, std::int64_t size) const {
  if (offset < 0 || offset >= size_ || size <= 0) return {};
  std::int64_t end = std::min(offset + size, size_);
  const auto* start = data_ + offset;
  const void* zero = std::memchr(start, 0, static_cast<std::size_t>(end - offset));
  std::size_t length = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - start)
                            : static_cast<std::size_t>(end - offset);
  return std::string(reinterpret_cast<const char*>(start), length);
}

std::string WPAFCollection::ReadText(std::int32_t id) const {
  if (id <= 0) return {};
  // Widened before the addition, so an id close to the 32-bit limit cannot overflow; ReadField
  // then finds it outside the file.
  return ReadField(std::int64_t(id) + 13, 256);
}

std::string WPAFCollection::Convert(const std::string& text) const {
  return IsPaf5() ? Utf8ToAnsi(text) : AnselToAnsi(text);
}

std::int32_t WPAFCollection::RecordSize(int type) const {
  struct Row {
    int Type, V3, V4, V5;
  };
  // A size of 0 means the version has no such type, and RecordOffset then answers 0 without a
  // lookup.
  static const Row kRows[] = {{PafTypeIndividual, 298, 298, 221}, {PafTypeMarriage, 110, 110, 106},
                              {PafTypeNote, 256, 256, 256},       {PafTypeChildLink, 39, 39, 46},
                              {PafTypeCitation, 127, 127, 145},   {PafTypeSource, 479, 479, 507},
                              {PafTypeRepository, 299, 299, 497}, {PafTypeEvent, 0, 84, 59},
                              {PafTypeEventType, 0, 60, 143},     {PafTypeExtension, 0, 96, 0},
                              {PafTypeSourceText, 0, 40, 0}};
  for (const Row& r : kRows)
    if (r.Type == type) return version_ == 3 ? r.V3 : version_ == 4 ? r.V4 : r.V5;
  return 0;
}

// The one way to LocateRecord. Rejecting size 0 here matters, because both versions of
// LocateRecord divide by the record size.
std::int64_t WPAFCollection::RecordOffset(int type, std::int32_t n) {
  std::int32_t size = RecordSize(type);
  if (n <= 0 || size == 0 || !data_) return 0;
  std::int64_t offset = LocateRecord(type, n);
  // The whole record must fit, so a caller holding a nonzero offset can read any of its fields
  // inside the file.
  if (offset <= 0 || offset + size > size_) return 0;
  return offset;
}

std::vector<std::int32_t> WPAFCollection::ReadCitationChain(std::int32_t first) {
  std::vector<std::int32_t> ids;
  // Where a citation record keeps the id of the next one.
  std::int64_t next = IsPaf5() ? 120 : 115;
  // The 99-id cap also ends a chain that leads back on itself.
  for (std::int32_t a = first; IsLink(a) && ids.size() < kMaxCitations;) {
    std::int64_t offset = CitationRecordOffset(a);
    // An id without a record ends the chain and is not itself listed.
    if (!offset) break;
    ids.push_back(a);
    a = Read32(offset + next);
  }
  return ids;
}

std::int32_t WPAFCollection::ClampedCount(std::int64_t offset, int type) const {
  std::int64_t count = Read32(offset);
  // A damaged header cannot ask for huge arrays: in a file of 1,000,000 bytes a PAF 4 individual
  // count is cut to 1,000,000 / 298 = 3355. The max keeps a type of size 0 from dividing by zero.
  std::int64_t room = size_ / std::max(RecordSize(type), 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(count, 0, room));
}

std::int32_t WPAFCollection::MapsInFile(std::int32_t limit) const {
  std::int32_t maps = 0;
  while (maps < limit && MapBase(maps) < size_) ++maps;
  return maps;
}

std::vector<std::uint8_t> WPAFCollection::PageTypeTable(std::int32_t m) const {
  std::vector<std::uint8_t> table(8192, 0);
  std::int64_t base = MapBase(m);
  if (base < size_) {
    std::int64_t n = std::min<std::int64_t>(8192, size_ - base);
    std::memcpy(table.data(), data_ + base, static_cast<std::size_t>(n));
  }
  return table;
}

// The order matters: ReadLayout must come before the two deleted lists are followed, since finding
// their records needs the page directory, and marriageCount_ must be set before
// CountDeletedMarriages sizes its marks by it.
bool WPAFCollection::Open() {
  if (!file_) return false;
  const HeaderLayout& h = IsPaf5() ? kHeader5 : kHeader34;
  marriageCount_ = ClampedCount(h.MarriageCount, PafTypeMarriage);
  noteCount_ = ClampedCount(h.NoteCount, PafTypeNote);
  sourceCount_ = ClampedCount(h.SourceCount, PafTypeSource);
  // Each walk over the file ends at a zero link, which is what a cut file
  // reads as from the cut on: a cut ends them, and the caller's check of
  // the file tells the change.
  EnterLoadPhase("layout");
  ReadLayout();
  EnterLoadPhase("deleted records");
  CountDeletedMarriages();
  BuildIndexArrays();
  return true;
}

void WPAFCollection::CountDeletedMarriages() {
  deletedMarriages_ = 0;
  deletedMarriage_.assign(static_cast<std::size_t>(marriageCount_) + 1, false);
  // A deleted record holds the number of the next deleted one, at byte 0 in PAF 5 and at byte 1 in
  // PAF 3 and 4.
  std::int64_t next = IsPaf5() ? 0 : 1;
  std::int32_t m = Read32(IsPaf5() ? kHeader5.FirstDeletedMarriage : kHeader34.FirstDeletedMarriage);
  // Only family numbers of the count are marked, each once, so a list that
  // leads back on itself ends.
  while (IsLink(m) && m > 0 && m <= marriageCount_ && !deletedMarriage_[static_cast<std::size_t>(m)]) {
    // Marked before the record is looked up, so a family whose record cannot be found still counts
    // as deleted.
    deletedMarriage_[static_cast<std::size_t>(m)] = true;
    ++deletedMarriages_;
    std::int64_t offset = MarriageRecordOffset(m);
    if (!offset) break;
    m = Read32(offset + next);
  }
}

// Numbers the live individuals 1, 2, 3 and so on in RIN order. With 5 records of which RINs 2 and
// 4 are deleted, indexToRin_ becomes 0, 1, 3, 5 and rinToIndex_ becomes 0, 1, -1, 2, -1, 3.
void WPAFCollection::BuildIndexArrays() {
  const HeaderLayout& h = IsPaf5() ? kHeader5 : kHeader34;
  std::int32_t count = ClampedCount(h.IndividualCount, PafTypeIndividual);
  rinToIndex_.assign(static_cast<std::size_t>(count) + 1, 0);
  deletedIndividuals_ = 0;
  std::int64_t next = IsPaf5() ? 0 : 1;
  for (std::int32_t r = Read32(h.FirstDeletedIndividual);
       IsLink(r) && r >= 1 && r <= count && rinToIndex_[static_cast<std::size_t>(r)] != -1;) {
    // The -1 serves twice: it stops a list that leads back on itself, and it stays in the table as
    // the mark of a deleted RIN.
    rinToIndex_[static_cast<std::size_t>(r)] = -1;
    ++deletedIndividuals_;
    std::int64_t offset = IndividualRecordOffset(r);
    if (!offset) break;
    r = Read32(offset + next);
  }
  // Each deleted RIN was counted once, so this is exactly the room the loop below fills.
  // GetIndividualCount is derived from this size.
  indexToRin_.assign(static_cast<std::size_t>(count - deletedIndividuals_) + 1, 0);
  std::int32_t b = 0;
  for (std::int32_t i = 1; i <= count; ++i) {
    // Lets the host handle its messages during a long load.
    if (i % 1000 == 0) Host().PumpMessages();
    if (rinToIndex_[static_cast<std::size_t>(i)] == -1) continue;
    ++b;
    indexToRin_[static_cast<std::size_t>(b)] = i;
    rinToIndex_[static_cast<std::size_t>(i)] = b;
  }
}

bool WPAFCollection::IsDeletedMarriage(std::int32_t mrin) const {
  // The range tests must come first: they keep the index inside the marks, also before Open, when
  // the marks are empty and the count is 0.
  return mrin < 1 || mrin > marriageCount_ || deletedMarriage_[static_cast<std::size_t>(mrin)];
}

std::int32_t WPAFCollection::IndexToRIN(std::int32_t individual) {
  if (individual < 1 || individual > GetIndividualCount()) return 0;
  return indexToRin_[static_cast<std::size_t>(individual)];
}

// Answers -1 for a deleted RIN and 0 for one outside the table, so callers should test for a value
// above 0.
std::int32_t WPAFCollection::RINToIndex(std::int32_t record) {
  if (record <= 0 || record >= static_cast<std::int32_t>(rinToIndex_.size())) return 0;
  return rinToIndex_[static_cast<std::size_t>(record)];
}

std::int32_t WPAFCollection::FindIndividualByID(const std::string& id) {
  // At most ten characters, sign included, so the 64-bit value cannot overflow in the loop.
  if (id.empty() || id.size() > 10) return 0;
  std::int64_t value = 0;
  std::size_t i = id[0] == '-' || id[0] == '+' ? 1 : 0;
  if (i == id.size()) return 0;
  for (; i < id.size(); ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    value = value * 10 + (id[i] - '0');
  }
  // "+12" looks up RIN 12, while "-12", "0" and "2147483648" find nothing. The upper limit
  // protects the cast to 32 bits.
  if (id[0] == '-' || value <= 0 || value > 0x7FFFFFFF) return 0;
  std::int32_t index = RINToIndex(static_cast<std::int32_t>(value));
  return index > 0 ? index : 0;
}

std::string WPAFCollection::GetFileSizeText() { return FormatThousands(size_); }

std::string WPAFCollection::GetFileDateText() { return FileDateText(fileName_); }

std::unique_ptr<WABSIndividual> WPAFCollection::GetIndividual(std::int32_t n) {
  if (n < 1 || n > GetIndividualCount()) return nullptr;
  std::int32_t rin = IndexToRIN(n);
  // A live individual whose record cannot be located still gets an object, with offset 0.
  return std::make_unique<WPAFIndividual>(*this, IndividualRecordOffset(rin), rin);
}

// Here n is the family's own number, not a gapless index. GetMarriageCount includes deleted
// families, so a loop up to it must expect null.
std::unique_ptr<WABSMarriage> WPAFCollection::GetMarriage(std::int32_t n) {
  if (IsDeletedMarriage(n)) return nullptr;
  return std::make_unique<WPAFMarriage>(*this, MarriageRecordOffset(n), n);
}

// Collects the links straight from the record, without making an individual object.
bool WPAFCollection::AppendIndividualLinks(std::int32_t i, std::vector<std::int32_t>& parentFamilies,
                                           std::vector<std::int32_t>& spouseFamilies) {
  if (i < 1 || i > GetIndividualCount()) return false;
  std::int32_t rin = IndexToRIN(i);
  WPAFIndividual::AppendFamiliesOf(*this, IndividualRecordOffset(rin), rin, parentFamilies, spouseFamilies);
  return true;
}

bool WPAFCollection::AppendMarriageLinks(std::int32_t f, std::int32_t& husband, std::int32_t& wife,
                                         std::vector<std::int32_t>& children) {
  if (IsDeletedMarriage(f)) return false;
  WPAFMarriage::AppendMembersOf(*this, MarriageRecordOffset(f), husband, wife, children);
  return true;
}

bool WPAFCollection::ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife) {
  if (IsDeletedMarriage(f)) return false;
  WPAFMarriage::ReadCoupleOf(*this, MarriageRecordOffset(f), husband, wife);
  return true;
}

std::unique_ptr<WABSSubmitter> WPAFCollection::GetSubmitter() { return std::make_unique<WPAFSubmitter>(*this); }

std::unique_ptr<WABSNote> WPAFCollection::GetNote(std::int32_t n) {
  if (n < 1 || n > noteCount_) return nullptr;
  return MakePafNote(*this, n);
}

std::unique_ptr<WABSSource> WPAFCollection::GetSource(std::int32_t n) {
  if (n < 1 || n > sourceCount_) return nullptr;
  return std::make_unique<WPAFSource>(*this, n);
}

std::unique_ptr<WABSRepo> WPAFCollection::GetRepo(std::int32_t n) {
  // No count of repositories is kept, so finding the record takes the place of a range test.
  if (n <= 0 || !RepositoryRecordOffset(n)) return nullptr;
  return std::make_unique<WPAFRepo>(*this, n);
}

std::vector<HeaderRec> WPAFCollection::GetHeaderInfo() {
  std::vector<HeaderRec> rows;
  if (!data_) return rows;
  auto add = [&](const std::string& label, const std::string& value) { rows.push_back({label, Convert(value), {}}); };
  // Only the byte 1 reads as "Yes"; any other value, or a byte past the file's end, gives "No".
  auto yesNo = [&](const std::string& label, std::int64_t at) { add(label, Read8(at) == 1 ? "Yes" : "No"); };
  add("Source", "PAF");
  add("Oldest Version", ReadField(4, 4));
  // PAF 5 stops here, as the offsets further down belong to the PAF 3 and 4 header.
  if (IsPaf5()) {
    add("Version", ReadField(0, 4));
    add("Deleted Individuals", std::to_string(deletedIndividuals_));
    add("Deleted Marriages", std::to_string(deletedMarriages_));
    return rows;
  }
  add("Version", ReadField(8, 4));
  add("Title", ReadField(1664, 64));
  std::string identifier;
  switch (Read8(275)) {
  case 'A': identifier = "AFN"; break;
  case 'I': identifier = "ID"; break;
  case 'N': identifier = "None"; break;
  case 'R': identifier = "RIN/MRIN"; break;
  // Any other letter leaves the value empty, but the row is still added.
  default: break;
  }
  add("Print Identifier", identifier);
  add("Deleted Individuals", std::to_string(deletedIndividuals_));
  add("Deleted Marriages", std::to_string(deletedMarriages_));
  yesNo("Verify names", 272);
  yesNo("Exact Match", 273);
  yesNo("Display LDS", 274);
  yesNo("Force Uppercase", 276);
  yesNo("Auto Cap", 277);
  return rows;
}

// ----------------------------------------------------------- WPAF3Collection

void WPAF3Collection::ReadLayout() {
  // Ten 16-bit totals per map, 20 bytes apart: type 2 of map 3 is at 2048 + 60 + 2 = 2110.
  for (std::int32_t m = 0; m < 102; ++m)
    for (int t = 0; t < 10; ++t) totals_[static_cast<std::size_t>(m)][static_cast<std::size_t>(t)] = Read16(2048 + 20 * m + 2 * t);
  // Totals are read for all 102 maps, but only maps that start inside the file get a directory;
  // PageOfType answers 0 for the others.
  std::int32_t maps = MapsInFile(102);
  directory_ = std::make_unique<WPAFBlockArray>(maps, 10);
  for (std::int32_t m = 0; m < maps; ++m) directory_->BuildMapDirectory(m, PageTypeTable(m).data());
}

std::int64_t WPAF3Collection::LocateRecord(int type, std::int32_t n) {
  if (type < 1 || type > 10 || !directory_) return 0;
  // Records do not cross pages, so q is the number that fit on one. For individuals q = 8192 / 298
  // = 27, and record 30 gives z = 29, e = 1 and slot 2: the third record on the second page of
  // that type.
  std::int64_t s = RecordSize(type), q = 8192 / s, z = std::int64_t(n) - 1, e = z / q;
  std::int64_t sum = 0;
  for (std::int32_t m = 0; m < 102; ++m) {
    // A negative total counts as none, so it cannot lower the running sum.
    std::int64_t total = std::max(totals_[static_cast<std::size_t>(m)][static_cast<std::size_t>(type - 1)], 0);
    sum += total;
    if (sum > e) {
      // Turns the page index over the whole file into one within this map. With totals 3 and 5 and
      // e = 4, the second map is chosen and wanted is 4 - 3 = 1, its second page.
      std::int64_t wanted = e - (sum - total);
      std::int32_t page = directory_->PageOfType(m, type, static_cast<std::int32_t>(wanted));
      if (page < 1 || page > 8191) return 0;
      return MapBase(m) + std::int64_t(page) * 8192 + s * (z % q);
    }
  }
  return 0;
}

// ---------------------------------------------------------- WPAF4/5Collection

void WPAF45Collection::ReadLayout() {
  BuildMapDirectories();
  ReadPageCounts();
}

void WPAF45Collection::BuildMapDirectories() {
  std::int32_t limit = IsPaf5() ? 31 : 102;
  // The header's map count is trusted only up to the maps that start inside the file.
  std::int32_t count = std::clamp(Read32(IsPaf5() ? 18 : 190), 0, MapsInFile(limit));
  // The number of types must agree with the row width LocateRecord uses for pageCounts_: 32 in PAF
  // 5, 40 in PAF 4.
  directory_ = std::make_unique<WPAFBlockArray>(count, IsPaf5() ? 32 : 40);
  for (std::int32_t m = 0; m < count; ++m) {
    // The first byte of a map is the type of page 0, the table itself, so it has to be
    // PafTypeFirstPage.
    if (Read8(MapBase(m)) != PafTypeFirstPage) {
      // The later maps keep empty directories: their records are not found.
      Host().ShowMessage("Problem with first Block");
      break;
    }
    directory_->BuildMapDirectory(m, PageTypeTable(m).data());
  }
}

void WPAF45Collection::ReadPageCounts() {
  // When the counts page is rejected below, the counts stay 0 and LocateRecord finds no record,
  // though Open still succeeds.
  pageCounts_.fill(0);
  std::int64_t at = 4096;
  if (!IsPaf5()) {
    std::int32_t h = Read32(1736);
    // Pages are numbered from 1 here. For h = 5, g is 4: its type byte is at 4096 + 4 = 4100 and
    // the page starts at 4 * 8192 + 4096 = 36864.
    std::int64_t g = std::int64_t(h) - 1;
    std::int32_t map = static_cast<std::int32_t>(g / 8192);
    // The tests run left to right, so a type byte is read only once h and map are in range.
    bool valid = h > 0 && map < 102 && Read8(MapBase(map) + g % 8192) == PafTypeCountsPage;
    if (!valid) {
      Host().ShowMessage("Invalid PAF 4 File");
      return;
    }
    at = g * 8192 + 4096;
  }
  for (std::size_t i = 0; i < pageCounts_.size(); ++i) pageCounts_[i] = static_cast<std::int16_t>(Read16(at + 2 * std::int64_t(i)));
  if (!IsPaf5()) {
    // The header's page totals are a floor for the counts of types 1..10.
    for (std::int32_t m = 0; m < 102; ++m)
      for (int t = 1; t <= 10; ++t) {
        std::int32_t total = Read16(2048 + 20 * m + 2 * (t - 1));
        auto& count = pageCounts_[static_cast<std::size_t>(m * 40 + t - 1)];
        if (total > count) count = static_cast<std::int16_t>(total);
      }
  }
}

std::int64_t WPAF45Collection::LocateRecord(int type, std::int32_t n) {
  int types = IsPaf5() ? 32 : 40;
  std::int32_t maps = IsPaf5() ? 31 : 102;
  if (type < 1 || type > types || !directory_) return 0;
  std::int64_t s = RecordSize(type), q = 8192 / s, sum = 0;
  for (std::int32_t m = 0; m < maps; ++m) {
    // The records this map can hold for the type: its pages times the records per page, with a
    // negative count taken as none.
    std::int64_t c = q * std::max<std::int16_t>(pageCounts_[static_cast<std::size_t>(m * types + type - 1)], 0);
    if (sum + c >= n) {
      // The record's 1-based number within this map. For PAF 5 individuals q = 37; with 2 pages in
      // map 0, record 80 is past its 74, so in map 1 local is 6: first page, slot 5, byte 5 * 221
      // = 1105.
      std::int64_t local = n - sum;
      std::int32_t page = directory_->PageOfType(m, type, static_cast<std::int32_t>((local - 1) / q));
      // 0 means the directory lists fewer pages of the type than the counts promise; the record
      // then does not exist for the caller.
      if (page < 1 || page > 8191) return 0;
      return MapBase(m) + std::int64_t(page) * 8192 + s * ((local - 1) % q);
    }
    sum += c;
  }
  return 0;
}
