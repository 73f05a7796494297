// make-long-note CHARACTERS PIECES OUT [blanks]
//
// Writes a GEDCOM file whose first individual has one note of CHARACTERS
// characters: one word without a blank (with "blanks", words of seven
// letters and a blank), written as a NOTE line and PIECES - 1 CONC lines of
// about equal length, beside a few ordinary individuals. The file that
// showed the cost of wrapping a long word and of joining many CONC pieces:
// lay out its Individual report (qmreport OUT individual pdf REPORT) to
// measure.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5 || std::atol(argv[1]) < 1 || std::atol(argv[2]) < 1 ||
      std::atol(argv[2]) > std::atol(argv[1]) || (argc == 5 && std::strcmp(argv[4], "blanks") != 0)) {
    std::cerr << "usage: make-long-note CHARACTERS PIECES OUT [blanks]\n";
    return 2;
  }
  const long characters = std::atol(argv[1]);
  const long pieces = std::atol(argv[2]);
  const bool blanks = argc == 5;
  std::string text;
  text.reserve(static_cast<std::size_t>(characters));
  for (long k = 0; k < characters; ++k)
    text += blanks && k % 8 == 7 ? ' ' : static_cast<char>('a' + k % 26);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << "0 HEAD\n1 CHAR ANSI\n0 @I1@ INDI\n1 NAME Noted /Person/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n";
  // A piece never starts or ends with a blank, which a reader may drop:
  // each boundary moves on to the next place between two letters.
  std::size_t from = 0;
  for (long k = 0; k < pieces; ++k) {
    std::size_t to = k + 1 == pieces ? text.size() : static_cast<std::size_t>(characters * (k + 1) / pieces);
    to = std::max(to, from + 1);
    while (to < text.size() && (text[to] == ' ' || text[to - 1] == ' ')) ++to;
    out << (k == 0 ? "1 NOTE " : "2 CONC ") << text.substr(from, to - from) << "\n";
    from = to;
    if (from >= text.size()) break;
  }
  for (int i = 2; i <= 4; ++i) out << "0 @I" << i << "@ INDI\n1 NAME Other" << i << " /Person/\n";
  out << "0 TRLR\n";
  return out ? 0 : 1;
}
