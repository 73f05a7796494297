#pragma once
// The desktop's side of the GEDCOM association on Linux: a desktop entry
// for the viewer and a MIME type for "*.ged" in the user's data folder, and
// the viewer as the default for that type in the user's mimeapps.list, so
// that a file manager opens a double-clicked ".ged" file in Quillomar.
// Every change keeps what other programs wrote; helper programs (the MIME
// and desktop database updaters) run with argument lists when installed.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/errors.h"

class EDesktopAssociationError : public EQMError {
public:
  using EQMError::EQMError;
};

inline constexpr const char* kGedcomMimeType = "application/x-gedcom";
inline constexpr const char* kPafMimeType = "application/x-paf";
// The desktop entry a copy run from a build tree (or from a prefix the
// desktop does not search) writes for itself in the user's data folder.
inline constexpr const char* kViewerDesktopFile = "quillomar.desktop";
// The entry the package installs in a system data folder.
inline constexpr const char* kPackageDesktopFile = "example.tarnwick.Quillomar.desktop";

// $XDG_DATA_HOME/applications/quillomar.desktop
std::filesystem::path ViewerDesktopEntryPath();
// $XDG_DATA_HOME/mime/packages/quillomar.xml
std::filesystem::path ViewerMimePackagePath();
// $XDG_CONFIG_HOME/mimeapps.list
std::filesystem::path UserMimeAppsPath();
// The package's desktop entry in the first folder of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share) that holds one; empty when no
// package is installed where the desktop looks.
std::filesystem::path PackageDesktopEntryPath();

// The Exec value that starts `program` with one file: the path as it
// stands, or in double quotes with the desktop entry's escapes when it holds
// a character the format reserves; then " %f".
std::string DesktopExecLine(const std::filesystem::path& program);

// The program a desktop entry's Exec line starts (the inverse of
// DesktopExecLine); empty when the line names none.
std::filesystem::path DesktopExecProgram(std::string_view exec);
// The program the user's own desktop entry starts; empty without one.
std::filesystem::path ViewerDesktopEntryProgram();

// Writes the desktop entry (starting `program`, showing `icon` when there is
// one) and the MIME package of the types the system lacks, and refreshes
// the desktop's caches. Raises EDesktopAssociationError when a file cannot
// be written.
void InstallViewerDesktopEntry(const std::filesystem::path& program, const std::filesystem::path& icon = {});
// Makes `desktop` (the user's own entry unless told) the first default
// application for GEDCOM files in the user's mimeapps.list; applications
// listed there before follow it.
void MakeViewerDefaultForGedcom(std::string_view desktop = kViewerDesktopFile);
// The first default application for GEDCOM files in mimeapps.list; empty
// when there is none.
std::string GedcomDefaultApplication();

// Undoes the default: the viewer (its own entry and the package's) leaves
// the default list (the others stay, in order). The desktop entry and the
// MIME package stay, as the file type and its open command stay in the
// registry store: the viewer can still be chosen for a file by hand; only
// an entry whose program no longer exists is removed. Answers a line for
// each thing it changed; raises EDesktopAssociationError on failure.
std::vector<std::string> RemoveViewerDesktopAssociation();

// The application the desktop opens files of `mimeType` with, found as the
// freedesktop lookup finds it: the first installed default of the
// association lists ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS, then the data
// folders' applications/, each the current desktop's list before the
// common one), then the defaults.list and mimeinfo.cache of the data
// folders, then any entry naming the type; an application a list takes off
// the type ([Removed Associations]) does not count there or in any list
// after it. Empty when none.
std::string DesktopDefaultApplication(std::string_view mimeType);
// Whether that answer for GEDCOM files is the viewer (its own entry or the
// package's).
bool DesktopOpensGedcomWithViewer();
// dislink's emptying of the file types on the desktop: the user's
// mimeapps.list takes the viewer's entries that the desktop has off GEDCOM
// and PAF files ([Removed Associations]); other programs' entries are not
// touched. Answers a line for each change.
std::vector<std::string> TakeViewerOffDesktopTypes();
// Takes that removal back (MakeViewerDefaultForGedcom does it first).
void GiveViewerDesktopTypesBack();

// The items of `mimeType`'s entry in `group` of a mimeapps.list text.
std::vector<std::string> MimeAppsListed(std::string_view text, std::string_view group, std::string_view mimeType);
// The text with `desktop` added at the end of that entry (the entry and the
// group are added when missing); `changed` tells whether it was not there.
std::string MimeAppsWithListed(std::string_view text, std::string_view group, std::string_view mimeType,
                               std::string_view desktop, bool& changed);
// The text with `desktop` taken out of that entry.
std::string MimeAppsWithoutListed(std::string_view text, std::string_view group, std::string_view mimeType,
                                  std::string_view desktop, bool& changed);

// The mimeapps.list text with `desktop` first in the [Default Applications]
// list of `mimeType` (the section and entry are added when missing); every
// other line is kept as it stands.
std::string MimeAppsWithDefault(std::string_view text, std::string_view mimeType, std::string_view desktop);
// The first application of that list; empty when there is none.
std::string MimeAppsFirstDefault(std::string_view text, std::string_view mimeType);
// The text with `desktop` taken out of that list (the entry goes when
// nothing is left in it); `changed` tells whether anything was removed.
std::string MimeAppsWithoutDefault(std::string_view text, std::string_view mimeType, std::string_view desktop,
                                   bool& changed);
