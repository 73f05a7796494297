// A GEDCOM 7 file in the Individual view and the List: shared notes beside
// their events, date phrases beside their dates and calendar words as dates,
// names in UTF-8.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/settings.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/reader_chooser.h"
#include "tests/support/fake_collection.h"
#include "tests/ui/qt_app.h"
#include "ui/views/individual_events.h"
#include "ui/views/view_text.h"

namespace {

using qmtest::ScopedOption;

// Builds the path from the source folder, so the working directory doesn't matter. The result is
// null when no reader could be chosen. AfterOpen runs only after a successful Open, but a
// collection that failed to open is returned all the same.
std::unique_ptr<WABSCollection> LoadFixture() {
  std::string reason;
  auto c = OpenCollectionForFile(std::string(QM_SOURCE_DIR) + "/tests/fixtures/gedcom/gedcom7.ged", reason);
  if (c && c->Open()) c->AfterOpen();
  return c;
}

// Finds the first row of the given type, or null if there is none. The pointer leads into `rows`
// and is good only while that vector lives unchanged.
const IndInfoRec* Row(const std::vector<IndInfoRec>& rows, const std::string& type) {
  auto it = std::find_if(rows.begin(), rows.end(), [&](const IndInfoRec& r) { return r.EventType == type; });
  return it == rows.end() ? nullptr : &*it;
}

TEST(Gedcom7Views, IndividualViewRows) {
  WTestEnvironment env;
  // With this on, the surname keeps its slashes, as the name check at the end expects; the List
  // test turns it off and gets the plain name.
  ScopedOption slash(WOptions::NameSlash, "T");
  auto c = LoadFixture();
  ASSERT_TRUE(c);
  const std::vector<IndInfoRec> rows = BuildIndividualEventTable(*c, nullptr, false, 1);
  // A phrase follows its date in brackets, and stands alone in brackets when the event has no
  // date, as for the burial. The two lines of the shared note are joined by \r\n.
  struct Expected {
    const char* type;
    const char* date;
    const char* notes;
  } expected[] = {
      {"Birth", "JULIAN 1401", "Shared note one\r\nsecond line"},
      {"Death", "HEBREW 8 NSN 5200 (This is some text)", ""},
      {"Burial", "(Sometime after the war)", ""},
  };
  for (const Expected& e : expected) {
    const IndInfoRec* r = Row(rows, e.type);
    // Ends the test when the row is missing, because the checks after it dereference the pointer.
    ASSERT_TRUE(r) << e.type;
    EXPECT_EQ(r->DateText, e.date) << e.type;
    EXPECT_EQ(r->NotesText, e.notes) << e.type;
  }
  const IndInfoRec* name = Row(rows, "Name");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->InfoText, "Łukasz /Wiśniewski/");
}

TEST(Gedcom7Views, ListOfNamesNotesAndDates) {
  WTestEnvironment env;
  ScopedOption slash(WOptions::NameSlash, "F");
  ScopedOption upper(WOptions::NameUpper, "F");
  auto c = LoadFixture();
  ASSERT_TRUE(c);
  WListColumns columns(c.get(), "List");
  // The columns come out in the order given here, which is the order of the header line expected
  // below.
  columns.SetColumnSpec("6,8,10,14,16");
  WColSortIterator list("", c.get(), 1);
  // The list has to be prepared before its text is made. An empty value still gets its quotes, as
  // in Anna's row, so the columns stay aligned.
  list.PrepareList();
  EXPECT_EQ(ListPageText(columns, list, WListTextFormat::CSV),
            "\"Full Name\",\"Note\",\"Birth Date\",\"Death Date\",\"Burial Date\"\r\n"
            "\"Łukasz Wiśniewski\",\"Zażółć gęślą jaźń\",\"JULIAN 1401\","
            "\"HEBREW 8 NSN 5200 (This is some text)\",\"(Sometime after the war)\"\r\n"
            "\"Anna Nowak\",\"\",\"3 MAR 1405 BCE\",\"\",\"\"\r\n");
}

// The records are written as death, residence, birth, so a table that kept the file's order would
// fail. The phrases must not disturb either the sorting or the ages.
TEST(Gedcom7Views, PhraseDatesKeepTheirAgesAndOrder) {
  WTestEnvironment env;
  ScopedOption chrono(WOptions::Chrono, "T");
  auto c = WGEDCollection::FromText(
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n0 @I1@ INDI\n1 NAME Jan /Kowal/\n1 DEAT\n2 DATE 1 JAN 1850\n"
      "3 PHRASE New Year's Day\n1 RESI\n2 DATE BET 1830 AND 1840\n3 PHRASE while in Lwów\n1 BIRT\n"
      "2 DATE 2 JAN 1800\n3 PHRASE the day after New Year\n0 TRLR\n");
  ASSERT_TRUE(c->Open());
  c->AfterOpen();
  const std::vector<IndInfoRec> rows = BuildIndividualEventTable(*c, nullptr, false, 1);
  // In date order though written the other way round, each with its age:
  // 1800 to 1830 counted to the year is 10,957 days, 29.998 years; 2 Jan
  // 1800 to 1 Jan 1850 a day short of 50 years.
  std::vector<std::string> seen;
  // Skips rows without a date, such as the name, and joins the three fields so that a failure
  // prints them together.
  for (const IndInfoRec& r : rows)
    if (!r.DateText.empty()) seen.push_back(r.EventType + "|" + r.DateText + "|" + r.AgeText);
  // Ages are cut to whole years and not rounded: 29.998 gives 29, and one day short of 50 gives
  // 49. The birth has no age and shows dashes.
  EXPECT_EQ(seen, (std::vector<std::string>{"Birth|2 JAN 1800 (the day after New Year)|-----",
                                            "Residence|BET 1830 AND 1840 (while in Lwów)|29",
                                            "Death|1 JAN 1850 (New Year's Day)|49"}));
}

} // namespace
