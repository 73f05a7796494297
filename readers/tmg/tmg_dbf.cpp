#include "readers/tmg/tmg_dbf.h"

#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

#include "model/host.h"
#include "model/text_utils.h"
#include "model/wait.h"

namespace {

std::uint32_t LoadU32LE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint32_t LoadU32BE(const std::uint8_t* p) {
  return std::uint32_t(p[3]) | std::uint32_t(p[2]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[0]) << 24;
}

std::int32_t LoadI32(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A decimal number with optional leading blanks and one sign; anything else,
// and a number that does not fit 32 bits, gives 0.
std::int32_t ParseInt(const std::uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && p[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (p[i] == '-' || p[i] == '+')) negative = p[i++] == '-';
  if (i == n) return 0;
  std::int64_t value = 0;
  for (; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return 0;
    value = value * 10 + (p[i] - '0');
    if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

int CompareIDs(const void* left, const void* right, void*) {
  std::int32_t a = LoadI32(static_cast<const std::uint8_t*>(left));
  std::int32_t b = LoadI32(static_cast<const std::uint8_t*>(right));
  return a < b ? -1 : (a > b ? 1 : 0);
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

} // namespace

// ------------------------------------------------------------------ WDBFFile

WDBFFile::WDBFFile(const std::string& fileName) : view_(fileName) { ReadFieldDescriptors(); }

WDBFFile::~WDBFFile() = default;

void WDBFFile::ReadFieldDescriptors() {
  const std::uint8_t* base = view_.GetMemory();
  const std::int64_t size = view_.GetSize();
  if (size >= 8) headerCount_ = LoadU32LE(base + 4);
  if (size >= 12) recordLength_ = std::uint32_t(base[10]) | std::uint32_t(base[11]) << 8;
  if (size >= 30) languageDriver_ = base[29];
  const int named = CodePageOfLanguageDriver(languageDriver_);
  codePage_ = named && IsKnownCodePage(named) ? named : 1252;
  std::uint32_t running = 0;
  std::int32_t k = 0;
  // The list ends at a 0x0D byte; a damaged file without one ends at its
  // last whole descriptor, and no table has more than 256 fields.
  for (; k < MaxFields; ++k) {
    const std::int64_t at = 32 + 32 * std::int64_t(k);
    if (at >= size || base[at] == 0x0D || at + 32 > size) break;
    const std::uint8_t* d = base + at;
    FieldRec f;
    f.Offset = running;
    std::size_t nameLength = 0;
    while (nameLength < 11 && d[nameLength] != 0) ++nameLength;
    f.Name.assign(reinterpret_cast<const char*>(d), nameLength);
    f.Type = static_cast<char>(d[11]);
    f.Displacement = LoadI32(d + 12);
    f.Length = d[16];
    running += f.Length;
    fields_.push_back(std::move(f));
  }
  firstRecord_ = 32u * static_cast<std::uint32_t>(k) + 33u;
  if (recordLength_ > 0 && size > std::int64_t(firstRecord_)) {
    std::uint64_t fits = static_cast<std::uint64_t>(size - firstRecord_) / recordLength_;
    std::uint64_t count = headerCount_ < fits ? headerCount_ : fits;
    recordCount_ = static_cast<std::int32_t>(count); // below 2^31: the view is smaller
  }
}

std::int32_t WDBFFile::FieldIndex(const std::string& name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].Name == name) return static_cast<std::int32_t>(i + 1);
  return 0;
}

const FieldRec* WDBFFile::Field(std::int32_t k) const {
  if (k < 1 || k > FieldCount()) return nullptr;
  return &fields_[static_cast<std::size_t>(k - 1)];
}

bool WDBFFile::IsDeleted(std::int32_t record) const {
  if (record < 1 || record > recordCount_) return true;
  const std::uint64_t at = firstRecord_ + std::uint64_t(record - 1) * recordLength_;
  return view_.GetMemory()[at] == '*';
}

const std::uint8_t* WDBFFile::ValueBytes(std::int32_t record, std::int32_t field, std::size_t& length) const {
  length = 0;
  const FieldRec* f = Field(field);
  if (!f || record < 1 || record > recordCount_) return nullptr;
  // A field that does not fit its record (a damaged descriptor or record
  // length) has no value.
  if (1 + std::uint64_t(f->Offset) + f->Length > recordLength_) return nullptr;
  const std::uint8_t* p =
      view_.GetMemory() + firstRecord_ + std::uint64_t(record - 1) * recordLength_ + 1 + f->Offset;
  const void* zero = std::memchr(p, 0, f->Length);
  length = zero ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - p) : f->Length;
  return p;
}

std::string WDBFFile::GetFieldText(std::int32_t record, std::int32_t field) const {
  std::size_t n;
  const std::uint8_t* p = ValueBytes(record, field, n);
  return p ? CodePageToUtf8(std::string(reinterpret_cast<const char*>(p), n), codePage_) : std::string();
}

std::string WDBFFile::GetFieldTextByName(std::int32_t record, const std::string& name) const {
  return GetFieldText(record, FieldIndex(name));
}

std::int32_t WDBFFile::GetFieldInt(std::int32_t record, std::int32_t field) const {
  std::size_t n;
  const std::uint8_t* p = ValueBytes(record, field, n);
  return p ? ParseInt(p, n) : 0;
}

std::int32_t WDBFFile::GetFieldIntByName(std::int32_t record, const std::string& name) const {
  return GetFieldInt(record, FieldIndex(name));
}

char WDBFFile::GetFieldChar(std::int32_t record, std::int32_t field) const {
  std::size_t n;
  const std::uint8_t* p = ValueBytes(record, field, n);
  return p && n > 0 ? static_cast<char>(p[0]) : '\0';
}

int CodePageOfLanguageDriver(std::uint8_t driver) {
  // The language driver bytes of dBase and FoxPro tables.
  switch (driver) {
  case 0x01: return 437;  // US MS-DOS
  case 0x02: return 850;  // international MS-DOS
  case 0x03: return 1252; // Windows ANSI
  case 0x04: return 10000; // standard Macintosh
  case 0x08: return 865;  // Danish OEM
  case 0x09: return 437;  // Dutch OEM
  case 0x0A: return 850;  // Dutch OEM (secondary)
  case 0x0B: return 437;  // Finnish OEM
  case 0x0D: return 437;  // French OEM
  case 0x0E: return 850;  // French OEM (secondary)
  case 0x0F: return 437;  // German OEM
  case 0x10: return 850;  // German OEM (secondary)
  case 0x11: return 437;  // Italian OEM
  case 0x12: return 850;  // Italian OEM (secondary)
  case 0x13: return 932;  // Japanese Shift-JIS
  case 0x14: return 850;  // Spanish OEM (secondary)
  case 0x15: return 437;  // Swedish OEM
  case 0x16: return 850;  // Swedish OEM (secondary)
  case 0x17: return 865;  // Norwegian OEM
  case 0x18: return 437;  // Spanish OEM
  case 0x19: return 437;  // English OEM (Britain)
  case 0x1A: return 850;  // English OEM (Britain, secondary)
  case 0x1B: return 437;  // English OEM (US)
  case 0x1C: return 863;  // French OEM (Canada)
  case 0x1D: return 850;  // French OEM (secondary)
  case 0x1F: return 852;  // Czech OEM
  case 0x22: return 852;  // Hungarian OEM
  case 0x23: return 852;  // Polish OEM
  case 0x24: return 860;  // Portuguese OEM
  case 0x25: return 850;  // Portuguese OEM (secondary)
  case 0x26: return 866;  // Russian OEM
  case 0x37: return 850;  // English OEM (US, secondary)
  case 0x40: return 852;  // Romanian OEM
  case 0x4D: return 936;  // Chinese GBK (PRC)
  case 0x4E: return 949;  // Korean (ANSI/OEM)
  case 0x4F: return 950;  // Chinese Big5 (Taiwan)
  case 0x50: return 874;  // Thai (ANSI/OEM)
  case 0x57: return 1252; // current ANSI code page
  case 0x58: return 1252; // Western European ANSI
  case 0x59: return 1252; // Spanish ANSI
  case 0x64: return 852;  // Eastern European MS-DOS
  case 0x65: return 866;  // Russian MS-DOS
  case 0x66: return 865;  // Nordic MS-DOS
  case 0x67: return 861;  // Icelandic MS-DOS
  case 0x68: return 895;  // Kamenicky (Czech) MS-DOS
  case 0x69: return 620;  // Mazovia (Polish) MS-DOS
  case 0x6A: return 737;  // Greek MS-DOS
  case 0x6B: return 857;  // Turkish MS-DOS
  case 0x6C: return 863;  // French-Canadian MS-DOS
  case 0x78: return 950;  // Chinese Big5 (Hong Kong SAR, Taiwan) Windows
  case 0x79: return 949;  // Korean Windows
  case 0x7A: return 936;  // Chinese GBK (PRC) Windows
  case 0x7B: return 932;  // Japanese Windows
  case 0x7C: return 874;  // Thai Windows
  case 0x7D: return 1255; // Hebrew Windows
  case 0x7E: return 1256; // Arabic Windows
  case 0x86: return 737;  // Greek OEM
  case 0x87: return 852;  // Slovenian OEM
  case 0x88: return 857;  // Turkish OEM
  case 0x96: return 10007; // Russian Macintosh
  case 0x97: return 10029; // Eastern European Macintosh
  case 0x98: return 10006; // Greek Macintosh
  case 0xC8: return 1250; // Eastern European Windows
  case 0xC9: return 1251; // Russian Windows
  case 0xCA: return 1254; // Turkish Windows
  case 0xCB: return 1253; // Greek Windows
  case 0xCC: return 1257; // Baltic Windows
  default: return 0;
  }
}

// ------------------------------------------------------------------ WFPTFile

WFPTFile::WFPTFile(const std::string& fileName) : view_(fileName) {}

WFPTFile::~WFPTFile() = default;

std::string WFPTFile::ReadMemo(std::int32_t block) const {
  if (block <= 0) return {};
  const std::int64_t size = view_.GetSize();
  const std::int64_t at = std::int64_t(block) * BlockSize;
  if (at + 8 > size) return {};
  const std::uint8_t* p = view_.GetMemory() + at;
  const std::int64_t length = LoadU32BE(p + 4);
  if (length > size - at - 8) return {};
  return CodePageToUtf8(std::string(reinterpret_cast<const char*>(p + 8), static_cast<std::size_t>(length)),
                        codePage_);
}

// ------------------------------------------------------------- WTMGIDtoIndex

WTMGIDtoIndex::WTMGIDtoIndex(std::int32_t expected) : WABSArrayIndex(std::string(), false, 8, expected) {}

void WTMGIDtoIndex::AddID(std::int32_t id, std::int32_t row) {
  std::int32_t pair[2] = {id, row};
  AddRecord(pair);
}

void WTMGIDtoIndex::SortByID() { SortRecords(CompareIDs, nullptr); }

std::int32_t WTMGIDtoIndex::FindID(std::int32_t id) const { return BinarySearch(CompareIDs, &id); }

std::int32_t WTMGIDtoIndex::FindFirstID(std::int32_t id) const { return BinarySearchFirst(CompareIDs, &id); }

std::int32_t WTMGIDtoIndex::PositionAt(std::int32_t position) const {
  const std::uint8_t* r = RecordAt(position);
  return r ? LoadI32(r + 4) : 0;
}

std::int32_t WTMGIDtoIndex::IDAt(std::int32_t position) const {
  const std::uint8_t* r = RecordAt(position);
  return r ? LoadI32(r) : 0;
}

std::int32_t WTMGIDtoIndex::IDToPosition(std::int32_t id) const { return PositionAt(FindID(id)); }

// ------------------------------------------------------------------- naming

std::string TMGBaseName(const std::string& prefix, char letter) {
  std::string base(8, '_');
  for (std::size_t i = 0; i < 7 && i < prefix.size(); ++i) base[i] = prefix[i];
  base[7] = letter;
  return base;
}

std::string FindProjectFile(const std::string& directory, const std::string& name) {
  namespace fs = std::filesystem;
  const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
  const fs::path exact = dir / name;
  std::error_code ec;
  if (fs::exists(exact, ec)) return exact.string();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string candidate = it->path().filename().string();
    if (SameNameIgnoringCase(candidate, name)) return it->path().string();
  }
  return exact.string();
}

