/*
 * Builds the output path of each island's file and keeps the paths of one export distinct.
 * IslandFileName asks MakeIslandFileName for a plain name, tries numbered ones while the name is
 * in the set of taken names, then records the result. One object must therefore serve the whole
 * export, and asking twice for the same island gives two different names.
 */
#include "output/export/island_file_names.h"

#include <cmath>
#include <string_view>
#include <utility>

std::string SafeFileNamePart(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    // Bytes from 0x80 up pass unchanged, so UTF-8 letters survive; as a signed char they would be
    // negative and count as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = ' ';
  }
  // Blanks at the ends go, and so do leading dots: a hidden file, "." or
  // ".." is never what a user means by a person's name.
  const auto first = out.find_first_not_of(". ");
  // A name of only dots and blanks has no start, and substr would throw on npos.
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

WIslandFileNames::WIslandFileNames(std::string directory, std::string baseName, WIslandNaming naming,
                                   std::int32_t islandCount, FirstNameOf firstName)
    : directory_(std::move(directory)), base_(std::move(baseName)), naming_(naming), count_(islandCount),
      firstName_(std::move(firstName)) {}

std::string WIslandFileNames::MakeIslandFileName(std::int32_t island, std::int32_t k) const {
  std::string name = directory_;
  if (name.empty() || name.back() != '/') name += '/';
  name += base_;
  name += '-';
  if (naming_ == WIslandNaming::IslandNumbers) {
    // With 120 islands the width is floor(2.07) + 1 = 3, so island 7 becomes 007.
    const int width = count_ > 0 ? static_cast<int>(std::floor(std::log10(static_cast<double>(count_)))) + 1 : 1;
    std::string digits = std::to_string(island);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    name += digits;
  } else if (firstName_) {
    name += SafeFileNamePart(firstName_(island));
  }
  if (k > 0) name += "(" + std::to_string(k) + ")";
  name += ".ged";
  return name;
}

std::string WIslandFileNames::IslandFileName(std::int32_t island) {
  std::string name = MakeIslandFileName(island, 0);
  if (taken_.count(name)) {
    name = MakeIslandFileName(island, island);
    // "Ann-Smith(3)" may itself be the first name of another island.
    for (std::int32_t k = count_ + 1; taken_.count(name); ++k) name = MakeIslandFileName(island, k);
  }
  taken_.insert(name);
  return name;
}
