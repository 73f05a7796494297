// qmload FILE... [--phases] [--digest] [--dump N] [--highlight CONDITIONS]... [--islands] [--sort KIND]... [--sort-peak] [--keys KIND OUT]... [--relative N]
//
// Opens each file through the reader chooser, loads it headless and prints
// one tab-separated line per file: path, file kind, individuals, families,
// notes, sources, load seconds. A refused or failed file prints its reason
// and makes the exit status non-zero. --dump N also prints individual N's
// display name, birth and death texts and its parents' and spouses' names.
// A reader's message or warning about a file (a damaged PAF file's "Invalid
// PAF 4 File") goes to standard error and makes the exit status 1 as well,
// after the file's line.
// --highlight CONDITIONS (a condition string such as "+29:1SMITH", repeatable)
// prints, per file: "highlight", the conditions, the individuals highlighted,
// the seconds of Prepare and of asking every individual.
// --islands prints "islands", the island count, the size of the biggest and
// the seconds of computing them (with --digest then "island digest" and a
// digest of the islands, to compare two builds' islands). --sort KIND (repeatable) sorts a list of
// the whole file by a column kind and prints "sort", the kind, the first
// individual and the seconds, then of those the seconds of making the keys
// and of putting the list in their order, then the processor seconds of the
// whole sort (user and system, which other programs on shared processors
// disturb less); --sort-peak adds after each sort "sort peak KB", the kind
// and the resident memory before it, at its peak and after it (the peak
// counted from the sort's start: the system's high-water mark is reset
// first); --keys KIND OUT (repeatable)
// writes each individual's sort key of that kind to OUT as a line of text
// (the text key, the date text, the number or the age text), for a sort of
// the same keys by another program; --relative N is the reference individual of
// the relationship kinds (default 1). --phases prints, for a GEDCOM file,
// "phases" and the seconds of the scan, of making the label tables ready,
// of the individuals' and the families' link passes and of ordering the
// spouse families, then "peak KB" and the peak resident memory after the
// load and after ordering the spouse families. --digest prints "links" and a digest of every family
// link (each individual's parent and spouse families, each family's
// husband, wife and children, in order), to compare two builds' loads.
// A file cut or rewritten on disk during the load or the work after it
// prints its error line (the file has changed on disk) and makes the exit
// status 1. --wait-before-sort prints "waiting" and reads one line from
// standard input before each sort, so that a test can change the file at
// that moment without guessing at times; --wait-at-phase PHASE does the
// same as the load's phase of that name begins ("scan", "labels",
// "individual links", "family links", "spouse order" for GEDCOM).
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/analysis/attrib_kinds.h"
#include "model/analysis/highlight_group.h"
#include "model/analysis/sorted_lists.h"
#include "model/collection.h"
#include "model/islands.h"
#include "model/text_utils.h"
#include "platform/errors.h"
#include "readers/gedcom/ged_collection.h"
#include "readers/reader_chooser.h"
#include "tools/tool_host.h"

namespace {

// Reader texts are UTF-8, as the terminal wants them; one line each, so
// carriage returns go.
std::string Printable(const std::string& text) { return ReplaceChar(text, '\r', ""); }

std::string Dump(WABSCollection& c, std::int32_t n) {
  auto ind = c.GetIndividual(n);
  if (!ind) return "individual " + std::to_string(n) + ": none\n";
  std::string out;
  out += "name\t" + Printable(ind->GetDisplayName()) + "\n";
  out += "birth\t" + Printable(ind->GetVitalDatePlaceText(1, 1)) + "\n";
  out += "death\t" + Printable(ind->GetVitalDatePlaceText(2, 1)) + "\n";
  out += "father\t" + Printable(c.GetDisplayNameOf(c.GetFather(n))) + "\n";
  out += "mother\t" + Printable(c.GetDisplayNameOf(c.GetMother(n))) + "\n";
  for (std::int32_t k = 1; k <= ind->GetSpouseFamilyCount(); ++k)
    out += "spouse\t" + Printable(c.GetDisplayNameOf(c.GetSpouse(n, k))) + "\n";
  return out;
}

// A figure of /proc/self/status in KB ("VmHWM" peak, "VmRSS" now), 0 when unknown.
long StatusKB(const std::string& key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  return 0;
}

// Resets the high-water mark of the resident memory to what is resident
// now, and answers that.
long ResetPeakKB() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return StatusKB("VmRSS");
}

