#include "output/selfview/qm_make_se.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/host.h"
#include "model/text_utils.h"
#include "output/compress/res_compress.h"
#include "platform/fd_io.h"
#include "platform/temp_files.h"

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
  Trailer.FileName = FitTrailerText(fileName, T::FileNameSize);
  Trailer.Title = FitTrailerText(title, T::TitleSize);
  Trailer.SenderName = FitTrailerText(name, T::SenderNameSize);
  Trailer.Email = FitTrailerText(email, T::EmailSize);
  Trailer.Address1 = FitTrailerText(address1, T::Address1Size);
  Trailer.Address2 = FitTrailerText(address2, T::Address2Size);
  Trailer.WebSite = FitTrailerText(webSite, T::WebSiteSize);
  Trailer.Phone = FitTrailerText(phone, T::PhoneSize);
  Trailer.Message = FitTrailerText(message, T::MessageSize);
}

void WQMMakeSE::SetViewOptions(std::int32_t firstIndividual, bool allowExtract) {
  Trailer.FirstIndividual = firstIndividual;
  Trailer.AllowExtract = allowExtract ? 1 : 0;
}

bool WQMMakeSE::AppendFileData(const std::string& path) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::uint8_t buffer[1024];
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    if (!WriteAllToFd(Output, buffer, static_cast<std::size_t>(got))) {
      ok = false;
      break;
    }
  }
  ::close(in);
  return ok;
}

bool WQMMakeSE::CompressToFile(const WSelfViewerReport& report, const std::string& sourcePath,
                               const std::string& archivePath) {
  WRESCompress compress;
  return compress.CompressFile(
      [&report](const std::string& line) { Say(report, line); }, sourcePath, Trailer.BlockCount,
      archivePath);
}

void WQMMakeSE::CloseOutput() {
  if (Output >= 0) ::close(Output);
  Output = -1;
}

bool WQMMakeSE::Fail(const WSelfViewerReport& report) {
  CloseOutput();
  if (report.ShowErrorBox)
    report.ShowErrorBox("Error creating Self-Viewing GEDCOM.\rCan not create the file " + OutputFile);
  return false;
}

bool WQMMakeSE::BuildSelfViewer(const WSelfViewerReport& report) {
  CloseOutput();
  if (OutputFile.empty() || SourceFile.empty() || StubFile.empty()) {
    Say(report, "Error Creating: " + OutputFile);
    Say(report, "Please review your options for the Self-Viewing GEDCOM file name");
    return Fail(report);
  }
  // The result is a program: it is made executable whatever the umask.
  Output = ::open(OutputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0755);
  if (Output < 0 || ::fchmod(Output, 0755) != 0) {
    Say(report, "Error Creating: " + OutputFile);
    return Fail(report);
  }
  Say(report, "Creating: " + OutputFile);

  if (!AppendFileData(StubFile)) return Fail(report);
  const off_t archiveOffset = ::lseek(Output, 0, SEEK_CUR);
  if (archiveOffset < 0 || archiveOffset > off_t(0xFFFFFFFFu)) return Fail(report);
  Trailer.ArchiveOffset = static_cast<std::uint32_t>(archiveOffset);

  Say(report, "Compressing: " + SourceFile);
  WTempFile archive;
  try {
    archive = WTempFile::Create();
  } catch (const EQMError& e) {
    Say(report, std::string("Error Compressing: ") + e.what());
    return Fail(report);
  }
  // A failed compression ends the build: a file without its archive would
  // only be refused by the viewer.
  if (!CompressToFile(report, SourceFile, archive.Path().string())) {
    archive.Remove();
    return Fail(report);
  }
  const bool appended = AppendFileData(archive.Path().string());
  archive.Remove();
  if (!appended) return Fail(report);

  Trailer.Mark = SelfViewerTrailer::GedcomMark;
  Trailer.Created = Clock ? Clock() : NowAsDateTime();
  const auto bytes = Trailer.Encode();
  if (!WriteAllToFd(Output, bytes.data(), bytes.size())) return Fail(report);

  struct stat st {};
  const bool measured = ::fstat(Output, &st) == 0;
  const int rc = ::close(Output);
  Output = -1;
  if (rc != 0 || !measured) return Fail(report);
  Say(report, "Finished: file size = " + FormatThousands(static_cast<std::int64_t>(st.st_size)) +
                  " bytes");
  return true;
}
