// Islands and relationships over a real file, checked against the file's
// own family links read here by a small parser of the test's own.
#include "model/analysis/rel_calc.h"
#include "model/collection.h"
#include "model/islands.h"
#include "model/settings.h"
#include "readers/reader_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::string kFile = std::string(QM_TESTDATA_DIR) + "/gedcom/public/royal92.ged";

// The links of a GEDCOM file: FAMS/FAMC of individuals, HUSB/WIFE/CHIL of
// families, by label.
struct Links {
  std::vector<std::string> People; // labels in file order
  // Counted from 1, so that 0 is free to mean a label with no individual.
  std::map<std::string, std::int32_t> NumberOf; // an individual's number: its place in file order
  std::map<std::string, char> Sex;
  // Filled from both the individual's and the family's lines, so a link written on one side only
  // still counts; MembersOf is its mirror image.
  std::map<std::string, std::set<std::string>> FamiliesOf; // every family an individual is in
  std::map<std::string, std::set<std::string>> ParentFamiliesOf;
  std::map<std::string, std::set<std::string>> MembersOf; // every member of a family
  std::map<std::string, std::string> Husband, Wife;
  std::map<std::string, std::vector<std::string>> Children;
};

// Takes the label out of its at signs: "@I1@" gives "I1". Plain text, an empty value and "@@" give
// an empty string, which ReadLinks takes as no link.
std::string Label(const std::string& value) {
  if (value.size() > 2 && value.front() == '@' && value.back() == '@')
    return value.substr(1, value.size() - 2);
  return std::string();
}

// Reads the file in one pass. A level 0 line sets the current record and its kind, level 1 lines
// are read as part of it, and deeper levels are passed over.
Links ReadLinks(const std::string& path) {
  Links links;
  std::ifstream in(path, std::ios::binary);
  std::string line, current, kind;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CRLF line, and Label would then miss the closing at
    // sign.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    std::istringstream words(line);
    std::string level, first, second;
    words >> level >> first;
    std::getline(words >> std::ws, second);
    if (level == "0") {
      // A level 0 line without a label, such as the header, leaves current empty, and the lines
      // under it are skipped.
      current = Label(first);
      kind = second.substr(0, 4);
      if (kind == "INDI") {
        links.People.push_back(current);
        links.NumberOf[current] = static_cast<std::int32_t>(links.People.size());
      }
      continue;
    }
    if (level != "1" || current.empty())
      continue;
    const std::string other = Label(second);
    if (kind == "INDI") {
      if (first == "SEX")
        links.Sex[current] = second.empty() ? 'U' : second[0];
      if ((first == "FAMS" || first == "FAMC") && !other.empty()) {
        links.FamiliesOf[current].insert(other);
        links.MembersOf[other].insert(current);
        if (first == "FAMC")
          links.ParentFamiliesOf[current].insert(other);
      }
    } else if (kind == "FAM " || kind == "FAM") {
      if ((first == "HUSB" || first == "WIFE" || first == "CHIL") && !other.empty()) {
        links.MembersOf[current].insert(other);
        links.FamiliesOf[other].insert(current);
        if (first == "HUSB")
          links.Husband[current] = other;
        if (first == "WIFE")
          links.Wife[current] = other;
        if (first == "CHIL") {
          links.Children[current].push_back(other);
          links.ParentFamiliesOf[other].insert(current);
        }
      }
    }
  }
  return links;
}

// Gives the husband, then the wife, of each parent family in the order of the family labels.
// Someone with two parent families can have four entries, and someone with none has an empty list.
std::vector<std::string> ParentsOf(const Links& links, const std::string& person) {
  std::vector<std::string> parents;
  auto it = links.ParentFamiliesOf.find(person);
  if (it == links.ParentFamiliesOf.end())
    return parents;
  for (const std::string& family : it->second) {
    if (auto h = links.Husband.find(family); h != links.Husband.end())
      parents.push_back(h->second);
    if (auto w = links.Wife.find(family); w != links.Wife.end())
      parents.push_back(w->second);
  }
  return parents;
}