// FNV-1a over every family link, read through the abstract records.
std::string LinkDigest(WABSCollection& c) {
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&h](std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint8_t>(v >> (8 * i));
      h *= 1099511628211ull;
    }
  };
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    auto ind = c.GetIndividual(i);
    add(-1);
    if (!ind) continue; // a record the file cannot give (PAF)
    for (std::int32_t k = 1; k <= ind->GetParentFamilyCount(); ++k) add(ind->GetParentFamily(k));
    add(-2);
    for (std::int32_t k = 1; k <= ind->GetSpouseFamilyCount(); ++k) add(ind->GetSpouseFamily(k));
  }
  for (std::int32_t f = 1; f <= c.GetMarriageCount(); ++f) {
    auto m = c.GetMarriage(f);
    add(-3);
    if (!m) continue;
    add(m->GetHusband());
    add(m->GetWife());
    for (std::int32_t k = 1; m->GetChild(k); ++k) add(m->GetChild(k));
  }
  char hex[20];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return std::string("links\t") + hex + "\n";
}

// Prepares a condition group and asks it about every individual, timed.
std::string RunHighlight(WABSCollection& c, const std::string& conditions) {
  using Clock = std::chrono::steady_clock;
  WHLGroup group(&c);
  group.SetConditionString(conditions);
  const auto start = Clock::now();
  group.CalculateHighlights();
  const auto prepared = Clock::now();
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i)
    if (group.IsHighlighted(i))
      ++count;
  const auto asked = Clock::now();
  char times[64];
  std::snprintf(times, sizeof times, "%.3f\t%.3f", std::chrono::duration<double>(prepared - start).count(),
                std::chrono::duration<double>(asked - prepared).count());
  return "highlight\t" + conditions + '\t' + std::to_string(count) + '\t' + times + "\n";
}

// Computes the islands, timed; with `digest`, then prints "island digest"
// and a digest of the islands by position (island number, size, families,
// first individual) and of every individual's island number.
std::string RunIslands(WABSCollection& c, bool digest) {
  const auto start = std::chrono::steady_clock::now();
  WCollectionAnalysis& analysis = CollectionAnalysis(c);
  const std::int32_t count = analysis.GetIslandCount();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char secs[32];
  std::snprintf(secs, sizeof secs, "%.3f", seconds);
  std::string out = "islands\t" + std::to_string(count) + '\t' + std::to_string(analysis.GetIslandSize(1)) + '\t' +
                    secs + "\n";
  if (!digest) return out;
  std::uint64_t h = 1469598103934665603ull;
  auto add = [&h](std::int64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= static_cast<std::uint8_t>(v >> (8 * i));
      h *= 1099511628211ull;
    }
  };
  add(count);
  for (std::int32_t p = 1; p <= count; ++p) {
    add(analysis.IslandAtPosition(p));
    add(analysis.GetIslandSize(p));
    add(analysis.GetIslandMarriageCount(p));
    add(analysis.GetIslandFirstIndividual(p));
  }
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) add(analysis.GetIslandNumberOf(i));
  char hex[20];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return out + "island digest\t" + hex + "\n";
}

