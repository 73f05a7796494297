#pragma once
// The GEDCOM reader: a collection over one mapped GEDCOM file. Loading does
// not parse records; it finds where every labelled level-0 record starts,
// indexes those positions and labels by record type, and builds the family
// links. Every record object is bound to a remembered position and reads the
// text from there on demand.
#include <array>
#include <deque>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/collection.h"
#include "platform/file_map.h"
#include "readers/gedcom/ged_labels.h"
#include "readers/gedcom/ged_text.h"
#include "readers/offset_index.h"

class WFamLinks;
class WIndLinks;

// The per-individual entry the individual record fills on its first visit
// (tag distances from the record's start); all zero until then. The record's
// offset is in the individuals' offset index.
struct WGEDIndEntry {
  std::uint16_t Name = 0, AFN = 0, Note = 0, Birt = 0, Chr = 0, Deat = 0, Buri = 0, Chan = 0, Bapl = 0,
                Endl = 0, Slgc = 0;
  char Sex = 'U';
  std::uint8_t Flags = 0;
};
// Entry flags.
enum : std::uint8_t {
  GedEntryFilled = 1u << 0,     // the tag distances are filled
  GedEntryManyNotes = 1u << 1,  // more than one level-1 NOTE line
  GedEntryFarLines = 1u << 2,   // a line lies too far for a distance: walk the record
  GedEntryAnyNote = 1u << 3,    // a NOTE or SNOTE line at some level of the record
  GedEntryAnySource = 1u << 4,  // a SOUR line at some level of the record
  GedEntryOtherEvents = 1u << 5, // a level-1 line of one of the other events' tags
  GedEntryCustomID = 1u << 6,   // a level-1 REFN line
  // The first of the other events has a value of its own, not a pointer,
  // and no note line beneath it: that value is its note, so the individual
  // has a note without its object being asked.
  GedEntrySureNote = 1u << 7,
};

// The entries of all individuals, made as zero records once the scan has
// counted them: an entry's page is taken only when one of its individuals is
// visited.
class WGEDIndIndex : public WABSArrayIndex {
public:
  explicit WGEDIndIndex(std::int32_t capacity = 0);
  // Raises EIndexError for n outside 1..Count(). The entry lives in the
  // array's store: it stays valid while no entry is added.
  WGEDIndEntry& GetIndividualEntry(std::int32_t n);
};

// The lines of a family record that its questions start from, found on the
// family's first visit and kept for every later one, so that asking about
// the parents of each of a family's many children does not walk the
// family's many lines again each time. Offsets from the start of the data,
// 0 for none.
struct WGEDFamScan {
  bool Scanned = false;
  std::int32_t Marr = 0, Slgs = 0, Note = 0;
  std::int32_t FirstCitation = 0; // index into the collection's citation offsets
  std::int32_t CitationCount = 0;
};

// Offsets of lines from the start of the data, ascending, kept as the
// distance from the one before (two bytes for most, six for a distance of
// 65,535 bytes or more): the link lines of a million individuals in a few
// megabytes.
class WGEDLineList {
public:
  void Reserve(std::size_t lines) { steps_.reserve(lines); }
  void Clear() {
    Steps().swap(steps_);
    last_ = 0;
  }
  void Add(std::uint32_t offset) {
    const std::uint32_t step = offset - last_;
    last_ = offset;
    if (step < kFar) {
      steps_.push_back(static_cast<std::uint16_t>(step));
    } else {
      steps_.push_back(kFar);
      steps_.push_back(static_cast<std::uint16_t>(offset));
      steps_.push_back(static_cast<std::uint16_t>(offset >> 16));
    }
  }
  // visit(offset) for every line in order; stops when visit answers false.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    std::uint32_t offset = 0;
    for (size_t k = 0, n = steps_.size(); k < n; ++k) {
      if (steps_[k] != kFar) {
        offset += steps_[k];
      } else if (k + 2 < n) {
        offset = static_cast<std::uint32_t>(steps_[k + 1]) | static_cast<std::uint32_t>(steps_[k + 2]) << 16;
        k += 2;
      } else {
        return;
      }
      if (!visit(offset)) return;
    }
  }

