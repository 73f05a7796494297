// dBase tables and FoxPro memo files as the TMG reader reads them, over
// byte-exact files written here, and the bounds that keep damaged files
// from reading past their end.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/mapped_store.h"
#include "readers/tmg/tmg_dbf.h"
#include "tests/support/scratch_dir.h"

namespace {

struct RawField {
  std::string Name;
  char Type;
  int Length;
};

void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// A table: header with the given count and record length (computed when
// not given), the descriptors, 0x0D, then the records as given (deletion byte first).
std::string Dbf(const std::vector<RawField>& fields, const std::vector<std::string>& records,
                std::uint32_t count = ~0u, std::uint32_t length = ~0u) {
  std::string b(32, '\0');
  std::uint32_t computed = 1;
  for (const RawField& f : fields) computed += static_cast<std::uint32_t>(f.Length);
  Put32(b, 4, count == ~0u ? static_cast<std::uint32_t>(records.size()) : count);
  const std::uint32_t l = length != ~0u ? length : computed;
  b[10] = static_cast<char>(l & 0xFF);
  b[11] = static_cast<char>(l >> 8);
  for (const RawField& f : fields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), f.Name.data(), f.Name.size());
    d[11] = f.Type;
    d[16] = static_cast<char>(f.Length);
    b += d;
  }
  b += '\x0D';
  for (const std::string& r : records) b += r;
  return b;
}

class DbfTest : public ::testing::Test {
protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_.PathOf(name);
    qmtest::WriteBytes(path, qmtest::Bytes(bytes.begin(), bytes.end()));
    return path;
  }
  qmtest::ScratchDir dir_{"qmtmgdbf"};
};

TEST_F(DbfTest, FieldsRecordsAndValues) {
  // Fields of lengths 10 and 4: the second value starts at record start + 11.
  std::string path = Write("t.dbf", Dbf({{"NAME", 'C', 10}, {"NUM", 'N', 4}},
                                        {" Smith       42", "*Gone      9999", " Jones     -7  ", std::string(" \0abc", 5) + "      " "   x"}));
  WDBFFile t(path);
  EXPECT_EQ(t.FieldCount(), 2);
  EXPECT_EQ(t.FirstRecordOffset(), 97u); // 32 x 3 + 1
  EXPECT_EQ(t.Field(2)->Offset, 10u);
  EXPECT_EQ(t.FieldIndex("NUM"), 2);
  EXPECT_EQ(t.FieldIndex("num"), 0); // names match case-sensitively
  EXPECT_EQ(t.RecordCount(), 4);
  EXPECT_EQ(t.GetFieldText(1, 1), "Smith     "); // padding kept
  EXPECT_EQ(t.GetFieldText(1, 2), "  42");
  EXPECT_EQ(t.GetFieldTextByName(3, "NAME"), "Jones     ");
  EXPECT_FALSE(t.IsDeleted(1));
  EXPECT_TRUE(t.IsDeleted(2));
  EXPECT_TRUE(t.IsDeleted(5));
  EXPECT_TRUE(t.IsDeleted(0));
  EXPECT_EQ(t.GetFieldText(1, 0), "");
  EXPECT_EQ(t.GetFieldText(5, 1), "");
  EXPECT_EQ(t.GetFieldText(-1, 1), "");
  // A value whose first byte is zero is empty, and its character is zero.
  EXPECT_EQ(t.GetFieldText(4, 1), "");
  EXPECT_EQ(t.GetFieldChar(4, 1), '\0');
  EXPECT_EQ(t.GetFieldChar(3, 1), 'J');
  EXPECT_GT(t.GetFileSize(), 97);
}

TEST_F(DbfTest, NumbersAllowLeadingBlanksAndSignOnly) {
  struct Case {
    const char* value;
    std::int32_t number;
  } cases[] = {{"   42", 42}, {"42   ", 0}, {"     ", 0}, {"  -17", -17}, {"   +5", 5},
               {" 4a2 ", 0},  {"-    ", 0}, {"00009", 9}, {"99999", 99999}};
  std::vector<std::string> records;
  for (const Case& c : cases) records.push_back(std::string(" ") + c.value);
  WDBFFile t(Write("n.dbf", Dbf({{"N", 'N', 5}}, records)));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(t.GetFieldInt(static_cast<std::int32_t>(i + 1), 1), cases[i].number) << cases[i].value;
  EXPECT_EQ(t.GetFieldIntByName(1, "N"), 42);
  EXPECT_EQ(t.GetFieldIntByName(1, "X"), 0);
}

