// Sorted, island, highlighted and source lists, and column sets.
#include "model/analysis/attrib_kinds.h"
#include "model/analysis/list_columns.h"
#include "model/analysis/sorted_lists.h"
#include "model/islands.h"
#include "model/settings.h"
#include "platform/ini_file.h"
#include "tests/support/fake_collection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qmtest::FakeCollection;
using qmtest::ScopedOption;

using File = FakeCollection;

// Reads the list through its 1-based rows, so the result follows the displayed direction.
// FirstIndividual, by contrast, starts from the stored ascending order.
std::vector<std::int32_t> Rows(WColSortIterator& list) {
  std::vector<std::int32_t> rows;
  for (std::int32_t row = 1; row <= list.Count(); ++row)
    rows.push_back(list.IndividualAt(row));
  return rows;
}

// Four people: names and birth dates in different orders.
struct People {
  // Declared before the collection, so it is set up before any person is added and released after
  // the collection is gone.
  qmtest::DefaultNameOptions names;
  File c;
  // Numbers follow the order of the calls: Cy 1, Al 2, Di 3, Bo 4. By surname that gives 2, 4, 1,
  // 3 and by birth year 3, 1, 4, 2. One is the exact reverse of the other, so rows alone cannot
  // tell names descending from births ascending; the tests also check the kind or the direction.
  People() {
    c.Person("Cy /Cole/").Born("1930");
    c.Person("Al /Ash/").Born("1950");
    c.Person("Di /Dunn/").Born("1910");
    c.Person("Bo /Burr/").Born("1940");
  }
};

TEST(SortedList, DirectionToggleAndResort) {
  People p;
  WColSortIterator list("", &p.c, 0);
  WAttribName byName(&p.c, 4);
  WAttribDate byBirth(&p.c, 10);
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{1, 2, 3, 4})) << "unsorted: number order";

  // With toggle on, the first sort by a kind is ascending, and only a repeat of that same kind
  // reverses the list.
  list.SortByAttribute(&byName, true);
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{2, 4, 1, 3}));
  EXPECT_EQ(list.GetSortedKind(), 4);
  list.SortByAttribute(&byName, true);
  EXPECT_FALSE(list.IsAscending());
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{3, 1, 4, 2}));
  EXPECT_EQ(list.FirstIndividual(), 2) << "the cursor walks the stored ascending records";
  list.SortByAttribute(&byName, false);
  EXPECT_FALSE(list.IsAscending()) << "without toggle the same kind changes nothing";

  // The list is descending by name here, and births ascending happen to give the same rows. The
  // direction check before them is what shows that the new kind reset it.
  list.SortByAttribute(&byBirth, true);
  EXPECT_TRUE(list.IsAscending());
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{3, 1, 4, 2}));
  list.SortByAttribute(&byName, true);
  EXPECT_TRUE(list.IsAscending()) << "another kind sorts ascending again";
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{2, 4, 1, 3}));

  // Setting the direction needs no new sort: row 1 now shows Di, the last of the stored ascending
  // records.
  list.SetAscending(false);
  EXPECT_EQ(list.IndividualAt(1), 3);
  // Rows outside 1 to Count give 0, which is no individual's number, instead of failing.
  EXPECT_EQ(list.IndividualAt(0), 0);
  EXPECT_EQ(list.IndividualAt(5), 0);
  // A null attribute leaves the current sort and its kind in place.
  list.SortByAttribute(nullptr, true);
  EXPECT_EQ(list.GetSortedKind(), 4);
}

TEST(SortedList, ADescendingListSortsByAnotherKindAndStaysDescending) {
  // The keys are made in the order the records are stored, which a
  // descending list shows from the end.
  People p;
  // The order of steps matters: the list must already be sorted and descending when the second
  // kind is asked for, so that its stored order differs from the shown one.
  WColSortIterator list("", &p.c, 0);
  WAttribName byName(&p.c, 4);
  WAttribDate byBirth(&p.c, 10);
  list.SortByAttribute(&byName, true);
  list.SetAscending(false);
  ASSERT_EQ(Rows(list), (std::vector<std::int32_t>{3, 1, 4, 2}));
  // Toggle is off, so the descending direction carries over to the new kind. With toggle on,
  // another kind would start ascending again.
  list.SortByAttribute(&byBirth, false);
  EXPECT_TRUE(list.IsSorted());
  EXPECT_EQ(list.GetSortedKind(), 10);
  EXPECT_FALSE(list.IsAscending());
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{2, 4, 1, 3})) << "born 1950, 1940, 1930, 1910";
}

