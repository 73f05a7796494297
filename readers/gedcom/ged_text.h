#pragma once
// The mapped text of a GEDCOM file and the line routines every GEDCOM record
// class walks it with. The reader never copies the file: a line position is a
// pointer into the mapped bytes, and every walk stops at the end of the data
// (the mapping has no terminating zero byte). Positions are null for "none".
//
// Line grammar: a level (only its first character is usually looked at), one
// blank or tab, the tag as the four bytes at positions 2..5, then an optional value
// from position 6 (or 7). Values read at a fixed position never reach past
// the end of their own line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class WMMFReadOnly;

namespace ged_text {
inline bool IsBreak(char c) { return c == '\r' || c == '\n'; }
// GEDCOM 7's pointer to nothing (@VOID@): no record answers to it.
inline bool IsVoidLabel(std::string_view label) { return label == "VOID"; }
inline bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The first CR or LF in [p, end), or end: sixteen bytes at a time.
inline const char* FindBreak(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (m) return p + __builtin_ctz(static_cast<unsigned>(m));
    p += 16;
  }
#endif
  while (p < end && !IsBreak(*p)) ++p;
  return p;
}
// The first byte that is not a blank, tab, CR or LF after the first CR or LF
// at or after p: the start of the next line, blank lines and indents
// skipped; end when none. Lines are short, so one 32-byte window usually
// holds both the break and the next line's first byte.
inline const char* NextLineStart(const char* p, const char* end) {
#if defined(__SSE2__)
  if (end - p >= 32) {
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
    const __m128i blank = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
    const auto mask = [](__m128i v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); };
    const std::uint32_t breaks = mask(_mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf))) |
                                 mask(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf))) << 16;
    if (breaks) {
      const std::uint32_t white = breaks | mask(_mm_or_si128(_mm_cmpeq_epi8(a, blank), _mm_cmpeq_epi8(a, tab))) |
                                  mask(_mm_or_si128(_mm_cmpeq_epi8(b, blank), _mm_cmpeq_epi8(b, tab))) << 16;
      // Bytes after the first break that are not white.
      const std::uint32_t after = ~white & (~std::uint32_t(0) << __builtin_ctz(breaks));
      if (after) return p + __builtin_ctz(after);
      p += 32;
      while (p < end && IsWhite(*p)) ++p;
      return p;
    }
    p += 32;
  }
#endif
  p = FindBreak(p, end);
  while (p < end && IsWhite(*p)) ++p;
  return p;
}
} // namespace ged_text
// A four-character tag as the number TagWord gives.
constexpr std::uint32_t GedTagWord(const char* tag) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(tag[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(tag[3])) << 24;
}

class WDate;

class WTextMMF {
public:
  // Maps an existing file read-only; the mapped-file open errors pass on.
  explicit WTextMMF(const std::string& fileName);
  // A text held in memory (a copy is kept), read exactly like a mapped file.
  static std::unique_ptr<WTextMMF> FromText(std::string_view text);
  virtual ~WTextMMF();
  WTextMMF(const WTextMMF&) = delete;
  WTextMMF& operator=(const WTextMMF&) = delete;

  const char* TextStart() const { return begin_; }
  const char* TextEnd() const { return end_; }
  size_t TextSize() const { return static_cast<size_t>(end_ - begin_); }
  bool Contains(const char* pos) const { return pos && pos >= begin_ && pos < end_; }

  // The next line after the one holding pos: with skipWhite, the first
  // character that is not a blank, tab, CR or LF. Null at the end of data.
  const char* NextLine(const char* pos, bool skipWhite = true) const;
  // The next '0' that directly follows a CR or LF; null when none.
  const char* NextLevel0Line(const char* pos) const;
  // The first CR or LF at or after pos, or the end of the data.
  const char* LineEnd(const char* pos) const;
  // True when the file's first line break is a line feed.
  bool UsesLineFeeds() const;
  // Whether the mapped file was cut or rewritten on disk since it was
  // mapped; a text held in memory never changes.
  bool CheckChanged();
  // Whether it is known to have changed (a read past a cut), without
  // asking the file: cheap enough to ask on every line.
  bool KnownChanged() const;

protected:
  WTextMMF() = default;
  // Keeps a copy of text as the data (the in-memory form).
  void AdoptText(std::string_view text);

private:
  std::unique_ptr<WMMFReadOnly> map_;
  std::string memory_;
  const char* begin_ = nullptr;
  const char* end_ = nullptr;
  mutable int usesLineFeeds_ = -1;
};

// Record kinds of a level-0 line (GetRecordKind).
enum : int {
  GED_KIND_INDI = 0, GED_KIND_FAM = 1, GED_KIND_OBJE = 2, GED_KIND_NOTE = 3, GED_KIND_REPO = 4,
  GED_KIND_SOUR = 5, GED_KIND_SUBN = 6, GED_KIND_OTHER = 7, GED_KIND_UNLABELLED = 8
};

