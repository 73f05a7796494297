#pragma once
// Notes written in HTML: GEDCOM 7 marks them with MIME text/html, and many
// older exports carry the same markup without a word. Such a note is shown
// as the text a browser would show, not as its markup.
#include <string>
#include <string_view>
#include <vector>

// Whether a note's lines read as HTML without saying so: they hold at least
// one tag, and every '<' and '>' in them belongs to a tag of the common set
// (p, br, div, span, b, i, u, em, strong, a, ul, ol, li, font, sup, sub,
// h1-h6, table, tr, td, hr). Any other angle bracket means plain text.
bool LooksLikeHtmlNote(const std::vector<std::string>& lines);

// What a note's MIME line says.
enum class WGEDNoteMime { None, Html, Other };
// "text/html" in any letter case is HTML; any other value another type.
WGEDNoteMime GedNoteMimeOf(std::string_view mime);
// Whether a note is shown as HTML: it says so, or it says nothing and looks
// like it. A note that names another type ("text/plain") is as written.
inline bool IsHtmlNote(WGEDNoteMime mime, const std::vector<std::string>& lines) {
  return mime == WGEDNoteMime::Html || (mime == WGEDNoteMime::None && LooksLikeHtmlNote(lines));
}

// The lines an HTML note shows: its tags (any tag, comments too) removed,
// character references decoded, a line break for <br>, and one line break
// where a block (p, div, li, tr, a heading, a list, a table, hr) starts or
// ends or the note's own lines break, however many of those meet; a
// table's cells apart by a blank; a link's text kept. Blanks at the ends of
// a line go, and so do empty lines at the start and the end.
std::vector<std::string> HtmlNoteLines(const std::vector<std::string>& lines);
