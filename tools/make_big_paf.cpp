// make-big-paf VERSION FAMILIES OUT
//
// Writes a generated PAF 3, 4 or 5 database: the test generator's special
// people, then FAMILIES filler families of five (husband, wife, three
// children) with names, births, notes, citations and, for PAF 4 and 5, an
// additional event each. 20,000 families give about 100,000 individuals,
// the size of the loading benchmark.
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "tests/support/paf_sample.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make-big-paf VERSION FAMILIES OUT\n";
    return 2;
  }
  int version = std::atoi(argv[1]);
  int families = std::atoi(argv[2]);
  if ((version != 3 && version != 4 && version != 5) || families < 1) {
    std::cerr << "make-big-paf: VERSION is 3, 4 or 5 and FAMILIES at least 1\n";
    return 2;
  }
  try {
    qmtest::PafSampleOptions options;
    options.FillerFamilies = families;
    qmtest::PafSample s = qmtest::MakePafSample(version, options);
    qmtest::WriteBytes(argv[3], s.File);
    std::cout << argv[3] << '\t' << s.File.size() << " bytes\t" << s.IndividualCount << " RINs\t" << s.MarriageCount
              << " MRINs\n";
  } catch (const std::exception& e) {
    std::cerr << "make-big-paf: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
