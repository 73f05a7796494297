// The language driver byte of a TMG table names the code page its texts are
// written in. The whole table of dBase and FoxPro language drivers, byte by
// byte, and a project written in each driver's page read back letter for
// letter: a wrong page for any driver, or two drivers swapped, shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "model/individual.h"
#include "readers/tmg/tmg_collection.h"
#include "readers/tmg/tmg_dbf.h"
#include "tests/support/code_page_samples.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/tmg_writer.h"

namespace {

// The language drivers of the dBase and FoxPro table format and their
// code pages. 0x57 names the machine's own ANSI page, Windows-1252 on the
// machines the viewer targets.
const std::map<int, int>& StandardDrivers() {
  static const std::map<int, int> drivers = {
      {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},   {0x0A, 850},
      {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},   {0x11, 437},   {0x12, 850},
      {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},   {0x17, 865},   {0x18, 437},   {0x19, 437},
      {0x1A, 850},   {0x1B, 437},   {0x1C, 863},   {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},
      {0x24, 860},   {0x25, 850},   {0x26, 866},   {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},
      {0x4F, 950},   {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
      {0x66, 865},   {0x67, 861},   {0x68, 895},   {0x69, 620},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},
      {0x78, 950},   {0x79, 949},   {0x7A, 936},   {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},
      {0x86, 737},   {0x87, 852},   {0x88, 857},   {0x96, 10007}, {0x97, 10029}, {0x98, 10006}, {0xC8, 1250},
      {0xC9, 1251},  {0xCA, 1254},  {0xCB, 1253},  {0xCC, 1257},
  };
  return drivers;
}

TEST(LanguageDriverTable, EveryByteNamesTheStandardCodePage) {
  for (int b = 0; b < 256; ++b) {
    const auto it = StandardDrivers().find(b);
    EXPECT_EQ(CodePageOfLanguageDriver(static_cast<std::uint8_t>(b)), it == StandardDrivers().end() ? 0 : it->second)
        << "driver 0x" << std::hex << b;
  }
}

// A person whose surname holds the sample letter of the driver's page, in
// that page's bytes, in a project whose every table names the driver.
std::string SurnameRead(std::uint8_t driver, const std::string& bytes) {
  qmtest::TmgProject p;
  p.People.push_back({1, "F", "N"});
  p.Names.push_back({1, 1, 0, qmtest::TmgNameText("Sm" + bytes + "th", "Anna"), {}, true});
  qmtest::ScratchDir dir{"qmtmgdriver"};
  qmtest::TmgWriteOptions options;
  options.LanguageDriver = driver;
  WTMGCollection c(qmtest::WriteTmgProject(dir.Path().string(), p, options));
  if (!c.Open()) return "(not opened)";
  c.AfterOpen();
  std::unique_ptr<WABSIndividual> person = c.GetIndividual(1);
  return person ? person->GetSurnameText() : "(nobody)";
}

TEST(LanguageDriverTable, AProjectOfEveryDriverReadsItsLetters) {
  const qmtest::CodePageSample* ansi = qmtest::CodePageSampleOf(1252);
  ASSERT_TRUE(ansi);
  for (const auto& [driver, page] : StandardDrivers()) {
    // A page the viewer has no converter for reads as Windows-1252.
    const qmtest::CodePageSample* sample = qmtest::CodePageSampleOf(page);
    if (!sample) sample = ansi;
    SCOPED_TRACE("driver " + std::to_string(driver) + ", code page " + std::to_string(page));
    EXPECT_EQ(SurnameRead(static_cast<std::uint8_t>(driver), sample->Bytes), "Sm" + sample->Utf8 + "th");
  }
  // No driver, and one the table does not know.
  for (std::uint8_t driver : {0x00, 0x42, 0xFF})
    EXPECT_EQ(SurnameRead(driver, ansi->Bytes), "Sm" + ansi->Utf8 + "th") << int(driver);
}

// Each memo file is read in the code page of its own table: a project whose
// names table is Central European and whose places table is Cyrillic.
TEST(LanguageDriverTable, EachMemoFileInItsOwnTablesCodePage) {
  qmtest::TmgProject p;
  p.People.push_back({1, "M", "N"});
  p.Names.push_back({1, 1, 0, qmtest::TmgNameText("Wi\x9C" "niewski", "\xA3ukasz"), {}, true});
  p.Places.push_back({1, qmtest::TmgMemo("^x\xCC\xEE\xF1\xEA\xE2\xE0")});
  p.Events.push_back({101, 2, 1, 0, qmtest::TmgDate(1900, 1, 1), qmtest::TmgDate(1900, 1, 1), 1, {}});
  p.TagTypes = {{2, "Birth"}};
  qmtest::ScratchDir dir{"qmtmgdriver"};
  qmtest::TmgWriteOptions options;
  options.LanguageDriver = 0xC8;                // Eastern European Windows
  options.TableLanguageDrivers = {{'P', 0xC9}}; // Russian Windows
  WTMGCollection c(qmtest::WriteTmgProject(dir.Path().string(), p, options));
  ASSERT_TRUE(c.Open());
  c.AfterOpen();
  std::unique_ptr<WABSIndividual> person = c.GetIndividual(1);
  ASSERT_TRUE(person);
  EXPECT_EQ(person->GetSurnameText(), "Wi\xC5\x9Bniewski");
  EXPECT_EQ(person->GetGivenNameText(), "\xC5\x81ukasz");
  EXPECT_EQ(person->GetVitalPlaceText(EventBirth, 1), "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
}

} // namespace
