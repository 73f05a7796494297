/*
 * Turns a TmgProject into table and memo files on disk, and can also make up a project to write.
 * WriteTmgProject lets Tables lay the rows out as cells, DbfBytes encode each table in memory and
 * WriteFile store it. Memo texts collect in one MemoFile per letter while the tables are encoded,
 * so the memo files must be written last. Broken headers, fields and memo references are made
 * during encoding, while missing and empty files are made at the writing step.
 */
#include "tests/support/tmg_writer.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace qmtest {

// The same letters, in the same order, as the add calls in Tables. A new table needs a change in
// both places.
const char* const TmgTableLetters = "$NFGSMPETAURW";
// F is listed although its table has no memo field, so its memo file holds just the header.
const char* const TmgMemoLetters = "NGFSEMRPTA";

namespace {

struct Field {
  const char* Name;
  char Type; // C text, N number, L logical, D date, M memo
  int Length;
};

// One cell: a text, or a memo (text for the memo file, or none).
struct Cell {
  // The column's type decides which member counts: an M field reads Memo, the others read Text.
  // The implicit constructors below let a row be written as a plain list of mixed values.
  std::string Text;
  TmgMemo Memo;
  Cell(std::string text) : Text(std::move(text)) {}
  Cell(const char* text) : Text(text) {}
  Cell(std::int32_t number) : Text(std::to_string(number)) {}
  Cell(const TmgMemo& memo) : Memo(memo) {}
};

struct Table {
  char Letter;
  std::vector<Field> Fields;
  std::vector<std::vector<Cell>> Rows;
  // Runs parallel to Rows and must be as long, because DbfBytes reads one flag for each row.
  std::vector<bool> Deleted;
};

const char* Logical(bool b) { return b ? "T" : "F"; }

// Changes ASCII letters alone, whatever the locale, so the bytes of other characters pass through.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Low byte first, as the table header wants it: 0x01020304 is stored as 04 03 02 01. The Put
// functions overwrite bytes in place, so the string must already be long enough.
void PutLE32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void PutLE16(std::string& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
// High byte first, the order the memo file uses for its numbers.
void PutBE32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * (3 - i))) & 0xFF);
}

// A FoxPro memo file with 33-byte blocks; memos start at block 16, after
// the 512-byte header.
class MemoFile {
public:
  MemoFile() : bytes_(512, '\0') {}
  // Appends one memo and returns its block number, which is what the table's M field stores. With
  // lengthBeyond the text is still written whole and just the stated length is false.
  std::int32_t Add(const std::string& text, bool lengthBeyond) {
    const std::int32_t block = next_;
    std::string memo(8, '\0');
    PutBE32(memo, 0, 1);
    PutBE32(memo, 4, lengthBeyond ? 0x7FFFFFF0u : static_cast<std::uint32_t>(text.size()));
    memo += text;
    // Rounds up to whole blocks, counting the 8 bytes before the text: 30 characters make 38
    // bytes, (38 + 32) / 33 = 2 blocks, or 66 bytes.
    const std::size_t blocks = (memo.size() + 32) / 33;
    memo.resize(blocks * 33, '\0');
    // Block 16 begins at byte 528, so the first call fills 16 bytes after the header. Later calls
    // find the length already right, since each memo ends on a block boundary.
    bytes_.resize(static_cast<std::size_t>(block) * 33, '\0');
    bytes_ += memo;
    next_ += static_cast<std::int32_t>(blocks);
    return block;
  }
  std::string Bytes() const {
    std::string b = bytes_;
    // The next free block is known once all memos are in, so the header is filled in on a copy
    // here. With no memos it says 16.
    PutBE32(b, 0, static_cast<std::uint32_t>(next_));
    b[6] = 0;
    b[7] = 33;
    return b;
  }

private:
  std::string bytes_;
  std::int32_t next_ = 16;
};

