#include "readers/gedcom/ged_text.h"

#include <climits>
#include <cstring>

#include "model/date.h"
#include "readers/read_only_mmf.h"

namespace {

using ged_text::FindBreak;
using ged_text::IsBreak;
using ged_text::IsWhite;
// Blanks and tabs both separate the level, label, tag and value of a line.
inline bool IsSeparator(char c) { return c == ' ' || c == '\t'; }

// The bytes of [p, end) as a value reads them: "@@" is one '@'.
void AppendValueBytes(std::string& out, const char* p, const char* end) {
  while (p < end) {
    const char* at = static_cast<const char*>(std::memchr(p, '@', static_cast<size_t>(end - p)));
    if (!at) {
      out.append(p, end);
      return;
    }
    out.append(p, at + 1);
    p = at + 1;
    if (p < end && *p == '@') ++p;
  }
}

// The first '0' in (p, end) whose byte before is a CR or LF, or null.
const char* FindLevel0(const char* p, const char* end) {
  const char* last = end - 1; // the '0' must follow the break inside the data
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), zero = _mm_set1_epi8('0');
  while (last - p >= 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
    __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(a, cr), _mm_cmpeq_epi8(a, lf));
    int m = _mm_movemask_epi8(_mm_and_si128(breaks, _mm_cmpeq_epi8(b, zero)));
    if (m) return p + __builtin_ctz(static_cast<unsigned>(m)) + 1;
    p += 16;
  }
#endif
  for (; p < last; ++p)
    if (IsBreak(*p) && p[1] == '0') return p + 1;
  return nullptr;
}

} // namespace

// ---------------------------------------------------------------- WTextMMF

WTextMMF::WTextMMF(const std::string& fileName) : map_(std::make_unique<WMMFReadOnly>(fileName)) {
  const char* data = reinterpret_cast<const char*>(map_->GetMemory());
  begin_ = data;
  end_ = data ? data + map_->GetSize() : nullptr;
}

WTextMMF::~WTextMMF() = default;

void WTextMMF::AdoptText(std::string_view text) {
  memory_.assign(text.data(), text.size());
  begin_ = memory_.data();
  end_ = memory_.data() + memory_.size();
}

std::unique_ptr<WTextMMF> WTextMMF::FromText(std::string_view text) {
  std::unique_ptr<WTextMMF> t(new WTextMMF());
  t->AdoptText(text);
  return t;
}

bool WTextMMF::CheckChanged() { return map_ && map_->CheckChanged(); }

bool WTextMMF::KnownChanged() const { return map_ && map_->KnownChanged(); }

const char* WTextMMF::LineEnd(const char* pos) const {
  if (!pos || pos < begin_ || pos >= end_) return end_;
  return FindBreak(pos, end_);
}

const char* WTextMMF::NextLine(const char* pos, bool skipWhite) const {
  if (!pos || pos < begin_ || pos >= end_) return nullptr;
  if (skipWhite) {
    const char* p = ged_text::NextLineStart(pos, end_);
    return p < end_ ? p : nullptr;
  }
  const char* p = LineEnd(pos);
  if (p >= end_) return nullptr;
  if (*p == '\r' && p + 1 < end_ && p[1] == '\n') ++p;
  ++p;
  return p < end_ ? p : nullptr;
}

const char* WTextMMF::NextLevel0Line(const char* pos) const {
  if (!pos || pos < begin_ || pos >= end_) return nullptr;
  return FindLevel0(pos, end_);
}

bool WTextMMF::UsesLineFeeds() const {
  if (usesLineFeeds_ < 0) {
    const char* p = begin_;
    while (p && p < end_ && !IsBreak(*p)) ++p;
    usesLineFeeds_ = (p && p < end_ && *p == '\n') ? 1 : 0;
  }
  return usesLineFeeds_ == 1;
}

// ------------------------------------------------------------- WGEDTextMMF

std::unique_ptr<WGEDTextMMF> WGEDTextMMF::FromText(std::string_view text) {
  std::unique_ptr<WGEDTextMMF> t(new WGEDTextMMF());
  t->AdoptText(text);
  return t;
}

const char* WGEDTextMMF::TagLine(const char* line) const {
  // Only a line of one digit, a separator and an '@' can hold such a label.
  if (!Contains(line) || TextEnd() - line < 3 || line[2] != '@' || line[0] < '1' || line[0] > '9' ||
      !IsSeparator(line[1]))
    return line;
  const char* end = LineEnd(line);
  const char* close = static_cast<const char*>(std::memchr(line + 3, '@', static_cast<size_t>(end - line - 3)));
  // "@@" is no label, and a label stands apart from the tag after it.
  if (!close || close == line + 3 || close + 1 >= end || !IsSeparator(close[1])) return line;
  const char* tag = close + 1;
  while (tag < end && IsSeparator(*tag)) ++tag;
  return tag < end ? tag - 2 : line;
}

