#pragma once
// The two file kinds of a TMG project, read-only through mapped views: dBase
// tables (".dbf") and FoxPro memo files (".fpt"). WTMGDBF is one table of a
// project, named by the project's naming rule, with its live (not deleted)
// rows and, for tables with a key field, a sorted index from key value to
// row. Everything above addresses rows by row number, never by record
// number.
//
// Tables and memo files come from outside and are read defensively: the
// descriptor scan stops at the file's end and after 256 fields, the record
// count is what the file really holds, and a value, memo block or memo length
// that reaches past its record or file reads as empty.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/record_arrays.h"
#include "readers/read_only_mmf.h"

struct FieldRec {
  std::uint32_t Offset = 0; // of the value within the record, after the deletion mark
  std::string Name;
  char Type = 0;
  std::int32_t Displacement = 0; // descriptor bytes 12-15, kept and not used
  std::uint8_t Length = 0;
};

class WDBFFile {
public:
  static constexpr std::int32_t MaxFields = 256;

  // Maps the file and reads its header; raises EFOpenError when it cannot.
  explicit WDBFFile(const std::string& fileName);
  virtual ~WDBFFile();
  WDBFFile(const WDBFFile&) = delete;
  WDBFFile& operator=(const WDBFFile&) = delete;

  // The first field of exactly that name (case-sensitive), 0 when none.
  std::int32_t FieldIndex(const std::string& name) const;
  std::int32_t FieldCount() const { return static_cast<std::int32_t>(fields_.size()); }
  // Field k (1-based), null when out of range.
  const FieldRec* Field(std::int32_t k) const;
  // The records the file holds: the header's count, cut to what fits
  // between the first record and the end of the file.
  std::int32_t RecordCount() const { return recordCount_; }
  std::uint32_t HeaderRecordCount() const { return headerCount_; }
  std::uint32_t RecordLength() const { return recordLength_; }
  std::uint32_t FirstRecordOffset() const { return firstRecord_; }
  // Records outside 1..RecordCount read as deleted.
  bool IsDeleted(std::int32_t record) const;
  // The value's bytes up to the first zero byte, untrimmed, as UTF-8 from
  // the table's code page; empty for a record or field that does not exist.
  std::string GetFieldText(std::int32_t record, std::int32_t field) const;
  std::string GetFieldTextByName(std::int32_t record, const std::string& name) const;
  // Leading blanks and a sign allowed; anything else gives 0.
  std::int32_t GetFieldInt(std::int32_t record, std::int32_t field) const;
  std::int32_t GetFieldIntByName(std::int32_t record, const std::string& name) const;
  // The first character, the zero character when the value is empty.
  char GetFieldChar(std::int32_t record, std::int32_t field) const;
  std::int64_t GetFileSize() const { return view_.GetSize(); }
  const std::string& GetFileName() const { return view_.GetStoreFileName(); }
  // The language driver byte of the header (byte 29) and the code page it
  // names: 1252 for none and for one not known here.
  std::uint8_t LanguageDriver() const { return languageDriver_; }
  int CodePage() const { return codePage_; }
  // Whether the table was cut or rewritten on disk since it was opened.
  bool CheckChanged() { return view_.CheckChanged(); }
  // Whether a read went past its new end (no system call).
  bool KnownChanged() const { return view_.KnownChanged(); }

private:
  void ReadFieldDescriptors();
  // The value's bytes (cut at the first zero byte) and length; null when
  // the record, field or value does not exist.
  const std::uint8_t* ValueBytes(std::int32_t record, std::int32_t field, std::size_t& length) const;

  WMMFReadOnly view_;
  std::vector<FieldRec> fields_;
  std::uint32_t headerCount_ = 0;
  std::uint32_t recordLength_ = 0;
  std::uint32_t firstRecord_ = 0;
  std::int32_t recordCount_ = 0;
  std::uint8_t languageDriver_ = 0;
  int codePage_ = 1252;
};

// The Windows or DOS code page a dBase language driver byte names; 0 for
// none (0) and for a byte not known here.
int CodePageOfLanguageDriver(std::uint8_t driver);

