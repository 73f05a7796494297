#include "readers/reader_chooser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "model/collection.h"
#include "platform/fd_io.h"
#include "readers/read_only_mmf.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_text.h"
#include "readers/paf/paf_collection.h"
#include "readers/tmg/tmg_collection.h"

namespace {

// A stdio stream over a regular file only (a named pipe or device in its
// place would make the open wait or read for ever); null when it cannot be
// opened, with the reason.
std::FILE* OpenForReading(const std::string& fileName, std::string* reason = nullptr) {
  const int fd = OpenRegularFileForReading(fileName, reason);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

// Reads at most count bytes from the start of a file; false when it cannot
// be opened.
bool ReadFirstBytes(const std::string& fileName, size_t count, std::vector<unsigned char>& out) {
  out.clear();
  std::FILE* f = OpenForReading(fileName);
  if (!f) return false;
  out.resize(count);
  size_t got = std::fread(out.data(), 1, count, f);
  std::fclose(f);
  out.resize(got);
  return true;
}

// A 4-byte field as text ending at its first zero byte.
std::string FieldText(const std::vector<unsigned char>& bytes, size_t at) {
  std::string s;
  for (size_t i = at; i < at + 4 && i < bytes.size() && bytes[i] != 0; ++i) s += static_cast<char>(bytes[i]);
  return s;
}

bool IsAcceptedTmgVersion(const std::string& v) {
  return v == "4.0" || v == "4.0a" || v == "4.0c" || v == "4.0d";
}

} // namespace

std::string LowerCaseExtension(const std::string& fileName) {
  size_t slash = fileName.find_last_of('/');
  size_t start = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || dot < start) return {};
  std::string ext = fileName.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

uint8_t FileKindFromExtension(const std::string& extension) {
  if (extension == ".ged" || extension == ".sub") return FileKindGEDCOM;
  if (extension == ".paf") return FileKindPAF;
  if (extension == ".ftw") return FileKindFTM;
  if (extension == ".tmg") return FileKindTMG;
  return FileKindUnknown;
}

bool IsPlainlyNotGedcom(std::string_view data) {
  const char* p = data.data();
  const char* const end = p + data.size();
  if (data.substr(0, 3) == "\xEF\xBB\xBF") p += 3;
  // "First lines": the first eight, and never more than 4 KB of a file
  // without line breaks.
  const char* head = p;
  for (int line = 0; line < 8 && head < end; ++line) {
    head = ged_text::FindBreak(head, end);
    while (head < end && ged_text::IsBreak(*head)) ++head;
  }
  const std::size_t headSize = std::min<std::size_t>(static_cast<std::size_t>(head - p), 4096);
  if (headSize > 0 && std::memchr(p, 0, headSize)) return true;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
  bool visible = false;
  while (p < end) {
    while (p < end && blank(*p)) ++p;
    if (p < end && *p >= '0' && *p <= '9') return false;
    if (p < end && !ged_text::IsBreak(*p)) visible = true;
    p = ged_text::FindBreak(p, end);
    while (p < end && ged_text::IsBreak(*p)) ++p;
  }
  return visible;
}

bool IsUnicodeTextFile(const std::string& fileName) {
  std::vector<unsigned char> b;
  if (!ReadFirstBytes(fileName, 4, b) || b.size() < 2) return false;
  // Both byte orders of UTF-16 are refused alike, with their mark or
  // without it (a file then starts with "0 " of two bytes each).
  if ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)) return true;
  static const unsigned char kLittle[] = {0x30, 0x00, 0x20, 0x00}, kBig[] = {0x00, 0x30, 0x00, 0x20};
  return b.size() == 4 && (std::memcmp(b.data(), kLittle, 4) == 0 || std::memcmp(b.data(), kBig, 4) == 0);
}

int DetectPafVersion(const std::string& fileName) {
  std::vector<unsigned char> b;
  if (!ReadFirstBytes(fileName, 12, b) || b.size() < 12) return PAF_VERSION_UNKNOWN;
  std::string at8 = FieldText(b, 8);
  if (at8 == "300") return PAF_VERSION_3;
  if (at8 == "400") return PAF_VERSION_4;
  if (at8 == "PAF" && FieldText(b, 4) == "500") return PAF_VERSION_5;
  return PAF_VERSION_UNKNOWN;
}

std::string ReadProjectVersion(const std::string& fileName) {
  std::FILE* f = OpenForReading(fileName);
  if (!f) throw ETMGProjectReadError("Cannot read the file " + fileName);
  std::string line;
  int c;
  // A project file's first line is short; a bound keeps a huge line-less
  // file from being read whole.
  while (line.size() < 4096 && (c = std::fgetc(f)) != EOF && c != '\r' && c != '\n') line += static_cast<char>(c);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) throw ETMGProjectReadError("Cannot read the file " + fileName);
  std::vector<std::string> words;
  size_t start = 0;
  for (;;) {
    size_t blank = line.find(' ', start);
    if (blank == std::string::npos) {
      if (start < line.size()) words.push_back(line.substr(start));
      break;
    }
    words.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  if (words.size() == 3 && words[0] == "TMG" && words[1] == "Version") return words[2];
  return {};
}

std::unique_ptr<WABSCollection> OpenCollectionForFile(const std::string& fileName, std::string& reason, uint8_t kind) {
  if (kind == FileKindUnknown) kind = FileKindFromExtension(LowerCaseExtension(fileName));
  // A file of a known kind that cannot be read at all gets the reader's own
  // open error, with why, rather than a verdict on a format never looked at
  // ("Unknown PAF file format" for a PAF file nobody may read).
  if (kind == FileKindGEDCOM || kind == FileKindPAF || kind == FileKindTMG) {
    std::string why;
    std::FILE* probe = OpenForReading(fileName, &why);
    if (!probe) throw EReadOnlyOpenError(fileName, why);
    std::fclose(probe);
  }
  switch (kind) {
  case FileKindGEDCOM: {
    if (IsUnicodeTextFile(fileName)) {
      reason = "Error: Cannot read unicode GEDCOM file\r" + fileName;
      return nullptr;
    }
    auto collection = std::make_unique<WGEDCollection>(fileName);
    // A program or another binary file named ".ged" (a self-viewing file
    // above all) would otherwise load as an empty GEDCOM file.
    const WGEDTextMMF& text = collection->Text();
    if (IsPlainlyNotGedcom({text.TextStart(), text.TextSize()})) {
      reason = "Unknown file format";
      return nullptr;
    }
    return collection;
  }
  case FileKindPAF: {
    switch (DetectPafVersion(fileName)) {
    case PAF_VERSION_3: return std::make_unique<WPAF3Collection>(fileName);
    case PAF_VERSION_4: return std::make_unique<WPAF4Collection>(fileName);
    case PAF_VERSION_5: return std::make_unique<WPAF5Collection>(fileName);
    default:
      reason = "Unknown PAF file format";
      return nullptr;
    }
  }
  case FileKindTMG: {
    if (IsAcceptedTmgVersion(ReadProjectVersion(fileName))) return std::make_unique<WTMGCollection>(fileName);
    reason = "Unsupported TMG database version";
    return nullptr;
  }
  default:
    reason = "Unknown file format";
    return nullptr;
  }
}
