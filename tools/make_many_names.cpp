// make-many-names FOLDER NAMES
//
// Writes a small generated TMG 4.0 project ("manynames.tmg", twenty persons
// as make-big-tmg makes them) into FOLDER in which person 1 has NAMES
// further names (aliases, each with a date) after the primary one: the
// project that showed the cost of one person's names. Lay out its
// Individual report (qmreport FOLDER/manynames.tmg individual pdf OUT) to
// measure.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/tmg_writer.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::atol(argv[2]) < 0) {
    std::cerr << "usage: make-many-names FOLDER NAMES\n";
    return 2;
  }
  const long names = std::atol(argv[2]);
  std::error_code ec;
  std::filesystem::create_directories(argv[1], ec);
  qmtest::TmgWriteOptions options;
  options.BaseName = "manynames";
  try {
    qmtest::TmgProject project = qmtest::TmgSampleProject(20);
    std::int32_t recNo = 0;
    for (const qmtest::TmgName& n : project.Names) recNo = std::max(recNo, n.RecNo);
    for (long k = 1; k <= names; ++k)
      project.Names.push_back({++recNo, 1, 7,
                               qmtest::TmgMemo(qmtest::TmgNameText("Surname" + std::to_string(k % 1000),
                                                                   "Alias" + std::to_string(k))),
                               {}, false, qmtest::TmgDate(1800 + static_cast<int>(k % 200), 1 + k % 12, 1 + k % 28)});
    std::cout << qmtest::WriteTmgProject(argv[1], project, options) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "make-many-names: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