const char* WGEDTextMMF::At(const char* line, size_t offset) const {
  if (!line || line < TextStart() || line > TextEnd()) return nullptr;
  if (offset >= 2 && TextEnd() - line >= 3 && line[2] == '@') line = TagLine(line);
  const char* end = LineEnd(line);
  if (static_cast<size_t>(end - line) < offset) return end;
  return line + offset;
}

bool WGEDTextMMF::TagIsNearEnd(const char* line, const char* tag) const {
  if (!Contains(line)) return false;
  line = TagLine(line);
  const char* end = TextEnd();
  for (int i = 0; i < 4; ++i) {
    const char* p = line + 2 + i;
    if (p >= end) return i == 3 && tag[3] == ' ';
    char c = *p;
    if (c == tag[i]) continue;
    if (i == 3 && tag[3] == ' ' && (IsBreak(c) || IsSeparator(c))) continue;
    return false;
  }
  return true;
}

const char* WGEDTextMMF::NextRecordLine(const char* line) const {
  const char* next = NextLine(line, true);
  return (next && *next != '0') ? next : nullptr;
}

const char* WGEDTextMMF::FirstSubLine(const char* record) const { return NextRecordLine(record); }

const char* WGEDTextMMF::RecordEnd(const char* record) const {
  const char* next = NextLevel0Line(record);
  return next ? next : TextEnd();
}

std::string WGEDTextMMF::GetXref(const char* pos, bool dropFirstLetter) const {
  if (!Contains(pos)) return {};
  const char* end = LineEnd(pos);
  const char* open = static_cast<const char*>(std::memchr(pos, '@', static_cast<size_t>(end - pos)));
  if (!open) return {};
  const char* close = static_cast<const char*>(std::memchr(open + 1, '@', static_cast<size_t>(end - open - 1)));
  if (!close) return {};
  const char* first = open + 1;
  if (dropFirstLetter && first < close) ++first;
  return std::string(first, close);
}

std::string WGEDTextMMF::GetPointer(const char* line, size_t valueOffset) const {
  const char* p = At(line, valueOffset);
  if (!p) return {};
  const char* end = LineEnd(p);
  while (p < end && IsSeparator(*p)) ++p;
  if (end - p < 3 || *p != '@' || p[1] == '#') return {};
  const char* close = static_cast<const char*>(std::memchr(p + 1, '@', static_cast<size_t>(end - p - 1)));
  // "@@" is a literal '@', and a label must stand apart from what follows.
  if (!close || close == p + 1) return {};
  if (close + 1 < end && !IsSeparator(close[1])) return {};
  return std::string(p + 1, close);
}

std::string WGEDTextMMF::GetLinkLabel(const char* line) const { return std::string(LinkLabelView(line)); }

bool WGEDTextMMF::HasDateOrPlace(const char* eventLine) const {
  if (!Contains(eventLine)) return false;
  int level = GetLineLevel(eventLine);
  for (const char* l = NextLine(eventLine, true); l; l = NextLine(l, true)) {
    int lv = GetLineLevel(l);
    if (lv <= level) break;
    if (lv == level + 1 && (TagIs(l, "DATE") || TagIs(l, "PLAC"))) return true;
  }
  return false;
}

std::string WGEDTextMMF::GetRecordText(const char* record) const {
  if (!Contains(record)) return {};
  return std::string(record, RecordEnd(record));
}

const char* WGEDTextMMF::FirstValueByte(const char* line, size_t offset) const {
  if (!line || line < TextStart() || line > TextEnd()) return nullptr;
  if (offset >= 2 && TextEnd() - line >= 3 && line[2] == '@') line = TagLine(line);
  // At(line, offset) without finding the line's end: a break before the
  // offset leaves no value.
  const char* end = TextEnd();
  const char* p = line;
  for (const char* stop = line + std::min(offset, static_cast<size_t>(end - line)); p < stop; ++p)
    if (IsBreak(*p)) return nullptr;
  // What GetLineValue keeps: anything but the blanks and tabs it trims.
  while (p < end && IsSeparator(*p)) ++p;
  return p < end && !IsBreak(*p) ? p : nullptr;
}

std::string WGEDTextMMF::GetLineValue(const char* pos) const {
  if (!Contains(pos)) return {};
  const char* end = LineEnd(pos);
  const char* p = pos;
  while (p < end && IsSeparator(*p)) ++p;
  while (end > p && (IsSeparator(end[-1]) || end[-1] == '\r')) --end;
  std::string value;
  value.reserve(static_cast<size_t>(end - p));
  AppendValueBytes(value, p, end);
  return value;
}