// Counts bytes, so a cut can fall inside a multibyte character.
std::string Cut(const std::string& s, int length) {
  return s.size() > static_cast<std::size_t>(length) ? s.substr(0, length) : s;
}

std::string FormatValue(const Field& f, const std::string& text) {
  // The cut comes first because a text longer than the field would make the unsigned subtraction
  // below wrap. In a width of 10, "42" gets eight blanks before it as a number and after it as
  // text.
  const std::string v = Cut(text, f.Length);
  const std::string pad(static_cast<std::size_t>(f.Length) - v.size(), ' ');
  return f.Type == 'N' || f.Type == 'M' ? pad + v : v + pad;
}

// Builds the header, the field descriptors, the terminator, the records and the end byte in that
// order. As a side effect it adds the table's memos to memos, so each table must be encoded once
// per project.
std::string DbfBytes(const Table& t, std::map<char, MemoFile>& memos, const TmgWriteOptions& o) {
  const bool hit = o.DamageLetter == t.Letter;
  std::vector<Field> fields = t.Fields;
  if (hit && o.Damage == TmgDamage::ManyFields)
    while (fields.size() < 300) fields.push_back({"XTRA", 'C', 1});
  // Starts at 1 for the deletion mark before the fields: table F has 1 + 10 + 10 + 10 = 31.
  int recordLength = 1;
  for (const Field& f : fields) recordLength += f.Length;
  bool hasMemo = false;
  for (const Field& f : fields) hasMemo = hasMemo || f.Type == 'M';

  std::string b(32, '\0');
  b[0] = static_cast<char>(hasMemo ? 0xF5 : 0x03); // FoxPro with memo, or plain dBase III
  b[1] = 126; // last update 2026-12-15
  b[2] = 12;
  b[3] = 15;
  std::uint32_t count = static_cast<std::uint32_t>(t.Rows.size());
  if (hit && o.Damage == TmgDamage::CountTooLarge) count += 1000;
  PutLE32(b, 4, count);
  // The header's own length is 32 bytes, 32 more for each field and the terminator, so three
  // fields give 129.
  PutLE16(b, 8, static_cast<std::uint32_t>(32 * (fields.size() + 1) + 1));
  // Damage changes the stored number alone; the records below keep their real length. Halving 31
  // gives 15, which ends inside table F's second field.
  std::uint32_t storedLength = static_cast<std::uint32_t>(recordLength);
  if (hit && o.Damage == TmgDamage::RecordLengthHuge) storedLength = 0xFFF0;
  if (hit && o.Damage == TmgDamage::RecordLengthZero) storedLength = 0;
  if (hit && o.Damage == TmgDamage::RecordLengthShort) storedLength = static_cast<std::uint32_t>(recordLength / 2);
  PutLE16(b, 10, storedLength);
  const auto own = o.TableLanguageDrivers.find(t.Letter);
  b[29] = static_cast<char>(own != o.TableLanguageDrivers.end() ? own->second : o.LanguageDriver);
  int offset = 1;
  for (const Field& f : fields) {
    std::string d(32, '\0');
    // Shorter names keep the zero bytes the descriptor was filled with.
    for (int i = 0; i < 11 && f.Name[i]; ++i) d[i] = f.Name[i];
    d[11] = f.Type;
    // Counted from the start of the record, after the deletion mark: table F's fields lie at 1, 11
    // and 21.
    PutLE32(d, 12, static_cast<std::uint32_t>(offset));
    d[16] = static_cast<char>(f.Length);
    b += d;
    offset += f.Length;
  }
  b += (hit && o.Damage == TmgDamage::NoTerminator) ? 'X' : '\x0D';
  for (std::size_t r = 0; r < t.Rows.size(); ++r) {
    b += t.Deleted[r] ? '*' : ' ';
    for (std::size_t k = 0; k < fields.size(); ++k) {
      const Field& f = fields[k];
      if (k >= t.Rows[r].size()) {
        b += std::string(static_cast<std::size_t>(f.Length), ' ');
        continue;
      }
      const Cell& c = t.Rows[r][k];
      std::string text = c.Text;
      if (f.Type == 'M') {
        // An absent memo leaves the text empty, so the field is written as blanks.
        text.clear();
        if (c.Memo.Present) {
          const std::int32_t block = memos[t.Letter].Add(
              c.Memo.Text, o.Damage == TmgDamage::MemoLengthBeyond && o.DamageLetter == t.Letter);
          // The memo was stored all the same, so its file is complete and just the reference leads
          // past its end.
          text = std::to_string(hit && o.Damage == TmgDamage::MemoBlockBeyond ? 99999999 : block);
        }
      } else if (f.Type == 'N' && hit && o.Damage == TmgDamage::GarbageNumbers) {
        text = "x" + text;
      }
      b += FormatValue(f, text);
    }
  }
  b += '\x1A';
  return b;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state, so it is reported here too.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<Table> Tables(const TmgProject& p) {
  std::vector<Table> tables;
  // The returned reference lasts until the next add, which may move the vector's elements. Each
  // table is therefore filled before the next one is added. Cells must follow the order of the
  // fields, since they are matched by position.
  auto add = [&](char letter, std::vector<Field> fields) -> Table& {
    tables.push_back({letter, std::move(fields), {}, {}});
    return tables.back();
  };
  Table& people = add('$', {{"PER_NO", 'N', 10}, {"SEX", 'C', 1}, {"LIVING", 'C', 1}, {"PBIRTH", 'C', 30},
                            {"PDEATH", 'C', 30}, {"REFERENCE", 'C', 12}, {"LAST_EDIT", 'D', 8}});
  for (const TmgPerson& x : p.People) {
    people.Rows.push_back({x.PerNo, x.Sex, x.Living, x.PBirth, x.PDeath, x.Reference, x.LastEdit});
    people.Deleted.push_back(x.Deleted);
  }
  Table& names = add('N', {{"RECNO", 'N', 10}, {"NPER", 'N', 10}, {"ALTYPE", 'N', 10}, {"NAME", 'M', 10},
                           {"NNOTE", 'M', 10}, {"PRIMARY", 'L', 1}, {"NDATE", 'C', 30}, {"SENTENCE", 'M', 10}});
  for (const TmgName& x : p.Names)
    names.Rows.push_back({x.RecNo, x.NPer, x.AlType, x.Name, x.NNote, Logical(x.Primary), x.NDate, x.Sentence});
  Table& rels = add('F', {{"CHILD", 'N', 10}, {"PARENT", 'N', 10}, {"PTYPE", 'N', 10}});
  for (const TmgRelationship& x : p.Relationships) rels.Rows.push_back({x.Child, x.Parent, x.PType});
  Table& events = add('G', {{"RECNO", 'N', 10}, {"ETYPE", 'N', 10}, {"PER1", 'N', 10}, {"PER2", 'N', 10},
                            {"EDATE", 'C', 30}, {"SRTDATE", 'C', 30}, {"PLACENUM", 'N', 10}, {"EFOOT", 'M', 10}});
  for (const TmgEvent& x : p.Events)
    events.Rows.push_back({x.RecNo, x.EType, x.Per1, x.Per2, x.EDate, x.SrtDate, x.PlaceNum, x.EFoot});
  Table& cits = add('S', {{"STYPE", 'C', 1}, {"REFREC", 'N', 10}, {"MAJSOURCE", 'N', 10}, {"SUBSOURCE", 'M', 10}});
  for (const TmgCitation& x : p.Citations) cits.Rows.push_back({x.SType, x.RefRec, x.MajSource, x.SubSource});
  Table& sources = add('M', {{"MAJNUM", 'N', 10}, {"TYPE", 'N', 10}, {"INFO", 'M', 10}, {"FFORM", 'M', 10},
                             {"TITLE", 'M', 10}, {"TEXT", 'M', 10}, {"ABBREV", 'C', 40}});
  for (const TmgSource& x : p.Sources)
    sources.Rows.push_back({x.MajNum, x.Type, x.Info, x.FForm, x.Title, x.Text, x.Abbrev});
  Table& places = add('P', {{"RECNO", 'N', 10}, {"PLACE", 'M', 10}});
  for (const TmgPlace& x : p.Places) places.Rows.push_back({x.RecNo, x.Place});
  Table& wits = add('E', {{"EPER", 'N', 10}, {"GNUM", 'N', 10}, {"PRIMARY", 'L', 1}, {"WSENTENCE", 'M', 10}});
  for (const TmgWitness& x : p.Witnesses) wits.Rows.push_back({x.EPer, x.GNum, Logical(x.Primary), x.WSentence});
  Table& tags = add('T', {{"ETYPENUM", 'N', 10}, {"ETYPENAME", 'C', 20}, {"TSENTENCE", 'M', 10}});
  for (const TmgTagType& x : p.TagTypes) tags.Rows.push_back({x.ETypeNum, x.Name, x.TSentence});
  Table& stypes = add('A', {{"SOURTYPE", 'N', 10}, {"FOOT", 'M', 10}});
  for (const TmgSourceType& x : p.SourceTypes) stypes.Rows.push_back({x.SourType, x.Foot});
  Table& elements = add('U', {{"ELEMENT", 'C', 30}, {"GROUPNUM", 'N', 10}});
  for (const TmgElement& x : p.Elements) elements.Rows.push_back({x.Element, x.GroupNum});
  // These last two tables get no rows, so their files hold a header and the end byte.
  add('R', {{"RECNO", 'N', 10}, {"NOTE", 'M', 10}});
  add('W', {{"RECNO", 'N', 10}});
  // People already have their flags, and resize leaves those alone. The other tables get false for
  // every row.
  for (Table& t : tables) t.Deleted.resize(t.Rows.size(), false);
  return tables;
}

} // namespace

