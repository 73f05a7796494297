// make-many-notes COUNT OUT
//
// Writes a GEDCOM file whose first individual has COUNT level-1 NOTE lines
// (some continued, every hundredth a pointer to a note record), beside a few
// ordinary individuals: the file that showed the cost of joining an
// individual's notes once per NOTE line. Sort it by the note column
// (qmload OUT --sort 8) to measure.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3 || std::atol(argv[1]) < 1) {
    std::cerr << "usage: make-many-notes COUNT OUT\n";
    return 2;
  }
  long count = std::atol(argv[1]);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Noted /Person/\n1 SEX F\n";
  for (long k = 1; k <= count; ++k) {
    if (k % 100 == 0) out << "1 NOTE @N1@\n";
    else out << "1 NOTE Note " << k << "\n";
    if (k % 10 == 0) out << "2 CONT and more\n";
  }
  out << "1 BIRT\n2 DATE 1 JAN 1900\n";
  for (int i = 2; i <= 5; ++i) out << "0 @I" << i << "@ INDI\n1 NAME Other" << i << " /Person/\n1 NOTE short\n";
  out << "0 @N1@ NOTE A note record\n0 TRLR\n";
  return out ? 0 : 1;
}