// ------------------------------------------------------------------- WTMGDBF

WTMGDBF::WTMGDBF(const std::string& directory, char letter, const std::string& prefix)
    : WDBFFile(FindProjectFile(directory, TMGBaseName(prefix, letter) + ".dbf")), letter_(letter) {}

WTMGDBF::~WTMGDBF() = default;

void WTMGDBF::LoadRows(const std::string& keyField) {
  const std::int32_t key = keyField.empty() ? 0 : FieldIndex(keyField);
  const std::int32_t records = RecordCount();
  rows_ = std::make_unique<WIntArray>();
  keys_.reset();
  keyIndex_.reset();
  if (key > 0) {
    keys_ = std::make_unique<WIntArray>();
    keyIndex_ = std::make_unique<WTMGIDtoIndex>(records);
  }
  Host().PumpMessages();
  for (std::int32_t r = 1; r <= records; ++r) {
    if (r % 5000 == 0) {
      Host().PumpMessages();
      // Cancel, or the table cut under the load: the rows end here.
      if (WaitCancelled() || KnownChanged()) break;
    }
    if (IsDeleted(r)) continue;
    const std::int32_t row = rows_->AppendInt(r);
    if (key > 0) {
      const std::int32_t id = GetFieldInt(r, key);
      keys_->AppendInt(id);
      keyIndex_->AddID(id, row);
    }
  }
  if (keyIndex_ && !WaitCancelled()) keyIndex_->SortByID();
}