TEST_F(DbfTest, NoFieldsMeansFirstRecordAt33) {
  WDBFFile t(Write("e.dbf", Dbf({}, {" ", " "}, 2, 1)));
  EXPECT_EQ(t.FieldCount(), 0);
  EXPECT_EQ(t.FirstRecordOffset(), 33u);
  EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(DbfTest, DamagedHeadersStayInsideTheFile) {
  // The count claims more records than the file holds.
  WDBFFile many(Write("many.dbf", Dbf({{"A", 'C', 3}}, {" abc", " def"}, 1000000)));
  EXPECT_EQ(many.RecordCount(), 2);
  EXPECT_EQ(many.GetFieldText(2, 1), "def");
  EXPECT_EQ(many.GetFieldText(3, 1), "");
  // A record length above 32767 is a large length, not a negative one.
  WDBFFile wide(Write("wide.dbf", Dbf({{"A", 'C', 3}}, {" abc"}, 1, 0xFFF0)));
  EXPECT_EQ(wide.RecordLength(), 0xFFF0u);
  EXPECT_EQ(wide.RecordCount(), 0);
  WDBFFile zero(Write("zero.dbf", Dbf({{"A", 'C', 3}}, {" abc"}, 1, 0)));
  EXPECT_EQ(zero.RecordCount(), 0);
  EXPECT_EQ(zero.GetFieldText(1, 1), "");
  WDBFFile none(Write("none.dbf", Dbf({{"A", 'C', 3}}, {" abc"}, 1, 0x10000 - 1)));
  EXPECT_EQ(none.RecordCount(), 0);
  // A field that reaches past the record's length has no value.
  WDBFFile shortRec(Write("short.dbf", Dbf({{"A", 'C', 2}, {"B", 'C', 6}}, {" ab", "cdefgh"}, 2, 3)));
  EXPECT_EQ(shortRec.RecordCount(), 2);
  EXPECT_EQ(shortRec.GetFieldText(1, 1), "ab");
  EXPECT_EQ(shortRec.GetFieldText(1, 2), "");
  EXPECT_EQ(shortRec.GetFieldInt(1, 2), 0);

  // Without a terminator the scan ends at the file's last whole descriptor.
  std::string open = Dbf({{"A", 'C', 3}}, {});
  open.back() = 'X';
  WDBFFile noEnd(Write("noend.dbf", open));
  EXPECT_EQ(noEnd.FieldCount(), 1);
  EXPECT_EQ(noEnd.RecordCount(), 0);
  // No table has more than 256 fields.
  std::vector<RawField> fields(300, RawField{"F", 'C', 1});
  WDBFFile wideHeader(Write("fields.dbf", Dbf(fields, {std::string(301, ' ')})));
  EXPECT_EQ(wideHeader.FieldCount(), 256);
  EXPECT_EQ(wideHeader.FirstRecordOffset(), 32u * 256 + 33);
  for (std::int32_t r = 1; r <= wideHeader.RecordCount(); ++r) (void)wideHeader.GetFieldText(r, 256);
  // A file shorter than its header has no fields and no records.
  WDBFFile tiny(Write("tiny.dbf", "\x03\x01"));
  EXPECT_EQ(tiny.FieldCount(), 0);
  EXPECT_EQ(tiny.RecordCount(), 0);
  EXPECT_THROW(WDBFFile(Write("empty.dbf", "")), EFOpenError);
  EXPECT_THROW(WDBFFile(dir_.PathOf("missing.dbf")), EFOpenError);
}

TEST_F(DbfTest, MemoBlocksAndLengths) {
  std::string b(99, '\0');
  b += std::string("\0\0\0\1\0\0\x01\x02", 8); // block 3 at byte 99, length 258
  b += std::string(258, 'm');
  b += std::string("\0\0\0\1\0\0\0\5", 8) + "short"; // a block beyond 3 that ends the file early
  WFPTFile f(Write("m.fpt", b));
  EXPECT_EQ(f.ReadMemo(3), std::string(258, 'm'));
  EXPECT_EQ(f.ReadMemo(0), "");
  EXPECT_EQ(f.ReadMemo(-4), "");
  EXPECT_EQ(f.ReadMemo(2), ""); // length 0 at block 2
  EXPECT_EQ(f.ReadMemo(1000000), "");
  // A length that reaches past the file's end reads nothing.
  std::string past = b;
  past[99 + 6] = '\x7F';
  WFPTFile g(Write("past.fpt", past));
  EXPECT_EQ(g.ReadMemo(3), "");
  EXPECT_EQ(g.ReadMemo(0x7FFFFFFF), "");
}

TEST(TmgNaming, PrefixRuleAndLetterCase) {
  EXPECT_EQ(TMGBaseName("abcde", '$'), "abcde__$");
  EXPECT_EQ(TMGBaseName("abcdefghij", 'N'), "abcdefgN");
  EXPECT_EQ(TMGBaseName("", 'G'), "_______G");
  qmtest::ScratchDir dir("qmtmgname");
  qmtest::WriteBytes(dir.PathOf("ABCDE__G.DBF"), {1});
  EXPECT_EQ(FindProjectFile(dir.Path().string(), "abcde__G.dbf"), dir.PathOf("ABCDE__G.DBF"));
  EXPECT_EQ(FindProjectFile(dir.Path().string(), "other.dbf"), dir.PathOf("other.dbf"));
}

TEST(TmgKeyIndex, SortedPairsAndRuns) {
  WTMGIDtoIndex index;
  for (auto [id, row] : std::vector<std::pair<int, int>>{{30, 1}, {10, 2}, {20, 3}, {10, 4}, {-5, 5}})
    index.AddID(id, row);
  index.SortByID();
  EXPECT_EQ(index.IDAt(1), -5);
  const std::int32_t first = index.FindFirstID(10);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(index.IDAt(first + 1), 10);
  EXPECT_NE(index.IDAt(first + 2), 10);
  std::vector<int> rows = {index.PositionAt(first), index.PositionAt(first + 1)};
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<int>{2, 4}));
  EXPECT_EQ(index.IDToPosition(20), 3);
  EXPECT_EQ(index.FindID(11), 0);
  EXPECT_EQ(index.PositionAt(0), 0);
  EXPECT_EQ(index.IDAt(99), 0);
}

