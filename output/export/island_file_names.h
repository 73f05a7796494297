#pragma once
// The file names of an island export: one name per island, made from the
// folder, the base name and either the island's number or the name of its
// first individual. Names taken from the file are made safe for a file
// name, and two islands of one export never share a name.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

enum class WIslandNaming : int { IslandNumbers = 0, FirstIndividual = 1 };

// A name from a genealogy file made fit to be one file name: the
// characters " * / : < > ? \ | and control characters become blanks, the
// ends are trimmed, and a name that is "." or ".." or starts with "." loses
// its leading dots. May come back empty.
std::string SafeFileNamePart(const std::string& name);

class WIslandFileNames {
public:
  // The full name (with prefix and suffix) of the first individual of the
  // island at a position; empty when there is none.
  using FirstNameOf = std::function<std::string(std::int32_t island)>;

  WIslandFileNames(std::string directory, std::string baseName, WIslandNaming naming, std::int32_t islandCount,
                   FirstNameOf firstName);

  // Directory + "/" + base + "-" + the island's number (zero-padded to the
  // digits of the island count) or its first individual's safe name, then
  // "(" + k + ")" when k > 0, then ".ged".
  std::string MakeIslandFileName(std::int32_t island, std::int32_t k) const;
  // The name for the island in this export: MakeIslandFileName (n, 0), or
  // with the island's own number in parentheses when an earlier island of
  // this export already took that name (then, rarely, further numbers).
  // The name is remembered as taken.
  std::string IslandFileName(std::int32_t island);

private:
  std::string directory_;
  std::string base_;
  WIslandNaming naming_;
  std::int32_t count_;
  FirstNameOf firstName_;
  std::set<std::string> taken_;
};
