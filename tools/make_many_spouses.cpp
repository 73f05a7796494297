// make-many-spouses COUNT OUT
//
// Writes a GEDCOM file in which one individual is the husband of COUNT
// families, named both by his FAMS lines and by the families' HUSB lines;
// every seventh family has a marriage date, so the spouse families are
// also ordered. The file that showed the cost of the spouse-family chain
// (qmload OUT --dump 1 --islands).
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 || std::atol(argv[1]) < 1) {
    std::cerr << "usage: make-many-spouses COUNT OUT\n";
    return 2;
  }
  long count = std::atol(argv[1]);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Many /Married/\n1 SEX M\n";
  for (long k = 1; k <= count; ++k) out << "1 FAMS @F" << k << "@\n";
  out << "0 @I2@ INDI\n1 NAME Only /Wife/\n1 SEX F\n1 FAMS @F1@\n";
  for (long k = 1; k <= count; ++k) {
    out << "0 @F" << k << "@ FAM\n1 HUSB @I1@\n";
    if (k == 1) out << "1 WIFE @I2@\n";
    if (k % 7 == 0) out << "1 MARR\n2 DATE " << 1800 + (count - k) % 200 << "\n";
  }
  out << "0 TRLR\n";
  return out ? 0 : 1;
}