// Sorts a list of the whole file by a column kind, timed.
std::string RunSort(WABSCollection& c, std::int32_t kind, std::int32_t reference) {
  std::unique_ptr<WAttrib> attribute = CreateAttrib(kind, &c);
  if (!attribute) return "sort\t" + std::to_string(kind) + "\tno such kind\n";
  attribute->SetAttribReference(reference);
  const double processorStart = ProcessSeconds();
  const auto start = std::chrono::steady_clock::now();
  WColSortIterator list(std::string(), &c, c.GetIndividualCount());
  list.SortByAttribute(attribute.get(), true);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double processorSeconds = ProcessSeconds() - processorStart;
  const WSortTimes& parts = list.GetLastSortTimes();
  char secs[128];
  std::snprintf(secs, sizeof secs, "%.3f\t%.3f\t%.3f\t%.3f", seconds, parts.Keys, parts.Order, processorSeconds);
  return "sort\t" + std::to_string(kind) + '\t' + std::to_string(list.IndividualAt(1)) + '\t' + secs + "\n";
}

// Writes every individual's key of a kind, one line each, as its sort type
// keeps it.
std::string WriteKeys(WABSCollection& c, std::int32_t kind, std::int32_t reference, const std::string& out) {
  std::unique_ptr<WAttrib> attribute = CreateAttrib(kind, &c);
  if (!attribute) return "keys\t" + std::to_string(kind) + "\tno such kind\n";
  attribute->SetAttribReference(reference);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  std::string line;
  char number[64];
  for (std::int32_t i = 1; i <= c.GetIndividualCount(); ++i) {
    switch (attribute->GetAttribSortType()) {
    case SortTypeInteger: line = std::to_string(attribute->GetAttribInt(i)); break;
    case SortTypeFloat:
      std::snprintf(number, sizeof number, "%.20Lg", attribute->GetAttribFloat(i));
      line = number;
      break;
    case SortTypeDate: line = attribute->GetAttribSortText(i); break;
    case SortTypeAge: line = attribute->GetAttribText(i, 1); break;
    default:
      // The text as the sort's keys are made from it.
      line.clear();
      attribute->AppendAttribText(i, line);
      line = WAttribStrArray::MakeKey(line);
      break;
    }
    // One key a line, whatever it holds.
    for (char& ch : line)
      if (ch == '\n' || ch == '\r') ch = ' ';
    file << line << '\n';
  }
  file.close();
  if (!file) throw EQMError("Cannot write " + out);
  return "keys\t" + std::to_string(kind) + '\t' + out + "\n";
}

} // namespace

const char* const kUsage =
    "usage: qmload FILE... [--phases] [--digest] [--dump N] [--highlight CONDITIONS]... [--islands] [--sort KIND]... "
    "[--sort-peak] [--keys KIND OUT]... [--relative N] [--wait-before-sort] [--wait-at-phase PHASE]\n";