int WGEDTextMMF::GetRecordKind(const char* line) const {
  if (!Contains(line)) return GED_KIND_UNLABELLED;
  const char* end = LineEnd(line);
  const char* open = static_cast<const char*>(std::memchr(line, '@', static_cast<size_t>(end - line)));
  if (!open) return GED_KIND_UNLABELLED;
  const char* close = static_cast<const char*>(std::memchr(open + 1, '@', static_cast<size_t>(end - open - 1)));
  if (!close) return GED_KIND_UNLABELLED;
  return RecordKindAfterLabel(close, end);
}

int WGEDTextMMF::RecordKindAfterLabel(const char* close, const char* end) {
  const char* t = close + 1;
  while (t < end && IsSeparator(*t)) ++t;
  if (t >= end) return GED_KIND_OTHER;
  if (*t == 'F') return GED_KIND_FAM;
  if (end - t < 4) return GED_KIND_OTHER;
  std::string_view tag(t, 4);
  if (tag == "INDI") return GED_KIND_INDI;
  if (tag == "OBJE") return GED_KIND_OBJE;
  if (tag == "NOTE") return GED_KIND_NOTE;
  // A shared note (GEDCOM 7) is a note record.
  if (tag == "SNOT" && end - t >= 5 && t[4] == 'E' && (end - t == 5 || IsSeparator(t[5]))) return GED_KIND_NOTE;
  if (tag == "REPO") return GED_KIND_REPO;
  if (tag == "SOUR") return GED_KIND_SOUR;
  if (tag == "SUBN") return GED_KIND_SUBN;
  return GED_KIND_OTHER;
}

namespace {

void TrimEnd(std::string& s) {
  size_t n = s.size();
  while (n > 0 && IsSeparator(s[n - 1])) --n;
  s.resize(n);
}

} // namespace

std::vector<std::string> WGEDTextMMF::GetContinuedLines(const char* valuePos) const {
  std::vector<std::string> lines;
  if (!valuePos || valuePos < TextStart() || valuePos > TextEnd()) return lines;
  // A CONC value joins the text before it exactly as the two stand: many
  // writers split a long text after a blank ("I have seen " and then
  // "it two ways"), others before one, and either blank is the text's own.
  // Only the blanks that end a line of the text, and those before the first
  // word of a line, go.
  const auto piece = [this](const char* p, bool skipLeading) {
    std::string out;
    if (!Contains(p)) return out;
    const char* end = LineEnd(p);
    if (skipLeading)
      while (p < end && IsSeparator(*p)) ++p;
    AppendValueBytes(out, p, end);
    return out;
  };
  lines.push_back(piece(valuePos, true));
  for (const char* l = NextLine(valuePos, true); l; l = NextLine(l, true)) {
    if (TagIs(l, "CONC")) {
      // The one separator after the tag is the line's, not the text's.
      const char* p = At(l, 6);
      if (p && p < LineEnd(p) && IsSeparator(*p)) ++p;
      lines.back() += piece(p, false);
    } else if (TagIs(l, "CONT")) {
      TrimEnd(lines.back());
      lines.push_back(piece(At(l, 6), true));
    } else {
      break;
    }
  }
  TrimEnd(lines.back());
  return lines;
}

int WGEDTextMMF::GetLineLevel(const char* line) const {
  if (!Contains(line)) return 0;
  // Most levels are one digit before a blank: no need to find the line's end.
  if (TextEnd() - line >= 2 && line[0] >= '0' && line[0] <= '9' && (IsSeparator(line[1]) || IsBreak(line[1])))
    return line[0] - '0';
  const char* end = LineEnd(line);
  const char* p = line;
  long long level = 0;
  bool any = false;
  for (; p < end && !IsSeparator(*p); ++p) {
    if (*p < '0' || *p > '9') return 0;
    any = true;
    if (level < INT_MAX / 10) level = level * 10 + (*p - '0');
    else level = INT_MAX; // saturates instead of wrapping
  }
  return any ? static_cast<int>(level > INT_MAX ? INT_MAX : level) : 0;
}

void WGEDTextMMF::ReadDateLine(std::unique_ptr<WDate>& slot, const char* line, bool lookAtNext) const {
  if (slot) return;
  const char* l = lookAtNext ? NextLine(line, true) : line;
  if (l && TagIs(l, "DATE")) slot = std::make_unique<WDate>(GetValueAt(l, 6));
}

std::string WGEDTextMMF::GetPlaceValue(const char* eventLine) const {
  for (const char* l = NextLine(eventLine, true); l && *l == '2'; l = NextLine(l, true)) {
    if (TagIs(l, "PLAC")) return GetValueAt(l, 6);
  }
  return {};
}

std::string GetTrimmedText(const WGEDTextMMF& text, const char* pos) {
  std::string value = text.GetLineValue(pos);
  if (value.size() > 255) value.resize(255);
  return value;
}

std::string GedLineFeedsToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}
