#include "output/reports/own_font_pieces.h"

#include <QRawFont>

namespace {
// The font's own glyphs (not its fallbacks'), kept for the last few fonts
// asked about: the grids and reports draw in a handful of fonts. Per thread,
// since reports are painted away from the window's thread too.
const QRawFont& OwnGlyphsOf(const QFont& font) {
  struct WKnown {
    QFont Font;
    QRawFont Raw;
  };
  thread_local std::vector<WKnown> known;
  for (const WKnown& k : known)
    if (k.Font == font) return k.Raw;
  if (known.size() >= 8) known.erase(known.begin());
  known.push_back(WKnown{font, QRawFont::fromFont(font)});
  return known.back().Raw;
}

enum class WKind { Neutral, Foreign, Other, Sticky };

bool OpensIsolateOrEmbedding(char32_t u) {
  return (u >= 0x2066 && u <= 0x2068) || u == 0x202A || u == 0x202B || u == 0x202D || u == 0x202E;
}
bool ClosesIsolateOrEmbedding(char32_t u) { return u == 0x2069 || u == 0x202C; }
} // namespace

std::vector<QString> OwnFontPieces(const QString& line, const QFont& font) {
  const std::vector<qsizetype> cuts = OwnFontCuts(line, font);
  std::vector<QString> pieces;
  pieces.reserve(cuts.size() + 1);
  for (std::size_t k = 0; k <= cuts.size(); ++k) pieces.push_back(OwnFontPiece(line, cuts, k));
  return pieces;
}

QString OwnFontPiece(const QString& line, const std::vector<qsizetype>& cuts, std::size_t k) {
  if (cuts.empty()) return line;
  const qsizetype start = k == 0 ? 0 : cuts[k - 1];
  return k < cuts.size() ? line.mid(start, cuts[k] - start) : line.mid(start);
}

std::vector<qsizetype> OwnFontCuts(const QString& line, const QFont& font) {
  // Latin, Greek and Cyrillic lines (the most of them) are laid out whole.
  // A line without right-to-left letters reads left to right throughout,
  // isolates and all, so it may be cut anywhere; one with them only
  // outside its isolates, and there only where it holds none of them.
  // Both are told by one look at the characters from U+0590 on, which
  // every right-to-left letter and mark is.
  bool beyondCyrillic = false, rightToLeft = false;
  for (qsizetype i = 0; i < line.size() && !rightToLeft; ++i) {
    const char16_t u = line.at(i).unicode();
    if (u < 0x0590) continue;
    beyondCyrillic = true;
    const QChar::Direction d = line.at(i).direction();
    rightToLeft = d == QChar::DirR || d == QChar::DirAL || u == 0x202B || u == 0x202E || u == 0x2067;
  }
  if (!beyondCyrillic) return {};
  const QRawFont& raw = OwnGlyphsOf(font);
  std::vector<qsizetype> cuts;
  int depth = 0;
  WKind previous = WKind::Other;
  for (qsizetype i = 0; i < line.size();) {
    const qsizetype at = i;
    char32_t u = line.at(i).unicode();
    if (line.at(i).isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate())
      u = QChar::surrogateToUcs4(line.at(i), line.at(i + 1)), ++i;
    ++i;
    WKind kind = WKind::Other;
    if (OpensIsolateOrEmbedding(u)) {
      ++depth;
      if (!rightToLeft) kind = WKind::Sticky;
    } else if (ClosesIsolateOrEmbedding(u)) {
      if (depth > 0) --depth;
      if (!rightToLeft) kind = WKind::Sticky;
    } else if (depth == 0 || !rightToLeft) {
      const QChar::Direction direction = QChar::direction(u);
      // A right-to-left letter outside an isolate: the pieces would not
      // stand in the order of the text.
      if (direction == QChar::DirR || direction == QChar::DirAL) return {};
      const QChar::Script script = QChar::script(u);
      const QChar::Category category = QChar::category(u);
      if (script == QChar::Script_Inherited || category == QChar::Other_Format ||
          category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
          category == QChar::Mark_Enclosing)
        kind = WKind::Sticky;
      else if (script == QChar::Script_Common)
        kind = raw.supportsCharacter(u) ? WKind::Neutral : WKind::Other;
      else if (direction == QChar::DirL && !raw.supportsCharacter(u))
        kind = WKind::Foreign;
    }
    if (kind == WKind::Sticky) continue;
    if ((kind == WKind::Neutral && previous == WKind::Foreign) ||
        (kind == WKind::Foreign && previous == WKind::Neutral))
      cuts.push_back(at);
    previous = kind;
  }
  return cuts;
}
