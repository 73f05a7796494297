#include "readers/gedcom/ged_records.h"

#include <cstring>

#include "model/date.h"
#include "model/settings.h"
#include "model/text_utils.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_functions.h"
#include "readers/gedcom/ged_html_note.h"
#include "readers/gedcom/ged_text.h"

namespace {

std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

void AddCitation(std::vector<const char*>& list, const char* line) {
  if (list.size() < GedMaxCitations) list.push_back(line);
}

const char* Nth(const std::vector<const char*>& list, std::int32_t n) {
  if (n < 1 || static_cast<size_t>(n) > list.size()) return nullptr;
  return list[static_cast<size_t>(n) - 1];
}

// The continued text of the value at a line's position 7, lines joined by
// `joint`, converted.
std::string ContinuedText(WGEDCollection& coll, const char* line, const char* joint = "\r\n") {
  if (!line) return {};
  const WGEDTextMMF& text = coll.Text();
  std::vector<std::string> lines = text.GetContinuedLines(text.At(line, 7));
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += joint;
    joined += lines[i];
  }
  return coll.ConvertText(joined);
}

struct EventTag {
  const char* Tag;
  std::int32_t Type;
  const char* Name;
};

// Individual event tags (four tag bytes; a trailing blank also matches a
// line that ends after the three letters).
const EventTag kEventTags[] = {
    {"BIRT", 1, ""},
    {"DEAT", 2, ""},
    {"CHR ", 3, ""},
    {"BURI", 4, ""},
    {"BAPM", 5, "Baptism"},
    {"EVEN", 6, "Event"},
    {"SSN ", 6, "SSN"},
    {"CHRA", 6, "Adult Christening"},
    {"PROB", 6, "Probate"},
    {"EDUC", 6, "Education"},
    {"GRAD", 6, "Graduation"},
    {"CONF", 6, "Confirmation"},
    {"EMIG", 6, "Emigration"},
    {"NCHI", 6, "Children Count"},
    {"RELI", 6, "Religion"},
    {"IMMI", 6, "Immigration"},
    {"RESI", 6, "Residence"},
    {"NATI", 6, "Nationality"},
    {"RETI", 6, "Retirement"},
    {"WILL", 6, "Will"},
    {"CONL", 6, "Confirmation LDS"},
    {"TITL", 6, "Nobility Title"},
    {"CREM", 6, "Cremation"},
    {"FCOM", 6, "First Communion"},
    {"ORDN", 6, "Ordinance"},
    {"ASSO", 6, "Associates"},
    {"ADOP", 6, "Adoption"},
    {"PROP", 6, "Property"},
    {"DSCR", 6, "Phyical Description"},
    {"BLES", 6, "Blessing"},
    {"CENS", 6, "Census"},
    {"CAST", 6, "Caste"},
    {"OCCU", 6, "Occupation"},
    {"NATU", 6, "Naturalization"},
};

} // namespace

WGEDEventKind GedEventKindOf(const WGEDTextMMF& text, const char* eventLine) {
  for (const EventTag& t : kEventTags)
    if (text.TagIs(eventLine, t.Tag)) return {t.Type, t.Name};
  return {};
}

// ----------------------------------------------------------------- WGEDName