std::string TmgDate(int year, int month, int day, char qualifier, int year2, int month2, int day2) {
  char text[40];
  // Gives 19 characters, filled up with zeros to 30. TmgDate(1850, 3, 7) starts
  // "1185003070300000000"; an unknown month or day is passed as 0.
  std::snprintf(text, sizeof text, "1%04d%02d%02d0%c%04d%02d%02d", year, month, day, qualifier, year2, month2, day2);
  std::string s(text);
  s.resize(30, '0');
  return s;
}

std::string TmgTextDate(const std::string& text) {
  std::string s = "0" + text;
  // Also cuts, so at most 29 bytes of the text are kept.
  s.resize(30, ' ');
  return s;
}

std::string TmgNameText(const std::string& surname, const std::string& given, const std::string& prefix,
                        const std::string& suffix) {
  // The stored order differs from the parameter order, and empty parts keep their separators:
  // Smith and John give "Smith$!&$!&John$!&".
  return surname + "$!&" + prefix + "$!&" + given + "$!&" + suffix;
}

std::string TmgFileBase(const std::string& projectBaseName, char letter) {
  std::string prefix;
  // The first 7 characters are taken before underscores are dropped, so later ones do not move up:
  // "my_family" with G gives "myfami_G".
  for (std::size_t i = 0; i < 7 && i < projectBaseName.size(); ++i)
    if (projectBaseName[i] != '_') prefix += projectBaseName[i];
  prefix.resize(7, '_');
  return prefix + letter;
}

