/*
 * Loads a TMG project: opens its tables and memo files, then works out families from relationship
 * rows and marriage events. Open runs these steps in that order, and AfterOpen sorts the spouse
 * families once the links exist. The reconstruction gathers father and mother links in two sorted
 * lists, looks couples up in a balanced tree, and fills famLinks_ and indLinks_, which the
 * accessors then read. Individuals, families and sources are numbered from 1, and 0 stands for
 * none. The long loops poll LoadStopped, so a cancel or a changed table ends them early.
 */
#include "readers/tmg/tmg_collection.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "model/family_links.h"
#include "model/host.h"
#include "model/settings.h"
#include "model/text_utils.h"
#include "model/wait.h"
#include "readers/ind_links.h"
#include "readers/reader_chooser.h"
#include "readers/tmg/tmg_records.h"

namespace {

// Goes through memcpy because a record is a plain byte buffer, which may not be read through an
// int32 pointer.
std::int32_t LoadI32(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void StoreI32(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, sizeof v); }

// Compares rather than subtracts, so numbers far apart cannot overflow.
int Sign(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

// The relation code recorded with a parent family for a relationship type.
std::uint8_t RelationCode(std::int32_t type) {
  // The codes do not rise with the types (82 gives 6, 83 gives 3), so they cannot be computed from
  // them. A type not listed gives 0, the same value a one-parent family records for its absent
  // parent.
  switch (type) {
  case 79: return 1;
  case 81: return 2;
  case 82: return 6;
  case 83: return 3;
  case 85: return 4;
  case 87: return 5;
  case 90: return 7;
  case 91: return 8;
  case 92: return 12;
  case 93: return 9;
  case 94: return 10;
  case 95: return 11;
  case 96: return 13;
  case 97: return 14;
  case 98: return 18;
  case 99: return 15;
  case 100: return 16;
  case 101: return 17;
  default: return 0;
  }
}

// The father and mother sets do not overlap, so a relationship row lands in one list at most; a
// type in neither set is skipped by the reconstruction.
bool IsFatherType(std::int32_t t) { return t == 79 || t == 81 || t == 82 || t == 83 || t == 85 || t == 87; }
bool IsMotherType(std::int32_t t) { return t >= 90 && t <= 95; }

} // namespace

// Father or mother links of the reconstruction: {used mark, child, parent,
// relationship type}, sorted by (child, parent).
class WTMGRelLink : public WABSArrayIndex {
public:
  explicit WTMGRelLink(std::int32_t expected) : WABSArrayIndex(std::string(), false, 16, expected) {}

  // Layout of the 16 bytes: mark at 0, child at 4, parent at 8, type at 12. The zeroed record
  // starts with mark 0, meaning not yet placed in a family.
  void AddRelLink(std::int32_t child, std::int32_t parent, std::int32_t type) {
    std::uint8_t r[16] = {};
    StoreI32(r + 4, child);
    StoreI32(r + 8, parent);
    StoreI32(r + 12, type);
    AddRecord(r);
  }
  // When there is no record n the outputs keep what the caller put in them, so callers set them to
  // zero first.
  bool GetRelLink(std::int32_t n, std::uint8_t& mark, std::int32_t& child, std::int32_t& parent,
                  std::int32_t& type) const {
    const std::uint8_t* r = RecordAt(n);
    if (!r) return false;
    mark = r[0];
    child = LoadI32(r + 4);
    parent = LoadI32(r + 8);
    type = LoadI32(r + 12);
    return true;
  }
  // The mark is not part of the sort key, so links can be marked in the middle of a walk without
  // upsetting the order.
  void MarkRelLink(std::int32_t n, std::uint8_t mark) {
    if (std::uint8_t* r = RecordAt(n)) r[0] = mark;
  }
  void SortRelLinks() { SortRecords(Compare, nullptr); }

private:
  // The type is not compared, so two links of the same child and parent count as equal and their
  // order is not fixed here.
  static int Compare(const void* left, const void* right, void*) {
    const auto* a = static_cast<const std::uint8_t*>(left);
    const auto* b = static_cast<const std::uint8_t*>(right);
    int c = Sign(LoadI32(a + 4), LoadI32(b + 4));
    return c ? c : Sign(LoadI32(a + 8), LoadI32(b + 8));
  }
};

// A height-balanced search tree of family numbers ordered by (husband,
// wife) as the family link table holds them when compared. Inserting a
// couple that is already there leaves the tree as it is, so the first
// family of a couple is the one found.
class WAVLTree : public WABSArrayIndex {
public:
  // The tree keeps a reference to the family table and reads its keys from there, so the table
  // must outlive the tree.
  explicit WAVLTree(WFamLinks& families) : WABSArrayIndex(std::string(), false, 16, 0), families_(families) {}