TEST(SortedList, TheIndexPutsASortedListBackInNumberOrder) {
  People p;
  WColSortIterator list("", &p.c, 0);
  WAttribName byName(&p.c, 4);
  WAttribIndex byIndex(&p.c);
  list.SortByAttribute(&byName, true);
  ASSERT_EQ(Rows(list), (std::vector<std::int32_t>{2, 4, 1, 3}));
  // The index is a sort kind like the others, number 1: the list counts as sorted afterwards, and
  // a second request with toggle reverses it to 4, 3, 2, 1.
  list.SortByAttribute(&byIndex, true);
  EXPECT_TRUE(list.IsSorted());
  EXPECT_EQ(list.GetSortedKind(), 1);
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{1, 2, 3, 4}));
  list.SortByAttribute(&byIndex, true);
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{4, 3, 2, 1}));
}

TEST(SortedList, SortByKindOnlySortsAnUnsortedListAndRestoresPreSuf) {
  People p;
  WColSortIterator list("", &p.c, 0);
  WAttribDate byBirth(&p.c, 10);
  list.SortByAttribute(&byBirth, true);
  // The list is already sorted by birth, so this request changes neither the kind nor the rows.
  list.SortByKind(7);
  EXPECT_EQ(list.GetSortedKind(), 10);
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{3, 1, 4, 2}));

  // Sorting by kind 7 may change this option while it works. An unusual value makes it visible if
  // the caller's setting is not put back.
  ScopedOption odd(WOptions::PreSuf, "x");
  WColSortIterator fresh("", &p.c, 0);
  // A kind that is not accepted leaves the list unsorted, with kind 0, so the valid request that
  // follows can still sort it.
  fresh.SortByKind(9); // not a find-dialog order
  EXPECT_EQ(fresh.GetSortedKind(), 0);
  fresh.SortByKind(7);
  EXPECT_EQ(fresh.GetSortedKind(), 7);
  EXPECT_EQ(Rows(fresh), (std::vector<std::int32_t>{2, 4, 1, 3}));
  EXPECT_EQ(WOptions::GetOption(WOptions::PreSuf), "x");
}

// A host whose message pump runs a handler, as the user interface would.
struct PumpingHost : qmtest::FixedHost {
  // While this is empty, pumping does nothing, so a test can clear it to stop its handler before
  // making its checks.
  std::function<void()> OnPump;
  void PumpMessages() override {
    if (OnPump)
      OnPump();
  }
};

// Births run backwards from 2000 for person 1 to 1881 for person 120, so a finished birth sort
// puts 120 first. Had the nested index sort taken effect, the kind would be 1 and person 1 would
// lead.
TEST(SortedList, ASortRequestedDuringASortIsIgnored) {
  File c;
  for (int i = 0; i < 120; ++i)
    c.Person().Born(std::to_string(2000 - i));
  WColSortIterator list("", &c, 0);
  WAttribDate byBirth(&c, 10);
  WAttribIndex byIndex(&c);
  PumpingHost host;
  int pumps = 0;
  host.OnPump = [&] {
    ++pumps;
    list.SortByAttribute(&byIndex, true);
  };
  list.SortByAttribute(&byBirth, true);
  host.OnPump = nullptr;
  // Without at least one pump the nested request would never have been made, and the checks below
  // would prove nothing.
  EXPECT_GT(pumps, 0);
  EXPECT_EQ(list.GetSortedKind(), 10);
  EXPECT_EQ(list.IndividualAt(1), 120);
  EXPECT_EQ(list.IndividualAt(120), 1);
}

// A list that a handler can grow while it sorts.
class GrowingList : public WColSortIterator {
public:
  using WColSortIterator::WColSortIterator;
  // The key cache is a member of the base list, and its presence marks the stage where keys exist
  // but the sort has not finished.
  bool HasKeys() const { return Cache != nullptr; }
  // Appends the same individual repeatedly; a list does not require its entries to be distinct.
  void Grow(std::int32_t individual, std::int32_t times) {
    for (std::int32_t k = 0; k < times; ++k)
      AppendIndividual(individual);
  }
};