// Every value comes from remainders of the running number, with no random source. Odd numbers are
// men and even ones women. With zero people the loop does not run, but places, sources and types
// are still filled.
TmgProject TmgSampleProject(std::int32_t people) {
  static const char* const kSurnames[] = {"Smith", "Jones", "Brown", "Taylor", "Walker", "Wright", "Green",
                                          "Hall",  "Wood",  "Clark", "Lewis",  "Young",  "King",   "Scott"};
  static const char* const kGiven[] = {"John", "Mary", "William", "Ann", "Thomas", "Elizabeth", "George", "Sarah",
                                       "James", "Jane", "Henry", "Emma"};
  TmgProject p;
  p.TagTypes = {{2, "Birth", "[P] was born <[D]> <[L]>"},
                {3, "Death", "[P] died <[D]> <[L]> <[A]>"},
                {4, "Marriage", "[P] married [PO]|[P] and [PO] married <[D]> <[L]>"},
                {6, "Burial", "[P] was buried <[L]>"},
                {7, "Also known as", "[P] was also known as [N]"},
                {50, "Occupation", "[P] worked as [M]<, [PAR]>||[P] works as [M]"},
                {51, "Census", "[P] was listed <[L]>[R=Witness][W] saw [P]"}};
  // Forty places, numbered to match the 1 + n % 40 used for events below.
  for (int i = 1; i <= 40; ++i)
    p.Places.push_back({i, TmgMemo("^x$!&Parish " + std::to_string(i) + "$!&Town " + std::to_string(i % 17) +
                                   "$!&County " + std::to_string(i % 5) + "$!&$!&England")});
  p.SourceTypes = {{1, "[AUTHOR], <[TITLE]>"}, {2, "[TITLE] ([AUTHOR])"}};
  p.Elements = {{"[AUTHOR]", 6}, {"[TITLE]", 2}};
  // 1 + s % 2 gives type 1 or 2, the two source types above. Every third source has no Text memo.
  for (int s = 1; s <= 20; ++s)
    p.Sources.push_back({s, 1 + s % 2,
                         TmgMemo("a$!&Register " + std::to_string(s) + "$!&c$!&d$!&e$!&Clerk " + std::to_string(s)),
                         {}, TmgMemo("Register " + std::to_string(s)), s % 3 ? TmgMemo("Transcript") : TmgMemo(),
                         "REG" + std::to_string(s)});
  std::int32_t recNo = 0, nameNo = 0;
  // Numbers and stores an event, and returns the number so that witness rows can refer to it.
  // Every fourth event also gets a citation: event 8 cites source 9.
  auto event = [&](int tag, int per1, int per2, const std::string& date, int place, TmgMemo foot = {}) {
    ++recNo;
    p.Events.push_back({recNo, tag, per1, per2, date, date, place, foot});
    if (recNo % 4 == 0) p.Citations.push_back({"E", recNo, 1 + recNo % 20, TmgMemo("page " + std::to_string(recNo))});
    return recNo;
  };
  for (std::int32_t k = 1; k <= people; ++k) {
    // Parents of k are about 2k/3, so a generation is a factor of 1.5.
    int generation = 0;
    for (double at = k; at >= 1.5; at /= 1.5) ++generation;
    // Person 10 can be divided five times, so the year is 1500 + 110 + 3 = 1613.
    const int year = 1500 + 22 * generation + k % 7;
    // Days stop at 28, so each one exists in every month.
    const std::string birth = TmgDate(year, 1 + k % 12, 1 + k % 28, k % 9 == 0 ? '2' : '3');
    const bool dead = k % 3 != 0;
    const std::string death = dead ? TmgDate(year + 40 + k % 40, 1 + k % 11, 0) : std::string();
    TmgPerson person{k, k % 2 ? "M" : "F", dead ? "N" : "Y", birth, death, "R" + std::to_string(k), "20261215"};
    p.People.push_back(person);
    const std::string surname = kSurnames[(k / 4) % std::size(kSurnames)];
    // Even entries of kGiven are men's names, odd ones women's.
    const char* given = kGiven[2 * (k % (std::size(kGiven) / 2)) + (k % 2 ? 0 : 1)];
    p.Names.push_back({++nameNo, k, 0, TmgMemo(TmgNameText(surname, given)),
                       k % 11 == 0 ? TmgMemo("A note on the name") : TmgMemo(), true});
    if (k % 10 == 0)
      p.Names.push_back({++nameNo, k, 7, TmgMemo(TmgNameText(surname, "Alias")), {}, false, birth});
    // nameNo is the name added last, which for person 30 is the alias.
    if (k % 6 == 0) p.Citations.push_back({"N", nameNo, 1 + k % 20, {}});
    event(2, k, 0, birth, 1 + k % 40);
    if (dead) {
      event(3, k, 0, death, 1 + (k + 3) % 40, k % 8 == 0 ? TmgMemo("Died of fever") : TmgMemo());
      if (k % 4 == 1) event(6, k, 0, death, 1 + (k + 5) % 40);
    }
    if (k % 5 == 0) event(50, k, 0, TmgDate(year + 25, 0, 0), 0, TmgMemo(k % 2 ? "farmer||labourer" : "weaver"));
    if (k % 2 == 0) {
      // Made on the woman's turn, when her husband k - 1 is already in the project. A last man
      // without a partner stays unmarried.
      const int married = event(4, k - 1, k, TmgDate(year + 22, 6, 1 + k % 28), 1 + k % 40,
                                k % 12 == 0 ? TmgMemo("By licence") : TmgMemo());
      // The remainder wraps the witness number into 1 to people, so it names an existing person.
      if (k % 14 == 0 && people > 3) p.Witnesses.push_back({1 + (k + 7) % people, married, false, {}});
    }
    if (k % 13 == 0) {
      const int census = event(51, k, 0, TmgDate(year + 30, 4, 2), 1 + k % 40);
      p.Witnesses.push_back({k, census, true, {}});
      if (people > 2) p.Witnesses.push_back({1 + (k + 1) % people, census, false, {}});
    }
    if (k >= 3) {
      // Persons 3, 4 and 5 get couple 1, which is persons 1 and 2; 6, 7 and 8 get persons 3 and 4.
      // Parents therefore have lower numbers than their child. Type 79 goes with the man and 90
      // with the woman.
      const std::int32_t couple = (k - 3) / 3 + 1;
      p.Relationships.push_back({k, 2 * couple - 1, 79});
      p.Relationships.push_back({k, 2 * couple, 90});
    }
  }
  return p;
}

