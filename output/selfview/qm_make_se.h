#pragma once
// Builds a self-viewing file: a copy of the viewer stub, the GEDCOM file's
// archive, and the trailer with the sender's details and viewing options.
#include <cstdint>
#include <functional>
#include <string>
#include <sys/stat.h>

#include "output/compress/self_viewer_trailer.h"

// Where the builder's progress goes: lines for the results list, and the
// error box shown when the build fails.
struct WSelfViewerReport {
  std::function<void(const std::string& line)> AddLine;
  std::function<void(const std::string& text)> ShowErrorBox;
};

class WQMMakeSE {
public:
  WQMMakeSE();

  void SetSenderInfo(const std::string& fileName, const std::string& title,
                     const std::string& name, const std::string& email,
                     const std::string& address1, const std::string& address2,
                     const std::string& webSite, const std::string& phone,
                     const std::string& message);
  void SetViewOptions(std::int32_t firstIndividual, bool allowExtract);
  void SetSourceFile(const std::string& path) { SourceFile = path; }
  void SetOutputFile(const std::string& path) { OutputFile = path; }
  void SetStubFile(const std::string& path) { StubFile = path; }
  // The creation time written into the trailer (days since 30 December
  // 1899); the default reads the local clock.
  void SetClock(std::function<double()> clock) { Clock = std::move(clock); }

  // True when the file was built; every step is reported through report.
  bool BuildSelfViewer(const WSelfViewerReport& report);

  // The trailer as filled by the setters and completed by the last build.
  const SelfViewerTrailer& GetTrailer() const { return Trailer; }

  // The local time now as days since 30 December 1899.
  static double NowAsDateTime();

private:
  // False when the file cannot be opened or read, or a write fails; `why`
  // then gives the system's reason (with the file's name when the file
  // appended is at fault).
  bool AppendFileData(const std::string& path, std::string& why);
  // Whether the source, as `before` found it ahead of its compression, was
  // cut, rewritten or replaced while it was read, or not read whole.
  bool SourceChangedSince(const struct stat& before) const;
  // False when the compression failed; why then gives its reason.
  bool CompressToFile(const WSelfViewerReport& report, const std::string& sourcePath,
                      const std::string& archivePath, std::string& why);
  // Shows the error box, with why on a line of its own when known.
  bool Fail(const WSelfViewerReport& report, const std::string& why = {});
  void CloseOutput();

  SelfViewerTrailer Trailer;
  int Output = -1;
  std::string OutputFile;
  std::string SourceFile;
  std::string StubFile;
  std::function<double()> Clock;
};
