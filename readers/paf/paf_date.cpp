/*
 * Turns the packed 6-byte and 12-byte PAF date fields into the parts, qualifier, flags and text of
 * a WDate, all within the constructors. Both decoders start from a cleared date and then either
 * store a status word or fill the parts. Display text is built last, because it is drawn from the
 * parts and qualifier already set. In the 12-byte form a part may also be a text record, which
 * marks the date as not parsed and keeps that text instead.
 */
#include "readers/paf/paf_date.h"

#include "readers/paf/paf_collection.h"

namespace {

std::uint32_t Word16(const std::uint8_t* b) { return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8; }

// Modifier byte to qualifier code: PAF 3/4 and PAF 5 number them differently.
std::uint8_t Paf34Modifier(int m) {
  // The two tables must stay apart: modifier 1 is "after" here but "about" in PAF 5. Number 5 has
  // no entry here and gives no qualifier.
  switch (m) {
  case 1: return WDate::QualAFT;
  case 2: return WDate::QualBEF;
  case 3: return WDate::QualABT;
  case 4: return WDate::QualCAL;
  case 6: return WDate::QualEST;
  default: return WDate::QualNone;
  }
}

std::uint8_t Paf5Modifier(int m) {
  switch (m) {
  case 1: return WDate::QualABT;
  case 2: return WDate::QualAFT;
  case 3: return WDate::QualBEF;
  case 4: return WDate::QualEST;
  case 5: return WDate::QualCAL;
  default: return WDate::QualNone;
  }
}

} // namespace

WPafDate::WPafDate(const std::array<std::uint8_t, 6>& bytes) { DecodePaf34Date(bytes); }

WPafDate::WPafDate(const std::array<std::uint8_t, 12>& bytes, const WPAFCollection* collection)
    : collection_(collection) {
  // collection_ is set in the initializer list, before this call, because a text part reads
  // through it.
  DecodePaf5Date(bytes);
}

std::string WPafDate::Paf5StatusWord(int code) {
  // The order is the code: code 1 takes index 0 and code 8 takes index 7, "DONE". An inserted word
  // would shift the codes after it.
  static const char* const kWords[] = {"BIC",  "CANCELLED", "CHILD",  "CLEARED",    "COMPLETED", "DEAD",     "DECEASED",
                                       "DONE", "DNS",       "DNSCAN", "INFANT",     "NOTMARRIED", "PRE-1970", "STILLBORN",
                                       "SUBMITTED", "UNCLEARED", "QUALIFIED", "DONTDOIT", "INPROCESS"};
  return code >= 1 && code <= 19 ? kWords[code - 1] : std::string();
}

void WPafDate::DecodePaf34Date(const std::array<std::uint8_t, 6>& b) {
  ClearAll();
  SetNoDateFlag(false);
  SetNotParsedFlag(true);
  struct Status {
    std::uint32_t Value;
    const char* Word;
  };
  // Each value is a multiple of 8 that would decode as day 0 of month 13 to 29 (104 >> 3 is 13),
  // so no real month can match. The test must still come before the bit fields are read.
  static const Status kStatus[] = {{104, "BIC"},      {120, "CHILD"},     {128, "CLEARED"},
                                   {136, "COMPLETED"}, {184, "INFANT"},    {200, "PRE-1970"},
                                   {208, "STILLBORN"}, {216, "UNCLEARED"}, {232, "SUBMITTED"}};
  // The last four bytes are compared as one number, so a status matches only when the modifier and
  // year offset bytes are zero too.
  std::uint32_t tail = Word16(&b[2]) | std::uint32_t(b[4]) << 16 | std::uint32_t(b[5]) << 24;
  for (const Status& s : kStatus)
    if (tail == s.Value) {
      SetStoredText(s.Word);
      return;
    }
  SetNotParsedFlag(false);
  std::uint32_t a = Word16(&b[0]), w = Word16(&b[2]);
  DateRec& first = MutableFirstPart();
  // Year is the upper 13 bits: bytes D0 39 give 14800, and 14800 >> 3 is 1850. Bytes 28 60 give
  // 24616, which is month 5 and day 12.
  first.Year = static_cast<std::uint16_t>(a >> 3);
  first.Month = static_cast<std::uint16_t>((w >> 3) & 31);
  first.Day = static_cast<std::uint16_t>(w >> 11);
  SetQualifierCode(Paf34Modifier(b[4]));
  // The offset is added to the first year: 1750 with offset 1 gives a second year of 1751.
  if (b[5] > 0) MutableSecondPart().Year = static_cast<std::uint16_t>(first.Year + b[5]);
  SetStoredText(GetDateDisplayText());
}