TEST_F(DbfTest, TableRowsSkipDeletedRecordsAndLookUpKeys) {
  const std::string base = TMGBaseName("proj", 'X');
  Write(base + ".dbf", Dbf({{"ID", 'N', 3}, {"V", 'C', 2}},
                           {"   7aa", "*  8bb", "   9cc", "   7dd", "  -1ee", "   0ff"}));
  WTMGDBF t(dir_.Path().string(), 'X', "proj");
  EXPECT_EQ(t.RowCount(), 0);
  EXPECT_EQ(t.RowToRecord(2), 2); // before loading, rows are records
  EXPECT_EQ(t.IDToRow(7), 0);
  t.LoadRows("ID");
  EXPECT_EQ(t.RowCount(), 5);
  EXPECT_EQ(t.RowToRecord(2), 3); // the deleted record takes no row
  EXPECT_EQ(t.RowToRecord(6), 0);
  EXPECT_EQ(t.GetRowText(2, 2), "cc");
  EXPECT_EQ(t.GetRowInt(2, 1), 9);
  EXPECT_EQ(t.IDToRow(9), 2);
  EXPECT_EQ(t.IDToRow(8), 0);
  EXPECT_EQ(t.IDToRow(0), 0);
  EXPECT_EQ(t.IDToRow(-1), 0);
  EXPECT_EQ(t.RowID(4), -1);
  EXPECT_EQ(t.RowID(0), 0);
  const std::int32_t p = t.FirstIndexOf(7);
  EXPECT_EQ(t.RowID(t.RowAtIndex(p)), 7);
  EXPECT_EQ(t.RowID(t.RowAtIndex(p + 1)), 7);
  // Row 0, the answer of a failed lookup, reads as nothing.
  EXPECT_EQ(t.GetRowText(0, 2), "");
  EXPECT_EQ(t.GetRowInt(0, 1), 0);
  EXPECT_EQ(t.GetRowChar(0, 2), '\0');
  EXPECT_EQ(t.GetRowTextByName(1, "V"), "aa");
  EXPECT_EQ(t.GetRowIntByName(1, "ID"), 7);
  // Without a key field every lookup gives 0.
  t.LoadRows("");
  EXPECT_EQ(t.RowCount(), 5);
  EXPECT_EQ(t.IDToRow(9), 0);
  EXPECT_EQ(t.RowAtIndex(1), 0);
  EXPECT_EQ(t.RowID(1), 0);
}

} // namespace
