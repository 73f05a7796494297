/*
 * Converts between byte strings and QString along two routes: texts go through UTF-8, while paths
 * go through UTF-16 code units, which keeps a path's lone surrogates intact.
 */
#include "ui/services/ansi_text.h"

#include "model/text_utils.h"

QString AnsiToQString(const std::string& ansi) {
  return QString::fromUtf8(ansi.data(), static_cast<qsizetype>(ansi.size()));
}

std::string QStringToAnsi(const QString& text) {
  // Composing may change the bytes, which is why paths do not come this way.
  return text.normalized(QString::NormalizationForm_C).toStdString();
}

QString PathToQString(const std::string& path) { return QString::fromStdU16String(FileNameToUtf16(path)); }

std::string QStringToPath(const QString& path) { return Utf16ToFileName(path.toStdU16String()); }

QString SavedTextToQString(const std::string& bytes) {
  return AnsiToQString(IsValidUtf8(bytes) ? bytes : AnsiToUtf8(bytes));
}
