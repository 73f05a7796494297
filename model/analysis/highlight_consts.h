#pragma once
// The condition kinds of highlighting: for each of the 100 kinds its
// caption, its negated caption, its option count and its option type, as the
// condition editor lists them and the engine reads them.
//
// Kinds run from 1 to 100; kind 1 ("Select a Condition") is the editor's
// placeholder and never becomes a rule. Every accessor is quiet: a kind or a
// field that does not exist gives 0 or an empty text.
#include <array>
#include <cstdint>
#include <string>

// Option types (the parameter text forms of the kinds with an option).
enum : std::int32_t {
  HLOptSex = 1,           // "M", "F" or "U"
  HLOptIndGens = 2,       // individual "^" generations, 0 = no limit
  HLOptText = 3,          // mode digit (1 contains .. 4 ends) and the text
  HLOptDate = 4,          // optional "BEF "/"ABT "/"AFT " and a date text
  HLOptNumber = 5,        // operator digit (1 = .. 5 >=) and a number
  HLOptSoundex = 6,       // 1 and a name, or 2 and a Soundex code
  HLOptIndividual = 7,    // an individual's number
  HLOptAgeLimit = 8,      // a number of years
  HLOptLDSBaptism = 9,    // 1 any date, n >= 2 status word n - 1
  HLOptLDSEndowment = 10,
  HLOptLDSSealParents = 11,
  HLOptLDSSealSpouse = 12,
};

constexpr std::int32_t HLKindCount = 100;

// The stored kind texts, index 0 = kind 1: caption, negated caption, option
// count and option type joined by ":".
extern const std::array<const char*, HLKindCount> HLConsts;

// The option count of the kind (its third field); 0 when absent.
std::int32_t GetHLOptionCount(std::int32_t kind);
// The caption, or the negated caption when `negated`.
std::string GetHLCaption(std::int32_t kind, bool negated);
// Field i after the two captions (0 the option count, 1 the first option's
// type); empty when there is no such field.
std::string GetHLConstField(std::int32_t kind, std::int32_t i);
// The type of option i (from 1) as a number; 0 when that field is empty.
std::int32_t GetHLOptionType(std::int32_t kind, std::int32_t option);