// Loads the file and its links once for all the tests, which share them. links_ is set only after
// the collection has opened, so a null links_ tells SetUp that the load failed.
class Royal92 : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    WOptions::SetOption(WOptions::IslandWit, "F");
    // Nothing may escape from here: gtest would report the tests as skipped.
    try {
      collection_ = OpenCollectionForFile(kFile, reason_).release();
      if (collection_ && collection_->Open())
        links_ = new Links(ReadLinks(kFile));
    } catch (const std::exception& e) {
      reason_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    delete collection_;
    delete links_;
    // Cleared so that a repeated run of the suite cannot take a deleted object for a loaded one.
    collection_ = nullptr;
    links_ = nullptr;
  }
  // A file that is missing or does not load fails every test here; a
  // failure in SetUpTestSuite would let them pass as skipped.
  void SetUp() override {
    ASSERT_NE(collection_, nullptr) << kFile << ": " << reason_;
    ASSERT_NE(links_, nullptr) << kFile << " did not load";
  }
  // Labels the file does not define as individuals have no number (0).
  std::int32_t Number(const std::string& label) const {
    auto it = links_->NumberOf.find(label);
    return it == links_->NumberOf.end() ? 0 : it->second;
  }

  static WABSCollection* collection_;
  static Links* links_;
  static std::string reason_;
};

WABSCollection* Royal92::collection_ = nullptr;
Links* Royal92::links_ = nullptr;
std::string Royal92::reason_;

TEST_F(Royal92, IslandsAreTheConnectedGroupsOfTheFile) {
  const Links& links = *links_;
  ASSERT_EQ(static_cast<std::int32_t>(links.People.size()), collection_->GetIndividualCount());

  // Components by a breadth-first walk over person - family - person.
  std::map<std::string, int> component;
  std::vector<int> sizes;
  for (const std::string& start : links.People) {
    if (component.count(start))
      continue;
    const int id = static_cast<int>(sizes.size());
    sizes.push_back(0);
    std::deque<std::string> queue{start};
    // Marked when queued rather than when taken out, so a person reached through several families
    // is counted once.
    component[start] = id;
    while (!queue.empty()) {
      const std::string person = queue.front();
      queue.pop_front();
      ++sizes[static_cast<std::size_t>(id)];
      auto families = links.FamiliesOf.find(person);
      if (families == links.FamiliesOf.end())
        continue;
      // at() finds every family here, since ReadLinks fills FamiliesOf and MembersOf together.
      // Members the file never defines as individuals are left out, as they have no number.
      for (const std::string& family : families->second)
        for (const std::string& member : links.MembersOf.at(family))
          if (!component.count(member) && Number(member) != 0) {
            component[member] = id;
            queue.push_back(member);
          }
    }
  }

  WCollectionAnalysis& analysis = CollectionAnalysis(*collection_);
  const std::int32_t count = analysis.GetIslandCount();
  ASSERT_EQ(count, static_cast<std::int32_t>(sizes.size()));
  std::vector<int> bySize = sizes;
  // Sorting through reverse iterators puts the largest first: 2, 9, 5 becomes 9, 5, 2, and
  // position 1 is compared with the 9.
  std::sort(bySize.rbegin(), bySize.rend());
  for (std::int32_t position = 1; position <= count; ++position)
    EXPECT_EQ(analysis.GetIslandSize(position), bySize[static_cast<std::size_t>(position - 1)]) << position;
  EXPECT_GT(bySize.front(), 2000) << "most of the file is one island";

  // The same partition: people share an island exactly when they share a
  // component.
  std::map<int, std::int32_t> islandOfComponent;
  for (const std::string& person : links.People) {
    const std::int32_t rank = analysis.GetIslandRankOf(Number(person));
    ASSERT_GT(rank, 0) << person;
    // The first person of a component sets its rank; emplace keeps that entry afterwards, so each
    // later person is compared with it.
    auto [it, added] = islandOfComponent.emplace(component[person], rank);
    EXPECT_EQ(it->second, rank) << person;
  }
  // Catches two components given one rank: ranks 1, 2, 2 make a set of 2 for 3 components.
  std::set<std::int32_t> ranks;
  for (const auto& entry : islandOfComponent)
    ranks.insert(entry.second);
  EXPECT_EQ(ranks.size(), islandOfComponent.size());
}

