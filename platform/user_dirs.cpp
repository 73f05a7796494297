#include "platform/user_dirs.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::filesystem::path& ExecutableDirOverride() {
  static std::filesystem::path folder;
  return folder;
}

std::filesystem::path HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr &&
                                                   entry->pw_dir[0] == '/')
    return entry->pw_dir;
  // No home at all (a stripped service account): keep the files with the
  // working folder rather than in a folder shared by every user.
  return std::filesystem::current_path();
}

// The XDG base folder from the variable, or home + fallback; only an
// absolute variable counts, as the base-directory rules say.
std::filesystem::path BaseDir(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && value[0] == '/') return value;
  return HomeDir() / fallback;
}

std::filesystem::path MadeDir(std::filesystem::path folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    // Settings may hold the sender's name, address and telephone.
    if (!ec) ::chmod(folder.c_str(), 0700);
  }
  // A failure shows up as an error when the first file is written there.
  return folder;
}

} // namespace

std::filesystem::path UserConfigDir() {
  return MadeDir(BaseDir("XDG_CONFIG_HOME", ".config") / "quillomar");
}

std::filesystem::path UserDataDir() {
  return MadeDir(BaseDir("XDG_DATA_HOME", ".local/share") / "quillomar");
}

std::filesystem::path XdgConfigHome() { return BaseDir("XDG_CONFIG_HOME", ".config"); }

std::filesystem::path XdgDataHome() { return BaseDir("XDG_DATA_HOME", ".local/share"); }

std::filesystem::path UserIniPath(const std::string& fileName) { return UserConfigDir() / fileName; }

std::filesystem::path ExecutableDir() {
  if (!ExecutableDirOverride().empty()) return ExecutableDirOverride();
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

void SetExecutableDir(const std::filesystem::path& folder) { ExecutableDirOverride() = folder; }