private:
  static constexpr std::uint16_t kFar = 0xFFFF;
  using Steps = std::vector<std::uint16_t, WLargeTableAllocator<std::uint16_t>>;
  Steps steps_;
  std::uint32_t last_ = 0;
};

// Seconds of each phase of the last load, for the load benchmark.
struct WGEDLoadPhases {
  double Scan = 0;            // the level-0 lines found and indexed
  double Labels = 0;          // the label tables made ready for lookups
  double IndividualLinks = 0; // FAMC and FAMS lines of every individual
  double FamilyLinks = 0;     // HUSB, WIFE and CHIL lines of every family
  // The link lines whose labels the link passes read (all of them, unless
  // the load was cancelled or the file changed under it).
  std::int64_t LinkLinesRead = 0;
};

// Record types, the order of the eight index pairs.
enum : int {
  GedTypeIndividual = 1, GedTypeFamily = 2, GedTypeNote = 3, GedTypeSource = 4, GedTypeOther = 5,
  GedTypeSubmission = 6, GedTypeRepo = 7, GedTypeObject = 8
};

class WGEDCollection : public WABSCollection {
public:
  // Maps the file read-only; its open errors pass to the caller.
  explicit WGEDCollection(const std::string& fileName);
  // Over a text held in memory (tests, extracted payloads).
  static std::unique_ptr<WGEDCollection> FromText(std::string_view text);
  ~WGEDCollection() override;

