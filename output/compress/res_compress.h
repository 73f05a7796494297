#pragma once
// Compresses a whole file into an archive, block by block, reporting its
// progress as lines of text.
#include <cstdint>
#include <functional>
#include <string>

// Receives each progress or error line as it is made.
using WResultLine = std::function<void(const std::string& line)>;

class WRESCompress {
public:
  // The number of 614,400-byte blocks a file of this size needs.
  static std::uint32_t EstimateBlocks(std::uint64_t size);

  // Writes the archive of source to archivePath and gives the number of
  // blocks written. False when the source cannot be opened or the archive
  // cannot be written; a line says so, why (when given) gets the reason for
  // the user, and an archive file this call made is deleted (a path that was
  // there before and could not be opened is never removed).
  bool CompressFile(const WResultLine& results, const std::string& sourcePath,
                    std::uint32_t& blockCount, const std::string& archivePath, std::string* why = nullptr);
};
