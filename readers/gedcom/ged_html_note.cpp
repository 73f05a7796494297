#include "readers/gedcom/ged_html_note.h"

#include <cstdint>
#include <algorithm>
#include <cstring>

#include <unicode/utf8.h>

#include "model/text_utils.h"

namespace {

struct Tag {
  std::string Name; // lower case; empty for a comment or a declaration
  bool Closing = false;
  std::size_t End = 0; // just past the '>'
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A tag longer than this is none: the walks stay short on any text.
constexpr std::size_t kMaxTagLength = 1024;

// Reads the tags of one text: "<name ...>", "</name>" or "<name/>",
// attributes in quotes holding any character but a line's end mattering
// not; "<!-- ... -->" and "<!...>" as nameless tags. What starts at a '<'
// that is no tag ("a < b", "<3", a '<' never closed) is not one.
class TagReader {
public:
  explicit TagReader(std::string_view text) : text_(text) {}
  bool Read(std::size_t at, Tag& tag);

private:
  std::string_view text_;
  // Where the next "-->" from the last comment on is (npos: none).
  std::size_t commentEnd_ = 0;
  bool commentEndKnown_ = false;
};

bool TagReader::Read(std::size_t at, Tag& tag) {
  const std::string_view text = text_;
  std::size_t i = at + 1;
  tag = Tag();
  if (text.substr(i, 3) == "!--") {
    // One search serves every comment up to the end it finds.
    if (!commentEndKnown_ || (commentEnd_ != std::string_view::npos && commentEnd_ < i + 3)) {
      commentEnd_ = text.find("-->", i + 3);
      commentEndKnown_ = true;
    }
    if (commentEnd_ == std::string_view::npos) return false;
    tag.End = commentEnd_ + 3;
    return true;
  }
  const std::size_t limit = std::min(text.size(), at + kMaxTagLength);
  if (i < limit && text[i] == '!') {
    const std::size_t close = text.substr(0, limit).find('>', i);
    if (close == std::string_view::npos) return false;
    tag.End = close + 1;
    return true;
  }
  if (i < limit && text[i] == '/') {
    tag.Closing = true;
    ++i;
  }
  if (i >= limit || !IsAsciiLetter(text[i])) return false;
  while (i < limit && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]))) tag.Name.push_back(Lower(text[i++]));
  if (i >= limit) return false;
  if (text[i] == '>') {
    tag.End = i + 1;
    return true;
  }
  if (text[i] == '/' && i + 1 < limit && text[i + 1] == '>' && !tag.Closing) {
    tag.End = i + 2;
    return true;
  }
  if (!IsWhite(text[i])) return false;
  // Attributes (or blanks before the '>' of a closing tag).
  char quote = 0;
  for (; i < limit; ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      if (tag.Closing) return false;
      quote = c;
    } else if (c == '>') {
      tag.End = i + 1;
      return true;
    } else if (c == '<') {
      return false;
    } else if (tag.Closing && !IsWhite(c)) {
      return false;
    }
  }
  return false;
}

