// The text functions every displayed or sorted text passes through, under
// the fuzzer: the conversions from the files' character sets (UTF-8, ANSEL,
// Windows-1252 and every code page a TMG table's language driver names) to
// UTF-8, the text of notes written in HTML, the sort keys' upper-casing and
// accent stripping, and the character counting, stepping and cutting of
// UTF-8 texts. The input's first byte picks the language driver and the
// cut's length; the rest is the text. Beside crashes and sanitizer reports,
// a broken promise traps: every conversion gives well-formed UTF-8, reading
// a file's UTF-8 twice changes nothing more, and no cut or step ends inside
// a character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/text_utils.h"
#include "readers/gedcom/ged_html_note.h"
#include "readers/tmg/tmg_dbf.h"

namespace {

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

// What the views and the sort keys do with a text once it is UTF-8.
void CheckUtf8Text(const std::string& text) {
  Require(IsValidUtf8(text));
  Require(IsValidUtf8(UpperCaseByTable(text)));
  Require(IsValidUtf8(StripAccents(text)));
  Require(IsValidUtf8(UpperCaseByTable(StripAccents(text))));
  const std::size_t chars = CharCount(text);
  for (std::size_t n : {std::size_t(0), std::size_t(1), chars / 2, chars, chars + 1}) {
    const std::size_t cut = CharsPrefixSize(text, n);
    Require(cut <= text.size());
    const std::string_view prefix(text.data(), cut);
    Require(IsValidUtf8(prefix));
    Require(CharCount(prefix) == (n < chars ? n : chars));
    Require(FirstChars(text, n) == prefix);
  }
  // Stepping through the text visits every character once.
  std::size_t steps = 0;
  for (std::size_t at = 0; at < text.size(); ++steps) {
    const std::size_t next = NextCharEnd(text, at);
    Require(next > at && next <= text.size());
    at = next;
  }
  Require(steps == chars);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t pick = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  // Anything a file holds, however malformed, is made well-formed.
  const std::string utf8 = Utf8ToAnsi(bytes);
  CheckUtf8Text(utf8);
  Require(Utf8ToAnsi(utf8) == utf8);
  CheckUtf8Text(AnselToAnsi(bytes));
  CheckUtf8Text(AnsiToUtf8(bytes));
  CheckUtf8Text(CodePageToUtf8(bytes, CodePageOfLanguageDriver(pick)));
  // A note read as HTML, whatever its markup, gives well-formed lines.
  (void)LooksLikeHtmlNote({utf8});
  for (const std::string& line : HtmlNoteLines({utf8, bytes})) CheckUtf8Text(line);

  // The byte-level functions on any bytes, valid or not: no step or cut
  // reaches past the text.
  (void)IsAsciiText(bytes);
  const std::size_t chars = CharCount(bytes);
  Require(CharsPrefixSize(bytes, pick) <= bytes.size());
  (void)chars;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t next = NextCharEnd(bytes, at);
    Require(next > at && next <= bytes.size());
    at = next;
  }
  (void)StripAccents(bytes);
  (void)UpperCaseByTable(bytes);
  return 0;
}
