#pragma once
// The 68 list-column kinds: captions, default widths, the order in which
// the column chooser offers them, and the attribute classes that compute
// their texts and sort keys.
#include "model/analysis/attrib.h"
#include "model/date.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class WRelCalc;

inline constexpr std::int32_t ColumnKindCount = 68;

// Short (grid header) or long (chooser, printed headings) caption of a
// kind; empty outside 1..68. Kind 2 reads "RIN" here; column sets show
// "REF" for GEDCOM files.
std::string ColumnKindCaption(std::int32_t kind, bool longCaption);
// Default width in pixels; 0 outside 1..68.
std::int32_t ColumnKindDefaultWidth(std::int32_t kind);
// The kind at a position 1..68 of the chooser's order, 0 otherwise.
std::int32_t KindAtDisplayPosition(std::int32_t position);
// The position of a kind, 0 when it is not in the table.
std::int32_t DisplayPositionOfKind(std::int32_t kind);
// A new attribute of the kind's class over the collection; null outside
// 1..68.
std::unique_ptr<WAttrib> CreateAttrib(std::int32_t kind, WABSCollection* collection);

// Kind 1: the individual number.
class WAttribIndex : public WAttrib {
public:
  explicit WAttribIndex(WABSCollection* collection);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;
};

// Kinds 2 (the file's ID), 3 (AFN), 48 (custom ID).
class WAttribID : public WAttrib {
public:
  WAttribID(WABSCollection* collection, std::int32_t kind);
  void SetAttribCollection(WABSCollection* collection) override;
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;

private:
  void DecideSortType();
};