class WGEDTextMMF : public WTextMMF {
public:
  explicit WGEDTextMMF(const std::string& fileName) : WTextMMF(fileName) {}
  static std::unique_ptr<WGEDTextMMF> FromText(std::string_view text);

  // The text between the first '@' on the line at or after pos and the next
  // '@' on the same line, without its first character when asked; empty
  // when the line holds no such pair (or the label is empty). Kept in full.
  std::string GetXref(const char* pos, bool dropFirstLetter) const;
  // The label of a NOTE or SOUR value that begins with a pointer: after
  // blanks and tabs the value starts with "@label@", followed by a blank, a
  // tab or the end of the line. "@@" is a literal '@', "@#..." a date
  // escape, and "see @N1@" is text. Empty when the value is not a pointer.
  std::string GetPointer(const char* line, size_t valueOffset = 6) const;
  // The label of a link line (FAMC, FAMS, HUSB, WIFE, CHIL, ASSO, REPO,
  // SUBM, OBJE): the text between the first pair of '@' after the tag,
  // whatever stands around it ("@F1@ (adopted)"). Empty when there is none.
  std::string GetLinkLabel(const char* line) const;
  // The same label, viewed in place in the text (the value from the line's
  // seventh byte; a shorter line has none). A NUL ends the search as the
  // line's break does: no label holds one, and a run of zeros (a file
  // blanked under us) holds no break to stop at.
  std::string_view LinkLabelView(const char* line) const {
    if (!line || line < TextStart() || line > TextEnd()) return {};
    const char* end = TextEnd();
    const char* p = line;
    for (int i = 0; i < 6; ++i, ++p)
      if (p >= end || ged_text::IsBreak(*p)) return {};
    const char* open = nullptr;
    for (; p < end && !ged_text::IsBreak(*p) && *p != '\0'; ++p) {
      if (*p != '@') continue;
      if (!open) {
        open = p;
        continue;
      }
      if (p == open + 1) return {};
      return std::string_view(open + 1, static_cast<size_t>(p - open - 1));
    }
    return {};
  }
  // The event line has a DATE or PLAC line directly beneath it.
  bool HasDateOrPlace(const char* eventLine) const;
  // Every byte from the record's line up to the next level-0 line, or to the
  // end of the data when none follows.
  std::string GetRecordText(const char* record) const;
  // The text from pos, leading blanks skipped, to the end of the line,
  // trailing blanks removed; "@@" reads as "@".
  std::string GetLineValue(const char* pos) const;
  // Whether GetValueAt(line, offset) is not empty, without making it.
  bool HasValueAt(const char* line, size_t offset) const { return FirstValueByte(line, offset) != nullptr; }
  // The first byte of GetValueAt(line, offset) where it lies in the line,
  // null when that value is empty.
  const char* FirstValueByte(const char* line, size_t offset) const;
  // The value read from a fixed offset of a line, clamped to that line.
  std::string GetValueAt(const char* line, size_t offset) const { return GetLineValue(At(line, offset)); }
  // Record kind 0..8 of a level-0 line.
  int GetRecordKind(const char* line) const;
  // The kind from what follows a level-0 line's closing '@' (close) up to
  // the line's end.
  static int RecordKindAfterLabel(const char* close, const char* end);
  // The value at pos and the CONC/CONT lines that follow it.
  std::vector<std::string> GetContinuedLines(const char* valuePos) const;
  // The level as a number (the characters before the first blank).
  int GetLineLevel(const char* line) const;
  // Fills an empty date slot from a DATE line (the given one, or the one
  // after it when lookAtNext).
  void ReadDateLine(std::unique_ptr<WDate>& slot, const char* line, bool lookAtNext) const;
  // The value of the first PLAC line among the level-2 lines directly after
  // an event line.
  std::string GetPlaceValue(const char* eventLine) const;