bool IsCommonTag(const std::string& name) {
  static const char* const kNames[] = {"p",  "br", "div", "span", "b",  "i",  "u",  "em", "strong", "a",     "ul",
                                       "ol", "li", "font", "sup", "sub", "h1", "h2", "h3", "h4",     "h5",    "h6",
                                       "table", "tr", "td", "hr"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

bool IsBlockTag(const std::string& name) {
  static const char* const kNames[] = {"p",  "div", "li", "tr", "h1", "h2", "h3",    "h4",
                                       "h5", "h6",  "ul", "ol", "table", "hr", "blockquote"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

// HTML's named characters of Latin-1, U+00A0 to U+00FF in order.
constexpr const char* kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

struct NamedChar {
  const char* Name;
  char32_t CodePoint;
};
constexpr NamedChar kOtherNames[] = {
    {"amp", '&'},         {"lt", '<'},          {"gt", '>'},          {"quot", '"'},        {"apos", '\''},
    {"OElig", 0x152},     {"oelig", 0x153},     {"Scaron", 0x160},    {"scaron", 0x161},    {"Yuml", 0x178},
    {"fnof", 0x192},      {"circ", 0x2C6},      {"tilde", 0x2DC},     {"ensp", 0x2002},     {"emsp", 0x2003},
    {"thinsp", 0x2009},   {"ndash", 0x2013},    {"mdash", 0x2014},    {"lsquo", 0x2018},    {"rsquo", 0x2019},
    {"sbquo", 0x201A},    {"ldquo", 0x201C},    {"rdquo", 0x201D},    {"bdquo", 0x201E},    {"dagger", 0x2020},
    {"Dagger", 0x2021},   {"bull", 0x2022},     {"hellip", 0x2026},   {"permil", 0x2030},   {"lsaquo", 0x2039},
    {"rsaquo", 0x203A},   {"euro", 0x20AC},     {"trade", 0x2122}};

void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  char bytes[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(bytes, length, static_cast<UChar32>(cp));
  out.append(bytes, static_cast<std::size_t>(length));
}

// The character a reference at text[at] (an '&') stands for, and where it
// ends; false for an '&' that starts none, which stays as written. A
// no-break space reads as a blank, as a reader sees it.
bool ReadReference(std::string_view text, std::size_t at, char32_t& cp, std::size_t& end) {
  // The longest name or number is short: look no further for its ';'.
  const std::size_t found = text.substr(at + 1, 12).find(';');
  if (found == std::string_view::npos) return false;
  const std::size_t semi = at + 1 + found;
  const std::string_view body = text.substr(at + 1, semi - at - 1);
  end = semi + 1;
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    std::uint32_t value = 0;
    for (char c : digits) {
      int d;
      if (IsAsciiDigit(c)) d = c - '0';
      else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f') d = Lower(c) - 'a' + 10;
      else return false;
      value = value * (hex ? 16u : 10u) + static_cast<std::uint32_t>(d);
      if (value > 0x10FFFF) value = 0x110000; // stays out of range
    }
    cp = value == 0xA0 ? U' ' : static_cast<char32_t>(value);
    return true;
  }
  for (std::size_t k = 0; k < 96; ++k) {
    if (body == kLatin1Names[k]) {
      cp = k == 0 ? U' ' : static_cast<char32_t>(0xA0 + k);
      return true;
    }
  }
  for (const NamedChar& n : kOtherNames) {
    if (body == n.Name) {
      cp = n.CodePoint;
      return true;
    }
  }
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k) text.push_back('\n');
    text += lines[k];
  }
  return text;
}

// Builds the shown lines: breaks asked for wait until text follows them, so
// that breaks at the start and the end fall away and a block's several
// edges give one break.
class LineBuilder {
public:
  void SoftBreak() {
    if (breaks_ == 0) breaks_ = 1;
    gap_ = false;
  }
  void HardBreak() {
    ++breaks_;
    gap_ = false;
  }
  void Gap() { gap_ = true; }
  void Text(std::string_view s) {
    for (char c : s) Char(c);
  }
  void Char(char c) {
    if (c == ' ' || c == '\t') {
      if (!line_.empty() && breaks_ == 0) blanks_.push_back(c);
      return;
    }
    if (any_) {
      for (int k = 0; k < breaks_; ++k) NewLine();
    }
    if (breaks_ == 0 && !line_.empty()) {
      if (gap_ && blanks_.empty()) blanks_ = " ";
      line_ += blanks_;
    }
    breaks_ = 0;
    blanks_.clear();
    gap_ = false;
    line_.push_back(c);
    any_ = true;
  }
  std::vector<std::string> Lines() {
    if (!line_.empty() || lines_.empty()) lines_.push_back(Utf8ToAnsi(line_));
    return std::move(lines_);
  }

private:
  void NewLine() {
    lines_.push_back(Utf8ToAnsi(line_));
    line_.clear();
    blanks_.clear();
  }
  std::vector<std::string> lines_;
  std::string line_, blanks_;
  int breaks_ = 0;
  bool gap_ = false;
  bool any_ = false;
};

} // namespace

WGEDNoteMime GedNoteMimeOf(std::string_view mime) {
  while (!mime.empty() && IsWhite(mime.back())) mime.remove_suffix(1);
  while (!mime.empty() && IsWhite(mime.front())) mime.remove_prefix(1);
  if (mime.empty()) return WGEDNoteMime::None;
  if (mime.size() != 9) return WGEDNoteMime::Other;
  for (std::size_t k = 0; k < 9; ++k)
    if (Lower(mime[k]) != "text/html"[k]) return WGEDNoteMime::Other;
  return WGEDNoteMime::Html;
}

bool LooksLikeHtmlNote(const std::vector<std::string>& lines) {
  bool brackets = false;
  for (const std::string& line : lines)
    if (line.find_first_of("<>") != std::string::npos) brackets = true;
  if (!brackets) return false;
  // A tag may go on over a line's end.
  const std::string joined = Joined(lines);
  const std::string_view text = joined;
  TagReader tags(text);
  bool any = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '>') return false;
    if (text[i] != '<') continue;
    Tag tag;
    if (!tags.Read(i, tag) || !IsCommonTag(tag.Name)) return false;
    any = true;
    i = tag.End - 1;
  }
  return any;
}

std::vector<std::string> HtmlNoteLines(const std::vector<std::string>& lines) {
  const std::string joined = Joined(lines);
  const std::string_view text = joined;
  TagReader tags(text);
  LineBuilder out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    Tag tag;
    char32_t cp = 0;
    std::size_t end = 0;
    if (c == '<' && tags.Read(i, tag)) {
      if (tag.Name == "br") out.HardBreak();
      else if (IsBlockTag(tag.Name)) out.SoftBreak();
      else if ((tag.Name == "td" || tag.Name == "th") && !tag.Closing) out.Gap();
      i = tag.End;
    } else if (c == '&' && ReadReference(text, i, cp, end)) {
      std::string s;
      AppendCodePoint(s, cp);
      out.Text(s);
      i = end;
    } else if (c == '\n') {
      out.SoftBreak();
      ++i;
    } else if (c == '\r') {
      ++i;
    } else {
      out.Char(c);
      ++i;
    }
  }
  return out.Lines();
}
