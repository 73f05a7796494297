#pragma once
// The abstract collection: one open genealogy file seen through the model.
// Every reader implements the virtual operations (record objects by number,
// counts, header information, the load, finding records by file ID); the
// base class adds the family helpers that views, columns, rules and reports
// call. Every record object returned is new and owned by the caller.
#include "model/individual.h"
#include "model/marriage.h"
#include "model/records.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct WDateParts;

// What every program says of a family file that was cut or rewritten on
// disk while it was open (WABSCollection::CheckFileChanged).
std::string FileChangedText(const std::string& fileName);

// One row of header information for the General view and the reports.
struct HeaderRec {
  std::string Label;
  std::string Value;
  // Empty for a plain value, else comma-separated pixel positions at which
  // the value's tab-separated pieces are drawn.
  std::string TabStops;
};

// File kinds (GetFileKind).
enum : std::uint8_t {
  FileKindUnknown = 0,
  FileKindGEDCOM = 1,
  FileKindPAF = 2,
  FileKindFTM = 4,
  FileKindTMG = 5,
};

// Character sets (GetCharSet).
enum : std::uint8_t {
  CharSetANSI = 0,
  CharSetANSEL = 1,
  CharSetUTF8 = 2,
  CharSetIBMPC = 3, // DOS code page 437
};

class WCollectionAnalysis;

// Kinds of record whose own bytes a file can give (the island export).
enum class WRecordKind : std::uint8_t { Header, Submitter, Individual, Marriage, Note, Source, Repo, Object };

// The records one record points to, at any of its levels, each once and in
// the order the record names them.
struct WRecordRefs {
  std::vector<std::int32_t> Notes, Sources, Repos, Objects;
};

class WABSCollection {
public:
  // Readers never produce more header rows than this.
  static constexpr std::size_t MaxHeaderRows = 100;
  static constexpr std::int32_t RelationTypeCount = 37;

  WABSCollection();
  virtual ~WABSCollection();
  WABSCollection(const WABSCollection&) = delete;
  WABSCollection& operator=(const WABSCollection&) = delete;

  // The islands, counts and generations of this collection (model/islands.h)
  // are made on first use and freed with the collection.
  friend WCollectionAnalysis& CollectionAnalysis(WABSCollection& collection);
  friend void ReleaseCollectionAnalysis(const WABSCollection* collection);