  // The husband and wife of the family must be set before this call: the node stores just the
  // family number, and a couple changed later would no longer match its place in the tree. The
  // root can change with a rotation, so it is taken from the result.
  void Insert(std::int32_t family) { root_ = InsertAt(root_, family); }

  // Returns the family number, or 0 when the couple is not there. A missing partner is searched as
  // 0, so Find(5, 0) gives the family with husband 5 and no wife. The step count is bounded by the
  // number of nodes, so the walk ends even if the links were to form a loop.
  std::int32_t Find(std::int32_t husband, std::int32_t wife) const {
    std::int32_t n = root_;
    for (std::int32_t steps = 0; n != 0 && steps <= Count(); ++steps) {
      const Node node = Get(n);
      int c = Sign(husband, families_.GetFamHusband(node.Value));
      if (c == 0) c = Sign(wife, families_.GetFamWife(node.Value));
      if (c == 0) return node.Value;
      n = c < 0 ? node.Left : node.Right;
    }
    return 0;
  }

private:
  // Four 32-bit fields, exactly the 16-byte record size given to the constructor, because nodes
  // are copied whole to and from the records. Left and Right are record numbers, 0 meaning no
  // child.
  struct Node {
    std::int32_t Value = 0;
    std::int32_t Left = 0;
    std::int32_t Right = 0;
    std::int32_t Height = 0; // of the subtree; its low byte is all that is used
  };
  Node Get(std::int32_t n) const {
    Node node;
    if (const std::uint8_t* r = RecordAt(n)) std::memcpy(&node, r, sizeof node);
    return node;
  }
  void Put(std::int32_t n, const Node& node) { PutRecord(n, &node); }
  // An empty subtree has height 0, which makes a leaf height 1.
  std::int32_t HeightOf(std::int32_t n) const { return n ? Get(n).Height : 0; }
  // Changes the caller's copy only; the caller must Put it back before a parent's height is worked
  // out from it.
  void Update(Node& node) {
    const std::int32_t l = HeightOf(node.Left), r = HeightOf(node.Right);
    node.Height = 1 + (l > r ? l : r);
  }
  int CompareFamilies(std::int32_t a, std::int32_t b) {
    int c = Sign(families_.GetFamHusband(a), families_.GetFamHusband(b));
    return c ? c : Sign(families_.GetFamWife(a), families_.GetFamWife(b));
  }
  // Lifts the left child above n and returns its number, which the caller must store in place of
  // n. Node n is updated and stored first, because the new top's height is computed from n's
  // stored height.
  std::int32_t RotateRight(std::int32_t n) {
    Node node = Get(n);
    const std::int32_t l = node.Left;
    Node left = Get(l);
    node.Left = left.Right;
    Put(n, node);
    Update(node);
    Put(n, node);
    left.Right = n;
    Update(left);
    Put(l, left);
    return l;
  }
  // Mirror image of RotateRight: the right child moves up, and its former left subtree becomes n's
  // right one, which keeps the order of keys.
  std::int32_t RotateLeft(std::int32_t n) {
    Node node = Get(n);
    const std::int32_t r = node.Right;
    Node right = Get(r);
    node.Right = right.Left;
    Put(n, node);
    Update(node);
    Put(n, node);
    right.Left = n;
    Update(right);
    Put(r, right);
    return r;
  }
  // Returns the record now at the top of this subtree, which may differ from n after a rotation,
  // so each level stores the result in its own link. Heights are refreshed on the way back up,
  // from the new leaf to the root.
  std::int32_t InsertAt(std::int32_t n, std::int32_t family) {
    if (n == 0) {
      Node fresh;
      fresh.Value = family;
      fresh.Height = 1;
      return AddRecord(&fresh);
    }
    Node node = Get(n);
    const int c = CompareFamilies(family, node.Value);
    if (c == 0) return n;
    if (c < 0) node.Left = InsertAt(node.Left, family);
    else node.Right = InsertAt(node.Right, family);
    Update(node);
    Put(n, node);
    const std::int32_t balance = HeightOf(node.Left) - HeightOf(node.Right);
    if (balance > 1) {
      const Node left = Get(node.Left);
      // The inner grandchild is the taller one, so a single rotation would not restore the
      // balance. With keys 30, 10, 20 inserted in turn, node 30 has balance 2 and its left child
      // 10 leans right: 10 rotates left, putting 20 under 30, then 30 rotates right and 20 ends on
      // top.
      if (HeightOf(left.Left) < HeightOf(left.Right)) {
        node.Left = RotateLeft(node.Left);
        Put(n, node);
      }
      return RotateRight(n);
    }
    if (balance < -1) {
      const Node right = Get(node.Right);
      // The mirrored case, as with keys 10, 30, 20: 30 rotates right first, then 10 rotates left,
      // and 20 is again on top.
      if (HeightOf(right.Right) < HeightOf(right.Left)) {
        node.Right = RotateRight(node.Right);
        Put(n, node);
      }
      return RotateLeft(n);
    }
    return n;
  }