namespace {

std::string_view TrimmedView(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

} // namespace

std::string_view GivenNameOfValue(std::string_view v) {
  if (v.size() <= 1) return {};
  if (v.front() == '/') {
    // Written surname first ("/Kovács/ János", "/Lares/ I"): the given
    // name follows the surname.
    const size_t close = v.find('/', 1);
    return close == std::string_view::npos ? std::string_view() : TrimmedView(v.substr(close + 1));
  }
  const size_t slash = v.find('/');
  return slash == std::string_view::npos ? v : TrimmedView(v.substr(0, slash));
}

std::string_view SuffixOfValue(std::string_view v) {
  // After a surname written first, what follows it is the given name.
  if (!v.empty() && v.front() == '/') return {};
  const size_t first = v.find('/');
  const size_t second = first == std::string_view::npos ? std::string_view::npos : v.find('/', first + 1);
  return second == std::string_view::npos ? std::string_view() : v.substr(second + 1);
}

WGEDName::WGEDName(WGEDCollection& collection, const char* nameLine)
    : coll_(collection), text_(collection.Text()), line_(nameLine) {
  text_.ForEachSubLine(line_, [&](const char* l) {
    if (text_.IsNoteLine(l)) note_ = l;
    else if (text_.TagIs(l, "SURN")) surn_ = l;
    else if (text_.TagIs(l, "SPFX")) spfx_ = l;
    else if (text_.TagIs(l, "GIVN")) givn_ = l;
    else if (text_.TagIs(l, "SOUR")) AddCitation(citations_, l);
    else if (text_.TagIs(l, "NPFX")) npfx_ = l;
    else if (text_.TagIs(l, "NSFX")) nsfx_ = l;
  });
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

const std::string& WGEDName::NameValue() {
  if (!value_) value_ = text_.GetValueAt(line_, 7);
  return *value_;
}

namespace {

// The bytes GetValueAt(line, offset) copies, where they lie in the line:
// false when they hold an '@', which GetLineValue reads differently ("@@"
// as one).
bool PlainValueAt(const WGEDTextMMF& text, const char* line, size_t offset, std::string_view& value) {
  value = {};
  // At(line, offset), the line's end found once.
  if (!text.Contains(line)) return true;
  const char* end = text.LineEnd(line);
  const char* p = static_cast<size_t>(end - line) < offset ? end : line + offset;
  if (!text.Contains(p)) return true;
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  while (end > p && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
  if (std::memchr(p, '@', static_cast<size_t>(end - p))) return false;
  value = std::string_view(p, static_cast<size_t>(end - p));
  return true;
}

} // namespace

bool WGEDName::PlainSurname(const WGEDTextMMF& text, const char* nameLine, std::string& surname) {
  // A level-1 line ("1 NAME") followed by a line of level 0 or 1, or by
  // nothing: no SURN or SPFX line can stand beneath it.
  if (!text.Contains(nameLine) || nameLine[0] != '1' || text.TextEnd() - nameLine < 7 || nameLine[1] != ' ')
    return false;
  const char* end = text.LineEnd(nameLine);
  const char* next = text.NextLine(end, true);
  if (next && !(text.TextEnd() - next >= 2 && (next[0] == '0' || next[0] == '1') && next[1] == ' ')) return false;
  // The value from the line's eighth byte. Only the surname's own bytes
  // are converted, and "@@" reads as one '@' only within them (an '@'
  // elsewhere in the value moves no slash): those bytes must be plain.
  const char* p = end - nameLine < 7 ? end : nameLine + 7;
  surname.clear();
  const char* first = static_cast<const char*>(std::memchr(p, '/', static_cast<size_t>(end - p)));
  if (!first) return true;
  ++first;
  const char* second = static_cast<const char*>(std::memchr(first, '/', static_cast<size_t>(end - first)));
  const char* last = second;
  if (!second) {
    // To the value's end, its blanks trimmed as PlainValueAt trims them.
    last = end;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  }
  for (const char* b = first; b < last; ++b)
    if (*b < ' ' ? *b != '\t' : (*b > '~' || *b == '@')) return false;
  // No more characters than bytes: a surname past 255 reads as none.
  if (last - first <= 255) surname.assign(first, last);
  return true;
}

std::string WGEDName::GetSurname() {
  if (!surname_) {
    if (surn_) {
      surname_ = coll_.ConvertText(text_.GetValueAt(surn_, 7));
      // SURN holds the surname without its prefix ("de", "van der"); the
      // prefix belongs to the surname, so "de" is not lost from every view.
      std::string prefix = spfx_ ? Trimmed(coll_.ConvertText(text_.GetValueAt(spfx_, 7))) : std::string();
      if (!prefix.empty()) surname_ = surname_->empty() ? prefix : prefix + " " + *surname_;
    } else {
      // The value read in place where it can be, else copied once.
      std::string_view v;
      if (value_ || !PlainValueAt(text_, line_, 7, v)) v = NameValue();
      size_t first = v.find('/');
      std::string s;
      if (first != std::string_view::npos) {
        size_t second = v.find('/', first + 1);
        s = coll_.ConvertText(std::string(
            v.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1)));
        // No more characters than bytes.
        if (s.size() > 255 && CharCount(s) > 255) s.clear();
      }
      surname_ = std::move(s);
    }
  }
  return *surname_;
}

std::string WGEDName::GetGivenName() {
  if (!given_) {
    if (givn_) {
      given_ = coll_.ConvertText(text_.GetValueAt(givn_, 7));
    } else {
      const std::string& v = NameValue();
      given_ = coll_.ConvertText(std::string(GivenNameOfValue(v)));
    }
  }
  return *given_;
}

std::string WGEDName::GetNamePrefix() {
  if (!prefix_) prefix_ = npfx_ ? coll_.ConvertText(text_.GetValueAt(npfx_, 7)) : std::string();
  return *prefix_;
}

std::string WGEDName::GetNameSuffix() {
  if (!suffix_) {
    if (nsfx_) {
      suffix_ = coll_.ConvertText(text_.GetValueAt(nsfx_, 7));
    } else {
      suffix_ = FirstChars(coll_.ConvertText(std::string(SuffixOfValue(NameValue()))), 256);
    }
  }
  return *suffix_;
}

std::unique_ptr<WABSCitation> WGEDName::GetNameCitation(std::int32_t n) {
  const char* l = Nth(citations_, n);
  return l ? std::make_unique<WGEDCitation>(coll_, l) : nullptr;
}

std::unique_ptr<WABSNote> WGEDName::GetNameNote() { return ReadGedcomNote(coll_, text_, note_); }

bool AppendPlainGedName(const WGEDTextMMF& text, const char* nameLine, bool lastFirst, std::string& out) {
  bool parts = false;
  text.ForEachSubLine(nameLine, [&](const char* l) {
    parts = parts || text.TagIs(l, "SURN") || text.TagIs(l, "SPFX") || text.TagIs(l, "GIVN") ||
            text.TagIs(l, "NPFX") || text.TagIs(l, "NSFX");
  });
  std::string_view v;
  if (parts || !PlainValueAt(text, nameLine, 7, v)) return false;
  // Every character set reads these bytes as they are.
  for (const char c : v)
    if (c <= 0 || static_cast<unsigned char>(c) >= 0x80) return false;
  // The parts as GetGivenName, GetSurname and GetNameSuffix cut them.
  const size_t first = v.find('/');
  const std::string_view given = GivenNameOfValue(v);
  const std::string_view suffix = SuffixOfValue(v).substr(0, 256);
  std::string_view surname;
  if (first != std::string_view::npos) {
    const size_t second = v.find('/', first + 1);
    surname = v.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    if (surname.size() > 255) surname = {};
  }
  // FormatSurname, then FormatFullName's or the "Last, First" order.
  const auto appendSurname = [&out, surname] {
    const size_t at = out.size();
    out += surname;
    if (WOptions::GetOptionBool(WOptions::NameUpper)) {
      const auto& upper = UpperCaseTable();
      for (size_t k = at; k < out.size(); ++k) out[k] = static_cast<char>(upper[static_cast<unsigned char>(out[k])]);
    }
  };
  if (lastFirst) {
    appendSurname();
    out += ", ";
    out += given;
    return true;
  }
  const size_t start = out.size();
  out += given;
  if (out.size() != start) out += ' ';
  if (WOptions::GetOptionBool(WOptions::NameSlash)) {
    out += '/';
    appendSurname();
    out += '/';
  } else {
    appendSurname();
  }
  if (WOptions::GetOptionBool(WOptions::PreSuf) && !suffix.empty()) {
    if (out.size() != start) out += ' ';
    out += suffix;
  }
  return true;
}

// ---------------------------------------------------------------- WGEDPlace

WGEDPlace::WGEDPlace(WGEDCollection& collection, const char* placeLine)
    : coll_(collection), text_(collection.Text()), line_(placeLine) {
  text_.ForEachSubLine(line_, [&](const char* l) {
    if (text_.TagIs(l, "SOUR")) AddCitation(citations_, l);
    else if (text_.IsNoteLine(l)) note_ = l;
  });
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

std::string WGEDPlace::GetPlaceName() { return line_ ? coll_.ConvertText(text_.GetValueAt(line_, 7)) : std::string(); }

std::unique_ptr<WABSCitation> WGEDPlace::GetPlaceCitation(std::int32_t n) {
  const char* l = Nth(citations_, n);
  return l ? std::make_unique<WGEDCitation>(coll_, l) : nullptr;
}

std::unique_ptr<WABSNote> WGEDPlace::GetPlaceNote() { return ReadGedcomNote(coll_, text_, note_); }

// ------------------------------------------------------------- WGEDVitEvent

WGEDVitEvent::WGEDVitEvent(WGEDCollection& collection, const char* eventLine)
    : coll_(collection), text_(collection.Text()) {
  WGEDEventKind kind = GedEventKindOf(text_, eventLine);
  type_ = kind.Type;
  EventName = kind.Name;
  Description = EventName;
  // An attribute's own value (an occupation, a title) reads as its note.
  if (!text_.GetValueAt(eventLine, 6).empty()) note_ = eventLine;
  text_.ForEachSubLine(eventLine, [&](const char* l) {
    if (text_.TagIs(l, "PLAC")) place_ = l;
    else if (text_.TagIs(l, "TYPE")) Description = coll_.ConvertText(text_.GetValueAt(l, 6));
    else if (text_.TagIs(l, "DATE")) date_ = l;
    else if (text_.IsNoteLine(l)) note_ = l;
    else if (text_.TagIs(l, "QUAL")) qual_ = l;
    else if (text_.TagIs(l, "ADDR")) addr_ = l;
    else if (text_.TagIs(l, "SOUR")) AddCitation(citations_, l);
  });
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

namespace {
std::unique_ptr<WDate> QualDate(const WGEDCollection& collection, const char* qualLine) {
  return GedDate(collection, GetTrimmedText(collection.Text(), collection.Text().At(qualLine, 2)));
}
} // namespace

void WGEDVitEvent::LoadEventDate() {
  if (FirstDate) return;
  if (date_) FirstDate = GedDateOfLine(coll_, date_);
  else if (qual_) FirstDate = QualDate(coll_, qual_);
}

namespace {
// The lines the event's constructor keeps for its date, the last of each.
void FindEventDateLines(const WGEDTextMMF& text, const char* eventLine, const char*& dateLine,
                        const char*& qualLine) {
  dateLine = qualLine = nullptr;
  text.ForEachSubLine(eventLine, [&](const char* l) {
    if (text.TagIs(l, "DATE")) dateLine = l;
    else if (text.TagIs(l, "QUAL")) qualLine = l;
  });
}
} // namespace

bool ReadGedEventDateParts(const WGEDCollection& collection, const char* eventLine, WDateParts& parts) {
  const char* dateLine = nullptr;
  const char* qualLine = nullptr;
  FindEventDateLines(collection.Text(), eventLine, dateLine, qualLine);
  if (dateLine && ReadGedDateLineParts(collection, dateLine, parts)) return true;
  WDate date;
  const bool has = ReadGedEventDate(collection, eventLine, date);
  parts = has ? date.GetParts() : WDateParts();
  return has;
}

bool ReadGedEventDate(const WGEDCollection& collection, const char* eventLine, WDate& date) {
  const char* dateLine = nullptr;
  const char* qualLine = nullptr;
  FindEventDateLines(collection.Text(), eventLine, dateLine, qualLine);
  if (dateLine) SetGedDateOfLine(collection, dateLine, date);
  else if (qualLine) date = *QualDate(collection, qualLine);
  else return false;
  return date.HasDate();
}

std::string ReadGedEventPlaceText(const WGEDCollection& collection, const char* eventLine) {
  const WGEDTextMMF& text = collection.Text();
  const char* place = nullptr;
  text.ForEachSubLine(eventLine, [&](const char* l) {
    if (text.TagIs(l, "PLAC")) place = l;
  });
  return place ? collection.ConvertText(text.GetValueAt(place, 7)) : std::string();
}

std::unique_ptr<WABSPlace> WGEDVitEvent::GetEventPlace() {
  return place_ ? std::make_unique<WGEDPlace>(coll_, place_) : nullptr;
}

std::unique_ptr<WABSCitation> WGEDVitEvent::GetEventCitation(std::int32_t n) {
  const char* l = Nth(citations_, n);
  return l ? std::make_unique<WGEDCitation>(coll_, l) : nullptr;
}

bool WGEDVitEvent::EventHasNote() { return GetEventNote() != nullptr; }

std::unique_ptr<WABSNote> WGEDVitEvent::GetEventNote() { return ReadGedcomNote(coll_, text_, note_); }

// ------------------------------------------------------------- WGEDLDSEvent

WGEDLDSEvent::WGEDLDSEvent(WGEDCollection& collection, const char* ordinanceLine)
    : coll_(collection), text_(collection.Text()) {
  if (text_.TagIs(ordinanceLine, "SLGC")) ordinance_ = 9;
  else if (text_.TagIs(ordinanceLine, "ENDL")) ordinance_ = 8;
  else if (text_.TagIs(ordinanceLine, "BAPL") || text_.TagIs(ordinanceLine, "CONS")) ordinance_ = 7;
  else ordinance_ = 0;
  text_.ForEachSubLine(ordinanceLine, [&](const char* l) {
    if (text_.TagIs(l, "PLAC")) place_ = l;
    else if (text_.TagIs(l, "TEMP")) {
      place_ = l;
      TempleFlag = true;
    } else if (text_.TagIs(l, "TYPE")) Description = coll_.ConvertText(text_.GetValueAt(l, 7));
    else if (text_.TagIs(l, "DATE")) date_ = l;
    else if (text_.IsNoteLine(l)) note_ = l;
    else if (text_.TagIs(l, "QUAL")) qual_ = l;
    else if (text_.TagIs(l, "ADDR")) addr_ = l;
    else if (text_.TagIs(l, "SOUR")) AddCitation(citations_, l);
    else if (text_.TagIs(l, "STAT")) stat_ = l;
  });
  CitationCount = static_cast<std::int32_t>(citations_.size());
}

void WGEDLDSEvent::LoadEventDate() {
  if (FirstDate) return;
  if (date_) FirstDate = GedDateOfLine(coll_, date_);
  else if (stat_) FirstDate = GedDate(coll_, GetTrimmedText(text_, text_.At(stat_, 7)));
  else if (qual_) FirstDate = GedDate(coll_, GetTrimmedText(text_, text_.At(qual_, 2)));
}

std::unique_ptr<WABSPlace> WGEDLDSEvent::GetEventPlace() { return std::make_unique<WGEDPlace>(coll_, place_); }

std::unique_ptr<WABSCitation> WGEDLDSEvent::GetEventCitation(std::int32_t n) {
  const char* l = Nth(citations_, n);
  return l ? std::make_unique<WGEDCitation>(coll_, l) : nullptr;
}

bool WGEDLDSEvent::EventHasNote() { return GetEventNote() != nullptr; }

std::unique_ptr<WABSNote> WGEDLDSEvent::GetEventNote() { return ReadGedcomNote(coll_, text_, note_); }

// ------------------------------------------------------------- WGEDCitation

WGEDCitation::WGEDCitation(WGEDCollection& collection, const char* sourLine)
    : coll_(collection), text_(collection.Text()), line_(sourLine) {
  text_.ForEachSubLine(line_, [&](const char* l) {
    if (text_.TagIs(l, "PAGE")) page_ = l;
    else if (text_.IsNoteLine(l)) note_ = l;
  });
}

std::string WGEDCitation::GetCitationDetail() {
  // A long page reference goes on in CONC and CONT lines, joined like notes.
  return ContinuedText(coll_, page_);
}

std::unique_ptr<WABSNote> WGEDCitation::GetCitationNote() { return ReadGedcomNote(coll_, text_, note_); }

std::unique_ptr<WABSSource> WGEDCitation::GetCitationSource() { return GetCitedSource(coll_, text_, line_); }

// --------------------------------------------------------------- WGEDSource

WGEDSource::WGEDSource(WGEDCollection& collection, const char* record)
    : coll_(collection), text_(collection.Text()), record_(record) {}

std::unique_ptr<WGEDSource> WGEDSource::FromRecord(WGEDCollection& collection, const char* record) {
  std::unique_ptr<WGEDSource> s(new WGEDSource(collection, record));
  const WGEDTextMMF& text = s->text_;
  text.ForEachRecordLine(record, [&](const char* l) {
    if (*l != '1') return;
    if (text.TagIs(l, "NAME") || text.TagIs(l, "TITL")) s->title_ = l;
    else if (text.TagIs(l, "AUTH")) s->author_ = l;
    else if (text.TagIs(l, "PUBL")) s->publication_ = l;
    else if (text.TagIs(l, "CALN")) s->callNumber_ = l;
    else if (text.TagIs(l, "ABBR")) s->abbreviation_ = l;
    else if (text.TagIs(l, "REPO")) s->repo_ = l;
    else if (text.IsNoteLine(l)) s->note_ = l;
    else if (text.TagIs(l, "TEXT")) s->textLine_ = l;
  });
  return s;
}

std::unique_ptr<WGEDSource> WGEDSource::Inline(WGEDCollection& collection, const char* sourLine) {
  std::unique_ptr<WGEDSource> s(new WGEDSource(collection, nullptr));
  s->title_ = sourLine;
  const WGEDTextMMF& text = s->text_;
  text.ForEachSubLine(sourLine, [&](const char* l) {
    if (text.IsNoteLine(l)) s->note_ = l;
    else if (text.TagIs(l, "TEXT")) s->textLine_ = l;
  });
  return s;
}

std::string WGEDSource::Continued(const char* line) const { return ContinuedText(coll_, line); }

std::int32_t WGEDSource::GetSourceRepoNumber() {
  if (!repo_) return 0;
  std::string label = text_.GetLinkLabel(repo_);
  return label.empty() ? 0 : coll_.FindRepoByID(label);
}

std::string WGEDSource::GetSourceAuthor() { return Continued(author_); }
std::string WGEDSource::GetSourceTitle() { return Continued(title_); }
std::string WGEDSource::GetSourcePublication() { return Continued(publication_); }
std::string WGEDSource::GetSourceCallNumber() { return Continued(callNumber_); }
std::string WGEDSource::GetSourceAbbreviation() { return Continued(abbreviation_); }
std::unique_ptr<WABSNote> WGEDSource::GetSourceNote() { return ReadGedcomNote(coll_, text_, note_); }
std::unique_ptr<WABSNote> WGEDSource::GetSourceText() { return ReadGedcomNote(coll_, text_, textLine_); }

std::string WGEDSource::GetSourceRecordText() {
  return record_ ? coll_.ConvertText(text_.GetRecordText(record_)) : std::string();
}

// ----------------------------------------------------------------- WGEDNote

WGEDNote::WGEDNote(WGEDCollection& collection, const char* record) : coll_(collection), record_(record) {
  const WGEDTextMMF& text = collection.Text();
  if (!text.Contains(record)) return;
  const char* end = text.LineEnd(record);
  const char* open = nullptr;
  const char* close = nullptr;
  for (const char* p = record; p < end; ++p) {
    if (*p != '@') continue;
    if (!open) open = p;
    else {
      close = p;
      break;
    }
  }
  if (!close) return;
  // After the blank and the tag NOTE (or SNOTE, a shared note).
  const char* tag = close + 1;
  while (tag < end && (*tag == ' ' || *tag == '\t')) ++tag;
  const char* start = text.At(close, end - tag >= 5 && std::memcmp(tag, "SNOTE", 5) == 0 ? 7 : 6);
  if (start == end) {
    // An empty first line: the text is the continuation lines, if any.
    const char* next = text.NextLine(end, true);
    if (next && (text.TagIs(next, "CONT") || text.TagIs(next, "CONC"))) start = text.At(next, 7);
  }
  std::vector<std::string> lines;
  for (const std::string& line : text.GetContinuedLines(start)) lines.push_back(collection.ConvertText(line));
  WGEDNoteMime mime = WGEDNoteMime::None;
  text.ForEachRecordLine(record, [&](const char* l) {
    if (*l == '1' && text.TagIs(l, "MIME")) mime = GedNoteMimeOf(text.GetValueAt(l, 6));
  });
  if (IsHtmlNote(mime, lines)) lines = HtmlNoteLines(lines);
  for (const std::string& line : lines) AddNoteLine(line);
}

std::string WGEDNote::GetNoteRecordText() const {
  const WGEDTextMMF& text = coll_.Text();
  std::string raw = text.GetRecordText(record_);
  return coll_.ConvertText(text.UsesLineFeeds() ? GedLineFeedsToCrLf(raw) : raw);
}

// -------------------------------------------------------------- WGEDAddress

WGEDAddress::WGEDAddress(WGEDCollection& collection, const char* addrLine)
    : coll_(collection), text_(collection.Text()) {
  for (const char* l = addrLine; l && *l != '0'; l = text_.NextRecordLine(l)) {
    if (text_.TagIs(l, "ADDR")) addr_ = l;
    else if (text_.TagIs(l, "ADR1")) adr1_ = l;
    else if (text_.TagIs(l, "ADR2")) adr2_ = l;
    else if (text_.TagIs(l, "CITY")) city_ = l;
    else if (text_.TagIs(l, "STAE")) stae_ = l;
    else if (text_.TagIs(l, "POST")) post_ = l;
    else if (text_.TagIs(l, "CTRY")) ctry_ = l;
    else if (text_.TagIs(l, "PHON")) phon_ = l;
  }
}

std::string WGEDAddress::Continued(const char* line) const { return ContinuedText(coll_, line); }

// ----------------------------------------------------------------- WGEDRepo

WGEDRepo::WGEDRepo(WGEDCollection& collection, const char* record)
    : coll_(collection), text_(collection.Text()), record_(record) {
  text_.ForEachRecordLine(record, [&](const char* l) {
    if (text_.TagIs(l, "NAME")) name_ = l;
    else if (text_.TagIs(l, "ADDR")) addr_ = l;
    else if (text_.IsNoteLine(l)) note_ = l;
  });
}

std::string WGEDRepo::GetRepoName() {
  if (!nameText_) nameText_ = ContinuedText(coll_, name_, "\r");
  return *nameText_;
}

std::unique_ptr<WABSAddress> WGEDRepo::GetRepoAddress() {
  return addr_ ? std::make_unique<WGEDAddress>(coll_, addr_) : nullptr;
}

std::string WGEDRepo::GetRepoRecordText() { return coll_.ConvertText(text_.GetRecordText(record_)); }

// ------------------------------------------------------------ WGEDSubmitter

WGEDSubmitter::WGEDSubmitter(WGEDCollection& collection, const char* record)
    : coll_(collection), text_(collection.Text()), record_(record) {
  text_.ForEachRecordLine(record, [&](const char* l) {
    if (!name_ && text_.TagIs(l, "NAME")) name_ = l;
    else if (!addr_ && text_.TagIs(l, "ADDR")) addr_ = l;
    else if (!ctry_ && text_.TagIs(l, "CTRY")) ctry_ = l;
    else if (!phon_ && text_.TagIs(l, "PHON")) phon_ = l;
    else if (!email_ && text_.TagIs(l, "_EMA")) email_ = l;
  });
}

std::string WGEDSubmitter::GetSubmitterName() {
  return name_ ? coll_.ConvertText(text_.GetValueAt(name_, 7)) : std::string();
}

std::string WGEDSubmitter::AddressLine(std::size_t index) const {
  if (!addr_) return {};
  std::vector<std::string> lines = text_.GetContinuedLines(text_.At(addr_, 7));
  return index < lines.size() ? coll_.ConvertText(lines[index]) : std::string();
}

std::string WGEDSubmitter::GetSubmitterCountry() {
  return ctry_ ? coll_.ConvertText(text_.GetValueAt(ctry_, 7)) : std::string();
}

std::string WGEDSubmitter::GetSubmitterPhone() {
  return phon_ ? coll_.ConvertText(text_.GetValueAt(phon_, 7)) : std::string();
}

std::string WGEDSubmitter::GetSubmitterEmail() {
  return email_ ? coll_.ConvertText(text_.GetValueAt(email_, 9)) : std::string();
}

std::string WGEDSubmitter::GetSubmitterRecordText() { return text_.GetRecordText(record_); }