  std::string GetFileSizeText() override;
  // Once the file changed, every record reads as missing: its offsets point
  // into text that is no longer the file's (and whose scans would run to
  // the end of the blanked view for every line).
  bool CheckFileChanged() override {
    if (text_ && text_->CheckChanged()) fileChanged_ = true;
    return fileChanged_;
  }
  std::string GetFileDateText() override;
  void AfterOpen() override;
  std::unique_ptr<WABSIndividual> GetIndividual(std::int32_t n) override;
  std::unique_ptr<WABSMarriage> GetMarriage(std::int32_t n) override;
  // The link tables read directly, as the record objects read them.
  bool AppendIndividualLinks(std::int32_t i, std::vector<std::int32_t>& parentFamilies,
                             std::vector<std::int32_t>& spouseFamilies) override;
  bool ReadLinkedFamily(std::int32_t i, std::int32_t spouseFamily, std::int32_t& family) override;
  bool AppendMarriageLinks(std::int32_t f, std::int32_t& husband, std::int32_t& wife,
                           std::vector<std::int32_t>& children) override;
  // From the family record's lines, without a family object.
  bool ReadMarriageDate(std::int32_t f, WDate& date) override;
  void PrefetchMarriageDate(std::int32_t f) const override;
  // From the event line the individual's first visit found.
  bool ReadVitalDate(std::int32_t i, std::int32_t type, WDate& date) override;
  // The same, the common forms of a date read without a date object.
  bool ReadMarriageDateParts(std::int32_t f, WDateParts& parts) override;
  bool ReadVitalDateParts(std::int32_t i, std::int32_t type, WDateParts& parts) override;
  bool ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife) override;
  // Every number of the file's individuals has its object.
  bool HasIndividual(std::int32_t n) override { return n >= 1 && n <= GetIndividualCount(); }
  // From the record's level-0 line, without an individual object.
  std::string GetIndividualIDOf(std::int32_t n) override;
  // From the lines the individual's first visit found, without an
  // individual object.
  std::string GetIndividualTextOf(std::int32_t n, IndividualText which) override;
  // The full name and "Last, First" written from the NAME line where it
  // lies, when that line's value is plain ASCII and no line below it holds
  // a part of the name.
  void AppendIndividualTextOf(std::int32_t n, IndividualText which, std::string& text) override;
  // From the event line the individual's first visit found, and from the
  // family's MARR line, without record objects.
  std::string GetVitalPlaceTextOf(std::int32_t i, std::int32_t type) override;
  std::string GetMarriagePlaceTextOf(std::int32_t f) override;
  // The ID of the record at a level-0 line (its label without the first
  // letter), as the individual object gives it; empty for null.
  std::string RecordID(const char* record) const;
  // From the flags of the individual's first visit and the spouse
  // families' scans.
  bool MayHaveNoteOrSource(std::int32_t i, bool notes) override;
  // From the flags of the individual's first visit.
  bool SurelyHasNote(std::int32_t i) override;
  // From the lines of the individual's first visit; GEDCOM records have no
  // create date.
  bool MayHavePart(std::int32_t i, Part part) override;
  // From the family's scan, which its object reads its sealing from.
  bool MayHaveSealing(std::int32_t f) override;
  bool MayHaveSealings() override;
  // GEDCOM individuals have no witness records.
  bool MayHaveWitnesses() override { return false; }
  std::unique_ptr<WABSSubmitter> GetSubmitter() override;
  std::unique_ptr<WABSNote> GetNote(std::int32_t n) override;
  std::unique_ptr<WABSSource> GetSource(std::int32_t n) override;
  std::unique_ptr<WABSRepo> GetRepo(std::int32_t n) override;
  std::int32_t GetIndividualCount() override { return RecordCount(GedTypeIndividual); }
  std::int32_t GetMarriageCount() override { return RecordCount(GedTypeFamily); }
  std::int32_t GetNoteCount() override { return RecordCount(GedTypeNote); }
  std::int32_t GetSourceCount() override { return RecordCount(GedTypeSource); }
  std::vector<HeaderRec> GetHeaderInfo() override;
  std::string GetHeaderText() override;
  std::string GetPlaceholderText() override { return "N/A"; }
  bool Open() override;
  std::int32_t FindIndividualByID(const std::string& id) override { return Find(GedTypeIndividual, id); }
  std::int32_t FindMarriageByID(const std::string& id) override { return Find(GedTypeFamily, id); }
  std::int32_t FindNoteByID(const std::string& id) override { return Find(GedTypeNote, id); }
  std::int32_t FindSourceByID(const std::string& id) override { return Find(GedTypeSource, id); }
  std::int32_t FindRepoByID(const std::string& id) override { return Find(GedTypeRepo, id); }
  std::string GetRecordBytes(WRecordKind kind, std::int32_t n) override;
  WRecordRefs GetRecordRefs(WRecordKind kind, std::int32_t n) override;
  std::int32_t GetRepoCount() override { return RecordCount(GedTypeRepo); }
  std::int32_t GetObjectCount() override { return RecordCount(GedTypeObject); }

  // Text converted by the file's character set (ANSEL, UTF-8, code page
  // 437 or the file's ANSI code page).
  std::string ConvertText(const std::string& text) const;
  const WGEDTextMMF& Text() const { return *text_; }
  WIndLinks* GetIndividualLinks() { return indLinks_.get(); }
  WFamLinks* GetFamilyLinks() { return famLinks_.get(); }
  // Record count and position of record n of a type (null outside 1..count).
  std::int32_t RecordCount(int type) const;
  const char* RecordPosition(int type, std::int32_t n) const;
  // The start of the HEAD record, or null.
  const char* HeaderPosition() const { return header_; }
  // The scanned lines of family n's record (scanned on first use); null
  // outside 1..count. Its citations are FamilyCitation(scan, 0 ..).
  const WGEDFamScan* FamilyScan(std::int32_t n);
  const char* FamilyCitation(const WGEDFamScan& scan, std::int32_t k) const;
  // The line whose value is the date of a family's marriage event line
  // (the first DATE among its sub-lines, wherever it stands), or null.
  const char* MarriageDateLine(const char* marr) const;
  const char* AtOffset(std::int32_t offset) const {
    return offset && !fileChanged_ && !text_->KnownChanged() ? text_->TextStart() + offset : nullptr;
  }
  const WGEDLoadPhases& LoadPhases() const { return phases_; }
  // The lines of an individual whose record holds one of its frequent lines
  // too far down for its entry's distances, kept on the first visit so that
  // later visits need not walk the record again: offsets from the start of
  // the data, 0 for none: name, AFN value, note, birth, christening, death,
  // burial, change, LDS baptism, endowment, sealing to parents.
  using WGEDFarLines = std::array<std::int32_t, 11>;
  const WGEDFarLines* FarLines(std::int32_t individual) const;
  void KeepFarLines(std::int32_t individual, const WGEDFarLines& lines) { farLines_[individual] = lines; }

