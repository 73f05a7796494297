#pragma once
// An ini file with the semantics the settings were written against: section
// and key names match without regard to case, values are trimmed of
// surrounding blanks, and every line this class does not understand or was
// not asked about is kept as it stands. The whole file is read once when the
// object is made; a write that changes the content rewrites the file (by a
// replace, so a failed write never leaves half a file), a write that changes
// nothing leaves the file untouched.
#include "platform/errors.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Raised when the ini file cannot be written (or was there but could not be
// read, so that writing would destroy what it holds).
class EIniFileError : public EQMError {
public:
  using EQMError::EQMError;
};

class WIniFile {
public:
  explicit WIniFile(std::filesystem::path fileName);

  const std::filesystem::path& FileName() const { return fileName_; }

  // The value of key in section, or defaultValue when either is missing.
  // A key present with an empty value gives the empty text.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // An optional sign and decimal digits; anything else (blank, hex, trailing
  // text, out of range) gives defaultValue.
  int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;

  // Adds or replaces the entry. Line breaks inside a value would start a
  // new entry in the file, so they are stored as blanks. Raises
  // EIniFileError when the file cannot be written.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& key, int value);

  // The integer form of an ini value: an optional sign and decimal digits
  // within int's range; nothing for any other text.
  static std::optional<int> ParseInteger(std::string_view text);

  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& key) const;
  // The keys of a section in file order (first occurrences only).
  std::vector<std::string> ReadSection(const std::string& section) const;
  void DeleteKey(const std::string& section, const std::string& key);
  void EraseSection(const std::string& section);

  // Between BeginUpdate and the matching EndUpdate writes only change the
  // content held here; EndUpdate writes the file once if anything changed.
  void BeginUpdate();
  void EndUpdate();
  // Writes the file now when the content differs from what is on disk.
  // Raises EIniFileError, with the system's reason, when it cannot.
  void UpdateFile();
  // Whether the content held differs from what was last written.
  bool HasUnwrittenChanges() const { return dirty_; }

private:
  struct Line {
    std::string text;       // the line as read or as last written
    bool isSection = false; // "[name]"
    bool isEntry = false;   // "key=value" inside a section
    std::string name;       // section name, or the entry's key (trimmed)
    std::string value;      // the entry's value (trimmed)
  };

  static Line ParseLine(const std::string& text);
  // Index of the section header, or -1.
  long FindSection(const std::string& section) const;
  // Index of the entry line within the section that starts at sectionLine, or -1.
  long FindEntry(long sectionLine, const std::string& key) const;
  long SectionEnd(long sectionLine) const;
  void Changed();

  std::filesystem::path fileName_;
  std::vector<Line> lines_;
  std::string lineBreak_ = "\n";
  bool unreadable_ = false; // the file exists but could not be read
  bool dirty_ = false;
  int updateDepth_ = 0;
};
