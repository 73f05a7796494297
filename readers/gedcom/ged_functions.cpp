#include "readers/gedcom/ged_functions.h"

#include "model/date.h"
#include "model/records.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/gedcom/ged_html_note.h"
#include "readers/gedcom/ged_records.h"
#include "readers/gedcom/ged_text.h"

namespace {

std::unique_ptr<WABSNote> ReadNote(WGEDCollection& collection, const WGEDTextMMF& text, const char* noteLine,
                                   bool stopAtSibling, const char** walkEnd) {
  if (walkEnd) *walkEnd = text.NextLine(noteLine, true);
  if (!text.Contains(noteLine)) return nullptr;
  std::string label = text.GetNotePointer(noteLine);
  if (!label.empty()) {
    std::int32_t n = collection.FindNoteByID(label);
    return n ? collection.GetNote(n) : nullptr;
  }
  // A shared note's value is a pointer or nothing.
  if (text.IsSharedNoteLine(noteLine)) return nullptr;
  std::vector<std::string> lines;
  int level = text.GetLineLevel(noteLine);
  for (const std::string& line : text.GetContinuedLines(text.At(noteLine, 6)))
    lines.push_back(collection.ConvertText(line));
  // Nested NOTE lines one level down add their text; sibling NOTE lines are
  // walked over (unless the walk stops there); anything else at this level
  // or above ends the note.
  WGEDNoteMime mime = WGEDNoteMime::None;
  bool own = true;
  const char* l = text.NextLine(noteLine, true);
  for (; l; l = text.NextLine(l, true)) {
    int lv = text.GetLineLevel(l);
    if (lv < level || (lv == level && (stopAtSibling || !text.TagIs(l, "NOTE")))) break;
    if (lv == level) own = false; // a sibling's MIME is its own
    if (lv == level + 1 && text.TagIs(l, "NOTE")) {
      for (const std::string& line : text.GetContinuedLines(text.At(l, 6)))
        lines.push_back(collection.ConvertText(line));
    } else if (own && lv == level + 1 && text.TagIs(l, "MIME")) {
      mime = GedNoteMimeOf(text.GetValueAt(l, 6));
    }
  }
  if (walkEnd) *walkEnd = l;
  // A note (not a source's TEXT) written in HTML shows its text.
  if (text.IsNoteLine(noteLine) && IsHtmlNote(mime, lines)) lines = HtmlNoteLines(lines);
  auto note = std::make_unique<WABSNote>();
  for (const std::string& line : lines) note->AddNoteLine(line);
  return note;
}

} // namespace

std::unique_ptr<WABSNote> ReadGedcomNote(WGEDCollection& collection, const WGEDTextMMF& text, const char* noteLine) {
  return ReadNote(collection, text, noteLine, false, nullptr);
}

std::unique_ptr<WABSNote> ReadOneOfSeveralNotes(WGEDCollection& collection, const WGEDTextMMF& text,
                                                const char* noteLine, const char*& walkEnd) {
  return ReadNote(collection, text, noteLine, true, &walkEnd);
}

std::unique_ptr<WDate> GedDate(const WGEDCollection& collection, const std::string& text) {
  return std::make_unique<WDate>(collection.ConvertText(text));
}

WGEDDateLineText GedDateLineText(const WGEDTextMMF& text, const char* dateLine) {
  WGEDDateLineText texts{text.GetValueAt(dateLine, 6), {}};
  const char* phrase = nullptr;
  text.ForEachSubLine(dateLine, [&](const char* l) {
    if (!phrase && text.WholeTagIs(l, "PHRASE")) phrase = l;
  });
  if (phrase) texts.Phrase = text.GetValueAt(phrase, 8);
  return texts;
}

void SetGedDateOfLine(const WGEDCollection& collection, const char* dateLine, WDate& date) {
  const WGEDDateLineText texts = GedDateLineText(collection.Text(), dateLine);
  date.SetDateText(collection.ConvertText(texts.Value),
                   texts.Phrase.empty() ? std::string() : collection.ConvertText(texts.Phrase));
}

bool ReadGedDateLineParts(const WGEDCollection& collection, const char* dateLine, WDateParts& parts) {
  // The value GetLineValue gives: blanks and tabs trimmed at both ends, a
  // CR at the end. A phrase beneath the line changes the text shown, not
  // the parts.
  const WGEDTextMMF& text = collection.Text();
  const char* p = text.At(dateLine, 6);
  if (!text.Contains(p)) return false;
  const char* end = text.LineEnd(p);
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  while (end > p && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
  return WDate::ReadCommonParts(std::string_view(p, static_cast<std::size_t>(end - p)), parts);
}

std::unique_ptr<WDate> GedDateOfLine(const WGEDCollection& collection, const char* dateLine) {
  auto date = std::make_unique<WDate>();
  SetGedDateOfLine(collection, dateLine, *date);
  return date;
}

std::unique_ptr<WABSSource> GetCitedSource(WGEDCollection& collection, const WGEDTextMMF& text, const char* sourLine) {
  if (!text.Contains(sourLine)) return nullptr;
  std::string label = text.GetPointer(sourLine, 6);
  if (!label.empty()) {
    std::int32_t n = collection.FindSourceByID(label);
    return n ? collection.GetSource(n) : nullptr;
  }
  return WGEDSource::Inline(collection, sourLine);
}

bool CollectNoteSourceRefs(WGEDCollection& collection, const WGEDTextMMF& text, const char* record,
                           std::vector<std::int32_t>& sources, std::size_t sourceCapacity,
                           std::vector<std::int32_t>& notes, std::size_t noteCapacity) {
  sources.clear();
  notes.clear();
  if (!text.Contains(record)) return false;
  text.ForEachRecordLine(record, [&](const char* l) {
    bool isNote = text.IsNoteLine(l);
    if (!isNote && !text.TagIs(l, "SOUR")) return;
    std::string label = isNote ? text.GetNotePointer(l) : text.GetPointer(l, 6);
    if (label.empty()) return;
    if (isNote) {
      std::int32_t n = collection.FindNoteByID(label);
      if (n && notes.size() < noteCapacity) notes.push_back(n);
    } else {
      std::int32_t n = collection.FindSourceByID(label);
      if (n && sources.size() < sourceCapacity) sources.push_back(n);
    }
  });
  return true;
}
