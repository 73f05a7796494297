// make-fuzz-seeds OUT FILE...
//
// Makes the fuzzers' seed corpora from family files, at run time, so that no
// test file is copied into the project: OUT/gedcom (each file, and the first
// 8 KB of larger ones), OUT/archive (each small file compressed),
// OUT/trailer (a self-viewing file of a small stub, that archive and its
// trailer), OUT/date (the DATE values of the files), OUT/condition
// (condition strings of every kind, with surnames and years of the files)
// OUT/paf (small generated PAF 3, 4 and 5 databases, sound and with
// chains that loop or ids that point nowhere) and OUT/tmg (each file of the
// TMG harness's project, after the byte that picks it, and each table again
// under a language driver of every code page the reader knows) and
// OUT/text (names and places of the files, and letters of many scripts,
// after a byte that picks each of those language drivers in turn).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "output/compress/res_compress.h"
#include "output/compress/self_viewer_trailer.h"
#include "readers/tmg/tmg_dbf.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/paf_sample.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kWholeFileLimit = 16 * 1024;
constexpr std::size_t kPieceSize = 8 * 1024;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The values of the lines with a tag, without the line's level and tag.
void CollectValues(const std::string& text, const std::string& tag, std::set<std::string>& into, std::size_t cap) {
  std::size_t pos = 0;
  while (into.size() < cap && (pos = text.find(" " + tag + " ", pos)) != std::string::npos) {
    std::size_t start = pos + tag.size() + 2;
    std::size_t end = text.find_first_of("\r\n", start);
    into.insert(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    pos = start;
  }
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: make-fuzz-seeds OUT FILE...\n";
    return 2;
  }
  fs::path out = argv[1];
  for (const char* sub : {"gedcom", "archive", "trailer", "date", "condition", "paf", "tmg", "text"}) fs::create_directories(out / sub);
  std::set<std::string> dates, surnames, texts;
  int n = 0;
  for (int i = 2; i < argc; ++i) {
    std::string text = ReadFile(argv[i]);
    if (text.empty()) continue;
    std::string name = "seed" + std::to_string(++n);
    std::string piece = text.size() <= kWholeFileLimit ? text : text.substr(0, kPieceSize);
    fs::path gedcom = out / "gedcom" / (name + ".ged");
    WriteFile(gedcom, piece);
    CollectValues(text, "DATE", dates, 1000);
    CollectValues(text, "SURN", surnames, 10);
    CollectValues(text, "NAME", texts, 200);
    CollectValues(text, "PLAC", texts, 400);

    // The archive of the piece, and a self-viewing file around it.
    fs::path archive = out / "archive" / (name + ".kzar");
    std::uint32_t blocks = 0;
    WRESCompress compressor;
    if (!compressor.CompressFile([](const std::string&) {}, gedcom.string(), blocks, archive.string())) continue;
    std::string stub = "#!qmse stub for the fuzzer\n";
    SelfViewerTrailer trailer;
    trailer.ArchiveOffset = static_cast<std::uint32_t>(stub.size());
    trailer.BlockCount = blocks;
    trailer.FirstIndividual = 1;
    trailer.AllowExtract = 1;
    trailer.FileName = fs::path(argv[i]).filename().string();
    trailer.Title = "Seed " + std::to_string(n);
    trailer.Message = "A message\r\non two lines";
    trailer.Mark = SelfViewerTrailer::GedcomMark;
    auto bytes = trailer.Encode();
    WriteFile(out / "trailer" / name, stub + ReadFile(archive) + std::string(bytes.begin(), bytes.end()));
  }
  int d = 0;
  for (const std::string& date : dates) WriteFile(out / "date" / ("date" + std::to_string(++d)), date);

  // Every kind, plain and negated, with the parameter forms the option
  // panels write (a mode digit and a text, a year, a number, two numbers).
  std::vector<std::string> params = {"", ":1SMITH", ":0smi", ":1850", ":2", ":1^5", ":3^1850^1900"};
  for (const std::string& surname : surnames) params.push_back(":1" + surname);
  int c = 0;
  for (int kind = 1; kind <= 100; ++kind) {
    const std::string& param = params[static_cast<std::size_t>(kind) % params.size()];
    std::string one = std::string(kind % 2 ? "+" : "-") + std::to_string(kind) + param;
    std::string two = one + (kind % 3 ? ";A;" : ";O;") + "+29" + params[static_cast<std::size_t>(kind + 1) % params.size()];
    WriteFile(out / "condition" / ("condition" + std::to_string(++c)), one);
    WriteFile(out / "condition" / ("condition" + std::to_string(++c)), two);
  }
  // One filler family keeps each database near 100 KB, the smallest the
  // page layout allows.
  int p = 0;
  for (int version : {3, 4, 5}) {
    for (int damage = 0; damage < 3; ++damage) {
      qmtest::PafSampleOptions options;
      options.FillerFamilies = 1;
      options.Damage.Cycles = damage == 1;
      options.Damage.WildIds = damage == 2;
      const qmtest::Bytes bytes = qmtest::MakePafSample(version, options).File;
      WriteFile(out / "paf" / ("paf" + std::to_string(++p) + ".paf"), std::string(bytes.begin(), bytes.end()));
    }
  }
  // One language driver byte for each code page the drivers name.
  std::vector<std::uint8_t> drivers;
  std::set<int> codePages;
  for (int driver = 0; driver < 256; ++driver)
    if (codePages.insert(CodePageOfLanguageDriver(static_cast<std::uint8_t>(driver))).second)
      drivers.push_back(static_cast<std::uint8_t>(driver));
  const auto tmg = FuzzTmgProjectFiles((out / "tmg-project").string());
  int t = 0;
  for (std::size_t k = 0; k < tmg.size(); ++k) {
    const std::string pick(1, static_cast<char>(k));
    WriteFile(out / "tmg" / ("tmg" + std::to_string(++t)), pick + tmg[k].second);
    const std::string& name = tmg[k].first;
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".dbf") != 0 || tmg[k].second.size() <= 29) continue;
    for (std::uint8_t driver : drivers) {
      std::string table = tmg[k].second;
      table[29] = static_cast<char>(driver);
      WriteFile(out / "tmg" / ("tmg" + std::to_string(++t)), pick + table);
    }
  }
  // Texts of the files, and letters of other scripts and character sets:
  // UTF-8 (Latin with accents and strokes, Greek, Cyrillic, Hebrew, CJK,
  // a combining mark), ANSEL marks before their letters, 8-bit code pages.
  texts.insert({"\xC5\x81ukasz \xC3\x89mile \xE1\xBA\xAFn O\xCC\x88", "\xCE\x9A\xCF\x8E\xCF\x83\xCF\x84\xCE\xB1\xCF\x82",
                "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xE5\xB1\xB1\xE7\x94\xB0",
                "\xE2" "e\xE8u \xF0" "c", "M\xFCller \xC8\xE5\xE0\xED \x8A\x9E\xFF", "\xC3\x28 \xED\xA0\x80 \xF4\x90\x80\x80"});
  int x = 0;
  for (const std::string& value : texts) {
    const char pick = static_cast<char>(drivers[static_cast<std::size_t>(x) % drivers.size()]);
    WriteFile(out / "text" / ("text" + std::to_string(++x)), pick + value);
  }
  fs::remove_all(out / "tmg-project");
  std::cout << n << " files, " << dates.size() << " dates, " << c << " condition strings, " << p << " PAF databases, " << t << " TMG files, " << x << " texts\n";
  return 0;
}