  WFamLinks& families_;
  std::int32_t root_ = 0;
};

// ------------------------------------------------------------ WTMGCollection

WTMGCollection::WTMGCollection(const std::string& path) : path_(path) {
  // Nothing is opened here; the directory and prefix taken from the path are what Open later uses
  // to find the tables.
  FileKind = FileKindTMG;
  CharSet = CharSetANSI;
  directory_ = std::filesystem::path(path).parent_path().string();
  prefix_ = ProjectPrefix(path);
}

WTMGCollection::~WTMGCollection() = default;

bool WTMGCollection::CheckFileChanged() {
  // Every table and memo file is asked, so that each one that changed
  // stops showing its new bytes, not only the first found.
  bool changed = false;
  // A pointer is null until Open has reached that table, so it is tested before the table is
  // asked.
  const auto check = [&changed](auto& table) {
    if (table && table->CheckChanged()) changed = true;
  };
  check(people_);
  check(names_);
  check(relationships_);
  check(events_);
  check(citations_);
  check(sources_);
  check(places_);
  check(witnesses_);
  check(tagTypes_);
  check(sourceTypes_);
  check(elements_);
  check(tableR_);
  check(tableW_);
  for (auto& memo : memos_) check(memo.second);
  return changed;
}

// Takes the first seven characters of the name without its extension and drops the underscores
// among them: "ab_c__1x.tmg" is cut to "ab_c__1" and gives "abc1".
std::string WTMGCollection::ProjectPrefix(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  std::string prefix;
  for (std::size_t i = 0; i < 7 && i < stem.size(); ++i)
    if (stem[i] != '_') prefix += stem[i];
  return prefix;
}

// Type 23 counts only while the option is on. The option is read as events are turned into
// families, so switching it has no effect on families already built until the project is opened
// again.
bool WTMGCollection::IsMarriageTag(std::int32_t type) {
  if (type == 4 || type == 26 || type == 27 || type == 28) return true;
  return type == 23 && WOptions::GetOptionBool(WOptions::TMGEngage);
}

// Gives the modification time of the project file itself, in local time, or an empty text when it
// cannot be had. Hours are turned to a 12-hour clock: 0:05 becomes "12:05 AM" and 13:07 becomes
// "1:07 PM".
std::string WTMGCollection::GetFileDateText() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0 || st.st_mtime <= 0) return {};
  std::tm tm {};
  if (!::localtime_r(&st.st_mtime, &tm)) return {};
  const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char text[64];
  std::snprintf(text, sizeof text, "%02d %s %04d, %d:%02d %s", tm.tm_mday,
                WDate::MonthAbbreviation(tm.tm_mon + 1).c_str(), tm.tm_year + 1900, hour, tm.tm_min,
                tm.tm_hour < 12 ? "AM" : "PM");
  return text;
}

// The reconstruction adds spouse families in the order it meets events and links, so they are
// sorted afterwards, and not at all when the load was stopped or left no links.
void WTMGCollection::AfterOpen() {
  EnterLoadPhase("spouse order");
  if (indLinks_ && !LoadStopped()) indLinks_->SortSpouseFamilies(*this);
}

