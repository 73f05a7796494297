/*
 * Holds an ini file as a list of its lines, each kept as text beside the section, key or value
 * parsed from it. The constructor fills the list; lookups find a section header first, then scan
 * to the next header, and hand on list indexes that hold only until a line is inserted or erased.
 * Edits change the list and end in Changed, which marks it dirty and writes the whole file through
 * UpdateFile unless an update is open. The dirty mark falls only after a successful replace, so
 * text that failed to reach the disk can be written later.
 */
#include "platform/ini_file.h"

#include "platform/fd_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// Section and key names are the program's own ASCII texts; folding only
// A-Z keeps other bytes (the user's own entries) exact.
char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// A line break inside a value would end the entry and start another one.
std::string OneLine(const std::string& value) {
  std::string result = value;
  for (char& c : result)
    if (c == '\r' || c == '\n') c = ' ';
  return result;
}

} // namespace

WIniFile::WIniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
  const std::optional<std::string> read = ReadFileContents(fileName_, unreadable_);
  if (!read) return;
  const std::string& content = *read;
  size_t start = 0;
  bool first = true;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string text = content.substr(start, end - start);
    bool crlf = !text.empty() && text.back() == '\r';
    if (crlf) text.pop_back();
    // The first line's break becomes the one used for the whole file when it is written; a file
    // with no break at all keeps the default.
    if (first && end < content.size()) lineBreak_ = crlf ? "\r\n" : "\n";
    first = false;
    lines_.push_back(ParseLine(text));
    // Steps past the break, so "a\n" gives one line and no empty one after it.
    start = end + 1;
  }
}

// Sorts one line, without its break, into header, entry or neither. The untrimmed text is kept, so
// a line nobody edits is written with its own spacing. A '[' with no ']' is still tried as an
// entry.
WIniFile::Line WIniFile::ParseLine(const std::string& text) {
  Line line;
  line.text = text;
  std::string trimmed = Trim(text);
  if (!trimmed.empty() && trimmed.front() == '[') {
    size_t close = trimmed.find(']');
    if (close != std::string::npos) {
      line.isSection = true;
      line.name = Trim(std::string_view(trimmed).substr(1, close - 1));
      return line;
    }
  }
  size_t eq = trimmed.find('=');
  // A key needs at least one character, and the first '=' ends it: "a=b=c" gives key "a" with
  // value "b=c".
  if (eq != std::string::npos && eq > 0) {
    line.name = Trim(std::string_view(trimmed).substr(0, eq));
    if (!line.name.empty()) {
      line.isEntry = true;
      line.value = Trim(std::string_view(trimmed).substr(eq + 1));
    }
  }
  return line;
}

long WIniFile::FindSection(const std::string& section) const {
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].isSection && SameName(lines_[i].name, section)) return static_cast<long>(i);
  return -1;
}

// One past the section's last line: the next header, or the line count for the last section.
long WIniFile::SectionEnd(long sectionLine) const {
  size_t i = static_cast<size_t>(sectionLine) + 1;
  while (i < lines_.size() && !lines_[i].isSection) ++i;
  return static_cast<long>(i);
}

// The first match wins, and entries above the first header are never reached.
long WIniFile::FindEntry(long sectionLine, const std::string& key) const {
  long end = SectionEnd(sectionLine);
  for (long i = sectionLine + 1; i < end; ++i) {
    const Line& line = lines_[static_cast<size_t>(i)];
    if (line.isEntry && SameName(line.name, key)) return i;
  }
  return -1;
}

std::string WIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  long s = FindSection(section);
  if (s < 0) return defaultValue;
  long e = FindEntry(s, key);
  if (e < 0) return defaultValue;
  return lines_[static_cast<size_t>(e)].value;
}

std::optional<int> WIniFile::ParseInteger(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  // Accumulate as a negative number so that the most negative int fits.
  long long value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked at every digit, so a long text stops before value can overflow. One more than the
    // largest int passes here because the sign is applied later: "-2147483648" gives a number,
    // "2147483648" fails below.
    if (value > 2147483648LL) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<int>(value);
}

int WIniFile::ReadInteger(const std::string& section, const std::string& key,
                          int defaultValue) const {
  long s = FindSection(section);
  if (s < 0) return defaultValue;
  long e = FindEntry(s, key);
  if (e < 0) return defaultValue;
  return ParseInteger(lines_[static_cast<size_t>(e)].value).value_or(defaultValue);
}

void WIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) {
  std::string stored = OneLine(value);
  long s = FindSection(section);
  if (s < 0) {
    if (!lines_.empty() && !Trim(lines_.back().text).empty()) lines_.push_back(ParseLine(""));
    lines_.push_back(ParseLine("[" + section + "]"));
    lines_.push_back(ParseLine(key + "=" + stored));
    Changed();
    return;
  }
  long e = FindEntry(s, key);
  if (e >= 0) {
    Line& line = lines_[static_cast<size_t>(e)];
    // Parsed values are trimmed, so the new one is compared trimmed too: " red " over "red" counts
    // as no change.
    if (line.value == Trim(stored)) {
      // Same value: nothing to write, unless an earlier write failed.
      if (dirty_ && updateDepth_ == 0) UpdateFile();
      return;
    }
    // Keeps the key as the file spells it; blanks around the '=' are lost, so "Color = red" set to
    // blue becomes "Color=blue".
    line = ParseLine(line.name + "=" + stored);
    Changed();
    return;
  }
  // A new key goes after the section's last non-blank line, so blank lines
  // that separate it from the next section stay where they are.
  long at = SectionEnd(s);
  while (at > s + 1 && Trim(lines_[static_cast<size_t>(at - 1)].text).empty()) --at;
  lines_.insert(lines_.begin() + at, ParseLine(key + "=" + stored));
  Changed();
}

void WIniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
  WriteString(section, key, std::to_string(value));
}

bool WIniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }

bool WIniFile::ValueExists(const std::string& section, const std::string& key) const {
  long s = FindSection(section);
  return s >= 0 && FindEntry(s, key) >= 0;
}

std::vector<std::string> WIniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  long s = FindSection(section);
  if (s < 0) return keys;
  long end = SectionEnd(s);
  for (long i = s + 1; i < end; ++i) {
    const Line& line = lines_[static_cast<size_t>(i)];
    if (!line.isEntry) continue;
    bool seen = false;
    for (const std::string& k : keys) seen = seen || SameName(k, line.name);
    if (!seen) keys.push_back(line.name);
  }
  return keys;
}

void WIniFile::DeleteKey(const std::string& section, const std::string& key) {
  long s = FindSection(section);
  if (s < 0) return;
  long e = FindEntry(s, key);
  if (e < 0) return;
  lines_.erase(lines_.begin() + e);
  Changed();
}

void WIniFile::EraseSection(const std::string& section) {
  bool any = false;
  // A name can head several sections; each erase shifts the lines, so the search starts again from
  // the top.
  for (long s = FindSection(section); s >= 0; s = FindSection(section)) {
    lines_.erase(lines_.begin() + s, lines_.begin() + SectionEnd(s));
    any = true;
  }
  if (any) Changed();
}

void WIniFile::BeginUpdate() { ++updateDepth_; }

void WIniFile::EndUpdate() {
  // Pairs nest: only the outermost end writes, and an end without a begin does nothing.
  if (updateDepth_ > 0 && --updateDepth_ == 0) UpdateFile();
}

void WIniFile::Changed() {
  dirty_ = true;
  if (updateDepth_ == 0) UpdateFile();
}

void WIniFile::UpdateFile() {
  if (!dirty_) return;
  const std::string failure = "Unable to write to " + fileName_.string();
  const auto fail = [&failure](int err) { throw EIniFileError(failure + ": " + std::strerror(err)); };
  // Replacing a file we could not read would throw away whatever it holds.
  if (unreadable_) throw EIniFileError(failure + ": it is there but cannot be read, so it is not replaced");

  std::string content;
  for (const Line& line : lines_) content += line.text + lineBreak_;

  // Write the new text beside the file and move it over the old one, so a
  // full disk or a crash leaves the old settings rather than half of them.
  std::error_code ec;
  std::filesystem::path target = fileName_;
  // A rename would replace a link itself with a plain file; writing at its target keeps the link.
  if (std::filesystem::is_symlink(target, ec)) {
    std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
    if (!ec) target = resolved;
  }
  // In the target's own folder, since rename cannot move a file between file systems.
  std::string tempName = target.string() + ".XXXXXX";
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) fail(errno);
  struct stat old {};
  // mkstemp makes the file for its owner alone, so an existing file's permission bits are carried
  // over.
  if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
  int err = 0;
  // Cleared so that a failure that sets no errno is reported as EIO, not with a leftover reason.
  errno = 0;
  if (!WriteAllToFd(fd, content.data(), content.size()) || ::fsync(fd) != 0) err = errno != 0 ? errno : EIO;
  if (::close(fd) != 0 && err == 0) err = errno;
  // The rename runs only once the text is written, synced and closed, so an incomplete file does
  // not replace the old one.
  if (err == 0 && ::rename(tempName.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tempName.c_str());
    fail(err);
  }
  dirty_ = false;
}
