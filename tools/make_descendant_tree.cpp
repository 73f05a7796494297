// make-descendant-tree DESCENDANTS TOTAL OUT
//
// Writes a GEDCOM file in which individual I1 (with his wife I2) has exactly
// DESCENDANTS descendants: every descendant who has children marries a
// spouse from outside the line and has three children, generation by
// generation, until the count is reached. Unrelated families of five
// (a couple and three children) then fill the file up to TOTAL
// individuals. Everyone has a birth date, so every date column sorts real
// values. The file for the Descendants view benchmark.
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Person {
  std::string Name;
  char Sex = 'U';
  int Born = 1700;
  int Famc = 0;
  std::vector<int> Fams;
};

struct Family {
  int Husband = 0, Wife = 0;
  std::vector<int> Children;
};

} // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::atol(argv[1]) < 1 || std::atol(argv[2]) < 2) {
    std::cerr << "usage: make-descendant-tree DESCENDANTS TOTAL OUT\n";
    return 2;
  }
  const long descendants = std::atol(argv[1]);
  const long total = std::atol(argv[2]);
  std::vector<Person> people(1); // 1-based
  std::vector<Family> families(1);
  const char* const given[] = {"John", "Mary", "William", "Anne", "Thomas", "Jane", "Robert", "Ellen"};
  const char* const surnames[] = {"Smith", "Brown", "Taylor", "Wilson", "Moss", "Ash", "Bell", "Cole"};
  auto add = [&](char sex, int born, int seed) {
    Person p;
    p.Sex = sex;
    p.Born = born;
    p.Name = std::string(given[(seed * 7 + (sex == 'F')) % 8]) + " /" + surnames[(seed / 8) % 8] + "/";
    people.push_back(p);
    return static_cast<int>(people.size()) - 1;
  };
  auto marry = [&](int h, int w) {
    families.push_back({h, w, {}});
    const int f = static_cast<int>(families.size()) - 1;
    people[static_cast<size_t>(h)].Fams.push_back(f);
    people[static_cast<size_t>(w)].Fams.push_back(f);
    return f;
  };
  auto child = [&](int f, char sex, int born, int seed) {
    const int c = add(sex, born, seed);
    people[static_cast<size_t>(c)].Famc = f;
    families[static_cast<size_t>(f)].Children.push_back(c);
    return c;
  };

  const int root = add('M', 1600, 0);
  add('F', 1602, 1);
  std::deque<int> parents{root};
  long made = 0;
  int seed = 2;
  marry(1, 2);
  while (made < descendants && !parents.empty()) {
    const int p = parents.front();
    parents.pop_front();
    int f = people[static_cast<size_t>(p)].Fams.empty() ? 0 : people[static_cast<size_t>(p)].Fams[0];
    if (!f) {
      const char sex = people[static_cast<size_t>(p)].Sex;
      const int spouse = add(sex == 'M' ? 'F' : 'M', people[static_cast<size_t>(p)].Born + 1, seed++);
      f = sex == 'M' ? marry(p, spouse) : marry(spouse, p);
    }
    const int born = people[static_cast<size_t>(p)].Born + 25;
    for (int k = 0; k < 3 && made < descendants; ++k, ++made)
      parents.push_back(child(f, k % 2 ? 'F' : 'M', born + k, seed++));
  }
  while (static_cast<long>(people.size()) - 1 + 5 <= total) {
    const int born = 1750 + seed % 200;
    const int h = add('M', born, seed++);
    const int w = add('F', born + 2, seed++);
    const int f = marry(h, w);
    for (int k = 0; k < 3; ++k) child(f, k % 2 ? 'F' : 'M', born + 25 + k, seed++);
  }
  while (static_cast<long>(people.size()) - 1 < total) {
    add('U', 1800 + seed % 100, seed);
    ++seed;
  }

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << "0 HEAD\n1 CHAR ANSI\n";
  for (size_t i = 1; i < people.size(); ++i) {
    const Person& p = people[i];
    out << "0 @I" << i << "@ INDI\n1 NAME " << p.Name << "\n1 SEX " << p.Sex << "\n1 BIRT\n2 DATE "
        << 1 + i % 28 << " MAR " << p.Born << "\n";
    if (p.Famc) out << "1 FAMC @F" << p.Famc << "@\n";
    for (int f : p.Fams) out << "1 FAMS @F" << f << "@\n";
  }
  for (size_t f = 1; f < families.size(); ++f) {
    const Family& fam = families[f];
    out << "0 @F" << f << "@ FAM\n1 HUSB @I" << fam.Husband << "@\n1 WIFE @I" << fam.Wife << "@\n";
    for (int c : fam.Children) out << "1 CHIL @I" << c << "@\n";
  }
  out << "0 TRLR\n";
  std::cout << people.size() - 1 << " individuals, " << families.size() - 1 << " families, " << made
            << " descendants of I1\n";
  return out ? 0 : 1;
}