TEST_F(Royal92, RelationshipsFollowTheFilesLinks) {
  const Links& links = *links_;
  // A reference with parents, grandparents, brothers or sisters, children.
  std::string reference;
  // The size test on parents comes first: it guards parents[0] and the lookup of the parent
  // families. Three children leave brothers or sisters to check.
  for (const std::string& person : links.People) {
    const auto parents = ParentsOf(links, person);
    if (parents.size() == 2 && ParentsOf(links, parents[0]).size() == 2 &&
        links.ParentFamiliesOf.at(person).size() == 1 &&
        links.Children.at(*links.ParentFamiliesOf.at(person).begin()).size() >= 3) {
      reference = person;
      break;
    }
  }
  ASSERT_FALSE(reference.empty());
  const std::int32_t ref = Number(reference);
  WRelCalc calc(collection_);

  // Two parents from a single parent family mean that it has both a husband and a wife, so at()
  // finds them.
  const std::string family = *links.ParentFamiliesOf.at(reference).begin();
  const std::string father = links.Husband.at(family);
  const std::string mother = links.Wife.at(family);
  EXPECT_EQ(calc.CalcRelationship(ref, ref), "* Selected Person *");
  EXPECT_EQ(calc.CalcRelationship(ref, Number(father)), "Father");
  EXPECT_EQ(calc.CalcRelationship(ref, Number(mother)), "Mother");
  const auto grandparents = ParentsOf(links, father);
  EXPECT_EQ(calc.CalcRelationship(ref, Number(grandparents[0])),
            links.Sex.at(grandparents[0]) == 'M' ? "Grand Father" : "Grand Mother");
  for (const std::string& sibling : links.Children.at(family)) {
    if (sibling == reference)
      continue;
    const char sex = links.Sex.count(sibling) ? links.Sex.at(sibling) : 'U';
    EXPECT_EQ(calc.CalcRelationship(ref, Number(sibling)),
              sex == 'M' ? "Brother" : (sex == 'F' ? "Sister" : "Brother or Sister"))
        << sibling;
  }

  // For everyone: the common ancestor is the one nearest to the reference
  // among the reference's ancestors first met going up from that person.
  std::map<std::string, int> distance;
  std::deque<std::string> queue{reference};
  // Generations up from the reference: 0 for itself, 1 for a parent, 2 for a grandparent. Walking
  // breadth first gives the shortest count to an ancestor reached by more than one line.
  distance[reference] = 0;
  while (!queue.empty()) {
    const std::string p = queue.front();
    queue.pop_front();
    for (const std::string& q : ParentsOf(links, p))
      if (!distance.count(q)) {
        distance[q] = distance[p] + 1;
        queue.push_back(q);
      }
  }
  int related = 0;
  for (const std::string& other : links.People) {
    int best = -1;
    std::set<std::string> seen{other};
    std::deque<std::string> up{other};
    while (!up.empty()) {
      const std::string p = up.front();
      up.pop_front();
      // A brother is not in distance, but his parents are at 1, so best is 1. A first cousin's
      // walk goes on to the shared grandparents at 2. A child of the reference meets the reference
      // itself, and best is 0.
      if (auto d = distance.find(p); d != distance.end()) {
        if (best < 0 || d->second < best)
          best = d->second;
        continue; // not walked above an ancestor of the reference
      }
      for (const std::string& q : ParentsOf(links, p))
        if (seen.insert(q).second)
          up.push_back(q);
    }
    const std::string name = calc.CalcRelationship(ref, Number(other));
    // best stays -1 when the two have no common ancestor, and then the name must be empty; someone
    // related only by marriage is such a case.
    ASSERT_EQ(name.empty(), best < 0) << other << " " << name;
    if (best >= 0) {
      ++related;
      EXPECT_EQ(calc.GetReferenceDistance(), best) << other;
    }
  }
  EXPECT_GT(related, 100);
}

} // namespace
