#pragma once
// The rows of the Individual view: every event of one individual, its
// relatives and families, with the individual's age at each date. The same
// table, with two extra rows, is the text of the Individual page copied to
// the clipboard.
#include <cstdint>
#include <string>
#include <vector>

class WABSCollection;
class WDate;
class WHighlightGroup;

struct IndInfoRec {
  std::int32_t RecNo = 0;    // the individual a double-click goes to; 0 none
  std::string EventType;     // "Type" column
  std::string DateText;      // "Date" column, as stored in the file
  std::string SortDateText;  // the date the chronological order uses
  std::string InfoText;      // "Information" column
  std::string AgeText;       // "Age" column
  std::uint32_t BackColor = 16777215; // of the Information cell
  std::uint32_t TextColor = 0;
  std::string SourcesText;   // non-empty puts "S" in column 1
  std::string NotesText;     // non-empty puts "N" in column 0
};

// At most this many rows are filled; later ones are dropped.
constexpr int kMaxIndInfoRows = 1023;

// Fills rows for the individual (nothing when it does not exist).
std::vector<IndInfoRec> BuildIndividualEventTable(WABSCollection& collection,
                                                  WHighlightGroup* highlighter,
                                                  bool withSexRows, int individual);

// The age text of one row: empty without a reference or an event year,
// "-----" at the reference itself, else whole years ("-" before the
// reference, in brackets when the reference is a christening).
std::string FormatEventAge(WDate* reference, WDate* date, bool fromChristening);
