/*
 * Compresses a file in pieces of at most 614,400 bytes: CompressFile opens and measures the
 * source, then creates the archive, and one TCompressor turns each piece into one block. Source
 * bytes are read straight into the compressor's own block buffer, so a piece must be coded before
 * the next is read. A failure before the archive is begun returns false directly; a later one
 * arrives as an exception at the single catch, which cleans up. An empty source succeeds with no
 * blocks.
 */
#include "output/compress/res_compress.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "output/compress/archive_file.h"
#include "platform/fd_io.h"
#include "output/compress/compressor.h"

namespace {

// Reads up to count bytes, as many as the file still has.
std::int64_t ReadFull(int fd, std::uint8_t* into, std::int64_t count) {
  std::int64_t got = 0;
  // read may give fewer bytes than asked, so it is repeated until count is reached or the file
  // ends; a short result therefore means the end, and an interrupted call is simply tried again.
  while (got < count) {
    const ssize_t r = ::read(fd, into + got, static_cast<std::size_t>(count - got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw EStreamError("Stream read error");
    if (r == 0) break;
    got += r;
  }
  return got;
}

struct FileCloser {
  int Fd;
  ~FileCloser() {
    if (Fd >= 0) ::close(Fd);
  }
};

} // namespace

std::uint32_t WRESCompress::EstimateBlocks(std::uint64_t size) {
  // Rounds up: 614,400 bytes give 1 block, 614,401 give 2, and 0 give 0.
  const std::uint64_t block = TBlockMan::MaxBlockSize;
  return static_cast<std::uint32_t>((size + block - 1) / block);
}

bool WRESCompress::CompressFile(const WResultLine& results, const std::string& sourcePath,
                                std::uint32_t& blockCount, const std::string& archivePath, std::string* why) {
  auto say = [&results](const std::string& line) {
    if (results) results(line);
  };
  auto because = [why](const std::string& reason) {
    if (why) *why = reason;
  };
  blockCount = 0;
  std::string refused;
  const int fd = OpenRegularFileForReading(sourcePath, &refused);
  if (fd < 0) {
    because(sourcePath + ": " + refused);
    say("Error Compressing: " + sourcePath);
    return false;
  }
  FileCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    because(sourcePath + ": " + std::strerror(errno));
    say("Error Compressing: " + sourcePath);
    return false;
  }
  const std::uint32_t estimate = EstimateBlocks(static_cast<std::uint64_t>(st.st_size));
  say("   Estimated blocks to compress = " + std::to_string(estimate));

  // Only a file this call made may be deleted on failure: a path that was
  // there already and could not be opened as an archive (a device, a file
  // of someone else's) is left alone.
  struct stat before {};
  const bool existed = ::lstat(archivePath.c_str(), &before) == 0;
  std::unique_ptr<TArchiveFile> archive;
  try {
    archive = std::make_unique<TArchiveFile>(archivePath, false);
    archive->SeekFirstBlock();
    TCompressor compressor;
    std::uint32_t count = 0;
    std::int64_t got = ReadFull(fd, compressor.BlockData() + 1, TBlockMan::MaxBlockSize);
    while (got > 0) {
      compressor.CompressBlock(static_cast<std::int32_t>(got), *archive);
      // A file that grew since it was measured needs more blocks than estimated.
      const std::uint32_t shown = estimate > count ? estimate : count + 1;
      say("   Block " + std::to_string(count + 1) + "/" + std::to_string(shown) + " - " +
          std::to_string((std::uint64_t(count) + 1) * 100 / shown) + "% done");
      got = ReadFull(fd, compressor.BlockData() + 1, TBlockMan::MaxBlockSize);
      ++count;
    }
    // Closed here and not left to the destructor, which hides errors: a failed last write must
    // reach the catch before success is reported.
    archive->Close();
    blockCount = count;
    return true;
  } catch (const std::exception& e) {
    // Worked out before the reset, which clears the pointer tested here; the reset then closes the
    // file before it is unlinked.
    const bool made = archive != nullptr || !existed;
    archive.reset();
    struct stat now {};
    if (made && ::lstat(archivePath.c_str(), &now) == 0 && S_ISREG(now.st_mode))
      ::unlink(archivePath.c_str());
    blockCount = 0;
    because(e.what());
    say("Error Compressing: " + sourcePath + " (" + e.what() + ")");
    return false;
  }
}
