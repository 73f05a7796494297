#pragma once
// A generated PAF 3, 4 or 5 family file for the reader's tests and tools:
// a handful of people with every kind of record and chain (names and
// identifiers, child and spouse links, vital, LDS and additional events,
// notes of several pieces, citations, sources, repositories, the submitter)
// and, behind them, filler families enough for several pages of every
// record type. Switches add the damage a reader must survive.
#include <cstdint>
#include <string>

#include "tests/support/paf_writer.h"

namespace qmtest {

// Date fields: PAF 3/4 (6 bytes) and PAF 5 (12 bytes).
Bytes Paf34Date(int day, int month, int year, int modifier = 0, int dualOffset = 0);
Bytes Paf34StatusDate(int monthCode); // bytes 2-5 = monthCode << 3
Bytes Paf34TextDate(std::int32_t textId); // first word 1, text id in bytes 2-5
// The day number of a Gregorian (from 15 Oct 1582) or Julian calendar day.
std::int32_t JulianDayNumber(int year, int month, int day);
Bytes Paf5DayDate(std::int32_t dayNumber, int modifier = 0, int missingFlags = 0);
// Kind 3: two day-number parts (a dual year).
Bytes Paf5DualDate(std::int32_t first, std::int32_t second);
Bytes Paf5StatusDate(int code);
Bytes Paf5TextDate(std::int32_t textId);

struct PafDamage {
  bool Cycles = false;     // every chain leads back to an earlier link
  bool PastCaps = false;   // chains longer than the reader keeps
  bool WildIds = false;    // ids past the end of the file and past the counts
  bool HugeCounts = false; // header counts far larger than the file
};

struct PafSampleOptions {
  PafDamage Damage;
  bool SecondMap = false; // the last pages of individuals and families in map 1
  // Filler families (husband, wife and three children each) after the
  // special people; 160 gives several pages of every record type.
  int FillerFamilies = 160;
};

// Individuals 1-9 and families 1-5 are the special ones; fillers start at
// RIN 20 and MRIN 6. RINs 7, 60 and 100 and MRINs 4 and 5 are deleted.
struct PafSample {
  explicit PafSample(int version) : Writer(version) {}
  PafWriter Writer;
  Bytes File;
  std::int32_t IndividualCount = 0; // RINs, deleted ones included
  std::int32_t MarriageCount = 0;
  std::int32_t NoteCount = 0;
  std::int32_t SourceCount = 0;
};

PafSample MakePafSample(int version, const PafSampleOptions& options = {});

} // namespace qmtest
