#include "output/selfview/qm_make_se.h"

#include <cerrno>
#include <cstring>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/collection.h"
#include "model/host.h"
#include "model/text_utils.h"
#include "model/text_utils.h"
#include "output/compress/res_compress.h"
#include "platform/fd_io.h"
#include "platform/file_change_watch.h"
#include "platform/temp_files.h"
#include "platform/user_file.h"

namespace {

void Say(const WSelfViewerReport& report, const std::string& line) {
  if (report.AddLine) report.AddLine(line);
  Host().PumpMessages();
}

// Days from 30 December 1899 to 1 January 1970.
constexpr double kUnixEpochDays = 25569.0;

} // namespace

WQMMakeSE::WQMMakeSE() : Clock(&WQMMakeSE::NowAsDateTime) {}

double WQMMakeSE::NowAsDateTime() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  localtime_r(&secs, &local);
  const double localMs = static_cast<double>(ms) + static_cast<double>(local.tm_gmtoff) * 1000.0;
  return kUnixEpochDays + localMs / 86400000.0;
}

void WQMMakeSE::SetSenderInfo(const std::string& fileName, const std::string& title,
                              const std::string& name, const std::string& email,
                              const std::string& address1, const std::string& address2,
                              const std::string& webSite, const std::string& phone,
                              const std::string& message) {
  using T = SelfViewerTrailer;
  // The fields hold UTF-8, cut only between characters: a text given in
  // another encoding (a command line in Latin-1) has each byte that is not
  // UTF-8 stored as U+FFFD, so that no field holds a broken sequence.
  const auto fit = [](const std::string& text, std::size_t size) { return FitTrailerText(Utf8ToAnsi(text), size); };
  Trailer.FileName = fit(fileName, T::FileNameSize);
  Trailer.Title = fit(title, T::TitleSize);
  Trailer.SenderName = fit(name, T::SenderNameSize);
  Trailer.Email = fit(email, T::EmailSize);
  Trailer.Address1 = fit(address1, T::Address1Size);
  Trailer.Address2 = fit(address2, T::Address2Size);
  Trailer.WebSite = fit(webSite, T::WebSiteSize);
  Trailer.Phone = fit(phone, T::PhoneSize);
  Trailer.Message = fit(message, T::MessageSize);
}

void WQMMakeSE::SetViewOptions(std::int32_t firstIndividual, bool allowExtract) {
  Trailer.FirstIndividual = firstIndividual;
  Trailer.AllowExtract = allowExtract ? 1 : 0;
}

bool WQMMakeSE::AppendFileData(const std::string& path, std::string& why) {
  std::string reason;
  const int in = OpenRegularFileForReading(path, &reason);
  if (in < 0) {
    why = path + ": " + reason;
    return false;
  }
  std::uint8_t buffer[1024];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = path + ": " + std::strerror(errno);
      ok = false;
    }
    if (got <= 0) break;
    if (!WriteAllToFd(Output, buffer, static_cast<std::size_t>(got))) {
      // The output is the file the message names.
      why = std::strerror(errno);
      ok = false;
      break;
    }
  }
  ::close(in);
  return ok;
}