std::string WriteTmgProject(const std::string& folder, const TmgProject& project, const TmgWriteOptions& o) {
  const std::string projectPath = folder + "/" + o.BaseName + ".tmg";
  WriteFile(projectPath, o.FirstLine + o.LineEnd + "written by the test generator" + o.LineEnd);
  std::map<char, MemoFile> memos;
  // Makes an entry for every memo letter up front, so a memo file is written even when no text was
  // added to it.
  for (const char* l = TmgMemoLetters; *l; ++l) memos[*l];
  auto name = [&](char letter, const char* ext) {
    std::string n = TmgFileBase(o.BaseName, letter) + ext;
    // Upper case applies to the file name and its extension, not to the folder.
    return folder + "/" + (o.UpperCaseNames ? Upper(n) : n);
  };
  for (const Table& t : Tables(project)) {
    // Encoded even when the table is then left out or emptied, because this step also fills its
    // memo file.
    std::string bytes = DbfBytes(t, memos, o);
    if (o.DamageLetter == t.Letter && o.Damage == TmgDamage::MissingTable) continue;
    if (o.DamageLetter == t.Letter && o.Damage == TmgDamage::EmptyTable) bytes.clear();
    WriteFile(name(t.Letter, ".dbf"), bytes);
  }
  for (const auto& [letter, memo] : memos) {
    if (o.DamageLetter == letter && o.Damage == TmgDamage::MissingMemo) continue;
    WriteFile(name(letter, ".fpt"), memo.Bytes());
  }
  return projectPath;
}

} // namespace qmtest
