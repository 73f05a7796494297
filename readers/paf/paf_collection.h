#pragma once
// The PAF 3, 4 and 5 readers: a collection over one mapped PAF database.
// The file is made of 8192-byte pages, each holding records of one type, in
// maps of 8192 pages; a record type and a 1-based record number lead to a
// file offset through the page counts and the page-type table of each map.
// Loading builds only the page directory, the RIN translation arrays and
// the list of deleted families; every record object reads its fields from
// the mapped bytes when asked. Every read is bounded by the file's size: a
// field past the end reads as zero, a text past the end as empty.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/collection.h"
#include "readers/read_only_mmf.h"

// Record types of the page-type table.
enum : int {
  PafTypeText = 1, PafTypeIndividual = 2, PafTypeMarriage = 3, PafTypeNote = 4, PafTypeChildLink = 5,
  PafTypeCitation = 6, PafTypeSource = 7, PafTypeRepository = 8, PafTypeFirstPage = 11, PafTypeEvent = 12,
  PafTypeEventType = 13, PafTypeCountsPage = 14, PafTypeExtension = 15, PafTypeSourceText = 19
};

// The page directory: for every map, the page numbers of each record type
// in ascending order (page 0, the page-type table itself, is never listed).
class WPAFBlockArray {
public:
  // count maps, each with empty lists for types 1..types.
  WPAFBlockArray(std::int32_t count, int types);
  std::int32_t Count() const { return static_cast<std::int32_t>(maps_.size()); }
  // Fills map m's lists from its 8192 page-type bytes.
  void BuildMapDirectory(std::int32_t m, const std::uint8_t* table);
  // The i-th (0-based) page of type t in map m; 0 past type t's own list,
  // for a map outside the directory, or for a type outside 1..types.
  std::int32_t PageOfType(std::int32_t m, int t, std::int32_t i) const;

private:
  int types_;
  std::vector<std::vector<std::vector<std::uint16_t>>> maps_;
};

class WPAFCollection : public WABSCollection {
public:
  // Maps the file read-only (its open errors pass to the caller).
  WPAFCollection(const std::string& fileName, int version);
  ~WPAFCollection() override;

  int Version() const { return version_; }
  bool IsPaf5() const { return version_ == 5; }
  std::int64_t FileSize() const { return size_; }

  // Bounded reads: a field that does not lie wholly in the file reads as 0.
  std::int32_t Read32(std::int64_t offset) const;
  std::int32_t Read16(std::int64_t offset) const; // signed
  std::uint8_t Read8(std::int64_t offset) const;
  // Up to size bytes or the first zero byte, stopping at the file's end.
  std::string ReadField(std::int64_t offset, std::int64_t size) const;
  // The text of a text record: at most 256 bytes from byte 13 of the record
  // whose id is its file offset; empty for 0, -1 and ids outside the file.
  std::string ReadText(std::int32_t id) const;
  // ANSEL (PAF 3, 4) or UTF-8 (PAF 5) to the viewer's character set.
  std::string Convert(const std::string& text) const;
  // The text of a text record, converted.
  std::string ConvertedText(std::int32_t id) const { return Convert(ReadText(id)); }

  // Record addresses: the file offset of a record, 0 when there is none
  // (id 0 or below, no such record, or a record that does not lie wholly
  // in the file).
  std::int64_t IndividualRecordOffset(std::int32_t rin) { return RecordOffset(PafTypeIndividual, rin); }
  std::int64_t MarriageRecordOffset(std::int32_t mrin) { return RecordOffset(PafTypeMarriage, mrin); }
  std::int64_t NoteRecordOffset(std::int32_t id) { return RecordOffset(PafTypeNote, id); }
  std::int64_t NotePieceOffset(std::int32_t id) { return NoteRecordOffset(id); }
  std::int64_t ChildLinkRecordOffset(std::int32_t id) { return RecordOffset(PafTypeChildLink, id); }
  std::int64_t SpouseFamilyRecordOffset(std::int32_t mrin) { return MarriageRecordOffset(mrin); }
  std::int64_t IndividualRecordOffsetAt(std::int32_t n) { return IndividualRecordOffset(IndexToRIN(n)); }
  std::int64_t SourceRecordOffset(std::int32_t id) { return RecordOffset(PafTypeSource, id); }
  std::int64_t RepositoryRecordOffset(std::int32_t id) { return RecordOffset(PafTypeRepository, id); }
  std::int64_t CitationRecordOffset(std::int32_t id) { return RecordOffset(PafTypeCitation, id); }
  std::int64_t EventRecordOffset(std::int32_t id) { return version_ == 3 ? 0 : RecordOffset(PafTypeEvent, id); }
  std::int64_t EventTypeRecordOffset(std::int32_t id) { return version_ == 3 ? 0 : RecordOffset(PafTypeEventType, id); }
  // PAF 4 only (0 otherwise).
  std::int64_t SourceTextRecordOffset(std::int32_t id) { return version_ == 4 ? RecordOffset(PafTypeSourceText, id) : 0; }
  std::int64_t IndividualExtensionOffset(std::int32_t rin) { return version_ == 4 ? RecordOffset(PafTypeExtension, rin) : 0; }
  // The ids of a citation chain from its first id: at most 99.
  std::vector<std::int32_t> ReadCitationChain(std::int32_t first);
  // Record size of a type in this version (0 when it has none).
  std::int32_t RecordSize(int type) const;