// The years repeat every 700 people, so many keys are equal. The sort has to be long enough for a
// pump to occur after the keys are made, which the assertion on grown confirms.
TEST(SortedList, AListGrownWhileItsKeysAreSortedStaysUnsortedAndWhole) {
  File c;
  for (int i = 0; i < 5000; ++i)
    c.Person().Born(std::to_string(2000 - i % 700));
  GrowingList list("", &c, 0);
  WAttribDate byBirth(&c, 10);
  PumpingHost host;
  bool grown = false;
  host.OnPump = [&] {
    // Once the keys are made: the records move to a larger store.
    if (list.HasKeys() && !grown) {
      grown = true;
      list.Grow(7, 30000);
    }
  };
  list.SortByAttribute(&byBirth, true);
  host.OnPump = nullptr;
  ASSERT_TRUE(grown);
  // Keys made for the old records no longer fit the grown list, so the sort is given up: the first
  // 5000 rows stay in number order and the appended entries follow them.
  EXPECT_FALSE(list.IsSorted());
  ASSERT_EQ(list.Count(), 35000);
  for (std::int32_t row = 1; row <= 5000; ++row)
    ASSERT_EQ(list.IndividualAt(row), row) << "the records as they were";
  EXPECT_EQ(list.IndividualAt(35000), 7);
}

TEST(SortedList, AFailedSortByKindStillRestoresPreSufAndCanSortAgain) {
  qmtest::DefaultNameOptions names;
  ScopedOption presuf(WOptions::PreSuf, "T");
  File c;
  // Surnames run from Z down to A and start over every 26 people. Sixty rows are enough to pass
  // row 50, where the handler gets its chance to throw.
  for (int i = 0; i < 60; ++i)
    c.Person("Al /" + std::string(1, static_cast<char>('Z' - i % 26)) + "/");
  WColSortIterator list("", &c, 0);
  {
    PumpingHost host; // the key cache lets the message loop run at row 50
    // The exception leaves through the sort itself, so everything the sort changed for its own use
    // has to be undone during unwinding.
    host.OnPump = [] { throw EQMError("handler failed"); };
    EXPECT_THROW(list.SortByKind(7), EQMError);
  }
  EXPECT_EQ(WOptions::GetOption(WOptions::PreSuf), "T");
  // A running mark left behind would make each later sort look like a nested one and be ignored,
  // so the retry below depends on this.
  EXPECT_FALSE(list.IsSortRunning());
  EXPECT_FALSE(list.IsSorted());
  // The throwing host ended with its block, so this second attempt can finish. Persons 26 and 52
  // have the surname A, and one of them must come first.
  list.SortByKind(7);
  EXPECT_TRUE(list.IsSorted());
  EXPECT_EQ(list.GetSortedKind(), 7);
  EXPECT_EQ(c.GetIndividual(list.IndividualAt(1))->GetSurnameText(), "A");
}

TEST(IslandList, MembersOfOneIslandOnly) {
  File c;
  // The person added between these two joins no family and so stays outside their island, which
  // makes the expected rows 1 and 3.
  const auto a = c.Person().Number;
  c.Person();
  const auto b = c.Person().Number;
  c.Family(a, b);
  WCollectionAnalysis& analysis = CollectionAnalysis(c);
  // The islands have to be calculated before the table is handed to a list.
  analysis.CalcIslands();
  // Island number 0 selects nobody, and so does a missing table; both give an empty list and not
  // the whole collection.
  WIslandIterator zero("", 0, &c, analysis.IslandTable(), 0);
  EXPECT_EQ(zero.Count(), 0);
  WIslandIterator noTable("", 1, &c, nullptr, 0);
  EXPECT_EQ(noTable.Count(), 0);
  WIslandIterator first("", 1, &c, analysis.IslandTable(), 0);
  EXPECT_EQ(Rows(first), (std::vector<std::int32_t>{a, b}));
}

