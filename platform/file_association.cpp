#include "platform/file_association.h"

#include "platform/desktop_association.h"
#include "platform/errors.h"
#include "platform/registry_store.h"

namespace {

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

WAssociationOutcome RegisterGedcomAssociation(WRegistryStore& store, const std::filesystem::path& programFolder,
                                              const std::function<WAssociationAnswer()>& ask) {
  WAssociationOutcome outcome;
  try {
    if (store.ReadString(WRegRoot::ClassesRoot, kGedExtensionKey) != kGedFileType) {
      outcome.Asked = true;
      outcome.Answer = ask ? ask() : WAssociationAnswer::Cancel;
      if (outcome.Answer == WAssociationAnswer::No) {
        outcome.StopChecking = true;
        return outcome;
      }
      if (outcome.Answer == WAssociationAnswer::Cancel) return outcome;
      store.WriteString(WRegRoot::ClassesRoot, kGedExtensionKey, "", kGedFileType);
      MakeViewerDefaultForGedcom();
    }
    // Nobody on this system writes the install path: the program's own
    // folder stands in for it.
    std::filesystem::path folder = store.ReadString(WRegRoot::LocalMachine, kInstallKey, "InstallPath");
    if (folder.empty()) folder = programFolder;
    if (folder.empty()) return outcome;
    const std::string command = AssociationOpenCommand(folder);
    store.WriteString(WRegRoot::ClassesRoot, kOpenCommandKey, "", command);
    store.WriteString(WRegRoot::ClassesRoot, kDefaultIconKey, "", AssociationIcon(folder));
    if (store.KeyExists(WRegRoot::ClassesRoot, kPafOpenCommandKey))
      store.WriteString(WRegRoot::ClassesRoot, kPafVerbCommandKey, "", command);
    InstallViewerDesktopEntry(ProgramPath(folder));
  } catch (const std::exception& e) {
    outcome.Error = e.what();
  }
  return outcome;
}

std::vector<std::string> RemoveGedcomAssociation(WRegistryStore& store) {
  std::vector<std::string> done;
  if (store.ReadString(WRegRoot::ClassesRoot, kGedExtensionKey) == kGedFileType) {
    store.WriteString(WRegRoot::ClassesRoot, kGedExtensionKey, "", "");
    done.push_back("Emptied the file type of .ged (it named " + std::string(kGedFileType) + ")");
  }
  if (store.DeleteKey(WRegRoot::ClassesRoot, kPafVerbKey))
    done.push_back("Removed the \"View with Quillomar\" command of PAF files");
  for (std::string& line : RemoveViewerDesktopAssociation()) done.push_back(std::move(line));
  return done;
}
