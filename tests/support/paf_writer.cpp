/*
 * Assembles a synthetic PAF database in memory. Text goes straight into 8192-byte page images, so
 * its file offset is fixed when it is added, while other records wait in per-type lists and stay
 * editable. Build then assigns a page to everything, sizes the file, and writes header fields,
 * page tables, counts and contents. Text ids hold only because Build places the text pages first
 * in map 0. RecordOffset relies on the placement that the last Build left behind.
 */
#include "tests/support/paf_writer.h"

#include <cstring>
#include <stdexcept>

namespace qmtest {

// A write past the end is dropped, so the wider writers built on this one may store only their
// leading bytes there.
void Put8(Bytes& b, std::size_t at, std::uint8_t v) {
  if (at < b.size()) b[at] = v;
}

void Put16(Bytes& b, std::size_t at, std::int32_t v) {
  Put8(b, at, static_cast<std::uint8_t>(v & 0xFF));
  Put8(b, at + 1, static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// The unsigned copy lets negative values be split by shifts into their two's complement bytes,
// lowest first.
void Put32(Bytes& b, std::size_t at, std::int32_t v) {
  auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) Put8(b, at + static_cast<std::size_t>(i), static_cast<std::uint8_t>(u >> (8 * i)));
}

// Text that fills the whole field gets no terminating zero; "300" in a field of 4 does.
void PutField(Bytes& b, std::size_t at, const std::string& text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) Put8(b, at + i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
}

// Bytes past the end of the buffer read as zero.
std::int32_t Get32(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i)
    if (at + static_cast<std::size_t>(i) < b.size()) u |= std::uint32_t(b[at + static_cast<std::size_t>(i)]) << (8 * i);
  return static_cast<std::int32_t>(u);
}

PafWriter::PafWriter(int version) : version_(version), header_(4096, 0) {
  if (version != 3 && version != 4 && version != 5) throw std::invalid_argument("PAF version 3, 4 or 5");
}

int PafWriter::RecordSize(int type) const {
  struct Row {
    int type, v3, v4, v5;
  };
  static const Row rows[] = {{PafText, 269, 0, 0},         {PafIndividual, 298, 298, 221}, {PafMarriage, 110, 110, 106},
                             {PafNotePiece, 256, 256, 256}, {PafChildLink, 39, 39, 46},     {PafCitation, 127, 127, 145},
                             {PafSource, 479, 479, 507},    {PafRepository, 299, 299, 497}, {PafEvent, 0, 84, 59},
                             {PafEventType, 0, 60, 143},    {PafExtension, 0, 96, 0},       {PafSourceText, 0, 40, 0}};
  for (const Row& r : rows)
    if (r.type == type) return version_ == 3 ? r.v3 : version_ == 4 ? r.v4 : r.v5;
  return 0;
}

std::int32_t PafWriter::AddText(const std::string& text) {
  Bytes rec(13, 0);
  rec.insert(rec.end(), text.begin(), text.end());
  rec.push_back(0);
  if (rec.size() > 8192) throw std::invalid_argument("text record longer than a page");
  // A record never straddles two pages. textFill_ starts at 8192, so the very first text also
  // opens a page here.
  if (textFill_ + rec.size() > 8192) {
    textPages_.emplace_back(8192, 0);
    textFill_ = 0;
  }
  if (textPages_.size() > 8000) throw std::length_error("too many text pages for map 0");
  std::memcpy(textPages_.back().data() + textFill_, rec.data(), rec.size());
  // The page count, not the index, is the page number, because page 0 of the map is the type
  // table. In PAF 5 the first text gets 12288 + 8192 + 0 = 20480.
  std::int64_t id = Base() + std::int64_t(textPages_.size()) * 8192 + std::int64_t(textFill_);
  textFill_ += rec.size();
  return static_cast<std::int32_t>(id);
}

// The two extra characters reserve the length field at 13 and 14, giving 15 bytes of fields, the
// text and its zero.
std::int32_t PafWriter::AddNameRecord(std::int32_t next, std::uint8_t kind, const std::string& text) {
  // Built as a text record whose first 15 bytes are then filled in.
  std::int32_t id = AddText(std::string(text.size() + 2, 'x'));
  // Reverses the id arithmetic of AddText: in PAF 5, id 20480 gives index 0 and offset 0.
  std::size_t page = static_cast<std::size_t>((id - Base()) / 8192 - 1);
  std::size_t at = static_cast<std::size_t>((id - Base()) % 8192);
  Bytes& p = textPages_[page];
  Put32(p, at, next);
  Put8(p, at + 12, kind);
  Put16(p, at + 13, static_cast<std::int32_t>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i) p[at + 15 + i] = static_cast<std::uint8_t>(text[i]);
  p[at + 15 + text.size()] = 0;
  return id;
}

// Lets a record link to one added later, whose id was not yet known, or back to an earlier one to
// form a loop.
void PafWriter::SetNameNext(std::int32_t id, std::int32_t next) {
  std::size_t page = static_cast<std::size_t>((id - Base()) / 8192 - 1);
  Put32(textPages_.at(page), static_cast<std::size_t>((id - Base()) % 8192), next);
}

std::int32_t PafWriter::AddRecord(int type) {
  if (!RecordSize(type)) throw std::invalid_argument("no such record type in this version");
  records_[type].emplace_back(static_cast<std::size_t>(RecordSize(type)), 0);
  return static_cast<std::int32_t>(records_[type].size());
}

// Adding another record of the same type may move the list's storage, so fetch the reference again
// afterwards. A number out of range throws.
Bytes& PafWriter::Record(int type, std::int32_t n) { return records_.at(type).at(static_cast<std::size_t>(n - 1)); }

std::int32_t PafWriter::Count(int type) const {
  auto it = records_.find(type);
  return it == records_.end() ? 0 : static_cast<std::int32_t>(it->second.size());
}

Bytes PafWriter::Build() {
  // Page plan: map 0 holds the text pages, then each type's pages in type
  // order, then (PAF 4) the counts page; map 1 the spilled pages.
  pagesOf_.clear();
  // Both start at 1 because page 0 of each map is its type table.
  std::array<int, 2> used = {1, 1}; // next free page of each map
  std::map<int, std::array<int, 2>> pageCount;
  std::vector<std::pair<Placed, int>> typeOfPage; // (where, type)
  auto place = [&](int map, int type) {
    Placed p{map, used[static_cast<std::size_t>(map)]++};
    if (p.Page > 8191) throw std::length_error("map full");
    typeOfPage.push_back({p, type});
    pageCount[type][static_cast<std::size_t>(map)]++;
    return p;
  };
  for (std::size_t i = 0; i < textPages_.size(); ++i) place(0, PafText);
  for (auto& [type, recs] : records_) {
    // Rounds up to whole pages: PAF 5 individuals fit 8192 / 221 = 37 to a page, so 38 of them
    // need 2.
    int pages = static_cast<int>((recs.size() + static_cast<std::size_t>(PerPage(type)) - 1) / static_cast<std::size_t>(PerPage(type)));
    // Capped so that asking for more pages than exist moves them all.
    int spill = spill_.count(type) ? std::min(spill_[type], pages) : 0;
    for (int k = 0; k < pages; ++k) pagesOf_[type].push_back(place(k >= pages - spill ? 1 : 0, type));
  }
  Placed counts{};
  if (version_ == 4) {
    counts = place(0, PafCountsPage);
    countsPage_ = counts.Page;
  }
  int maps = used[1] > 1 ? 2 : 1;
  int lastMap = maps - 1;
  // The file ends after the last used page of the last map. With a second map, the first takes its
  // full 8192 pages, 64 MiB, mostly zeros.
  Bytes file(static_cast<std::size_t>(MapBase(lastMap) + std::int64_t(used[static_cast<std::size_t>(lastMap)]) * 8192), 0);
  // Copied first so that the generated fields below overwrite whatever the caller put there.
  std::memcpy(file.data(), header_.data(), header_.size());
  auto pageStart = [&](const Placed& p) { return static_cast<std::size_t>(MapBase(p.Map) + std::int64_t(p.Page) * 8192); };

  // Version texts and the map count.
  if (version_ == 5) {
    PutField(file, 0, "5.2", 4);
    PutField(file, 4, "500", 4);
    PutField(file, 8, "PAF", 4);
    Put32(file, 18, maps);
  } else {
    PutField(file, 4, "300", 4);
    PutField(file, 8, version_ == 3 ? "300" : "400", 4);
    if (version_ == 4) Put32(file, 190, maps);
  }
  // Page-type tables.
  for (int m = 0; m < maps; ++m)
    if (version_ != 3) file[static_cast<std::size_t>(MapBase(m))] = PafFirstPage;
  for (auto& [p, type] : typeOfPage) file[static_cast<std::size_t>(MapBase(p.Map)) + static_cast<std::size_t>(p.Page)] = static_cast<std::uint8_t>(type);
  // Page totals (PAF 3 and 4), the counts page (PAF 4), the counts block (PAF 5).
  for (auto& [type, byMap] : pageCount)
    for (int m = 0; m < maps; ++m) {
      int n = byMap[static_cast<std::size_t>(m)];
      // One 16-bit total per type, 20 bytes per map: type 3 in map 1 lands at 2048 + 20 + 4 =
      // 2072.
      if (version_ != 5 && type >= 1 && type <= 10) Put16(file, 2048 + 20 * static_cast<std::size_t>(m) + 2 * static_cast<std::size_t>(type - 1), n);
      if (version_ == 4 && type <= 40) Put16(file, pageStart(counts) + 2 * static_cast<std::size_t>(m * 40 + type - 1), n);
      if (version_ == 5 && type <= 32) Put16(file, 4096 + 2 * static_cast<std::size_t>(m * 32 + type - 1), n);
    }
  // The header field holds one more than the page number CountsPage returns.
  if (version_ == 4) Put32(file, 1736, counts.Page + 1);
  // Contents.
  for (std::size_t i = 0; i < textPages_.size(); ++i)
    std::memcpy(file.data() + pageStart(Placed{0, static_cast<int>(i) + 1}), textPages_[i].data(), 8192);
  for (auto& [type, recs] : records_) {
    std::size_t size = static_cast<std::size_t>(RecordSize(type));
    for (std::size_t n = 0; n < recs.size(); ++n) {
      // Pages were listed in record order, so the quotient picks the page and the remainder the
      // slot.
      const Placed& p = pagesOf_[type][n / static_cast<std::size_t>(PerPage(type))];
      std::memcpy(file.data() + pageStart(p) + size * (n % static_cast<std::size_t>(PerPage(type))), recs[n].data(), size);
    }
  }
  return file;
}

std::int64_t PafWriter::RecordOffset(int type, std::int32_t n) const {
  auto it = pagesOf_.find(type);
  // Zero means no such record; it cannot be a real offset, since records lie beyond the header.
  // Count is live but the placement is not, so build again after adding records.
  if (it == pagesOf_.end() || n < 1 || n > Count(type)) return 0;
  std::size_t z = static_cast<std::size_t>(n - 1);
  const Placed& p = it->second[z / static_cast<std::size_t>(PerPage(type))];
  return MapBase(p.Map) + std::int64_t(p.Page) * 8192 + std::int64_t(RecordSize(type)) * std::int64_t(z % static_cast<std::size_t>(PerPage(type)));
}

} // namespace qmtest