bool WQMMakeSE::SourceChangedSince(const struct stat& before) const {
  struct stat after {};
  if (::stat(SourceFile.c_str(), &after) != 0) return true;
  if (after.st_dev != before.st_dev || after.st_ino != before.st_ino || after.st_size != before.st_size ||
      after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
    return true;
  // Every byte of it was read: a block for each 614,400 bytes begun.
  return Trailer.BlockCount != WRESCompress::EstimateBlocks(static_cast<std::uint64_t>(before.st_size));
}

bool WQMMakeSE::CompressToFile(const WSelfViewerReport& report, const std::string& sourcePath,
                               const std::string& archivePath, std::string& why) {
  WRESCompress compress;
  return compress.CompressFile([&report](const std::string& line) { Say(report, line); }, sourcePath,
                               Trailer.BlockCount, archivePath, &why);
}

void WQMMakeSE::CloseOutput() {
  // The descriptor belongs to the save in progress, which closes it.
  Output = -1;
}

bool WQMMakeSE::Fail(const WSelfViewerReport& report, const std::string& why) {
  CloseOutput();
  if (report.ShowErrorBox)
    report.ShowErrorBox("Error creating Self-Viewing GEDCOM.\rCan not create the file " + OutputFile +
                        (why.empty() ? std::string() : "\r" + why));
  return false;
}

bool WQMMakeSE::BuildSelfViewer(const WSelfViewerReport& report) {
  CloseOutput();
  if (OutputFile.empty() || SourceFile.empty() || StubFile.empty()) {
    Say(report, "Error Creating: " + OutputFile);
    Say(report, "Please review your options for the Self-Viewing GEDCOM file name");
    return Fail(report);
  }
  // The result is a program for the user, saved as every file for the user
  // is: written beside its name and renamed into place once whole (a failed
  // build leaves nothing, and an earlier file of that name as it was),
  // never over the family file or the stub it is made from, and runnable
  // by its owner whatever the umask.
  WUserFileSave save(OutputFile, {SourceFile, StubFile}, true);
  const std::string refused = save.Open();
  if (!refused.empty()) {
    Say(report, "Error Creating: " + OutputFile);
    return Fail(report, refused);
  }
  Output = save.Fd();
  Say(report, "Creating: " + OutputFile);

  std::string why;
  if (!AppendFileData(StubFile, why)) return Fail(report, why);
  const off_t archiveOffset = ::lseek(Output, 0, SEEK_CUR);
  if (archiveOffset < 0) return Fail(report, std::strerror(errno));
  if (archiveOffset > off_t(0xFFFFFFFFu)) return Fail(report, StubFile + " is too large");
  Trailer.ArchiveOffset = static_cast<std::uint32_t>(archiveOffset);

  Say(report, "Compressing: " + SourceFile);
  // The source as it stands before it is read: one of another size, time
  // or file after the reading was cut or rewritten while it was read, and
  // the system's notice of a write for one rewritten as it was, in the
  // same tick of the file system's clock.
  WFileChangeWatch watch;
  (void)watch.WatchPath(SourceFile);
  struct stat before {};
  const bool sourceSeen = ::stat(SourceFile.c_str(), &before) == 0;
  WTempFile archive;
  try {
    archive = WTempFile::Create();
  } catch (const EQMError& e) {
    Say(report, std::string("Error Compressing: ") + e.what());
    return Fail(report);
  }
  // A failed compression ends the build: a file without its archive would
  // only be refused by the viewer.
  if (!CompressToFile(report, SourceFile, archive.Path().string(), why)) {
    archive.Remove();
    return Fail(report, why);
  }
  if (sourceSeen && (watch.Changed() || SourceChangedSince(before))) {
    archive.Remove();
    Say(report, "Error Compressing: " + SourceFile);
    return Fail(report, FileChangedText(SourceFile));
  }
  const bool appended = AppendFileData(archive.Path().string(), why);
  archive.Remove();
  if (!appended) return Fail(report, why);

  Trailer.Mark = SelfViewerTrailer::GedcomMark;
  Trailer.Created = Clock ? Clock() : NowAsDateTime();
  const auto bytes = Trailer.Encode();
  if (!WriteAllToFd(Output, bytes.data(), bytes.size())) return Fail(report, std::strerror(errno));

  struct stat st {};
  const bool measured = ::fstat(Output, &st) == 0;
  const std::string unmeasured = measured ? std::string() : std::strerror(errno);
  Output = -1;
  const std::string committed = save.Commit();
  if (!committed.empty() || !measured) return Fail(report, committed.empty() ? unmeasured : committed);
  Say(report, "Finished: file size = " + FormatThousands(static_cast<std::int64_t>(st.st_size)) +
                  " bytes");
  return true;
}
