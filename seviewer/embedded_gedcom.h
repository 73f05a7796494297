#pragma once
// The GEDCOM file a self-viewing file carries behind the viewer stub: the
// check of the stub's own file, and the expansion of its archive into a
// temporary file that the viewer opens.
#include <filesystem>
#include <string>

#include "output/compress/self_viewer_trailer.h"
#include "platform/errors.h"
#include "platform/temp_files.h"

// The running program's own file ("/proc/self/exe"), unless a test named
// another with SetSelfExecutablePath.
std::filesystem::path SelfExecutablePath();
// Replaces the file SelfExecutablePath answers; empty restores it.
void SetSelfExecutablePath(const std::filesystem::path& path);
// The program's own file name without its folder, as the user sees it.
std::string SelfExecutableName();

// True when the file's last four bytes are the GEDCOM mark 0xDEADBEEF
// (little-endian); false also when it cannot be opened or read.
bool EndsWithGedcomMark(const std::filesystem::path& path);

// The carried GEDCOM file could not be taken out of the self-viewing file:
// the message says why, for the user.
class EEmbeddedGedcomError : public EQMError {
public:
  using EQMError::EQMError;
};
// The file is sound but its copy could not be written (a full temporary
// folder): the recipient can mend that, not the sender.
class ETempCopyError : public EEmbeddedGedcomError {
public:
  using EEmbeddedGedcomError::EEmbeddedGedcomError;
};

// Copies the archive that the (already checked) trailer points at out of
// the file into one temporary file, expands it into a second and deletes the
// first. Answers the second, held (shared lock) until the caller lets it go;
// on every failure both files are gone and EEmbeddedGedcomError says why.
WTempFile ExpandEmbeddedGedcom(const std::filesystem::path& selfViewingFile,
                               const SelfViewerTrailer& trailer);

// A trailer's creation time (days since 30 December 1899) as
// "Friday, Sep 28, 2001, 01:07 PM"; with shortDay "Fri, Sep 28, ...".
std::string FormatTrailerDate(double created, bool shortDay);