private:
  WGEDCollection() = default;
  std::int32_t Find(int type, const std::string& id) const;
  // The submitter record the header names, or null.
  const char* SubmitterPosition() const;
  const char* RecordOfKind(WRecordKind kind, std::int32_t n) const;
  void Scan();
  // Family f's marriage event line as its object finds it, or null.
  const char* MarriageLineOf(std::int32_t f);
  // The DATE line of family f's marriage event (MarriageDateLine), or null.
  const char* MarriageDateLineOf(std::int32_t f) { return MarriageDateLine(MarriageLineOf(f)); }
  // The line of individual i's first vital event of a type: 1 with the
  // line, -1 when there is none, 0 when the entry cannot tell (the record
  // not visited yet, a line too far down, another type) and the record
  // objects must answer.
  int VitalEventLine(std::int32_t i, std::int32_t type, const char*& line);
  // Individual i's entry once its first visit filled it with distances
  // (visiting the record when not yet visited); null for a number out of
  // range or a record whose lines lie too far down for distances.
  const WGEDIndEntry* FilledEntry(std::int32_t i);
  // Individual i's entry, its record (at record) visited first where it
  // was not yet (1 <= i <= count).
  WGEDIndEntry& VisitedEntry(std::int32_t i) { return VisitedEntry(i, RecordPosition(GedTypeIndividual, i)); }
  WGEDIndEntry& VisitedEntry(std::int32_t i, const char* record);
  // Whether the load is to end now: Cancel was pressed, or a read went past
  // the file's new end (no system call).
  bool LoadStopped() const;
  // The same, after asking the file whether it changed (one fstat): a
  // rewrite in place reads no fault, so each phase asks now and then.
  bool LoadStoppedNow();
  // The label of a level-0 line (empty when none), in place in the text.
  static std::string_view RecordLabel(const char* line, const char* lineEnd);
  void BuildLinks();
  // The character set the header gives, and where it leaves it open, the
  // bytes the scan checked (Windows-1252 before a scan).
  std::uint8_t CharSetFromHeader() const { return scannedCharSet_; }

  std::string fileName_;
  std::unique_ptr<WGEDTextMMF> text_;
  bool fileChanged_ = false;
  const char* header_ = nullptr;
  std::uint8_t scannedCharSet_ = CharSetANSI;
  // The Windows code page of an ANSI file's texts (GedAnsiCodePage).
  int ansiCodePage_ = 1252;
  // Made by the load: the individuals' entries, the offsets and the labels
  // of all eight types.
  std::unique_ptr<WGEDIndIndex> indIndex_;
  std::array<std::unique_ptr<WOffsetIndex>, 8> offsets_;
  std::array<std::unique_ptr<WGEDLabelTable>, 8> labels_;
  std::unique_ptr<WIndLinks> indLinks_;
  std::unique_ptr<WFamLinks> famLinks_;
  // Made by the scan for the link passes, which let them go: where each
  // link line of an individual (FAMC, FAMS) and of a family (HUSB, WIFE,
  // CHIL) starts, in file order.
  WGEDLineList indLinkLines_, famLinkLines_;
  // The families scanned so far, and where each family's scan is (index + 1
  // into famScans_, 0 for none yet): most loads visit few families.
  std::vector<std::int32_t> famScanAt_;
  std::deque<WGEDFamScan> famScans_;
  std::unordered_map<std::int32_t, WGEDFarLines> farLines_;
  std::vector<std::int32_t> famCitations_;
  // The individuals whose record's bytes hold "AFN" (0) or "REFN" (1) (each
  // with a line of that tag, and perhaps others), ascending; made on the
  // first question. Null while the file is known to have changed.
  const std::vector<std::int32_t>* IndividualsHoldingTag(int which);
  // The records of a type (individuals or families) whose bytes hold a tag,
  // ascending, kept in `holders`; null while the file is known to have
  // changed.
  const std::vector<std::int32_t>* RecordsHoldingTag(int type, std::string_view tag,
                                                     std::optional<std::vector<std::int32_t>>& holders);
  // The families whose record's bytes hold "SLGS", ascending; null while
  // the file is known to have changed.
  const std::vector<std::int32_t>* FamiliesHoldingSealing();
  // The AFN and REFN holders (individuals), then the SLGS holders (families).
  std::array<std::optional<std::vector<std::int32_t>>, 3> tagHolders_;
  WGEDLoadPhases phases_;
};