bool WTMGCollection::LoadStopped() const {
  if (WaitCancelled()) return true;
  // The table classes differ, so each pointer is cast to the common base to fit one list. A table
  // not yet opened is null and is passed over.
  for (const WDBFFile* table : {static_cast<const WDBFFile*>(people_.get()), static_cast<const WDBFFile*>(names_.get()),
                                static_cast<const WDBFFile*>(relationships_.get()),
                                static_cast<const WDBFFile*>(events_.get())})
    if (table && table->KnownChanged()) return true;
  return false;
}

std::unique_ptr<WABSIndividual> WTMGCollection::GetIndividual(std::int32_t n) {
  if (n <= 0 || n > GetIndividualCount()) return nullptr;
  return std::make_unique<WTMGIndividual>(*this, n);
}

std::unique_ptr<WABSMarriage> WTMGCollection::GetMarriage(std::int32_t n) {
  if (n <= 0 || n > GetMarriageCount()) return nullptr;
  return std::make_unique<WTMGMarriage>(*this, n);
}

std::unique_ptr<WABSSubmitter> WTMGCollection::GetSubmitter() { return std::make_unique<WTMGSubmitter>(); }

// The number is a row of the sources table, so without that table there is no valid number.
std::unique_ptr<WABSSource> WTMGCollection::GetSource(std::int32_t n) {
  if (!sources_ || n <= 0 || n > sources_->RowCount()) return nullptr;
  return std::make_unique<WTMGSource>(*this, n);
}

std::int32_t WTMGCollection::GetMarriageCount() { return famLinks_ ? famLinks_->Count() : 0; }

bool WTMGCollection::AppendIndividualLinks(std::int32_t i, std::vector<std::int32_t>& parentFamilies,
                                           std::vector<std::int32_t>& spouseFamilies) {
  if (i <= 0 || i > GetIndividualCount()) return false;
  AppendLinksOf(indLinks_.get(), i, parentFamilies, spouseFamilies);
  return true;
}

bool WTMGCollection::AppendMarriageLinks(std::int32_t f, std::int32_t& husband, std::int32_t& wife,
                                         std::vector<std::int32_t>& children) {
  if (f <= 0 || f > GetMarriageCount()) return false;
  AppendMembersOf(famLinks_.get(), f, husband, wife, children);
  return true;
}

// The range check also covers a missing link table: the count is then 0 and no number passes, so
// famLinks_ can be used without a test.
bool WTMGCollection::ReadMarriageCouple(std::int32_t f, std::int32_t& husband, std::int32_t& wife) {
  if (f <= 0 || f > GetMarriageCount()) return false;
  husband = famLinks_->GetFamHusband(f);
  wife = famLinks_->GetFamWife(f);
  return true;
}

// A block of 0 or less means the row has no memo. A letter without a memo file also gives an empty
// text.
std::string WTMGCollection::Memo(char letter, std::int32_t block) const {
  if (block <= 0) return {};
  for (const auto& m : memos_)
    if (m.first == letter) return m.second ? m.second->ReadMemo(block) : std::string();
  return {};
}

// Turns a person number as stored in the tables into a row of the people table, which is the
// individual number used everywhere else. The reconstruction treats 0 as a person who is not
// there.
std::int32_t WTMGCollection::PersonToIndividual(std::int32_t person) const {
  return people_ ? people_->IDToRow(person) : 0;
}

// The place's memo holds several values; they are trimmed, the empty ones dropped and the rest
// joined, so " Oslo ", "" and "Norway" give "Oslo, Norway".
std::string WTMGCollection::PlaceText(std::int32_t placeNumber) const {
  if (placeNumber <= 0 || !places_) return {};
  const std::int32_t row = places_->IDToRow(placeNumber);
  if (row == 0) return {};
  std::string text;
  for (const std::string& raw : TMGSplitValues(Memo('P', places_->PlaceMemo(row)))) {
    std::string part = TMGTrim(raw);
    if (part.empty()) continue;
    // A value that starts with '^' loses that mark and the character after it: "^xOslo" becomes
    // "Oslo".
    if (part[0] == '^') part = part.size() > 2 ? part.substr(2) : std::string();
    if (!text.empty()) text += ", ";
    text += part;
  }
  return text;
}

