#include "ui/services/dialog_file_names.h"

#include <QFile>
#include <QStringList>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ui/services/ansi_text.h"

QString PathForQtDialog(const QString& path) {
  return QFile::decodeName(QByteArray::fromStdString(QStringToPath(path)));
}

WDialogFileName PathFromQtDialog(const QString& answered) {
  constexpr QChar kShownForBytes(0xFFFD);
  if (!answered.contains(kShownForBytes)) return {PathToQString(answered.toStdString()), {}};
  const QStringList parts = answered.split(QLatin1Char('/'));
  std::string bytes;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString& part = parts[i];
    // The folder the part is an entry of, as far as it is known.
    const std::string folder = i == 0 ? std::string(".") : (bytes.empty() ? std::string("/") : bytes);
    if (i > 0) bytes += '/';
    if (!part.contains(kShownForBytes)) {
      bytes += part.toStdString();
      continue;
    }
    // Qt showed the entry by the same decoding: that is what it is matched by.
    std::vector<std::string> matches;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (QFile::decodeName(QByteArray::fromStdString(name)) == part) matches.push_back(name);
    }
    if (matches.size() > 1)
      return {{}, QStringLiteral("More than one file in %1 is shown as \"%2\": their names differ only in "
                                 "letters that cannot be shown. Rename one of them, or choose another.")
                      .arg(PathForQtDialog(PathToQString(folder)), part)};
    bytes += matches.empty() ? part.toStdString() : matches.front();
  }
  return {PathToQString(bytes), {}};
}
