#pragma once
// Writes PAF 3, 4 and 5 databases byte for byte: a 4096-byte header, (PAF 5)
// the page-counts block, and maps of 8192 pages of 8192 bytes whose page 0
// is the page-type table. Records are added by type and number and edited
// in place before Build; text records are packed into pages of their own
// and addressed by their file offset, known as soon as they are added.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace qmtest {

// Record types of the page-type table.
enum : int {
  PafText = 1, PafIndividual = 2, PafMarriage = 3, PafNotePiece = 4, PafChildLink = 5, PafCitation = 6,
  PafSource = 7, PafRepository = 8, PafFirstPage = 11, PafEvent = 12, PafEventType = 13, PafCountsPage = 14,
  PafExtension = 15, PafSourceText = 19
};

void Put8(Bytes& b, std::size_t at, std::uint8_t v);
void Put16(Bytes& b, std::size_t at, std::int32_t v);
void Put32(Bytes& b, std::size_t at, std::int32_t v);
// The text's bytes (cut to size) and zeros up to size.
void PutField(Bytes& b, std::size_t at, const std::string& text, std::size_t size);
std::int32_t Get32(const Bytes& b, std::size_t at);

class PafWriter {
public:
  explicit PafWriter(int version); // 3, 4 or 5
  int Version() const { return version_; }
  // Record size of a type in this version, 0 when the version has none.
  int RecordSize(int type) const;
  int PerPage(int type) const { return RecordSize(type) ? 8192 / RecordSize(type) : 0; }
  std::int64_t Base() const { return version_ == 5 ? 12288 : 4096; }

  // The 4096 header bytes; Build writes the version texts, the map count,
  // the page totals and counts, and (PAF 4) the counts-page field over it.
  Bytes& Header() { return header_; }

  // A text record (13 zero bytes, the text, a zero); returns its id.
  std::int32_t AddText(const std::string& text);
  // A PAF 5 name-or-identifier record: next at 0, kind at 12, length at 13,
  // text from 15.
  std::int32_t AddNameRecord(std::int32_t next, std::uint8_t kind, const std::string& text);
  // Rewrites the next-record field of a name-or-identifier record.
  void SetNameNext(std::int32_t id, std::int32_t next);

  // A zero-filled record; returns its number (1-based).
  std::int32_t AddRecord(int type);
  Bytes& Record(int type, std::int32_t n);
  std::int32_t Count(int type) const;
  // The last `pages` pages of the type go to map 1 instead of map 0.
  void PutLastPagesInSecondMap(int type, int pages) { spill_[type] = pages; }

  Bytes Build();
  // After Build: the file offset of record n of a type; of map m.
  std::int64_t RecordOffset(int type, std::int32_t n) const;
  std::int64_t MapBase(int m) const { return (std::int64_t(m) << 26) + Base(); }
  // After Build (PAF 4): the global page number of the counts page.
  std::int32_t CountsPage() const { return countsPage_; }

private:
  struct Placed {
    int Map = 0;
    int Page = 0;
  };
  int version_;
  Bytes header_;
  std::vector<Bytes> textPages_;
  std::size_t textFill_ = 8192;
  std::map<int, std::vector<Bytes>> records_;
  std::map<int, int> spill_;
  std::map<int, std::vector<Placed>> pagesOf_;
  std::int32_t countsPage_ = 0;
};

} // namespace qmtest