struct EvenGroup : WHighlightGroup {
  // Keeps a record of each question, so a test can count how often the list consulted the group.
  std::vector<std::int32_t> Asked;
  bool IsHighlighted(std::int32_t individual) override {
    Asked.push_back(individual);
    return individual % 2 == 0;
  }
};

TEST(HighlightedList, HoldsTheMatchingIndividualsInView) {
  File c;
  for (int i = 0; i < 5; ++i)
    c.Person();
  EvenGroup group;
  WColHLIterator list("", &group, &c, 0);
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{2, 4}));
  // Five questions for five people, counted after the rows were read: membership is decided once,
  // and reading rows does not ask the group again.
  EXPECT_EQ(group.Asked.size(), 5u);
  // Without a group nobody matches, so the list is empty.
  WColHLIterator none("", nullptr, &c, 0);
  EXPECT_EQ(none.Count(), 0);
}

TEST(SourceList, SortsByKeyAndFlipsOnTheSameKind) {
  File c;
  // One record is reused for all three sources, so the note set for the second has to be reset
  // before the third is added.
  qmtest::FakeSourceData s;
  s.Title = "beta";
  s.Author = "Zed";
  c.AddSource(s);
  s.Title = "Alpha";
  s.Author = "amy";
  s.Note = qmtest::Lines{"n"};
  c.AddSource(s);
  s.Title = "gamma";
  s.Author = "Bob";
  s.Note.reset();
  c.AddSource(s);
  WSourceIterator list("", &c);
  auto rows = [&] {
    std::vector<std::int32_t> out;
    for (std::int32_t row = 1; row <= list.Count(); ++row)
      out.push_back(list.GetSourceAt(row));
    return out;
  };
  EXPECT_EQ(list.GetSourceSortKind(), 1);
  EXPECT_EQ(rows(), (std::vector<std::int32_t>{1, 2, 3}));
  list.SortSources(5);
  EXPECT_EQ(rows(), (std::vector<std::int32_t>{2, 1, 3})) << "titles, case-insensitive";
  // Repeating a kind switches the direction from 1, ascending, to 2, descending; a different kind
  // starts at 1 again.
  list.SortSources(5);
  EXPECT_EQ(list.GetSourceSortDirection(), 2);
  EXPECT_EQ(rows(), (std::vector<std::int32_t>{3, 1, 2}));
  // Authors compare without regard to case: amy, Bob, Zed. Comparing character codes would put the
  // lower-case amy last and give 3, 1, 2.
  list.SortSources(7);
  EXPECT_EQ(rows(), (std::vector<std::int32_t>{2, 3, 1}));
  // Only source 2 has a note, so it must take the last row; the order of the other two is left
  // unchecked.
  list.SortSources(2);
  EXPECT_EQ(list.GetSourceAt(3), 2) << "sources without a note first";
  list.SortSources(1);
  EXPECT_EQ(list.GetSourceSortDirection(), 1);
  EXPECT_EQ(rows(), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(list.GetSourceAt(0), 0);

  // Each list keeps its own kind and direction: a new list, or a sort of
  // another list, leaves this one as it was.
  list.SortSources(5);
  WSourceIterator other("", &c);
  EXPECT_EQ(other.GetSourceSortKind(), 1);
  // Two sorts by one kind leave this second list descending, so a direction shared between lists
  // would show up in the checks on the first.
  other.SortSources(7);
  other.SortSources(7);
  EXPECT_EQ(list.GetSourceSortKind(), 5);
  EXPECT_EQ(list.GetSourceSortDirection(), 1);
  list.SortSources(5);
  EXPECT_EQ(list.GetSourceSortDirection(), 2) << "the same kind again flips this list only";
  EXPECT_EQ(rows(), (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(other.GetSourceSortDirection(), 2);

  File empty;
  WSourceIterator nothing("", &empty);
  // With no sources there is nothing to sort and the kind stays 0, unlike a filled list, which
  // starts with kind 1.
  nothing.SortSources(5);
  EXPECT_EQ(nothing.GetSourceSortKind(), 0);
  EXPECT_EQ(nothing.GetSourceAt(1), 0);
}

// --- Column sets ---------------------------------------------------------------------

// A fresh configuration folder for the ini file.
class ColumnSets : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X characters inside the buffer it is given, so the pattern has to be a
    // writable string, and it holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "qm-columns-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    // Opened only after the configuration variable points at the new folder, so each test starts
    // without saved settings.
    OpenIniFile();
  }
  // The ini file is closed before its folder is removed. The error code overload keeps a failed
  // removal from throwing.
  void TearDown() override {
    CloseIniFile();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(ColumnSets, SpecItems) {
  File c;
  WListColumns set(&c, "List");
  struct Case {
    const char* spec;
    std::vector<std::int32_t> kinds;
  };
  // Empty and non-numeric items are dropped and blanks around a number are accepted. A number
  // without an attribute, such as 99 or 0, still takes up a column and reports kind 0.
  for (const Case& t : std::vector<Case>{{"", {}},
                                         {"1,7,", {1, 7}},
                                         {"1,,7", {1, 7}},
                                         {"1,x,7", {1, 7}},
                                         {" 19 ,18", {19, 18}},
                                         {"1,99,0", {1, 0, 0}},
                                         {"1,2,7,65,67,19,18", {1, 2, 7, 65, 67, 19, 18}}}) {
    set.SetColumnSpec(t.spec);
    std::vector<std::int32_t> kinds;
    for (std::int32_t column = 1; column <= set.GetColumnCount(); ++column)
      kinds.push_back(set.GetColumnKind(column));
    EXPECT_EQ(kinds, t.kinds) << t.spec;
  }
  std::string many;
  for (int i = 0; i < 80; ++i)
    many += "1,";
  // Eighty valid items are cut off at 68 columns; the rest are ignored.
  set.SetColumnSpec(many);
  EXPECT_EQ(set.GetColumnCount(), 68);
}

TEST_F(ColumnSets, ColumnsWithoutAttribute) {
  File c;
  WListColumns set(&c, "List");
  // 99 has no attribute, so its column answers with placeholders: ERROR for caption and text, null
  // for tab stops. 29 does have tab stops, which shows the null belongs to the missing attribute.
  set.SetColumnSpec("99,29");
  std::int32_t mark = 0;
  EXPECT_EQ(set.GetColumnCaption(1, false, mark), "ERROR");
  EXPECT_EQ(set.GetColumnText(1, 1, 1), "ERROR");
  EXPECT_EQ(set.GetColumnTabStops(1), nullptr);
  EXPECT_EQ(set.GetColumnKind(1), 0);
  const WTabStops* stops = set.GetColumnTabStops(2);
  ASSERT_NE(stops, nullptr);
  EXPECT_EQ(stops->Count, 3);
  EXPECT_EQ(stops->Stops[2], 24);
  EXPECT_EQ(set.GetColumnText(3, 1, 1), "ERROR") << "out of range";
}

TEST_F(ColumnSets, CaptionsAndHint) {
  File gedcom;
  File paf;
  // Kind 2 takes its caption from the file kind, so rebinding the same set to this collection
  // turns REF into RIN.
  paf.Kind() = FileKindPAF;
  WListColumns set(&gedcom, "List");
  set.SetColumnSpec("1,7,2");
  std::int32_t mark = 0;
  EXPECT_EQ(set.GetColumnCaption(3, false, mark), "REF");
  EXPECT_EQ(set.GetColumnCaption(3, true, mark), "REF");
  EXPECT_EQ(mark, 1);
  EXPECT_EQ(set.GetKindCaption(2, true), "REF");
  set.SetColumnsCollection(&paf);
  EXPECT_EQ(set.GetColumnCaption(3, true, mark), "RIN");
  set.SetColumnSpec("1,7");
  // Lines are numbered from 1 and separated by a line break, with none after the last; an empty
  // set gives empty text.
  EXPECT_EQ(set.GetColumnsText(), "Column 1: Index\r\nColumn 2: Surname, Given");
  set.SetColumnSpec("");
  EXPECT_EQ(set.GetColumnsText(), "");
  // The two functions are inverses of each other: position 4 leads to kind 48 and back.
  EXPECT_EQ(WListColumns::KindAtDisplayPosition(4), 48);
  EXPECT_EQ(WListColumns::DisplayPositionOfKind(48), 4);
}

TEST_F(ColumnSets, SortingByColumnsAndCarryingTheDirection) {
  People p;
  WListColumns set(&p.c, "List");
  // Columns 1 and 3 share kind 4, which separates what depends on the kind, the reversing, from
  // what depends on the column, the mark.
  set.SetColumnSpec("4,10,4");
  WColSortIterator list("", &p.c, 0);
  set.SetSortIterator(&list);
  set.SortByColumn(1);
  std::int32_t mark = 0;
  // Called for the mark it writes: 1 for a column that is not the sorted one, 2 for ascending, 3
  // for descending.
  set.GetColumnCaption(1, false, mark);
  EXPECT_EQ(mark, 2);
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{2, 4, 1, 3}));
  set.SortByColumn(3); // the same kind: reverses instead of sorting
  EXPECT_EQ(Rows(list), (std::vector<std::int32_t>{3, 1, 4, 2}));
  set.GetColumnCaption(3, false, mark);
  EXPECT_EQ(mark, 3);
  // Same kind as the sorted column, but only the column last used for sorting carries the
  // direction mark.
  set.GetColumnCaption(1, false, mark);
  EXPECT_EQ(mark, 1);
  EXPECT_FALSE(set.IsAscending());

  set.SetColumnSpec("4,10,4"); // the same text: nothing rebuilt
  EXPECT_EQ(set.GetSortedColumn(), 3);

  // A new list (a new file, a new highlight result) gets the direction.
  WColSortIterator next("", &p.c, 0);
  // The new list is unsorted until it is attached. The set then sorts it by its current column,
  // names, and passes on the descending direction.
  set.SetSortIterator(&next);
  EXPECT_EQ(Rows(next), (std::vector<std::int32_t>{3, 1, 4, 2}));

  // Births ascending give the same rows as names descending did, so the direction check is what
  // tells the two apart.
  set.SortByColumn(2);
  EXPECT_TRUE(set.IsAscending());
  EXPECT_EQ(Rows(next), (std::vector<std::int32_t>{3, 1, 4, 2}));
}

TEST_F(ColumnSets, RebindingForgetsSortAndReference) {
  People p;
  File other;
  WListColumns set(&p.c, "List");
  set.SetColumnSpec("38,4");
  // A reference is a number within one collection, so it cannot be kept when the set moves to
  // another.
  set.SetReferenceIndividual(2);
  EXPECT_EQ(set.GetColumnText(1, 2, 1), "* Selected Person *");
  WColSortIterator list("", &p.c, 0);
  set.SetSortIterator(&list);
  set.SortByColumn(2);
  // After rebinding, no column is sorted (-1), the reference is 0, and the existing columns have
  // their attributes pointed at the new collection.
  set.SetColumnsCollection(&other);
  EXPECT_EQ(set.GetSortedColumn(), -1);
  EXPECT_EQ(set.GetColumnAttrib(1)->GetAttribReference(), 0);
  EXPECT_EQ(set.GetColumnAttrib(1)->GetAttribCollection(), &other);
}

TEST_F(ColumnSets, WidthsRoundTripThroughTheIniFile) {
  File c;
  {
    WListColumns set(&c, "DesList");
    EXPECT_EQ(set.GetKindWidth(7), 160);
    set.SetColumnSpec("1,7,7");
    // Widths belong to the kind, not the column: columns 2 and 3 both show kind 7, so both become
    // 222.
    set.SetColumnWidth(2, 222);
    EXPECT_EQ(set.GetColumnWidth(3), 222) << "two columns of one kind share a width";
    set.SetColumnWidth(1, 33);
  }
  // The section is the name of the set and the key is the kind number. The default of -1 tells a
  // missing entry from a stored width.
  EXPECT_EQ(IniReadInteger("DesList", "7", -1), 222);
  EXPECT_EQ(IniReadInteger("DesList", "5", -1), -1) << "kinds not shown are not written";
  // Closing and reopening makes the second set depend on what reached the file and not on values
  // still held in memory.
  CloseIniFile();
  OpenIniFile();
  WListColumns again(&c, "DesList");
  EXPECT_EQ(again.GetKindWidth(7), 222);
  EXPECT_EQ(again.GetKindWidth(1), 33);
  // Kind 19 was never shown or changed, so it has its built-in width. The other two come back
  // without any column spec being set.
  EXPECT_EQ(again.GetKindWidth(19), 30);
}

} // namespace
