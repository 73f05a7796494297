#include "platform/install_layout.h"

// QM_BIN_TO_STUB, QM_BIN_TO_DATA, QM_BIN_TO_ICON and QM_SOURCE_ICON come from
// the build (platform/CMakeLists.txt), from the folders the install uses.

namespace {

std::filesystem::path Beside(const std::filesystem::path& folder, const char* relative) {
  return (folder / relative).lexically_normal();
}

} // namespace

std::filesystem::path StubProgramPath(const std::filesystem::path& programFolder) {
  std::error_code ec;
  const std::filesystem::path beside = programFolder / "qmse";
  if (std::filesystem::is_regular_file(beside, ec)) return beside;
  return Beside(programFolder, QM_BIN_TO_STUB) / "qmse";
}

std::filesystem::path InstalledDataFolder(const std::filesystem::path& programFolder) {
  return Beside(programFolder, QM_BIN_TO_DATA);
}

bool IsInstalledProgramFolder(const std::filesystem::path& programFolder) {
  // A build tree has a data folder too (the manual is copied beside its
  // programs), but it keeps the stub beside the viewer; an installed tree
  // keeps it in its own folder.
  std::error_code ec;
  return !programFolder.empty() && std::filesystem::is_directory(InstalledDataFolder(programFolder), ec) &&
         !std::filesystem::exists(programFolder / "qmse", ec);
}

std::filesystem::path ShippedFilesFolder(const std::filesystem::path& programFolder) {
  return IsInstalledProgramFolder(programFolder) ? InstalledDataFolder(programFolder) : programFolder;
}

std::filesystem::path ProgramIconPath(const std::filesystem::path& programFolder) {
  if (IsInstalledProgramFolder(programFolder)) return Beside(programFolder, QM_BIN_TO_ICON);
  return QM_SOURCE_ICON;
}
