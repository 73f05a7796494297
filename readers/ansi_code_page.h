#pragma once
// Which Windows code page an "ANSI" text of a family file is in. On Windows
// that was the system's own code page; here it is, in order: what the file
// itself names, the language its header gives, the language of the user's
// locale, and Windows-1252 when none of these names one.
#include <string_view>

// The Windows code page (1250-1258) that a name spells: "1251", "CP1251",
// "CP-1251", "Windows-1251", "WIN1251", "ANSI 1251" ... in any letter case;
// 0 for any other name.
int WindowsCodePageOfName(std::string_view name);

// The code page of a character set that a family file's header names:
// the Windows code pages as WindowsCodePageOfName reads them, and the
// one-byte sets other writers name, by the numbers Windows gives them:
// "MACINTOSH" (Mac OS Roman) 10000, "ISO-8859-1" to "ISO-8859-16" (also
// written ISO8859-n, ISO 8859-n or ISO_8859-n) 28591 to 28606, "KOI8-R"
// 20866 and "KOI8-U" 21866; in any letter case. 0 for any other name,
// ASCII and ANSI among them (they name no page of their own).
int CharSetCodePageOfName(std::string_view name);

// The code page of the Windows systems of a language, by its GEDCOM name
// ("Polish", "Russian") or its ISO 639 code ("pl", "ru"), in any letter
// case; 0 for a language Windows-1252 serves or one not known here.
int CodePageOfLanguage(std::string_view language);

// The code page of the user's locale: the language part of the first of
// LC_ALL, LC_CTYPE and LANG that is set ("pl_PL.UTF-8" is Polish, whether
// or not that locale is installed); 1252 when it names none.
int UserAnsiCodePage();

// A file's ANSI code page from what its header names (0 for nothing) and
// its header's language: the first of those two that names one, then the
// user's, then 1252.
int AnsiCodePageOf(int namedCodePage, std::string_view headerLanguage);