bool WTMGCollection::Open() {
  // A flag left set by an earlier cancelled load must not end this one.
  ClearWaitCancelled();
  // Results of an earlier load go first, since they hold row numbers of tables that are about to
  // be replaced.
  indLinks_.reset();
  famLinks_.reset();
  primeEvents_.reset();
  chosenNames_.clear();
  memos_.clear();
  const std::string& d = directory_;
  const std::string& p = prefix_;
  // Once the wait is cancelled the remaining tables are not opened and their pointers stay as they
  // were; the return value of Open tells the caller that the load is incomplete.
  auto open = [](auto& table, auto make) {
    if (!WaitCancelled()) table = make();
  };
  EnterLoadPhase("tables");
  open(people_, [&] { return std::make_unique<WTMGTab_>(d, p); });
  open(names_, [&] { return std::make_unique<WTMGTabN>(d, p); });
  open(relationships_, [&] { return std::make_unique<WTMGTabF>(d, p); });
  open(events_, [&] { return std::make_unique<WTMGTabG>(d, p); });
  open(citations_, [&] { return std::make_unique<WTMGTabS>(d, p); });
  open(sources_, [&] { return std::make_unique<WTMGTabM>(d, p); });
  open(places_, [&] { return std::make_unique<WTMGTabP>(d, p); });
  open(witnesses_, [&] { return std::make_unique<WTMGTabE>(d, p); });
  open(tagTypes_, [&] { return std::make_unique<WTMGTabT>(d, p); });
  open(sourceTypes_, [&] { return std::make_unique<WTMGTabA>(d, p); });
  open(elements_, [&] { return std::make_unique<WTMGTabU>(d, p); });
  open(tableR_, [&] { return std::make_unique<WTMGDBF>(d, 'R', p); });
  open(tableW_, [&] { return std::make_unique<WTMGDBF>(d, 'W', p); });
  // A memo file holds the texts of the table of its letter, in that
  // table's code page.
  const auto tableOf = [this](char letter) -> const WDBFFile* {
    switch (letter) {
    case 'N': return names_.get();
    case 'G': return events_.get();
    case 'F': return relationships_.get();
    case 'S': return citations_.get();
    case 'E': return witnesses_.get();
    case 'M': return sources_.get();
    case 'R': return tableR_.get();
    case 'P': return places_.get();
    case 'T': return tagTypes_.get();
    case 'A': return sourceTypes_.get();
    default: return nullptr;
    }
  };
  EnterLoadPhase("memo files");
  for (char letter : {'N', 'G', 'F', 'S', 'E', 'M', 'R', 'P', 'T', 'A'}) {
    if (WaitCancelled()) break;
    auto memo = std::make_unique<WTMGFPT>(d, letter, p);
    // The code page comes from the opened table, which is why the memo files follow the tables.
    if (const WDBFFile* table = tableOf(letter)) memo->SetCodePage(table->CodePage());
    memos_.emplace_back(letter, std::move(memo));
  }
  // A table cut under the load ends the families' walks (its rows read
  // as zeros from the cut on); the caller's check of the files tells it.
  EnterLoadPhase("families");
  if (!WaitCancelled()) ReconstructFamilies();
  // A cancel can leave the families half built, so the result is false and the prime event array
  // is not made.
  if (WaitCancelled()) return false;
  primeEvents_ = std::make_unique<WTMGPrimeEventArray>(GetIndividualCount());
  return true;
}

// The list is sized on first use after Open cleared it, with one slot more than there are people
// so that the individual number is the index; slot 0 stays unused. The pointer returned holds
// until the list is cleared or sized again.
WTMGCollection::ChosenName* WTMGCollection::ChosenNameOf(std::int32_t individual) {
  const std::int32_t count = GetIndividualCount();
  if (individual < 1 || individual > count) return nullptr;
  if (chosenNames_.size() != static_cast<std::size_t>(count) + 1)
    chosenNames_.assign(static_cast<std::size_t>(count) + 1, ChosenName{});
  return &chosenNames_[static_cast<std::size_t>(individual)];
}

