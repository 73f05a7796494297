/*
 * Ties GEDCOM files to one copy of the viewer, in the registry store and on the desktop, and takes
 * that tie away again. The ".ged" value decides the path: while it names another type, the user is
 * asked first, and otherwise the commands are brought up to date without a question. Commands are
 * built from a program's folder and parsed back to learn which copy holds the association, so the
 * quoting must match on both sides.
 */
#include "platform/file_association.h"

#include "platform/desktop_association.h"
#include "platform/errors.h"
#include "platform/install_layout.h"
#include "platform/registry_store.h"

namespace {

// A program of an installed copy that can still start.
bool IsInstalledProgram(const std::filesystem::path& program) {
  // The error code keeps a missing or unreadable path from throwing; it just counts as not
  // installed.
  std::error_code ec;
  return !program.empty() && std::filesystem::is_regular_file(program, ec) &&
         IsInstalledProgramFolder(program.parent_path());
}

// Trailing slashes go first, so "/opt/q/bin/" and "/opt/q/bin" give the same command text.
std::string ProgramPath(const std::filesystem::path& folder) {
  std::string path = folder.string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + "/" + kViewerProgramName;
}

} // namespace

std::string AssociationOpenCommand(const std::filesystem::path& folder) {
  return "\"" + ProgramPath(folder) + "\" \"%1\"";
}

std::string AssociationIcon(const std::filesystem::path& folder) { return "\"" + ProgramPath(folder) + ",1\""; }

// From "/opt/q/bin/quillomar" "%1" this takes /opt/q/bin/quillomar. An unquoted command or a
// missing closing quote gives an empty path, which IsInstalledProgram rejects.
std::filesystem::path AssociationCommandProgram(const std::string& command) {
  if (command.size() < 2 || command[0] != '"') return {};
  const size_t end = command.find('"', 1);
  return end == std::string::npos ? std::filesystem::path() : std::filesystem::path(command.substr(1, end - 1));
}

WViewerCopy ViewerCopyIn(const std::filesystem::path& programFolder) {
  WViewerCopy copy;
  copy.Installed = IsInstalledProgramFolder(programFolder);
  copy.Program = ProgramPath(programFolder);
  copy.Icon = ProgramIconPath(programFolder);
  return copy;
}

WAssociationOutcome RegisterGedcomAssociation(WRegistryStore& store, const WViewerCopy& self,
                                              const std::function<WAssociationAnswer()>& ask) {
  WAssociationOutcome outcome;
  try {
    // True only after a Yes in this very call.
    bool agreed = false;
    if (store.ReadString(WRegRoot::ClassesRoot, kGedExtensionKey) != kGedFileType) {
      // The desktop already opens GEDCOM files here (the package's entry
      // as the system's default, say): there is nothing to ask.
      if (DesktopOpensGedcomWithViewer()) return outcome;
      outcome.Asked = true;
      // With no way to ask, the answer is Cancel: nothing is written and StopChecking stays false.
      outcome.Answer = ask ? ask() : WAssociationAnswer::Cancel;
      if (outcome.Answer == WAssociationAnswer::No) {
        outcome.StopChecking = true;
        return outcome;
      }
      if (outcome.Answer == WAssociationAnswer::Cancel) return outcome;
      store.WriteString(WRegRoot::ClassesRoot, kGedExtensionKey, "", kGedFileType);
      agreed = true;
    }
    const bool packaged = !PackageDesktopEntryPath().empty();
    if (!self.Installed) {
      const std::filesystem::path registered =
          AssociationCommandProgram(store.ReadString(WRegRoot::ClassesRoot, kOpenCommandKey));
      if (packaged || IsInstalledProgram(registered)) {
        // The association stays with the installed copy.
        if (agreed) MakeViewerDefaultForGedcom(packaged ? kPackageDesktopFile : kViewerDesktopFile);
        return outcome;
      }
    }
    if (self.Program.empty()) return outcome;
    const std::string command = AssociationOpenCommand(self.Program.parent_path());
    store.WriteString(WRegRoot::ClassesRoot, kOpenCommandKey, "", command);
    store.WriteString(WRegRoot::ClassesRoot, kDefaultIconKey, "", AssociationIcon(self.Program.parent_path()));
    // The verb is added only beside an existing open command, so no PAF key appears where that
    // program is not registered.
    if (store.KeyExists(WRegRoot::ClassesRoot, kPafOpenCommandKey))
      store.WriteString(WRegRoot::ClassesRoot, kPafVerbCommandKey, "", command);
    if (self.Installed && packaged) {
      // The package's entry stands for this copy; one that a build tree
      // made the default before gives way to it.
      if (agreed || GedcomDefaultApplication() == kViewerDesktopFile) MakeViewerDefaultForGedcom(kPackageDesktopFile);
      return outcome;
    }
    // Reached by a build tree that found no installed copy to yield to, or by an installed copy
    // without a package entry.
    InstallViewerDesktopEntry(self.Program, self.Icon);
    if (agreed) MakeViewerDefaultForGedcom();
  } catch (const std::exception& e) {
    // Values written before the failure stay; nothing is rolled back.
    outcome.Error = e.what();
  }
  return outcome;
}

std::vector<std::string> RemoveGedcomAssociation(WRegistryStore& store) {
  std::vector<std::string> done;
  if (store.ReadString(WRegRoot::ClassesRoot, kGedExtensionKey) == kGedFileType) {
    // The value is emptied, not the key deleted, and no longer equals the file type, so a later
    // registration takes the asking path again.
    store.WriteString(WRegRoot::ClassesRoot, kGedExtensionKey, "", "");
    done.push_back("Emptied the file type of .ged (it named " + std::string(kGedFileType) + ")");
  }
  if (store.DeleteKey(WRegRoot::ClassesRoot, kPafVerbKey))
    done.push_back("Removed the \"View with Quillomar\" command of PAF files");
  for (std::string& line : RemoveViewerDesktopAssociation()) done.push_back(std::move(line));
  for (std::string& line : TakeViewerOffDesktopTypes()) done.push_back(std::move(line));
  return done;
}