// Kinds 4-7, 46, 47: name parts and Soundex codes.
class WAttribName : public WAttrib {
public:
  WAttribName(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
};

// Kind 8: the first line of the note.
class WAttribNote : public WAttrib {
public:
  explicit WAttribNote(WABSCollection* collection);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
};

// Kind 9: the sex letter.
class WAttribSex : public WAttrib {
public:
  explicit WAttribSex(WABSCollection* collection);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
};

// Kinds 10, 12, 14, 16, 42, 54, 55, 65, 67.
class WAttribDate : public WAttrib {
public:
  WAttribDate(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::string GetAttribSortText(std::int32_t individual) override;
  // Kinds 10, 12, 14 and 16: the event's own date; 42: the marriage's; 65
  // and 67: the first event's, else the second's.
  bool GetAttribSortDate(std::int32_t individual, WSortDate& date) override;

private:
  WDate MarriageDate; // kind 42's, read for one key at a time
  WDate EventDate;    // the vital event's (65 and 67: the first or the second), the same
};

// While keys are made, the texts of the records met last, one slot each by
// number (a family's place, a relative's name): kept between Begin and End,
// read anew outside them.
class WKeptTexts {
public:
  void Begin();
  void End();
  // The text of record n, read by read(n) where its slot holds another's.
  template <typename Read>
  std::string Get(std::int32_t n, Read&& read) {
    if (Slots.empty())
      return read(n);
    Slot& kept = Slots[static_cast<std::size_t>(n) % Slots.size()];
    if (kept.Number != n) {
      kept.Number = n;
      kept.Text = read(n);
    }
    return kept.Text;
  }
  // The same, appended to text: write(n, slot) appends record n's text to
  // an empty slot.
  template <typename Write>
  void Append(std::int32_t n, std::string& text, Write&& write) {
    if (Slots.empty()) {
      write(n, text);
      return;
    }
    Slot& kept = Slots[static_cast<std::size_t>(n) % Slots.size()];
    if (kept.Number != n) {
      kept.Number = n;
      kept.Text.clear();
      write(n, kept.Text);
    }
    text += kept.Text;
  }

private:
  struct Slot {
    std::int32_t Number = 0;
    std::string Text;
  };
  std::vector<Slot> Slots;
};

// Kinds 11, 13, 15, 17, 41, 66, 68.
class WAttribPlace : public WAttrib {
public:
  WAttribPlace(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  // While keys are made, kind 41 keeps the marriage places of the families
  // met last: both spouses of a family ask for its place.
  void BeginKeys() override;
  void EndKeys() override;

private:
  WKeptTexts KeptPlaces;
};

// Kinds 18, 43-45, 49-51, 53, 56, 57: father, mother or spouse by name.
class WAttribFMS : public WAttrib {
public:
  WAttribFMS(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  void AppendAttribText(std::int32_t individual, std::string& text) override;
  // While keys are made, the names of the relatives met last are kept:
  // brothers and sisters share their parents' names.
  void BeginKeys() override;
  void EndKeys() override;

private:
  // The relative the text names, 0 for none, and the text that stands
  // before its name.
  std::int32_t RelativeOf(std::int32_t individual, std::int32_t family, const char*& prefix);

  WKeptTexts KeptNames;
};

// Today's date: read once while a sort makes its keys, else each time it
// is asked.
class WSortToday {
public:
  void Begin();
  void End() { Held = false; }
  WDateParts Get() const;

private:
  bool Held = false;
  WDateParts Today;
};

// Dates' parts read once by record number while a sort makes its keys:
// a parent's birth for each of its children, a marriage for both spouses.
// Outside a sort, or for a number outside 1..n, each is read as asked.
class WSortDateParts {
public:
  void Begin(std::int32_t n);
  void End();
  // The parts read(parts) gives, and its answer.
  template <class Read> bool Get(std::int32_t number, WDateParts& parts, Read&& read);

private:
  std::vector<std::uint64_t> Packed; // by number: 0 not read yet
};

// Kinds 19 (age), 20 (married age), 59, 60 (father's, mother's age at the
// birth).
class WAttribAge : public WAttrib {
public:
  WAttribAge(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  WAgeKey GetAttribAge(std::int32_t individual) override;
  void BeginKeys() override;
  void EndKeys() override;

private:
  // An age as the column shows it: whole years, "~" when not exact, "?"
  // when it runs to today, in brackets when a christening or burial stands
  // for the birth or death.
  struct Age {
    bool Known = false;
    bool Exact = false;
    bool Bracketed = false;
    bool ToToday = false;
    std::int32_t Years = 0;
  };
  // The age of the individual reckoned from the dates' parts; for kind 19
  // only where the collection reads them as its individual objects do.
  Age AgeOf(std::int32_t individual, std::int32_t family);

  WSortToday Today;
  WSortDateParts Ends; // kinds 20, 59, 60: the marriages' or the parents' dates
};

// Kinds 21-23: "Yes" or "No".
class WAttribHas : public WAttrib {
public:
  WAttribHas(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
};

// Kind 24.
class WAttribNumMarriages : public WAttrib {
public:
  explicit WAttribNumMarriages(WABSCollection* collection);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;
};

// Kind 25.
class WAttribNumParents : public WAttrib {
public:
  explicit WAttribNumParents(WABSCollection* collection);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;
};

// Kind 26.
class WAttribNumChildren : public WAttrib {
public:
  explicit WAttribNumChildren(WABSCollection* collection);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;
};

// Kinds 27 (ancestors), 61 (largest ancestor generation).
class WAttribNumAnc : public WAttrib {
public:
  WAttribNumAnc(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;
};

// Kinds 28 (descendants), 62 (largest descendant generation).
class WAttribNumDes : public WAttrib {
public:
  WAttribNumDes(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;
};

// Kind 29: "B", "E", "P", "S" or "-" each, tab-separated.
class WAttribLDS : public WAttrib {
public:
  WAttribLDS(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
};

// Kinds 30, 32, 34, 36: ordinance dates.
class WAttribLDSDate : public WAttrib {
public:
  WAttribLDSDate(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::string GetAttribSortText(std::int32_t individual) override;
};

// Kinds 31, 33, 35, 37: ordinance temples.
class WAttribLDSTemple : public WAttrib {
public:
  WAttribLDSTemple(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
};

// Kinds 38 (relationship), 39 and 52 (common ancestor) to the reference.
class WAttribRelation : public WAttrib {
public:
  WAttribRelation(WABSCollection* collection, std::int32_t kind);
  ~WAttribRelation() override;
  void SetAttribCollection(WABSCollection* collection) override;
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;

private:
  std::unique_ptr<WRelCalc> Calculator;
};

// Kind 40: "Yes" while living.
class WAttribALive : public WAttrib {
public:
  explicit WAttribALive(WABSCollection* collection);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  void BeginKeys() override;
  void EndKeys() override;

private:
  WSortToday Today;
};

// Kind 58: the position of the individual's island by size.
class WAttribIsland : public WAttrib {
public:
  explicit WAttribIsland(WABSCollection* collection);
  void SetAttribCollection(WABSCollection* collection) override;
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  std::int32_t GetAttribInt(std::int32_t individual) override;
};

// Kinds 63, 64: average ancestor and descendant generations.
class WAttribAvgGens : public WAttrib {
public:
  WAttribAvgGens(WABSCollection* collection, std::int32_t kind);
  std::string GetAttribText(std::int32_t individual, std::int32_t family) override;
  long double GetAttribFloat(std::int32_t individual) override;
};