// The order of the stages matters: marriage events create the couples, children are then matched
// to those couples, and links still unmarked get one-parent families last. Any stop returns at
// once with the links built so far.
void WTMGCollection::ReconstructFamilies() {
  const std::int32_t individuals = GetIndividualCount();
  indLinks_ = std::make_unique<WIndLinks>(individuals);
  famLinks_ = std::make_unique<WFamLinks>(0);
  WFamLinks& fam = *famLinks_;
  WIndLinks& ind = *indLinks_;
  WTMGRelLink fathers(relationships_->RowCount());
  WTMGRelLink mothers(relationships_->RowCount());
  WAVLTree tree(fam);

  // Relationships to father and mother links.
  for (std::int32_t row = 1, rows = relationships_->RowCount(); row <= rows; ++row) {
    if (row % 1000 == 0) {
      Host().PumpMessages();
      if (LoadStopped()) break;
    }
    std::int32_t child = 0, type = 0, parent = 0;
    relationships_->GetRelationship(row, child, type, parent);
    const bool father = IsFatherType(type);
    if (!father && !IsMotherType(type)) continue;
    const std::int32_t c = PersonToIndividual(child), q = PersonToIndividual(parent);
    // A link needs both ends in the people table; one that names an unknown child or parent is
    // dropped.
    if (c == 0 || q == 0) continue;
    (father ? fathers : mothers).AddRelLink(c, q, type);
  }
  if (LoadStopped()) return;
  // The matching of children below walks both lists forward together, which works only when they
  // are sorted by child.
  fathers.SortRelLinks();
  mothers.SortRelLinks();

  // Marriage events to families.
  for (std::int32_t row = 1, rows = events_->RowCount(); row <= rows; ++row) {
    if (row % 1000 == 0) {
      Host().PumpMessages();
      if (LoadStopped()) return;
    }
    std::int32_t type, per1, per2;
    events_->GetEventPrincipals(row, type, per1, per2);
    if (!IsMarriageTag(type) || (per1 == 0 && per2 == 0)) continue;
    // A principal not found in the people table becomes 0, and the family is still made with that
    // side empty.
    const std::int32_t p = PersonToIndividual(per1), q = PersonToIndividual(per2);
    const std::int32_t f = fam.AddFamily();
    fam.SetFamEventID(f, row);
    const char ps = p > 0 ? people_->Sex(p) : 0, qs = q > 0 ? people_->Sex(q) : 0;
    if (p > 0) {
      // The first principal is the wife when female, or when of unknown sex beside a male second
      // principal; otherwise the husband. So F with unknown gives wife and husband, unknown with M
      // does the same, and M with M makes the first the husband and the second the wife.
      if (ps == 'F' || (ps != 'M' && q > 0 && qs == 'M')) {
        fam.SetFamHusband(f, q);
        fam.SetFamWife(f, p);
      } else {
        fam.SetFamHusband(f, p);
        fam.SetFamWife(f, q);
      }
    } else if (q > 0) {
      // With only the second principal known, any sex other than 'F' is entered as husband.
      if (qs == 'F') fam.SetFamWife(f, q);
      else fam.SetFamHusband(f, q);
    }
    if (p > 0) ind.LinkSpouseFamily(p, f);
    if (q > 0) ind.LinkSpouseFamily(q, f);
    // Comes after the couple is set, as the tree sorts by it. A second marriage event of the same
    // couple still gets its own family but not a node: if families 3 and 8 are both of couple (5,
    // 9), Find gives 3 and the children go there.
    tree.Insert(f);
  }

  // Children of couples: one forward walk over both lists sorted by child.
  std::int32_t cursor = 1;
  const std::int32_t motherCount = mothers.Count();
  for (std::int32_t j = 1, n = fathers.Count(); j <= n; ++j) {
    if (j % 300 == 0) {
      Host().PumpMessages();
      if (LoadStopped()) return;
    }
    std::uint8_t fm = 0, mm = 0;
    std::int32_t child = 0, father = 0, ftype = 0, mchild = 0, mother = 0, mtype = 0;
    fathers.GetRelLink(j, fm, child, father, ftype);
    while (cursor <= motherCount && mothers.GetRelLink(cursor, mm, mchild, mother, mtype) && mchild < child)
      ++cursor;
    // No mother links remain for this child or any later one; the father links not yet marked go
    // to the one-parent stage.
    if (cursor > motherCount) break;
    for (std::int32_t k = cursor; k <= motherCount; ++k) {
      mothers.GetRelLink(k, mm, mchild, mother, mtype);
      if (mchild != child) break;
      // A mother link already used for this child with another father is not used twice.
      if (mm != 0) continue;
      // The lookup is by exact sides, so a couple entered with this father as wife and this mother
      // as husband is not found.
      const std::int32_t g = tree.Find(father, mother);
      if (g == 0) continue;
      fathers.MarkRelLink(j, 1);
      mothers.MarkRelLink(k, 1);
      // Find matched on these same two numbers, so writing them again leaves the tree's order
      // intact.
      fam.SetFamHusband(g, father);
      fam.SetFamWife(g, mother);
      ind.LinkSpouseFamily(father, g);
      ind.LinkSpouseFamily(mother, g);
      fam.AddFamChild(g, child);
      ind.LinkParentFamily(child, false, g, RelationCode(ftype), RelationCode(mtype));
      // One father link places the child in one couple at most.
      break;
    }
  }

  // One-parent families for the links left over.
  for (int side = 0; side < 2; ++side) {
    WTMGRelLink& links = side == 0 ? fathers : mothers;
    for (std::int32_t j = 1, n = links.Count(); j <= n; ++j) {
      if (j % 1000 == 0) {
        Host().PumpMessages();
        if (LoadStopped()) return;
      }
      std::uint8_t mark = 0;
      std::int32_t child = 0, parent = 0, type = 0;
      links.GetRelLink(j, mark, child, parent, type);
      if (mark != 0) continue;
      // Finds a family with this parent alone, whether from a marriage event with one known
      // partner or made earlier in this loop. If children 7 and 9 both have only father 3, the
      // link of 7 creates the family and the link of 9 finds it. A child whose father and mother
      // links both stayed unmarked gets one family for each.
      std::int32_t g = side == 0 ? tree.Find(parent, 0) : tree.Find(0, parent);
      if (g == 0) {
        g = fam.AddFamily();
        // Other families hold the row of their marriage event here; -1 marks one that has none.
        fam.SetFamEventID(g, -1);
        if (side == 0) fam.SetFamHusband(g, parent);
        else fam.SetFamWife(g, parent);
        tree.Insert(g);
      }
      if (side == 0) ind.LinkParentFamily(child, false, g, RelationCode(type), 0);
      else ind.LinkParentFamily(child, false, g, 0, RelationCode(type));
      fam.AddFamChild(g, child);
      ind.LinkSpouseFamily(parent, g);
    }
  }
}

