#pragma once
// The one place where texts read from genealogy files become QStrings and
// back. The model holds them as UTF-8 (NFC): the code page of this platform.
#include <QString>
#include <string>

// Each malformed sequence becomes U+FFFD.
QString AnsiToQString(const std::string& ansi);
// UTF-8, composed (NFC) so that a typed text matches the model's texts.
std::string QStringToAnsi(const QString& text);

// File paths are native UTF-8 and are taken as they are (no composing).
QString PathToQString(const std::string& path);
std::string QStringToPath(const QString& path);

// A text kept from an earlier run (a setting, a message file, a field of a
// self-viewing file): those written before texts were UTF-8 hold
// Windows-1252 bytes. Valid UTF-8 is taken as it is; anything else is read
// as Windows-1252, so that the old text comes back whole.
QString SavedTextToQString(const std::string& bytes);
