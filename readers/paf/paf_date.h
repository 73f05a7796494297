#pragma once
// PAF's fixed date fields as model dates: 6 bytes in PAF 3 and 4 (year,
// month and day in bit fields, a modifier, a dual-year offset, or a status
// word for LDS ordinances), 12 bytes in PAF 5 (a kind, a modifier or status
// code, and two parts that are day numbers or text records). Nothing is
// parsed: the parts are filled from the bits and the text is the display
// text the parts give, or the status word or text record's text.
#include <array>
#include <cstdint>
#include <string>

#include "model/date.h"

class WPAFCollection;

class WPafDate : public WDate {
public:
  // A PAF 3/4 date from its 6 bytes.
  explicit WPafDate(const std::array<std::uint8_t, 6>& bytes);
  // A PAF 5 date from its 12 bytes; text-record parts are read through the
  // collection (none: they stay empty).
  WPafDate(const std::array<std::uint8_t, 12>& bytes, const WPAFCollection* collection);

  // "BIC" .. "INPROCESS" for codes 1-19, empty otherwise.
  static std::string Paf5StatusWord(int code);

private:
  void DecodePaf34Date(const std::array<std::uint8_t, 6>& b);
  void DecodePaf5Date(const std::array<std::uint8_t, 12>& b);
  // One part: type 1 a day number with its missing-part flags, 2 a text record.
  void DecodeDatePart(int type, DateRec& part, std::int64_t dayNumber, int flags, std::int32_t textId);

  const WPAFCollection* collection_ = nullptr;
};