// Each row is a label, a text whose columns are separated by tabs, and the tab stops for them.
std::vector<HeaderRec> WTMGCollection::GetHeaderInfo() {
  std::vector<HeaderRec> rows;
  rows.push_back({"File Type", "The Master Genealogist", ""});
  std::string version;
  try {
    version = ReadProjectVersion(path_);
  } catch (const EQMError&) {
    // The project file went away after loading: the version is unknown.
  }
  rows.push_back({"TMG Version", version, ""});
  const std::string stops = "60,120,180";
  rows.push_back({"Files", "Records\tAvg/Per\tFile Size", stops});
  const std::int32_t people = GetIndividualCount();
  auto row = [&](const char* label, const WTMGDBF* table, bool isPeople) {
    const std::int32_t count = table ? table->RowCount() : 0;
    std::string average = "-";
    // The average is records per person, so 250 names for 100 people show "2.50". The people file
    // shows "-", as does every file when there are no people, which also avoids a division by
    // zero.
    if (!isPeople && people > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%.2f", double(count) / double(people));
      average = text;
    }
    const std::int64_t size = table ? table->GetFileSize() : 0;
    rows.push_back({label, FormatThousands(count) + "\t" + average + "\t" + FormatThousands(size) + "\t", stops});
  };
  row("People file", people_.get(), true);
  row("Names file", names_.get(), false);
  row("Witnesses file", witnesses_.get(), false);
  row("Events file", events_.get(), false);
  row("Places file", places_.get(), false);
  row("Relationships file", relationships_.get(), false);
  row("Citations file", citations_.get(), false);
  row("Sources file", sources_.get(), false);
  return rows;
}