std::int32_t WTMGDBF::RowCount() const { return rows_ ? rows_->Count() : 0; }

std::int32_t WTMGDBF::RowToRecord(std::int32_t row) const {
  if (!rows_) return row >= 1 && row <= RecordCount() ? row : 0;
  return rows_->GetInt(row);
}

std::int32_t WTMGDBF::LiveRecord(std::int32_t row) const {
  if (!rows_) return row >= 1 && row <= RecordCount() && !IsDeleted(row) ? row : 0;
  return rows_->GetInt(row); // 0 for a row out of range
}

std::int32_t WTMGDBF::IDToRow(std::int32_t id) const {
  if (id <= 0 || !keyIndex_) return 0;
  return keyIndex_->IDToPosition(id);
}

std::int32_t WTMGDBF::RowAtIndex(std::int32_t position) const {
  return keyIndex_ ? keyIndex_->PositionAt(position) : 0;
}

std::int32_t WTMGDBF::FirstIndexOf(std::int32_t id) const {
  if (id <= 0 || !keyIndex_) return 0;
  return keyIndex_->FindFirstID(id);
}

std::int32_t WTMGDBF::RowID(std::int32_t row) const {
  if (row <= 0 || !keys_) return 0;
  return keys_->GetInt(row);
}

std::string WTMGDBF::GetRowText(std::int32_t row, std::int32_t field) const {
  const std::int32_t r = LiveRecord(row);
  return r ? GetFieldText(r, field) : std::string();
}

std::string WTMGDBF::GetRowTextByName(std::int32_t row, const std::string& name) const {
  return GetRowText(row, FieldIndex(name));
}

std::int32_t WTMGDBF::GetRowInt(std::int32_t row, std::int32_t field) const {
  const std::int32_t r = LiveRecord(row);
  return r ? GetFieldInt(r, field) : 0;
}

std::int32_t WTMGDBF::GetRowIntByName(std::int32_t row, const std::string& name) const {
  return GetRowInt(row, FieldIndex(name));
}

char WTMGDBF::GetRowChar(std::int32_t row, std::int32_t field) const {
  const std::int32_t r = LiveRecord(row);
  return r ? GetFieldChar(r, field) : '\0';
}

// ------------------------------------------------------------------- WTMGFPT

WTMGFPT::WTMGFPT(const std::string& directory, char letter, const std::string& prefix)
    : WFPTFile(FindProjectFile(directory, TMGBaseName(prefix, letter) + ".fpt")) {}