// A FoxPro memo file: memo text b starts at byte b x 33 with its length in
// bytes 4-7 (big-endian) and its text from byte 8.
class WFPTFile {
public:
  static constexpr std::int64_t BlockSize = 33;

  explicit WFPTFile(const std::string& fileName);
  virtual ~WFPTFile();
  WFPTFile(const WFPTFile&) = delete;
  WFPTFile& operator=(const WFPTFile&) = delete;

  // The memo text as UTF-8 from the code page of its table (set by the
  // collection; Windows-1252 until then). Empty for a block of 0 or less,
  // and for a block or length that reaches past the end of the file.
  std::string ReadMemo(std::int32_t block) const;
  void SetCodePage(int codePage) { codePage_ = codePage; }
  std::int64_t GetFileSize() const { return view_.GetSize(); }
  // Whether the memo file was cut or rewritten on disk since it was opened.
  bool CheckChanged() { return view_.CheckChanged(); }

private:
  WMMFReadOnly view_;
  int codePage_ = 1252;
};

// {key value, row number} pairs sorted by key value. Positions (1-based)
// are index positions, distinct from row numbers.
class WTMGIDtoIndex : public WABSArrayIndex {
public:
  explicit WTMGIDtoIndex(std::int32_t expected = 0);

  void AddID(std::int32_t id, std::int32_t row);
  void SortByID();
  // A position holding the key, 0 when none.
  std::int32_t FindID(std::int32_t id) const;
  // The first position of the run holding the key, 0 when none.
  std::int32_t FindFirstID(std::int32_t id) const;
  // Row / key at a position, 0 when out of range.
  std::int32_t PositionAt(std::int32_t position) const;
  std::int32_t IDAt(std::int32_t position) const;
  // The row of a pair holding the key, 0 when none.
  std::int32_t IDToPosition(std::int32_t id) const;
};

// "dir/" + the 8-character base name + extension. The base name is eight
// underscores with the first (at most 7) prefix characters at the front and
// the table letter last.
std::string TMGBaseName(const std::string& prefix, char letter);
// The file of that name in the directory, matched without regard to letter
// case when the exact name is not there (projects copied from Windows often
// have upper-case names); the exact path when nothing matches.
std::string FindProjectFile(const std::string& directory, const std::string& name);

class WTMGDBF : public WDBFFile {
public:
  WTMGDBF(const std::string& directory, char letter, const std::string& prefix);
  ~WTMGDBF() override;

  // Lists the live rows and, with a key field name, the key index. The
  // index stays unsorted when the load is cancelled meanwhile.
  void LoadRows(const std::string& keyField);
  std::int32_t RowCount() const;
  // The record of a row; rows pass unchanged before LoadRows; 0 out of range.
  std::int32_t RowToRecord(std::int32_t row) const;
  // 0 for a key of 0 or less, without a key index, or when no row holds it.
  std::int32_t IDToRow(std::int32_t id) const;
  std::int32_t RowAtIndex(std::int32_t position) const;
  std::int32_t FirstIndexOf(std::int32_t id) const;
  std::int32_t RowID(std::int32_t row) const;
  bool HasKeyIndex() const { return keyIndex_ != nullptr; }

  // Reads on the row's record; a row that is not live reads as empty.
  std::string GetRowText(std::int32_t row, std::int32_t field) const;
  std::string GetRowTextByName(std::int32_t row, const std::string& name) const;
  std::int32_t GetRowInt(std::int32_t row, std::int32_t field) const;
  std::int32_t GetRowIntByName(std::int32_t row, const std::string& name) const;
  char GetRowChar(std::int32_t row, std::int32_t field) const;
  char GetTableLetter() const { return letter_; }

private:
  std::int32_t LiveRecord(std::int32_t row) const;

  char letter_;
  std::unique_ptr<WIntArray> rows_;
  std::unique_ptr<WIntArray> keys_;
  std::unique_ptr<WTMGIDtoIndex> keyIndex_;
};

class WTMGFPT : public WFPTFile {
public:
  WTMGFPT(const std::string& directory, char letter, const std::string& prefix);
};
