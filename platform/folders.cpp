/*
 * Asks stat, which follows links, whether a path is a folder and which names in a folder are
 * folders or regular files.
 */
#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<WFolderEntry> FolderEntries(const std::string& folder) {
  std::vector<WFolderEntry> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st {};
    // readdir gives bare names, hence the prefix; one that vanished since, or a link to nothing,
    // fails here.
    if (::stat((prefix + name).c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) entries.push_back({name, S_ISDIR(st.st_mode)});
  }
  ::closedir(dir);
  return entries;
}
