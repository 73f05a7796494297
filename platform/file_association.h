#pragma once
// The GEDCOM file association: the keys the viewer writes to the registry
// store when the user agrees to make it the GEDCOM viewer (and keeps
// pointing at its installed copy at every start), the same association on
// the Linux desktop, and the removal that dislink runs.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class WRegistryStore;

// Key paths and values, as the registry holds them.
inline constexpr const char* kGedExtensionKey = "\\.ged";
inline constexpr const char* kGedFileType = "Quillomar.GED";
inline constexpr const char* kOpenCommandKey = "\\Quillomar.GED\\Shell\\Open\\command";
inline constexpr const char* kDefaultIconKey = "\\Quillomar.GED\\DefaultIcon";
inline constexpr const char* kPafOpenCommandKey = "\\PersonalAncestralFile\\Shell\\Open\\command";
inline constexpr const char* kPafVerbKey = "\\PersonalAncestralFile\\Shell\\View with Quillomar";
inline constexpr const char* kPafVerbCommandKey = "\\PersonalAncestralFile\\Shell\\View with Quillomar\\command";
// The viewer program's file name in its folder.
inline constexpr const char* kViewerProgramName = "quillomar";

enum class WAssociationAnswer { Yes, No, Cancel };

struct WAssociationOutcome {
  bool Asked = false;
  WAssociationAnswer Answer = WAssociationAnswer::Cancel;
  // The user answered No: the check is switched off.
  bool StopChecking = false;
  // A write that failed, with the reason (empty when everything was written).
  std::string Error;
};

// "\"<folder>/quillomar\" \"%1\"" and "\"<folder>/quillomar,1\"".
std::string AssociationOpenCommand(const std::filesystem::path& folder);
std::string AssociationIcon(const std::filesystem::path& folder);
// The program the open command starts (its first, quoted, word).
std::filesystem::path AssociationCommandProgram(const std::string& command);

// The copy of the viewer that runs the check.
struct WViewerCopy {
  // Its program: <prefix>/bin/quillomar installed, or beside the other
  // programs in a build tree.
  std::filesystem::path Program;
  // An installed tree (the install path is its prefix) rather than a build
  // tree.
  bool Installed = false;
  // Its icon, for a desktop entry of its own.
  std::filesystem::path Icon;
};
// The copy whose programs are in that folder.
WViewerCopy ViewerCopyIn(const std::filesystem::path& programFolder);

// The check the main window runs at creation while it is switched on: asks
// (through `ask`) unless ".ged" already names Quillomar's file type; on Yes
// writes ".ged" and makes the viewer the desktop's default; then, while
// associated, rewrites the open command, the icon and the PAF verb (when
// the PAF program is registered) to start `self`, and gives the desktop an
// entry for it:
// - an installed copy whose package entry the desktop finds makes that
//   entry the default and writes no entry of its own;
// - a build tree leaves an association that belongs to an installed copy
//   (the package's entry, or commands naming an installed program that
//   exists) as it is: a Yes only makes that copy's entry the default;
// - otherwise the copy writes its own desktop entry.
// Never raises: a failed write ends the check with its reason in Error.
WAssociationOutcome RegisterGedcomAssociation(WRegistryStore& store, const WViewerCopy& self,
                                              const std::function<WAssociationAnswer()>& ask);

// What dislink undoes: ".ged" is emptied when it names Quillomar's file
// type, the PAF verb is deleted, and the viewer stops being the desktop's
// default for GEDCOM files. The file type, its open command and icon, the
// desktop entry and the MIME package stay (the entry only while its program
// exists); other programs' entries are kept.
// Answers a line for each change; raises EQMError when one fails.
std::vector<std::string> RemoveGedcomAssociation(WRegistryStore& store);
