// make-many-children COUNT OUT
//
// Writes a GEDCOM file with one family of COUNT children, each named by the
// family's CHIL line and by the child's own FAMC line; every other child has
// a birth date. The file that showed the cost of the family's child chain
// (qmload OUT --islands --sort 10 --dump 1).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 || std::atol(argv[1]) < 1) {
    std::cerr << "usage: make-many-children COUNT OUT\n";
    return 2;
  }
  long count = std::atol(argv[1]);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Father /Large/\n1 SEX M\n1 FAMS @F1@\n"
      << "0 @I2@ INDI\n1 NAME Mother /Large/\n1 SEX F\n1 FAMS @F1@\n";
  for (long k = 1; k <= count; ++k) {
    out << "0 @I" << k + 2 << "@ INDI\n1 NAME Child" << k << " /Large/\n1 FAMC @F1@\n";
    if (k % 2 == 0) out << "1 BIRT\n2 DATE " << 1 + k % 28 << " JAN " << 1800 + k % 150 << "\n";
  }
  out << "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n";
  for (long k = 1; k <= count; ++k) out << "1 CHIL @I" << k + 2 << "@\n";
  out << "0 TRLR\n";
  return out ? 0 : 1;
}
