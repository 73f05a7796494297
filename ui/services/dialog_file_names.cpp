/*
 * Handles the file names of a chooser: how they are shown, joined, ordered, filtered by pattern
 * and turned back into paths. Patterns are folded once by FoldedPatterns and then tested against
 * each name by NameMatchesAny. PathFromShown reverses ShownPath by listing the folder and
 * comparing each entry in its shown form, since a replacement character no longer tells which byte
 * it stood for.
 */
#include "ui/services/dialog_file_names.h"

#include <QStringList>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ui/services/ansi_text.h"

QString ShownPath(const QString& path) {
  QString shown = path;
  for (QChar& c : shown)
    if (c.isSurrogate()) c = QChar::ReplacementCharacter;
  return shown;
}

QString PathIn(const QString& folder, const QString& name) {
  // The root folder "/" gives "/name", not "//name".
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

namespace {
// Goes back only to the latest "*". With "*.ged" and "a.b.ged", the first "." matches but "b"
// fails against "g", so the star takes more letters until ".ged" fits at the end.
bool Matches(QStringView pattern, QStringView name) {
  qsizetype p = 0, n = 0, star = -1, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
      star = p++;
      resume = n;
    } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (star >= 0) {
      // Lets the star swallow one more letter and tries the rest of the pattern again from there.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
  // The name is used up, so whatever is left of the pattern after trailing stars means no match.
  return p == pattern.size();
}
} // namespace

bool NameMatchesAny(const QStringList& foldedPatterns, const QString& name) {
  // Only the name is folded here; a pattern passed in with capitals would miss.
  const QString folded = name.toCaseFolded();
  for (const QString& p : foldedPatterns)
    if (Matches(p, folded)) return true;
  return false;
}

QStringList FoldedPatterns(const QString& list) {
  QStringList patterns;
  // "*.GED; *.txt" gives "*.ged" and "*.txt".
  for (const QString& p : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) patterns << p.trimmed().toCaseFolded();
  return patterns;
}

bool NameBefore(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  // Names equal but for case still get a fixed order, and equal names give false, as a sort
  // requires.
  return c != 0 ? c < 0 : a < b;
}

WDialogFileName PathFromShown(const QString& typed) {
  constexpr QChar kShownForBytes(0xFFFD);
  // The usual case returns without reading any folder.
  if (!typed.contains(kShownForBytes)) return {typed, {}};
  const QStringList parts = typed.split(QLatin1Char('/'));
  std::string bytes;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    // The folder the part is an entry of, as far as it is known.
    const std::string folder = i == 0 ? std::string(".") : (bytes.empty() ? std::string("/") : bytes);
    // An absolute path starts with an empty part, so its next part is looked up in "/".
    if (i > 0) bytes += '/';
    if (!part.contains(kShownForBytes)) {
      bytes += QStringToPath(part);
      continue;
    }
    std::vector<std::string> matches;
    std::error_code ec;
    // A folder that cannot be read ends the loop through ec with no exception, and the part is
    // then kept as typed unless a match was already found.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (ShownPath(PathToQString(name)) == part) matches.push_back(name);
    }
    if (matches.size() > 1)
      return {{}, QStringLiteral("More than one file in %1 is shown as \"%2\": their names differ only in "
                                 "letters that cannot be shown. Rename one of them, or choose another.")
                      .arg(ShownPath(PathToQString(folder)), part)};
    bytes += matches.empty() ? QStringToPath(part) : matches.front();
  }
  return {PathToQString(bytes), {}};
}
