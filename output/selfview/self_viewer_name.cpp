/*
 * Puts together the path of a built self-viewing file by joining strings, without touching the
 * disk.
 */
#include "output/selfview/self_viewer_name.h"

#include <filesystem>

std::string SelfViewerFileName(const std::string& directory, const std::string& baseName) {
  std::string name = directory;
  // An empty directory becomes "/", the root; hence the "." below for a bare name.
  if (name.empty() || name.back() != '/') name += '/';
  return name + "QM-" + baseName + SelfViewerEnding;
}

std::string DefaultSelfViewerFileName(const std::string& gedcomPath) {
  const std::filesystem::path path(gedcomPath);
  // A bare file name is built in the current folder.
  return SelfViewerFileName(path.has_parent_path() ? path.parent_path().string() : std::string("."),
                            path.filename().string());
}
