// make-big-tmg FOLDER PEOPLE [BASENAME]
//
// Writes a generated TMG 4.0 project of PEOPLE persons into FOLDER for load
// benchmarks: the project file BASENAME.tmg (default "bigtmg") and every
// table and memo file, filled as the test generator fills its sample
// projects (couples with about three children each, births, deaths,
// marriages, further names, witnesses, places, sources and citations).
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/support/tmg_writer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make-big-tmg FOLDER PEOPLE [BASENAME]\n";
    return 2;
  }
  const std::string folder = argv[1];
  const long people = std::strtol(argv[2], nullptr, 10);
  if (people < 1 || people > 5000000) {
    std::cerr << "make-big-tmg: PEOPLE must be 1 to 5000000\n";
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  qmtest::TmgWriteOptions options;
  if (argc > 3) options.BaseName = argv[3];
  else options.BaseName = "bigtmg";
  try {
    const qmtest::TmgProject project = qmtest::TmgSampleProject(static_cast<std::int32_t>(people));
    std::cout << qmtest::WriteTmgProject(folder, project, options) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "make-big-tmg: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
