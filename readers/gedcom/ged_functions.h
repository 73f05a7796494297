#pragma once
// Shared routines of the GEDCOM record classes: a note read from a NOTE line
// (inline text or a pointer to a note record), the source a SOUR line cites,
// and the note and source references of a whole record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WABSNote;
class WABSSource;
class WDate;
struct WDateParts;
class WGEDCollection;
class WGEDTextMMF;

// Null for an absent line or a pointer to a missing note record.
std::unique_ptr<WABSNote> ReadGedcomNote(WGEDCollection& collection, const WGEDTextMMF& text, const char* noteLine);
// The same note, but its walk ends at the next NOTE line of its own level
// (whose nested notes are its own), and walkEnd is set to the line where the
// walk ended (null at the end of the data): one of several NOTE lines read
// in one pass.
std::unique_ptr<WABSNote> ReadOneOfSeveralNotes(WGEDCollection& collection, const WGEDTextMMF& text,
                                                const char* noteLine, const char*& walkEnd);
// The source record the line points to (null when it does not exist), or an
// inline source made from the line when its value is not a pointer.
std::unique_ptr<WABSSource> GetCitedSource(WGEDCollection& collection, const WGEDTextMMF& text, const char* sourLine);
// A date parsed from a text of the file after the file's character-set
// conversion, so that a date phrase with accented letters reads like every
// other text.
std::unique_ptr<WDate> GedDate(const WGEDCollection& collection, const std::string& text);
// The texts of a DATE line, not yet converted: its value, and the text of
// a PHRASE line beneath it (GEDCOM 7), which only adds words to the date.
struct WGEDDateLineText {
  std::string Value;
  std::string Phrase;
};
WGEDDateLineText GedDateLineText(const WGEDTextMMF& text, const char* dateLine);
// The date of a DATE line, converted: parsed from its value alone, its
// phrase shown beside it (WDate::SetDateText).
void SetGedDateOfLine(const WGEDCollection& collection, const char* dateLine, WDate& date);
std::unique_ptr<WDate> GedDateOfLine(const WGEDCollection& collection, const char* dateLine);
// The parts of the date SetGedDateOfLine sets, where the line's value is
// one of the common forms (WDate::ReadCommonParts), which read the same in
// every character set; false, parts untouched, for any other value.
bool ReadGedDateLineParts(const WGEDCollection& collection, const char* dateLine, WDateParts& parts);
// Every NOTE (or SNOTE) and SOUR line of the record, at any level, that points to a
// record the collection knows, appended in file order while the list has room.
bool CollectNoteSourceRefs(WGEDCollection& collection, const WGEDTextMMF& text, const char* record,
                           std::vector<std::int32_t>& sources, std::size_t sourceCapacity,
                           std::vector<std::int32_t>& notes, std::size_t noteCapacity);
