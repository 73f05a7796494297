#pragma once
// Where a line is cut before it is laid out, so that its neutral characters
// (brackets, slashes, parentheses, digits, blanks) keep the font's own
// glyphs. Qt lays out a neutral with the letters beside it, and for letters
// the font has no glyphs for (Devanagari in a Latin font) it takes the
// whole run, neutrals included, from the letters' fallback font: "[2] ",
// " /" and "/" of "[2] शर्मा /राम/" then come in that font's larger serif
// shapes. Laid out as pieces of their own, they come from the font itself.
#include <QFont>
#include <QString>
#include <vector>

// The line cut between each run of neutrals the font holds and the letters
// it lacks beside it; the whole line as its one piece when there is no such
// place. The pieces stand side by side in the order of the text: a line
// without right-to-left letters is cut anywhere, isolates and all; one with
// them only outside its isolated fields, and only when it reads left to
// right there (as a line of fields is laid out).
std::vector<QString> OwnFontPieces(const QString& line, const QFont& font);
// The same cuts as positions in the line, where each piece after the first
// starts: none (and nothing allocated) when the line is its one piece.
std::vector<qsizetype> OwnFontCuts(const QString& line, const QFont& font);
// Piece k of the line cut at `cuts` (k up to cuts.size()).
QString OwnFontPiece(const QString& line, const std::vector<qsizetype>& cuts, std::size_t k);