  // Helpers shared by the record classes.
  // line + offset, but never past the end of that line. On a line below
  // level 0 whose tag follows a cross-reference ("1 @N79@ CONT text"),
  // offsets from 2 on count from the tag, as if the label were not there.
  const char* At(const char* line, size_t offset) const;
  // A line below level 0 that has a cross-reference between its level and
  // its tag ("1 @N79@ CONT"): the position two bytes before the tag, so
  // that the tag reads at 2 from there; the line itself for any other
  // line (a level-0 line's label is its record's own).
  const char* TagLine(const char* line) const;
  // The line's first character (its level character), 0 for none.
  char LevelChar(const char* line) const { return Contains(line) ? *line : '\0'; }
  // The tag bytes at positions 2..5 equal tag (4 characters). A tag whose
  // fourth character is a blank also matches a tab there, and a line that
  // ends after the three letters.
  bool TagIs(const char* line, const char* tag) const {
    // Most lines hold all four tag bytes: compared at once.
    if (line && line >= TextStart() && TextEnd() - line >= 6) {
      // A cross-reference before the tag ("1 @N79@ CONT") is passed over.
      if (line[2] == '@') [[unlikely]] {
        const char* shifted = TagLine(line);
        if (shifted != line) return TagIs(shifted, tag);
      }
      if (tag[3] != ' ') return std::memcmp(line + 2, tag, 4) == 0;
      const char c = line[5];
      return line[2] == tag[0] && line[3] == tag[1] && line[4] == tag[2] &&
             (c == ' ' || c == '\t' || ged_text::IsBreak(c));
    }
    return TagIsNearEnd(line, tag);
  }
  // The four tag bytes of a line as one number (GedTagWord), a blank, tab
  // or line break as the fourth read as a blank (and so the end of the
  // data right after three letters), so that the word equals
  // GedTagWord(tag) exactly when TagIs(line, tag) holds; 0 for a line too
  // short for a tag.
  std::uint32_t TagWord(const char* line) const {
    if (!line || line < TextStart() || TextEnd() - line < 5) return 0;
    if (line[2] == '@') [[unlikely]] {
      const char* shifted = TagLine(line);
      if (shifted != line) return TagWord(shifted);
    }
    const char c = TextEnd() - line >= 6 ? line[5] : ' ';
    const char fourth = c == '\t' || ged_text::IsBreak(c) ? ' ' : c;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(line[2])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(line[3])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(line[4])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(fourth)) << 24;
  }
  // A GEDCOM 7 shared-note line: the tag SNOTE, its value a pointer to a
  // note record read from position 7.
  bool IsSharedNoteLine(const char* line) const { return WholeTagIs(line, "SNOTE"); }
  // The tag from position 2 is exactly `tag`, of any length: a blank, a tab,
  // a line break or the end of the data follows it.
  bool WholeTagIs(const char* line, std::string_view tag) const {
    if (!Contains(line)) return false;
    line = TagLine(line);
    const size_t room = static_cast<size_t>(TextEnd() - line);
    if (room < 2 + tag.size() || std::memcmp(line + 2, tag.data(), tag.size()) != 0) return false;
    if (room == 2 + tag.size()) return true;
    const char c = line[2 + tag.size()];
    return c == ' ' || c == '\t' || ged_text::IsBreak(c);
  }
  // A line that gives a note: NOTE (text or pointer) or SNOTE (pointer).
  bool IsNoteLine(const char* line) const {
    return TagIs(line, "NOTE") || (TagIs(line, "SNOT") && IsSharedNoteLine(line));
  }
  // The label a note line points to (empty when its value is no pointer).
  std::string GetNotePointer(const char* line) const { return GetPointer(line, IsSharedNoteLine(line) ? 7 : 6); }

  // The first line of the record after its level-0 line, and the walk to
  // the next line whose first character is '0' (null when the record ends).
  const char* FirstSubLine(const char* record) const;
  const char* NextRecordLine(const char* line) const;
  // Distance-bounded end of a record (next level-0 line or the end).
  const char* RecordEnd(const char* record) const;
  // Calls visit(subLine) for the sub-lines of a line of level a: the
  // following lines of level a + 1, up to the first line of level a or less.
  template <typename F>
  void ForEachSubLine(const char* line, F&& visit) const {
    if (!Contains(line)) return;
    int level = GetLineLevel(line);
    for (const char* l = NextLine(line, true); l; l = NextLine(l, true)) {
      int lv = GetLineLevel(l);
      if (lv <= level) break;
      if (lv == level + 1) visit(l);
    }
  }
  // Calls visit(line) for every line of a record after its level-0 line, up
  // to the next line whose first character is '0'.
  // (The walk of FirstSubLine and NextRecordLine, kept here in one loop: the
  // loaders run it over every record.)
  template <typename F>
  void ForEachRecordLine(const char* record, F&& visit) const {
    if (!Contains(record)) return;
    const char* end = TextEnd();
    for (const char* p = record;;) {
      p = ged_text::NextLineStart(p, end);
      if (p >= end || *p == '0') return;
      visit(p);
    }
  }

private:
  WGEDTextMMF() = default;
  bool TagIsNearEnd(const char* line, const char* tag) const;
};

// Every LF not already after a CR becomes CR LF (raw record texts of files
// that break lines with LF alone).
std::string GedLineFeedsToCrLf(std::string_view text);

// GetTrimmedText: the text from pos, leading blanks skipped, to the end of its
// line, trailing blanks removed, at most 255 characters.
std::string GetTrimmedText(const WGEDTextMMF& text, const char* pos);
