#include "output/reports/field_order.h"

namespace {
constexpr char16_t kLeftToRightMark = 0x200E;
constexpr char16_t kFirstStrongIsolate = 0x2068;
constexpr char16_t kPopDirectionalIsolate = 0x2069;

bool IsRightToLeft(char32_t u) {
  const QChar::Direction d = QChar::direction(u);
  return d == QChar::DirR || d == QChar::DirAL;
}

bool IsIsolateOrEmbedding(char16_t u) { return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069); }

// The characters that join the fields of a built line: list commas, the
// brackets and parentheses around numbers and dates, the "+" between
// spouses, a label's colon, tabs between columns.
bool IsJoiner(char16_t u) {
  switch (u) {
  case u',': case u';': case u':': case u'[': case u']': case u'(': case u')': case u'{': case u'}':
  case u'<': case u'>': case u'+': case u'=': case u'|': case u'\t':
    return true;
  default:
    return false;
  }
}

// A letter, digit or mark of a word; a surrogate stands for a letter
// beyond the first plane.
bool InWord(QChar c) { return c.isLetterOrNumber() || c.isMark() || c.isSurrogate(); }

bool HasRightToLeft(const QString& text, qsizetype from, qsizetype to) {
  for (qsizetype i = from; i < to; ++i) {
    const QChar c = text.at(i);
    if (c.unicode() < 0x0590) continue;
    char32_t u = c.unicode();
    if (c.isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate()) {
      u = QChar::surrogateToUcs4(c, text.at(i + 1));
      ++i;
    }
    if (IsRightToLeft(u)) return true;
  }
  return false;
}
} // namespace

std::vector<WLineRun> FieldRuns(const QString& text) {
  std::vector<WLineRun> runs;
  const auto add = [&runs](QStringView piece, bool isolated) {
    if (piece.isEmpty()) return;
    if (!isolated && !runs.empty() && !runs.back().Isolated) runs.back().Text += piece;
    else runs.push_back(WLineRun{piece.toString(), isolated});
  };
  if (!HasRightToLeft(text, 0, text.size())) {
    add(text, false);
    return runs;
  }
  for (QChar c : text)
    if (IsIsolateOrEmbedding(c.unicode())) {
      add(text, false);
      return runs;
    }
  qsizetype start = 0;
  const auto field = [&](qsizetype end) {
    qsizetype first = start, last = end;
    while (first < last && text.at(first).isSpace()) ++first;
    while (last > first && text.at(last - 1).isSpace()) --last;
    if (!HasRightToLeft(text, first, last)) {
      add(QStringView(text).mid(start, end - start), false);
      return;
    }
    add(QStringView(text).mid(start, first - start), false);
    add(QStringView(text).mid(first, last - first), true);
    add(QStringView(text).mid(last, end - last), false);
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text.at(i).unicode();
    // A dash joins fields (" - " after a generation number, the "(S)-" and
    // "(M)-" before a relative's name); a hyphen between two letters of a
    // name ("Ben-Gurion") does not.
    const bool dash = u == u'-' && !(i > 0 && i + 1 < text.size() && InWord(text.at(i - 1)) && InWord(text.at(i + 1)));
    if (!IsJoiner(u) && !dash) continue;
    field(i);
    add(QStringView(text).mid(i, 1), false);
    start = i + 1;
  }
  field(text.size());
  return runs;
}

QString FieldOrderedLine(const QString& text) {
  const std::vector<WLineRun> runs = FieldRuns(text);
  if (runs.size() <= 1 && (runs.empty() || !runs.front().Isolated)) return text;
  return JoinFieldRuns(runs);
}

QString JoinFieldRuns(const std::vector<WLineRun>& runs) {
  qsizetype size = 1;
  for (const WLineRun& run : runs) size += run.Text.size() + (run.Isolated ? 2 : 0);
  QString out;
  out.reserve(size);
  out += QChar(kLeftToRightMark);
  for (const WLineRun& run : runs) {
    if (!run.Isolated) {
      out += run.Text;
      continue;
    }
    out += QChar(kFirstStrongIsolate);
    out += run.Text;
    out += QChar(kPopDirectionalIsolate);
  }
  return out;
}