void WPafDate::DecodeDatePart(int type, DateRec& part, std::int64_t dayNumber, int flags, std::int32_t textId) {
  if (type == 1) {
    // Day number to calendar day: Gregorian from 15 Oct 1582, Julian before.
    std::int64_t z = dayNumber, a = z;
    // The correction skips the ten days dropped in 1582: for 2299161, alpha is 11 and a becomes
    // 2299171.
    if (z >= 2299161) {
      std::int64_t alpha = static_cast<std::int64_t>((double(z) - 1867216.25) / 36524.25);
      a = z + 1 + alpha - alpha / 4;
    }
    std::int64_t bb = a + 1524;
    std::int64_t c = static_cast<std::int64_t>((double(bb) - 122.1) / 365.25);
    std::int64_t d = static_cast<std::int64_t>(double(c) * 365.25);
    std::int64_t e = static_cast<std::int64_t>(double(bb - d) / 30.6001);
    // Adding 1 before truncating makes up for the product not being rounded down. Day number
    // 2451545 gives bb - d = 429 and e = 14, so 1.59 becomes day 1, in January 2000.
    std::int64_t day = static_cast<std::int64_t>(double(bb - d) - double(e) * 30.6001 + 1.0);
    std::int64_t month = e < 14 ? e - 1 : (e == 14 || e == 15) ? e - 13 : 1;
    std::int64_t year = month > 2 ? c - 4716 : (month == 1 || month == 2) ? c - 4715 : 1;
    // Astronomical year 0 is 1 BC, -1 is 2 BC, and so on.
    part.BC = 0;
    if (year <= 0) {
      part.BC = 1;
      year = 1 - year;
    }
    part.Year = static_cast<std::uint16_t>(year);
    part.Month = static_cast<std::uint16_t>(month);
    part.Day = static_cast<std::uint16_t>(day);
    // The flags blank parts only after the conversion, which needs the whole day number. Flags
    // 0x60 leave just the year.
    if (flags & 0x80) part.Year = 0;
    if (flags & 0x40) part.Month = 0;
    if (flags & 0x20) part.Day = 0;
  } else if (type == 2) {
    SetNotParsedFlag(true);
    SetStoredText(collection_ ? collection_->Convert(collection_->ReadText(textId)) : std::string());
  }
}

void WPafDate::DecodePaf5Date(const std::array<std::uint8_t, 12>& b) {
  ClearAll();
  SetNoDateFlag(false);
  SetNotParsedFlag(false);
  // A first byte of 0x53 means kind 3 with two day-number parts. Part types 0 and 3 fill nothing
  // in DecodeDatePart.
  int kind = b[0] & 0x0F, firstType = (b[0] >> 4) & 3, secondType = (b[0] >> 6) & 3;
  if (kind == 1) {
    std::string word = Paf5StatusWord(b[1]);
    SetNotParsedFlag(!word.empty());
    SetStoredText(word);
  } else if (kind >= 2 && kind <= 4) {
    SetQualifierCode(Paf5Modifier(b[1]));
    // Day number and text id overlap in the same bytes, so both are built and the part's type
    // decides which one is used.
    std::int64_t firstDay = std::int64_t(b[4]) | std::int64_t(b[5]) << 8 | std::int64_t(b[6]) << 16;
    std::int32_t firstText = static_cast<std::int32_t>(std::uint32_t(b[2]) | std::uint32_t(b[3]) << 8 |
                                                       std::uint32_t(b[4]) << 16 | std::uint32_t(b[5]) << 24);
    DecodeDatePart(firstType, MutableFirstPart(), firstDay, b[3], firstText);
    if (kind >= 3) {
      // The second part keeps its number high byte first.
      std::int64_t secondDay = std::int64_t(b[10]) | std::int64_t(b[9]) << 8 | std::int64_t(b[8]) << 16;
      std::int32_t secondText = static_cast<std::int32_t>(std::uint32_t(b[7]) | std::uint32_t(b[11]) << 8 |
                                                          std::uint32_t(b[10]) << 16 | std::uint32_t(b[9]) << 24);
      DecodeDatePart(secondType, MutableSecondPart(), secondDay, b[11], secondText);
    }
    // Skipped when a part came from a text record, since building display text would overwrite the
    // text just stored.
    if (IsParsed()) SetStoredText(GetDateDisplayText());
  }
  // A field with neither a text nor any part is no date at all.
  const DateRec &f = FirstPart(), &s = SecondPart();
  bool parts = f.Year || f.Month || f.Day || s.Year || s.Month || s.Day;
  if (GetDateText().empty() && !parts) {
    ClearAll();
    SetNoDateFlag(true);
  }
}
