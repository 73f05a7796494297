// make-long-line GENERATIONS OUT [wives]
//
// Writes a GEDCOM file of one line of GENERATIONS men, each the only child
// of the one before (I1 is the eldest, I2 his son, and so on); with "wives"
// every man but the last also marries a wife from outside the line, who is
// the mother of the next. The file that showed the cost of counting the
// ancestors and descendants of everyone on a long line and of naming how
// each is related to one of them: sort it by those columns (qmload OUT
// --sort 27 --sort 28 --sort 38) to measure.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || std::atol(argv[1]) < 1 || (argc == 4 && std::strcmp(argv[3], "wives") != 0)) {
    std::cerr << "usage: make-long-line GENERATIONS OUT [wives]\n";
    return 2;
  }
  const long generations = std::atol(argv[1]);
  const bool wives = argc == 4;
  // Men are I1..IG, wives I(G+1).. in the order of their husbands; family k
  // is the marriage of man k, the parents of man k + 1.
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "0 HEAD\n1 CHAR ANSI\n";
  for (long k = 1; k <= generations; ++k) {
    out << "0 @I" << k << "@ INDI\n1 NAME Man" << k % 1000 << " /Line/\n1 SEX M\n1 BIRT\n2 DATE " << 1 + k % 28
        << " MAR " << 1000 + k % 1000 << "\n";
    if (k > 1) out << "1 FAMC @F" << k - 1 << "@\n";
    if (k < generations) out << "1 FAMS @F" << k << "@\n";
  }
  if (wives)
    for (long k = 1; k < generations; ++k)
      out << "0 @I" << generations + k << "@ INDI\n1 NAME Wife" << k % 1000 << " /Out/\n1 SEX F\n1 FAMS @F" << k
          << "@\n";
  for (long k = 1; k < generations; ++k) {
    out << "0 @F" << k << "@ FAM\n1 HUSB @I" << k << "@\n";
    if (wives) out << "1 WIFE @I" << generations + k << "@\n";
    out << "1 CHIL @I" << k + 1 << "@\n";
  }
  out << "0 TRLR\n";
  return out ? 0 : 1;
}
