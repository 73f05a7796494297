/*
 * Takes the GEDCOM archive out of a self-viewing file and expands it into a temporary file for the
 * viewer. ExpandEmbeddedGedcom copies the bytes between the archive offset and the trailer to one
 * temporary file, has TExpander write a second, and sorts failures into damage to the source and
 * trouble writing the copies. Around it stand the lookup of the program's own path, the check of
 * the closing mark and the formatting of the trailer's date.
 */
#include "seviewer/embedded_gedcom.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output/compress/buffered_file_stream.h"
#include "platform/fd_io.h"
#include "seviewer/expander.h"
#include "seviewer/file_range.h"

namespace {

// One shared path, built on first use; empty means no override is set.
std::filesystem::path& SelfPathOverride() {
  static std::filesystem::path path;
  return path;
}

// Closes a descriptor on every way out.
struct WFd {
  int fd;
  ~WFd() {
    if (fd >= 0) ::close(fd);
  }
};

constexpr const char* kDamaged = "Error: The GEDCOM file in this Self-Viewing file is damaged";

ETempCopyError CannotWriteCopy(const std::filesystem::path& copy, int error) {
  return ETempCopyError("Error: Cannot write the temporary copy in " + copy.parent_path().string() + ": " +
                        std::strerror(error) + ".");
}

} // namespace

std::filesystem::path SelfExecutablePath() {
  return SelfPathOverride().empty() ? std::filesystem::path("/proc/self/exe") : SelfPathOverride();
}

void SetSelfExecutablePath(const std::filesystem::path& path) { SelfPathOverride() = path; }

std::string SelfExecutableName() {
  // Without an override the link has to be read, since the last part of "/proc/self/exe" is just
  // "exe".
  if (!SelfPathOverride().empty()) return SelfPathOverride().filename().string();
  std::error_code ec;
  const std::filesystem::path real = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("qmse") : real.filename().string();
}

bool EndsWithGedcomMark(const std::filesystem::path& path) {
  WFd f{OpenRegularFileForReading(path)};
  if (f.fd < 0) return false;
  const off_t end = ::lseek(f.fd, 0, SEEK_END);
  // Also catches a failed seek, which gives -1, and keeps the read offset from going negative.
  if (end < 4) return false;
  std::uint8_t b[4];
  ssize_t got;
  do {
    got = ::pread(f.fd, b, 4, end - 4);
  } while (got < 0 && errno == EINTR);
  if (got != 4) return false;
  // Assembled byte by byte, so the result does not depend on the machine's byte order. Each byte
  // is widened first because shifting a plain int by 24 could reach the sign bit.
  const std::uint32_t mark = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                             std::uint32_t(b[3]) << 24;
  return mark == SelfViewerTrailer::GedcomMark;
}

WTempFile ExpandEmbeddedGedcom(const std::filesystem::path& selfViewingFile,
                               const SelfViewerTrailer& trailer) {
  WFd self{OpenRegularFileForReading(selfViewingFile)};
  if (self.fd < 0) throw EEmbeddedGedcomError("Error: Cannot read the Self-Viewing file " + selfViewingFile.string());
  struct stat st {};
  if (::fstat(self.fd, &st) != 0) throw EEmbeddedGedcomError("Error: Cannot read the Self-Viewing file " + selfViewingFile.string());
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  // Added in 64 bits so a large offset cannot wrap. The check also keeps the unsigned length
  // passed to CopyFileRange from going below zero.
  if (size < std::uint64_t(trailer.ArchiveOffset) + SelfViewerTrailer::Size)
    throw EEmbeddedGedcomError(std::string(kDamaged) + ".");

  // Both files are held from the moment they exist, so no other instance
  // sweeps them as stale; a shared lock lets the expander and the reader
  // open them again by name. Leaving by an exception deletes both.
  WTempFile archive;
  WTempFile gedcom;
  try {
    archive = WTempFile::Create({}, WTempLock::Shared);
    gedcom = WTempFile::Create({}, WTempLock::Shared);
  } catch (const ETempFileError& e) {
    throw ETempCopyError(std::string("Error: Cannot create a temporary file: ") + e.what());
  }
  int writeError = 0;
  // The trailer is left out of the copy because ExpandFile requires the blocks to fill the archive
  // exactly. In a 5000-byte file with the archive at 3000, the copy is 2000 bytes less the
  // trailer.
  if (!CopyFileRange(self.fd, trailer.ArchiveOffset, archive.Path().string(),
                     size - trailer.ArchiveOffset - SelfViewerTrailer::Size, &writeError)) {
    // A nonzero writeError is blamed on the temporary folder, anything else on the self-viewing
    // file.
    if (writeError != 0) throw CannotWriteCopy(archive.Path(), writeError);
    throw EEmbeddedGedcomError("Error: Cannot copy the GEDCOM file out of the Self-Viewing file.");
  }
  try {
    TExpander expander;
    expander.ExpandFile(archive.Path().string(), gedcom.Path().string(), trailer.BlockCount);
  } catch (const EStreamWriteError& e) {
    // Only the expanded copy is written: the file itself is not at fault.
    throw CannotWriteCopy(gedcom.Path(), e.Error);
  } catch (const EQMError& e) {
    throw EEmbeddedGedcomError(std::string(kDamaged) + ": " + e.what());
  }
  // Reached only after a complete expansion; the expanded file leaves with its lock still held.
  archive.Remove();
  return gedcom;
}

std::string FormatTrailerDate(double created, bool shortDay) {
  static const char* const kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // A value that is not finite or lies outside the limits becomes day 0, shown as "Saturday, Dec
  // 30, 1899, 12:00 AM".
  if (!std::isfinite(created) || created < -657434 || created > 2958465) created = 0;
  // Whole minutes, rounded the way a clock shows them.
  const auto minutes = static_cast<std::int64_t>(std::floor(created * 1440.0 + 0.5 / 60.0));
  // Rounds down for times before day 0 as well: minute -1 gives day -1 and minute 1439, which is
  // 11:59 PM. Plain division would give day 0 and a negative minute.
  std::int64_t days = minutes >= 0 ? minutes / 1440 : (minutes - 1439) / 1440;
  const int minuteOfDay = static_cast<int>(minutes - days * 1440);
  // 30 December 1899 was a Saturday; the civil date from days since 1970.
  const int weekday = static_cast<int>(((days + 6) % 7 + 7) % 7);
  // Counts days from 1 March of year 0, so a leap day falls at the end of its year; 146097 days
  // make one 400-year era. Day 37162 gives z 731061, era 5 and doe 576.
  std::int64_t z = days - 25569 + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The divisions take out the leap days before dividing by 365. For doe 576 this gives yoe 1, doy
  // 211 and mp 6, hence 28 September 2001.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March as 0, so 10 and 11 are January and February, which belong to the
  // next calendar year; the line below adds that year.
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  const int hour24 = minuteOfDay / 60;
  // Hours 0 and 12 both show as 12; 13 shows as 1.
  const int hour12 = hour24 % 12 == 0 ? 12 : hour24 % 12;
  std::string dayName = kDays[weekday];
  if (shortDay) dayName = dayName.substr(0, 3);
  char text[96];
  std::snprintf(text, sizeof text, "%s, %s %d, %lld, %02d:%02d %s", dayName.c_str(), kMonths[month - 1], day,
                static_cast<long long>(year), hour12, minuteOfDay % 60, hour24 < 12 ? "AM" : "PM");
  return text;
}
