#pragma once
// Writes small TMG 4.0 projects for the tests and tools: the project file
// and every table (".dbf") and memo file (".fpt") named by the project's
// prefix rule, from plain rows. Damage switches break one table or memo
// file in a chosen way, so that tests can show the reader refuses or reads
// around it without a crash.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qmtest {

// A memo field: absent (block 0) unless given a text, which may be empty.
struct TmgMemo {
  bool Present = false;
  std::string Text;
  TmgMemo() = default;
  TmgMemo(const char* text) : Present(true), Text(text) {}
  TmgMemo(std::string text) : Present(true), Text(std::move(text)) {}
};

struct TmgPerson {
  std::int32_t PerNo = 0;
  std::string Sex = "U";
  std::string Living = "N";
  std::string PBirth; // raw 30-character texts, compared with EDATE
  std::string PDeath;
  std::string Reference;
  std::string LastEdit; // "yyyymmdd"
  bool Deleted = false;
};

struct TmgName {
  std::int32_t RecNo = 0;
  std::int32_t NPer = 0;
  std::int32_t AlType = 0;
  TmgMemo Name; // TmgNameText
  TmgMemo NNote;
  bool Primary = false;
  std::string NDate;
  TmgMemo Sentence;
};

struct TmgRelationship {
  std::int32_t Child = 0;
  std::int32_t Parent = 0;
  std::int32_t PType = 0;
};

struct TmgEvent {
  std::int32_t RecNo = 0;
  std::int32_t EType = 0;
  std::int32_t Per1 = 0;
  std::int32_t Per2 = 0;
  std::string EDate;
  std::string SrtDate;
  std::int32_t PlaceNum = 0;
  TmgMemo EFoot;
};

struct TmgCitation {
  std::string SType = "E";
  std::int32_t RefRec = 0;
  std::int32_t MajSource = 0;
  TmgMemo SubSource;
};

struct TmgSource {
  std::int32_t MajNum = 0;
  std::int32_t Type = 0;
  TmgMemo Info, FForm, Title, Text;
  std::string Abbrev;
};

struct TmgPlace {
  std::int32_t RecNo = 0;
  TmgMemo Place;
};

struct TmgWitness {
  std::int32_t EPer = 0;
  std::int32_t GNum = 0;
  bool Primary = false;
  TmgMemo WSentence;
};

struct TmgTagType {
  std::int32_t ETypeNum = 0;
  std::string Name;
  TmgMemo TSentence;
};

struct TmgSourceType {
  std::int32_t SourType = 0;
  TmgMemo Foot;
};

struct TmgElement {
  std::string Element;
  std::int32_t GroupNum = 0;
};

struct TmgProject {
  std::vector<TmgPerson> People;
  std::vector<TmgName> Names;
  std::vector<TmgRelationship> Relationships;
  std::vector<TmgEvent> Events;
  std::vector<TmgCitation> Citations;
  std::vector<TmgSource> Sources;
  std::vector<TmgPlace> Places;
  std::vector<TmgWitness> Witnesses;
  std::vector<TmgTagType> TagTypes;
  std::vector<TmgSourceType> SourceTypes;
  std::vector<TmgElement> Elements;
};

enum class TmgDamage {
  None,
  CountTooLarge,     // the header claims 1000 more records than the file holds
  RecordLengthHuge,  // record length 0xFFF0 (above the signed 16-bit range)
  RecordLengthZero,
  RecordLengthShort, // the record length leaves the last fields outside the record
  NoTerminator,      // the 0x0D after the field descriptors is overwritten
  ManyFields,        // 300 field descriptors
  MemoBlockBeyond,   // every memo field points far past the memo file
  MemoLengthBeyond,  // every memo claims a length past the memo file
  MissingTable,      // the table file is not written
  MissingMemo,       // the memo file is not written
  EmptyTable,        // the table file has no bytes
  GarbageNumbers,    // numeric fields hold letters
};

struct TmgWriteOptions {
  std::string BaseName = "family"; // the project file is BaseName + ".tmg"
  std::string FirstLine = "TMG Version 4.0";
  std::string LineEnd = "\r\n";
  bool UpperCaseNames = false; // tables and memo files named in upper case
  // Header byte 29 of every table: the language driver that names the code
  // page the texts are written in (0 names none). Texts are written as given.
  std::uint8_t LanguageDriver = 0;
  // Tables whose header names another driver than the one above, by letter.
  std::map<char, std::uint8_t> TableLanguageDrivers;
  TmgDamage Damage = TmgDamage::None;
  char DamageLetter = 'G'; // the table or memo file the damage hits
};

// The 30-character regular date: '1', yyyy, mm, dd, '0', the qualifier
// digit ('3' none, '0' before, '1' say, '2' about, '4' after, '5'
// between), the second date, padding.
std::string TmgDate(int year, int month, int day, char qualifier = '3', int year2 = 0, int month2 = 0,
                    int day2 = 0);
// The 30-character text date: '0' and the text padded with blanks.
std::string TmgTextDate(const std::string& text);
// A NAME memo: surname, prefix, given names and suffix joined by "$!&".
std::string TmgNameText(const std::string& surname, const std::string& given, const std::string& prefix = "",
                        const std::string& suffix = "");
// The base name of a table or memo file: the prefix rule (at most 7
// characters of the project's base name without underscores, padded with
// underscores) and the letter.
std::string TmgFileBase(const std::string& projectBaseName, char letter);

// A synthetic family of `people` persons that fills every table: couples
// married in turn with about three children each, births, deaths, burials,
// occupations with memos, further names, witnesses, places, sources with
// their source types and elements, citations, and tag types with sentence
// templates. The same count always gives the same project.
TmgProject TmgSampleProject(std::int32_t people);

// Writes the project into the folder; returns the project file's path.
std::string WriteTmgProject(const std::string& folder, const TmgProject& project,
                            const TmgWriteOptions& options = {});

// The letters of the tables and of the memo files a project has.
extern const char* const TmgTableLetters;
extern const char* const TmgMemoLetters;

} // namespace qmtest
