#include "platform/user_dirs.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string_view>

namespace {

std::filesystem::path& ExecutableDirOverride() {
  static std::filesystem::path folder;
  return folder;
}

// A home folder of "/" is what a service account gets without one: the
// settings do not go into the root folder.
bool UsableHome(const char* folder) { return folder != nullptr && folder[0] == '/' && folder[1] != 0; }

std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (UsableHome(home)) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && UsableHome(entry->pw_dir))
    return entry->pw_dir;
  // No home at all: the folder the system gives accounts without one, which
  // is never made (below). The settings then go nowhere, and the first write
  // says so; never into the working folder or the root folder.
  return "/nonexistent";
}

// The XDG base folder from the variable, or home + fallback; only an
// absolute variable counts, as the base-directory rules say.
std::filesystem::path BaseDir(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return HomeDir() / fallback;
}

// Makes the folder when it is missing, but never a home folder that does not
// exist: a base folder under a missing home is left missing, and the first
// file written there fails with the reason.
std::filesystem::path MadeDir(const char* variable, const char* fallback) {
  const std::filesystem::path base = BaseDir(variable, fallback);
  std::filesystem::path folder = base / "quillomar";
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return folder;
  const char* value = std::getenv(variable);
  const bool fromVariable = value != nullptr && value[0] == '/';
  if (!fromVariable && !std::filesystem::is_directory(HomeDir(), ec)) return folder;
  std::filesystem::create_directories(folder, ec);
  // Settings may hold the sender's name, address and telephone.
  if (!ec) ::chmod(folder.c_str(), 0700);
  return folder;
}

} // namespace

std::filesystem::path UserConfigDir() { return MadeDir("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path UserDataDir() { return MadeDir("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path XdgConfigHome() { return BaseDir("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path XdgDataHome() { return BaseDir("XDG_DATA_HOME", ".local/share"); }

namespace {
// The absolute entries of a colon-separated folder list.
std::vector<std::filesystem::path> FolderList(const char* variable, std::string_view fallback) {
  const char* dirs = std::getenv(variable);
  std::string_view list = dirs && *dirs ? dirs : fallback;
  std::vector<std::filesystem::path> folders;
  while (!list.empty()) {
    const size_t colon = list.find(':');
    const std::string_view entry = list.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') folders.emplace_back(entry);
    if (colon == std::string_view::npos) break;
    list.remove_prefix(colon + 1);
  }
  return folders;
}
} // namespace

std::vector<std::filesystem::path> XdgDataDirs() { return FolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"); }
std::vector<std::filesystem::path> XdgConfigDirs() { return FolderList("XDG_CONFIG_DIRS", "/etc/xdg"); }

std::filesystem::path UserIniPath(const std::string& fileName) { return UserConfigDir() / fileName; }

std::filesystem::path ExecutableDir() {
  if (!ExecutableDirOverride().empty()) return ExecutableDirOverride();
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

void SetExecutableDir(const std::filesystem::path& folder) { ExecutableDirOverride() = folder; }
