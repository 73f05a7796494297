#pragma once
// The one place where texts read from genealogy files become QStrings and
// back. The model holds them as UTF-8 (NFC): the code page of this platform.
#include <QString>
#include <string>

// Each malformed sequence becomes U+FFFD.
QString AnsiToQString(const std::string& ansi);
// UTF-8, composed (NFC) so that a typed text matches the model's texts.
std::string QStringToAnsi(const QString& text);

// File paths are native bytes, mostly UTF-8, taken as they are (no
// composing). A name need not be UTF-8 (a Latin-1 "caf\xe9.ged" copied from
// an old disk): each byte outside a valid sequence is carried as a lone
// surrogate U+DC80..U+DCFF, which shows as a replacement and turns back into
// its byte, so the name comes back as the bytes given. Every path that goes
// from a QString to the system passes through QStringToPath.
QString PathToQString(const std::string& path);
std::string QStringToPath(const QString& path);

// A text kept from an earlier run (a setting, a message file, a field of a
// self-viewing file): those written before texts were UTF-8 hold
// Windows-1252 bytes. Valid UTF-8 is taken as it is; anything else is read
// as Windows-1252, so that the old text comes back whole.
QString SavedTextToQString(const std::string& bytes);
