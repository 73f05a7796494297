#pragma once
// The one place where texts read from genealogy files (Windows-1252 bytes)
// become QStrings and back. Our own table: 0x80-0x9F are not Latin-1.
#include <QString>
#include <string>

QString AnsiToQString(const std::string& ansi);
// Characters that Windows-1252 lacks become '?'.
std::string QStringToAnsi(const QString& text);

// File paths are native UTF-8; they never pass through the table above.
QString PathToQString(const std::string& path);
std::string QStringToPath(const QString& path);