  // A family number that names no live family (deleted, or outside the count).
  bool IsDeletedMarriage(std::int32_t mrin) const;
  std::int32_t GetDeletedIndividualCount() const { return deletedIndividuals_; }
  std::int32_t GetDeletedMarriageCount() const { return deletedMarriages_; }

  std::string GetFileSizeText() override;
  bool CheckFileChanged() override { return file_->CheckChanged(); }
  std::string GetFileDateText() override;
  std::unique_ptr<WABSIndividual> GetIndividual(std::int32_t n) override;
  std::unique_ptr<WABSMarriage> GetMarriage(std::int32_t n) override;
  bool AppendIndividualLinks(std::int32_t i, std::vector<std::int32_t>& parentFamilies,
                             std::vector<std::int32_t>& spouseFamilies) override;
  bool AppendMarriageLinks(std::int32_t f, std::int32_t& husband, std::int32_t& wife,
                           std::vector<std::int32_t>& children) override;
  bool ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife) override;
  std::unique_ptr<WABSSubmitter> GetSubmitter() override;
  std::unique_ptr<WABSNote> GetNote(std::int32_t n) override;
  std::unique_ptr<WABSSource> GetSource(std::int32_t n) override;
  std::unique_ptr<WABSRepo> GetRepo(std::int32_t n) override;
  std::int32_t GetIndividualCount() override { return static_cast<std::int32_t>(indexToRin_.size()) - 1; }
  std::int32_t GetMarriageCount() override { return marriageCount_; }
  std::int32_t GetNoteCount() override { return noteCount_; }
  std::int32_t GetSourceCount() override { return sourceCount_; }
  std::vector<HeaderRec> GetHeaderInfo() override;
  std::string GetHeaderText() override { return {}; }
  std::string GetPlaceholderText() override { return "N/A/"; }
  std::int32_t IndexToRIN(std::int32_t individual) override;
  std::int32_t RINToIndex(std::int32_t record) override;
  bool Open() override;
  std::int32_t FindIndividualByID(const std::string& id) override;

protected:
  // The version's lookup of record n of type t (the offset is checked by
  // RecordOffset).
  virtual std::int64_t LocateRecord(int type, std::int32_t n) = 0;
  // The version's steps of Open before the RIN arrays are built.
  virtual void ReadLayout() = 0;
  std::int64_t RecordOffset(int type, std::int32_t n);
  // A header count clamped to 0 .. the records of that size the file can hold.
  std::int32_t ClampedCount(std::int64_t offset, int type) const;
  // The number of maps whose first byte lies in the file, at most limit.
  std::int32_t MapsInFile(std::int32_t limit) const;
  std::int64_t MapBase(std::int32_t m) const { return (std::int64_t(m) << 26) + (IsPaf5() ? 12288 : 4096); }
  // The 8192 page-type bytes of map m (pages past the file's end read 0).
  std::vector<std::uint8_t> PageTypeTable(std::int32_t m) const;

  std::unique_ptr<WPAFMMF> file_;
  std::string fileName_;
  const std::uint8_t* data_ = nullptr;
  std::int64_t size_ = 0;
  int version_;

private:
  void CountDeletedMarriages();
  void BuildIndexArrays();

  std::int32_t deletedIndividuals_ = 0;
  std::int32_t deletedMarriages_ = 0;
  std::int32_t marriageCount_ = 0;
  std::int32_t noteCount_ = 0;
  std::int32_t sourceCount_ = 0;
  // Element 0 unused.
  std::vector<std::int32_t> indexToRin_ = std::vector<std::int32_t>(1, 0);
  std::vector<std::int32_t> rinToIndex_ = std::vector<std::int32_t>(1, 0);
  std::vector<bool> deletedMarriage_;
};

// PAF 3 and 4 share the header layout.
class WPAF34Collection : public WPAFCollection {
public:
  using WPAFCollection::WPAFCollection;
};

// PAF 3: the page totals at 2048 and a scan of the page-type table.
class WPAF3Collection : public WPAF34Collection {
public:
  explicit WPAF3Collection(const std::string& fileName) : WPAF34Collection(fileName, 3) {}

protected:
  std::int64_t LocateRecord(int type, std::int32_t n) override;
  void ReadLayout() override;

private:
  // Page totals of types 1..10 of maps 0..101.
  std::array<std::array<std::int32_t, 10>, 102> totals_ {};
  std::unique_ptr<WPAFBlockArray> directory_;
};

// PAF 4 and 5: the page counts of every map and type, and the directory.
class WPAF45Collection : public WPAFCollection {
public:
  WPAF45Collection(const std::string& fileName, int version) : WPAFCollection(fileName, version) {}
  const WPAFBlockArray* GetBlockArray() const { return directory_.get(); }

protected:
  std::int64_t LocateRecord(int type, std::int32_t n) override;
  void ReadLayout() override;
  void BuildMapDirectories();
  // PAF 4: the counts page named at 1736; PAF 5: the block at 4096.
  void ReadPageCounts();

  std::array<std::int16_t, 4096> pageCounts_ {};
  std::unique_ptr<WPAFBlockArray> directory_;
};

class WPAF4Collection : public WPAF45Collection {
public:
  explicit WPAF4Collection(const std::string& fileName) : WPAF45Collection(fileName, 4) {}
};

class WPAF5Collection : public WPAF45Collection {
public:
  explicit WPAF5Collection(const std::string& fileName) : WPAF45Collection(fileName, 5) {}
};
