/*
 * Converts byte strings to QString and back as UTF-8; only text is composed to NFC on the way
 * back, since a path must keep its exact characters.
 */
#include "ui/ansi_text.h"

#include <QStringDecoder>

#include "model/text_utils.h"

QString AnsiToQString(const std::string& ansi) {
  return QString::fromUtf8(ansi.data(), static_cast<qsizetype>(ansi.size()));
}

std::string QStringToAnsi(const QString& text) {
  return text.normalized(QString::NormalizationForm_C).toStdString();
}

QString PathToQString(const std::string& path) { return QString::fromStdString(path); }

std::string QStringToPath(const QString& path) { return path.toStdString(); }

QString SavedTextToQString(const std::string& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // Bytes that are not valid UTF-8, such as a lone 0xE9, are converted first.
  if (!utf8.hasError()) return text;
  return AnsiToQString(AnsiToUtf8(bytes));
}