int main(int argc, char** argv) {
  std::vector<std::string> files;
  std::int32_t dump = 0;
  std::vector<std::string> highlights;
  bool islands = false;
  std::vector<std::int32_t> sorts;
  std::vector<std::pair<std::int32_t, std::string>> keyFiles;
  std::int32_t relative = 1;
  bool phases = false, digest = false, waitBeforeSort = false, sortPeak = false;
  std::string waitAtPhase;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--phases") {
      phases = true;
    } else if (a == "--digest") {
      digest = true;
    } else if (a == "--dump" && i + 1 < argc) {
      dump = static_cast<std::int32_t>(std::strtol(argv[++i], nullptr, 10));
    } else if (a == "--highlight" && i + 1 < argc) {
      highlights.push_back(argv[++i]);
    } else if (a == "--sort-peak") {
      sortPeak = true;
    } else if (a == "--wait-before-sort") {
      waitBeforeSort = true;
    } else if (a == "--wait-at-phase" && i + 1 < argc) {
      waitAtPhase = argv[++i];
    } else if (a == "--islands") {
      islands = true;
    } else if (a == "--sort" && i + 1 < argc) {
      sorts.push_back(static_cast<std::int32_t>(std::strtol(argv[++i], nullptr, 10)));
    } else if (a == "--keys" && i + 2 < argc) {
      const auto kind = static_cast<std::int32_t>(std::strtol(argv[++i], nullptr, 10));
      keyFiles.emplace_back(kind, argv[++i]);
    } else if (a == "--relative" && i + 1 < argc) {
      relative = static_cast<std::int32_t>(std::strtol(argv[++i], nullptr, 10));
    } else if (a == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "qmload 1.07\n";
      return 0;
    } else if (a.size() > 1 && a[0] == '-') {
      std::cerr << kUsage;
      return 2;
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  WToolHost host("qmload");
  int status = 0;
  for (const std::string& file : files) {
    host.SetSubject(file);
    const int shownBefore = host.Shown();
    try {
      std::string reason;
      auto start = std::chrono::steady_clock::now();
      std::unique_ptr<WABSCollection> c = OpenCollectionForFile(file, reason);
      if (!c) {
        std::cout << file << "\trefused\t" << Printable(OneLine(reason)) << "\n";
        status = 1;
        continue;
      }
      // Before anything else happens at that point of the load.
      const auto waitForLine = [] {
        std::cout << "waiting" << std::endl;
        std::string line;
        std::getline(std::cin, line);
      };
      if (!waitAtPhase.empty())
        c->SetLoadPhaseHook([&](const std::string& phase) {
          if (phase == waitAtPhase) waitForLine();
        });
      if (!c->Open()) {
        std::cout << file << "\tcancelled\n";
        status = 1;
        continue;
      }
      // A file cut while it was read has read as zeros past the cut: its
      // counts are not the file's. Every result is checked so before it is
      // printed.
      const auto failIfChanged = [&c, &file] {
        if (c->CheckFileChanged()) throw EQMError(FileChangedText(file));
      };
      const auto print = [&failIfChanged](const std::string& result) {
        failIfChanged();
        std::cout << result;
      };
      failIfChanged();
      auto opened = std::chrono::steady_clock::now();
      const long openedPeak = StatusKB("VmHWM");
      c->AfterOpen();
      failIfChanged();
      auto after = std::chrono::steady_clock::now();
      double seconds = std::chrono::duration<double>(after - start).count();
      char secs[32];
      std::snprintf(secs, sizeof secs, "%.3f", seconds);
      std::cout << file << '\t' << int(c->GetFileKind()) << '\t' << c->GetIndividualCount() << '\t'
                << c->GetMarriageCount() << '\t' << c->GetNoteCount() << '\t' << c->GetSourceCount() << '\t'
                << secs << "\n";
      if (auto* ged = dynamic_cast<WGEDCollection*>(c.get()); ged && phases) {
        const WGEDLoadPhases& p = ged->LoadPhases();
        char line[128];
        std::snprintf(line, sizeof line, "phases\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f", p.Scan, p.Labels, p.IndividualLinks,
                      p.FamilyLinks, std::chrono::duration<double>(after - opened).count());
        std::cout << line << "\n";
        std::cout << "peak KB\t" << openedPeak << '\t' << StatusKB("VmHWM") << "\n";
      }
      if (digest) print(LinkDigest(*c));
      if (dump) print(Dump(*c, dump));
      for (const std::string& conditions : highlights)
        print(RunHighlight(*c, conditions));
      if (islands)
        print(RunIslands(*c, digest));
      for (std::int32_t kind : sorts) {
        if (waitBeforeSort) waitForLine();
        const long before = sortPeak ? ResetPeakKB() : 0;
        print(RunSort(*c, kind, relative));
        if (sortPeak)
          std::cout << "sort peak KB\t" << kind << '\t' << before << '\t' << StatusKB("VmHWM") << '\t'
                    << StatusKB("VmRSS") << "\n";
      }
      for (const auto& [kind, out] : keyFiles)
        print(WriteKeys(*c, kind, relative, out));
    } catch (const EQMError& e) {
      std::cout << file << "\terror\t" << Printable(OneLine(e.Message())) << "\n";
      status = 1;
    }
    std::cout.flush();
    if (host.Shown() != shownBefore) status = 1;
  }
  return status;
}
