// The condition-string parser under the fuzzer: each input is a condition
// string, split into its conditions and then prepared and asked for every
// individual of a small family file, as the highlighting panel does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/analysis/highlight_group.h"
#include "model/analysis/highlight_string.h"
#include "platform/errors.h"
#include "readers/gedcom/ged_collection.h"

namespace {

// Seven individuals over three generations. I1 and I2 are the parents of I3 and I4, I3 and I5 are
// the parents of I6, and I7 has no relatives. Dates come as full, year only, ABT and BEF, and some
// records lack a sex, a birth or both, so conditions meet absent values too.
const char kFamily[] =
    "0 HEAD\n1 CHAR ANSI\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1 JAN 1850\n2 PLAC Lyon\n1 DEAT\n2 DATE 1910\n"
    "1 FAMS @F1@\n1 NOTE farmer\n1 SOUR @S1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Brown/\n1 SEX F\n1 BIRT\n2 DATE ABT 1852\n1 FAMS @F1@\n1 OCCU Weaver\n"
    "0 @I3@ INDI\n1 NAME Peter /Smith/\n1 SEX M\n1 BIRT\n2 DATE 3 MAR 1875\n1 FAMC @F1@\n1 FAMS @F2@\n"
    "0 @I4@ INDI\n1 NAME Anne /Smith/\n1 SEX F\n1 CHR\n2 DATE 1877\n1 FAMC @F1@\n"
    "0 @I5@ INDI\n1 NAME Lucy /Green/\n1 SEX F\n1 FAMS @F2@\n"
    "0 @I6@ INDI\n1 NAME Tom /Smith/\n1 BIRT\n2 DATE BEF 1900\n1 FAMC @F2@\n"
    "0 @I7@ INDI\n1 NAME Alone /Nobody/\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n1 MARR\n2 DATE 1874\n"
    "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I5@\n1 CHIL @I6@\n"
    "0 @S1@ SOUR\n1 TITL Register\n0 TRLR\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and kept for the whole run, so later inputs cost only their own
  // parsing and highlighting.
  static std::unique_ptr<WGEDCollection> collection = [] {
    auto c = WGEDCollection::FromText(kFamily);
    c->Open();
    c->AfterOpen();
    return c;
  }();
  // The size is passed because the input has no terminator and may hold zero bytes.
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t sink = 0;
  WHLString parsed;
  // Stands outside the try, so an error thrown while splitting ends the run as a finding; only the
  // group's work below may refuse with EQMError.
  parsed.ParseConditions(text);
  for (std::int32_t i = 0; i < parsed.GetParsedCount(); ++i)
    sink += static_cast<std::size_t>(parsed.GetCondKind(i)) + parsed.GetCondParam(i).size() + parsed.IsAndAfter(i);
  try {
    WHLGroup group(collection.get());
    group.SetConditionString(text);
    group.CalculateHighlights();
    // Individuals are numbered from 1, unlike the parsed conditions above, which count from 0.
    for (std::int32_t i = 1; i <= collection->GetIndividualCount(); ++i) sink += group.IsHighlighted(i);
  } catch (const EQMError&) {
  }
  return sink == 0xFFFFFFFF ? 1 : 0;
}
