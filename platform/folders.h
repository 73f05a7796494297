#pragma once
// Folders by their names' own bytes, whatever those are: a name need not be
// UTF-8 (a Latin-1 "d\xe9p\xf4t" copied from an old disk).
#include <string>
#include <vector>

// True when `path` names a folder (a link to one counts).
bool IsFolder(const std::string& path);

struct WFolderEntry {
  std::string Name; // its bytes
  bool Folder = false; // a folder, or a link to one
};
// The folders and regular files in `folder` (links followed), in no order;
// hidden ones (a name starting with '.') are left out, and so is anything
// else (devices, sockets, broken links). Empty when it cannot be read.
std::vector<WFolderEntry> FolderEntries(const std::string& folder);