  // Writes the mapped view of the open file back; nothing calls it.
  virtual void Flush();
  // Size of the opened file in bytes with thousands separators.
  virtual std::string GetFileSizeText() = 0;
  // "dd mmm yyyy, h:mm AM/PM", empty when it cannot be read.
  virtual std::string GetFileDateText() = 0;
  // Called by the main window right after a successful Open.
  virtual void AfterOpen();
  // Whether a file of the collection was cut or rewritten on disk since it
  // was opened: one stat of each file, for a caller to make before a batch
  // of reads (a view's fill, a sort, the end of a load), never per record.
  // Once true it stays true, and the records then read as empty rather than
  // as whatever the file holds now.
  virtual bool CheckFileChanged();
  virtual std::unique_ptr<WABSIndividual> GetIndividual(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSMarriage> GetMarriage(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSSubmitter> GetSubmitter() = 0;
  virtual std::unique_ptr<WABSNote> GetNote(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSSource> GetSource(std::int32_t n) = 0;
  virtual std::unique_ptr<WABSRepo> GetRepo(std::int32_t n) = 0;
  virtual std::int32_t GetIndividualCount() = 0;
  virtual std::int32_t GetMarriageCount() = 0;
  virtual std::int32_t GetNoteCount() = 0;
  virtual std::int32_t GetSourceCount() = 0;
  // The header's caption and value rows, at most MaxHeaderRows.
  virtual std::vector<HeaderRec> GetHeaderInfo() = 0;
  // The raw header record.
  virtual std::string GetHeaderText() = 0;
  // A fixed not-available text ("N/A", "N/A/").
  virtual std::string GetPlaceholderText() = 0;
  // Individual number <-> the record number the file uses (base: the same).
  virtual std::int32_t IndexToRIN(std::int32_t individual);
  virtual std::int32_t RINToIndex(std::int32_t record);
  // Loads the file: true when loaded, false when the user cancelled it from
  // the wait window. Readers build their indexes here.
  virtual bool Open() = 0;
  // The file's own bytes of record n of a kind (n is ignored for the
  // header and the submitter), unconverted, as they stand in the file;
  // empty when the format has no record text or there is no such record.
  virtual std::string GetRecordBytes(WRecordKind kind, std::int32_t n);
  // The notes, sources, repositories and multimedia records that record n
  // points to; none by default.
  virtual WRecordRefs GetRecordRefs(WRecordKind kind, std::int32_t n);
  // Number of repository and multimedia records (0 by default).
  virtual std::int32_t GetRepoCount();
  virtual std::int32_t GetObjectCount();
  // The family links of one record read without making its record object,
  // for walks over the whole file. False (the default) when the reader
  // keeps no table to read them from: nothing is appended and the caller
  // asks the record object instead. True when the record object exists and
  // the lists are appended exactly as it would give them (its parent and
  // spouse families; its husband, wife and children, in order).
  virtual bool AppendIndividualLinks(std::int32_t i, std::vector<std::int32_t>& parentFamilies,
                                     std::vector<std::int32_t>& spouseFamilies);
  virtual bool AppendMarriageLinks(std::int32_t f, std::int32_t& husband, std::int32_t& wife,
                                   std::vector<std::int32_t>& children);
  // One family of individual i as AppendIndividualLinks lists them: the
  // first parent family (spouseFamily 0) or spouse family k, -1 when the
  // individual has no such family; false as AppendIndividualLinks answers
  // false. A reader may read it without the lists.
  virtual bool ReadLinkedFamily(std::int32_t i, std::int32_t spouseFamily, std::int32_t& family);
  // The husband and wife of family f as AppendMarriageLinks gives them,
  // without its children; false as it answers false.
  virtual bool ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife);
  // The family's marriage date, as its family object gives it, set into
  // date; false when the family has none. Ordering spouse families asks it
  // of many families at a load's end: a reader may answer without making
  // the family object.
  virtual bool ReadMarriageDate(std::int32_t f, WDate& date);
  // A hint that ReadMarriageDate(f) follows soon: a reader whose records
  // lie in memory may start loading the family's record. Does nothing by
  // default.
  virtual void PrefetchMarriageDate(std::int32_t f) const;
  // The date of individual i's first vital event of a type (EventBirth,
  // EventChristening, EventDeath, EventBurial) as its event object gives
  // it, set into date; false when there is no such individual or event or
  // the event has no date (EventHasDate). The age columns ask it of every
  // individual and parent: a reader may answer without record objects.
  virtual bool ReadVitalDate(std::int32_t i, std::int32_t type, WDate& date);
  // The parts of the dates ReadVitalDate and ReadMarriageDate set, with
  // their answers: what the ages of every individual are reckoned from,
  // which a reader may read without making a date object.
  virtual bool ReadVitalDateParts(std::int32_t i, std::int32_t type, WDateParts& parts);
  virtual bool ReadMarriageDateParts(std::int32_t f, WDateParts& parts);
  // Whether GetIndividual(n) gives an object; a reader may answer without
  // making it.
  virtual bool HasIndividual(std::int32_t n);
  // The file ID of individual n as its record object gives it
  // (GetIndividualID), empty when there is no such individual; a reader may
  // answer without making the object.
  virtual std::string GetIndividualIDOf(std::int32_t n);
  // A text of individual n as its record object gives it, empty when there
  // is no such individual; a reader may answer without making the object.
  // The list columns ask it of every individual or relative.
  enum class IndividualText : std::uint8_t {
    AFN,          // GetAFN
    CustomID,     // GetCustomID
    FullName,     // GetFullNameText(true)
    LastFirst,    // GetSurnameText() + ", " + GetGivenNameText(): ", " without a name
    Surname,      // GetSurnameText()
    GivenName,    // GetGivenNameText()
    SurnameGiven, // the same as LastFirst, but empty without a name
  };
  virtual std::string GetIndividualTextOf(std::int32_t n, IndividualText which);
  // The same text appended to text, so that a caller asking it of many
  // individuals keeps one buffer; a reader may write a name where it lies.
  virtual void AppendIndividualTextOf(std::int32_t n, IndividualText which, std::string& text);
  // The place of individual i's first vital event of a type, as its object
  // gives it (GetVitalPlaceText(type, 1)), and the place of family f's
  // marriage as the family object gives it (GetMarriagePlaceText), empty
  // when there is no such record; a reader may answer without the objects.
  // The place columns ask them of every individual.
  virtual std::string GetVitalPlaceTextOf(std::int32_t i, std::int32_t type);
  virtual std::string GetMarriagePlaceTextOf(std::int32_t f);
  // False when neither individual i's own record nor a family in which it
  // is a spouse can hold a note (notes true) or a source citation (false),
  // so that HasAnyNote and HasAnySource answer without record objects; true
  // (ask the objects) by default and whenever a reader cannot tell.
  virtual bool MayHaveNoteOrSource(std::int32_t i, bool notes);
  // True when individual i's own record surely holds a note its object
  // gives, so that HasAnyNote answers without the object; false (ask the
  // object) by default and whenever a reader cannot tell.
  virtual bool SurelyHasNote(std::int32_t i);
  // False when individual i's object surely has none of a part of its
  // record (its note, an LDS ordinance, its create or change date, its
  // christening or burial: the object gives none), so that the columns of
  // them answer without the object; true (ask the object) by default and
  // whenever a reader cannot tell.
  enum class Part { Note, Baptism, Endowment, SealingToParents, CreateDate, ChangeDate, Christening, Burial };
  virtual bool MayHavePart(std::int32_t i, Part part);
  // The same of family f's sealing (GetSealing gives none).
  virtual bool MayHaveSealing(std::int32_t f);
  // False when no family of this file can have a sealing to a spouse, so
  // that the columns of it answer without looking for each individual's
  // family; true by default.
  virtual bool MayHaveSealings();
  // False when no individual of this file can have witness records, so
  // that walks need not ask each one; true by default.
  virtual bool MayHaveWitnesses();
  // Numbers of the records with a file ID, 0 when not found.
  virtual std::int32_t FindIndividualByID(const std::string& id);
  virtual std::int32_t FindMarriageByID(const std::string& id);
  virtual std::int32_t FindNoteByID(const std::string& id);
  virtual std::int32_t FindSourceByID(const std::string& id);
  virtual std::int32_t FindRepoByID(const std::string& id);

  // Family helpers. Individual numbers in and out; a number that leads
  // nowhere (0, missing individual or family) gives 0, false or "".
  std::int32_t GetFather(std::int32_t i);
  std::int32_t GetMother(std::int32_t i);
  // The first of a's spouse families that is also one of b's.
  std::int32_t GetCommonMarriage(std::int32_t a, std::int32_t b);
  // The other spouse in i's k-th spouse family.
  std::int32_t GetSpouse(std::int32_t i, std::int32_t k);
  // The number i's k-th spouse family has (k from 1).
  std::int32_t GetSpouseFamilyOf(std::int32_t i, std::int32_t k);
  // The father (kind 1), else the mother (2), else the spouse in spouse
  // family k (3; family 1 when k < 1); 0 and kind 0 when none.
  std::int32_t GetFatherMotherSpouse(std::int32_t i, std::int32_t& kind, std::int32_t k);
  // The same with the spouse tried first.
  std::int32_t GetSpouseFatherMother(std::int32_t i, std::int32_t& kind, std::int32_t k);
  bool HasChildren(std::int32_t i);
  std::int32_t CountChildren(std::int32_t i);
  std::int32_t CountChildrenOfSex(std::int32_t i, char sex);
  std::int32_t CountSons(std::int32_t i);
  std::int32_t CountDaughters(std::int32_t i);
  std::int32_t CountParents(std::int32_t i);
  bool HasFamilyLinks(std::int32_t i);
  bool HasAnySource(std::int32_t i);
  bool HasAnyNote(std::int32_t i);
  bool AnySpouseFamilyHasSource(std::int32_t i);
  bool AnySpouseFamilyHasNote(std::int32_t i);
  // k outside 1..spouse-family count: any spouse family counts.
  bool HasLDSSealing(std::int32_t i, std::int32_t k);
  std::unique_ptr<WABSLDSEvent> GetSpouseFamilySealing(std::int32_t i, std::int32_t k,
                                                       std::int32_t n);
  std::string GetSealingDateText(std::int32_t i, std::int32_t k, std::int32_t n);
  std::string GetSealingTempleText(std::int32_t i, std::int32_t k, std::int32_t n, bool live);
  std::string GetFullNameOf(std::int32_t i);
  std::string GetDisplayNameOf(std::int32_t i);
  std::string GetDisplayNameAndBirth(std::int32_t i);
  // A multi-line family-group summary of i (lines joined by CR LF).
  std::string FamilyGroupText(std::int32_t i);

  // "Unknown", "Father" ... "Child-Oth" for 0-36; empty otherwise.
  static std::string RelationTypeName(std::int32_t index);
  // The child's relationship that follows from a parent relationship.
  static std::int32_t ChildRelationType(std::int32_t parentType, char sex);

  std::uint8_t GetFileKind() const { return FileKind; }
  std::uint8_t GetCharSet() const { return CharSet; }

  // Called with the name of each phase of the load (Open, then AfterOpen)
  // as it begins ("scan", "labels", "individual links", "family links",
  // "spouse order" for GEDCOM), so that a caller can act at a known point
  // of a load: change the file under it, press Cancel.
  void SetLoadPhaseHook(std::function<void(const std::string& phase)> hook) { LoadPhaseHook = std::move(hook); }

protected:
  // GetIndividualTextOf of the individual's object.
  static std::string IndividualTextOf(WABSIndividual& individual, IndividualText which);
  void EnterLoadPhase(const char* phase) {
    if (LoadPhaseHook) LoadPhaseHook(phase);
  }

  std::uint8_t FileKind = FileKindUnknown; // set by the reader
  std::uint8_t CharSet = CharSetANSEL;     // the GEDCOM reader sets it from the header

private:
  // Freed by the destructor, so nothing outlives the collection it was
  // computed over.
  mutable std::unique_ptr<WCollectionAnalysis> Analysis;
  std::function<void(const std::string& phase)> LoadPhaseHook;
};
